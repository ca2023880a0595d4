// Carriers and the queue on SFTP servers (OpenSSH's sshd on loopback): transfers, resumes,
// existing targets, folder walks with link loops, host keys, passwords, cuts and the pool.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include "CarrierRun.h"
#include "RealServers.h"
#include "SftpPeers.h"
#include "core/carrier/CarrierPool.h"
#include "core/carrier/CarrierQueue.h"
#include "core/settings/GlobalOptions.h"

using namespace testsupport;
using namespace carriertest;

namespace {

// Returns the file's modification time converted to UTC, the form in which the expected times
// below are built with Qt::UTC.
QDateTime ModifiedUtc(const QString& path) {
  return QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toUTC();
}

// QFile::setFileTime needs an open file, so the file is opened first; && stops at a failed open
// and returns false. Nothing is written, so the contents stay as they are.
bool SetModified(const QString& path, const QDateTime& time) {
  QFile file(path);
  return file.open(QIODevice::ReadWrite) &&
         file.setFileTime(time, QFileDevice::FileModificationTime);
}

// A queue of real carriers, one at a time.
struct SftpQueue {
  // Declared before queue, so it is built before the queue that is constructed from it and
  // destroyed after it.
  TGlobalOptions options;
  std::unique_ptr<TCarrierQueue> queue;
  // With the default of no retries, a failed item goes straight to the failed list; the
  // cut-download test passes 2.
  explicit SftpQueue(int retries = 0) {
    options.QueueRetries = retries;
    // The factory gives every carrier the queue starts a fresh threaded carrier with default
    // settings.
    queue = std::make_unique<TCarrierQueue>([] { return std::make_unique<TThreadedFTPCarrier>(); },
                                            options);
    // One 50 ms pause between tries keeps a retried item quick.
    TRetryPolicy policy;
    policy.PausesMs = {50};
    queue->SetRetryPolicy(policy);
    // At most one carrier runs, so items are carried one after another.
    queue->SetMaxCarrier(1);
  }
  // Pumps events until nothing is waiting and nothing runs; returns false if the deadline passes
  // first.
  bool Drain(int timeoutMs = 60000) {
    return Pump([this] { return queue->Queue().empty() && queue->RunningCount() == 0; }, timeoutMs);
  }
  // One line per failed row, its source path and error, used as assertion messages.
  QString Failures() const {
    QStringList lines;
    for (const auto& row : queue->Fail()) lines << row.Item->SourcePath() + ": " + row.ErrorMessage;
    return lines.join('\n');
  }
};

// `folder` becomes IsFolder as 1 or 0. DestPath gets a trailing separator from Slash. No FileSize
// is set here; a caller that needs it sets it afterwards.
std::unique_ptr<TFTPCarryItem> SftpDownload(const QString& path, const QString& name,
                                            const QString& localFolder, bool folder) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->IsFolder = folder ? 1 : 0;
  item->Direction = carryDownload;
  item->FileName = name;
  item->Source = SftpEndpoint();
  item->SrcPath = path;
  item->DestPath = Slash(localFolder);
  item->SrcTransferType = ftpTypeBinary;
  return item;
}

