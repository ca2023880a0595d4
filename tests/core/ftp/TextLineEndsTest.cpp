// Line ends of text transfers and the name a download is fetched under.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/ftp/PartFile.h"
#include "core/ftp/TextLineEnds.h"
#include "support/TestPaths.h"

namespace {

// The wire text cut into blocks at every possible place (and into single bytes), converted
// block by block.
QList<QByteArray> ToLocalInAllSplits(const QByteArray& wire) {
  QList<QByteArray> results;
  for (qsizetype cut = 0; cut <= wire.size(); ++cut) {
    TTextLineEnds ends;
    QByteArray out;
    ends.ToLocal(wire.constData(), cut, out);
    ends.ToLocal(wire.constData() + cut, wire.size() - cut, out);
    ends.FinishToLocal(out);
    results << out;
  }
  TTextLineEnds ends;
  QByteArray out;
  for (char c : wire) ends.ToLocal(&c, 1, out);
  ends.FinishToLocal(out);
  results << out;
  return results;
}

TEST(TextLineEnds, WireToLocalInEveryBlockSplit) {
  struct Case {
    QByteArray wire;
    QByteArray local;
  };
  const QList<Case> cases{
      {"", ""},
      {"a\r\nb\r\n", "a\nb\n"},
      {"\r\n\r\n", "\n\n"},
      {"lone\rcr", "lone\rcr"},
      {"ends in cr\r", "ends in cr\r"},
      {"\r", "\r"},
      {"\r\r\n", "\r\n"},  // a local CR LF as it travels
      {"\r\r\r\n\r", "\r\r\n\r"},
      {"bare\nlf", "bare\nlf"},  // a server that sends LF alone: kept
      {"x\n\r\ny", "x\n\ny"},
      {QByteArray("nul\0\r\n", 6), QByteArray("nul\0\n", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wire.toStdString());
    for (const QByteArray& local : ToLocalInAllSplits(c.wire)) EXPECT_EQ(local, c.local);
  }
}

TEST(TextLineEnds, LocalToWireAndBackIsExact) {
  const QList<QByteArray> texts{"",
                                "a\nb\n",
                                "dos\r\nfile\r\n",
                                "lone\rcr\r",
                                "\n\n\r\r\n",
                                "mixed\r\nunix\nold mac\rend",
                                QByteArray("\0\n\0", 3)};
  for (const QByteArray& text : texts) {
    SCOPED_TRACE(text.toStdString());
    QByteArray wire;
    TTextLineEnds::ToWire(text.constData(), text.size(), wire);
    // Every LF goes out with a CR before it; nothing else changes.
    EXPECT_EQ(wire.count('\n'), text.count('\n'));
    EXPECT_EQ(wire.count("\r\n"), text.count('\n'));
    EXPECT_EQ(QByteArray(wire).replace("\r\n", "\n"), text);
    for (const QByteArray& back : ToLocalInAllSplits(wire)) EXPECT_EQ(back, text);
  }
}

TEST(PartFile, NextToTheTargetOrHiddenWhenTheNameIsTooLong) {
  auto dir = testsupport::MakeTempDir();
  const QString target = dir->filePath(QStringLiteral("report.pdf"));
  EXPECT_EQ(PartFileName(target), target + QStringLiteral(".part"));

  // 255 bytes is the longest name most file systems take: ".part" would not fit.
  const QString longName = QString(251, QLatin1Char('n')) + QStringLiteral(".bin");
  const QString longTarget = dir->filePath(longName);
  const QString part = PartFileName(longTarget);
  EXPECT_EQ(QFileInfo(part).path(), dir->path());
  EXPECT_TRUE(QFileInfo(part).fileName().startsWith(QLatin1Char('.')));
  EXPECT_TRUE(part.endsWith(QStringLiteral(".part")));
  EXPECT_LE(QFile::encodeName(QFileInfo(part).fileName()).size(), 255);
  // The same name always gives the same part (the next resume finds it), another name not.
  EXPECT_EQ(PartFileName(longTarget), part);
  EXPECT_NE(PartFileName(dir->filePath(QString(250, QLatin1Char('m')) + ".bin")), part);
  QFile file(part);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();

  // Multi-byte names count in bytes.
  const QString wide = QString(100, QChar(0x00E9));  // 200 bytes in UTF-8
  EXPECT_EQ(PartFileName(dir->filePath(wide)), dir->filePath(wide) + QStringLiteral(".part"));
  const QString wider = QString(126, QChar(0x00E9));  // 252 bytes
  EXPECT_NE(PartFileName(dir->filePath(wider)), dir->filePath(wider) + QStringLiteral(".part"));
}

TEST(PartFile, ReplaceFileSwapsInOneStep) {
  auto dir = testsupport::MakeTempDir();
  const QString from = dir->filePath(QStringLiteral("new.part"));
  const QString to = dir->filePath(QStringLiteral("file.txt"));
  ASSERT_TRUE(testsupport::WriteFile(from, "new"));
  ASSERT_TRUE(testsupport::WriteFile(to, "old"));
  QString error;
  ASSERT_TRUE(ReplaceFile(from, to, &error)) << error.toStdString();
  EXPECT_EQ(testsupport::ReadFile(to), QByteArray("new"));
  EXPECT_FALSE(QFileInfo::exists(from));

  // A source that is not there: the system's reason, the target untouched.
  EXPECT_FALSE(ReplaceFile(from, to, &error));
  EXPECT_EQ(error, QStringLiteral("No such file or directory"));
  EXPECT_EQ(testsupport::ReadFile(to), QByteArray("new"));
}

}  // namespace
