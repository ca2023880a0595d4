#pragma once

#include <QByteArray>
#include <QtGlobal>

// Said (after "! ") when a resume is asked for a text transfer, which starts again instead.
inline constexpr char kTextNoResumeText[] =
    "Text transfers cannot resume; starting again from the beginning";

// Line ends of type A (text) transfers: CR LF on the wire, LF in local files. The two
// directions are exact inverses: a local LF becomes CR LF, and only CR LF becomes LF again,
// so a lone CR (and a local CR LF, which travels as CR CR LF) comes back as it went.
class TTextLineEnds {
 public:
  // Wire text to local text, block by block: a CR at the end of a block waits for the next
  // one, whose first byte may be the LF of the same line end.
  void ToLocal(const char* data, qint64 size, QByteArray& out);
  // The end of the transfer: a CR still held back was a lone one.
  void FinishToLocal(QByteArray& out);
  // Local text to wire text; needs no state, as only LF is looked at.
  static void ToWire(const char* data, qint64 size, QByteArray& out);
  void Reset() { m_heldCr = false; }

 private:
  bool m_heldCr = false;
};