// Each block builds its own CarrierRun, whose destructor stops the carrier and waits for its
// thread before the next block starts.
TEST(CarrierSftp, DownloadsAndUploadsWithProgressAndKeptTimes) {
  SshHome home;
  const QByteArray remoteBytes = Pattern(700001, 5);
  ASSERT_TRUE(PutSftp("dl/b.bin", remoteBytes));
  // The server file's time is set before the run so the download must carry it over when KeepTime
  // is on.
  const QDateTime remoteTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
  ASSERT_TRUE(SetModified(SftpPath("dl/b.bin"), remoteTime));
  auto local = MakeTempDir("sftp-carry");
  {
    SCOPED_TRACE("download");
    CarrierRun run;
    qint64 lastPosition = 0;
    // Keeps only the newest position; after a whole transfer it must equal the full size.
    run.carrier.OnTransferStatus = [&](qint64 position, qint64, double) {
      lastPosition = position;
    };
    run.carrier.Source = SftpEndpoint();
    run.carrier.FileName = "b.bin";
    run.carrier.SrcPath = SftpPath("dl/");
    run.carrier.DestPath = Slash(local->path());
    run.carrier.KeepTime = true;
    ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload)) << run.Log();
    ASSERT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString() << run.Log();
    EXPECT_TRUE(ReadFile(local->filePath("b.bin")) == remoteBytes);
    // The download must leave no ".part" file behind once it completes.
    EXPECT_FALSE(QFile::exists(local->filePath("b.bin.part")));
    EXPECT_EQ(ModifiedUtc(local->filePath("b.bin")), remoteTime);
    EXPECT_EQ(lastPosition, remoteBytes.size());
    // The carrier's lines name the server as the FTP ones do.
    EXPECT_TRUE(run.lines.filter(QRegularExpression(R"(^~ \[127\.0\.0\.1\]: )")).size() > 0)
        << run.Log();
  }
  {
    SCOPED_TRACE("upload");
    const QByteArray upBytes = Pattern(500003, 6);
    ASSERT_TRUE(WriteFile(local->filePath("up.bin"), upBytes));
    const QDateTime localTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
    ASSERT_TRUE(SetModified(local->filePath("up.bin"), localTime));
    CarrierRun run;
    run.carrier.Destination = SftpEndpoint();
    run.carrier.FileName = "up.bin";
    run.carrier.SrcPath = Slash(local->path());
    run.carrier.DestPath = SftpPath("dl/");
    run.carrier.KeepTime = true;
    ASSERT_TRUE(run.Run(TCarryRequest::CarryUpload)) << run.Log();
    ASSERT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString() << run.Log();
    EXPECT_TRUE(ReadFile(SftpPath("dl/up.bin")) == upBytes);
    EXPECT_EQ(ModifiedUtc(SftpPath("dl/up.bin")), localTime);
  }
  {
    // A file that is not on the server: the carrier finishes with result 1 and an error led by the
    // full remote path.
    SCOPED_TRACE("missing source");
    CarrierRun run;
    run.carrier.Source = SftpEndpoint();
    run.carrier.FileName = "nothing.bin";
    run.carrier.SrcPath = SftpPath("dl/");
    run.carrier.DestPath = Slash(local->path());
    ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload)) << run.Log();
    EXPECT_EQ(run.carrier.LastResult, 1);
    EXPECT_TRUE(run.carrier.LastError.startsWith(SftpPath("dl/nothing.bin") + ": "))
        << run.carrier.LastError.toStdString();
    // The failure is reported as one that may not pass on a new try.
    EXPECT_FALSE(run.carrier.FailureMayPass());
    EXPECT_FALSE(QFile::exists(local->filePath("nothing.bin")));
  }
}

