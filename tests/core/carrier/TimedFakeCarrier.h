/*
 * Stands in for a real ICarrier. Configure keeps only the item's name and size. Start picks an
 * outcome from the name and reports it through OnCarryDone from a single-shot timer. AbortCarry
 * ends the run at once with result 2.
 */
#pragma once

#include <QTimer>
#include <memory>

#include "core/carrier/Carrier.h"

// A carrier that decides by the item's name: "...-fail" fails, "...-hold" runs until it is
// aborted, "...-ask" finds its target exists and asks, anything else succeeds; each after a
// short timer, as a real carrier would.
class TimedFakeCarrier : public ICarrier {
 public:
  explicit TimedFakeCarrier(int delayMs = 1) : m_delay(delayMs) {}

  void Configure(const TFTPCarryItem& item, std::shared_ptr<AsciiExtensionList>,
                 const TCarrierConnection&) override {
    m_name = item.FileName;
    m_size = item.FileSize;
  }
  void Start(TCarryRequest) override {
    m_done = false;
    // A "-hold" item reports half its size as progress and sets no timer, so only AbortCarry can
    // end it.
    if (m_name.endsWith(QLatin1String("-hold"))) {
      if (OnTransferStatus) OnTransferStatus(m_size / 2, m_size / 2, 1.0);
      return;
    }
    const int result = m_name.endsWith(QLatin1String("-fail"))  ? 1
                       : m_name.endsWith(QLatin1String("-ask")) ? kCarryNeedsAnswer
                                                                : 0;
    // Each Start makes a new timer. Destroying the old QTimer drops any timeout it still had
    // pending.
    m_timer = std::make_unique<QTimer>();
    m_timer->setSingleShot(true);
    QObject::connect(m_timer.get(), &QTimer::timeout,
                     [this, result] { Finish(result, m_name + QStringLiteral(": 550 No.")); });
    m_timer->start(m_delay);
  }
  void AbortCarry() override { Finish(2, QStringLiteral("! Operation aborted.")); }
  void StopCarrier() override {}
  int CarryResult() const override { return m_result; }
  QString CarryError() const override { return m_error; }
  qint64 CarryFileSize() const override { return m_size; }
  std::vector<std::unique_ptr<TFTPCarryItem>> TakeExploredItems() override { return {}; }

 private:
  void Finish(int result, const QString& error) {
    // m_done lets only the first finish count. An abort after the timer has fired, or a second
    // abort, changes nothing and does not call OnCarryDone again.
    if (m_done) return;
    m_done = true;
    m_result = result;
    // The error text is kept only for result 1, a failure.
    m_error = result == 1 ? error : QString();
    if (OnCarryDone) OnCarryDone();
  }

  int m_delay;
  QString m_name;
  qint64 m_size = -1;
  int m_result = 0;
  QString m_error;
  bool m_done = false;
  std::unique_ptr<QTimer> m_timer;
};
