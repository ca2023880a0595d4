/*
 * Tests the update check: pulling a version out of a reply body, comparing dotted versions as
 * numbers, and whole checks against a small HTTP server that runs in the test's own event loop.
 * RunCheck starts a TUpdateCheck, pumps events until it reports Done, and collects each version
 * passed to OnNewVersion. Guard classes set VORNALO_UPDATE_URL or the proxy variables for one test
 * and restore them in their destructors. The main bar test drives the check through TMainForm's
 * first activation and the global options, and puts the option and the application version back at
 * the end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <vector>

#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryStore.h"
#include "ui/UiTestHelpers.h"
#include "ui/app/AppInfo.h"
#include "ui/app/MainForm.h"
#include "ui/app/UpdateCheck.h"

namespace {

// Runs events in 10 ms slices until done returns true, and returns false once timeoutMs has
// passed. done is checked before the deadline, so a condition that is already met succeeds even
// with a zero timeout.
bool Pump(const std::function<bool()>& done, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// A one-document HTTP server on 127.0.0.1, run by the test's own event loop: every GET gets
// `Status` and `Body`, and the request's header lines are kept.
class TVersionServer : public QObject {
 public:
  // Listens on a port chosen by the system. The newConnection handler drains every pending socket,
  // since one signal can stand for several connections.
  TVersionServer() {
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = m_server.nextPendingConnection()) Serve(socket);
    });
  }
  QUrl Url() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/version.txt").arg(m_server.serverPort()));
  }

  // Status and Body are read when each request completes, so a test can change them between checks
  // against the same server.
  int Status = 200;
  QByteArray Body;
  QByteArray LastRequest;
  int Requests = 0;

 private:
  // The buffer is shared with the readyRead handler because a request can arrive over several
  // reads. The reply goes out only once the blank line that ends the headers has arrived. Each
  // socket deletes itself when it disconnects.
  void Serve(QTcpSocket* socket) {
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
      *request += socket->readAll();
      if (!request->contains("\r\n\r\n")) return;
      ++Requests;
      LastRequest = *request;
      // Any status other than 200 is labelled "Not Found". The headers give the body's length and
      // Connection: close, and the socket disconnects after the body is written.
      const QByteArray reason = Status == 200 ? "OK" : "Not Found";
      socket->write("HTTP/1.1 " + QByteArray::number(Status) + ' ' + reason +
                    "\r\nContent-Type: text/plain\r\nContent-Length: " +
                    QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n");
      socket->write(Body);
      socket->disconnectFromHost();
    });
  }

  QTcpServer m_server;
};

// Runs one check against `url` with `own` as the program's version; returns what it offered.
struct TCheckRun {
  // Offered holds every version the check reported. Done stays false if the check did not finish
  // within the pump's time.
  QStringList Offered;
  bool Done = false;
};

// Sets VORNALO_UPDATE_URL for one test and puts back what was there.
class TUpdateUrlOverride {
 public:
  // A null url unsets the variable, while any other value sets it. Whether the variable was set
  // before, and its old value, are kept for the destructor.
  explicit TUpdateUrlOverride(const QByteArray& url)
      : m_wasSet(qEnvironmentVariableIsSet("VORNALO_UPDATE_URL")),
        m_saved(qgetenv("VORNALO_UPDATE_URL")) {
    if (url.isNull()) {
      qunsetenv("VORNALO_UPDATE_URL");
    } else {
      qputenv("VORNALO_UPDATE_URL", url);
    }
  }
  ~TUpdateUrlOverride() {
    if (m_wasSet) {
      qputenv("VORNALO_UPDATE_URL", m_saved);
    } else {
      qunsetenv("VORNALO_UPDATE_URL");
    }
  }

 private:
  bool m_wasSet;
  QByteArray m_saved;
};

// Waits up to 15 seconds for the check. The callback appends to run through a reference, which
// stays valid because the check lives only inside this function.
TCheckRun RunCheck(const QUrl& url, const QString& own) {
  TCheckRun run;
  TUpdateCheck check(nullptr);
  check.OwnVersion = own;
  check.OnNewVersion = [&run](const QString& latest) { run.Offered << latest; };
  check.Start(url);
  run.Done = Pump([&check] { return check.Done(); }, 15000);
  return run;
}

}  // namespace

TEST(UpdateCheck, LatestVersionOfAReplyBody) {
  struct Case {
    QByteArray body;
    const char* latest;
  };
  // Each body maps to the version expected from it, with an empty string meaning none is found.
  // For example, "Vornalo 5.2\0junk" is built with length 16 so the zero byte is kept, and parsing
  // stops at that byte to give "5.2".
  const Case cases[] = {
      {"Vornalo 5.0.1.0", "5.0.1.0"},
      {"Vornalo 5.0.1.0\r\n", "5.0.1.0"},  // the line break is trimmed
      {"5.0.1.0", "5.0.1.0"},              // no blank: the whole text
      {"5.0.1.0\n", "5.0.1.0"},
      {"Vornalo  \t 5.1\x01\x02 ", "5.1"},           // blanks and control characters trimmed
      {QByteArray("Vornalo 5.2\0junk", 16), "5.2"},  // up to the first zero byte
      {"Vornalo 5.2 beta", ""},                      // not a version
      {"<html><body>Not here</body></html>", ""},
      {"", ""},
      {"Vornalo", ""},
      {"Vornalo 5..2", ""},
      {"Vornalo -5.2", ""},
      {"Vornalo v5.2", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LatestVersionOf(c.body), QLatin1String(c.latest)) << c.body.toStdString();
  }
}

TEST(UpdateCheck, OnlyANewerVersionCounts) {
  struct Case {
    const char* latest;
    const char* own;
    bool newer;
  };
  const Case cases[] = {
      {"1.2.3.4", "1.2.3.4", false},
      {"1.2.3.5", "1.2.3.4", true},
      {"1.2.3.3", "1.2.3.4", false},  // older on the server
      {"1.10", "1.9", true},          // numbers, not text
      {"1.9", "1.10", false},
      {"1.2", "1.2.0.0", false},  // spelled differently, the same version
      {"01.002.3.4", "1.2.3.4", false},
      {"1.2.0.1", "1.2", true},
      {"2", "1.99.99.99", true},
      {"99999999999999999999.0", "99999999999999999998.9", true},  // beyond 64 bits
      {"1.0", "", true},  // no own version: any version is news
      {"", "1.0", false},
      {"abc", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNewerVersion(QLatin1String(c.latest), QLatin1String(c.own)), c.newer)
        << c.latest << " vs " << c.own;
  }
  // CompareVersions returns 1, 0 or -1 when the first version is greater, equal or less.
  EXPECT_EQ(CompareVersions(QStringLiteral("1.10"), QStringLiteral("1.9")), 1);
  EXPECT_EQ(CompareVersions(QStringLiteral("1.0.0"), QStringLiteral("1")), 0);
  EXPECT_EQ(CompareVersions(QStringLiteral("0.9"), QStringLiteral("1")), -1);
}

TEST(UpdateCheck, AsksTheServerAndTellsOnlyOfANewerVersion) {
  TVersionServer server;
  struct Case {
    const char* what;
    int status;
    QByteArray body;
    QStringList offered;
  };
  const Case cases[] = {
      {"same", 200, "Vornalo 1.2.3.4", {}},
      {"same with line break", 200, "Vornalo 1.2.3.4\r\n", {}},
      {"same, spelled longer", 200, "Vornalo 1.2.3.4.0", {}},
      {"newer", 200, "Vornalo 1.2.10.0\r\n", {"1.2.10.0"}},
      {"newer without a blank", 200, "1.3\n", {"1.3"}},
      {"older", 200, "Vornalo 1.2.3.3", {}},
      {"not found", 404, "Vornalo 9.9.9.9", {}},
      {"html", 200, "<!DOCTYPE html> <html><body>9.9</body></html>", {}},
      {"empty", 200, "", {}},
      // A version followed by ten megabytes of blanks would trim to a version; it is cut off.
      {"ten megabytes", 200, "Vornalo 9.9.9.9" + QByteArray(10 * 1024 * 1024, ' '), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.Status = c.status;
    server.Body = c.body;
    const TCheckRun run = RunCheck(server.Url(), QStringLiteral("1.2.3.4"));
    EXPECT_TRUE(run.Done);
    EXPECT_EQ(run.Offered, c.offered);
  }
  // Exactly one request per case reached the server, including the 404 and the ten-megabyte reply.
  // The last request is lowercased so the request line, User-Agent and Accept headers the check
  // sends can be matched regardless of case.
  EXPECT_EQ(server.Requests, int(std::size(cases)));
  const QByteArray request = server.LastRequest.toLower();
  EXPECT_TRUE(request.startsWith("get /version.txt http/1.1\r\n"));
  EXPECT_TRUE(request.contains("\r\nuser-agent: mozilla/3.0 (compatible)\r\n"));
  EXPECT_TRUE(
      request.contains("\r\naccept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"));
}

TEST(UpdateCheck, UnreachableOrUnusableAddressesEndSilently) {
  // The port comes from a probe listener that closes when its scope ends, so a later connection to
  // that port is expected to be refused.
  quint16 closedPort = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    closedPort = probe.serverPort();
  }
  const QUrl unreachable(QStringLiteral("http://127.0.0.1:%1/version.txt").arg(closedPort));
  // Also covers a scheme other than http, a string that is not a URL, and an empty QUrl. Each must
  // end with Done and nothing offered, even with an empty own version, which would make any
  // version newer.
  for (const QUrl& url : {unreachable, QUrl(QStringLiteral("ftp://127.0.0.1/version.txt")),
                          QUrl(QStringLiteral("not a url")), QUrl()}) {
    SCOPED_TRACE(url.toString().toStdString());
    const TCheckRun run = RunCheck(url, QString());  // any version would be news
    EXPECT_TRUE(run.Done);
    EXPECT_TRUE(run.Offered.isEmpty());
  }
}

TEST(UpdateCheck, TheMessageOffersTheHomePage) {
  TVersionServer server;
  server.Body = "Vornalo 7.0.0.0\r\n";
  // Runs once per answer: Cancel must open nothing, and Ok must open HomePage exactly once. The
  // spy gives the preset answer to the next message box and records its count, caption and text.
  for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
    TUpdateCheck check(nullptr);
    check.OwnVersion = QStringLiteral("6.1.0.0");
    check.HomePage = QUrl(QStringLiteral("https://vornalo.example.org/explorer/"));
    QList<QUrl> opened;
    check.OnOpenHomePage = [&opened](const QUrl& url) { opened << url; };
    TMessageBoxSpy spy;
    spy.AnswerNext(answer);
    check.Start(server.Url());
    ASSERT_TRUE(Pump([&check] { return check.Done(); }, 15000));
    EXPECT_EQ(spy.Count, 1);
    EXPECT_EQ(spy.Caption, AppInfo::ApplicationTitle());
    EXPECT_EQ(spy.Text, QStringLiteral("New version of Vornalo Explorer 2000 is available!\n\n"
                                       "Current version is 6.1.0.0\nNew version is 7.0.0.0\n\n"
                                       "Do you want to visit web site for downloading?"));
    EXPECT_EQ(opened, answer == QMessageBox::Ok ? QList<QUrl>{check.HomePage} : QList<QUrl>{});
  }
}

// The environment variable wins over options.UpdateURL, which wins over the default document. The
// guard starts with the variable unset, and its destructor also undoes the qputenv below.
TEST(UpdateCheck, AddressFromTheEnvironmentThenTheOptions) {
  TGlobalOptions options;
  TUpdateUrlOverride unset{QByteArray()};
  EXPECT_EQ(TUpdateCheck::VersionDocumentUrl(options), TUpdateCheck::DefaultVersionDocument());
  options.UpdateURL = QStringLiteral("http://127.0.0.1:8080/from-options.txt");
  EXPECT_EQ(TUpdateCheck::VersionDocumentUrl(options), QUrl(options.UpdateURL));
  qputenv("VORNALO_UPDATE_URL", "http://127.0.0.1:8081/from-environment.txt");
  EXPECT_EQ(TUpdateCheck::VersionDocumentUrl(options),
            QUrl(QStringLiteral("http://127.0.0.1:8081/from-environment.txt")));
}

TEST(UpdateCheck, TheMainBarChecksOnceAfterItsFirstActivationUnlessTurnedOff) {
  TVersionServer server;
  server.Body = "Vornalo 0.0.0.1";  // older than this program: nothing to say
  TUpdateUrlOverride url(server.Url().toEncoded());
  const QString version = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
  const bool wasOn = GlobalOptions().CheckForUpdates;
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    GlobalOptions().CheckForUpdates = on;
    const int before = server.Requests;
    RegistryStore store;
    TMainForm main(store);
    bool activated = false;
    main.OnFirstActivation = [&activated] { activated = true; };
    // No checker exists before the first activation.
    EXPECT_EQ(main.UpdateChecker, nullptr);
    main.show();
    // The first activation comes within a few seconds even without a window manager.
    ASSERT_TRUE(Pump([&activated] { return activated; }, 5000));
    // A build without the check (for distributions) never asks, whatever the option says.
    if (on && TUpdateCheck::BuiltIn()) {
      ASSERT_NE(main.UpdateChecker, nullptr);
      ASSERT_TRUE(Pump([&main] { return main.UpdateChecker->Done(); }, 15000));
      EXPECT_EQ(server.Requests, before + 1);
      // A second activation, followed by 300 ms of events, must not send another request.
      main.activateWindow();
      Pump([] { return false; }, 300);
      EXPECT_EQ(server.Requests, before + 1);  // never again in this run
    } else {
      EXPECT_EQ(main.UpdateChecker, nullptr);
      EXPECT_EQ(server.Requests, before);
    }
  }
  GlobalOptions().CheckForUpdates = wasOn;
  QCoreApplication::setApplicationVersion(version);
}

// Sets the proxy variables for one test and puts back what was there.
class TProxyEnvironment {
 public:
  // Saves and clears every proxy variable in both cases, so no outside setting competes. Then only
  // http_proxy and https_proxy are set to the given proxy.
  explicit TProxyEnvironment(const QByteArray& proxy) {
    for (const char* name : kNames) {
      m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
      qunsetenv(name);
    }
    qputenv("http_proxy", proxy);
    qputenv("https_proxy", proxy);
  }
  ~TProxyEnvironment() {
    for (const Saved& saved : m_saved) {
      if (saved.Set) {
        qputenv(saved.Name, saved.Value);
      } else {
        qunsetenv(saved.Name);
      }
    }
  }

 private:
  static constexpr const char* kNames[] = {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                                           "no_proxy",   "NO_PROXY",    "all_proxy",  "ALL_PROXY"};
  struct Saved {
    const char* Name;
    bool Set;
    QByteArray Value;
  };
  std::vector<Saved> m_saved;
};

// Behind a proxy the check asks the proxy, as every other program of the desktop does.
TEST(UpdateCheck, GoesThroughTheDesktopsProxy) {
  // A TVersionServer acts as the proxy: it answers any request once the headers end, including a
  // proxied GET whose request line holds the full URL.
  TVersionServer proxy;
  proxy.Body = "Vornalo 9.0.0.0\r\n";
  TProxyEnvironment environment(
      QStringLiteral("http://127.0.0.1:%1").arg(proxy.Url().port()).toLatin1());
  // A name that resolves nowhere: only the proxy can answer it.
  const TCheckRun run = RunCheck(QUrl(QStringLiteral("http://updates.vornalo.invalid/version.txt")),
                                 QStringLiteral("1.0.0.0"));
  EXPECT_TRUE(run.Done);
  EXPECT_EQ(run.Offered, QStringList{QStringLiteral("9.0.0.0")});
  EXPECT_EQ(proxy.Requests, 1);
  // The request line holds the absolute URL, which shows the request went to the proxy rather than
  // to the host that cannot be resolved.
  EXPECT_TRUE(proxy.LastRequest.toLower().startsWith(
      "get http://updates.vornalo.invalid/version.txt http/1.1\r\n"))
      << proxy.LastRequest.toStdString();
}
