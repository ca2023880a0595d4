/*
 * Formats locale short dates and times through one mutex-guarded cache keyed by the packed parts,
 * so each distinct date or time of a folder is formatted once; parts too large to pack are
 * formatted on every call and never cached.
 */
#include "core/ftp/ListedTimeTexts.h"

#include <QDate>
#include <QTime>

namespace {

// Odd dates must not grow the table without bound.
constexpr size_t kMaxTexts = 200000;

bool Fits(int value, int bits) {
  return value >= 0 && value < (1 << bits);
}

}  // namespace

QString TListedTimeTexts::DateText(const QLocale& locale, int year, int month, int day) {
  if (!Fits(year, 20) || !Fits(month, 8) || !Fits(day, 8)) {
    const QDate value(year, month, day);
    return value.isValid() ? locale.toString(value, QLocale::ShortFormat) : QString();
  }
  // The year sits in bits 16 and up, month and day take one byte each: 2019-07-03 gives key
  // 132,318,979.
  return Text(locale, (qint64(year) << 16) | (month << 8) | day, true, year, month, day);
}

QString TListedTimeTexts::TimeText(const QLocale& locale, int hour, int minute) {
  if (!Fits(hour, 8) || !Fits(minute, 8)) {
    const QTime value(hour, minute, 0);
    return value.isValid() ? locale.toString(value, QLocale::ShortFormat) : QString();
  }
  // Time keys are negative: 10:15 gives -1 - 2575 = -2576 and 0:00 gives -1, so none meets a date
  // key, which is never negative.
  return Text(locale, -1 - ((hour << 8) | minute), false, hour, minute, 0);  // apart from dates
}

QString TListedTimeTexts::Text(const QLocale& locale, qint64 key, bool date, int a, int b, int c) {
  std::lock_guard lock(m_mutex);
  // The whole table is dropped when the locale differs from the one it was built for or it has
  // grown past kMaxTexts; the first call only records the locale.
  if (!m_used || !(locale == m_locale) || m_texts.size() > kMaxTexts) {
    m_texts.clear();
    m_locale = locale;
    m_used = true;
  }
  auto it = m_texts.find(key);
  if (it == m_texts.end()) {
    QString text;
    if (date) {
      const QDate value(a, b, c);
      if (value.isValid()) text = locale.toString(value, QLocale::ShortFormat);
    } else {
      const QTime value(a, b, 0);
      if (value.isValid()) text = locale.toString(value, QLocale::ShortFormat);
    }
    it = m_texts.emplace(key, std::move(text)).first;
  }
  return it->second;
}

TListedTimeTexts& ListedTimeTexts() {
  static TListedTimeTexts texts;
  return texts;
}
