/*
 * Reads the payload of single FTP replies: MDTM times, SIZE numbers and quoted folder names, and
 * splits comma lists. SplitCommaText also serves ParseSizeResult, which scans its items from the
 * end. On bad input each function returns an invalid time, -1 or an empty string instead of
 * failing.
 */
#include "core/ftp/FtpReplyResults.h"

#include <QStringList>
#include <QTimeZone>

QDateTime ParseMdtmResult(const QString& reply) {
  const QStringList parts = reply.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // The reply must split into at least a code and a stamp, and the code must be exactly "213".
  if (parts.size() < 2 || parts[0] != QLatin1String("213")) return QDateTime();
  // Any fraction after the first "." is dropped, which must leave exactly 14 characters.
  const QString stamp = parts[1].section(QLatin1Char('.'), 0, 0);
  if (stamp.size() != 14) return QDateTime();
  // Every character must be a digit; fromString then still rejects impossible fields such as month
  // 13.
  for (const QChar c : stamp)
    if (!c.isDigit()) return QDateTime();
  QDateTime at = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmmss"));
  if (!at.isValid()) return QDateTime();
  // fromString reads the fields as local time; setTimeSpec relabels the same fields as UTC without
  // shifting them.
  at.setTimeSpec(Qt::UTC);
  return at;
}

QStringList SplitCommaText(const QString& text) {
  QStringList items;
  int i = 0;
  const int n = static_cast<int>(text.size());
  // Any control character counts as a blank, not only the space.
  const auto isSpace = [](QChar c) { return c.unicode() <= ' '; };
  while (i < n && isSpace(text[i])) ++i;
  while (i < n) {
    QString item;
    if (text[i] == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (text[i] == QLatin1Char('"')) {
          // Inside quotes a doubled quote yields one quote character.
          if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
            item += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
      while (i < n && !isSpace(text[i]) && text[i] != QLatin1Char(',')) item += text[i++];
    } else {
      while (i < n && !isSpace(text[i]) && text[i] != QLatin1Char(',')) item += text[i++];
    }
    items << item;
    while (i < n && isSpace(text[i])) ++i;
    if (i < n && text[i] == QLatin1Char(',')) {
      ++i;
      while (i < n && isSpace(text[i])) ++i;
      // A trailing comma yields a final empty item: "a," gives "a" and "".
      if (i == n) items << QString();
    }
  }
  return items;
}

qint64 ParseSizeResult(const QString& reply) {
  const QStringList items = SplitCommaText(reply);
  // The first item is the reply code; reading it as the size would turn "213 n/a" into 213.
  for (qsizetype i = items.size() - 1; i >= 1; --i) {
    bool ok = false;
    const qint64 value = items[i].toLongLong(&ok, 10);
    // "213 10, 20" splits into "213", "10" and "20"; scanning from the end returns 20, and
    // negative numbers are passed over.
    if (ok && value >= 0) return value;
  }
  return -1;
}

QString ParseDirResult(const QString& reply) {
  int i = 0;
  const int n = static_cast<int>(reply.size());
  while (i < n && reply[i].isDigit()) ++i;
  while (i < n && reply[i] == QLatin1Char(' ')) ++i;
  if (i >= n || reply[i] != QLatin1Char('"')) return QString();
  ++i;
  QString name;
  while (i < n) {
    if (reply[i] == QLatin1Char('"')) {
      if (i + 1 < n && reply[i + 1] == QLatin1Char('"')) {
        name += QLatin1Char('"');
        i += 2;
        continue;
      }
      // Stops at the first single quote; when no closing quote exists, everything after the
      // opening quote is returned.
      break;
    }
    name += reply[i++];
  }
  return name;
}