TEST(CarrierSftp, ResumesAndSettlesExistingTargets) {
  SshHome home;
  const QByteArray whole = Pattern(150000, 3);
  // Partial copies hold other bytes than the source's start, so the result shows whether the
  // carrier continued from their end.
  const QByteArray stale(400, 'Z');
  // The expected result of a resume: the 400 stale bytes kept, then the source from offset 400 on,
  // 150000 bytes in all.
  const QByteArray resumed = stale + whole.mid(400);
  auto local = MakeTempDir("sftp-targets");
  // Each case names the direction, the choice for an existing target, the expected LastResult and
  // the expected contents of the target afterwards.
  struct Case {
    const char* what;
    bool upload;
    TTargetExistsChoice choice;
    int result;
    QByteArray target;      // what the target holds afterwards
    const char* otherName = nullptr;  // a file the choice makes besides the target
    QByteArray other = {};
  } cases[] = {
      {"download resumed onto a 400-byte copy", false, TTargetExistsChoice::Resume, 0, resumed},
      {"upload resumed onto a 400-byte copy", true, TTargetExistsChoice::Resume, 0, resumed},
      {"download asks", false, TTargetExistsChoice::Ask, ICarrier::kCarryNeedsAnswer, stale},
      {"upload asks", true, TTargetExistsChoice::Ask, ICarrier::kCarryNeedsAnswer, stale},
      {"upload skipped", true, TTargetExistsChoice::Skip, 0, stale},
      {"upload renamed", true, TTargetExistsChoice::Rename, 0, stale, "t (2).bin", whole},
      {"download overwrites", false, TTargetExistsChoice::Overwrite, 0, whole},
      {"upload fails", true, TTargetExistsChoice::Fail, 1, stale},
  };
  // The remote file, the local file and the rename target are removed before each case so no case
  // sees another's leftovers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString remoteFile = SftpPath("r/t.bin");
    const QString localFile = local->filePath("t.bin");
    for (const QString& path : {remoteFile, localFile, SftpPath("r/t (2).bin")})
      QFile::remove(path);
    // The side being written to holds the 400 stale bytes, the side read from holds the whole
    // source.
    ASSERT_TRUE(PutSftp("r/t.bin", c.upload ? stale : whole));
    ASSERT_TRUE(WriteFile(localFile, c.upload ? whole : stale));
    CarrierRun run;
    run.carrier.IfExists = c.choice;
    run.carrier.FileName = "t.bin";
    if (c.upload) {
      run.carrier.Destination = SftpEndpoint();
      run.carrier.SrcPath = Slash(local->path());
      run.carrier.DestPath = SftpPath("r/");
    } else {
      run.carrier.Source = SftpEndpoint();
      run.carrier.SrcPath = SftpPath("r/");
      run.carrier.DestPath = Slash(local->path());
    }
    // Upload writes to the server folder r/, download to the local folder.
    ASSERT_TRUE(run.Run(c.upload ? TCarryRequest::CarryUpload : TCarryRequest::CarryDownload))
        << run.Log();
    EXPECT_EQ(run.carrier.LastResult, c.result) << run.carrier.LastError.toStdString() << run.Log();
    const QByteArray got = ReadFile(c.upload ? remoteFile : localFile);
    // Sizes are compared apart from contents so a mismatch shows the two lengths.
    EXPECT_EQ(got.size(), c.target.size());
    EXPECT_TRUE(got == c.target);
    if (c.otherName) {
      EXPECT_TRUE(ReadFile(SftpPath(QString("r/") + c.otherName)) == c.other);
    }
    // For Ask the carrier stops with kCarryNeedsAnswer and keeps a question describing both files:
    // here a 400-byte target and a 150000-byte source, with resume offered.
    if (c.result == ICarrier::kCarryNeedsAnswer) {
      const TTargetExistsQuestion question = run.carrier.LastQuestion;
      EXPECT_EQ(question.Target, c.upload ? remoteFile : localFile);
      EXPECT_EQ(question.TargetIsRemote, c.upload);
      EXPECT_EQ(question.TargetFacts.Size, stale.size());
      EXPECT_EQ(question.SourceFacts.Size, whole.size());
      EXPECT_TRUE(question.CanResume);
    }
  }
}

