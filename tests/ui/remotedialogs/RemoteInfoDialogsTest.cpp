/*
 * Checks the three remote information dialogs: the properties form for one listing entry or tree
 * folder, the server information form, and the raw listing form. Entries come from a local helper
 * with a fixed timestamp. Server details come from real logins against a local FTP server, a
 * scripted FTP proxy and a local SSH server, and ServerInfoOf turns them into a TServerInfo before
 * ShowServer displays it. The raw listing form gets every line the listing parser kept, including
 * lines it could not read as entries. A last test sends control characters through every path and
 * expects each one shown as a hex escape.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTime>

#include "core/client/ClientHarness.h"
#include "core/common/ControlChars.h"
#include "core/common/ShellIcons.h"
#include "core/ftp/DecodeFTPListFile.h"
#include "core/ftp/FTPListItems.h"
#include "core/ftp/FtpClientEx.h"
#include "support/FtpFixtures.h"
#include "support/ScriptedFtpServer.h"
#include "support/SshdServer.h"
#include "support/TestPaths.h"
#include "ui/remotedialogs/FtpRawListForm.h"
#include "ui/remotedialogs/RemotePropertiesForm.h"
#include "ui/remotedialogs/ServerInfoForm.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/ElidedLabel.h"

namespace {

// Builds a listing entry dated 17 May 2024 at 09:30, known only to the minute. A folder gets size
// -1 and a directory permission string whatever size is passed, so Entry(name, false, 0) still
// holds -1.
TFTPListItem Entry(const QString& name, bool isFile, qint64 size) {
  TFTPListItem entry;
  entry.Name = name;
  entry.IsFile = isFile;
  entry.Size = isFile ? size : -1;
  entry.Permissions = isFile ? QStringLiteral("-rw-r--r--") : QStringLiteral("drwxr-xr-x");
  entry.Year = 2024;
  entry.Month = 5;
  entry.Day = 17;
  entry.Hour = 9;
  entry.Minute = 30;
  entry.TimePrecision = TListedTimePrecision::Minute;
  return entry;
}

// Formats the same fixed date and time with the current locale's short formats, joined by one
// space, so the date checks hold under any locale.
QString ShownDate() {
  return QLocale().toString(QDate(2024, 5, 17), QLocale::ShortFormat) + u' ' +
         QLocale().toString(QTime(9, 30), QLocale::ShortFormat);
}

}  // namespace

TEST(RemotePropertiesForm, ShowsAFileEntry) {
  TRemotePropertiesForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Properties"));
  const TFTPListItem file = Entry(QStringLiteral("archive.tar.gz"), true, 1572864);
  form.ShowEntry(file);
  form.SetPath(QStringLiteral("/pub/releases/"));
  EXPECT_EQ(form.NameLabel->text(), QStringLiteral("archive.tar.gz"));
  // The type text comes from the platform's type database for the name, so the test asks that same
  // source instead of naming a type, and only requires that some text came back.
  EXPECT_EQ(form.TypeValue->text(), ShellIcons().TypeNameOf(u"archive.tar.gz"));
  EXPECT_FALSE(form.TypeValue->text().isEmpty());
  EXPECT_EQ(form.PathValue->text(), QStringLiteral("/pub/releases/"));
  // 1572864 bytes is 1572864 / 1048576 = 1.5 MB, followed by the exact byte count in brackets.
  EXPECT_EQ(form.SizeValue->text(), QStringLiteral("1.5 MB (1572864)"));
  EXPECT_EQ(form.DateValue->text(), ShownDate());
  EXPECT_EQ(form.PermissionValue->text(), QStringLiteral("-rw-r--r--"));
  EXPECT_EQ(form.LinkToValue->text(), QStringLiteral("Not a link"));
  ASSERT_FALSE(form.IconImage->pixmap().isNull());
  // Checked in device-independent units, so the 32 by 32 icon passes on high-density screens too.
  EXPECT_EQ(form.IconImage->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
}

TEST(RemotePropertiesForm, SizesLinksAndFoldersWithoutEntry) {
  // Sizes beyond 32 bits keep their exact byte count.
  EXPECT_EQ(PropertiesSizeText(0), QStringLiteral("0.0 KB (0)"));
  // 5368709120 is 5 × 1073741824, above the 32-bit limit of 4294967296. The expected text is
  // 5120.0 MB, so MB is the largest unit shown.
  EXPECT_EQ(PropertiesSizeText(5368709120), QStringLiteral("5120.0 MB (5368709120)"));
  // -1, the size every folder entry carries, gives a question mark.
  EXPECT_EQ(PropertiesSizeText(-1), QStringLiteral("?"));

  TRemotePropertiesForm form;
  TFTPListItem link = Entry(QStringLiteral("latest"), false, 0);
  link.IsLink = true;
  link.LinkTarget = QStringLiteral("pub/releases");
  form.ShowEntry(link);
  // A non-file entry shows 0 even though Entry stored -1 as its size.
  EXPECT_EQ(form.SizeValue->text(), QStringLiteral("0"));
  EXPECT_EQ(form.LinkToValue->text(), QStringLiteral("pub/releases"));

  // A tree folder node has no listing entry, so each field that would come from one shows a
  // question mark, while size shows 0 as it does for a listed folder.
  form.ShowFolderNode(QStringLiteral("home"), ShellIcons().FolderIcon());
  form.SetPath(QStringLiteral("/"));
  EXPECT_EQ(form.NameLabel->text(), QStringLiteral("home"));
  EXPECT_EQ(form.TypeValue->text(), ShellIcons().FolderTypeName());
  EXPECT_EQ(form.SizeValue->text(), QStringLiteral("0"));
  EXPECT_EQ(form.DateValue->text(), QStringLiteral("?"));
  EXPECT_EQ(form.PermissionValue->text(), QStringLiteral("?"));
  EXPECT_EQ(form.LinkToValue->text(), QStringLiteral("?"));
}

TEST(RemoteDialogs, FixedSizeAtLeastTheirDesignAndClosedByKeys) {
  TRemotePropertiesForm properties;
  TServerInfoForm server;
  TFtpRawListForm raw;
  const std::pair<QDialog*, QSize> dialogs[] = {
      {&properties, QSize(433, 305)}, {&server, QSize(441, 249)}, {&raw, QSize(361, 289)}};
  // Structured bindings copy each pointer and size out of the array, and SCOPED_TRACE adds the
  // dialog's object name to any failure inside the loop.
  for (auto [dialog, size] : dialogs) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    // The raw listing may grow with its long lines; the others are fixed.
    if (dialog == &raw) {
      EXPECT_LT(dialog->minimumSize().width(), dialog->maximumSize().width());
    } else {
      EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    }
    EXPECT_GE(dialog->width(), size.width());
    EXPECT_GE(dialog->height(), size.height());
    dialog->show();
    // Escape closes the dialog without accepting it.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // Shown again so the Return check starts from an open dialog.
    dialog->show();
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OkButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    // Return presses the default OK button, which accepts and hides the dialog.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
  }
}

// Reuses the fixture's running FTP server, whose port and login the tests read.
class ServerInfoFormReal : public testsupport::PyFtpdFixture {};

TEST_F(ServerInfoFormReal, ShowsWhatTheLoginLearnt) {
  // Logs in for real, so the form shows what the client recorded during login rather than values
  // set by hand.
  ClientHarness h;
  h.client->Endpoint.Host = QStringLiteral("127.0.0.1");
  h.client->Endpoint.Port = QString::number(server.Port());
  h.client->Endpoint.User = testsupport::PyFtpdServer::User();
  h.client->Endpoint.Password = testsupport::PyFtpdServer::Password();
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  ASSERT_EQ(h.client->LastResult, ftpResultOk);

  TServerInfoForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Server Information"));
  EXPECT_FALSE(form.NetworkImage->pixmap().isNull());
  form.ShowServer(ServerInfoOf(*h.client));
  EXPECT_EQ(form.HostNameEdit->text(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(form.PortEdit->text(), QString::number(server.Port()));
  EXPECT_EQ(form.IPAddressEdit->text(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(form.ServerTypeEdit->text(), h.client->SystemType);
  // The system type is whatever the server answered, so only its ending is fixed.
  EXPECT_TRUE(form.ServerTypeEdit->text().endsWith(QStringLiteral("UNIX Type: L8")));
  EXPECT_EQ(form.ResumeLabel->text(), QStringLiteral("Server Supports Resuming Transfer"));
  EXPECT_TRUE(form.HostNameEdit->isReadOnly());

  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Quit));
  // Through an FTP proxy the resolved address is the proxy's, so none is shown.
  testsupport::ScriptedFtpServer proxy;
  // The scripted proxy answers only USER and PASS, which is enough for Connect to report success.
  proxy.Expect("USER", "331 Password required.\r\n");
  proxy.Expect("PASS", "230 Logged in.\r\n");
  h.client->Endpoint.Host = QStringLiteral("ftp.example.org");
  h.client->Endpoint.Proxy.Type = ftpProxy;
  h.client->Endpoint.Proxy.Host = QStringLiteral("127.0.0.1");
  h.client->Endpoint.Proxy.Port = QString::number(proxy.Port());
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Connect));
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.client->LastError.toStdString();
  // Through the proxy, the first USER command carries the user, the real host and the real port in
  // the form user@host:port.
  EXPECT_EQ(proxy.Received().first(), QStringLiteral("USER %1@ftp.example.org:%2")
                                          .arg(testsupport::PyFtpdServer::User())
                                          .arg(server.Port()));
  EXPECT_EQ(ServerInfoOf(*h.client).IPAddress, QStringLiteral("?"));
  EXPECT_EQ(ServerInfoOf(*h.client).HostName, QStringLiteral("ftp.example.org"));
}

TEST(ServerInfoForm, ShowsTheAddressOfAnSftpServer) {
  // A home of the test's own whose ~/.ssh holds the key sshd takes and its host key.
  qunsetenv("SSH_AUTH_SOCK");
  testsupport::SshdServer sshd;
  QString error;
  ASSERT_TRUE(sshd.Start(&error)) << error.toStdString();
  const auto home = testsupport::MakeTempDir(QStringLiteral("info-sftp"));
  ASSERT_TRUE(sshd.WriteClientSshFolder(QDir(home->path()).filePath(QStringLiteral(".ssh"))));
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home->path()));
  ClientHarness h;
  h.client->Endpoint.Protocol = TRemoteProtocol::Sftp;
  h.client->Endpoint.Host = sshd.Host();
  h.client->Endpoint.Port = QString::number(sshd.Port());
  h.client->Endpoint.User = testsupport::SshdServer::KeyUser();
  const bool ran = h.Run(&TThreadedFTPClient::Connect, 30000);
  // HOME is restored before any assertion, so a failed connect cannot leave later tests with the
  // temporary home.
  qputenv("HOME", oldHome);
  ASSERT_TRUE(ran);
  ASSERT_EQ(h.client->LastResult, ftpResultOk) << h.client->LastError.toStdString();

  TServerInfoForm form;
  form.ShowServer(ServerInfoOf(*h.client));
  EXPECT_EQ(form.HostNameEdit->text(), sshd.Host());
  EXPECT_EQ(form.IPAddressEdit->text(), QStringLiteral("127.0.0.1"));
  // Only the start of the server's identification text is fixed; the rest depends on the installed
  // server.
  EXPECT_TRUE(form.ServerTypeEdit->text().startsWith(QStringLiteral("OpenSSH_")))
      << form.ServerTypeEdit->text().toStdString();
  ASSERT_TRUE(h.Run(&TThreadedFTPClient::Quit));
}

// Nothing here marks resuming as supported, and the label then gives the not-supported text.
TEST(ServerInfoForm, ResumeTextWhenNotSupported) {
  TServerInfoForm form;
  TServerInfo info;
  info.HostName = QStringLiteral("ftp.example.org");
  info.Port = QStringLiteral("21");
  info.IPAddress = QStringLiteral("?");
  info.ServerType = QStringLiteral("Unknown");
  form.ShowServer(info);
  EXPECT_EQ(form.IPAddressEdit->text(), QStringLiteral("?"));
  EXPECT_EQ(form.ServerTypeEdit->text(), QStringLiteral("Unknown"));
  EXPECT_EQ(form.ResumeLabel->text(), QStringLiteral("Server Does not Support Resuming Transfer"));
}

// A listing wider than the dialog's first size: the dialog grows so the longest line shows
// whole, without scrolling sideways; it stays within the screen.
TEST(FtpRawListForm, GrowsToItsLongestLine) {
  TFtpRawListForm form;
  const QString longest = QStringLiteral(
      "-rw-r--r--   1 owner  group  123456789 May 17  2023 a-rather-long-name.tar.gz");
  form.ShowLines({QStringLiteral("total 1"), longest});
  form.show();
  // Lets the dialog finish its deferred layout and resizing after show, before any size is read.
  QApplication::processEvents();
  const QFontMetrics metrics(form.RawListMemo->font());
  // The two guards make the check meaningful: the line must be wider than the first width of 361
  // pixels, yet under 80% of the screen so that growing can fit it.
  ASSERT_GT(metrics.horizontalAdvance(longest), 361);  // wider than the first size
  ASSERT_LT(metrics.horizontalAdvance(longest),
            form.screen()->availableGeometry().width() * 8 / 10);
  // A maximum of 0 means the horizontal scroll bar has no range, so the whole line is visible.
  EXPECT_EQ(form.RawListMemo->horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(form.width(), form.screen()->availableGeometry().width());
}

TEST(FtpRawListForm, ShowsEveryLineAsSentInAFixedFont) {
  const QByteArray listing =
      "total 12\r\n"
      "drwxr-xr-x   2 ftp  ftp      4096 May 17 09:30 pub\r\n"
      "Welcome <b>banner</b> line\r\n"
      "-rw-r--r--   1 ftp  ftp      1234 May 17  2023 read  me.txt\r\n";
  TFTPListItems items;
  LoadListing(listing, items);
  ASSERT_EQ(items.Count(), 2);  // the parser skipped two of the four lines

  TFtpRawListForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("FTP Raw Listing"));
  // RawLines keeps every received line, entries and non-entries alike, in the order they were
  // sent.
  form.ShowLines(items.RawLines());
  // CRLF endings become plain line breaks and the last line has no trailing break. The doubled
  // space in the file name stays, and the markup shows as text.
  EXPECT_EQ(form.RawListMemo->toPlainText(),
            QStringLiteral("total 12\n"
                           "drwxr-xr-x   2 ftp  ftp      4096 May 17 09:30 pub\n"
                           "Welcome <b>banner</b> line\n"
                           "-rw-r--r--   1 ftp  ftp      1234 May 17  2023 read  me.txt"));
  EXPECT_TRUE(form.RawListMemo->isReadOnly());
  EXPECT_EQ(form.RawListMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_TRUE(QFontInfo(form.RawListMemo->font()).fixedPitch());
  // The family is checked only where that font is installed; elsewhere any fixed-pitch font passes
  // the check above.
  if (IsFontInstalled(QStringLiteral("Courier New"))) {
    EXPECT_EQ(form.RawListMemo->font().family(), QStringLiteral("Courier New"));
  }
}

// Every text these dialogs show of an entry, a listing or the server's own words came from the
// server: control characters show escaped, never raw.
TEST(RemoteDialogs, ServerTextShowsItsControlCharactersEscaped) {
  // The name mixes ESC, BEL, CR and LF. Each one is expected back as a backslash, an x and two
  // lower-case hex digits, so BEL becomes \x07.
  TFTPListItem link = Entry(QStringLiteral("a\x1b]0;x\a\r\nb.\x1b[m"), true, 10);
  link.IsLink = true;
  link.LinkTarget = QStringLiteral("t\x1b[2J");
  link.Permissions = QStringLiteral("lrwx\x7frwxrwx");
  TRemotePropertiesForm properties;
  properties.ShowEntry(link);
  properties.SetPath(QStringLiteral("/in\nside/"));
  EXPECT_EQ(properties.NameLabel->text(), QString::fromUtf8("a\\x1b]0;x\\x07\\x0d\\x0ab.\\x1b[m"));
  EXPECT_EQ(properties.LinkToValue->text(), QString::fromUtf8("t\\x1b[2J"));
  EXPECT_EQ(properties.PathValue->text(), QString::fromUtf8("/in\\x0aside/"));
  // A suffix the type database does not know is shown as the type.
  EXPECT_EQ(properties.TypeValue->text(), QString::fromUtf8(".\\x1b[m File"));
  EXPECT_EQ(properties.PermissionValue->text(), QString::fromUtf8("lrwx\\x7frwxrwx"));
  // Folder nodes escape their names in the same way as entries.
  properties.ShowFolderNode(QStringLiteral("f\x1b"), ShellIcons().FolderIcon());
  EXPECT_EQ(properties.NameLabel->text(), QString::fromUtf8("f\\x1b"));

  TServerInfo info;
  info.ServerType = QStringLiteral("UNIX\x1b]2;owned\a Type: L8");
  TServerInfoForm server;
  server.ShowServer(info);
  EXPECT_EQ(server.ServerTypeEdit->text(), QString::fromUtf8("UNIX\\x1b]2;owned\\x07 Type: L8"));

  // The parser splits lines at CR and LF; what else a line holds stays in it.
  TFTPListItems items;
  // BEL and ESC sit inside one line, so the parsed entry keeps them and its raw line still holds a
  // raw ESC; only the form escapes them.
  LoadListing("-rw-r--r--   1 ftp  ftp  12 May 17  2023 bell\a\x1b[31mred\r\n", items);
  ASSERT_EQ(items.Count(), 1);
  ASSERT_TRUE(items.RawLines().first().contains(QChar(0x1b)));
  TFtpRawListForm raw;
  raw.ShowLines(items.RawLines());
  EXPECT_EQ(raw.RawListMemo->toPlainText(),
            QString::fromUtf8("-rw-r--r--   1 ftp  ftp  12 May 17  2023 bell\\x07\\x1b[31mred"));
}
