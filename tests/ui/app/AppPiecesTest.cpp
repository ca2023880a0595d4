#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBrowser>

#include "core/settings/SiteProperties.h"
#include "ui/app/AboutForm.h"
#include "ui/app/AppInfo.h"
#include "ui/app/FtpLinkSite.h"
#include "ui/app/HelpKeyFilter.h"
#include "ui/app/HelpViewer.h"
#include "ui/app/SingleInstance.h"
#include "ui/widgets/DesktopServices.h"

TEST(AboutForm, ShowsTheTitleLogoAndVersion) {
  QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3.4"));
  TAboutForm about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Vornalo Explorer 2000 5th Edition"));
  EXPECT_FALSE(about.LogoImage->pixmap().isNull());
  EXPECT_EQ(about.VersionLabel->text(), QStringLiteral("Version 1.2.3.4"));
}

// The windows' icon is the square one of the icon theme, built in for a program not installed.
TEST(AppIcon, TheBuiltInIconIsSquareAndDrawn) {
  AppInfo::InitResources();
  const QImage image = QIcon(QStringLiteral(":/icon.svg")).pixmap(QSize(48, 48)).toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(48, 48));
  EXPECT_GT(qAlpha(image.pixel(24, 24)), 200);  // the globe's middle
  EXPECT_EQ(qAlpha(image.pixel(0, 47)), 0);     // transparent corners, no banner background
}

TEST(HelpViewer, OpensTopicsByContextAndReportsAMissingOneOnce) {
  THelpViewer viewer;
  EXPECT_TRUE(viewer.ShowContext(1001));
  EXPECT_TRUE(viewer.Browser->source().toString().endsWith(QStringLiteral("sitebook.html")));
  EXPECT_TRUE(viewer.Browser->toPlainText().contains(QStringLiteral("site book")));
  for (int context : {1006, 1007, 0}) EXPECT_TRUE(viewer.ShowContext(context)) << context;

  QStringList reports;
  DesktopServices::ForgetReportedProblems();
  DesktopServices::SetProblemReporter([&](const QString& text) { reports << text; });
  EXPECT_FALSE(viewer.ShowTopic(QStringLiteral("nothere.html")));
  EXPECT_FALSE(viewer.ShowTopic(QStringLiteral("nothere.html")));
  DesktopServices::SetProblemReporter({});
  EXPECT_EQ(reports.size(), 1);
}

TEST(HelpKeyFilter, NearestParentWithAContextDecides) {
  QWidget window;
  window.setProperty("HelpContext", 1001);
  QLabel inner(&window);
  QWidget plain;
  EXPECT_EQ(THelpKeyFilter::HelpContextOf(&inner), 1001);
  EXPECT_EQ(THelpKeyFilter::HelpContextOf(&plain), 0);
}

TEST(SingleInstance, ASecondStartAsksTheFirstToComeForward) {
  const QString title =
      QStringLiteral("Vornalo test instance %1").arg(QCoreApplication::applicationPid());
  TSingleInstance first(title);
  int requests = 0;
  first.OnActivateRequest = [&] { ++requests; };
  ASSERT_TRUE(first.Start());
  TSingleInstance second(title);
  EXPECT_FALSE(second.Start());
  QElapsedTimer timer;
  timer.start();
  while (requests == 0 && timer.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  EXPECT_EQ(requests, 1);
}

// An address given to a later start opens in the first, whatever bytes it holds; a peer
// that never ends its line is cut off.
TEST(SingleInstance, ASecondStartHandsItsAddressOver) {
  const QString title =
      QStringLiteral("Vornalo test address %1").arg(QCoreApplication::applicationPid());
  TSingleInstance first(title);
  QStringList events;
  first.OnActivateRequest = [&] { events << QStringLiteral("activate"); };
  first.OnOpenRequest = [&](const QString& address) { events << address; };
  ASSERT_TRUE(first.Start());
  const QString address = QStringLiteral("ftp://bob@host:2121/a b/\u65e5\u672c\nopen x");
  TSingleInstance second(title);
  EXPECT_FALSE(second.Start(address));
  QElapsedTimer timer;
  timer.start();
  while (events.size() < 2 && timer.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  EXPECT_EQ(events, QStringList({QStringLiteral("activate"), address}));
}

TEST(FtpLinkSite, AnAddressBecomesAQuickConnectRecordWithoutItsPassword) {
  const struct {
    const char* address;
    const char* user;
    const char* password;
    const char* host;
    int port;
    int encryption;
    const char* folder;
    TRemoteProtocol protocol = TRemoteProtocol::Ftp;
  } cases[] = {
      {"ftp://ftp.example.org", "anonymous", "me@example.org", "ftp.example.org", 21, 0, ""},
      {"ftp://alice@127.0.0.1:2121/pub/docs/", "alice", "", "127.0.0.1", 2121, 0, "/pub/docs"},
      {"ftpes://bob@[::1]/x%20y", "bob", "", "::1", 21, 1, "/x y"},
      {"ftps://carol@host", "carol", "", "host", 990, 2, ""},
      {"FTP://anonymous@host/", "anonymous", "me@example.org", "host", 21, 0, "/"},
      // SSH has no anonymous login: the e-mail address is never sent as a password.
      {"sftp://dave@ssh.example.org:2222/srv/www/", "dave", "", "ssh.example.org", 2222, 0,
       "/srv/www", TRemoteProtocol::Sftp},
      {"SFTP://ssh.example.org", "", "", "ssh.example.org", 22, 0, "", TRemoteProtocol::Sftp},
      {"sftp://anonymous@h", "anonymous", "", "h", 22, 0, "", TRemoteProtocol::Sftp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    QString error;
    const std::unique_ptr<TSiteProperties> site =
        SiteForFtpLink(QString::fromUtf8(c.address), QStringLiteral("me@example.org"), &error);
    ASSERT_NE(site, nullptr) << error.toStdString();
    EXPECT_TRUE(site->QuickConnect);
    EXPECT_EQ(site->Protocol, c.protocol);
    EXPECT_EQ(site->UserName.toStdString(), c.user);
    EXPECT_EQ(site->Password.toStdString(), c.password);
    EXPECT_EQ(site->HostName.toStdString(), c.host);
    EXPECT_EQ(site->Port, c.port);
    EXPECT_EQ(site->Encryption, c.encryption);
    EXPECT_EQ(site->InitialFolder.toStdString(), c.folder);
    EXPECT_EQ(site->RememberLastVisitFolder, *c.folder != 0);
  }
  for (const char* bad : {"ftp://bob:secret@host/", "http://host/", "ftp://host/a%0d%0aDELE%20x",
                          "ftp://host:0/", "ftp://", "ftp://host:99999", "sftp://bob:secret@h/",
                          "sftp://h/a%0Ab", "sftp://h:0", "ssh://h"}) {
    SCOPED_TRACE(bad);
    QString error;
    EXPECT_EQ(SiteForFtpLink(QString::fromUtf8(bad), QString(), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    if (QString::fromUtf8(bad).contains("secret")) {
      EXPECT_FALSE(error.contains("secret")) << error.toStdString();
    }
  }
}

TEST(HelpKeyFilter, F1OpensTheContextOfTheFocusedWindow) {
  QWidget window;
  window.setProperty("HelpContext", 1007);
  QLabel inner(&window);
  int shown = -1;
  THelpKeyFilter filter([&shown](int context) { shown = context; });
  inner.installEventFilter(&filter);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(&inner, &f1);
  EXPECT_EQ(shown, 1007);
  EXPECT_EQ(THelpViewer::TopicOfContext(shown), QStringLiteral("globaloptions.html"));
}
