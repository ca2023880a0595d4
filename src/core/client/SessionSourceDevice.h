#pragma once

#include <QIODevice>
#include <QString>

#include "core/session/RemoteSession.h"

// A read-only device over a TSessionSource, so the FTP engine can upload bytes that come from
// another server as it uploads a local file. With a known size it can seek (a resume starts
// the source where the server's copy ends) and the engine holds the source to that size;
// without one it is sequential.
class TSessionSourceDevice final : public QIODevice {
 public:
  TSessionSourceDevice(TSessionSource source, qint64 size);

  bool isSequential() const override { return m_size < 0; }
  qint64 size() const override { return m_size < 0 ? 0 : m_size; }
  // The source failed (its reason is in SourceError), as against the server's side.
  bool SourceFailed() const { return m_failed; }
  const QString& SourceError() const { return m_error; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 maxSize) override;

 private:
  TSessionSource m_source;
  qint64 m_size;
  qint64 m_position = 0;  // of a sequential device, which QIODevice does not count
  bool m_failed = false;
  QString m_error;
};
