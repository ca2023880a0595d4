/*
 * Runs TSftpSession against an sshd through SftpHarness. The tests cover listing, folder and file
 * operations, downloads and uploads, and how each one fails. A TFilesHarness gives each test a
 * folder that is reachable both by server path (folder, Remote) and on disk (Disk), plus a local
 * side (Local). A test prepares files on disk, calls the session, then checks the disk, Outcome()
 * and the log. The Progress callback serves as a hook: it aborts, cuts or pauses the shared
 * Server(), or alters a file in the middle of a transfer. After a step fails, the test checks
 * whether the session is still usable or must Reconnect.
 */
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <thread>

#include "SftpHarness.h"
#include "core/common/WireText.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/PartFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using sftptest::RandomBytes;
using sftptest::Server;
using sftptest::TFilesHarness;
using sftptest::THarness;
using testsupport::ReadFile;
using testsupport::SshdServer;
using testsupport::WriteFile;

namespace {

// Linear search by exact name. It returns nullptr when the name is absent, so callers assert
// before dereferencing.
const TFTPListItem* Find(const TFTPListItems& items, const QString& name) {
  for (int i = 0; i < items.Count(); ++i) {
    if (items[i]->Name == name) return items[i];
  }
  return nullptr;
}

}  // namespace

TEST(SftpListing, FilesFoldersAndLinksAreToldApartByTheirTargets) {
  TFilesHarness h(QStringLiteral("listing"));
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("a.txt")), "hello"));
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("with blank.txt")), "12345678"));
  QDir().mkpath(h.Disk(QStringLiteral("dir")));
  // Link targets are relative to the link's folder. "nothing" does not exist, so the third link
  // dangles.
  ASSERT_TRUE(QFile::link(QStringLiteral("dir"), h.Disk(QStringLiteral("dirlink"))));
  ASSERT_TRUE(QFile::link(QStringLiteral("a.txt"), h.Disk(QStringLiteral("filelink"))));
  ASSERT_TRUE(QFile::link(QStringLiteral("nothing"), h.Disk(QStringLiteral("dangling"))));
  ::chmod(QFile::encodeName(h.Disk(QStringLiteral("a.txt"))).constData(), 0640);
  // 2021-03-04 05:06:07 UTC
  const qint64 stamp = 1614834367;
  // utimbuf sets both the access time and the modification time to the stamp.
  const utimbuf times{stamp, stamp};
  ::utime(QFile::encodeName(h.Disk(QStringLiteral("a.txt"))).constData(), &times);

  TFTPListItems items;
  ASSERT_EQ(h.session->ListFolder(h.folder, items), ftpResultOk) << h.Log().toStdString();
  // Six entries: two files, one folder and three links. "." and ".." are not listed.
  EXPECT_EQ(items.Count(), 6);
  EXPECT_TRUE(items.HasLinks);

  struct Expected {
    const char* name;
    bool isFile, isLink;
    qint64 size;
    char kind;
    const char* target;
  };
  // Folders and links to folders have size -1. A link to a file takes its target's size (5 for
  // a.txt). A dangling link counts as a file and keeps the link's own size, 7, the length of
  // "nothing".
  const Expected expected[] = {
      {"a.txt", true, false, 5, '-', ""},
      {"with blank.txt", true, false, 8, '-', ""},
      {"dir", false, false, -1, 'd', ""},
      {"dirlink", false, true, -1, 'l', "dir"},
      {"filelink", true, true, 5, 'l', "a.txt"},
      {"dangling", true, true, 7, 'l', "nothing"},  // the link's own size
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const TFTPListItem* item = Find(items, QString::fromUtf8(e.name));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->IsFile, e.isFile);
    EXPECT_EQ(item->IsLink, e.isLink);
    EXPECT_EQ(item->Size, e.size);
    // The first permission character gives the kind: '-' for a file, 'd' for a folder, 'l' for a
    // link.
    EXPECT_EQ(item->Permissions.Text().at(0), QLatin1Char(e.kind));
    EXPECT_EQ(item->LinkTarget.Text(), QString::fromUtf8(e.target));
    EXPECT_EQ(item->Owner.Text(), SshdServer::KeyUser());
  }
  const TFTPListItem* file = Find(items, QStringLiteral("a.txt"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Permissions.Text(), QLatin1String("-rw-r-----"));
  // The listed fields hold local time converted from the server's UTC seconds, and TimeFromUtc
  // records that.
  const QDateTime local = QDateTime::fromSecsSinceEpoch(stamp, Qt::UTC).toLocalTime();
  EXPECT_EQ(QDateTime(QDate(file->Year, file->Month, file->Day),
                      QTime(file->Hour, file->Minute, file->Second)),
            local);
  EXPECT_EQ(file->TimePrecision, TListedTimePrecision::Second);
  EXPECT_TRUE(file->TimeFromUtc);
  EXPECT_EQ(file->ExactSize(), 5);
  // The raw listing holds the server's long lines, one per entry.
  const QStringList raw = items.RawLines().filter(QRegularExpression(QStringLiteral(" a.txt$")));
  ASSERT_EQ(raw.size(), 1) << items.RawLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(raw[0].startsWith(QLatin1String("-rw-r-----")));
}

