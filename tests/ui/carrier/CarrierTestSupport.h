/*
 * Test doubles and helpers shared by the carrier window tests. HandCarrier instances are made by
 * the queue through a factory but finished only when a test calls Finish, and each registers
 * itself on a shared Board while started, so tests can find and drive running carriers by file
 * name. DownloadItem builds a standard download item, and CarrierWindowParts reaches the window's
 * actions and views by object name. Nearly every query calls Settle first, so the rate-limited
 * list update has run before anything is read.
 */
#pragma once

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QItemSelectionModel>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/carrier/Carrier.h"
#include "ui/UiTestHelpers.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/ElidedLabel.h"

// Lets the queued events run, and the carrier window's pending view update (it follows the
// queue at a bounded rate, from a timer) happen.
inline void Settle() {
  // Delivers already queued events first, since these may start the list update timer that the
  // loop below waits on.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const QDeadlineTimer deadline(5000);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // QPointer becomes null if the timer is deleted while events run, which ends the wait instead
    // of touching a freed object.
    for (QPointer<QTimer> timer : top->findChildren<QTimer*>(QStringLiteral("ListUpdateTimer"))) {
      while (timer && timer->isActive() && !deadline.hasExpired()) {
        // The single 5 s deadline bounds the total wait over every window's timers, so a timer
        // that keeps restarting cannot hang the test.
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
      }
    }
  }
  // The update that the timer triggered may post further events, so these are drained too.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A carrier the test finishes by hand; every live one is listed by file name.
class HandCarrier : public ICarrier {
 public:
  // State shared by all carriers of one factory: the started and unfinished ones, starts per file
  // name, and how many were constructed.
  struct Board {
    std::vector<HandCarrier*> live;
    // Counts every Start per name, so a retried item reaches 2.
    std::map<QString, int> starts;
    // Counts constructions, including carriers that were never started.
    int made = 0;
    HandCarrier* Find(const QString& name) const {
      for (HandCarrier* c : live) {
        if (c->Name == name) return c;
      }
      return nullptr;
    }
  };

  explicit HandCarrier(Board& board) : m_board(board) { ++board.made; }
  // Leaving `live` on destruction keeps Find from returning a deleted carrier.
  ~HandCarrier() override { std::erase(m_board.live, this); }

  void Configure(const TFTPCarryItem& item, std::shared_ptr<AsciiExtensionList>,
                 const TCarrierConnection&) override {
    Name = item.FileName;
    Host = item.Source.Host;
    User = item.Source.User;
    Size = item.FileSize;
    Path = item.SrcPath;
    Choice = static_cast<TTargetExistsChoice>(item.IfExists);
  }
  // Clearing m_done lets a carrier started again by the queue be finished again.
  void Start(TCarryRequest request) override {
    Request = request;
    m_done = false;
    ++m_board.starts[Name];
    m_board.live.push_back(this);
  }
  // An abort ends the carrier like a failure with result 2.
  void AbortCarry() override { Finish(2, QStringLiteral("! [host]: Operation aborted.")); }
  void StopCarrier() override {
    if (OnStopped) OnStopped();
  }
  int CarryResult() const override { return m_result; }
  QString CarryError() const override { return m_error; }
  TTargetExistsQuestion CarryQuestion() const override { return Question; }
  qint64 CarryFileSize() const override { return Size; }
  bool FailureMayPass() const override { return MayPass; }
  std::vector<std::unique_ptr<TFTPCarryItem>> TakeExploredItems() override {
    return std::move(Explored);
  }

  // A second call is ignored. The carrier leaves `live` before the handler runs, so a handler that
  // starts the next item sees the correct count. Explore requests report through OnExploreDone,
  // all others through OnCarryDone.
  void Finish(int result, const QString& error = {}) {
    if (m_done) return;
    m_done = true;
    std::erase(m_board.live, this);
    m_result = result;
    m_error = error;
    const bool explore = Request == TCarryRequest::ExploreDownload ||
                         Request == TCarryRequest::ExploreUpload ||
                         Request == TCarryRequest::ExploreServerToServer;
    if (explore && OnExploreDone) OnExploreDone();
    if (!explore && OnCarryDone) OnCarryDone();
  }

