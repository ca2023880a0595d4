#include <gtest/gtest.h>

#include <QLocale>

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
    qint64 count;
    const char* expected;
  } cases[] = {
      {0, "0 files"},   {1, "1 file"},
      {2, "2 files"},   {11, "11 files"},
      {21, "21 files"}, {1024, "1,024 files"},
      {-1, "-1 files"}, {Q_INT64_C(5000000000), "5,000,000,000 files"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountText(c.count, QStringLiteral("file"), QStringLiteral("files")),
              QString::fromUtf8(c.expected))
        << c.count;
  }
}

TEST(CountText, NumbersFollowTheLocale) {
  const LocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(CountText(12345, QStringLiteral("item"), QStringLiteral("items")),
            QStringLiteral("12.345 items"));
  EXPECT_EQ(CountText(1, QStringLiteral("item"), QStringLiteral("items")),
            QStringLiteral("1 item"));
}

TEST(FoldersAndFilesText, EachCountTakesItsOwnNumber) {
  const LocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(FoldersAndFilesText(1, 1), QStringLiteral("1 folder, 1 file"));
  EXPECT_EQ(FoldersAndFilesText(0, 2), QStringLiteral("0 folders, 2 files"));
  EXPECT_EQ(FoldersAndFilesText(3, 1), QStringLiteral("3 folders, 1 file"));
}

}  // namespace
