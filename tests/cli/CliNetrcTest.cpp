/*
 * Runs the command-line client against the fixture's FTP server with a private HOME and an empty
 * password, so a login can only get its password, and sometimes its user, from a netrc file. Each
 * test writes that file with chosen contents and permissions through WriteNetrc, then runs the
 * client through Run and checks the exit code and standard error. The tests cover which entry
 * matches the host and user, the default entry, refusing a file others may read, --netrc-file
 * taking the home file's place, and refusing a password with a line break before any connection.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CliProcess.h"
#include "support/FtpFixtures.h"
#include "support/TestPaths.h"

using namespace testsupport;

namespace {

class CliNetrc : public PyFtpdFixture {
 protected:
  QString Address(bool withUser = true) const {
    return QString("ftp://%1%2:%3/")
        .arg(withUser ? PyFtpdServer::User() + "@" : QString(), "127.0.0.1")
        .arg(server.Port());
  }
  QString Netrc() const { return m_home->filePath(".netrc"); }
  // The default mode is owner read and write only, the one the client accepts. A failed ASSERT
  // here ends only this helper, not the calling test.
  void WriteNetrc(const QByteArray& text,
                  QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
    ASSERT_TRUE(WriteFile(Netrc(), text));
    ASSERT_TRUE(QFile::setPermissions(Netrc(), permissions));
  }
  // No password in the environment, no terminal: only netrc can give one.
  Result Run(const QStringList& arguments) {
    // RunCli lays these variables over the system environment, so HOME points at the temporary
    // folder and the user's own .netrc is out of reach.
    QProcessEnvironment env;
    env.insert("HOME", m_home->path());
    return RunCli(arguments, QString(), 60000, QString(), env);
  }
  QByteArray Entry() const {
    return QString("machine 127.0.0.1 login %1 password %2\n")
        .arg(PyFtpdServer::User(), PyFtpdServer::Password())
        .toUtf8();
  }

  // A fresh home folder for each test, used as HOME and holding .netrc.
  std::unique_ptr<QTemporaryDir> m_home = MakeTempDir("cli-home");
};

TEST_F(CliNetrc, GivesThePasswordAndForAnAddressWithoutUserTheLogin) {
  // The entry for another host comes first, so the client must skip entries that name other
  // machines rather than take the first one.
  WriteNetrc("machine elsewhere login x password y\n" + Entry());
  Result r = Run({"-v", Address(), "pwd"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "/\n");
  EXPECT_FALSE(r.err.contains(PyFtpdServer::Password())) << "the password went to the log";

  r = Run({"-v", Address(false), "pwd"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The address has no user here, so the USER line in the -v log shows the login was read from the
  // matching entry.
  EXPECT_TRUE(r.err.contains("> USER " + PyFtpdServer::User())) << r.err.toStdString();

  // The default entry serves any host no machine entry names.
  WriteNetrc("machine elsewhere login x password y\ndefault login " +
             PyFtpdServer::User().toUtf8() + " password " + PyFtpdServer::Password().toUtf8() +
             "\n");
  r = Run({Address(false), "pwd"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();

  // Another login for the host gives no password for this user.
  WriteNetrc("machine 127.0.0.1 login someone-else password " + PyFtpdServer::Password().toUtf8() +
             "\n");
  r = Run({Address(), "pwd"});
  EXPECT_NE(r.exitCode, 0);
}

TEST_F(CliNetrc, AFileOthersMayReadIsRefusedByNameAndAMissingOneIsNoError) {
  // Group and other read bits make the file refused.
  WriteNetrc(Entry(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  Result r = Run({"-v", Address(), "pwd"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains(Netrc() + " is readable or writable by others"))
      << r.err.toStdString();
  // The refusal comes before any password is sent.
  EXPECT_FALSE(r.err.contains("> PASS")) << "the refused file's password was sent";

  ASSERT_TRUE(QFile::remove(Netrc()));
  // With no file at all the run goes ahead as it would without netrc, and nothing mentions the
  // file. The exit code is not checked here.
  r = Run({Address(false), "pwd"});  // anonymous, as without netrc
  EXPECT_FALSE(r.err.contains(".netrc")) << r.err.toStdString();
}

TEST_F(CliNetrc, NetrcFileReplacesTheHomeFileAndMustExist) {
  // The home file holds a wrong password, so success below shows that only the named file was
  // read.
  WriteNetrc("machine 127.0.0.1 login nobody password wrong\n");
  const QString own = m_home->filePath("own-netrc");
  ASSERT_TRUE(WriteFile(own, Entry()));
  ASSERT_TRUE(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner));
  Result r = Run({Address(false), "pwd", "--netrc-file", own});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();

  r = Run({"-v", Address(), "pwd", "--netrc-file", m_home->filePath("missing")});
  // A missing named file is exit 1, not the usage status 64, and nothing connects.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains(m_home->filePath("missing") + " does not exist"))
      << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("> USER")) << "it connected";
}

TEST_F(CliNetrc, APasswordWithALineBreakIsRefusedBeforeConnecting) {
  // Sent as it stands, this quoted password would put a DELE command on a line of its own on the
  // control connection.
  WriteNetrc("machine 127.0.0.1 login vornalo password \"x\r\nDELE important\"\n");
  const Result r = Run({"-v", Address(), "pwd"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("the password from " + Netrc() + " cannot be used"))
      << r.err.toStdString();
  // The error names the file but does not echo the password's text.
  EXPECT_FALSE(r.err.contains("DELE")) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("> USER")) << "it connected";
}

}  // namespace
