// What the background client does with a transfer's target that exists, against real servers
// and the scripted one: every choice on a download and an upload, the question handed to the
// owner with "apply to all", and no silent overwrite without an answer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "ClientHarness.h"
#include "RealServers.h"
#include "support/ScriptedFtpServer.h"

using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

// Makes the parent folders, writes the bytes and opens the file to every user so a server running
// under another account can read and replace it. An ASSERT failure returns from this helper only,
// not from the test.
void WriteFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = {}) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
  // A later write would move the modification time set below, so the data is flushed first.
  ASSERT_TRUE(file.flush());  // before the time is set: a later write would move it
  file.setPermissions(file.permissions() | QFile::ReadOther | QFile::WriteOther);
  if (modified.isValid()) {
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  }
}

// A file that cannot be opened reads as "<missing>", which never equals any expected content.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden entries are included and "." and ".." left out, in name order, so leftovers such as
// renamed copies or partial files show up in comparisons.
QStringList Names(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Both constants are 29 bytes long, so a choice that compares sizes sees them as equal.
const QByteArray kSource = "the new content, twenty-nine.";  // what is carried
const QByteArray kOther = "an old target of size 29 byte";   // same size, other bytes

// One choice on a target that exists. `target` is what lies there before; `sourceOlder` makes
// the source a day older than the target (else a day newer).
struct ChoiceCase {
  const char* what;
  TTargetExistsChoice choice;
  QByteArray target;
  bool sourceOlder;
  quint8 result;
  QByteArray after;     // the target's content afterwards
  const char* renamed;  // the name the source was written to instead, or null
  bool resumed;         // REST (download) or APPE (upload) carried the rest
};

// Each row runs once as a download and once as an upload. For "resume: smaller", the target holds
// the first 10 bytes, so the transfer goes on at offset 10 and the result is the whole source. An
// equal-sized target counts as complete and keeps its own bytes, and a larger one fails. With
// "newer: target newer", the source is the older file, so "old" stays.
const ChoiceCase kChoices[] = {
    {"overwrite", TTargetExistsChoice::Overwrite, "old", true, ftpResultOk, kSource, nullptr,
     false},
    {"newer: source newer", TTargetExistsChoice::OverwriteIfNewer, "old", false, ftpResultOk,
     kSource, nullptr, false},
    {"newer: target newer", TTargetExistsChoice::OverwriteIfNewer, "old", true, ftpResultOk, "old",
     nullptr, false},
    {"different: same size", TTargetExistsChoice::OverwriteIfSizeDiffers, kOther, false,
     ftpResultOk, kOther, nullptr, false},
    {"different: other size", TTargetExistsChoice::OverwriteIfSizeDiffers, "old", true, ftpResultOk,
     kSource, nullptr, false},
    {"resume: smaller", TTargetExistsChoice::Resume, kSource.left(10), false, ftpResultOk, kSource,
     nullptr, true},
    {"resume: equal", TTargetExistsChoice::Resume, kOther, false, ftpResultOk, kOther, nullptr,
     false},
    {"resume: larger", TTargetExistsChoice::Resume, kSource + "+more", false, ftpResultFailed,
     kSource + "+more", nullptr, false},
    {"rename", TTargetExistsChoice::Rename, "old", false, ftpResultOk, "old", "a (2).txt", false},
    {"skip", TTargetExistsChoice::Skip, "old", false, ftpResultOk, "old", nullptr, false},
    {"fail", TTargetExistsChoice::Fail, "old", false, ftpResultFailed, "old", nullptr, false},
    {"cancel", TTargetExistsChoice::Cancel, "old", false, ftpResultAborted, "old", nullptr, false},
};

// Parameterized over a real server type, which provides Start, Stop, Port, RootPath, User and
// Password. Each test gets a started server and a client already connected to it in binary mode.
template <class Server>
class ClientTargetExists : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    ASSERT_TRUE(local.isValid());
    h = std::make_unique<ClientHarness>();
    h->client->Endpoint.Host = QStringLiteral("127.0.0.1");
    h->client->Endpoint.Port = QString::number(server.Port());
    h->client->Endpoint.User = Server::User();
    h->client->Endpoint.Password = Server::Password();
    h->client->TransferType = ftpTypeBinary;
    ASSERT_TRUE(h->Run(&TThreadedFTPClient::Connect)) << Log();
    ASSERT_EQ(h->client->LastResult, ftpResultOk) << Log();
  }
  void TearDown() override {
    // The harness goes first, while its server is still running.
    h.reset();
    server.Stop();
  }

  // The path on disk of a file inside the server's root, so the test can prepare and check the
  // remote side directly.
  QString Root(const QString& relative) const { return server.RootPath() + '/' + relative; }
  QString Local(const QString& relative) const { return local.filePath(relative); }
  std::string Log() const { return h->lines.join('\n').toStdString(); }
  // A fresh folder on both sides, open to the server's user.
  void Fresh(const QString& name) {
    ASSERT_TRUE(QDir().mkpath(Root(name)));
    // 0x7777 sets every read, write and execute flag of Qt's permission set, so the server's
    // account can write into the folder whichever account it runs as.
    QFile::setPermissions(Root(name), QFile::Permissions(0x7777));
    ASSERT_TRUE(QDir().mkpath(Local(name)));
  }
  bool Run(void (TThreadedFTPClient::*request)()) { return h->Run(request); }

  Server server;
  QTemporaryDir local;
  std::unique_ptr<ClientHarness> h;
};

