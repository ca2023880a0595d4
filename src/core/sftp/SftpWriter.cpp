/*
 * Sends many SFTP write requests for one remote file over the session's channel at once, and
 * matches the status answers to them. Bytes are gathered straight into a prebuilt packet after its
 * header. When a chunk fills, SendPending first waits in Await until fewer requests are
 * outstanding, then stamps the id, offset and length and writes the packet. Receive appends raw
 * channel bytes to m_in, and TakeAnswers cuts complete answers out of it and settles the matching
 * requests. The first end reason set sticks; Lose also marks the channel out of step, and after
 * that no more answers are awaited.
 */
#include "core/sftp/SftpWriter.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstring>

#include "core/sftp/SftpWire.h"

#include <libssh/libssh.h>
#include <libssh/sftp.h>

using sftpwire::Get32;
using sftpwire::Put32;
using sftpwire::Put64;

namespace {

// An answer to a write is a status: id, code, message and language. Anything this long is no
// such answer.
constexpr uint32_t kLongestAnswer = 64 * 1024;
// Waits for answers in slices, so a silent server is noticed by the writer's own time-out.
constexpr int kWaitSliceMs = 100;
// One read from the channel takes at most this much; Receive appends it to m_in, so an answer
// split across reads is joined there.
constexpr size_t kReceiveBlock = 16 * 1024;

}  // namespace

TSftpWriter::TSftpWriter(sftp_file_struct* file, qint64 offset, const std::atomic<bool>& abort,
                         TSftpWatchdog::TState& watch, TSettings settings)
    : m_file(file), m_abort(abort), m_watch(watch), m_settings(settings), m_offset(offset) {
  // Clamped so a zero setting cannot give empty requests, a window that never opens, or a time-out
  // that fires at once.
  m_settings.Chunk = std::max<uint32_t>(1, m_settings.Chunk);
  m_settings.InFlight = std::max(1, m_settings.InFlight);
  m_settings.TimeoutMs = std::max(1, m_settings.TimeoutMs);
  // length, type, id, handle (length and bytes), offset, data length; the data follows.
  const auto handleSize = uint32_t(ssh_string_len(m_file->handle));
  // With a 4-byte handle this is 4+1+4+4+4+8+4 = 29 bytes; the offset field then sits at 17 and
  // the data length at 25, which are headerSize-12 and headerSize-4 as SendPending writes them.
  m_headerSize = 4 + 1 + 4 + 4 + handleSize + 8 + 4;
  m_packet.resize(m_headerSize + m_settings.Chunk);
  // Type, handle length and handle are the same in every request, so they are written once here;
  // the length, id, offset and data length are stamped for each request in SendPending.
  m_packet[4] = char(SSH_FXP_WRITE);
  Put32(m_packet.data() + 9, handleSize);
  std::memcpy(m_packet.data() + 13, ssh_string_data(m_file->handle), handleSize);
  m_outstanding.reserve(size_t(m_settings.InFlight));
}

// The source writes straight into the packet after the header, so the bytes are not copied again;
// a short read leaves room for the next call to fill.
TSftpWriter::TEnd TSftpWriter::Run(const TSource& source, const std::function<void()>& afterBlock) {
  while (m_end == TEnd::Running) {
    if (m_abort.load(std::memory_order_relaxed)) return Stop(TEnd::Aborted);
    const qint64 room = qint64(m_settings.Chunk - m_pendingSize);
    QString error;
    const qint64 got =
        source(Position(), m_packet.data() + m_headerSize + m_pendingSize, room, &error);
    // A count above room cannot be placed in the chunk, so it ends the writer like a failed
    // source.
    if (got < 0 || got > room) {
      m_error = got < 0 ? error : QStringLiteral("the source gave more than was asked for");
      return Stop(TEnd::SourceFailed);
    }
    // End of the source: Finish sends the partial last chunk and waits for every answer.
    if (got == 0) return Finish();
    m_pendingSize += size_t(got);
    // A full chunk is sent at once; when SendPending returns false, m_end is already set, and Stop
    // then reads the answers still due.
    if (m_pendingSize == m_settings.Chunk && !SendPending()) break;
    if (afterBlock) afterBlock();
  }
  return Stop(m_end);
}

