#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <functional>
#include <utility>
#include <vector>

#include "core/sync/RemoteTimeReader.h"
#include "support/ScriptedFtpServer.h"

using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

constexpr int kWait = 20000;

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kWait) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

TFTPClientProperties LoginTo(const ScriptedFtpServer& server) {
  TFTPClientProperties login;
  login.Endpoint.Host = QStringLiteral("127.0.0.1");
  login.Endpoint.Port = QString::number(server.Port());
  login.Endpoint.User = QStringLiteral("u");
  login.Endpoint.Password = QStringLiteral("p");
  // What the window's own requests worked on is not the reader's.
  login.InitialFolder = QStringLiteral("/elsewhere");
  login.HostDirName = QStringLiteral("/elsewhere");
  return login;
}

QStringList TimeQuestions(const ScriptedFtpServer& server) {
  return server.Received().filter(QRegularExpression(QStringLiteral("^MDTM ")));
}

using TTold = std::vector<std::pair<QString, qint64>>;

struct ReaderFixture {
  explicit ReaderFixture(const ScriptedFtpServer& server) : reader(LoginTo(server)) {
    QObject::connect(&reader, &TRemoteTimeReader::Told,
                     [this](const QString& path, qint64 time) { told.emplace_back(path, time); });
    QObject::connect(&reader, &TRemoteTimeReader::Stopped,
                     [this](const QString& why) { stopped = why; });
  }
  TRemoteTimeReader reader;
  TTold told;
  QString stopped;
};

void AnswerLogins(ScriptedFtpServer& server) {
  server.AnswerLogins();
  server.Always(QStringLiteral("PWD"), "257 \"/\"\r\n");
  server.Always(QStringLiteral("QUIT"), "221 Bye.\r\n");
}

}  // namespace

// Each question is told in the order asked: a 213 time as UTC, a refusal as "cannot tell"
// (also when the refused name looks like a time); a server without MDTM stops the reader.
TEST(RemoteTimeReader, TellsEachTimeInOrderAndStopsWhereTheServerHasNoMdtm) {
  ScriptedFtpServer server;
  AnswerLogins(server);
  server.Always(QStringLiteral("MDTM /d/a.txt"), "213 20260102081530\r\n");
  server.Always(QStringLiteral("MDTM /d/gone.txt"), "550 /d/gone.txt: No such file.\r\n");
  server.Always(QStringLiteral("MDTM /d/213 20990101000000"),
                "550 /d/213 20990101000000: No such file.\r\n");
  server.Always(QStringLiteral("MDTM /d/b.txt"), "213 20260102081600.250\r\n");
  server.Always(QStringLiteral("MDTM /d/c.txt"), "500 Unknown command.\r\n");
  ReaderFixture f(server);
  for (const char* path :
       {"/d/a.txt", "/d/gone.txt", "/d/213 20990101000000", "/d/bad\r\nDELE x", "/d/b.txt"})
    f.reader.Ask(QString::fromUtf8(path));
  EXPECT_EQ(f.reader.Waiting(), 5);
  ASSERT_TRUE(PumpUntil([&] { return f.told.size() == 5; }))
      << server.Received().join(" | ").toStdString();
  EXPECT_EQ(f.told, (TTold{{"/d/a.txt", 1767341730},
                           {"/d/gone.txt", -1},
                           {"/d/213 20990101000000", -1},
                           {"/d/bad\r\nDELE x", -1},
                           {"/d/b.txt", 1767341760}}));
  // A path no command can carry is never sent.
  EXPECT_TRUE(server.Received().filter(QStringLiteral("DELE")).isEmpty());
  EXPECT_EQ(f.reader.Waiting(), 0);
  EXPECT_TRUE(f.reader.StopReason().isEmpty());
  EXPECT_FALSE(server.Received().contains(QStringLiteral("CWD /elsewhere")));

  f.reader.Ask(QStringLiteral("/d/c.txt"));
  f.reader.Ask(QStringLiteral("/d/a.txt"));
  ASSERT_TRUE(PumpUntil([&] { return !f.stopped.isEmpty(); }));
  EXPECT_EQ(f.stopped, QStringLiteral("The server does not tell exact file times."));
  EXPECT_EQ(f.reader.StopReason(), f.stopped);
  EXPECT_EQ(f.reader.Waiting(), 0);
  // Nothing more is asked once it stopped, and nothing is told for the refused question.
  f.reader.Ask(QStringLiteral("/d/a.txt"));
  EXPECT_EQ(f.reader.Waiting(), 0);
  EXPECT_EQ(f.told.size(), 5u);
  EXPECT_EQ(TimeQuestions(server).size(), 5);
}

// A login the server refuses stops the reader at once with the reason; nothing is asked.
TEST(RemoteTimeReader, ARefusedLoginStopsItWithTheReason) {
  ScriptedFtpServer server;
  server.Always(QStringLiteral("USER"), "331 Password required.\r\n");
  server.Always(QStringLiteral("PASS"), "530 Login incorrect.\r\n");
  server.Always(QStringLiteral("QUIT"), "221 Bye.\r\n");
  ReaderFixture f(server);
  f.reader.Ask(QStringLiteral("/a.txt"));
  ASSERT_TRUE(PumpUntil([&] { return !f.stopped.isEmpty(); }));
  EXPECT_TRUE(f.stopped.startsWith(QStringLiteral("Cannot connect: "))) << f.stopped.toStdString();
  EXPECT_TRUE(f.told.empty());
  EXPECT_TRUE(TimeQuestions(server).isEmpty());
  EXPECT_EQ(server.ConnectionCount(), 1);  // tried once, not again and again
}

// Canceled questions are never told, not even the one on its way; the connection stays for
// the next ones.
TEST(RemoteTimeReader, CanceledQuestionsAreNeverTold) {
  ScriptedFtpServer server;
  AnswerLogins(server);
  server.Always(QStringLiteral("MDTM"), ScriptedReply().Delay(300).Send("213 20260102081530\r\n"));
  ReaderFixture f(server);
  for (const char* path : {"/a", "/b", "/c"}) f.reader.Ask(QString::fromUtf8(path));
  ASSERT_TRUE(PumpUntil([&] { return TimeQuestions(server).size() == 1; }));
  f.reader.Cancel();
  EXPECT_EQ(f.reader.Waiting(), 0);
  f.reader.Ask(QStringLiteral("/d"));
  ASSERT_TRUE(PumpUntil([&] { return !f.told.empty(); }));
  EXPECT_EQ(f.told, (TTold{{"/d", 1767341730}}));
  EXPECT_EQ(TimeQuestions(server), (QStringList{"MDTM /a", "MDTM /d"}));
  EXPECT_EQ(server.ConnectionCount(), 1);
}
