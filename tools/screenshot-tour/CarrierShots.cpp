#include "CarrierShots.h"

#include <QDir>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include "core/common/ShellIcons.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/carrier/CarrierWindow.h"

namespace {

// Just enough of an FTP server on 127.0.0.1 to let downloads run slowly for the picture: it
// takes any login and sends every file as an endless trickle of bytes.
class TTrickleFtpServer : public QTcpServer {
 public:
  explicit TTrickleFtpServer(QObject* parent) : QTcpServer(parent) {
    // Sessions are numbered from 1 in the order they connect; the number sets the trickle rate in
    // RETR.
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* control = nextPendingConnection()) Serve(control, ++m_sessions);
    });
  }

 private:
  // Reads whole lines only. Only PASV and RETR do anything; every other verb gets a success reply,
  // so any user and password log in.
  void Serve(QTcpSocket* control, int session) {
    control->setParent(this);
    control->write("220 Screenshot server ready.\r\n");
    // One passive listener per session, owned by the control socket and reused by every PASV of
    // that session.
    auto* passive = new QTcpServer(control);
    connect(control, &QTcpSocket::readyRead, control, [=] {
      while (control->canReadLine()) {
        const QByteArray line = control->readLine().trimmed();
        const QByteArray verb = line.split(' ').value(0).toUpper();
        if (verb == "USER") {
          control->write("331 Password required.\r\n");
        } else if (verb == "PASS") {
          control->write("230 Logged in.\r\n");
        } else if (verb == "REST") {
          control->write("350 Restarting.\r\n");
        } else if (verb == "PASV") {
          // Each PASV drops the previous listener and listens again on a new port.
          passive->close();
          passive->listen(QHostAddress::LocalHost);
          const quint16 port = passive->serverPort();
          // The port goes out as high and low byte: port 50000 is sent as "195,80", since 195 *
          // 256 + 80 = 50000.
          control->write(QByteArray("227 Entering Passive Mode (127,0,0,1,") +
                         QByteArray::number(port / 256) + ',' + QByteArray::number(port % 256) +
                         ").\r\n");
        } else if (verb == "RETR") {
          control->write("150 Opening BINARY mode data connection.\r\n");
          // The rate depends on the session: session 1 sends 24 KiB per tick, session 3 sends 48
          // KiB, and session 4 sends 12 KiB.
          Trickle(passive, 12 * 1024 * (1 + session % 4));
        } else if (verb == "QUIT") {
          control->write("221 Goodbye.\r\n");
          control->disconnectFromHost();
        } else {
          control->write("200 Ok.\r\n");
        }
      }
    });
  }

  // Sends `chunk` bytes every 100 ms on the next data connection, until it closes.
  static void Trickle(QTcpServer* passive, int chunk) {
    // Takes the client's data connection, if one is waiting, and writes `chunk` bytes of 'x' every
    // 100 ms; the timer belongs to that socket.
    const auto start = [passive, chunk] {
      QTcpSocket* data = passive->nextPendingConnection();
      if (data == nullptr) return;
      auto* timer = new QTimer(data);
      QObject::connect(timer, &QTimer::timeout, data,
                       [data, chunk] { data->write(QByteArray(chunk, 'x')); });
      timer->start(100);
    };
    // The client may connect to the passive port before or after it sends RETR; both orders start
    // the trickle.
    if (passive->hasPendingConnections()) {
      start();
    } else {
      QObject::connect(passive, &QTcpServer::newConnection, passive, start);
    }
  }

  int m_sessions = 0;
};

