/*
 * Checks the parts of the online editor that work without a window. It covers picking a
 * highlighter from a file name, the highlighter captions and lexers, the status texts for a
 * transfer's progress, and reading a file with its encoding, line ends and size limit. Each test
 * calls free functions or static members directly and compares the results with fixed values.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "support/TestPaths.h"
#include "ui/editor/EditFileContent.h"
#include "ui/editor/Highlighters.h"
#include "ui/widgets/TransferProgressTexts.h"

using namespace Highlighters;

// Upper-case extensions such as "index.PHP" and "a.C++" match like lower-case ones. A name with no
// dot, an unknown last extension ("x.tar.gz") or nothing after the dot ("archive.") gives
// hlNothing.
TEST(HighlightersTest, ChosenByLowerCasedExtension) {
  const struct {
    const char* name;
    THighlighter expected;
  } cases[] = {
      {"index.PHP", hlPHP},
      {"Makefile", hlNothing},
      {"a.C++", hlCpp},
      {"b.h++", hlCpp},
      {"x.hpp", hlCpp},
      {"prog.for", hlFortran},
      {"page.htm", hlHTML},
      {"page.asp", hlASP},
      {"page.jsp", hlJSP},
      {".bashrc", hlUnixShell},
      {"home.cshrc", hlUnixShell},
      {"run.cgi", hlPerl},
      {"a.pm", hlPerl},
      {"main.py", hlPython},
      {"q.sql", hlSQL},
      {"s.vbs", hlVBScript},
      {"t.awk", hlAWK},
      {"x.tar.gz", hlNothing},
      {"archive.", hlNothing},
      {"conf.xml", hlXML},
      {"w.phtml", hlPHP},
  };
  // Streaming c.name into the message shows which name failed.
  for (const auto& c : cases)
    EXPECT_EQ(ForFileName(QString::fromUtf8(c.name)), c.expected) << c.name;
}

// Captions() is indexed by THighlighter, so its size must equal hlCount and hlSQL's caption sits
// at that index. The "&" in each caption marks the access key.
TEST(HighlightersTest, MenuOrderAndALexerForEachButNothing) {
  ASSERT_EQ(Captions().size(), hlCount);
  EXPECT_EQ(Captions().first(), QStringLiteral("&ASP"));
  EXPECT_EQ(Captions()[hlSQL], QStringLiteral("S&QL (Oracle)"));
  EXPECT_EQ(Captions().last(), QStringLiteral("&Nothing"));
  // Every CreateLexer call below gets this stack object as its owner argument.
  QObject owner;
  for (int i = 0; i < hlCount; ++i) {
    QsciLexer* lexer = CreateLexer(static_cast<THighlighter>(i), &owner);
    EXPECT_EQ(lexer == nullptr, i == hlNothing) << i;
  }
}

TEST(TransferProgressTextsTest, PanelsForKnownUnknownAndEmptySizes) {
  // 1 MiB of 4 MiB in 2 s: 524288 B/s, 3 MiB left = 6 s, 25 %.
  TTransferProgressTexts t = TransferProgressTexts(4 << 20, 1 << 20, 1 << 20, 2.0);
  // The rate is the third argument over the seconds: 1048576 B in 2 s is 524288 B/s, and 524288 /
  // 1024 gives "512.00 KB/s". Time left is the remaining 3145728 B over that rate, which is 6 s,
  // shown as hh:mm:ss.
  EXPECT_EQ(t.Size, QStringLiteral("4194304"));
  EXPECT_EQ(t.Position, QStringLiteral("1048576"));
  EXPECT_EQ(t.Rate, QStringLiteral("512.00 KB/s"));
  EXPECT_EQ(t.TimeLeft, QStringLiteral("00:00:06"));
  EXPECT_EQ(t.Done, QStringLiteral("25 %"));

  // A negative size counts as unknown, so size, time left and percentage stay empty.
  t = TransferProgressTexts(-1, 500, 500, 1.0);
  EXPECT_EQ(t.Size, QString());
  EXPECT_EQ(t.TimeLeft, QString());
  EXPECT_EQ(t.Done, QString());

  // An empty transfer has nothing left: zero seconds and 100 %, rather than 0 of 0.
  t = TransferProgressTexts(0, 0, 0, 1.0);
  EXPECT_EQ(t.TimeLeft, QStringLiteral("00:00:00"));
  EXPECT_EQ(t.Done, QStringLiteral("100 %"));

  // Nothing moved yet: no time left rather than a division by zero.
  t = TransferProgressTexts(1000, 0, 0, 1.0);
  EXPECT_EQ(t.TimeLeft, QString());
  EXPECT_EQ(t.Done, QStringLiteral("0 %"));

  // Sizes past 4 GiB and hours of time left.
  const qint64 big = 5LL << 30;
  // 5 GiB is 5368709120 B and does not fit in 32 bits. At 1024 B/s the remaining 5368708096 B take
  // 5242879 s, which is 1456 h 21 min 19 s, so the hours field does not wrap at 24.
  t = TransferProgressTexts(big, 1024, 1024, 1.0);
  EXPECT_EQ(t.Size, QString::number(big));
  EXPECT_EQ(t.TimeLeft, QStringLiteral("1456:21:19"));
}

// A two-byte UTF-8 sequence passes. A lead byte followed by a non-continuation byte fails, and so
// does a lead byte cut off at the end. The first line end decides DetectEol, so "a\r\nb\n" is CrLf
// and "a\nb\r\n" is Lf. A lone CR counts as Cr even at the very end, and text without a line end
// falls back to Lf.
TEST(EditFileContentTest, EncodingAndLineEnds) {
  EXPECT_TRUE(TEditFileContent::IsValidUtf8("caf\xc3\xa9\r\n"));
  EXPECT_FALSE(TEditFileContent::IsValidUtf8("caf\xe9\r\n"));
  EXPECT_FALSE(TEditFileContent::IsValidUtf8("\xc3"));
  EXPECT_EQ(TEditFileContent::DetectEol("a\r\nb\n"), TEditFileContent::eolCrLf);
  EXPECT_EQ(TEditFileContent::DetectEol("a\nb\r\n"), TEditFileContent::eolLf);
  EXPECT_EQ(TEditFileContent::DetectEol("a\rb"), TEditFileContent::eolCr);
  EXPECT_EQ(TEditFileContent::DetectEol("a\r"), TEditFileContent::eolCr);
  EXPECT_EQ(TEditFileContent::DetectEol("no end"), TEditFileContent::eolLf);
}

TEST(EditFileContentTest, RefusesFilesAboveTheLimit) {
  auto dir = testsupport::MakeTempDir();
  const QString path = dir->filePath(QStringLiteral("huge.log"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(TEditFileContent::kMaxSize + 1));  // sparse, costs no disk
  }
  TEditFileContent content;
  QString error;
  // One byte over the limit fails, the error text names the size and Bytes stays empty.
  EXPECT_FALSE(TEditFileContent::Read(path, content, error));
  EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
  EXPECT_TRUE(content.Bytes.isEmpty());

  // A file of exactly kMaxSize is read, so the limit itself is allowed.
  ASSERT_TRUE(QFile::resize(path, TEditFileContent::kMaxSize));
  EXPECT_TRUE(TEditFileContent::Read(path, content, error));
  EXPECT_EQ(content.Bytes.size(), TEditFileContent::kMaxSize);

  // A path that does not exist fails as well.
  EXPECT_FALSE(TEditFileContent::Read(dir->filePath(QStringLiteral("missing")), content, error));
}
