#pragma once

#include <QString>
#include <QThread>

// Runs one shell verb on one local file on a thread of its own, so that starting another
// program never holds up the user interface; it ends and frees itself, reporting nothing back.
class TShExeThread : public QThread {
 public:
  // Starts at once; the thread owns itself.
  static void Start(const QString& verb, const QString& fileName);

  const QString& Verb() const { return m_verb; }
  const QString& FileName() const { return m_fileName; }

 protected:
  void run() override;

 private:
  TShExeThread(const QString& verb, const QString& fileName);

  const QString m_verb;
  const QString m_fileName;
};
