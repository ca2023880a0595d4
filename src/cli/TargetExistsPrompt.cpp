/*
 * Answers "the target exists, what now" for the command line. It builds the fact, prompt and
 * failure texts, and parses typed replies against one key table. TTargetExistsPrompt::Answer
 * checks its state in a fixed order: an earlier cancel, a standing mode, an answer remembered as
 * holding for all files, and only then the terminal. Once canceled, every later question gets
 * Cancel for all files without asking.
 */
#include "cli/TargetExistsPrompt.h"

#include <QStringList>

#include "cli/TerminalOutput.h"
#include "core/common/ControlChars.h"

namespace {

// One row per answer, with its single letter, its full word and the choice; both reply forms are
// looked up here.
struct Key {
  char Letter;
  const char* Word;
  TTargetExistsChoice Choice;
};

// The letters and the words are all distinct, so at most one row matches a reply; rename takes 'e'
// because 'r' is resume.
constexpr Key kKeys[] = {
    {'o', "overwrite", TTargetExistsChoice::Overwrite},
    {'n', "newer", TTargetExistsChoice::OverwriteIfNewer},
    {'d', "different", TTargetExistsChoice::OverwriteIfSizeDiffers},
    {'r', "resume", TTargetExistsChoice::Resume},
    {'e', "rename", TTargetExistsChoice::Rename},
    {'s', "skip", TTargetExistsChoice::Skip},
    {'c', "cancel", TTargetExistsChoice::Cancel},
};

// A negative size or an invalid time prints as unknown, for example "12 bytes, time unknown".
QString FactsText(const TTargetFileFacts& facts) {
  QStringList parts;
  parts << (facts.Size >= 0 ? QStringLiteral("%1 bytes").arg(facts.Size)
                            : QStringLiteral("size unknown"));
  parts << (facts.Modified.isValid()
                ? facts.Modified.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                : QStringLiteral("time unknown"));
  return parts.join(QStringLiteral(", "));
}

}  // namespace

QString TargetExistsFactsText(const TTargetExistsQuestion& question) {
  return QStringLiteral("%1 file %2 exists (%3); the new one: %4")
      .arg(question.TargetIsRemote ? QStringLiteral("remote") : QStringLiteral("local"),
           EscapedControls(question.Target), FactsText(question.TargetFacts),
           FactsText(question.SourceFacts));
}

// The resume key appears only when the question allows it; the prompt ends in "[s] " because an
// empty reply means skip.
QString TargetExistsPromptText(const TTargetExistsQuestion& question) {
  return TargetExistsFactsText(question) +
         QStringLiteral(
             "\n  [o]verwrite, [n]ewer, [d]ifferent size, %1r[e]name, [s]kip, "
             "[c]ancel (capital letter: all files) [s] ")
             .arg(question.CanResume ? QStringLiteral("[r]esume, ") : QString());
}

QString TargetExistsFailText(const TTargetExistsQuestion& question) {
  return QStringLiteral(
             "%1 file %2 exists; use --if-exists "
             "overwrite|newer|different|resume|rename|skip to choose")
      .arg(question.TargetIsRemote ? QStringLiteral("remote") : QStringLiteral("local"),
           EscapedControls(question.Target));
}

std::optional<TTargetExistsAnswer> ParseTargetExistsReply(const QString& reply, bool canResume) {
  // simplified trims the reply and collapses runs of whitespace, so "  n   ALL " becomes "n ALL"
  // and splitting on one space is exact.
  const QString text = reply.simplified();
  // An empty reply skips this file only.
  if (text.isEmpty()) return TTargetExistsAnswer{TTargetExistsChoice::Skip, false};
  const QStringList words = text.split(QLatin1Char(' '));
  if (words.size() > 2) return std::nullopt;
  const bool all = words.size() == 2;
  if (all && words.at(1).compare(QLatin1String("all"), Qt::CaseInsensitive) != 0)
    return std::nullopt;
  const QString& first = words.at(0);
  for (const Key& key : kKeys) {
    // Example: "O" gives Overwrite for all files, "o all" does too, and "overwrite" or "o" applies
    // to this file only.
    TTargetExistsAnswer answer{key.Choice, all};
    if (first.size() == 1) {
      const QChar c = first.at(0);
      if (c.toLower() != QLatin1Char(key.Letter)) continue;
      answer.ApplyToAll = all || c.isUpper();
    } else if (first.compare(QLatin1String(key.Word), Qt::CaseInsensitive) != 0) {
      continue;
    }
    // A resume that cannot be done rejects the whole reply, so Answer asks again.
    if (key.Choice == TTargetExistsChoice::Resume && !canResume) return std::nullopt;
    return answer;
  }
  return std::nullopt;
}

TTargetExistsPrompt::TTargetExistsPrompt(TTargetExistsChoice mode, int interruptFd,
                                         TTerminalOutput& out)
    : m_mode(mode), m_interruptFd(interruptFd), m_out(out) {}

TTargetExistsAnswer TTargetExistsPrompt::Answer(const TTargetExistsQuestion& question) {
  // After a cancel, every later question is answered Cancel for all files without asking.
  if (m_canceled) return {TTargetExistsChoice::Cancel, true};
  if (m_mode != TTargetExistsChoice::Ask) {
    // Fail mode prints the hint for each file and fails that file only.
    if (m_mode == TTargetExistsChoice::Fail) m_out.Error(TargetExistsFailText(question));
    return {m_mode, false};
  }
  const TTargetExistsChoice remembered = m_memory.Current();
  // An earlier answer held by m_memory settles the question without asking.
  if (remembered != TTargetExistsChoice::Ask) return {remembered, true};
  // Clears any progress bar so that the prompt starts on an empty row.
  m_out.EndProgress();
  for (;;) {
    QString line;
    switch (
        TTerminalOutput::ReadLine(TargetExistsPromptText(question), true, m_interruptFd, line)) {
      case TTerminalOutput::TRead::NoTerminal:
        m_out.Error(QStringLiteral("%1: no terminal to ask").arg(TargetExistsFailText(question)));
        return {TTargetExistsChoice::Fail, false};
      case TTerminalOutput::TRead::End:
      case TTerminalOutput::TRead::Interrupted:
        // End of input or a signal counts as cancel, and the cancel sticks for the rest of the
        // run.
        m_canceled = true;
        return {TTargetExistsChoice::Cancel, true};
      case TTerminalOutput::TRead::Line:
        break;
    }
    const std::optional<TTargetExistsAnswer> answer =
        ParseTargetExistsReply(line, question.CanResume);
    if (!answer) {
      // The quoted reply is cut to 40 characters, and Error escapes its control characters; the
      // loop then asks again.
      m_out.Error(QStringLiteral("\"%1\" is none of the keys").arg(line.left(40)));
      continue;
    }
    if (answer->Choice == TTargetExistsChoice::Cancel) m_canceled = true;
    // Every accepted answer is passed on; Current on m_memory decides whether it settles later
    // questions.
    m_memory.Remember(*answer);
    return *answer;
  }
}
