#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

#include "core/client/FTPClientProperties.h"

class TThreadedFTPClient;

// The login of a connection without what its requests worked on (folders, names, listing), to
// open another connection as the same user.
TFTPClientProperties LoginOf(const TFTPClientProperties& connection);

// Asks a server for files' exact modification times (MDTM, read as UTC) through a connection
// of its own, logged in with a copy of another connection's login: the window whose connection
// it copies stays free and its events unmixed. One question at a time, in the order asked; the
// login is tried once (a background question does not keep knocking).
class TRemoteTimeReader : public QObject {
  Q_OBJECT

 public:
  explicit TRemoteTimeReader(const TFTPClientProperties& login, QObject* parent = nullptr);
  ~TRemoteTimeReader() override;

  // Queues MDTM of the file at `path` (absolute); nothing once the reader has stopped. A path
  // with a line break or NUL is told "cannot tell" without being sent.
  void Ask(const QString& path);
  // Drops the questions not answered yet: none of them is told, not even the one on its way
  // (it is a single short reply, so the connection stays for the next questions).
  void Cancel();
  // Questions asked and not yet told.
  int Waiting() const;
  // Why nothing more is asked (the login failed, the server has no MDTM); empty while it works.
  QString StopReason() const { return m_stopped; }

 Q_SIGNALS:
  // The answer for `path`: seconds since the epoch, -1 when the server could not tell.
  void Told(const QString& path, qint64 utcSeconds);
  // Nothing more will be asked; the questions waiting are dropped.
  void Stopped(const QString& why);

 private:
  void Next();
  void ConnectDone();
  void QuoteDone();
  void Stop(const QString& why);

  std::deque<QString> m_queue;
  QString m_current;
  bool m_busy = false;     // a request of the client is on its way
  bool m_drop = false;     // its answer is no longer wanted
  bool m_retried = false;  // the current question failed once already (a lost connection)
  bool m_loggedIn = false;
  QString m_stopped;
  QStringList m_replies;  // the client's lines during the question on its way
  // Last, so it goes first: its end waits for its worker, which may still hand events over.
  std::unique_ptr<TThreadedFTPClient> m_client;
};