// Every test in this suite runs once for each server type in RealServers.
TYPED_TEST_SUITE(ClientTargetExists, RealServers, RealServerNames);

TYPED_TEST(ClientTargetExists, EveryChoiceOnADownloadAndAnUpload) {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // Numbers each case's folder, c1 to c24 for twelve rows in both directions, so no run sees
  // another's files.
  int n = 0;
  for (const ChoiceCase& c : kChoices) {
    for (const bool upload : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (upload ? " (upload)" : " (download)"));
      const QString folder = QStringLiteral("c%1").arg(++n);
      this->Fresh(folder);
      // sourceOlder puts the source two days back and the target one day back; otherwise the times
      // are reversed. Either way the two files are one day apart.
      const QDateTime sourceTime = c.sourceOlder ? now.addDays(-2) : now.addDays(-1);
      const QDateTime targetTime = c.sourceOlder ? now.addDays(-1) : now.addDays(-2);
      const QString remote = this->Root(folder + "/a.txt");
      const QString local = this->Local(folder + "/a.txt");
      // On an upload, the source is local and the target is remote; on a download, the sides swap.
      WriteFile(upload ? local : remote, kSource, sourceTime);
      WriteFile(upload ? remote : local, c.target, targetTime);
      TThreadedFTPClient& client = *this->h->client;
      client.IfExists = c.choice;
      // The remote name is absolute from the server's root, which matches the folder made on disk
      // through Root().
      client.HostFileName = "/" + folder + "/a.txt";
      client.LocalFileName = local;
      // Cleared so the log checks below see only this request's lines.
      this->h->lines.clear();
      ASSERT_TRUE(
          this->Run(upload ? &TThreadedFTPClient::UploadFile : &TThreadedFTPClient::DownloadFile))
          << this->Log();
      EXPECT_EQ(client.LastResult, c.result) << client.LastError.toStdString() << '\n'
                                             << this->Log();
      const QString targetFolder = upload ? this->Root(folder) : this->Local(folder);
      EXPECT_EQ(ReadFile(targetFolder + "/a.txt"), c.after) << this->Log();
      QStringList expected{"a.txt"};
      if (c.renamed) expected.prepend(c.renamed);  // " (" sorts before "."
      EXPECT_EQ(Names(targetFolder), expected);
      if (c.renamed) {
        EXPECT_EQ(ReadFile(targetFolder + "/" + c.renamed), kSource);
      }
      // The source is never touched.
      EXPECT_EQ(ReadFile((upload ? this->Local(folder) : this->Root(folder)) + "/a.txt"), kSource);
      const QString log = this->h->lines.join('\n');
      // REST 10 because the smaller target in the resume row holds 10 bytes; an upload resumes by
      // appending instead.
      const QString resumeCommand = upload ? QStringLiteral("> APPE") : QStringLiteral("> REST 10");
      EXPECT_EQ(log.contains(resumeCommand), c.resumed) << this->Log();
      // The failing rows are "resume: larger" and "fail".
      if (c.result == ftpResultFailed) {
        // The failure names the file and lands in the list of failed files.
        EXPECT_TRUE(client.LastError.contains("a.txt")) << client.LastError.toStdString();
        ASSERT_EQ(client.FailedFiles.size(), 1);
        EXPECT_TRUE(client.FailedFiles[0].Path.endsWith(folder + "/a.txt"));
        EXPECT_FALSE(client.FailedFiles[0].Reason.isEmpty());
      } else {
        EXPECT_TRUE(client.FailedFiles.isEmpty());
      }
      if (c.choice == TTargetExistsChoice::Skip) {
        EXPECT_TRUE(log.contains("~ Skipped [")) << this->Log();
      }
      // A target that stays was not written to at all.
      if (c.after != kSource && !c.renamed) {
        for (const char* command : {"> RETR", "> STOR", "> APPE"}) {
          EXPECT_FALSE(log.contains(command)) << this->Log();
        }
      }
    }
  }
}