// A name with a line break is dropped from the listing, while other control characters such as BEL
// are kept. The log shows the dropped name with the break written as \x0a.
TEST(SftpListing, NamesWithLineBreaksAreSkippedAndLoggedEscaped) {
  TFilesHarness h(QStringLiteral("hostile"));
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("fine")), "x"));
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("evil\n! forged line")), "x"));
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("bell\x07name")), "x"));
  TFTPListItems items;
  ASSERT_EQ(h.session->ListFolder(h.folder, items), ftpResultOk);
  QStringList names;
  for (int i = 0; i < items.Count(); ++i) names << items[i]->Name;
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("bell\x07name"), QStringLiteral("fine")}));
  // No line passed to the harness's log may hold a raw newline that could forge an extra log line.
  for (const QString& line : h.lines) EXPECT_FALSE(line.contains(QLatin1Char('\n')));
  EXPECT_TRUE(h.Log().contains(QLatin1String("evil\\x0a! forged line"))) << h.Log().toStdString();
}

// A failed listing leaves items empty, the error quotes the path and the server's reason, and the
// next call still succeeds.
TEST(SftpListing, AMissingFolderFailsWithTheServersReason) {
  TFilesHarness h(QStringLiteral("missing"));
  TFTPListItems items;
  EXPECT_EQ(h.session->ListFolder(h.Remote(QStringLiteral("nope")), items), ftpResultFailed);
  EXPECT_EQ(h.session->Outcome().Error, QStringLiteral("Cannot list %1: No such file or folder")
                                            .arg(h.Remote(QStringLiteral("nope"))));
  EXPECT_EQ(items.Count(), 0);
  EXPECT_EQ(h.session->ChangeFolder(h.folder), ftpResultOk);  // the session goes on
}

