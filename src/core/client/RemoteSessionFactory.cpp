/*
 * Builds the session that speaks a protocol from one context. An FTP session is handed the worker
 * and the shared outcome, then gets its certificate question and, when a host is given, its
 * endpoint. An SFTP session receives its endpoint, callbacks and options at construction.
 */
#include "core/client/RemoteSessionFactory.h"

#include "core/client/EngineWorker.h"
#include "core/client/FtpSession.h"
#include "core/sftp/SftpSession.h"

namespace {

std::unique_ptr<IRemoteSession> MakeFtpSession(const TSessionContext& context) {
  auto session = std::make_unique<TFtpSession>(
      *context.Worker,
      context.TagLinesWithHost ? TFtpSession::TLogStyle::Carrier : TFtpSession::TLogStyle::Client,
      context.Display, *context.Outcome);
  session->AskCertificate = context.AskCertificate;
  // An empty host leaves the endpoint for the worker to give later; a refused proxy is not checked
  // here and stays in the session's Result and Error.
  if (!context.Endpoint.Host.isEmpty()) session->UseEndpoint(context.Endpoint);
  return session;
}

std::unique_ptr<IRemoteSession> MakeSftpSession(const TSessionContext& context) {
  TSftpCallbacks callbacks;
  callbacks.Display = context.Display;
  callbacks.Prompt = context.AskLoginAnswer;
  callbacks.HostKeyQuestion = context.AskHostKey;
  TSftpOptions options = TSftpOptions::Defaults();
  options.TrustedFingerprints = context.TrustedFingerprints;
  options.TimeoutSeconds = context.TimeoutSeconds;
  options.TagLinesWithHost = context.TagLinesWithHost;
  // The session is given the worker's abort flag and the outcome pointer rather than the worker
  // itself.
  return std::make_unique<TSftpSession>(context.Endpoint, context.Worker->AbortRequested,
                                        std::move(callbacks), std::move(options), context.Outcome);
}

}  // namespace

std::unique_ptr<IRemoteSession> MakeRemoteSession(TRemoteProtocol protocol,
                                                  const TSessionContext& context) {
  switch (protocol) {
    case TRemoteProtocol::Ftp:
      return MakeFtpSession(context);
    case TRemoteProtocol::Sftp:
      return MakeSftpSession(context);
  }
  // Reached only for a value outside the enum; it keeps the never-null promise.
  return MakeFtpSession(context);
}
