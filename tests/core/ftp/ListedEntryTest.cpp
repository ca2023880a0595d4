/*
 * Checks the listed-entry record TFTPListItem. Its date and time texts are made on demand from the
 * numeric parts, in a locale's short formats. Equal texts and type names are shared rather than
 * copied, and Assign copies a fixed set of fields. Dated builds an entry from a table row, and
 * LocaleScope swaps the process-wide default locale that the parameterless text calls read. The
 * last test parses three UNIX lines with LoadListing and checks that repeated owner, group and
 * permission texts share one buffer until one entry's text is replaced.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QTime>
#include <tuple>

#include "core/common/ShellIcons.h"
#include "core/ftp/DecodeFTPListFile.h"
#include "core/ftp/FTPListItem.h"
#include "core/ftp/FTPListItems.h"

namespace {

// One row: the numeric parts and precision given to the entry, and whether a date text and a time
// text must appear.
struct TDateCase {
  const char* what;
  int year, month, day, hour, minute;
  TListedTimePrecision precision;
  bool dateShown;
  bool timeShown;
};

// Only the date parts and precision go into the entry; the row's two shown flags stay behind as
// expectations.
TFTPListItem Dated(const TDateCase& c) {
  TFTPListItem entry;
  entry.Year = c.year;
  entry.Month = c.month;
  entry.Day = c.day;
  entry.Hour = c.hour;
  entry.Minute = c.minute;
  entry.TimePrecision = c.precision;
  return entry;
}

// Sets the default locale for the object's lifetime and restores the earlier one on destruction,
// so one test's locale cannot leak into later tests.
class LocaleScope {
 public:
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(m_previous); }

 private:
  // This member is built before the constructor body runs, so it holds the default from before
  // setDefault; capturing it after setDefault would restore the wrong locale.
  QLocale m_previous;
};

}  // namespace

// Texts are made from the numbers when asked: the locale's short formats, empty where the
// listing gave no date or the parts are no date or time.
TEST(ListedEntry, DateAndTimeTextsAreTheLocalesFormattingOfTheParts) {
  using P = TListedTimePrecision;
  // The expectations follow QDate and QTime validity. February 30 or month 13 give no date text
  // while the valid 12:00 still shows, and hour 25 or 24:00 give no time text. Precision None
  // hides both texts even when parts are set, and Day precision still shows midnight.
  const TDateCase cases[] = {
      {"minute", 2024, 5, 17, 9, 30, P::Minute, true, true},
      {"second", 2019, 12, 31, 23, 59, P::Second, true, true},
      // An old UNIX date has no time of day: shown at midnight, as it always was.
      {"day", 2004, 3, 7, 0, 0, P::Day, true, true},
      {"no date", 0, 0, 0, 0, 0, P::None, false, false},
      {"no date, parts set", 2024, 5, 17, 9, 30, P::None, false, false},
      {"February 30", 2024, 2, 30, 12, 0, P::Minute, false, true},
      {"month 13", 2026, 13, 5, 12, 30, P::Minute, false, true},
      {"hour 25", 2026, 1, 5, 25, 61, P::Minute, true, false},
      {"24:00", 2026, 1, 5, 24, 0, P::Minute, true, false},
      {"negative parts", 2026, -1, -5, -1, -1, P::Minute, false, false},
      {"far year", 99999, 1, 1, 0, 0, P::Day, true, true},
      {"huge parts", 2026, 65537, 257, 256, 300, P::Minute, false, false},
      {"leap day", 2024, 2, 29, 6, 5, P::Minute, true, true},
  };
  // Each case runs in three locales, including QLocale::c(), so the entry must format with
  // whichever locale it is given.
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
    for (const TDateCase& c : cases) {
      SCOPED_TRACE(locale.name().toStdString() + ": " + c.what);
      const TFTPListItem entry = Dated(c);
      // The expected text comes from the same locale call, so this checks which parts reach the
      // formatter, not the format itself.
      EXPECT_EQ(entry.DateText(locale),
                c.dateShown ? locale.toString(QDate(c.year, c.month, c.day), QLocale::ShortFormat)
                            : QString());
      EXPECT_EQ(
          entry.TimeText(locale),
          c.timeShown ? locale.toString(QTime(c.hour, c.minute), QLocale::ShortFormat) : QString());
      // A shown date must also be non-empty, so an odd but valid date such as year 99999 cannot
      // pass by both sides formatting to nothing.
      if (c.dateShown) {
        EXPECT_FALSE(entry.DateText(locale).isEmpty());
      }
    }
  }
}

TEST(ListedEntry, TextsFollowTheProgramsLocaleWhenItChanges) {
  // Without a locale argument the texts read the default locale at call time. The same entry must
  // give American text in one scope and German in the next, so a text made once is not reused
  // after the locale changes.
  TFTPListItem entry = Dated({"", 2024, 5, 17, 21, 30, TListedTimePrecision::Minute, true, true});
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale american(QLocale::English, QLocale::UnitedStates);
  {
    const LocaleScope scope(american);
    EXPECT_EQ(entry.DateText(), american.toString(QDate(2024, 5, 17), QLocale::ShortFormat));
    EXPECT_EQ(entry.TimeText(), american.toString(QTime(21, 30), QLocale::ShortFormat));
  }
  {
    const LocaleScope scope(german);
    EXPECT_EQ(entry.DateText(), german.toString(QDate(2024, 5, 17), QLocale::ShortFormat));
    EXPECT_EQ(entry.TimeText(), german.toString(QTime(21, 30), QLocale::ShortFormat));
  }
  // A folder typed in rather than listed shows "?" until its parent is listed.
  entry.DateUnknown = true;
  // DateUnknown wins over the parts: both texts become "?" although a valid date is set.
  EXPECT_EQ(entry.DateText(), QStringLiteral("?"));
  EXPECT_EQ(entry.TimeText(), QStringLiteral("?"));
}

// A large folder keeps one copy of each text: entries of the same date, time or suffix share
// the string they show.
TEST(ListedEntry, EqualDatesAndSuffixesShareTheirTexts) {
  TFTPListItem a = Dated({"", 2024, 5, 17, 9, 30, TListedTimePrecision::Minute, true, true});
  TFTPListItem b = a;
  b.Name = QStringLiteral("other.txt");
  a.Name = QStringLiteral("notes.txt");
  a.IsFile = b.IsFile = true;
  // Comparing constData pointers checks that both entries hold one string buffer, not just equal
  // text. Their differing names must not stop the date, time and type texts from being shared.
  EXPECT_EQ(a.DateText().constData(), b.DateText().constData());
  EXPECT_EQ(a.TimeText().constData(), b.TimeText().constData());
  EXPECT_EQ(a.TypeName().constData(), b.TypeName().constData());

  struct TTypeCase {
    QString name;
    bool isFile;
    QString sameTypeAs;
  };
  // Each name is paired with another of the same suffix, whose type name and icon it must match.
  // a.tar.gz pairs with b.tar.gz, and a dotless name pairs with another dotless name.
  const TTypeCase types[] = {
      {QStringLiteral("a.tar.gz"), true, QStringLiteral("b.tar.gz")},
      {QStringLiteral("a.gz"), true, QStringLiteral("x.gz")},
      {QStringLiteral("README"), true, QStringLiteral("Makefile")},
      {QStringLiteral("odd.zq9"), true, QStringLiteral("x.zq9")},
  };
  for (const TTypeCase& c : types) {
    SCOPED_TRACE(c.name.toStdString());
    TFTPListItem entry;
    entry.Name = c.name;
    entry.IsFile = c.isFile;
    // The entry's answer must equal a direct ShellIcons() lookup of the paired name.
    EXPECT_EQ(entry.TypeName(), ShellIcons().TypeNameOf(c.sameTypeAs));
    EXPECT_EQ(entry.IconIndex(), ShellIcons().IconOf(c.sameTypeAs));
    EXPECT_FALSE(entry.TypeName().isEmpty());
  }
  TFTPListItem tarball;
  tarball.IsFile = true;
  tarball.Name = QStringLiteral("a.tar.gz");
  TFTPListItem gzip = tarball;
  gzip.Name = QStringLiteral("a.gz");
  // These differ, so the type of a.tar.gz does not come from its last suffix alone.
  EXPECT_NE(tarball.TypeName(), gzip.TypeName());
  TFTPListItem odd = tarball;
  odd.Name = QStringLiteral("odd.zq9");
  // An unknown suffix shows the text TShellIcons::FallbackTypeName gives for that name.
  EXPECT_EQ(odd.TypeName(), TShellIcons::FallbackTypeName(u"odd.zq9", false));
  // IsFile is false by default, so a.txt here is a folder: the suffix is ignored and the folder
  // type and icon are shown.
  TFTPListItem folder;
  folder.Name = QStringLiteral("a.txt");
  EXPECT_EQ(folder.TypeName(), ShellIcons().FolderTypeName());
  EXPECT_EQ(folder.IconIndex(), ShellIcons().FolderIcon());
}

TEST(ListedEntry, AssignCopiesAllButOwnerGroupAndLinkTarget) {
  TFTPListItem source;
  source.Permissions = QStringLiteral("-rwxr-x---");
  source.Owner = QStringLiteral("alice");
  source.Group = QStringLiteral("staff");
  source.Name = QStringLiteral("report.pdf");
  source.LinkTarget = QStringLiteral("../real.pdf");
  // Past 32 bits, so Size must carry a 64-bit value through Assign.
  source.Size = 5000000000LL;
  int user = 0;
  // Data is a pointer; the copy must point at the same int, not at a copy of it.
  source.Data = &user;
  source.Year = 2023;
  source.Month = 11;
  source.Day = 2;
  source.Hour = 14;
  source.Minute = 7;
  source.Second = 59;
  source.TimePrecision = TListedTimePrecision::Second;
  source.TimeFromUtc = true;
  source.IsFile = true;
  source.IsLink = true;
  // With SizeExact false, the copy's ExactSize must be -1 even though Size is set.
  source.SizeExact = false;

  TFTPListItem copy;
  copy.Owner = QStringLiteral("kept");
  // Assign keeps the target's Owner ("kept") and brings no Group or LinkTarget, yet copies every
  // date part, the precision, flags, size and Data.
  copy.Assign(source);
  EXPECT_EQ(copy.Permissions, source.Permissions);
  EXPECT_EQ(copy.Owner, QStringLiteral("kept"));
  EXPECT_TRUE(copy.Group.isEmpty());
  EXPECT_TRUE(copy.LinkTarget.isEmpty());
  EXPECT_EQ(copy.Name, source.Name);
  EXPECT_EQ(copy.Size, source.Size);
  EXPECT_EQ(copy.Data, &user);
  EXPECT_EQ(std::tuple(copy.Year, copy.Month, copy.Day, copy.Hour, copy.Minute, copy.Second),
            std::tuple(2023, 11, 2, 14, 7, 59));
  EXPECT_EQ(copy.TimePrecision, TListedTimePrecision::Second);
  EXPECT_TRUE(copy.TimeFromUtc);
  EXPECT_TRUE(copy.IsFile);
  EXPECT_TRUE(copy.IsLink);
  EXPECT_FALSE(copy.SizeExact);
  EXPECT_FALSE(copy.DateUnknown);
  EXPECT_EQ(copy.DateText(), source.DateText());
  EXPECT_EQ(copy.TimeText(), source.TimeText());
  EXPECT_EQ(copy.TypeName(), source.TypeName());
  EXPECT_EQ(copy.IconIndex(), source.IconIndex());
  EXPECT_EQ(copy.ExactSize(), -1);

  // Assigning a default entry shows that Assign overwrites rather than merges: DateUnknown comes
  // across as true and IsFile goes back to false.
  TFTPListItem typed;
  typed.DateUnknown = true;
  copy.Assign(typed);
  EXPECT_EQ(copy.DateText(), QStringLiteral("?"));
  EXPECT_FALSE(copy.IsFile);
}

// The parser hands every entry of one owner or permission text the same copy.
TEST(ListedEntry, EntriesOfOneListingShareTheirRepeatedTexts) {
  TFTPListItems items;
  // Two alice lines and one bob line, all in group staff and two with one permission text, so
  // sharing can be checked across lines.
  LoadListing(QByteArray("-rw-r--r-- 1 alice staff 1 Jan 5 12:30 a.txt\n"
                         "-rw-r--r-- 1 alice staff 2 Jan 5 12:30 b.txt\n"
                         "lrwxrwxrwx 1 bob staff 3 Jan 5 12:30 c -> a.txt\n"),
              items);
  ASSERT_EQ(items.Count(), 3);
  // The same buffer pointers show that the parser reuses one string for equal owner, group and
  // permission columns across the lines.
  EXPECT_EQ(items[0]->Owner.Text().constData(), items[1]->Owner.Text().constData());
  EXPECT_EQ(items[0]->Group.Text().constData(), items[2]->Group.Text().constData());
  EXPECT_EQ(items[0]->Permissions.Text().constData(), items[1]->Permissions.Text().constData());
  EXPECT_EQ(items[2]->Owner, QStringLiteral("bob"));
  EXPECT_EQ(items[2]->LinkTarget, QStringLiteral("a.txt"));
  EXPECT_TRUE(items[0]->LinkTarget.isEmpty());
  // One entry's text changed leaves the others' alone.
  items[0]->Permissions = QStringLiteral("-rwx------");
  EXPECT_EQ(items[1]->Permissions, QStringLiteral("-rw-r--r--"));
}
