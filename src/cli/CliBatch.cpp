/*
 * Turns a batch file into checked commands before any of them runs. ReadBatchFile reads a file or
 * standard input into bytes, stopping at most one byte past kMaxBatchBytes so that ParseBatch can
 * reject an oversized input. ParseBatch cuts the bytes into LF lines, rejects NUL, CR and bad
 * UTF-8, skips blanks and '#' comments, and turns a leading '-' into KeepGoing. It hands each line
 * to SplitShellWords and then ParseLineCommand, which takes the command's own options (mirror's
 * through MirrorLineOption) and ends with CheckCliCommand in batch mode.
 */
#include "cli/CliBatch.h"

#include <QFile>
#include <QStringDecoder>
#include <cstdio>
#include <utility>

// One pass over the line with a three-state quote machine: `word` collects the current word, and
// `inWord` records that a word has begun even while it is still empty.
bool SplitShellWords(const QString& line, QStringList& words, QString* error) {
  enum class TQuote { None, Single, Double } quote = TQuote::None;
  QString word;
  bool inWord = false;  // '' makes an empty word
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    switch (quote) {
      case TQuote::None:
        // Unquoted blanks end a word, and a run of blanks adds nothing because inWord is already
        // false after the first: "a  b" gives two words.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
          if (inWord) words << word;
          word.clear();
          inWord = false;
        } else if (c == QLatin1Char('\'')) {
          quote = TQuote::Single;
          // Setting inWord when a quote opens is what makes a lone '' an empty word while x''
          // stays just "x".
          inWord = true;
        } else if (c == QLatin1Char('"')) {
          quote = TQuote::Double;
          inWord = true;
        } else if (c == QLatin1Char('\\')) {
          // A backslash with nothing after it has nothing to escape, so the line is refused
          // instead of keeping the backslash.
          if (i + 1 >= line.size()) {
            if (error) *error = QStringLiteral("the line ends with a backslash");
            return false;
          }
          word += line.at(++i);
          inWord = true;
        } else {
          word += c;
          inWord = true;
        }
        break;
      case TQuote::Single:
        // Inside single quotes only the closing quote counts; a backslash is kept as written.
        if (c == QLatin1Char('\''))
          quote = TQuote::None;
        else
          word += c;
        break;
      case TQuote::Double:
        if (c == QLatin1Char('"')) {
          quote = TQuote::None;
        } else if (c == QLatin1Char('\\') && i + 1 < line.size() &&
                   QStringLiteral("\"\\$`").contains(line.at(i + 1))) {
          word += line.at(++i);
        } else {
          word += c;
        }
        break;
    }
  }
  if (quote != TQuote::None) {
    if (error) {
      *error = quote == TQuote::Single ? QStringLiteral("a ' quote is not closed")
                                       : QStringLiteral("a \" quote is not closed");
    }
    return false;
  }
  // The last word has no blank after it, so it is added here.
  if (inWord) words << word;
  return true;
}

bool ReadBatchFile(const QString& path, QByteArray& text, QString* error) {
  QFile file;
  const bool standardInput = IsStandardStream(path);
  // "-" reads the process's standard input through QFile instead of opening a file by that name.
  const bool opened = standardInput ? file.open(stdin, QIODevice::ReadOnly)
                                    : (file.setFileName(path), file.open(QIODevice::ReadOnly));
  if (!opened) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return false;
  }
  text.clear();
  // Standard input may be endless: read no more than it takes to know it is too much.
  while (text.size() <= kMaxBatchBytes) {
    // Each read asks only for what would bring the total to kMaxBatchBytes + 1; with 1 MiB already
    // read, the request is for 1 byte.
    const QByteArray chunk = file.read(kMaxBatchBytes + 1 - text.size());
    // An empty chunk means end of input or a read error; the check below tells them apart.
    if (chunk.isEmpty()) break;
    text += chunk;
  }
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

