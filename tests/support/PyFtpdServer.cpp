/*
 * Runs a pyftpdlib FTP server as a child python3 process for tests. Start writes an embedded
 * server script into a fresh temporary folder next to the root folder it serves. It starts the
 * script with the account, host, encoding and TLS choices as arguments. It then waits for the port
 * the script reports in a file, and for the server's greeting on that port. Stop ends the process
 * and zeroes the port, and the destructor calls it, so Port() is 0 whenever no server is known to
 * be up.
 */
#include "support/PyFtpdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include "support/TestPaths.h"

namespace testsupport {
namespace {

// The script listens on port 0 so the system picks a free port. It writes that port to a temporary
// file and renames it onto the port file, so a reader never sees a half-written number.
const char kScript[] = R"PY(
import argparse, logging, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

ap = argparse.ArgumentParser()
ap.add_argument('--root', required=True)
ap.add_argument('--user', required=True)
ap.add_argument('--password', required=True)
ap.add_argument('--port-file', required=True)
ap.add_argument('--permit-foreign', action='store_true')
ap.add_argument('--encoding', default='')
ap.add_argument('--host', default='127.0.0.1')
ap.add_argument('--certfile', default='')
ap.add_argument('--keyfile', default='')
args = ap.parse_args()

logging.basicConfig(level=logging.INFO, stream=sys.stderr)
auth = DummyAuthorizer()
auth.add_user(args.user, args.password, args.root, perm='elradfmwMT')
auth.add_anonymous(args.root, perm='elr')

if args.certfile:
    # Explicit TLS only: logins and data must be encrypted.
    from pyftpdlib.handlers import TLS_FTPHandler
    class Handler(TLS_FTPHandler):
        pass
    Handler.certfile = args.certfile
    Handler.keyfile = args.keyfile
    Handler.tls_control_required = True
    Handler.tls_data_required = True
else:
    class Handler(FTPHandler):
        pass

Handler.authorizer = auth
Handler.banner = 'pyftpdlib test server ready.'
Handler.permit_foreign_addresses = args.permit_foreign
if args.encoding:
    Handler.encoding = args.encoding

server = FTPServer((args.host, 0), Handler)
port = server.socket.getsockname()[1]
tmp = args.port_file + '.tmp'
with open(tmp, 'w') as f:
    f.write(str(port))
os.rename(tmp, args.port_file)
server.serve_forever(timeout=0.2)
)PY";

}  // namespace

bool PyFtpdServer::Start(const Options& options, QString* error) {
  // A second Start first ends any server still running from the last one; the folder, root and
  // port set below all belong to the new run.
  Stop();
  m_dir = MakeTempDir(QStringLiteral("pyftpd"));
  if (!m_dir) {
    if (error) *error = QStringLiteral("cannot create a temporary folder");
    return false;
  }
  const QDir dir(m_dir->path());
  m_root = dir.filePath(QStringLiteral("root"));
  dir.mkpath(m_root);
  const QString script = dir.filePath(QStringLiteral("server.py"));
  const QString portFile = dir.filePath(QStringLiteral("port"));
  WriteFile(script, QByteArray(kScript));
  QStringList args{script,  QStringLiteral("--root"),     m_root,     QStringLiteral("--user"),
                   User(),  QStringLiteral("--password"), Password(), QStringLiteral("--port-file"),
                   portFile};
  if (options.permitForeignAddresses) args << QStringLiteral("--permit-foreign");
  if (!options.encoding.isEmpty()) args << QStringLiteral("--encoding") << options.encoding;
  // The same address is passed to the script and used below for the greeting check, so both agree
  // on IPv4 or IPv6.
  m_host = options.ipv6 ? QStringLiteral("::1") : QStringLiteral("127.0.0.1");
  args << QStringLiteral("--host") << m_host;
  m_certificate.clear();
  if (options.tls) {
    if (!MakeSelfSignedCertificate(dir.path(), error)) return false;
    m_certificate = dir.filePath(QStringLiteral("cert.pem"));
    args << QStringLiteral("--certfile") << m_certificate << QStringLiteral("--keyfile")
         << dir.filePath(QStringLiteral("key.pem"));
  }
  if (!m_process.Start(QStringLiteral("/usr/bin/python3"), args,
                       dir.filePath(QStringLiteral("log.txt")), error)) {
    return false;
  }
  // Polls every 20 ms for up to 15 seconds, and stops early once the process has exited, since no
  // port will come then.
  const QDeadlineTimer deadline(15000);
  while (!deadline.hasExpired() && m_process.IsRunning()) {
    const QByteArray text = ReadFile(portFile);
    if (!text.isEmpty()) {
      // A number that does not parse gives 0, which the check below treats as failure.
      m_port = static_cast<quint16>(text.trimmed().toUInt());
      break;
    }
    QThread::msleep(20);
  }
  // A port alone is not enough: the server must also send its greeting within ten seconds.
  // Otherwise the error carries the process log and the process is stopped, leaving the port at 0.
  if (m_port == 0 || !WaitForFtpGreeting(m_port, 10000, nullptr, m_host)) {
    if (error) {
      *error = QStringLiteral(
                   "pyftpdlib did not come up; are the Debian packages python3-pyftpdlib (and "
                   "python3-openssl for TLS) installed? Log:\n") +
               m_process.LogText();
    }
    Stop();
    return false;
  }
  return true;
}

void PyFtpdServer::Stop() {
  m_process.Stop();
  m_port = 0;
}

}  // namespace testsupport
