/*
 * Gives an upload the bytes of a source file through Pull, opening the source reader only when the
 * first Pull comes, at the offset it asks for, and holding every chunk to the expected size when
 * one is known. Each failure goes through Refuse, which keeps the message and sets m_failed so
 * every later Pull returns it at once. After the upload, Finish reads one more byte to find a
 * source longer than what was sent.
 */
#include "core/carrier/RelaySource.h"

#include <QCoreApplication>
#include <utility>

TRelaySource::TRelaySource(IRemoteSession& session, QString path, qint64 expectedSize)
    : m_session(session), m_path(std::move(path)), m_expected(expectedSize) {}

// Returns -1 so Pull can end with `return Refuse(...)`; dropping the reader here means no later
// Pull reads on after a refusal.
qint64 TRelaySource::Refuse(const QString& error, QString* out) {
  m_failed = true;
  m_error = error;
  if (out) *out = error;
  m_reader.reset();
  return -1;
}

// An empty session error gets a generic message naming the path, so Error() is never empty once
// Failed() is true.
qint64 TRelaySource::SessionFailed(QString* out) {
  const TSessionOutcome& outcome = m_session.Outcome();
  m_aborted = outcome.Result == ftpResultAborted;
  return Refuse(
      outcome.Error.isEmpty()
          ? QCoreApplication::translate("TRelaySource", "%1: the source failed").arg(m_path)
          : outcome.Error,
      out);
}

qint64 TRelaySource::Pull(qint64 offset, char* data, qint64 capacity, QString* error) {
  if (m_failed) {
    if (error) *error = m_error;
    return -1;
  }
  if (!m_reader) {
    // Once the source has ended, it is not opened again: every later Pull reports end (0).
    if (m_ended) return 0;
    // Expected 1000 with offset 1200 is refused; offset 1000 is allowed and opens the source at
    // its end.
    if (m_expected >= 0 && offset > m_expected) {
      return Refuse(QCoreApplication::translate("TRelaySource",
                                                "cannot resume: the target holds %1 bytes, more "
                                                "than the source's %2")
                        .arg(offset)
                        .arg(m_expected),
                    error);
    }
    m_reader = m_session.OpenRead(m_path, offset, m_expected);
    if (!m_reader) return SessionFailed(error);
  } else if (offset != m_reader->Position()) {
    return Refuse(QCoreApplication::translate("TRelaySource",
                                              "the relay asked for byte %1, the source is at %2")
                      .arg(offset)
                      .arg(m_reader->Position()),
                  error);
  }
  const qint64 got = m_reader->Read(data, capacity);
  if (got < 0) return SessionFailed(error);
  if (got == 0) {
    m_ended = true;
    m_reader.reset();
    // Expected 1000, ending with offset 800: the source is short.
    if (m_expected >= 0 && offset < m_expected) {
      return Refuse(QCoreApplication::translate("TRelaySource",
                                                "transfer incomplete: the source ended after %1 "
                                                "of %2 bytes")
                        .arg(offset)
                        .arg(m_expected),
                    error);
    }
    return 0;
  }
  // Expected 1000, offset 990, got 20: 1010 is past the end, and the bytes already in `data` are
  // refused with -1.
  if (m_expected >= 0 && offset + got > m_expected) {
    return Refuse(QCoreApplication::translate("TRelaySource",
                                              "transfer too long: the source holds more than "
                                              "%1 bytes")
                      .arg(m_expected),
                  error);
  }
  return got;
}

bool TRelaySource::Finish() {
  if (m_failed) return false;
  if (m_reader) {
    char probe[1];
    // A 0 here means the source ended exactly where the upload stopped. A byte that Pull has not
    // already refused fails the relay below; a read error has already been recorded by Pull.
    const qint64 got = Pull(m_reader->Position(), probe, sizeof probe, nullptr);
    if (got != 0 && !m_failed) {
      Refuse(QCoreApplication::translate("TRelaySource",
                                         "transfer too long: the source holds more than %1 bytes")
                 .arg(m_reader ? m_reader->Position() : m_expected),
             nullptr);
    }
  }
  m_reader.reset();
  return !m_failed;
}
