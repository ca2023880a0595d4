#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/ftp/CertificateInfo.h"
#include "core/session/HostKeyInfo.h"
#include "core/session/RemoteSession.h"
#include "core/session/ServerEndpoint.h"

class TEngineWorker;
struct TSftpPrompt;

// What a worker gives the session it drives, whatever the protocol.
struct TSessionContext {
  // The thread the session runs on: its steps wait there, and its abort flag cuts them short.
  TEngineWorker* Worker = nullptr;
  // Shared with the worker (a carrier's two sessions share one).
  TSessionOutcome* Outcome = nullptr;
  // Receives every log line; called on the worker thread.
  std::function<void(const QString& line)> Display;
  // Lines carry the server as a tag after their kind ("~ [host]: ..."), as the queue's do.
  bool TagLinesWithHost = false;
  // Asked about a certificate (or a host key) nobody trusts yet; run on the owner's thread
  // through the worker. Without it such servers are refused.
  std::function<TCertificateAnswer(const TCertificateInfo& info)> AskCertificate;
  // An SSH host key nobody trusts yet; called on the worker thread, which hands it to its
  // owner. Without it such keys are refused with their fingerprint.
  std::function<TCertificateAnswer(const THostKeyInfo& key)> AskHostKey;
  // A password, keyboard-interactive or passphrase question of an SSH login; called on the
  // worker thread, which hands it to its owner. False when the user canceled.
  std::function<bool(const TSftpPrompt& prompt, QString& answer)> AskLoginAnswer;
  // "SHA256:..." host keys trusted without a question.
  QStringList TrustedFingerprints;
  // The longest an SSH step waits for the server; 0 waits without limit, as FTP's does.
  int TimeoutSeconds = 30;
  // The server the session logs in to; empty when the worker gives it later (the FTP
  // session's UseEndpoint, or the worker's settings).
  TServerEndpoint Endpoint;
};

// The session that speaks `protocol`; never null.
std::unique_ptr<IRemoteSession> MakeRemoteSession(TRemoteProtocol protocol,
                                                  const TSessionContext& context);
