#include "core/client/RemoteSessionFactory.h"

#include "core/client/FtpSession.h"

namespace {

std::unique_ptr<IRemoteSession> MakeFtpSession(const TSessionContext& context) {
  auto session = std::make_unique<TFtpSession>(
      *context.Worker,
      context.TagLinesWithHost ? TFtpSession::TLogStyle::Carrier : TFtpSession::TLogStyle::Client,
      context.Display, *context.Outcome);
  session->AskCertificate = context.AskCertificate;
  if (!context.Endpoint.Host.isEmpty()) session->UseEndpoint(context.Endpoint);
  return session;
}

}  // namespace

std::unique_ptr<IRemoteSession> MakeRemoteSession(TRemoteProtocol protocol,
                                                  const TSessionContext& context) {
  switch (protocol) {
    case TRemoteProtocol::Ftp:
      return MakeFtpSession(context);
    case TRemoteProtocol::Sftp:
      // Until the SFTP session is plugged in here, an SFTP endpoint gets the FTP session,
      // whose login then fails against the SSH server with the server's own words.
      break;
  }
  return MakeFtpSession(context);
}