// Relative names are resolved against the current folder, which starts at h.folder.
TEST(SftpFolders, RelativePathsFollowTheCurrentFolder) {
  TFilesHarness h(QStringLiteral("folders"));
  ASSERT_EQ(h.session->ChangeFolder(h.folder), ftpResultOk);
  EXPECT_EQ(h.session->MakeFolder(QStringLiteral("made")), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(QFileInfo(h.Disk(QStringLiteral("made"))).isDir());
  EXPECT_EQ(h.session->ChangeFolder(QStringLiteral("made")), ftpResultOk);
  EXPECT_EQ(h.session->CurrentFolder(), h.Remote(QStringLiteral("made")));
  EXPECT_EQ(h.session->ChangeFolder(QStringLiteral("..")), ftpResultOk);
  EXPECT_EQ(h.session->CurrentFolder(), h.folder);
  // The folder already exists, so the second MakeFolder fails.
  EXPECT_EQ(h.session->MakeFolder(QStringLiteral("made")), ftpResultFailed);
  WriteFile(h.Disk(QStringLiteral("file")), "x");
  // Changing to a file fails and leaves the current folder as it was.
  EXPECT_EQ(h.session->ChangeFolder(QStringLiteral("file")), ftpResultFailed);
  EXPECT_EQ(h.session->CurrentFolder(), h.folder);
  // Listing a folder moves there; asking the server resolves a link the session went through.
  TFTPListItems items;
  EXPECT_EQ(h.session->ListFolder(h.Remote(QStringLiteral("made")), items), ftpResultOk);
  EXPECT_EQ(h.session->CurrentFolder(), h.Remote(QStringLiteral("made")));
  ASSERT_TRUE(QFile::link(QStringLiteral("made"), h.Disk(QStringLiteral("link"))));
  EXPECT_EQ(h.session->ChangeFolder(h.Remote(QStringLiteral("link"))), ftpResultOk);
  // ChangeFolder records the path as given, so the link name stays. QueryCurrentFolder asks the
  // server, which reports the resolved path "made".
  EXPECT_EQ(h.session->CurrentFolder(), h.Remote(QStringLiteral("link")));
  EXPECT_EQ(h.session->QueryCurrentFolder(), ftpResultOk);
  EXPECT_EQ(h.session->CurrentFolder(), h.Remote(QStringLiteral("made")));
  EXPECT_EQ(h.session->ChangeFolder(h.folder), ftpResultOk);
  WriteFile(h.Disk(QStringLiteral("made/inside")), "x");
  EXPECT_EQ(h.session->RemoveFolder(QStringLiteral("made")), ftpResultFailed);  // not empty
  QFile::remove(h.Disk(QStringLiteral("made/inside")));
  EXPECT_EQ(h.session->RemoveFolder(QStringLiteral("made")), ftpResultOk);
  EXPECT_FALSE(QFileInfo::exists(h.Disk(QStringLiteral("made"))));
  // Each message appears exactly once: the failed MakeFolder and the failed RemoveFolder write no
  // success line.
  EXPECT_EQ(
      h.Log().count(QStringLiteral("~ Made the folder %1").arg(h.Remote(QStringLiteral("made")))),
      1);
  EXPECT_EQ(h.Log().count(
                QStringLiteral("~ Removed the folder %1").arg(h.Remote(QStringLiteral("made")))),
            1);
}

TEST(SftpFiles, RenameDeletePermissionsAndTimesAndTheirFailures) {
  TFilesHarness h(QStringLiteral("files"));
  WriteFile(h.Disk(QStringLiteral("a")), "alpha");
  WriteFile(h.Disk(QStringLiteral("b")), "beta");
  // A rename onto an existing name fails and leaves both as they were.
  EXPECT_EQ(h.session->Rename(h.Remote(QStringLiteral("a")), h.Remote(QStringLiteral("b"))),
            ftpResultFailed);
  EXPECT_EQ(ReadFile(h.Disk(QStringLiteral("b"))), "beta");
  EXPECT_EQ(h.session->Rename(h.Remote(QStringLiteral("a")), h.Remote(QStringLiteral("c"))),
            ftpResultOk);
  EXPECT_EQ(ReadFile(h.Disk(QStringLiteral("c"))), "alpha");
  EXPECT_FALSE(QFileInfo::exists(h.Disk(QStringLiteral("a"))));

  // The mode is an octal string. "9" is not octal, "" is empty, and "17777" is above 07777; all
  // three fail.
  EXPECT_EQ(h.session->ChangePermissions(h.Remote(QStringLiteral("c")), QStringLiteral("751")),
            ftpResultOk);
  struct stat info {};
  ::stat(QFile::encodeName(h.Disk(QStringLiteral("c"))).constData(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0751u);
  for (const QString& bad : {QStringLiteral("9"), QStringLiteral(""), QStringLiteral("17777")}) {
    EXPECT_EQ(h.session->ChangePermissions(h.Remote(QStringLiteral("c")), bad), ftpResultFailed);
  }

  // The time is set in UTC. FileFacts and the file on disk both report the same instant.
  const QDateTime when(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
  EXPECT_EQ(h.session->SetFileTime(h.Remote(QStringLiteral("c")), when), ftpResultOk);
  TTargetFileFacts facts;
  EXPECT_EQ(h.session->FileFacts(h.Remote(QStringLiteral("c")), facts), ftpResultOk);
  EXPECT_EQ(facts.Size, 5);
  EXPECT_EQ(facts.Modified, when);
  EXPECT_EQ(QFileInfo(h.Disk(QStringLiteral("c"))).lastModified().toUTC(), when);
  EXPECT_EQ(h.session->FileFacts(h.folder, facts), ftpResultOk);
  // FileFacts succeeds on a folder but reports Size -1.
  EXPECT_EQ(facts.Size, -1);  // a folder has no size to compare

  EXPECT_EQ(h.session->Delete(h.Remote(QStringLiteral("c"))), ftpResultOk);
  EXPECT_FALSE(QFileInfo::exists(h.Disk(QStringLiteral("c"))));
  // Every change shows in the log, as the commands do on FTP.
  for (const QString& line :
       {QStringLiteral("~ Renamed %1 to %2")
            .arg(h.Remote(QStringLiteral("a")), h.Remote(QStringLiteral("c"))),
        QStringLiteral("~ Permissions of %1 set to 751").arg(h.Remote(QStringLiteral("c"))),
        QStringLiteral("~ Deleted %1").arg(h.Remote(QStringLiteral("c")))})
    EXPECT_TRUE(h.Log().contains(line)) << line.toStdString() << "\n" << h.Log().toStdString();
  // The file was deleted above, so a second Delete fails with the server's reason.
  EXPECT_EQ(h.session->Delete(h.Remote(QStringLiteral("c"))), ftpResultFailed);
  EXPECT_EQ(h.session->Outcome().Error, QStringLiteral("Cannot delete %1: No such file or folder")
                                            .arg(h.Remote(QStringLiteral("c"))));
  // A failed FileFacts resets Size to -1.
  EXPECT_EQ(h.session->FileFacts(h.Remote(QStringLiteral("c")), facts), ftpResultFailed);
  EXPECT_EQ(facts.Size, -1);
  // "Not there" reads as FTP's 550, so the workers tell it from "cannot tell".
  EXPECT_TRUE(h.session->Outcome().Error.startsWith(QLatin1String("550 Cannot read the facts")))
      << h.session->Outcome().Error.toStdString();

  qint64 size = 0;
  EXPECT_EQ(h.session->FileSize(h.Remote(QStringLiteral("b")), size), ftpResultOk);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(h.session->FileSize(h.Remote(QStringLiteral("c")), size), ftpResultFailed);
  EXPECT_EQ(size, -1);
  EXPECT_TRUE(h.session->Outcome().Error.startsWith(QLatin1String("550 ")));
  // The folder exists, so the failure is not reported as 550; only a missing path gets that code.
  EXPECT_EQ(h.session->FileSize(h.folder, size), ftpResultFailed);  // a folder has none
  EXPECT_FALSE(h.session->Outcome().Error.startsWith(QLatin1String("550 ")));
  EXPECT_EQ(h.session->KeepAlive(), ftpResultOk);

  // The reply list starts non-empty so the test can show that Quote clears it even when it fails.
  QStringList reply{QStringLiteral("old")};
  EXPECT_EQ(h.session->Quote(QStringLiteral("SITE CHMOD 777 b"), &reply), ftpResultFailed);
  EXPECT_EQ(h.session->Outcome().Error, QLatin1String("SFTP has no raw commands"));
  EXPECT_TRUE(reply.isEmpty());
  EXPECT_FALSE(h.session->Offers(TSessionFeature::RawCommand));
  EXPECT_TRUE(h.session->Offers(TSessionFeature::SetFileTime));
}

// Every path-taking call must reject a name with a line break or a NUL before sending anything. A
// call that fails this way keeps the session logged in.
TEST(SftpFiles, NamesWithLineBreaksOrNulAreRefusedBeforeAnythingIsSent) {
  TFilesHarness h(QStringLiteral("refused"));
  WriteFile(h.Disk(QStringLiteral("a")), "alpha");
  const QString lf = h.Remote(QStringLiteral("a\nb"));
  const QString nul = h.Remote(QStringLiteral("a")) + QChar(0) + QStringLiteral("x");
  TTargetFileFacts facts;
  TFTPListItems items;
  TSessionTransfer transfer;
  transfer.LocalPath = h.Local(QStringLiteral("local"));
  // Each step wraps one session call around the bad path. Rename uses it as the new name; the
  // transfer steps put it in the shared transfer's RemotePath.
  const std::function<quint8(const QString&)> steps[] = {
      [&](const QString& p) { return h.session->Delete(p); },
      [&](const QString& p) { return h.session->MakeFolder(p); },
      [&](const QString& p) { return h.session->RemoveFolder(p); },
      [&](const QString& p) { return h.session->ChangeFolder(p); },
      [&](const QString& p) { return h.session->ListFolder(p, items); },
      [&](const QString& p) { return h.session->Rename(h.Remote(QStringLiteral("a")), p); },
      [&](const QString& p) { return h.session->ChangePermissions(p, QStringLiteral("644")); },
      [&](const QString& p) { return h.session->FileFacts(p, facts); },
      [&](const QString& p) {
        transfer.RemotePath = p;
        return h.session->Download(transfer);
      },
      [&](const QString& p) {
        transfer.RemotePath = p;
        return h.session->Upload(transfer);
      },
  };
  int index = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(index++);
    // Each step runs twice, once per bad path, and the error's ending names which check refused
    // it.
    EXPECT_EQ(step(lf), ftpResultFailed);
    EXPECT_TRUE(
        h.session->Outcome().Error.endsWith(QLatin1String("the name contains a line break")))
        << h.session->Outcome().Error.toStdString();
    EXPECT_EQ(step(nul), ftpResultFailed);
    EXPECT_TRUE(h.session->Outcome().Error.endsWith(QLatin1String("the name contains a NUL byte")));
  }
  // Nothing reached the server: "a" is still there, nothing else appeared.
  EXPECT_EQ(QDir(h.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("a")});
  EXPECT_TRUE(h.session->LoggedIn());
}

TEST(SftpTransfer, ADownloadArrivesWholeThroughAPartFileAndReplacesTheTarget) {
  TFilesHarness h(QStringLiteral("download"));
  // Several reads in flight and a last one cut short.
  const QByteArray content = RandomBytes(5 * 1024 * 1024 + 12345);
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("big.bin")), content));
  const QString target = h.Local(QStringLiteral("big.bin"));
  ASSERT_TRUE(WriteFile(target, "the old content"));
  // The old target gets the owner execute bit, so the test can see the permissions carried over to
  // the replacement.
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qint64 lastPosition = -1;
  // Positions must never go backwards. Without a resume the position equals the bytes transferred.
  h.session->Progress = [&](qint64 position, qint64 transferred, double) {
    EXPECT_GE(position, lastPosition);
    EXPECT_EQ(position, transferred);
    lastPosition = position;
  };
  TSessionTransfer transfer;
  // A relative remote path is resolved against the session's start folder, not h.folder.
  transfer.RemotePath = QStringLiteral("download/big.bin");  // relative to the start folder
  transfer.LocalPath = target;
  ASSERT_EQ(h.session->Download(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(ReadFile(target) == content);
  // After success the part file is gone; its content has become the target.
  EXPECT_FALSE(QFileInfo::exists(PartFileName(target)));
  EXPECT_EQ(lastPosition, content.size());
  EXPECT_TRUE(QFileInfo(target).permissions() & QFile::ExeOwner);  // kept from the old file

  // An empty file is a file too.
  h.session->Progress = nullptr;
  WriteFile(h.Disk(QStringLiteral("empty")), QByteArray());
  transfer.RemotePath = h.Remote(QStringLiteral("empty"));
  transfer.LocalPath = h.Local(QStringLiteral("empty"));
  ASSERT_EQ(h.session->Download(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(QFileInfo(transfer.LocalPath).isFile());
  EXPECT_EQ(QFileInfo(transfer.LocalPath).size(), 0);
}

TEST(SftpTransfer, ADownloadResumesFromThePartFileOrTheTargetItself) {
  TFilesHarness h(QStringLiteral("resume"));
  const QByteArray content = RandomBytes(700 * 1024 + 3);
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("file.bin")), content));
  for (const bool fromTarget : {false, true}) {
    SCOPED_TRACE(fromTarget ? "target" : "part");
    const QString target = h.Local(fromTarget ? QStringLiteral("t") : QStringLiteral("p"));
    // The beginning marked so a download from zero would show.
    QByteArray beginning = content.left(300 * 1024 + 7);
    // Only the part-file case gets the altered first byte. The target case has no part file, and
    // the log line below still shows the resume offset.
    if (!fromTarget) beginning[0] = char(beginning[0] ^ 0x5a);
    // In the target case the beginning sits in the target itself. The resume offset logged is 300
    // × 1024 + 7 = 307207.
    WriteFile(fromTarget ? target : PartFileName(target), beginning);
    TSessionTransfer transfer;
    transfer.RemotePath = h.Remote(QStringLiteral("file.bin"));
    transfer.LocalPath = target;
    transfer.Resume = true;
    ASSERT_EQ(h.session->Download(transfer), ftpResultOk) << h.Log().toStdString();
    EXPECT_TRUE(ReadFile(target) == beginning + content.mid(beginning.size()));
    EXPECT_FALSE(QFileInfo::exists(PartFileName(target)));
    EXPECT_TRUE(h.Log().contains(
        QStringLiteral("~ Resuming %1 at %2").arg(transfer.RemotePath).arg(beginning.size())));
  }
}