// Builds one binary download item. The port is kept as text, and the icon and type name are looked
// up from the file name.
std::unique_ptr<TFTPCarryItem> Download(const QString& host, quint16 port, const QString& user,
                                        const QString& password, const QString& path,
                                        const QString& name, qint64 size, const QString& folder) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->Direction = carryDownload;
  item->FileName = name;
  item->Source.Host = host;
  item->Source.Port = QString::number(port);
  item->Source.User = user;
  item->Source.Password = password;
  item->SrcPath = path;
  item->SrcTransferType = ftpTypeBinary;
  item->DestPath = folder;
  item->FileSize = size;
  item->ImageIndex = ShellIcons().IconOf(name);
  item->TypeName = ShellIcons().TypeNameOf(name);
  return item;
}

}  // namespace

void ShootCarrier(const TScreenshotContext& c, std::function<void()> next) {
  TCarrierForm* carrier = CarrierWindow();
  if (carrier == nullptr) {
    next();
    return;
  }
  // A fresh folder each run: files of an earlier run would make every item wait for an answer
  // instead of running. It goes with the window.
  auto* demo = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/vornalo-screenshot-XXXXXX"));
  // No parent is given, so the window's destroyed signal is what deletes the folder object.
  QObject::connect(carrier, &QObject::destroyed, [demo] { delete demo; });
  const QString folder = demo->path() + QLatin1Char('/');
  // Lives as long as the window: its downloads run until the program ends.
  auto* trickle = new TTrickleFtpServer(carrier);
  trickle->listen(QHostAddress::LocalHost);
  const QString local = QStringLiteral("127.0.0.1");
  const quint16 slow = trickle->serverPort();
  const QString host = c.ServerHost.isEmpty() ? local : c.ServerHost;
  // Without the tour's server the failing items point at the closed port 1.
  const quint16 real = c.ServerPort > 0 ? quint16(c.ServerPort) : quint16(1);
  const QString user = c.ServerUser.isEmpty() ? QStringLiteral("demo") : c.ServerUser;
  const QString password = c.ServerPassword.isEmpty() ? QStringLiteral("demo") : c.ServerPassword;

  // Set to 5, the same count as the `running` list below.
  carrier->findChild<QSpinBox*>(QStringLiteral("MaxCarrierEdit"))->setValue(5);
  carrier->AddItem(Download(host, real, user, password, "/pub/", "old-report.pdf", 48213, folder));
  carrier->AddItem(Download(host, real, user, password, "/www/", "banner.png", 20480, folder));
  carrier->AddItem(Download(host, real, user, password, "/", "README.txt", 29, folder));
  const QStringList running{"debian-12.7.0-amd64-netinst.iso", "backup-2024-06.tar.gz",
                            "photos-summer.zip", "annual-report.pdf", "database.sql.gz"};
  // Byte sizes matched to `running` by index, so the two lists must stay the same length.
  const qint64 sizes[] = {661651456, 48234496, 24117248, 9437184, 4194304};
  for (int i = 0; i < running.size(); ++i) {
    carrier->AddItem(
        Download(local, slow, "demo", "demo", "/releases/", running[i], sizes[i], folder));
  }
  // Three more items on the slow server, each of 1048576 bytes (1 MiB).
  for (const char* name : {"manual.pdf", "changelog.txt", "screenshots.tar"}) {
    carrier->AddItem(Download(local, slow, "demo", "demo", "/releases/", QString::fromLatin1(name),
                              1048576, folder));
  }
  carrier->resize(1240, 330);
  carrier->MakeVisible();
  carrier->RunQueue();
  // The guard lets the timer see whether the window is gone before it uses it.
  QPointer<TCarrierForm> window = carrier;
  QTimer::singleShot(4000, carrier, [=] {
    if (window.isNull()) return next();
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl"));
    pages->setCurrentIndex(1);
    // Repaints at once so the grab shows the tab just selected rather than the previous one.
    window->repaint();
    c.Save(window->grab(), QStringLiteral("carrier.png"));
    pages->setCurrentIndex(3);
    window->repaint();
    c.Save(window->grab(), QStringLiteral("carrier-fail.png"));
    // Leaves the window on tab 1 again once both pictures are saved.
    pages->setCurrentIndex(1);
    next();
  });
}
