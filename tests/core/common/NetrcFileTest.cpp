/*
 * Checks the netrc reader. Parse turns raw bytes into a TNetrcFile, and Find picks an entry for a
 * host and an optional user as a std::optional. Load reads a file from disk and reports Loaded,
 * Missing or Refused, filling an error text when it refuses. Each lookup case is parsed afresh,
 * and the Load test changes the permissions of one file between rounds.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/common/NetrcFile.h"
#include "support/TestPaths.h"

namespace {

// One lookup case. "what" labels the trace; login and password are checked only when found is
// true.
struct FindCase {
  const char* what;
  const char* text;
  const char* host;
  const char* user;
  bool found;
  const char* login;
  const char* password;
};

// The rules these cases pin down: host names compare without case, a user picks among one host's
// entries, and an empty user takes the first. An entry without login fits any user, and default is
// used only when no machine matches, whether it comes before or after. A macdef body, up to its
// empty line, is skipped whole. Quotes and backslashes escape characters.
const FindCase kFindCases[] = {
    {"one line", "machine ftp.example.org login ann password s3cret\n", "ftp.example.org", "ann",
     true, "ann", "s3cret"},
    {"host case does not matter", "machine FTP.Example.org login ann password p\n",
     "ftp.example.ORG", "ann", true, "ann", "p"},
    {"tokens over several lines and tabs", "machine h\n\tlogin ann\n\tpassword p\n", "h", "ann",
     true, "ann", "p"},
    {"another host", "machine other login ann password p\n", "h", "ann", false, "", ""},
    {"the user picks among entries of one host",
     "machine h login ann password a\nmachine h login bob password b\n", "h", "bob", true, "bob",
     "b"},
    {"no user takes the host's first entry",
     "machine h login ann password a\nmachine h login bob password b\n", "h", "", true, "ann", "a"},
    {"a login that differs is not used", "machine h login ann password a\n", "h", "bob", false, "",
     ""},
    {"an entry without login fits any user", "machine h password p\n", "h", "bob", true, "", "p"},
    {"default when no machine fits",
     "machine other login x password y\ndefault login anonymous password me@\n", "h", "", true,
     "anonymous", "me@"},
    {"a machine wins over an earlier default",
     "default login d password dp\nmachine h login m password mp\n", "h", "", true, "m", "mp"},
    {"quoted tokens with spaces and escapes",
     "machine h login \"ann lee\" password \"p w\\\"q\\\\\"\n", "h", "ann lee", true, "ann lee",
     "p w\"q\\"},
    {"a backslash escapes outside quotes", "machine h login ann password a\\ b\n", "h", "ann", true,
     "ann", "a b"},
    {"comment lines", "# machine h login ann password wrong\nmachine h login ann password p\n", "h",
     "ann", true, "ann", "p"},
    {"a # inside a password is no comment", "machine h login ann password a#b\n", "h", "ann", true,
     "ann", "a#b"},
    // A macro body may hold anything, "machine" lines included, up to an empty line.
    {"macdef bodies are skipped",
     "machine h login ann password p\nmacdef init\nmachine h login ann password evil\ncd /\n\n"
     "machine h login bob password b\n",
     "h", "bob", true, "bob", "b"},
    {"a macro body hides what looks like an entry",
     "macdef init\nmachine h login ann password evil\n\nmachine other password x\n", "h", "ann",
     false, "", ""},
    {"account and unknown keywords are skipped",
     "machine h account acc login ann port 21 password p\n", "h", "ann", true, "ann", "p"},
    {"CR LF line ends", "machine h\r\nlogin ann\r\npassword p\r\n", "h", "ann", true, "ann", "p"},
    {"a trailing machine without a name is no default", "machine h login a password p\nmachine",
     "x", "", false, "", ""},
    {"empty file", "", "h", "", false, "", ""},
};

TEST(NetrcFile, FindsTheEntryForHostAndUser) {
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(c.what);
    const TNetrcFile file = TNetrcFile::Parse(QByteArray(c.text));
    const std::optional<TNetrcEntry> entry =
        file.Find(QString::fromUtf8(c.host), QString::fromUtf8(c.user));
    // ASSERT_EQ leaves the whole test on a mismatch, so cases after a failing one go unchecked.
    ASSERT_EQ(entry.has_value(), c.found);
    if (!entry) continue;
    EXPECT_EQ(entry->Login, QString::fromUtf8(c.login));
    EXPECT_EQ(entry->Password, QString::fromUtf8(c.password));
  }
}

TEST(NetrcFile, KeepsALineBreakInAQuotedPasswordForTheCallerToRefuse) {
  // The quoted CR LF and the text after it come back verbatim in the password; Parse neither cuts
  // nor rejects them.
  const TNetrcFile file = TNetrcFile::Parse("machine h login ann password \"a\r\nPASS x\"\n");
  const auto entry = file.Find("h", "ann");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Password, QString("a\r\nPASS x"));
}

TEST(NetrcFile, LoadRefusesAFileOthersCanReadOrWriteAndToleratesAMissingOne) {
  auto dir = testsupport::MakeTempDir("netrc");
  const QString path = dir->filePath("netrc");
  TNetrcFile file;
  QString error;
  // Before anything is written, Load reports Missing rather than Refused.
  EXPECT_EQ(TNetrcFile::Load(path, file, &error), TNetrcFile::TLoad::Missing);

  ASSERT_TRUE(testsupport::WriteFile(path, "machine h login ann password p\n"));
  // Owner read, with or without owner write, loads. Any group or other read or write bit makes
  // Load refuse.
  const struct {
    QFile::Permissions permissions;
    TNetrcFile::TLoad expected;
  } cases[] = {
      {QFile::ReadOwner | QFile::WriteOwner, TNetrcFile::TLoad::Loaded},
      {QFile::ReadOwner, TNetrcFile::TLoad::Loaded},
      {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther,
       TNetrcFile::TLoad::Refused},
      {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup, TNetrcFile::TLoad::Refused},
      {QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther, TNetrcFile::TLoad::Refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.permissions));
    ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
    // The output and the error are reset each round, so an entry or message left from an earlier
    // case cannot make this one pass.
    file = TNetrcFile();
    error.clear();
    EXPECT_EQ(TNetrcFile::Load(path, file, &error), c.expected);
    if (c.expected == TNetrcFile::TLoad::Refused) {
      EXPECT_TRUE(error.contains(path)) << error.toStdString();
      // A refused file leaves no entries behind.
      EXPECT_TRUE(file.Entries().isEmpty());
    } else {
      EXPECT_EQ(file.Find("h", "ann")->Password, QString("p"));
    }
  }

  error.clear();
  // A directory at the path is refused with a "not a file" message.
  EXPECT_EQ(TNetrcFile::Load(dir->path(), file, &error), TNetrcFile::TLoad::Refused);
  EXPECT_TRUE(error.contains("not a file")) << error.toStdString();
}

}  // namespace