TEST(SftpTransfer, AShortOrFailedDownloadLeavesTheTargetAndKeepsWhatArrived) {
  TFilesHarness h(QStringLiteral("short"));
  const QByteArray content = RandomBytes(200 * 1024);
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("file.bin")), content));
  const QString target = h.Local(QStringLiteral("file.bin"));
  WriteFile(target, "keep me");
  TSessionTransfer transfer;
  transfer.RemotePath = h.Remote(QStringLiteral("file.bin"));
  transfer.LocalPath = target;
  // The server has 204800 bytes and 204810 are expected, so the error reads "204800 of 204810
  // bytes".
  transfer.ExpectedSize = content.size() + 10;  // the listing said more than the server has
  EXPECT_EQ(h.session->Download(transfer), ftpResultFailed);
  EXPECT_EQ(h.session->Outcome().Error, QStringLiteral("transfer incomplete: %1 of %2 bytes")
                                            .arg(content.size())
                                            .arg(content.size() + 10));
  EXPECT_EQ(ReadFile(target), "keep me");
  // What arrived stays in the part file, and the target keeps its old content.
  EXPECT_TRUE(ReadFile(PartFileName(target)) == content);
  QFile::remove(PartFileName(target));

  // The server now holds more than expected, and that fails with a different message.
  transfer.ExpectedSize = content.size() - 10;  // and less
  EXPECT_EQ(h.session->Download(transfer), ftpResultFailed);
  EXPECT_TRUE(h.session->Outcome().Error.startsWith(QLatin1String("transfer too long")));
  EXPECT_EQ(ReadFile(target), "keep me");
  QFile::remove(PartFileName(target));

  // No such file, a folder, a local folder that does not exist: nothing left behind.
  struct Case {
    QString remote, local, error;
  };
  const Case cases[] = {
      {h.Remote(QStringLiteral("nope")), target,
       QStringLiteral("Cannot open %1: No such file or folder")
           .arg(h.Remote(QStringLiteral("nope")))},
      {h.folder, target, QStringLiteral("Cannot download %1: it is a folder").arg(h.folder)},
      {transfer.RemotePath, h.Local(QStringLiteral("no/such/folder/x")),
       QStringLiteral("Cannot write %1: ").arg(h.Local(QStringLiteral("no/such/folder/x.part")))},
  };
  for (const Case& c : cases) {
    transfer.RemotePath = c.remote;
    transfer.LocalPath = c.local;
    transfer.ExpectedSize = -1;
    EXPECT_EQ(h.session->Download(transfer), ftpResultFailed);
    EXPECT_TRUE(h.session->Outcome().Error.startsWith(c.error))
        << h.session->Outcome().Error.toStdString();
    EXPECT_EQ(ReadFile(target), "keep me");
    // None of these failures leaves a part file behind.
    EXPECT_FALSE(QFileInfo::exists(PartFileName(c.local)));
  }
  EXPECT_TRUE(h.session->LoggedIn());
}

