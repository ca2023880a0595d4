#include "core/sftp/SftpReader.h"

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

// Below this a short answer is taken for the end of a piece, not for the server's limit.
constexpr uint32_t kSmallestChunk = 4 * 1024;
// length, type, id, data length: what a data answer adds to its bytes.
constexpr uint32_t kDataOverhead = 4 + 1 + 4 + 4;
// A status answer is id, code, message and language; anything longer is no such answer.
constexpr uint32_t kLongestStatus = 64 * 1024;
// Waits for answers in slices, so a silent server is noticed by the reader's own time-out.
constexpr int kWaitSliceMs = 100;

QString LostConnection(sftp_session sftp) {
  return QStringLiteral("Connection lost: %1").arg(QString::fromUtf8(ssh_get_error(sftp->session)));
}

}  // namespace

TSftpReader::TSftpReader(sftp_file_struct* file, qint64 offset, qint64 expected,
                         TSftpWatchdog::TState& watch, TSettings settings)
    : m_file(file),
      m_expected(expected),
      m_watch(watch),
      m_settings(settings),
      m_position(offset),
      m_requested(offset) {
  m_settings.Chunk = std::max(kSmallestChunk, m_settings.Chunk);
  m_settings.InFlight = std::max(1, m_settings.InFlight);
  m_settings.TimeoutMs = std::max(1, m_settings.TimeoutMs);
  m_chunk = m_settings.Chunk;
  // length, type, id, handle (length and bytes), offset, length.
  const auto handleSize = uint32_t(ssh_string_len(m_file->handle));
  m_packet.resize(4 + 1 + 4 + 4 + handleSize + 8 + 4);
  Put32(m_packet.data(), uint32_t(m_packet.size() - 4));
  m_packet[4] = char(SSH_FXP_READ);
  Put32(m_packet.data() + 9, handleSize);
  std::memcpy(m_packet.data() + 13, ssh_string_data(m_file->handle), handleSize);
  // Room for every answer that can be due at once: each read from the channel asks for that
  // much, which keeps the channel's window open that wide.
  const size_t due = size_t(m_settings.InFlight) * (m_settings.Chunk + kDataOverhead);
  m_in.resize(due + 4 + LongestAnswer());
}

uint32_t TSftpReader::LongestAnswer() const {
  // Room for an answer larger than asked for, so it can be told for what it is.
  return std::max(2 * m_settings.Chunk + kDataOverhead, kLongestStatus);
}

TSftpReader::~TSftpReader() {
  Drain();
}

void TSftpReader::Drain() {
  // What was asked for is answered before the channel is handed back; the bytes are dropped.
  if (!m_lost) {
    QElapsedTimer silent;
    silent.start();
    const auto waiting = [this] {
      return std::any_of(m_requests.begin(), m_requests.end(),
                         [](const TRequest& r) { return r.State == TState::Waiting; });
    };
    while (waiting()) {
      const quint64 before = m_bytesIn;
      if (!Receive(kWaitSliceMs) || !TakeAnswers()) break;
      if (m_bytesIn != before) {
        silent.restart();
      } else if (silent.elapsed() > m_settings.TimeoutMs) {
        Lose(QStringLiteral("no reply from the server in %1 s")
                 .arg((m_settings.TimeoutMs + 999) / 1000));
        break;
      }
    }
  }
  m_requests.clear();
  if (!m_ended && !m_failed) m_ended = true;
}

bool TSftpReader::Request() {
  // Past a known size one request more finds the end (or a file that grew).
  while (!m_ended && !m_failed && m_requests.size() < size_t(m_settings.InFlight) &&
         (m_expected < 0 || m_requested <= m_expected)) {
    // The last piece ends at the known size, so the request that finds the end goes out with
    // it: a small file takes one round trip, not two.
    uint32_t length = m_chunk;
    if (m_expected > m_requested)
      length = uint32_t(qMin<qint64>(m_chunk, m_expected - m_requested));
    if (!Send(m_requested, length, m_requests.end())) return false;
    m_requested += length;
  }
  return Flush();
}

