#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <memory>

#include "core/client/ThreadedFTPClient.h"
#include "support/TestPaths.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/editor/RemoteEditFile.h"
#include "ui/widgets/ActionList.h"

namespace editortest {

// A record as a remote explorer hands it over: `bytes` downloaded into a temporary file.
inline std::unique_ptr<TRemoteEditFile> Downloaded(
    const QDir& temp, const QString& fileName, const QByteArray& bytes,
    const QString& host = QStringLiteral("127.0.0.1"), quint16 port = 21) {
  auto record = std::make_unique<TRemoteEditFile>();
  record->Endpoint.Host = host;
  record->Endpoint.Port = QString::number(port);
  record->Endpoint.User = QStringLiteral("user");
  record->Endpoint.Password = QStringLiteral("pw");
  record->HostDirName = QStringLiteral("/www/");
  record->FileName = fileName;
  record->LoginRetry = 1;
  record->ReloginDelay = 0;
  record->LocalFileName = temp.filePath(QStringLiteral("edt-%1.tmp").arg(fileName));
  testsupport::WriteFile(record->LocalFileName, bytes);
  return record;
}

// Runs `action` the way a menu does, its enable rule checked first.
inline bool Execute(TOnlineEditorForm& form, QAction* action) {
  return form.Actions->Execute(action);
}

// Waits until the editor's client has finished its update and quit (bounded).
inline bool WaitIdle(TOnlineEditorForm& form, int timeoutMs = 20000) {
  QDeadlineTimer deadline(timeoutMs);
  // A done handler may start the next request at once; idle means idle for a moment.
  int quiet = 0;
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
    quiet = form.FTPClient()->Busy ? 0 : quiet + 1;
    if (quiet > 10 && form.UpdatingFile == nullptr) return true;
  }
  return false;
}

}  // namespace editortest