TEST(SftpTransfer, AnAbortMidDownloadLeavesTheTargetAndTheRestResumes) {
  TFilesHarness h(QStringLiteral("abort"));
  const QByteArray content = RandomBytes(8 * 1024 * 1024);
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("file.bin")), content));
  const QString target = h.Local(QStringLiteral("file.bin"));
  WriteFile(target, "keep me");
  // The flag is raised on the first progress report; the session notices it and stops with
  // ftpResultAborted.
  h.session->Progress = [&](qint64, qint64, double) { h.abort = true; };
  TSessionTransfer transfer;
  transfer.RemotePath = h.Remote(QStringLiteral("file.bin"));
  transfer.LocalPath = target;
  EXPECT_EQ(h.session->Download(transfer), ftpResultAborted);
  EXPECT_EQ(ReadFile(target), "keep me");
  const QByteArray arrived = ReadFile(PartFileName(target));
  // Some bytes arrived but not all, and those that did are a prefix of the server's file.
  ASSERT_GT(arrived.size(), 0);
  ASSERT_LT(arrived.size(), content.size());
  EXPECT_TRUE(arrived == content.left(arrived.size()));

  // The session is still usable, and the download goes on from where it stopped.
  h.abort = false;
  h.session->Progress = nullptr;
  transfer.Resume = true;
  // Here the aborted session needs no Reconnect; the resumed download completes the file.
  ASSERT_EQ(h.session->Download(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(ReadFile(target) == content);
}

TEST(SftpTransfer, AnUploadArrivesWholeAndResumesByTheServersSize) {
  TFilesHarness h(QStringLiteral("upload"));
  const QByteArray content = RandomBytes(3 * 1024 * 1024 + 77);
  const QString local = h.Local(QStringLiteral("up.bin"));
  ASSERT_TRUE(WriteFile(local, content));
  TSessionTransfer transfer;
  transfer.RemotePath = h.Remote(QStringLiteral("up.bin"));
  transfer.LocalPath = local;
  qint64 lastPosition = -1;
  h.session->Progress = [&](qint64 position, qint64, double) { lastPosition = position; };
  // Over an older, longer file: replaced, not overlaid.
  WriteFile(h.Disk(QStringLiteral("up.bin")), RandomBytes(content.size() + 5000));
  ASSERT_EQ(h.session->Upload(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(ReadFile(h.Disk(QStringLiteral("up.bin"))) == content);
  EXPECT_EQ(lastPosition, content.size());

  // The server holds the beginning: only the rest goes.
  const QByteArray beginning = content.left(1024 * 1024 + 1);
  WriteFile(h.Disk(QStringLiteral("up.bin")), beginning);
  transfer.Resume = true;
  ASSERT_EQ(h.session->Upload(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(ReadFile(h.Disk(QStringLiteral("up.bin"))) == content);
  EXPECT_TRUE(h.Log().contains(
      QStringLiteral("~ Resuming %1 at %2").arg(transfer.RemotePath).arg(beginning.size())));

  // Resume onto nothing uploads it all.
  transfer.RemotePath = h.Remote(QStringLiteral("new.bin"));
  ASSERT_EQ(h.session->Upload(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(ReadFile(h.Disk(QStringLiteral("new.bin"))) == content);

  // A server file longer than the local one is no beginning of it: left alone.
  const QByteArray longer = RandomBytes(content.size() + 1);
  WriteFile(h.Disk(QStringLiteral("new.bin")), longer);
  EXPECT_EQ(h.session->Upload(transfer), ftpResultFailed);
  EXPECT_TRUE(ReadFile(h.Disk(QStringLiteral("new.bin"))) == longer);

  // A size the caller expects and the file does not have fails the upload.
  transfer.Resume = false;
  // The local file holds 3145805 bytes, so expecting 3145806 fails with "3145805 of 3145806
  // bytes".
  transfer.ExpectedSize = content.size() + 1;
  EXPECT_EQ(h.session->Upload(transfer), ftpResultFailed);
  EXPECT_EQ(h.session->Outcome().Error, QStringLiteral("transfer incomplete: %1 of %2 bytes")
                                            .arg(content.size())
                                            .arg(content.size() + 1));

  // A local file that is not there, a server folder that is not there.
  transfer.ExpectedSize = -1;
  transfer.LocalPath = h.Local(QStringLiteral("missing"));
  EXPECT_EQ(h.session->Upload(transfer), ftpResultFailed);
  // Only the prefix is checked, since the rest is the system's reason.
  EXPECT_TRUE(h.session->Outcome().Error.startsWith(
      QStringLiteral("Cannot read %1").arg(transfer.LocalPath)));
  transfer.LocalPath = local;
  transfer.RemotePath = h.Remote(QStringLiteral("no/such/x"));
  EXPECT_EQ(h.session->Upload(transfer), ftpResultFailed);
  EXPECT_EQ(h.session->Outcome().Error,
            QStringLiteral("Cannot write %1: No such file or folder").arg(transfer.RemotePath));
}

TEST(SftpTransfer, ALocalFileThatChangesWhileItIsSentFailsTheUpload) {
  TFilesHarness h(QStringLiteral("upchange"));
  const QByteArray content = RandomBytes(8 * 1024 * 1024);
  const QString local = h.Local(QStringLiteral("up.bin"));
  struct Case {
    const char* name;
    qint64 sizeAfter;  // what the file holds once the first bytes have gone
    const char* errorEnd;
  };
  const Case cases[] = {
      {"shrinks", 1024 * 1024, "(the local file shrank while it was sent)"},
      {"grows", content.size() + 4096, "(the local file grew while it was sent)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFile(local, content));
    bool changed = false;
    // The callback acts only on the first report. It then truncates the file to 1 MiB, or appends
    // 4096 'x' bytes, while the upload is still reading it.
    h.session->Progress = [&](qint64, qint64, double) {
      if (changed) return;
      changed = true;
      QFile file(local);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      if (c.sizeAfter < content.size()) {
        ASSERT_TRUE(file.resize(c.sizeAfter));
      } else {
        file.seek(file.size());
        file.write(QByteArray(int(c.sizeAfter - content.size()), 'x'));
      }
    };
    TSessionTransfer transfer;
    transfer.RemotePath = h.Remote(QStringLiteral("up.bin"));
    transfer.LocalPath = local;
    EXPECT_EQ(h.session->Upload(transfer), ftpResultFailed) << h.Log().toStdString();
    EXPECT_TRUE(changed);
    EXPECT_TRUE(h.session->Outcome().Error.endsWith(QLatin1String(c.errorEnd)))
        << h.session->Outcome().Error.toStdString();
    // The session stays logged in after this failure; KeepAlive still succeeds.
    EXPECT_EQ(h.session->KeepAlive(), ftpResultOk);
  }
}

TEST(SftpTransfer, AnAbortMidUploadStopsAndTheSessionGoesOn) {
  TFilesHarness h(QStringLiteral("upabort"));
  const QByteArray content = RandomBytes(8 * 1024 * 1024);
  const QString local = h.Local(QStringLiteral("up.bin"));
  ASSERT_TRUE(WriteFile(local, content));
  h.session->Progress = [&](qint64, qint64, double) { h.abort = true; };
  TSessionTransfer transfer;
  transfer.RemotePath = h.Remote(QStringLiteral("up.bin"));
  transfer.LocalPath = local;
  EXPECT_EQ(h.session->Upload(transfer), ftpResultAborted);
  // The server keeps the partial file, and with Resume set the second upload sends only what is
  // missing.
  EXPECT_LT(QFileInfo(h.Disk(QStringLiteral("up.bin"))).size(), content.size());
  h.abort = false;
  h.session->Progress = nullptr;
  transfer.Resume = true;
  ASSERT_EQ(h.session->Upload(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(ReadFile(h.Disk(QStringLiteral("up.bin"))) == content);
}

TEST(SftpTransfer, ACutConnectionFailsTheTransferAndAReconnectResumesIt) {
  TFilesHarness h(QStringLiteral("cut"));
  const QByteArray content = RandomBytes(8 * 1024 * 1024);
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("file.bin")), content));
  const QString target = h.Local(QStringLiteral("file.bin"));
  WriteFile(target, "keep me");
  bool cut = false;
  h.session->Progress = [&](qint64, qint64, double) {
    // The connections are cut on the first report only.
    if (!cut) Server().CutConnections();
    cut = true;
  };
  TSessionTransfer transfer;
  transfer.RemotePath = h.Remote(QStringLiteral("file.bin"));
  transfer.LocalPath = target;
  EXPECT_EQ(h.session->Download(transfer), ftpResultFailed);
  EXPECT_TRUE(h.session->Outcome().Error.contains(QLatin1String("Connection lost")))
      << h.session->Outcome().Error.toStdString();
  // A lost connection logs the session out, unlike an abort or a failed step.
  EXPECT_FALSE(h.session->LoggedIn());
  EXPECT_EQ(ReadFile(target), "keep me");
  const QByteArray arrived = ReadFile(PartFileName(target));
  ASSERT_GT(arrived.size(), 0);
  ASSERT_LT(arrived.size(), content.size());
  EXPECT_TRUE(arrived == content.left(arrived.size()));

  // Until Reconnect succeeds, KeepAlive fails.
  EXPECT_EQ(h.session->KeepAlive(), ftpResultFailed);  // nothing left to keep
  ASSERT_EQ(h.session->Reconnect(1, 0), ftpResultOk) << h.Log().toStdString();
  EXPECT_EQ(h.session->KeepAlive(), ftpResultOk);
  h.session->Progress = nullptr;
  transfer.Resume = true;
  ASSERT_EQ(h.session->Download(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(ReadFile(target) == content);

  // The same for an upload: the server keeps what arrived, the resume sends the rest.
  cut = false;
  h.session->Progress = [&](qint64, qint64, double) {
    if (!cut) Server().CutConnections();
    cut = true;
  };
  transfer.RemotePath = h.Remote(QStringLiteral("up.bin"));
  transfer.Resume = false;
  EXPECT_EQ(h.session->Upload(transfer), ftpResultFailed);
  EXPECT_TRUE(h.session->Outcome().Error.contains(QLatin1String("Connection lost")))
      << h.session->Outcome().Error.toStdString();
  EXPECT_FALSE(h.session->LoggedIn());
  // The cut upload leaves a shorter file on the server, which the resumed upload then completes.
  EXPECT_LT(QFileInfo(h.Disk(QStringLiteral("up.bin"))).size(), content.size());
  ASSERT_EQ(h.session->Reconnect(1, 0), ftpResultOk) << h.Log().toStdString();
  h.session->Progress = nullptr;
  transfer.Resume = true;
  ASSERT_EQ(h.session->Upload(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(ReadFile(h.Disk(QStringLiteral("up.bin"))) == content);
}

TEST(SftpTransfer, AServerThatStopsAnsweringFailsTheStepByTheTimeOutOrTheAbort) {
  TFilesHarness h(QStringLiteral("stall"));
  const QByteArray content = RandomBytes(8 * 1024 * 1024);
  ASSERT_TRUE(WriteFile(h.Disk(QStringLiteral("file.bin")), content));
  const QString target = h.Local(QStringLiteral("file.bin"));
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "abort" : "time-out");
    QFile::remove(target);
    QFile::remove(PartFileName(target));
    // The session quits and logs in again, so the login runs with the new TimeoutSeconds.
    h.session->Quit();
    // A 2-second time-out for the time-out case. In the abort case, 120 seconds makes sure the
    // abort ends the wait well before any time-out.
    h.options.TimeoutSeconds = abort ? 120 : 2;  // the abort must end it, not the time-out
    ASSERT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString();
    bool paused = false;
    std::thread aborter;
    h.session->Progress = [&](qint64, qint64, double) {
      if (paused) return;
      Server().PauseConnections(true);
      paused = true;
      // Set while the server is silent: seen only once the blocked wait ends.
      if (abort)
        aborter = std::thread([&h] {
          QThread::msleep(300);
          h.abort = true;
        });
    };
    TSessionTransfer transfer;
    transfer.RemotePath = h.Remote(QStringLiteral("file.bin"));
    transfer.LocalPath = target;
    // Everything in flight arrives before the server stops; the next wait is the silent one.
    const quint8 result = h.session->Download(transfer);
    // The thread is joined before the server resumes and before the next iteration, since it holds
    // a reference to h.
    if (aborter.joinable()) aborter.join();
    Server().PauseConnections(false);
    h.abort = false;
    if (abort) {
      EXPECT_EQ(result, ftpResultAborted) << h.Log().toStdString();
    } else {
      EXPECT_EQ(result, ftpResultFailed);
      EXPECT_TRUE(
          h.session->Outcome().Error.endsWith(QLatin1String("no reply from the server in 2 s")))
          << h.session->Outcome().Error.toStdString();
    }
    // The target was removed at the start of each iteration and is still absent, so the failed
    // download replaced nothing.
    EXPECT_FALSE(QFileInfo::exists(target));
    // In both cases the session ends logged out, and the resume needs a Reconnect first.
    EXPECT_FALSE(h.session->LoggedIn());
    ASSERT_EQ(h.session->Reconnect(1, 0), ftpResultOk) << h.Log().toStdString();
    h.session->Progress = nullptr;
    transfer.Resume = true;
    ASSERT_EQ(h.session->Download(transfer), ftpResultOk) << h.Log().toStdString();
    EXPECT_TRUE(ReadFile(target) == content);
  }
}

TEST(SftpTransfer, AnUploadToAServerThatStopsAnsweringFailsByTheTimeOut) {
  TFilesHarness h(QStringLiteral("upstall"));
  const QByteArray content = RandomBytes(8 * 1024 * 1024);
  const QString local = h.Local(QStringLiteral("up.bin"));
  ASSERT_TRUE(WriteFile(local, content));
  h.session->Quit();
  h.options.TimeoutSeconds = 2;
  ASSERT_EQ(h.Login(), ftpResultOk) << h.Log().toStdString();
  bool paused = false;
  h.session->Progress = [&](qint64, qint64, double) {
    // The server is paused on the first report and left silent until Upload returns.
    if (!paused) Server().PauseConnections(true);
    paused = true;
  };
  TSessionTransfer transfer;
  transfer.RemotePath = h.Remote(QStringLiteral("up.bin"));
  transfer.LocalPath = local;
  const quint8 result = h.session->Upload(transfer);
  Server().PauseConnections(false);
  EXPECT_EQ(result, ftpResultFailed);
  EXPECT_TRUE(h.session->Outcome().Error.endsWith(QLatin1String("no reply from the server in 2 s")))
      << h.session->Outcome().Error.toStdString();
  EXPECT_FALSE(h.session->LoggedIn());
  ASSERT_EQ(h.session->Reconnect(1, 0), ftpResultOk) << h.Log().toStdString();
  h.session->Progress = nullptr;
  transfer.Resume = true;
  ASSERT_EQ(h.session->Upload(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_TRUE(ReadFile(h.Disk(QStringLiteral("up.bin"))) == content);
}

TEST(SftpListing, ANameInAnotherEncodingGoesBackAsTheServersBytes) {
  TFilesHarness h(QStringLiteral("latin1"));
  // "café" in ISO 8859-1: no valid UTF-8.
  const QByteArray raw = QFile::encodeName(h.folder) + "/caf\xe9";
  {
    // Made through the system call: Qt would encode the name as UTF-8.
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "latin", 5), 5);
    ::close(fd);
  }
  TFTPListItems items;
  ASSERT_EQ(h.session->ListFolder(h.folder, items), ftpResultOk);
  ASSERT_EQ(items.Count(), 1);
  const QString name = items[0]->Name;
  // EncodeWireText turns the listed name back into the server's exact bytes, so the name can be
  // used in later requests.
  EXPECT_EQ(EncodeWireText(name), QByteArray("caf\xe9"));
  TSessionTransfer transfer;
  transfer.RemotePath = h.folder + QLatin1Char('/') + name;
  transfer.LocalPath = h.Local(QStringLiteral("cafe"));
  ASSERT_EQ(h.session->Download(transfer), ftpResultOk) << h.Log().toStdString();
  EXPECT_EQ(ReadFile(transfer.LocalPath), "latin");
  // The name from the listing works for the download and the rename, and the renamed file shows up
  // on disk.
  EXPECT_EQ(h.session->Rename(transfer.RemotePath, h.Remote(QStringLiteral("cafe"))), ftpResultOk);
  EXPECT_TRUE(QFileInfo::exists(h.Disk(QStringLiteral("cafe"))));
}

TEST(SftpFiles, AWorkersOutcomeGivenAtConstructionHoldsEveryStepsResult) {
  THarness h(Server());
  TSessionOutcome shared;
  // The session is given a pointer to an outside TSessionOutcome, and Outcome() then returns that
  // object.
  h.session = std::make_unique<TSftpSession>(h.endpoint, h.abort, h.callbacks, h.options, &shared);
  ASSERT_EQ(h.session->Login(TSessionLoginPolicy()), ftpResultOk) << h.Log().toStdString();
  EXPECT_EQ(h.session->Delete(QStringLiteral("/no/such/file")), ftpResultFailed);
  EXPECT_EQ(shared.Result, ftpResultFailed);
  EXPECT_EQ(shared.Error, QLatin1String("Cannot delete /no/such/file: No such file or folder"));
  EXPECT_EQ(&h.session->Outcome(), &shared);
  // A successful step sets Result to ok and clears the Error left by the failed one.
  EXPECT_EQ(h.session->KeepAlive(), ftpResultOk);
  EXPECT_EQ(shared.Result, ftpResultOk);
  EXPECT_TRUE(shared.Error.isEmpty());
}