TEST(CarrierSftp, QueueWalksFoldersBothWaysAndStopsAtLinkLoops) {
  SshHome home;
  // On the server: d/a.txt, d/sub/b.bin, and links that lead back into the walk: to d itself,
  // to the folder above it, and a second way into sub.
  QDir(SftpPath("walk")).removeRecursively();
  // The tree is rebuilt from nothing, since it was removed just before.
  ASSERT_TRUE(PutSftp("walk/d/a.txt", "alpha\n"));
  const QByteArray b = Pattern(90000, 7);
  ASSERT_TRUE(PutSftp("walk/d/sub/b.bin", b));
  // "loop" points to its own folder sub, "up" to the folder above d, "again" to sub by a relative
  // name.
  ASSERT_TRUE(QFile::link(".", SftpPath("walk/d/sub/loop")));
  ASSERT_TRUE(QFile::link(SftpPath("walk"), SftpPath("walk/d/up")));
  ASSERT_TRUE(QFile::link("sub", SftpPath("walk/d/again")));
  auto local = MakeTempDir("sftp-walk");
  {
    SCOPED_TRACE("download");
    SftpQueue q;
    QStringList lines;
    q.queue->OnLogLine = [&lines](const TFTPCarryItem*, const QString& line) { lines << line; };
    // A folder item: the queue walks the remote d and queues what it finds.
    q.queue->AddItem(SftpDownload(SftpPath("walk/"), "d", local->path(), true));
    q.queue->RunQueue();
    ASSERT_TRUE(q.Drain()) << lines.join('\n').toStdString();
    EXPECT_TRUE(q.queue->Fail().empty()) << q.Failures().toStdString();
    EXPECT_TRUE(ReadFile(local->filePath("d/a.txt")) == "alpha\n");
    // sub is walked once, by its name or by the link "again", whichever the listing gave
    // first; the links back to it, to d and above d are not followed.
    const bool bySub = QFileInfo::exists(local->filePath("d/sub"));
    const bool byLink = QFileInfo::exists(local->filePath("d/again"));
    // Two bools that must differ: exactly one of the two names exists locally.
    EXPECT_NE(bySub, byLink) << "sub carried " << (bySub ? 2 : 0) << " times";
    EXPECT_TRUE(ReadFile(local->filePath(bySub ? "d/sub/b.bin" : "d/again/b.bin")) == b);
    EXPECT_FALSE(QFileInfo::exists(local->filePath(bySub ? "d/sub/loop" : "d/again/loop")));
    EXPECT_FALSE(QFileInfo::exists(local->filePath("d/up")));
    // Three links are refused: loop, up, and whichever of sub and again the listing gave second.
    EXPECT_EQ(lines.filter("not followed").size(), 3) << lines.join('\n').toStdString();
  }
  {
    SCOPED_TRACE("upload");
    // A local tree with a folder link back to its top, which is never walked into.
    ASSERT_TRUE(WriteFile(local->filePath("tree/a.txt"), "alpha\n"));
    ASSERT_TRUE(WriteFile(local->filePath("tree/sub/b.bin"), b));
    // An absolute link from deep in the tree back to its top.
    ASSERT_TRUE(QFile::link(local->filePath("tree"), local->filePath("tree/sub/back")));
    SftpQueue q;
    auto item = std::make_unique<TFTPCarryItem>();
    item->IsFolder = 1;
    item->Direction = carryUpload;
    item->FileName = "tree";
    item->Destination = SftpEndpoint();
    item->SrcPath = Slash(local->path());
    item->DestPath = SftpPath("back/");
    item->DestTransferType = ftpTypeBinary;
    // The target folder is emptied and recreated so a file found afterwards comes from this run.
    QDir(SftpPath("back")).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(SftpPath("back")));
    q.queue->AddItem(std::move(item));
    q.queue->RunQueue();
    ASSERT_TRUE(q.Drain());
    EXPECT_TRUE(q.queue->Fail().empty()) << q.Failures().toStdString();
    EXPECT_TRUE(ReadFile(SftpPath("back/tree/a.txt")) == "alpha\n");
    EXPECT_TRUE(ReadFile(SftpPath("back/tree/sub/b.bin")) == b);
    // The link is not carried as a folder.
    EXPECT_FALSE(QFileInfo::exists(SftpPath("back/tree/sub/back")));
  }
}

