/*
 * Copies bytes between a file and the process's standard streams in 64 KiB blocks, for the command
 * line's get and put. The output direction reads through QFile and writes with raw write calls,
 * ignoring SIGPIPE while it runs so that a vanished reader shows up as EPIPE and BrokenPipe. The
 * input direction polls standard input together with the optional interrupt descriptor, so a
 * signal ends even a read that would block. Both give Failed with a message in `error` (when
 * given) on any other failure.
 */
#include "cli/StandardStreams.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

// Block size for both directions; CopyStandardInputToFile allocates its buffer once at this size.
constexpr qint64 kBlock = 64 * 1024;

// While it lives, a write to a closed pipe fails with EPIPE instead of ending the process.
class TIgnoreBrokenPipe {
 public:
  TIgnoreBrokenPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // When sigaction fails, m_saved stays false and the destructor leaves the disposition alone.
    m_saved = ::sigaction(SIGPIPE, &ignore, &m_previous) == 0;
  }
  ~TIgnoreBrokenPipe() {
    if (m_saved) ::sigaction(SIGPIPE, &m_previous, nullptr);
  }
  TIgnoreBrokenPipe(const TIgnoreBrokenPipe&) = delete;
  TIgnoreBrokenPipe& operator=(const TIgnoreBrokenPipe&) = delete;

 private:
  struct sigaction m_previous {};
  bool m_saved = false;
};

QString ErrnoText() {
  return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

TStreamCopy CopyFileToStandardOutput(const QString& path, const std::function<bool()>& interrupted,
                                     QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return TStreamCopy::Failed;
  }
  // The guard lives until the function returns, so the previous SIGPIPE disposition comes back on
  // every exit path, including the early returns in the loop.
  const TIgnoreBrokenPipe guard;
  QByteArray block;
  for (;;) {
    if (interrupted && interrupted()) return TStreamCopy::Interrupted;
    block = file.read(kBlock);
    // An empty read ends the loop both at end of file and on a read error; the error check after
    // the loop tells them apart.
    if (block.isEmpty()) break;
    const char* data = block.constData();
    qint64 left = block.size();
    // A write may take fewer bytes than asked: of a 65536-byte block, a 40000-byte write leaves
    // 25536 for the next call.
    while (left > 0) {
      const ssize_t written = ::write(STDOUT_FILENO, data, size_t(left));
      if (written < 0) {
        // The interrupt is checked here too, so a signal during a write blocked on a slow reader
        // does not wait for the next block.
        if (errno == EINTR) {
          if (interrupted && interrupted()) return TStreamCopy::Interrupted;
          continue;
        }
        if (errno == EPIPE) return TStreamCopy::BrokenPipe;
        if (error) *error = QStringLiteral("cannot write to standard output: %1").arg(ErrnoText());
        return TStreamCopy::Failed;
      }
      data += written;
      left -= written;
    }
  }
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return TStreamCopy::Failed;
  }
  return TStreamCopy::Done;
}

TStreamCopy CopyStandardInputToFile(const QString& path, int interruptFd, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return TStreamCopy::Failed;
  }
  QByteArray block(kBlock, Qt::Uninitialized);
  for (;;) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {interruptFd, POLLIN, 0}};
    // With no interrupt descriptor only the first entry is passed; the timeout -1 waits without
    // limit.
    const int ready = ::poll(watched, interruptFd >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      if (error) *error = QStringLiteral("cannot read standard input: %1").arg(ErrnoText());
      return TStreamCopy::Failed;
    }
    // The interrupt is tested before standard input, so it wins even when data is also waiting.
    if (interruptFd >= 0 && (watched[1].revents & POLLIN) != 0) return TStreamCopy::Interrupted;
    // POLLHUP or POLLERR on standard input also pass here, and the read below then reports end of
    // input or the error.
    if (watched[0].revents == 0) continue;
    const ssize_t got = ::read(STDIN_FILENO, block.data(), size_t(block.size()));
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      if (error) *error = QStringLiteral("cannot read standard input: %1").arg(ErrnoText());
      return TStreamCopy::Failed;
    }
    // A read of 0 is the end of input, the normal finish.
    if (got == 0) break;
    if (file.write(block.constData(), got) != got) {
      if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
      return TStreamCopy::Failed;
    }
  }
  // QFile buffers writes, so a full disk may only show at this flush.
  if (!file.flush()) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return TStreamCopy::Failed;
  }
  return TStreamCopy::Done;
}
