/*
 * Asks what to do about running transfers before the program ends, and can wait for them. MayQuit
 * counts the running transfers through the given function and answers true at once when there are
 * none. Otherwise a modal box offers three choices: quit, wait or stay. Choosing wait starts a 250
 * ms timer whose Poll recounts and keeps the status text current. When the count reaches zero,
 * Poll stops the timer and fires OnReady, so the caller can call MayQuit again and get true.
 */
#include "ui/app/QuitGuard.h"

#include <QMessageBox>
#include <QPushButton>

#include "core/common/CountText.h"
#include "ui/app/AppInfo.h"

TQuitGuard::TQuitGuard(QWidget* owner, std::function<int()> countRunning,
                       std::function<int()> countKept)
    : QObject(owner),
      m_owner(owner),
      m_countRunning(std::move(countRunning)),
      m_countKept(std::move(countKept)) {
  m_timer.setInterval(250);
  connect(&m_timer, &QTimer::timeout, this, &TQuitGuard::Poll);
}

bool TQuitGuard::MayQuit() {
  const int running = m_countRunning();
  if (running == 0) {
    StopWaiting();
    return true;
  }
  QMessageBox box(QMessageBox::Question, AppInfo::ApplicationTitle(),
                  tr("%Ln transfers are running. Quit anyway?", nullptr, running),
                  QMessageBox::NoButton, m_owner);
  box.setObjectName(QStringLiteral("QuitWhileTransferringBox"));
  // Without a kept-items counter the count is 0, so the queue sentence and the counting label of
  // the quit button are left out.
  const int kept = m_countKept ? m_countKept() : 0;
  QString info;
  if (kept > 0) {
    info =
        tr("The queue keeps its %Ln unfinished items for the next start; the "
           "running ones continue where they stopped. ",
           nullptr, kept);
  }
  info += QStringLiteral(
      "Files being transferred stay incomplete; downloads keep their partial "
      "data in \".part\" files that a later download resumes.");
  box.setInformativeText(info);
  QPushButton* quit =
      box.addButton(kept > 0 ? tr("&Quit and keep %Ln items for next time", nullptr, kept)
                             : QStringLiteral("&Quit Anyway"),
                    QMessageBox::AcceptRole);
  quit->setObjectName(QStringLiteral("QuitAnywayButton"));
  QPushButton* wait = box.addButton(QStringLiteral("&Wait, Then Quit"), QMessageBox::ActionRole);
  wait->setObjectName(QStringLiteral("WaitThenQuitButton"));
  QPushButton* stay = box.addButton(QMessageBox::Cancel);
  stay->setObjectName(QStringLiteral("StayButton"));
  // Nothing is lost by a slip of the Return key.
  box.setDefaultButton(wait);
  // Escape, like closing the box, counts as staying and falls to the last branch below.
  box.setEscapeButton(stay);
  box.exec();
  if (box.clickedButton() == quit) {
    StopWaiting();
    return true;
  }
  if (box.clickedButton() == wait) {
    if (OnWait) OnWait();
    // With 3 running, the status reads "Waiting for 3 transfers…" and each poll rewrites it until
    // the count reaches 0.
    m_timer.start();
    if (OnStatus)
      OnStatus(QStringLiteral("Waiting for %1 transfers to finish; the program quits after them.")
                   .arg(running));
  } else {
    // Staying also ends a wait that an earlier question started.
    StopWaiting();
  }
  return false;
}

void TQuitGuard::StopWaiting() {
  // An idle timer returns here, so OnStatus gets the empty, clearing text only when a wait really
  // ran.
  if (!m_timer.isActive()) return;
  m_timer.stop();
  if (OnStatus) OnStatus(QString());
}

void TQuitGuard::Poll() {
  const int running = m_countRunning();
  if (running > 0) {
    if (OnStatus)
      OnStatus(QStringLiteral("Waiting for %1 transfers to finish; the program quits after them.")
                   .arg(running));
    return;
  }
  // The timer stops before OnReady, so Waiting() is already false when OnReady asks to quit again.
  StopWaiting();
  if (OnReady) OnReady();
}