// A choice of Ask is handed to OnTargetExists. The answer's second field, when true, makes that
// answer hold for the rest of the same request, so three existing targets give one question
// instead of three.
TYPED_TEST(ClientTargetExists, AsksTheOwnerAndKeepsApplyToAllForTheRequest) {
  this->Fresh("ask");
  const QStringList names{"one.txt", "two.txt", "three.txt"};
  for (const QString& name : names) {
    WriteFile(this->Root("ask/" + name), kSource);
    WriteFile(this->Local("ask/" + name), "old");
  }
  // "cancel" asks once, because the request ends at the first answer.
  struct Case {
    const char* what;
    TTargetExistsAnswer first;  // the answer to the first question; later ones repeat it
    int questions;
    QByteArray after;
    quint8 result;
  } cases[] = {
      {"overwrite all", {TTargetExistsChoice::Overwrite, true}, 1, kSource, ftpResultOk},
      {"skip one by one", {TTargetExistsChoice::Skip, false}, 3, "old", ftpResultOk},
      {"skip all", {TTargetExistsChoice::Skip, true}, 1, "old", ftpResultOk},
      {"cancel", {TTargetExistsChoice::Cancel, false}, 1, "old", ftpResultAborted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The local copies are reset to "old" before each case, because "overwrite all" replaced them.
    for (const QString& name : names) WriteFile(this->Local("ask/" + name), "old");
    TThreadedFTPClient& client = *this->h->client;
    QList<TTargetExistsQuestion> asked;
    // The question must reach the owner on the application's thread, not on the client's worker
    // thread.
    bool onOwnerThread = true;
    client.OnTargetExists = [&](const TTargetExistsQuestion& q) {
      onOwnerThread = onOwnerThread && QThread::currentThread() == qApp->thread();
      asked << q;
      return c.first;
    };
    client.IfExists = TTargetExistsChoice::Ask;
    for (const QString& name : names) {
      // Host and local names pair up by position, one entry per file.
      client.HostFileNames.Add("/ask/" + name, TFTPNameList::kFile);
      client.LocalFileNames.Add(this->Local("ask/" + name), TFTPNameList::kFile);
    }
    ASSERT_TRUE(this->Run(&TThreadedFTPClient::Downloads)) << this->Log();
    EXPECT_EQ(client.LastResult, c.result) << this->Log();
    EXPECT_TRUE(onOwnerThread);
    ASSERT_EQ(asked.size(), c.questions);
    // The question carries both sides' facts.
    EXPECT_EQ(asked[0].Source, "/ask/one.txt");
    EXPECT_EQ(asked[0].Target, this->Local("ask/one.txt"));
    EXPECT_FALSE(asked[0].TargetIsRemote);
    EXPECT_EQ(asked[0].SourceFacts.Size, kSource.size());
    EXPECT_TRUE(asked[0].SourceFacts.Modified.isValid());
    // 3 is the size of "old", the local target.
    EXPECT_EQ(asked[0].TargetFacts.Size, 3);
    EXPECT_TRUE(asked[0].TargetFacts.Modified.isValid());
    for (const QString& name : names) {
      EXPECT_EQ(ReadFile(this->Local("ask/" + name)), c.after) << name.toStdString();
    }
    // A new request asks afresh.
    client.OnTargetExists = nullptr;
  }
}

// Ask with no OnTargetExists handler cannot get an answer, so the file fails instead of being
// overwritten.
TYPED_TEST(ClientTargetExists, WithoutAnAnswerNothingIsOverwritten) {
  // Ask with nobody to ask fails the file, for a download and an upload alike.
  this->Fresh("none");
  WriteFile(this->Root("none/a.txt"), "remote");
  WriteFile(this->Local("none/a.txt"), "local");
  TThreadedFTPClient& client = *this->h->client;
  client.IfExists = TTargetExistsChoice::Ask;
  client.HostFileName = "/none/a.txt";
  client.LocalFileName = this->Local("none/a.txt");
  for (auto request : {&TThreadedFTPClient::DownloadFile, &TThreadedFTPClient::UploadFile}) {
    ASSERT_TRUE(this->Run(request)) << this->Log();
    EXPECT_EQ(client.LastResult, ftpResultFailed) << this->Log();
    EXPECT_TRUE(client.LastError.contains("exists")) << client.LastError.toStdString();
    // The second request also expects exactly one entry, so FailedFiles holds only the current
    // request's failures.
    EXPECT_EQ(client.FailedFiles.size(), 1);
  }
  EXPECT_EQ(ReadFile(this->Root("none/a.txt")), "remote");
  EXPECT_EQ(ReadFile(this->Local("none/a.txt")), "local");
  // A new name is no question.
  client.HostFileName = "/none/b.txt";
  ASSERT_TRUE(this->Run(&TThreadedFTPClient::UploadFile)) << this->Log();
  EXPECT_EQ(client.LastResult, ftpResultOk) << this->Log();
  EXPECT_EQ(ReadFile(this->Root("none/b.txt")), "local");
}

// The upload walk includes dot-named files and folders. It copies a link to a file as that file's
// content, and it skips links that point back to the folder holding them or to any folder above
// it.
TYPED_TEST(ClientTargetExists, FolderUploadTakesHiddenEntriesAndStopsAtLinkLoops) {
  const QString src = this->Local("src");
  WriteFile(src + "/top.txt", "top");
  WriteFile(src + "/.hidden", "hidden file");
  WriteFile(src + "/.config/settings.ini", "hidden folder");
  WriteFile(src + "/sub/deep.txt", "deep");
  // "loop" points at src, "self" at sub itself, and "up" at the temporary folder that holds src;
  // following any of them would walk the tree again.
  ASSERT_TRUE(QFile::link(src + "/top.txt", src + "/sub/tofile"));
  ASSERT_TRUE(QFile::link(src, src + "/sub/loop"));           // back to the top
  ASSERT_TRUE(QFile::link(src + "/sub", src + "/sub/self"));  // to itself
  ASSERT_TRUE(QFile::link(this->local.path(), src + "/up"));  // above the top
  QFile::setPermissions(this->Root(""), QFile::Permissions(0x7777));
  TThreadedFTPClient& client = *this->h->client;
  // Fail would stop at any target that exists, so the result below being Ok also shows that no
  // file was met twice.
  client.IfExists = TTargetExistsChoice::Fail;
  client.HostFileNames.Add("/tree", TFTPNameList::kFolder);
  client.LocalFileNames.Add(src, TFTPNameList::kFolder);
  ASSERT_TRUE(this->Run(&TThreadedFTPClient::Uploads)) << this->Log();
  EXPECT_EQ(client.LastResult, ftpResultOk) << this->Log();
  // "up" is missing from the copy because it was not followed.
  EXPECT_EQ(Names(this->Root("tree")), (QStringList{".config", ".hidden", "sub", "top.txt"}));
  EXPECT_EQ(ReadFile(this->Root("tree/.hidden")), "hidden file");
  EXPECT_EQ(ReadFile(this->Root("tree/.config/settings.ini")), "hidden folder");
  EXPECT_EQ(Names(this->Root("tree/sub")), (QStringList{"deep.txt", "tofile"}));
  EXPECT_EQ(ReadFile(this->Root("tree/sub/tofile")), "top");  // a link to a file is a file
  for (const char* loop : {"/sub/loop", "/sub/self", "/up"}) {
    EXPECT_TRUE(
        this->h->lines.contains(QStringLiteral("~ [%1] not followed: link loop.").arg(src + loop)))
        << loop << '\n'
        << this->Log();
  }
}

// A local folder named b.txt is in the way of the remote file b.txt. KeepGoing decides whether the
// walk ends there or goes on to the other files; either way the request fails with exactly that
// one file named.
TYPED_TEST(ClientTargetExists, TreeWalkNamesTheFailedFileAndGoesOnWhenAsked) {
  // A local folder where a file of the tree should go fails that file.
  this->Fresh("walk");
  WriteFile(this->Root("walk/a.txt"), "a");
  WriteFile(this->Root("walk/b.txt"), "b");
  WriteFile(this->Root("walk/c.txt"), "c");
  TThreadedFTPClient& client = *this->h->client;
  client.IfExists = TTargetExistsChoice::Fail;
  for (const bool keepGoing : {false, true}) {
    SCOPED_TRACE(keepGoing ? "keep going" : "stop");
    const QString dl = this->Local(keepGoing ? "keep" : "stop");
    QDir(dl).removeRecursively();
    // mkpath makes b.txt a folder, not a file.
    ASSERT_TRUE(QDir().mkpath(dl + "/b.txt"));
    client.KeepGoing = keepGoing;
    client.HostFileNames.Add("/walk", TFTPNameList::kFolder);
    client.LocalFileNames.Add(dl, TFTPNameList::kFolder);
    ASSERT_TRUE(this->Run(&TThreadedFTPClient::Downloads)) << this->Log();
    EXPECT_EQ(client.LastResult, ftpResultFailed) << this->Log();
    EXPECT_TRUE(client.LastError.startsWith("/walk/b.txt: ")) << client.LastError.toStdString();
    ASSERT_EQ(client.FailedFiles.size(), 1);
    EXPECT_EQ(client.FailedFiles[0].Path, "/walk/b.txt");
    EXPECT_TRUE(client.FailedFiles[0].Reason.contains(dl + "/b.txt"));
    // Finds the failure line in the log, so the stop case can check what came after it.
    const qsizetype failedAt = this->h->lines.indexOf(QRegularExpression("! /walk/b\\.txt: .*"));
    ASSERT_GE(failedAt, 0) << this->Log();
    if (keepGoing) {
      EXPECT_EQ(ReadFile(dl + "/a.txt"), "a");
      EXPECT_EQ(ReadFile(dl + "/c.txt"), "c");
    } else {
      // Nothing is fetched after the failure (the listing's order decides what came before).
      EXPECT_TRUE(this->h->lines.mid(failedAt).filter("> RETR").isEmpty()) << this->Log();
    }
  }
  client.KeepGoing = false;
}

TYPED_TEST(ClientTargetExists, UploadWalkGoesOnPastAFailedFileWhenAsked) {
  // A link to nothing cannot be read: that file fails, the rest of the folder goes.
  const QString src = this->Local("walkup");
  WriteFile(src + "/a.txt", "a");
  WriteFile(src + "/sub/c.txt", "c");
  ASSERT_TRUE(QFile::link(this->Local("nothing-here"), src + "/b-broken"));
  QFile::setPermissions(this->Root(""), QFile::Permissions(0x7777));
  TThreadedFTPClient& client = *this->h->client;
  client.KeepGoing = true;
  client.HostFileNames.Add("/walkup", TFTPNameList::kFolder);
  client.LocalFileNames.Add(src, TFTPNameList::kFolder);
  ASSERT_TRUE(this->Run(&TThreadedFTPClient::Uploads)) << this->Log();
  client.KeepGoing = false;
  EXPECT_EQ(client.LastResult, ftpResultFailed) << this->Log();
  EXPECT_TRUE(client.LastError.startsWith(src + "/b-broken: ")) << client.LastError.toStdString();
  ASSERT_EQ(client.FailedFiles.size(), 1);
  EXPECT_EQ(client.FailedFiles[0].Path, src + "/b-broken");
  EXPECT_EQ(ReadFile(this->Root("walkup/a.txt")), "a");
  EXPECT_EQ(ReadFile(this->Root("walkup/sub/c.txt")), "c");
  // The failed file leaves nothing behind on the server.
  EXPECT_FALSE(QFileInfo::exists(this->Root("walkup/b-broken")));
}

// ---- The scripted server: what real servers do not show

class ClientTargetScripted : public ::testing::Test {
 protected:
  // Each test starts logged in to a scripted server that accepts any login and answers every CWD
  // and PWD.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    server.AnswerLogins();
    server.Always("CWD", "250 Ok.\r\n");
    server.Always("PWD", "257 \"/\"\r\n");
    h.PointAt(server.Port());
    h.client->TransferType = ftpTypeBinary;
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
    ASSERT_EQ(h.client->LastResult, ftpResultOk) << Log();
  }
  std::string Log() const {
    // Adds every command the server received, so a failure shows both sides.
    return (h.lines.join('\n') + "\nserver: " + server.Received().join('|')).toStdString();
  }

  ScriptedFtpServer server;
  ClientHarness h;
  QTemporaryDir dir;
};

