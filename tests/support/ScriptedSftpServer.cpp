/*
 * Writes a Python SFTP server script into a temporary folder and steers how it answers through a
 * "behaviour" file written beside it. Prepare writes the script and an in-order behaviour file.
 * SubsystemCommand gives sshd the command that starts the script for each session, passing the
 * path of the behaviour file. SetBehaviour rewrites that file. The script reads the file once when
 * it starts, so a change applies from the next session on. Prepare must succeed first, because the
 * other two use m_dir without checking it.
 */
#include "support/ScriptedSftpServer.h"

#include <QDir>

#include "support/TestPaths.h"

namespace testsupport {

namespace {

// The script splits the behaviour file at its first newline: the part before it is the behaviour
// and the rest is the refusal text. It then loops over length-prefixed packets on stdin. It keeps
// each handle's descriptor and the file size seen at open, and it counts reads and writes
// separately. Under "reversed", answers wait in `held` and go out newest first, either when no
// request comes within 50 ms or before any request other than a read or write. A read that reaches
// the end gets an end-of-file status. When stdin closes, the script exits with status 0.
const char kScript[] = R"PY(
import os, select, struct, sys

behaviour, refusal = open(sys.argv[1], 'rb').read().split(b'\n', 1)
inp, out = sys.stdin.buffer, sys.stdout.buffer
held = []
writes = 0
reads = 0
files = {}
sizes = {}

def read_exact(n):
    data = b''
    while len(data) < n:
        chunk = inp.read(n - len(data))
        if not chunk:
            sys.exit(0)
        data += chunk
    return data

def send(kind, payload):
    out.write(struct.pack('>IB', len(payload) + 1, kind) + payload)
    out.flush()

def string(data):
    return struct.pack('>I', len(data)) + data

def status(rid, code, text=b''):
    return struct.pack('>II', rid, code) + string(text) + string(b'')

def take_string(body, at):
    n = struct.unpack_from('>I', body, at)[0]
    return body[at + 4:at + 4 + n], at + 4 + n

def flush_held():
    while held:
        send(*held.pop())

while True:
    if held and not select.select([inp], [], [], 0.05)[0]:
        flush_held()
    length = struct.unpack('>I', read_exact(4))[0]
    body = read_exact(length)
    kind = body[0]
    if kind == 1:
        send(2, struct.pack('>I', 3))
        continue
    rid = struct.unpack_from('>I', body, 1)[0]
    if kind == 16:
        send(104, struct.pack('>II', rid, 1) + string(b'/') + string(b'/') + struct.pack('>I', 0))
    elif kind == 3:
        path, at = take_string(body, 5)
        pflags = struct.unpack_from('>I', body, at)[0]
        flags = os.O_WRONLY | os.O_CREAT if pflags & 2 else os.O_RDONLY
        if pflags & 16:
            flags |= os.O_TRUNC
        try:
            fd = os.open(path, flags, 0o644)
        except OSError:
            send(101, status(rid, 2, b'No such file'))
            continue
        handle = b'h%d' % fd
        files[handle] = fd
        sizes[handle] = os.fstat(fd).st_size
        send(102, struct.pack('>I', rid) + string(handle))
    elif kind == 5:
        handle, at = take_string(body, 5)
        offset, asked = struct.unpack_from('>QI', body, at)
        reads += 1
        third = reads == 3
        if third and behaviour == b'refuse-third':
            send(101, status(rid, 4, refusal))
            continue
        if third and behaviour == b'silent':
            continue
        if behaviour == b'short':
            asked = min(asked, 10000)
        end = sizes[handle] // 2 if behaviour == b'shrunk' else sizes[handle]
        data = os.pread(files[handle], min(asked, max(0, end - offset)), offset)
        if third and behaviour == b'too-long':
            data += b'x' * (asked + 1 - len(data))
        if third and behaviour == b'empty-data':
            data = b''
        kind = 103
        answer = struct.pack('>I', rid) + string(data)
        if not data and behaviour != b'empty-data':
            kind, answer = 101, status(rid, 1, b'End of file')
        if third and behaviour == b'unknown-id':
            send(101, status(rid + 100000, 1))
        elif third and behaviour == b'wrong-kind':
            send(102, struct.pack('>I', rid) + string(b'h0'))
        elif behaviour == b'reversed':
            held.append((kind, answer))
        else:
            send(kind, answer)
    elif kind == 8:
        flush_held()
        handle, _ = take_string(body, 5)
        send(105, struct.pack('>IIQ', rid, 1, sizes[handle]))
    elif kind == 6:
        handle, at = take_string(body, 5)
        offset = struct.unpack_from('>Q', body, at)[0]
        data, _ = take_string(body, at + 8)
        writes += 1
        third = writes == 3
        if third and behaviour == b'refuse-third':
            send(101, status(rid, 4, refusal))
            continue
        os.pwrite(files[handle], data, offset)
        if third and behaviour == b'unknown-id':
            send(101, status(rid + 100000, 0))
        elif third and behaviour == b'wrong-kind':
            send(102, struct.pack('>I', rid) + string(b'h0'))
        elif behaviour == b'reversed':
            held.append((101, status(rid, 0)))
        else:
            send(101, status(rid, 0))
    elif kind == 4:
        flush_held()
        handle, _ = take_string(body, 5)
        os.close(files.pop(handle))
        send(101, status(rid, 0))
    elif kind in (7, 17):
        flush_held()
        path, _ = take_string(body, 5)
        try:
            size = os.stat(path).st_size
        except OSError:
            send(101, status(rid, 2, b'No such file'))
            continue
        send(105, struct.pack('>IIQ', rid, 1, size))
    else:
        flush_held()
        send(101, status(rid, 8, b'Unsupported'))
)PY";

}  // namespace

