// ls's forms: the long columns, names only (-1) and one JSON object per entry (--json).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "CliProcess.h"
#include "support/FtpFixtures.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

// The lines of standard output, each parsed as a JSON object (an empty object for one that
// is not).
QList<QJsonObject> JsonLines(const QByteArray& out) {
  QList<QJsonObject> objects;
  // Splitting on '\n' leaves an empty piece after the final newline, which is skipped so it does
  // not count as an entry.
  for (const QByteArray& line : out.split('\n')) {
    if (line.isEmpty()) continue;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // A line that is not valid JSON still adds an object, an empty one, so the count check keeps
    // its place and the isEmpty check catches it.
    objects << (error.error == QJsonParseError::NoError ? document.object() : QJsonObject());
  }
  return objects;
}

// Returns the first entry whose "name" matches, or an empty object, whose values then read as
// undefined and fail the comparisons.
QJsonObject Named(const QList<QJsonObject>& entries, const QString& name) {
  for (const QJsonObject& entry : entries) {
    if (entry.value("name").toString() == name) return entry;
  }
  return {};
}

// A time zone far from UTC: a local time passed off as UTC shows.
QProcessEnvironment FarZone() {
  QProcessEnvironment env;
  env.insert("TZ", "Asia/Kolkata");
  return env;
}

class CliList : public PyFtpdFixture {
 protected:
  // The password is not in the address; each RunCli call passes it separately.
  QString Address() const {
    return QString("ftp://%1@127.0.0.1:%2/").arg(PyFtpdServer::User()).arg(server.Port());
  }
  QString Root(const QString& path) const { return server.RootPath() + path; }
};

TEST_F(CliList, JsonGivesTypesSizesAndUtcTimes) {
  ASSERT_TRUE(QDir().mkpath(Root("/d/sub")));
  ASSERT_TRUE(WriteFile(Root("/d/a.txt"), "12345"));
  ASSERT_TRUE(WriteFile(Root("/d/empty"), ""));
  QFile file(Root("/d/a.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // The time is set after writing because writing would otherwise leave the current time as the
  // modification time.
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(6, 7), Qt::UTC),
                               QFileDevice::FileModificationTime));
  file.close();

  const Result r = RunCli({Address(), "ls", "--json", "d"}, PyFtpdServer::Password(), 60000,
                          QString(), FarZone());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QList<QJsonObject> entries = JsonLines(r.outBytes);
  // Only a.txt, empty and sub are expected, so "." and ".." must not appear as entries.
  ASSERT_EQ(entries.size(), 3) << r.out.toStdString();
  for (const QJsonObject& entry : entries) EXPECT_FALSE(entry.isEmpty()) << r.out.toStdString();

  const QJsonObject a = Named(entries, "a.txt");
  EXPECT_EQ(a.value("type").toString(), "file");
  EXPECT_EQ(a.value("size").toInteger(), 5);
  // 06:07 UTC is 11:37 in Asia/Kolkata (UTC+5:30), so a local time mislabelled as UTC would show
  // up here as "T11:37:00Z".
  EXPECT_EQ(a.value("modified").toString(), "2024-03-05T06:07:00Z");
  EXPECT_TRUE(a.value("target").isNull());
  // The default of -1 makes a missing size fail, instead of reading as the expected 0.
  EXPECT_EQ(Named(entries, "empty").value("size").toInteger(-1), 0);
  const QJsonObject sub = Named(entries, "sub");
  EXPECT_EQ(sub.value("type").toString(), "folder");
  // A folder's size is null, not 0, so it cannot be mistaken for an empty file.
  EXPECT_TRUE(sub.value("size").isNull());
  EXPECT_TRUE(sub.value("modified").isString());
}

