/*
 * Tests for the per-connection log file: where its folder is, how the file name is built from
 * host, port and open time, and how each appended line is stamped and escaped. The tests also
 * cover the file's and folder's permissions. LogHome points the config-home environment variable
 * at a temporary directory for one test and restores the old value when it is destroyed. A log is
 * written only after Open succeeds, and Append after a failed Open leaves nothing behind.
 */
#include "core/common/ConnectionLogFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Points the log folder at a fresh place for one test, and back afterwards.
class LogHome {
 public:
  // The previous value is kept before it is replaced, so the destructor can put it back.
  LogHome() : m_old(qgetenv("VORNALO_CONFIG_HOME")) {
    qputenv("VORNALO_CONFIG_HOME", m_dir.path().toLocal8Bit());
  }
  ~LogHome() { qputenv("VORNALO_CONFIG_HOME", m_old); }
  QString Path() const { return m_dir.path(); }

 private:
  QTemporaryDir m_dir;
  QByteArray m_old;
};

QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A fixed time makes file names and line stamps exact strings.
const QDateTime kNow(QDate(2026, 12, 13), QTime(21, 40, 5));

TEST(ConnectionLogFile, WritesEachLineWithItsTimeIntoAPrivateFileNamedAfterTheServer) {
  LogHome home;
  TConnectionLogFile log;
  ASSERT_TRUE(log.Open(QStringLiteral("ftp.example.org"), QStringLiteral("2121"), kNow))
      << log.Error().toStdString();
  // The name is host, port, then the open time as date and time digits, inside the logs folder.
  EXPECT_EQ(log.FilePath(), home.Path() + "/logs/ftp.example.org-2121-20261213-214005.log");
  log.Append(QStringLiteral("> USER alice"), kNow);
  // A server's text cannot forge a second line or reach a terminal raw.
  log.Append(QStringLiteral("< 230 Hi\r\n> DELE x\x1b[31m"), kNow.addSecs(1));
  EXPECT_EQ(ReadAll(log.FilePath()),
            "2026-12-13 21:40:05 > USER alice\n"
            "2026-12-13 21:40:06 < 230 Hi\\x0d\\x0a> DELE x\\x1b[31m\n");
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther;
  // Neither group nor others may read or write the file.
  EXPECT_FALSE(QFileInfo(log.FilePath()).permissions() & others);
  EXPECT_TRUE(QFileInfo(log.FilePath()).permissions() & QFileDevice::WriteOwner);
  EXPECT_FALSE(QFileInfo(home.Path() + "/logs").permissions() & QFileDevice::ReadOther);
}

TEST(ConnectionLogFile, ServerNamesNeverLeaveTheFolderAndNoFileIsShared) {
  LogHome home;
  const struct {
    const char* host;
    const char* file;
  } cases[] = {
      {"../../etc/passwd", "_._.._etc_passwd-21-20261213-214005.log"},
      {"::1", "__1-21-20261213-214005.log"},
      {".hidden", "_hidden-21-20261213-214005.log"},
      {"", "server-21-20261213-214005.log"},
      {"ä\nb", "__b-21-20261213-214005.log"},
  };
  for (const auto& c : cases) {
    TConnectionLogFile log;
    ASSERT_TRUE(log.Open(QString::fromUtf8(c.host), QStringLiteral("21"), kNow)) << c.host;
    EXPECT_EQ(QFileInfo(log.FilePath()).fileName().toStdString(), c.file) << c.host;
    EXPECT_EQ(QFileInfo(log.FilePath()).absolutePath(), home.Path() + "/logs") << c.host;
  }
  // Two windows on one server in the same second: two files, the first one kept.
  TConnectionLogFile first;
  TConnectionLogFile second;
  ASSERT_TRUE(first.Open(QStringLiteral("h"), QStringLiteral("21"), kNow));
  first.Append(QStringLiteral("first"), kNow);
  ASSERT_TRUE(second.Open(QStringLiteral("h"), QStringLiteral("21"), kNow));
  EXPECT_NE(first.FilePath(), second.FilePath());
  // The second file opened in the same second gets "-2" before the extension instead of reusing
  // the first one.
  EXPECT_TRUE(second.FilePath().endsWith("h-21-20261213-214005-2.log"));
  EXPECT_TRUE(ReadAll(first.FilePath()).contains("first"));
}

TEST(ConnectionLogFile, AFolderThatCannotBeMadeIsSaid) {
  LogHome home;
  // A file where the folder should be.
  QFile blocker(home.Path() + "/logs");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TConnectionLogFile log;
  EXPECT_FALSE(log.Open(QStringLiteral("h"), QStringLiteral("21"), kNow));
  EXPECT_TRUE(log.Error().contains(home.Path() + "/logs")) << log.Error().toStdString();
  EXPECT_FALSE(log.IsOpen());
  log.Append(QStringLiteral("nothing"), kNow);  // harmless
}

TEST(ConnectionLogFile, TheStateFolderFollowsXdgStateHome) {
  const QByteArray oldConfig = qgetenv("VORNALO_CONFIG_HOME");
  const QByteArray oldState = qgetenv("XDG_STATE_HOME");
  // Unset first, because the config-home variable decides the folder when it is set.
  qunsetenv("VORNALO_CONFIG_HOME");
  qputenv("XDG_STATE_HOME", "/somewhere/state");
  EXPECT_EQ(TConnectionLogFile::Folder(), "/somewhere/state/vornalo-explorer/logs");
  // A relative XDG_STATE_HOME is ignored, and the default under the home directory's .local/state
  // is used.
  qputenv("XDG_STATE_HOME", "relative/state");  // to be ignored
  EXPECT_EQ(TConnectionLogFile::Folder(), QDir::homePath() + "/.local/state/vornalo-explorer/logs");
  qputenv("VORNALO_CONFIG_HOME", oldConfig);
  if (oldState.isEmpty()) {
    qunsetenv("XDG_STATE_HOME");
  } else {
    qputenv("XDG_STATE_HOME", oldState);
  }
}

}  // namespace
