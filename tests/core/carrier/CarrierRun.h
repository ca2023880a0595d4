#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include <QDir>

#include "core/carrier/FTPCarryItem.h"
#include "core/carrier/ThreadedFTPCarrier.h"
#include "support/ScriptedFtpServer.h"

// Pumps the test thread's events, which plays the user-interface thread, until `done` holds.
inline bool Pump(const std::function<bool()>& done, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// A server-to-server item for f.bin from /a/ on one local server to /b/ on another.
inline void PointAtTwoServers(TThreadedFTPCarrier& c, quint16 srcPort, quint16 destPort) {
  c.FileName = QStringLiteral("f.bin");
  c.Source.Host = c.Destination.Host = QStringLiteral("127.0.0.1");
  c.Source.Port = QString::number(srcPort);
  c.Destination.Port = QString::number(destPort);
  c.Source.User = c.Destination.User = QStringLiteral("u");
  c.Source.Password = c.Destination.Password = QStringLiteral("p");
  c.SrcPath = QStringLiteral("/a/");
  c.DestPath = QStringLiteral("/b/");
}

// Runs one request of a carrier to its done event, recording its log and explored items.
struct CarrierRun {
  TThreadedFTPCarrier carrier;
  QStringList lines;
  std::vector<std::unique_ptr<TFTPCarryItem>> found;
  bool done = false;

  CarrierRun() {
    carrier.OnDisplay = [this](const QString& line) { lines << line; };
    carrier.OnCarryDone = [this] { done = true; };
    carrier.OnExploreDone = [this] {
      found = carrier.TakeExploredItems();
      done = true;
    };
  }
  ~CarrierRun() {
    carrier.StopCarrier();
    Pump([this] { return !carrier.HasThread(); }, 5000);
  }
  // The source side logs in to `port` on 127.0.0.1 as `user`.
  void FromServer(quint16 port, const QString& user, const QString& password = QString()) {
    carrier.Source.Host = QStringLiteral("127.0.0.1");
    carrier.Source.Port = QString::number(port);
    carrier.Source.User = user;
    carrier.Source.Password = password;
  }
  bool Run(TCarryRequest request, int timeoutMs = 20000) {
    carrier.Start(request);
    return Pump([this] { return done; }, timeoutMs);
  }
  std::string Log() const { return lines.join('\n').toStdString(); }
  const TFTPCarryItem* Found(const QString& name) const {
    for (const auto& item : found) {
      if (item->FileName == name) return item.get();
    }
    return nullptr;
  }
};

// A binary download of `name` (4 bytes, as a listing would tell) from /p/ of a scripted server,
// as user "u", into `localFolder`.
inline std::unique_ptr<TFTPCarryItem> ScriptedItem(const testsupport::ScriptedFtpServer& server,
                                                   const QString& name,
                                                   const QString& localFolder) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->FileName = name;
  item->Source.Host = "127.0.0.1";
  item->Source.Port = QString::number(server.Port());
  item->Source.User = "u";
  item->Source.Password = "p";
  item->SrcPath = "/p/";
  item->DestPath = localFolder + QDir::separator();
  item->SrcTransferType = ftpTypeBinary;
  item->FileSize = 4;  // as a listing tells it: no SIZE before the transfer
  return item;
}
