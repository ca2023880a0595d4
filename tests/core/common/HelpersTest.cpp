/*
 * Checks the text and path helpers: splitting, digit tests, trailing separators and roots, size
 * and free-space text under English and German locales, and local file sizes. Each test feeds
 * fixed inputs and compares the exact text. The locale tests either pass a QLocale in or set the
 * program default and put it back before any assertion runs. The file tests work in a temporary
 * directory from the test support code.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include "core/common/PathHelpers.h"
#include "core/common/StringHelpers.h"
#include "support/TestPaths.h"

namespace {

// One SplitString case: the text, the set of delimiter characters (any one of them splits), and
// the pieces expected with empty pieces dropped.
struct SplitCase {
  const char* text;
  const char* delimiters;
  QStringList expected;
};

TEST(SplitString, SkipsRunsOfDelimiters) {
  const SplitCase cases[] = {
      {"a,,b", ",", {"a", "b"}},
      {",a,b,", ",", {"a", "b"}},
      {"", ",", {}},
      {";;;", ";", {}},
      {"one two;three", " ;", {"one", "two", "three"}},
      {"no delimiter", ",", {"no delimiter"}},
  };
  for (const SplitCase& c : cases) {
    // The list starts non-empty so the test shows SplitString replaces its contents rather than
    // appending to them.
    QStringList list{"stale"};
    SplitString(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiters), list);
    EXPECT_EQ(list, c.expected) << c.text;
  }
}

TEST(IsNumber, AcceptsOnlyNonEmptyDigitRuns) {
  EXPECT_TRUE(IsNumber("0"));
  EXPECT_TRUE(IsNumber("65536"));
  // Signs, spaces, letters and a non-ASCII digit are all refused, as is the empty string, so only
  // plain ASCII digits count.
  for (const char* text : {"", " 1", "1 ", "-1", "+1", "1a", "١"}) {
    EXPECT_FALSE(IsNumber(QString::fromUtf8(text))) << text;
  }
}

TEST(PathHelpers, TrailingDelimiterAndRoots) {
  const QString sep = QDir::separator();
  QString path;
  // An empty path becomes just the separator.
  AddTrailingBackslash(path);
  EXPECT_EQ(path, sep);
  path = "/tmp";
  AddTrailingBackslash(path);
  EXPECT_EQ(path, "/tmp" + sep);
  AddTrailingBackslash(path);
  EXPECT_EQ(path, "/tmp" + sep);  // unchanged once it ends in the delimiter

  // The filesystem root counts as a drive root; a bare "C:", a path below a drive and an empty
  // path do not.
  EXPECT_TRUE(IsDriveRoot(QDir::rootPath()));
  EXPECT_FALSE(IsDriveRoot("/tmp"));
  EXPECT_FALSE(IsDriveRoot("C:"));
  EXPECT_FALSE(IsDriveRoot("C:\\x"));
  EXPECT_FALSE(IsDriveRoot(""));
}

TEST(FormatFileSize, SwitchesToMegabytesAtOneMebibyte) {
  EXPECT_EQ(FormatFileSize(0), "0.0 KB");
  EXPECT_EQ(FormatFileSize(1536), "1.5 KB");
  // 1048575 bytes is 1023.999 KB, which rounds to "1024.0 KB"; MB starts only at exactly 1048576.
  EXPECT_EQ(FormatFileSize(1048575), "1024.0 KB");
  EXPECT_EQ(FormatFileSize(1048576), "1.0 MB");
  // 5 << 32 is 21474836480 bytes, and dividing by 1048576 gives 20480.
  EXPECT_EQ(FormatFileSize(qint64(5) << 32), "20480.0 MB");  // 20 GiB: no 32-bit wrap
}

// The documented "%.1f KB" forms, with the locale's decimal separator and never its digit
// grouping; the locale is the caller's, not only the program's default.
TEST(FormatFileSize, UsesTheLocalesDecimalSeparator) {
  // 48210 / 1024 = 47.08, shown as 47.1 in either locale and differing only in the decimal mark.
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  const struct {
    const QLocale& locale;
    qint64 bytes;
    const char* size;
  } cases[] = {
      {english, 0, "0.0 KB"},
      {english, 48210, "47.1 KB"},
      {english, qint64(5) << 32, "20480.0 MB"},
      {german, 0, "0,0 KB"},
      {german, 48210, "47,1 KB"},
      {german, 1048575, "1024,0 KB"},
      {german, qint64(5) << 32, "20480,0 MB"},
      {german, -1536, "-1,5 KB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFileSize(c.bytes, c.locale), QString::fromLatin1(c.size))
        << c.locale.name().toStdString() << " " << c.bytes;
  }
  // Free-space text uses two decimals, and -1 stands for an unknown amount. (1 << 30) - 1023 is
  // just under 1 GiB and is still expected as "1,00 GB Free"; 1536 GiB shows no thousands
  // grouping.
  const struct {
    const QLocale& locale;
    qint64 freeBytes;
    const char* text;
  } free[] = {
      {english, -1, "Unknown"},
      {english, 0, "0.00 MB Free"},
      {german, 1572864, "1,50 MB Free"},
      {german, (qint64(1) << 30) - 1023, "1,00 GB Free"},
      {german, qint64(1536) << 30, "1536,00 GB Free"},
  };
  for (const auto& c : free) {
    EXPECT_EQ(FreeSpaceText(c.freeBytes, c.locale), QString::fromLatin1(c.text))
        << c.locale.name().toStdString() << " " << c.freeBytes;
  }
}

// The program's default locale reaches the windows' sizes; the number itself is not grouped.
TEST(FormatFileSize, FollowsTheDefaultLocale) {
  // The default locale is restored before the EXPECTs, so a failing check cannot leave German in
  // place for later tests.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString size = FormatFileSize(48210);
  // 12345.678 to two places gives 12345,68 under German, without grouping.
  const QString rate = DecimalText(12345.678, 2);
  QLocale::setDefault(previous);
  EXPECT_EQ(size, "47,1 KB");
  EXPECT_EQ(rate, "12345,68");
}

TEST(LocalFileSize, ReportsSizesAndMissingFiles) {
  auto dir = testsupport::MakeTempDir();
  ASSERT_TRUE(dir);
  const QString file = dir->filePath("f.bin");
  ASSERT_TRUE(testsupport::WriteFile(file, QByteArray(777, 'x')));
  EXPECT_EQ(LocalFileSize(file), 777);
  EXPECT_EQ(LocalFileSize(dir->filePath("missing")), -1);
  EXPECT_EQ(LocalFileSize(""), -1);
  // A directory reads as size 0, not -1.
  EXPECT_EQ(LocalFileSize(dir->path()), 0);
}

TEST(DriveFreeSpaceText, FormatsOrSaysUnknown) {
  const QString text = DriveFreeSpaceText(QDir::rootPath());
  EXPECT_TRUE(text.endsWith(" MB Free") || text.endsWith(" GB Free")) << text.toStdString();
  // A path that does not exist gives "Unknown" rather than a number.
  EXPECT_EQ(DriveFreeSpaceText("/no/such/mount/point/anywhere"), "Unknown");
}

}  // namespace
