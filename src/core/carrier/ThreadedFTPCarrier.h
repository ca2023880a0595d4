#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "core/carrier/Carrier.h"
#include "core/carrier/CarrierRequests.h"
#include "core/carrier/FTPCarrierProperties.h"
#include "core/ftp/FtpTypes.h"

class TFTPCarrierThread;

// Carries queue items on a worker thread of its own with two sessions, one for the source
// server and one for the destination. Events run on this object's thread while the worker
// waits. After a successful request the worker stays, logged in, and the next request (for
// the same logins) goes to it; StopCarrier closes its connections with QUIT and ends it.
class TThreadedFTPCarrier : public QObject, public ICarrier, public TFTPCarrierProperties {
 public:
  // Request numbers of the carrier's worker.
  enum : int {
    rqCarryDownload = 1024,
    rqCarryUpload = 1025,
    rqCarryServerToServer = 1026,
    rqExploreDownload = 1027,
    rqExploreUpload = 1028,
    rqExploreServerToServer = 1029,
    rqAbortCarry = 1030,
  };

  explicit TThreadedFTPCarrier(QObject* parent = nullptr);
  ~TThreadedFTPCarrier() override;

  // ---- Properties (FileName ... Timeout) are those of TFTPCarrierProperties.
  std::function<void()> OnEndThread;

  // ---- Results: written on this thread only, in the done hand-over before the done handler.
  std::atomic<quint8> LastResult{0};
  QString LastError;
  TTargetExistsQuestion LastQuestion;  // when LastResult is kCarryNeedsAnswer
  std::vector<std::unique_ptr<TFTPCarryItem>> ExploredItems;

  // ---- Requests
  // Each takes what it needs of the properties when it is called: changing them afterwards
  // changes the next request, not the running one.
  void CarryDownload();
  void CarryUpload();
  void CarryServerToServer();
  void ExploreDownload();
  void ExploreUpload();
  void ExploreServerToServer();
  bool HasThread() const { return m_thread != nullptr; }

  // ---- ICarrier
  void Configure(const TFTPCarryItem& item, std::shared_ptr<AsciiExtensionList> asciiExts,
                 const TCarrierConnection& proxy) override;
  void Start(TCarryRequest request) override;
  void AbortCarry() override;
  void StopCarrier() override;
  int CarryResult() const override { return LastResult; }
  QString CarryError() const override { return LastError; }
  TTargetExistsQuestion CarryQuestion() const override { return LastQuestion; }
  qint64 CarryFileSize() const override { return FileSize; }
  std::vector<std::unique_ptr<TFTPCarryItem>> TakeExploredItems() override;
  bool Reusable() const override { return m_reusable && m_thread != nullptr && !m_stopping; }
  QString RejectedLogin() const override { return m_rejectedLogin; }
  bool FailureMayPass() const override { return m_failureMayPass; }

 private:
  friend class TFTPCarrierThread;
  void Request(TCarrierRequest request);
  void ThreadEnded(TFTPCarrierThread* thread);

  TFTPCarrierThread* m_thread = nullptr;
  // Written on this thread only: here when a request starts, else in its done hand-over.
  bool m_busy = false;  // a request runs
  bool m_reusable = false;
  QString m_rejectedLogin;
  bool m_failureMayPass = false;
  bool m_stopping = false;  // StopCarrier was called
};
