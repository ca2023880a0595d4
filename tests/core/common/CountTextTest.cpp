#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "core/common/CountText.h"

namespace {

// Sets the default locale for one test and puts the previous one back.
class LocaleScope {
 public:
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(m_previous); }

 private:
  QLocale m_previous;
};

TEST(CountText, SingularOnlyForOne) {
  const LocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
  const struct {
    qint64 folders, files;
    const char* expected;
  } cases[] = {
      {1, 1, "1 folder, 1 file"},
      {0, 2, "0 folders, 2 files"},
      {3, 1, "3 folders, 1 file"},
      {21, 1024, "21 folders, 1,024 files"},
      {0, Q_INT64_C(5000000001), "0 folders, 5,000,000,001 files"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoldersAndFilesText(c.folders, c.files), QString::fromUtf8(c.expected)) << c.files;
  }
  EXPECT_EQ(ByteCountText(1), QStringLiteral("1 byte"));
  EXPECT_EQ(ByteCountText(0), QStringLiteral("0 bytes"));
  EXPECT_EQ(ByteCountText(Q_INT64_C(4294967297)), QStringLiteral("4,294,967,297 bytes"));
}

// Counts beyond int choose their plural form by the digits plural rules read (the last ones)
// and stay large; a count that wrapped to 1 would say "file".
TEST(CountText, HugeCountsKeepTheirPluralDigits) {
  EXPECT_EQ(PluralCount(7), 7);
  EXPECT_EQ(PluralCount(Q_INT64_C(5000000001)), 1000001);
  EXPECT_EQ(PluralCount(Q_INT64_C(4294967297)), 1967297);
  EXPECT_EQ(PluralCount(Q_INT64_C(-4294967297)), -967297);
}

// Under German the nouns and the digit grouping are German; the translator goes again after.
TEST(CountText, GermanWordsAndDigits) {
  const LocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
  QTranslator german;
  ASSERT_TRUE(german.load(QStringLiteral(":/i18n/vornalo-explorer_de.qm")));
  QCoreApplication::installTranslator(&german);
  EXPECT_EQ(FoldersAndFilesText(1, 12345), QStringLiteral("1 Ordner, 12.345 Dateien"));
  EXPECT_EQ(FoldersAndFilesText(2, 1), QStringLiteral("2 Ordner, 1 Datei"));
  EXPECT_EQ(ByteCountText(1), QStringLiteral("1 Byte"));
  QCoreApplication::removeTranslator(&german);
  EXPECT_EQ(FoldersAndFilesText(2, 1), QStringLiteral("2 folders, 1 file"));
}

}  // namespace