// In the first part, SIZE answers 5 but MDTM is refused, so the remote time is unknown. "Overwrite
// if newer" counts an unknown time as not newer and keeps the local "old" without sending RETR.
TEST_F(ClientTargetScripted, UnknownTimesAreNeverNewerAndAServerThatCannotTellIsAsked) {
  // No MDTM: "overwrite if newer" cannot know and leaves the target.
  WriteFile(dir.filePath("a.txt"), "old");
  server.Always("SIZE", "213 5\r\n");
  server.Always("MDTM", "502 Not implemented.\r\n");
  TThreadedFTPClient& c = *h.client;
  c.IfExists = TTargetExistsChoice::OverwriteIfNewer;
  c.HostFileName = "/a.txt";
  c.LocalFileName = dir.filePath("a.txt");
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::DownloadFile)) << Log();
  EXPECT_EQ(c.LastResult, ftpResultOk) << Log();
  EXPECT_EQ(ReadFile(dir.filePath("a.txt")), "old");
  EXPECT_FALSE(server.Received().join('|').contains("RETR")) << Log();

  // Neither SIZE nor MDTM: the upload's target may exist, so the owner is asked.
  ScriptedFtpServer bare;
  bare.AnswerLogins();
  bare.Always("SIZE", "502 Not implemented.\r\n");
  bare.Always("MDTM", "502 Not implemented.\r\n");
  ClientHarness h2;
  h2.PointAt(bare.Port());
  ASSERT_TRUE(h2.Run(&TThreadedFTPClient::Connect));
  int asked = 0;
  h2.client->OnTargetExists = [&](const TTargetExistsQuestion& q) {
    ++asked;
    // -1 stands for a size the server could not report.
    EXPECT_EQ(q.TargetFacts.Size, -1);
    EXPECT_TRUE(q.TargetIsRemote);
    return TTargetExistsAnswer{TTargetExistsChoice::Rename, false};
  };
  h2.client->HostFileName = "/a.txt";
  h2.client->LocalFileName = dir.filePath("a.txt");
  ASSERT_TRUE(h2.Run(&TThreadedFTPClient::UploadFile));
  EXPECT_EQ(asked, 1);
  // Nor can it tell a free name: the file fails rather than guess.
  EXPECT_EQ(h2.client->LastResult, ftpResultFailed) << h2.lines.join('\n').toStdString();
  // Rename needs a name known to be free, which this server cannot confirm, so the file fails
  // before any STOR.
  EXPECT_FALSE(bare.Received().join('|').contains("STOR"))
      << bare.Received().join('|').toStdString();
}