bool TSftpWriter::Write(const char* data, qint64 size) {
  while (size > 0) {
    if (m_end != TEnd::Running) return false;
    // Copies only as much as fits the current chunk: with Chunk 32768 and 30000 pending, a
    // 10000-byte call takes 2768, sends the chunk, then puts the other 7232 into the next one.
    const size_t take = size_t(std::min<qint64>(size, qint64(m_settings.Chunk - m_pendingSize)));
    std::memcpy(m_packet.data() + m_headerSize + m_pendingSize, data, take);
    m_pendingSize += take;
    data += take;
    size -= qint64(take);
    // Ended by this request or an answer: the answers still due are read before saying so.
    if (m_pendingSize == m_settings.Chunk && !SendPending()) {
      Stop(m_end);
      return false;
    }
  }
  return m_end == TEnd::Running;
}

TSftpWriter::TEnd TSftpWriter::Finish() {
  // m_end is checked again after Await because a refusal arrives through TakeAnswers, which sets
  // Refused while Await still returns true; on success libssh's own file offset is moved past the
  // written bytes.
  if (m_end == TEnd::Running && SendPending() && Await(1) && m_end == TEnd::Running) {
    m_end = TEnd::Done;
    m_file->offset = quint64(m_offset);
  }
  return Stop(m_end);
}

TSftpWriter::TEnd TSftpWriter::Stop(TEnd why) {
  if (m_end == TEnd::Running) m_end = why;
  // What was not sent is dropped; what was sent is answered before the channel is handed back.
  m_pendingSize = 0;
  // Await(1) waits until nothing is outstanding; after Lose the channel is out of step, so there
  // is nothing worth waiting for.
  if (!m_lost) Await(1);
  return m_end;
}

bool TSftpWriter::SendPending() {
  if (m_end != TEnd::Running) return false;
  if (m_pendingSize == 0) return true;
  // Await(InFlight) returns once fewer than InFlight requests are outstanding, for example at most
  // 63 of 64, so with this one at most InFlight are in flight; an answer taken there may end the
  // writer with Refused, hence the second check.
  if (!Await(size_t(m_settings.InFlight)) || m_end != TEnd::Running) return false;
  sftp_session sftp = m_file->sftp;
  // The id comes from the session's own counter, so later libssh requests on the session do not
  // reuse it.
  const uint32_t id = ++sftp->id_counter;
  const auto total = uint32_t(m_headerSize + m_pendingSize);
  // The length field counts everything after itself.
  Put32(m_packet.data(), total - 4);
  Put32(m_packet.data() + 5, id);
  Put64(m_packet.data() + m_headerSize - 12, quint64(m_offset));
  Put32(m_packet.data() + m_headerSize - 4, uint32_t(m_pendingSize));
  const int written = ssh_channel_write(sftp->channel, m_packet.data(), total);
  // A packet sent in part leaves the channel out of step for good. On a connection still up,
  // libssh gave up waiting for the server to take more (its window stayed shut).
  if (written != int(total)) {
    if (written >= 0 && ssh_is_connected(sftp->session) && !ssh_channel_is_closed(sftp->channel) &&
        !ssh_channel_is_eof(sftp->channel))
      return Lose(TEnd::TimedOut, QStringLiteral("no reply from the server in %1 s")
                                      .arg((m_settings.TimeoutMs + 999) / 1000));
    return Lose(
        TEnd::Broken,
        QStringLiteral("Connection lost: %1").arg(QString::fromUtf8(ssh_get_error(sftp->session))));
  }
  // Offset and length are kept so an answer can be added to Confirmed or, when refused, reported
  // through RefusedAt.
  m_outstanding.push_back({id, m_offset, uint32_t(m_pendingSize)});
  m_offset += qint64(m_pendingSize);
  m_pendingSize = 0;
  return true;
}

bool TSftpWriter::Await(size_t limit) {
  // A non-waiting read first takes any answers already there, so no wait slice is spent when there
  // is room already.
  if (!Receive(0) || !TakeAnswers()) return false;
  QElapsedTimer silent;
  silent.start();
  while (m_outstanding.size() >= limit) {
    const size_t before = m_outstanding.size();
    if (!Receive(kWaitSliceMs) || !TakeAnswers()) return false;
    // The time-out counts silence, not total time: each answer restarts it, so a slow but steady
    // server is not cut.
    if (m_outstanding.size() < before) {
      silent.restart();
    } else if (silent.elapsed() > m_settings.TimeoutMs) {
      return Lose(TEnd::TimedOut, QStringLiteral("no reply from the server in %1 s")
                                      .arg((m_settings.TimeoutMs + 999) / 1000));
    }
  }
  return true;
}