namespace {

// Takes mirror's option at rest[i] (and its value, moving i past it) into `mirror`; false when
// the word is none of them. A missing or bad value sets `error` and returns true.
bool MirrorLineOption(const QStringList& rest, qsizetype& i, TCliMirrorOptions& mirror,
                      QString* error) {
  const QString& word = rest.at(i);
  // Flag options map to the bool members they set, so adding a flag needs only a row here.
  const std::pair<const char*, bool TCliMirrorOptions::*> switches[] = {
      {"--reverse", &TCliMirrorOptions::Reverse},
      {"--delete", &TCliMirrorOptions::Delete},
      {"--only-newer", &TCliMirrorOptions::OnlyNewer},
      {"--size-only", &TCliMirrorOptions::SizeOnly},
  };
  for (const auto& [name, field] : switches) {
    if (word != QLatin1String(name)) continue;
    mirror.*field = true;
    return true;
  }
  // A value comes as "--include=MASK" or as the next word; a bare option at the end of the line
  // goes on with an empty value, which fails below.
  for (const char* name : {"--include", "--exclude", "--parallel"}) {
    const QString option = QString::fromLatin1(name);
    QString value;
    if (word.startsWith(option + QLatin1Char('='))) {
      value = word.mid(option.size() + 1);
    } else if (word == option && i + 1 < rest.size()) {
      value = rest.at(++i);
    } else if (word != option) {
      continue;
    }
    const auto fail = [&](const QString& why) {
      if (error) *error = why;
      return true;
    };
    // Only 1 to 16 pass, so "0", "17" and "x" all fail.
    if (option == QLatin1String("--parallel")) {
      bool ok = false;
      const int n = value.toInt(&ok);
      if (!ok || n < 1 || n > 16)
        return fail(QStringLiteral("--parallel needs a number from 1 to 16"));
      mirror.Parallel = n;
    } else if (value.isEmpty()) {
      return fail(QStringLiteral("%1 needs a MASK (mirror)").arg(option));
    } else {
      (option == QLatin1String("--include") ? mirror.Include : mirror.Exclude) << value;
    }
    return true;
  }
  return false;
}

// The command and its own options from the words of a line; options anywhere before "--".
bool ParseLineCommand(const QStringList& words, TCliCommand& command, QString* error) {
  // `words` is never empty here: ParseBatch refuses an empty line first.
  command.Command = words.first();
  bool options = true;
  // Counts -l, -1 and --json, so two of them fail even when it is the same one twice.
  int listForms = 0;
  const bool mirror = command.Command == QLatin1String("mirror");
  const QStringList rest = words.mid(1);
  for (qsizetype i = 0; i < rest.size(); ++i) {
    const QString& word = rest.at(i);
    QString why;
    // mirror's options are tried first; a match that leaves `why` set had a missing or bad value.
    if (options && mirror && MirrorLineOption(rest, i, command.Mirror, &why)) {
      if (!why.isEmpty()) {
        if (error) *error = why;
        return false;
      }
    } else if (options && word == QLatin1String("--")) {
      options = false;
    } else if (options && word == QLatin1String("-r")) {
      // -r, -R and --dry-run are taken for any command here; CheckCliCommand then decides whether
      // they fit it.
      command.RemoveRecursive = true;
    } else if (options && word == QLatin1String("-R")) {
      command.Recursive = true;
    } else if (options && word == QLatin1String("--dry-run")) {
      command.DryRun = true;
    } else if (options && command.Command == QLatin1String("ls") &&
               (word == QLatin1String("-l") || word == QLatin1String("-1") ||
                word == QLatin1String("--json"))) {
      if (++listForms > 1) {
        if (error) *error = QStringLiteral("use one of -l, -1 and --json");
        return false;
      }
      command.ListForm = word == QLatin1String("-1")       ? TCliListForm::Names
                         : word == QLatin1String("--json") ? TCliListForm::Json
                                                           : TCliListForm::Long;
    } else if (options && word.size() > 1 && word.startsWith(QLatin1Char('-'))) {
      if (error) {
        *error = QStringLiteral("unknown option %1 (options of the run go on the command line)")
                     .arg(word);
      }
      return false;
    } else {
      // After "--" every word is an argument, even one starting with '-'.
      command.Args << word;
    }
  }
  // inBatch is true, which is what lets cd and lcd through.
  return CheckCliCommand(command, true, error);
}

}  // namespace

bool ParseBatch(const QByteArray& text, const QString& name, QList<TCliBatchLine>& lines,
                QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  // This catches the limit + 1 bytes that ReadBatchFile stops at.
  if (text.size() > kMaxBatchBytes)
    return fail(QStringLiteral("%1 is larger than 1 MiB").arg(name));
  // Editors on some systems start UTF-8 files with a byte order mark.
  const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
  QList<QByteArray> raw = body.split('\n');
  // "a\nb\n" splits into "a", "b" and ""; only that last empty piece is dropped.
  if (body.endsWith('\n')) raw.removeLast();  // the last line's end, not one more line
  // Blank and comment lines count toward the limit, since they are counted before any are skipped.
  if (raw.size() > kMaxBatchLines)
    return fail(QStringLiteral("%1 has more than %2 lines").arg(name).arg(kMaxBatchLines));
  lines.clear();
  // Every line is looked at before any runs: a file cut short or saved with CR LF line ends
  // must not half run.
  for (qsizetype i = 0; i < raw.size(); ++i) {
    // Line numbers in messages start at 1.
    const int number = int(i) + 1;
    const QByteArray& bytes = raw.at(i);
    const auto lineFail = [&](const QString& why) {
      return fail(QStringLiteral("%1, line %2: %3").arg(name).arg(number).arg(why));
    };
    if (bytes.contains('\0')) return lineFail(QStringLiteral("the line holds a NUL byte"));
    if (bytes.contains('\r')) {
      return lineFail(
          QStringLiteral("the line holds a CR (carriage return); lines end with LF alone"));
    }
    // A fresh decoder for each line keeps one line's error from being reported on the next.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString line = decoder.decode(bytes);
    if (decoder.hasError()) return lineFail(QStringLiteral("the line is not valid UTF-8"));
    // Trimming first means an indented '#' line is still a comment.
    QString body = line.trimmed();
    if (body.isEmpty() || body.startsWith(QLatin1Char('#'))) continue;
    TCliBatchLine entry;
    entry.Number = number;
    // Text is taken before the '-' is stripped, so messages show the line as written.
    entry.Text = body;
    if (body.startsWith(QLatin1Char('-'))) {
      entry.KeepGoing = true;
      // "-put x" and "- put x" both become "put x".
      body = body.mid(1).trimmed();
    }
    QStringList words;
    QString why;
    if (!SplitShellWords(body, words, &why)) return lineFail(why);
    // A line of only "-" leaves no words.
    if (words.isEmpty()) return lineFail(QStringLiteral("no command"));
    if (!ParseLineCommand(words, entry.Command, &why)) return lineFail(why);
    lines << entry;
  }
  return true;
}