TEST(CarrierSftp, HostKeysAreTrustedOnlyWhenKnownOrListed) {
  auto local = MakeTempDir("sftp-keys");
  ASSERT_TRUE(PutSftp("k/f.bin", "key test"));
  struct Case {
    const char* what;
    bool knownHost;
    bool listed;
    int result;
  } cases[] = {
      {"unknown key", false, false, 1},
      {"unknown key, its fingerprint listed", false, true, 0},
      {"key in ~/.ssh/known_hosts", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The SSH home is rebuilt for each case, with or without the server in known_hosts.
    SshHome home(c.knownHost);
    QFile::remove(local->filePath("f.bin"));
    CarrierRun run;
    run.carrier.Source = SftpEndpoint();
    run.carrier.FileName = "f.bin";
    run.carrier.SrcPath = SftpPath("k/");
    run.carrier.DestPath = Slash(local->path());
    // Several connection tries are allowed, so the single "Connecting to" line below shows that a
    // refused key ends the item instead of being retried.
    run.carrier.ConnectRetry = 3;
    // Lists the server's own host key fingerprint as trusted.
    if (c.listed) run.carrier.TrustedFingerprints = {Sshd().HostKeyFingerprint()};
    ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload)) << run.Log();
    EXPECT_EQ(run.carrier.LastResult, c.result) << run.carrier.LastError.toStdString();
    if (c.result == 0) {
      EXPECT_EQ(ReadFile(local->filePath("f.bin")), "key test");
      continue;
    }
    // Nobody is asked: the item fails with what a user needs to check the key.
    EXPECT_TRUE(run.carrier.LastError.contains(Sshd().HostKeyFingerprint()))
        << run.carrier.LastError.toStdString();
    EXPECT_TRUE(run.carrier.LastError.contains("not known")) << run.carrier.LastError.toStdString();
    EXPECT_FALSE(run.carrier.FailureMayPass());
    EXPECT_FALSE(QFile::exists(local->filePath("f.bin")));
    // One connection: a refused key is not tried again.
    EXPECT_EQ(run.lines.filter("Connecting to").size(), 1) << run.Log();
    // Nothing was written to the program's own trust.
    EXPECT_FALSE(QFile::exists(QDir(home.dir->path()).filePath("config/known_hosts")));
  }
}

TEST(CarrierSftp, AMissingPasswordIsAskedOfTheOwnerOnce) {
  SshHome home(true, false);  // no key: the password user logs in by password only
  ASSERT_TRUE(PutSftp("pw/f.txt", "password test"));
  auto local = MakeTempDir("sftp-password");
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered ? "answered" : "not answered");
    QFile::remove(local->filePath("f.txt"));
    CarrierRun run;
    int asked = 0;
    // Counts the calls, checks they name the password user's server, and answers with the password
    // or with an empty string.
    run.carrier.OnPasswordNeeded = [&](const QString& host, const QString& port,
                                       const QString& user) {
      ++asked;
      EXPECT_EQ(host, Sshd().Host());
      EXPECT_EQ(port, QString::number(Sshd().Port()));
      EXPECT_EQ(user, SshdServer::PasswordUser());
      return answered ? SshdServer::Password() : QString();
    };
    run.carrier.Source = SftpEndpoint(true);
    run.carrier.Source.Password.clear();  // as a stored queue gives it back
    run.carrier.FileName = "f.txt";
    run.carrier.SrcPath = SftpPath("pw/");
    run.carrier.DestPath = Slash(local->path());
    ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload)) << run.Log();
    // The owner is asked exactly once, whether or not an answer comes.
    EXPECT_EQ(asked, 1);
    if (answered) {
      EXPECT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString() << run.Log();
      EXPECT_EQ(ReadFile(local->filePath("f.txt")), "password test");
      continue;
    }
    EXPECT_EQ(run.carrier.LastResult, 1);
    EXPECT_TRUE(run.carrier.LastError.contains("asks a password for " + SshdServer::PasswordUser()))
        << run.carrier.LastError.toStdString();
    // The queue sends that login no more.
    EXPECT_FALSE(run.carrier.RejectedLogin().isEmpty());
    // A missing password is not a failure a new try can pass.
    EXPECT_FALSE(run.carrier.FailureMayPass());
  }
}