ScriptedSftpServer::ScriptedSftpServer() = default;

// Each call makes a fresh temporary folder. A null folder and a failed write give the same
// message.
bool ScriptedSftpServer::Prepare(QString* error) {
  m_dir = MakeTempDir(QStringLiteral("scripted-sftp"));
  if (!m_dir || !WriteFile(QDir(m_dir->path()).filePath(QStringLiteral("server.py")), kScript)) {
    if (error) *error = QStringLiteral("cannot write the scripted SFTP server");
    return false;
  }
  // Writes the default file here, so the script always finds a behaviour file even if a test never
  // calls SetBehaviour.
  SetBehaviour(TBehaviour::InOrder);
  return true;
}

// Needs a successful Prepare, since m_dir is dereferenced unchecked. The interpreter path is fixed
// rather than looked up.
QString ScriptedSftpServer::SubsystemCommand() const {
  const QDir dir(m_dir->path());
  return QStringLiteral("/usr/bin/python3 %1 %2")
      .arg(dir.filePath(QStringLiteral("server.py")), dir.filePath(QStringLiteral("behaviour")));
}

// Writes the name, a newline and the refusal text. For example, RefuseThird with "quota" writes
// "refuse-third\nquota". The script splits only at the first newline, so the refusal text may
// itself hold newlines. Only the refuse-third behaviour uses the text; an empty one gives a
// refusal with an empty message.
void ScriptedSftpServer::SetBehaviour(TBehaviour behaviour, const QByteArray& refusalText) {
  QByteArray name;
  switch (behaviour) {
    case TBehaviour::InOrder:
      name = "in-order";
      break;
    case TBehaviour::Reversed:
      name = "reversed";
      break;
    case TBehaviour::RefuseThird:
      name = "refuse-third";
      break;
    case TBehaviour::UnknownId:
      name = "unknown-id";
      break;
    case TBehaviour::WrongKind:
      name = "wrong-kind";
      break;
    case TBehaviour::Short:
      name = "short";
      break;
    case TBehaviour::Shrunk:
      name = "shrunk";
      break;
    case TBehaviour::TooLong:
      name = "too-long";
      break;
    case TBehaviour::EmptyData:
      name = "empty-data";
      break;
    case TBehaviour::Silent:
      name = "silent";
      break;
  }
  WriteFile(QDir(m_dir->path()).filePath(QStringLiteral("behaviour")), name + '\n' + refusalText);
}

}  // namespace testsupport