  // What a worker does when the server wants a password the item lacks.
  QString AskPassword() {
    // The port is always "21". With no handler set, the answer is empty, just as for an unanswered
    // question.
    return OnPasswordNeeded ? OnPasswordNeeded(Host, QStringLiteral("21"), User) : QString();
  }

  // Ends the item as one whose target exists while its choice is Ask.
  void AskAbout(const QString& target) {
    Question.Target = target;
    Question.Source = QStringLiteral("ftp.example.com") + Path + Name;
    Question.SourceFacts.Size = Size;
    Question.TargetFacts.Size = 1;
    // Finishing with kCarryNeedsAnswer, rather than a failure code, leaves the queue to read
    // Question.
    Finish(ICarrier::kCarryNeedsAnswer);
  }

  QString Name;
  QString Host, User;
  QString Path;
  TTargetExistsChoice Choice = TTargetExistsChoice::Ask;
  TTargetExistsQuestion Question;
  qint64 Size = -1;
  bool MayPass = false;  // a failure given with Finish may pass: the queue tries again
  TCarryRequest Request = TCarryRequest::CarryDownload;
  std::vector<std::unique_ptr<TFTPCarryItem>> Explored;

 private:
  Board& m_board;
  bool m_done = false;
  int m_result = 0;
  QString m_error;
};

// A folder item gets size -1 whatever `size` is passed.
inline std::unique_ptr<TFTPCarryItem> DownloadItem(const QString& name, qint64 size = 100,
                                                   bool folder = false) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->IsFolder = folder ? 1 : 0;
  item->Direction = carryDownload;
  item->FileName = name;
  item->Source.Host = QStringLiteral("ftp.example.com");
  item->Source.Port = QStringLiteral("21");
  item->Source.User = QStringLiteral("u");
  item->Source.Password = QStringLiteral("p");
  item->SrcPath = QStringLiteral("/pub/");
  item->SrcTransferType = ftpTypeBinary;
  item->DestPath = QStringLiteral("/tmp/down/");
  item->FileSize = folder ? -1 : size;
  item->TypeName = folder ? QStringLiteral("Folder") : QStringLiteral("Binary file");
  return item;
}

// The window's widgets and commands, found by their object names as a user's tools would.
struct CarrierWindowParts {
  explicit CarrierWindowParts(TCarrierForm& form) : form(form) {}

  QAction* Action(const char* name) const { return form.findChild<QAction*>(QLatin1String(name)); }
  QTreeView* View(const char* name) const {
    return form.findChild<QTreeView*>(QLatin1String(name));
  }
  QSpinBox* MaxCarrierEdit() const {
    return form.findChild<QSpinBox*>(QStringLiteral("MaxCarrierEdit"));
  }
  QString StatusText() const {
    return form.findChild<TElidedLabel*>(QStringLiteral("StatusLabel"))->text();
  }
  // Runs a command as a click would: through its enable rule.
  void Trigger(const char* name) const {
    // Settling first lets the list update run before the enable rules are evaluated; settling
    // afterwards lets the command's effect reach the views.
    Settle();
    Actions()->UpdateActions();  // as the idle loop would have
    Action(name)->trigger();
    Settle();
  }
  bool Enabled(const char* name) const {
    Settle();
    Actions()->UpdateActions();
    return Action(name)->isEnabled();
  }
  bool Checked(const char* name) const {
    Settle();
    Actions()->UpdateActions();
    return Action(name)->isChecked();
  }
  TActionList* Actions() const { return form.findChild<TActionList*>(); }
  int Rows(const char* view) const {
    Settle();
    return View(view)->model()->rowCount();
  }
  QString Cell(const char* view, int row, int column) const {
    Settle();
    const QAbstractItemModel* model = View(view)->model();
    return model->data(model->index(row, column)).toString();
  }
  QStringList Column(const char* view, int column) const {
    QStringList texts;
    // Rows is evaluated again on every pass and settles each time, so rows added while reading are
    // included.
    for (int row = 0; row < Rows(view); ++row) texts << Cell(view, row, column);
    return texts;
  }
  void Select(const char* view, const std::vector<int>& rows) const {
    Settle();
    QTreeView* v = View(view);
    // The selection is replaced rather than extended, so only `rows` end up selected.
    v->selectionModel()->clearSelection();
    for (int row : rows) {
      v->selectionModel()->select(v->model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    Settle();
  }

  TCarrierForm& form;
};
