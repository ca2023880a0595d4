#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace testsupport {

// A translator that answers every text it is asked for with the text in brackets: installed
// while a window is built, any text shown without brackets never went through translation.
// %n is filled in as Qt's own lookup does.
class TMarkingTranslator : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(context);
    Q_UNUSED(disambiguation);
    if (sourceText == nullptr || *sourceText == '\0') return QString();
    QString text = QString::fromUtf8(sourceText);
    if (n >= 0) text.replace(QLatin1String("%n"), QString::number(n));
    return QLatin1Char('[') + text + QLatin1Char(']');
  }
};

// Whether `text` (or part of it, for texts split at "|" or set around a name) came from
// the marking translator.
inline bool Marked(const QString& text) {
  return text.contains(QLatin1Char('[')) || text.contains(QLatin1Char(']'));
}

// Installs a marking translator for its lifetime, before any other one in the lookup.
class TMarkingScope {
 public:
  TMarkingScope() { QCoreApplication::installTranslator(&m_translator); }
  ~TMarkingScope() { QCoreApplication::removeTranslator(&m_translator); }
  TMarkingScope(const TMarkingScope&) = delete;
  TMarkingScope& operator=(const TMarkingScope&) = delete;

 private:
  TMarkingTranslator m_translator;
};

}  // namespace testsupport