bool TSftpReader::Flush() {
  // The requests go out together: one packet on the connection for many, not one each.
  if (m_outgoing.empty()) return !m_failed;
  sftp_session sftp = m_file->sftp;
  const auto total = uint32_t(m_outgoing.size());
  const int written = ssh_channel_write(sftp->channel, m_outgoing.data(), total);
  m_outgoing.clear();
  if (written != int(total)) return Lose(LostConnection(sftp));
  return !m_failed;
}

bool TSftpReader::Send(qint64 offset, uint32_t length, std::deque<TRequest>::iterator before) {
  sftp_session sftp = m_file->sftp;
  const uint32_t id = ++sftp->id_counter;
  char* at = m_packet.data();
  const size_t header = m_packet.size() - 8 - 4;
  Put32(at + 5, id);
  Put64(at + header, quint64(offset));
  Put32(at + header + 8, length);
  m_outgoing.insert(m_outgoing.end(), m_packet.begin(), m_packet.end());
  TRequest request;
  request.Id = id;
  request.Offset = offset;
  request.Length = length;
  if (!m_spare.empty()) {
    request.Data = std::move(m_spare.back());
    m_spare.pop_back();
  }
  m_requests.insert(before, std::move(request));
  return true;
}

bool TSftpReader::Receive(int waitMs) {
  sftp_session sftp = m_file->sftp;
  if (m_inStart > 0) {
    std::memmove(m_in.data(), m_in.data() + m_inStart, m_inEnd - m_inStart);
    m_inEnd -= m_inStart;
    m_inStart = 0;
  }
  // Asking for as much as the answers due hold opens the window that wide (see the class
  // comment); asking for more would make libssh send a window adjustment after every read,
  // a packet per file in a tree of small ones.
  size_t due = 0;
  for (const TRequest& request : m_requests)
    if (request.State == TState::Waiting) due += request.Length + kDataOverhead;
  const size_t held = m_inEnd - m_inStart;
  const auto room = uint32_t(std::min(
      m_in.size() - m_inEnd, std::max<size_t>(kDataOverhead, due > held ? due - held : 0)));
  const int got =
      ssh_channel_read_timeout(sftp->channel, m_in.data() + m_inEnd, room, 0, std::max(0, waitMs));
  if (got < 0) return Lose(LostConnection(sftp));
  if (got == 0) {
    if (ssh_channel_is_eof(sftp->channel) || ssh_channel_is_closed(sftp->channel))
      return Lose(QStringLiteral("Connection lost: the server closed the channel"));
    return true;
  }
  m_inEnd += size_t(got);
  m_bytesIn += quint64(got);
  return true;
}

bool TSftpReader::TakeAnswers() {
  while (m_inEnd - m_inStart >= 4) {
    const char* answer = m_in.data() + m_inStart;
    const uint32_t length = Get32(answer);
    // Type and id at least; no more than a whole request's bytes or a status.
    if (length < 1 + 4 || length > LongestAnswer())
      return Lose(QStringLiteral("The server sent an answer of %1 bytes to a read").arg(length));
    if (m_inEnd - m_inStart < 4 + size_t(length)) break;
    if (!TakeAnswer(answer, length)) return false;
    m_inStart += 4 + size_t(length);
    TSftpWatchdog::Touch(m_watch);
  }
  if (m_inStart == m_inEnd) m_inStart = m_inEnd = 0;
  return true;
}