TEST(CarrierSftp, ACutDownloadIsTriedAgainAndContinuesItsPart) {
  SshHome home;
  // A 48 MiB file, so the transfer is still running when the first position is reported and the
  // cut lands mid-file.
  const QByteArray bytes = Pattern(48 * 1024 * 1024, 9);
  ASSERT_TRUE(PutSftp("cut/big.bin", bytes));
  auto local = MakeTempDir("sftp-cut");
  // Two retries allowed, so the cut item may be tried again.
  SftpQueue q(2);
  QStringList lines;
  q.queue->OnLogLine = [&lines](const TFTPCarryItem*, const QString& line) { lines << line; };
  bool cut = false;
  // On the first update of the running row that shows a position, the server is paused and its
  // connections are cut; the flag keeps this to once.
  q.queue->OnRunningRowChanged = [&](const TFTPCarryItem*) {
    if (cut || q.queue->Running().empty() || q.queue->Running()[0].Status.Position.isEmpty())
      return;
    // The server stops where it is, then goes away.
    cut = true;
    Sshd().PauseConnections(true);
    Sshd().CutConnections();
  };
  auto item = SftpDownload(SftpPath("cut/"), "big.bin", local->path(), false);
  // The size is set on the item before it is queued.
  item->FileSize = bytes.size();
  q.queue->AddItem(std::move(item));
  q.queue->RunQueue();
  ASSERT_TRUE(q.Drain()) << lines.join('\n').toStdString();
  EXPECT_TRUE(cut);
  ASSERT_TRUE(q.queue->Fail().empty()) << q.Failures().toStdString();
  ASSERT_EQ(q.queue->Success().size(), 1u);
  // Two tries: the one that was cut and the one that finished.
  EXPECT_EQ(q.queue->Success()[0].Tries, 2);
  const QByteArray got = ReadFile(local->filePath("big.bin"));
  EXPECT_EQ(got.size(), bytes.size());
  EXPECT_TRUE(got == bytes);
  // The second try went on from what the first one left.
  EXPECT_FALSE(lines.filter("continuing the partial download").isEmpty())
      << lines.join('\n').toStdString();
  // The resume offset must start with a nonzero digit, so resuming at 0 does not count.
  EXPECT_FALSE(lines.filter(QRegularExpression("Resuming .* at [1-9]")).isEmpty())
      << lines.join('\n').toStdString();
}