bool TSftpWriter::Receive(int waitMs) {
  sftp_session sftp = m_file->sftp;
  char buffer[kReceiveBlock];
  int got = 0;
  if (waitMs <= 0) {
    // ssh_channel_poll returns the bytes ready without blocking, SSH_EOF once the remote side sent
    // EOF, or a negative error.
    const int available = ssh_channel_poll(sftp->channel, 0);
    if (available == 0) return true;
    if (available == SSH_EOF)
      return Lose(TEnd::Broken, QStringLiteral("Connection lost: the server closed the channel"));
    if (available < 0)
      return Lose(TEnd::Broken, QStringLiteral("Connection lost: %1")
                                    .arg(QString::fromUtf8(ssh_get_error(sftp->session))));
    got = ssh_channel_read(sftp->channel, buffer,
                           uint32_t(std::min<size_t>(size_t(available), sizeof buffer)), 0);
  } else {
    // Waits up to waitMs for data; 0 bytes back means the wait ran out, unless the channel has
    // ended, which the check below tells apart.
    got = ssh_channel_read_timeout(sftp->channel, buffer, uint32_t(sizeof buffer), 0, waitMs);
  }
  if (got < 0)
    return Lose(
        TEnd::Broken,
        QStringLiteral("Connection lost: %1").arg(QString::fromUtf8(ssh_get_error(sftp->session))));
  if (got == 0) {
    if (ssh_channel_is_eof(sftp->channel) || ssh_channel_is_closed(sftp->channel))
      return Lose(TEnd::Broken, QStringLiteral("Connection lost: the server closed the channel"));
    return true;
  }
  m_in.insert(m_in.end(), buffer, buffer + got);
  return true;
}

bool TSftpWriter::TakeAnswers() {
  size_t taken = 0;
  // Loops over complete answers in m_in; a partial one is left for the next Receive, and all taken
  // bytes are erased together at the end.
  while (m_in.size() - taken >= 4) {
    const char* answer = m_in.data() + taken;
    const uint32_t length = Get32(answer);
    // Type and id, then the status code.
    if (length < 1 + 4 + 4 || length > kLongestAnswer)
      return Lose(TEnd::Broken,
                  QStringLiteral("The server sent an answer of %1 bytes to a write").arg(length));
    if (m_in.size() - taken < 4 + size_t(length)) break;
    const auto type = quint8(answer[4]);
    const uint32_t id = Get32(answer + 5);
    if (type != SSH_FXP_STATUS)
      return Lose(
          TEnd::Broken,
          QStringLiteral("The server answered a write with a message of type %1").arg(type));
    // Answers may come in any order, so the request is looked up by id rather than taken from the
    // front.
    const auto request = std::find_if(m_outstanding.begin(), m_outstanding.end(),
                                      [id](const TRequest& r) { return r.Id == id; });
    if (request == m_outstanding.end())
      return Lose(TEnd::Broken,
                  QStringLiteral("The server answered request %1, which was not sent").arg(id));
    const uint32_t status = Get32(answer + 9);
    if (status == SSH_FX_OK) {
      m_confirmed += request->Length;
    } else if (m_refusedAt < 0) {
      // The first refusal is the one to report; later ones follow from it.
      m_status = status;
      m_refusedAt = request->Offset;
      // The message's length field exists only when at least 13 bytes follow the length field; the
      // text starts at byte 17 and is read only when its stated length fits in the remaining
      // length - 13 bytes.
      if (length >= 1 + 4 + 4 + 4) {
        const uint32_t textLength = Get32(answer + 13);
        if (textLength <= length - 13)
          m_serverMessage = QString::fromUtf8(answer + 17, qsizetype(textLength));
      }
      if (m_end == TEnd::Running) m_end = TEnd::Refused;
    }
    m_outstanding.erase(request);
    taken += 4 + size_t(length);
    // Every answer, a refusal included, tells the watchdog that the server is alive.
    TSftpWatchdog::Touch(m_watch);
  }
  m_in.erase(m_in.begin(), m_in.begin() + std::ptrdiff_t(taken));
  return true;
}

// Only the first end reason and error are kept; m_lost makes Clean false and keeps Stop from
// waiting on a channel that is out of step.
bool TSftpWriter::Lose(TEnd why, const QString& error) {
  if (m_end == TEnd::Running) {
    m_end = why;
    m_error = error;
  }
  m_lost = true;
  return false;
}