bool TSftpReader::TakeAnswer(const char* answer, uint32_t length) {
  const auto type = quint8(answer[4]);
  const uint32_t id = Get32(answer + 5);
  const auto request = std::find_if(m_requests.begin(), m_requests.end(), [id](const TRequest& r) {
    return r.Id == id && r.State == TState::Waiting;
  });
  if (request == m_requests.end())
    return Lose(QStringLiteral("The server answered request %1, which was not sent").arg(id));
  if (type == SSH_FXP_STATUS) {
    if (length < 1 + 4 + 4) return Lose(QStringLiteral("The server sent a status without a code"));
    const uint32_t status = Get32(answer + 9);
    if (status == SSH_FX_EOF) {
      request->State = TState::End;
      return true;
    }
    QString message;
    if (length >= 1 + 4 + 4 + 4) {
      const uint32_t textLength = Get32(answer + 13);
      if (textLength <= length - 13)
        message = QString::fromUtf8(answer + 17, qsizetype(textLength));
    }
    // A read answered "done" has no bytes and no end: no less a refusal.
    request->State = TState::Refused;
    request->Status = status == SSH_FX_OK ? uint32_t(SSH_FX_FAILURE) : status;
    request->Message = message;
    return true;
  }
  if (type != SSH_FXP_DATA)
    return Lose(QStringLiteral("The server answered a read with a message of type %1").arg(type));
  if (length < kDataOverhead - 4)
    return Lose(QStringLiteral("The server sent data without a length"));
  const uint32_t size = Get32(answer + 9);
  if (size != length - (kDataOverhead - 4))
    return Lose(QStringLiteral("The server sent data whose length does not match its answer"));
  if (size > request->Length)
    return Lose(QStringLiteral("The server sent %1 bytes where %2 were asked for")
                    .arg(size)
                    .arg(request->Length));
  if (size == 0) {
    // No bytes and no end: asking again would go round for ever.
    request->State = TState::Refused;
    request->Status = SSH_FX_FAILURE;
    request->Message = QStringLiteral("the server sent no data and no end of the file");
    return true;
  }
  request->Data.assign(answer + 13, answer + 13 + size);
  request->Taken = 0;
  request->State = TState::Data;
  if (size < request->Length) {
    // The rest of the piece is asked for at once; later pieces are sized to what came.
    if (size >= kSmallestChunk) m_chunk = std::min(m_chunk, size);
    const qint64 restOffset = request->Offset + size;
    const uint32_t rest = request->Length - size;
    request->Length = size;
    if (!Send(restOffset, rest, std::next(request)) || !Flush()) return false;
  }
  return true;
}

bool TSftpReader::AwaitFirst() {
  QElapsedTimer silent;
  silent.start();
  while (m_requests.front().State == TState::Waiting) {
    const quint64 before = m_bytesIn;
    if (!Receive(kWaitSliceMs) || !TakeAnswers()) return false;
    if (m_bytesIn != before) {
      silent.restart();
    } else if (silent.elapsed() > m_settings.TimeoutMs) {
      return Lose(QStringLiteral("no reply from the server in %1 s")
                      .arg((m_settings.TimeoutMs + 999) / 1000));
    }
  }
  return true;
}

qint64 TSftpReader::Read(char* data, qint64 capacity) {
  for (;;) {
    if (m_failed) return -1;
    if (m_ended) return 0;
    if (!Request()) return -1;
    if (m_requests.empty()) {
      m_ended = true;
      return 0;
    }
    if (!Receive(0) || !TakeAnswers() || !AwaitFirst()) return -1;
    TRequest& first = m_requests.front();
    switch (first.State) {
      case TState::Waiting:
        continue;
      case TState::End:
        m_requests.pop_front();
        Drain();
        m_ended = true;
        return 0;
      case TState::Refused:
        // Refused where the bytes given out stop; the session is still in step.
        m_status = first.Status;
        m_serverMessage = first.Message;
        m_error = m_serverMessage;
        m_failed = true;
        m_requests.pop_front();
        Drain();
        return -1;
      case TState::Data:
        break;
    }
    const size_t left = first.Data.size() - first.Taken;
    const size_t count = size_t(std::min<qint64>(capacity, qint64(left)));
    std::memcpy(data, first.Data.data() + first.Taken, count);
    first.Taken += count;
    m_position += qint64(count);
    if (first.Taken == first.Data.size()) {
      m_spare.push_back(std::move(first.Data));
      m_requests.pop_front();
    }
    return qint64(count);
  }
}

bool TSftpReader::Lose(const QString& error) {
  if (!m_failed) m_error = error;
  m_failed = true;
  m_lost = true;
  return false;
}
