#pragma once

#include <QString>
#include <memory>

#include "core/session/RemoteSession.h"

// The source side of a relay: gives another session's upload the bytes of a file read from
// `session`, opened where the upload starts (a resume starts past the bytes the target holds)
// and held to the size it must have. What goes wrong on the source is kept here, so the relay
// reports the source's own reason rather than the destination's words for a source that
// stopped.
class TRelaySource {
 public:
  TRelaySource(IRemoteSession& session, QString path, qint64 expectedSize);

  // A TSessionSource.
  qint64 Pull(qint64 offset, char* data, qint64 capacity, QString* error);
  // After the upload: a source the upload did not read to its end is read once more, so a
  // file longer than it should be is found (and its transfer on the server completed); false
  // (Failed) when it was. Then the reader goes.
  bool Finish();
  // Drops the reader; a transfer not read to its end is canceled on the source.
  void Close() { m_reader.reset(); }

  bool Failed() const { return m_failed; }
  // The source's session ended its step aborted (the user's abort reached it first).
  bool Aborted() const { return m_aborted; }
  const QString& Error() const { return m_error; }

 private:
  qint64 Refuse(const QString& error, QString* out);
  qint64 SessionFailed(QString* out);

  IRemoteSession& m_session;
  const QString m_path;
  const qint64 m_expected;
  std::unique_ptr<IRemoteReader> m_reader;
  bool m_ended = false;
  bool m_failed = false;
  bool m_aborted = false;
  QString m_error;
};