TEST(CarrierSftp, OneWorkerTurnsBetweenFtpAndSftpItems) {
  SshHome home;
  PyFtpdServer py;
  QString error;
  ASSERT_TRUE(py.Start(&error)) << error.toStdString();
  const Peer ftp{"pyftpdlib", py.Port(), py.RootPath(), PyFtpdServer::User(),
                 PyFtpdServer::Password()};
  ASSERT_TRUE(ftp.Put("m/f.txt", "over ftp"));
  ASSERT_TRUE(PutSftp("m/s.txt", "over sftp"));
  auto local = MakeTempDir("sftp-mixed");
  // One carrier, kept logged in between its items, is handed the two kinds in turn.
  CarrierRun run;
  struct Step {
    bool sftp;
    const char* name;
    const char* content;
  } steps[] = {{false, "f.txt", "over ftp"},
               {true, "s.txt", "over sftp"},
               {false, "f.txt", "over ftp"},
               {true, "s.txt", "over sftp"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    QFile::remove(local->filePath(step.name));
    if (step.sftp) {
      run.carrier.Source = SftpEndpoint();
      run.carrier.SrcPath = SftpPath("m/");
    } else {
      // The endpoint is reset to defaults before the FTP peer fills it in, so nothing set by an
      // SFTP step lingers.
      run.carrier.Source = TServerEndpoint();
      ftp.Source(run.carrier);
      run.carrier.SrcPath = "/m/";
    }
    run.carrier.FileName = step.name;
    run.carrier.DestPath = Slash(local->path());
    // CarrierRun sets done on every done event; it is cleared so Run waits for this step's event.
    run.done = false;
    ASSERT_TRUE(run.Run(TCarryRequest::CarryDownload)) << run.Log();
    EXPECT_EQ(run.carrier.LastResult, 0) << run.carrier.LastError.toStdString() << run.Log();
    EXPECT_EQ(ReadFile(local->filePath(step.name)), step.content);
    // After each item the carrier must still be usable for the next one, whichever protocol it
    // was.
    EXPECT_TRUE(run.carrier.Reusable());
  }
}

// An idle carrier that only holds its place in the pool.
class IdleCarrier : public QObject, public ICarrier {
 public:
  void Configure(const TFTPCarryItem&, std::shared_ptr<AsciiExtensionList>,
                 const TCarrierConnection&) override {}
  void Start(TCarryRequest) override {}
  void AbortCarry() override {}
  void StopCarrier() override {
    // OnStopped is sent on a later turn of the event loop; with this object as context, the call
    // is dropped if the carrier is destroyed first.
    QTimer::singleShot(0, this, [this] {
      if (OnStopped) OnStopped();
    });
  }
  int CarryResult() const override { return 0; }
  QString CarryError() const override { return {}; }
  qint64 CarryFileSize() const override { return -1; }
  std::vector<std::unique_ptr<TFTPCarryItem>> TakeExploredItems() override { return {}; }
};

TEST(CarrierSftp, ThePoolKeepsAnSftpAndAnFtpLoginApart) {
  // The same server, port, user and password: only the protocol differs.
  TFTPCarryItem ftpItem;
  ftpItem.Direction = carryDownload;
  ftpItem.Source.Host = "server.example";
  ftpItem.Source.Port = "2222";
  ftpItem.Source.User = "u";
  ftpItem.Source.Password = "p";
  // A copy that differs from the FTP item only in its protocol.
  TFTPCarryItem sftpItem = ftpItem;
  sftpItem.Source.Protocol = TRemoteProtocol::Sftp;
  const TCarrierConnection connection;
  const TCarrierLogins ftpLogins = CarrierLoginsOf(ftpItem, connection);
  const TCarrierLogins sftpLogins = CarrierLoginsOf(sftpItem, connection);
  // The two sets of logins must not count as the same.
  EXPECT_FALSE(ftpLogins.SameLogins(sftpLogins));
  // The queue's proxy is FTP's way to a server, never an SSH server's.
  TCarrierConnection proxied;
  proxied.Proxy.Type = ftpProxy;
  proxied.Proxy.Host = "proxy.example";
  // With a proxy set for the queue, the SFTP logins drop it and the FTP logins keep it.
  EXPECT_EQ(CarrierLoginsOf(sftpItem, proxied).Source.Proxy.Type, ftpDirect);
  EXPECT_EQ(CarrierLoginsOf(ftpItem, proxied).Source.Proxy.Type, ftpProxy);

  // A carrier parked under FTP logins is not handed out for SFTP logins and stays idle; asked for
  // with the FTP logins, the same object comes back.
  TCarrierPool pool;
  auto ftpCarrier = std::make_unique<IdleCarrier>();
  const ICarrier* parked = ftpCarrier.get();
  pool.Park(std::move(ftpCarrier), ftpLogins, CarrierServers(ftpItem));
  EXPECT_TRUE(pool.Take(sftpLogins) == nullptr);
  EXPECT_EQ(pool.IdleCount(), 1);
  std::unique_ptr<ICarrier> taken = pool.Take(ftpLogins);
  EXPECT_EQ(taken.get(), parked);
}

}  // namespace
