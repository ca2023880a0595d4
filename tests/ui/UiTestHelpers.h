#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// Processes events (deferred deletions too) until `condition` holds; false when `timeoutMs`
// ran out first.
inline bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}

// Waits for `condition` while processing events; a timeout fails the test.
#define WAIT_UNTIL(condition, ms) \
  ASSERT_TRUE(PumpUntil([&] { return bool(condition); }, (ms))) << "timed out: " #condition

// QTest's checks report a failure to QTest's own log and return, which GoogleTest never sees:
// a test using them would pass whatever happened. Here they fail the test.
#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout) \
  ASSERT_TRUE(PumpUntil([&] { return bool(expr); }, (timeout))) << "timed out waiting for " #expr
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(actual, expected, timeout)            \
  do {                                                                  \
    PumpUntil([&] { return (actual) == (expected); }, (timeout));       \
    ASSERT_EQ((actual), (expected)) << "waited " << (timeout) << " ms"; \
  } while (false)
#undef QTRY_COMPARE
#define QTRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 5000)
#undef QVERIFY
#define QVERIFY(expr) ASSERT_TRUE(expr)
#undef QCOMPARE
#define QCOMPARE(actual, expected) ASSERT_EQ((actual), (expected))

// Drives the next modal window of type T: polls until it is the active modal widget, then runs
// `act` on it. Gives up after about two seconds so a missing dialog fails the test, not hangs.
template <typename T>
void WhenModal(std::function<void(T*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
    if (widget == nullptr && ++*tries < 400) return;
    timer->stop();
    timer->deleteLater();
    if (widget != nullptr) act(widget);
  });
  timer->start();
}

// Answers the next message box with `button` and records what it said.
struct TMessageBoxSpy {
  QString Caption;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButton Default = QMessageBox::NoButton;
  int Count = 0;

  void AnswerNext(QMessageBox::StandardButton button) {
    WhenModal<QMessageBox>([this, button](QMessageBox* box) {
      Caption = box->windowTitle();
      Text = box->text();
      Icon = box->icon();
      Default = box->standardButton(box->defaultButton());
      ++Count;
      if (QAbstractButton* b = box->button(button)) {
        b->click();
      } else {
        box->reject();
      }
    });
  }
};
