#include "ui/widgets/ShExeThread.h"

#include "ui/widgets/DesktopServices.h"

TShExeThread::TShExeThread(const QString& verb, const QString& fileName)
    : m_verb(verb), m_fileName(fileName) {}

void TShExeThread::Start(const QString& verb, const QString& fileName) {
  auto* thread = new TShExeThread(verb, fileName);
  // No parent: a program that ends while the thread still runs leaves it be rather than
  // destroying a running thread.
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

void TShExeThread::run() {
  DesktopServices::ShellExecute(m_verb, m_fileName);
}
