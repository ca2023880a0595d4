// One file carried by the SFTP session, for bench/run-sftp:
//   bench_sftp_transfer HOST PORT USER SSH-FOLDER get|put REMOTE LOCAL
// The host key must be known in SSH-FOLDER/known_hosts; logins use the folder's keys.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <atomic>
#include <cstdio>

#include "core/sftp/SftpSession.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Needs exactly seven arguments after the program name, the fifth being get or put; any other
  // shape prints the usage and exits with 2.
  if (args.size() != 8 || (args[5] != QLatin1String("get") && args[5] != QLatin1String("put"))) {
    std::fprintf(stderr, "usage: %s HOST PORT USER SSH-FOLDER get|put REMOTE LOCAL\n", argv[0]);
    return 2;
  }
  TServerEndpoint endpoint;
  endpoint.Protocol = TRemoteProtocol::Sftp;
  endpoint.Host = args[1];
  endpoint.Port = args[2];
  endpoint.User = args[3];
  TSftpOptions options = TSftpOptions::Defaults();
  options.SshFolder = args[4];
  TSftpCallbacks callbacks;
  const bool verbose = qEnvironmentVariableIsSet("VORNALO_BENCH_VERBOSE");
  // Lines starting with "!" always go to stderr; all other lines go there only when
  // VORNALO_BENCH_VERBOSE is set.
  callbacks.Display = [verbose](const QString& line) {
    if (verbose || line.startsWith(QLatin1String("!")))
      std::fprintf(stderr, "%s\n", qPrintable(line));
  };
  // Nothing here ever sets this flag, so the transfer always runs to its end.
  std::atomic<bool> abort{false};
  TSftpSession session(endpoint, abort, callbacks, options);
  // A failed login exits with 1 before any transfer.
  if (session.Login(TSessionLoginPolicy()) != ftpResultOk) return 1;
  TSessionTransfer transfer;
  transfer.RemotePath = args[6];
  transfer.LocalPath = args[7];
  // Started after login, so the printed time covers only the get or put, not the connection or
  // Quit.
  QElapsedTimer timer;
  timer.start();
  const quint8 result =
      args[5] == QLatin1String("get") ? session.Download(transfer) : session.Upload(transfer);
  if (verbose)
    std::fprintf(stderr, "%s in %.3f s\n", qPrintable(args[5]), timer.elapsed() / 1000.0);
  session.Quit();
  return result == ftpResultOk ? 0 : 1;
}
