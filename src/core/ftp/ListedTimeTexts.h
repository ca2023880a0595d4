#pragma once

#include <QLocale>
#include <QString>
#include <mutex>
#include <unordered_map>

// Date and time texts of listed entries, formatted once and shared: formatting with the locale
// costs more than reading a listing line, and a folder repeats a few dates and times many
// times. Texts of one locale are kept; asking in another starts afresh. Any thread may ask.
class TListedTimeTexts {
 public:
  // Locale short date of the parts; empty when they are not a valid date.
  QString DateText(const QLocale& locale, int year, int month, int day);
  // Locale short time; empty when the parts are not a valid time.
  QString TimeText(const QLocale& locale, int hour, int minute);

 private:
  QString Text(const QLocale& locale, qint64 key, bool date, int a, int b, int c);

  std::mutex m_mutex;
  QLocale m_locale;
  bool m_used = false;
  std::unordered_map<qint64, QString> m_texts;
};

TListedTimeTexts& ListedTimeTexts();