TEST_F(CliList, NamesOnlyAndTheFormsRefusedElsewhere) {
  ASSERT_TRUE(QDir().mkpath(Root("/d/sub")));
  // The space in the name checks that -1 prints each name whole, one per line.
  ASSERT_TRUE(WriteFile(Root("/d/a b.txt"), "1"));
  Result r = RunCli({Address(), "ls", "d", "-1"}, PyFtpdServer::Password());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QStringList names = r.out.split('\n', Qt::SkipEmptyParts);
  // Sorting makes the check independent of the order in which the server lists entries.
  names.sort();
  EXPECT_EQ(names, (QStringList{"a b.txt", "sub"}));

  r = RunCli({Address(), "ls", "-l", "d"}, PyFtpdServer::Password());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The long form is checked to be: the type, the size 1, three columns without spaces, and the
  // name with its space. MultilineOption lets ^ and $ match at each line.
  EXPECT_TRUE(r.out.contains(QRegularExpression("^file +1 \\S+ \\S+ \\S+ a b\\.txt$",
                                                QRegularExpression::MultilineOption)))
      << r.out.toStdString();

  // A batch line takes the forms too; a second one on the same line is a usage error.
  r = RunCli({"-b", "-", Address()}, PyFtpdServer::Password(), 60000, QString(),
             QProcessEnvironment(), QByteArray("cd d\nls -1\n"));
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  names = r.out.split('\n', Qt::SkipEmptyParts);
  names.sort();
  EXPECT_EQ(names, (QStringList{"a b.txt", "sub"}));
  r = RunCli({"-b", "-", Address()}, PyFtpdServer::Password(), 60000, QString(),
             QProcessEnvironment(), QByteArray("ls -1 --json\n"));
  // 64 is the usage-error exit code, the same code every case in the table below expects.
  EXPECT_EQ(r.exitCode, 64);
  EXPECT_TRUE(r.err.contains("use one of -l, -1 and --json")) << r.err.toStdString();

  const struct {
    QStringList args;
    const char* message;
  } refused[] = {
      {{"ls", "-1", "--json"}, "use one of -l, -1 and --json"},
      {{"get", "-1", "a", "."}, "-l, -1 and --json work with ls only"},
      {{"rm", "--json", "a"}, "-l, -1 and --json work with ls only"},
      {{"-b", "x.batch", "-1"}, "go on the lines of the batch file"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    // The address goes first, so each case forms a complete command line.
    r = RunCli(QStringList{Address()} + c.args, PyFtpdServer::Password());
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
  }
}

// A listing with a link, a control character in a name and an entry without a date: JSON
// carries the name as it is, -1 and -l escape it.
TEST(CliListScripted, LinksControlCharactersAndMissingTimes) {
  ScriptedFtpServer server;
  server.AnswerLogins();
  server.Always("PWD", "257 \"/\"\r\n");
  server.Always("CWD", "250 Ok.\r\n");
  server.Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
  // The first line is a link whose target follows "->". The second line's name contains an ESC
  // byte.
  server.Always("LIST", ScriptedReply("150 Listing.\r\n")
                            .DataSend("lrwxrwxrwx   1 u g   5 Jan 01  2024 cur -> target/x\r\n"
                                      "-rw-r--r--   1 u g   7 Jan 02  2024 e\x1bx\r\n")
                            .Send("226 Done.\r\n"));
  server.Always("QUIT", "221 Bye.\r\n");
  const QString url = QString("ftp://bob@127.0.0.1:%1/").arg(server.Port());
  QProcessEnvironment utc;
  // With TZ set to UTC, the listed date "Jan 02 2024", which has no time of day, becomes midnight
  // UTC.
  utc.insert("TZ", "UTC");

  Result r = RunCli({url, "ls", "--json"}, "secret", 60000, QString(), utc);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QList<QJsonObject> entries = JsonLines(r.outBytes);
  ASSERT_EQ(entries.size(), 2) << r.out.toStdString();
  const QJsonObject link = Named(entries, "cur");
  EXPECT_EQ(link.value("type").toString(), "link");
  EXPECT_EQ(link.value("target").toString(), "target/x");
  EXPECT_EQ(link.value("permissions").toString(), "lrwxrwxrwx");
  const QJsonObject odd = Named(entries, QStringLiteral("e\x1bx"));
  EXPECT_EQ(odd.value("size").toInteger(), 7);
  EXPECT_EQ(odd.value("modified").toString(), "2024-01-02T00:00:00Z");
  // The name does contain ESC, as the Named lookup shows, so the raw byte's absence means the JSON
  // escaped it.
  EXPECT_FALSE(r.outBytes.contains('\x1b')) << "JSON escapes control characters";

  r = RunCli({url, "ls", "-1"}, "secret");
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // In the -1 form, ESC is written as the four characters \x1b, and the link is shown by its name
  // alone.
  EXPECT_EQ(r.out, "cur\ne\\x1bx\n");
}

}  // namespace