// Each case queues the full exchange: a listing, then one RETR per file. Only c.bin's reply
// differs between the cases.
TEST_F(ClientTargetScripted, AFailedTreeFileNamesItselfInTheError) {
  // The walk stops at the file and its error says which one and why.
  const QByteArray listing =
      "-rw-r--r--   1 u g   2 Jan 01  2024 a.bin\r\n"
      "-rw-r--r--   1 u g   1048576 Jan 01  2024 c.bin\r\n";
  struct Case {
    const char* what;
    ScriptedReply retr;
    const char* reason;
  } cases[] = {
      {"refused", ScriptedReply("550 Permission denied.\r\n"), "550 Permission denied."},
      {"short",
       ScriptedReply("150 Sending.\r\n").DataSend(QByteArray(59, 'x')).Send("226 Sent.\r\n"),
       "426 transfer incomplete: 59 of 1048576 bytes"},
  };
  // PWD answers /multi for the tree walk.
  server.Always("PWD", "257 \"/multi\"\r\n");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    server.Expect("LIST",
                  ScriptedReply("150 Listing.\r\n").DataSend(listing).Send("226 Done.\r\n"));
    server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    server.Expect("RETR a.bin",
                  ScriptedReply("150 Sending.\r\n").DataSend("ok").Send("226 Sent.\r\n"));
    server.Expect("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    server.Expect("RETR c.bin", c.retr);
    TThreadedFTPClient& client = *h.client;
    client.HostFileNames.Add("/multi", TFTPNameList::kFolder);
    // A separate local folder per case (multi1, multi2), so the second run's files have no target
    // already in place.
    client.LocalFileNames.Add(dir.filePath(QStringLiteral("multi%1").arg(++n)),
                              TFTPNameList::kFolder);
    ASSERT_TRUE(h.Run(&TThreadedFTPClient::Downloads)) << Log();
    EXPECT_EQ(client.LastResult, ftpResultFailed) << Log();
    EXPECT_EQ(client.LastError, QStringLiteral("/multi/c.bin: ") + c.reason) << Log();
    ASSERT_EQ(client.FailedFiles.size(), 1);
    EXPECT_EQ(client.FailedFiles[0].Path, "/multi/c.bin");
    EXPECT_EQ(client.FailedFiles[0].Reason, c.reason);
  }
}

}  // namespace
