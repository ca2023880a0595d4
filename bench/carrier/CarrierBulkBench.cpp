// A long queue as the user meets it: the real carrier window, offscreen, over the real queue
// kept in its SQLite file in a temporary folder. Times each action separately (wall time and
// the CPU time of the window's thread, which also runs the queue and the store):
//   add      N pending items handed over at once (a folder's selection, a drop, a paste),
//            until they are in the file (checked afterwards) and the hidden window's lists
//            follow;
//   open     showing the window with them, until the queue list has painted;
//   scroll   Page Down on the focused queue list from the first row to the last, each page
//            until its paint has run (the slowest page and all pages together);
//   restore  a new window whose queue reads the N items back from the file, and showing it;
//   walk     a folder's explore that found N files ends, with the window shown: the queue
//            takes them, stores them and the lists follow.
//   bench_carrier_bulk [ITEMS] [RUNS]     (defaults 10000 and 5; prints each run and medians)
#include <sys/resource.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/carrier/Carrier.h"
#include "core/carrier/FTPCarryItem.h"
#include "core/carrier/QueueStore.h"
#include "core/common/ShellIcons.h"
#include "core/settings/RegistryStore.h"
#include "ui/carrier/CarrierForm.h"

namespace {

// Carries nothing: a started one waits until the benchmark finishes it, as an explore of a
// folder whose listing holds `Found` (the items it then hands to the queue).
class WalkCarrier : public ICarrier {
 public:
  ~WalkCarrier() override { std::erase(Live(), this); }
  void Configure(const TFTPCarryItem&, std::shared_ptr<AsciiExtensionList>,
                 const TCarrierConnection&) override {}
  void Start(TCarryRequest) override { Live().push_back(this); }
  void AbortCarry() override {}
  void StopCarrier() override {}
  int CarryResult() const override { return 0; }
  QString CarryError() const override { return {}; }
  qint64 CarryFileSize() const override { return -1; }
  std::vector<std::unique_ptr<TFTPCarryItem>> TakeExploredItems() override {
    return std::move(Found);
  }
  void FinishExplore(std::vector<std::unique_ptr<TFTPCarryItem>> found) {
    Found = std::move(found);
    std::erase(Live(), this);
    if (OnExploreDone) OnExploreDone();
  }
  static std::vector<WalkCarrier*>& Live() {
    static std::vector<WalkCarrier*> live;
    return live;
  }
  std::vector<std::unique_ptr<TFTPCarryItem>> Found;
};

double ThreadCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct Cost {
  double WallMs = 0;
  double CpuMs = 0;
};

Cost Measure(const std::function<void()>& action) {
  const double cpu = ThreadCpuMs();
  QElapsedTimer wall;
  wall.start();
  action();
  return Cost{double(wall.nsecsElapsed()) / 1e6, ThreadCpuMs() - cpu};
}

// What a walk of a large download folder hands over: files of 20 folders with their sizes,
// types and icons, from a site book entry.
std::vector<std::unique_ptr<TFTPCarryItem>> WalkItems(int n) {
  static const char* const kSuffixes[] = {"jpg", "png", "txt", "pdf", "tar.gz", "zip", "html"};
  std::vector<std::unique_ptr<TFTPCarryItem>> items;
  items.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    auto item = std::make_unique<TFTPCarryItem>();
    item->Direction = carryDownload;
    item->FileName = QStringLiteral("photo-archive-%1.%2")
                         .arg(i, 5, 10, QLatin1Char('0'))
                         .arg(QLatin1String(kSuffixes[i % 7]));
    item->Source.Host = QStringLiteral("ftp.example.org");
    item->Source.Port = QStringLiteral("21");
    item->Source.User = QStringLiteral("alice");
    item->Source.SiteKey = QStringLiteral("Software/Vornalo/Explorer/Sites/Example");
    item->SrcPath = QStringLiteral("/pub/archive/folder-%1/").arg(i % 20);
    item->DestPath = QStringLiteral("/home/alice/Downloads/archive/folder-%1/").arg(i % 20);
    item->SrcTransferType = ftpTypeBinary;
    item->FileSize = 4096 + qint64(i) * 7919;
    item->ImageIndex = i % 7;
    item->TypeName = QString::fromLatin1(kSuffixes[i % 7]).toUpper() + QStringLiteral(" File");
    items.push_back(std::move(item));
  }
  return items;
}

QTreeView* QueueView(TCarrierForm& form) {
  return form.findChild<QTreeView*>(QStringLiteral("QueueListView"));
}

// Runs the event loop until `done`, bounded: a benchmark that hangs says so and stops. It
// sleeps in the event loop between events, so waiting costs no CPU time.
void PumpUntil(const std::function<bool()>& done, const char* what) {
  const QDeadlineTimer deadline(20'000);
  QTimer wake;  // to look at the deadline even when nothing else happens
  wake.start(50);
  while (!done()) {
    if (deadline.hasExpired()) {
      std::fprintf(stderr, "bench_carrier_bulk: gave up waiting for %s\n", what);
      std::exit(1);
    }
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

// The window updates its lists at most every 150 ms: a window that has just updated them
// would delay the next update, which a window that has waited for the user does not.
void IdleBeyondUpdateInterval() {
  QElapsedTimer idle;
  idle.start();
  PumpUntil([&] { return idle.elapsed() > 200; }, "a pause");
}

// Whether the window's list update is still to come (it follows the queue from a timer).
bool UpdatePending(const QTimer* timer) {
  return timer->isActive();
}

QTimer* UpdateTimer(TCarrierForm& form) {
  auto* timer = form.findChild<QTimer*>(QStringLiteral("ListUpdateTimer"));
  if (timer == nullptr) {
    std::fprintf(stderr, "bench_carrier_bulk: the window has no ListUpdateTimer\n");
    std::exit(1);
  }
  return timer;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int Paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return QObject::eventFilter(watched, event);
  }
};

// Shows the form and waits until the queue list has painted and no list update is pending.
void ShowAndPaint(TCarrierForm& form) {
  PaintCounter painted(QueueView(form)->viewport());
  const QTimer* update = UpdateTimer(form);
  form.show();
  PumpUntil([&] { return painted.Paints > 0 && !UpdatePending(update); }, "the first paint");
}

int StoredRows(const QString& path) {
  int rows = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
    db.setDatabaseName(path);
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(QStringLiteral("SELECT COUNT(*) FROM items WHERE state = 0")) && q.next())
        rows = q.value(0).toInt();
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("check"));
  return rows;
}

struct Run {
  Cost Add, Open, ScrollTotal, ScrollWorstPage, Restore, RestoreOpen, Walk;
  int Pages = 0;
};

std::unique_ptr<TCarrierForm> MakeForm(RegistryStore& sites, const QString& path) {
  auto form = std::make_unique<TCarrierForm>(
      sites, nullptr, [] { return std::make_unique<WalkCarrier>(); },
      std::make_unique<TQueueStore>(path));
  form->Queue().SetResumeService(false);
  form->resize(900, 600);
  return form;
}

Run OneRun(int n) {
  Run run;
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("queue.sqlite"));
  RegistryStore sites{QString()};
  {
    auto form = MakeForm(sites, path);
    std::vector<std::unique_ptr<TFTPCarryItem>> items = WalkItems(n);
    const QTimer* update = UpdateTimer(*form);
    IdleBeyondUpdateInterval();
    run.Add = Measure([&] {
      form->AddItems(std::move(items));  // returns once they are in the file
      PumpUntil([&] { return !UpdatePending(update); }, "the lists to follow");
    });
    if (StoredRows(path) != n || QueueView(*form)->model()->rowCount() != n) {
      std::fprintf(stderr, "bench_carrier_bulk: %d stored rows, %d shown, %d added\n",
                   StoredRows(path), QueueView(*form)->model()->rowCount(), n);
      std::exit(1);
    }

    run.Open = Measure([&] { ShowAndPaint(*form); });

    QTreeView* view = QueueView(*form);
    form->activateWindow();
    view->setFocus();
    PumpUntil([&] { return QApplication::focusWidget() == view; }, "the focus");
    view->setCurrentIndex(view->model()->index(0, 0));
    QApplication::processEvents();
    PaintCounter painted(view->viewport());
    const int last = n - 1;
    run.ScrollTotal = Measure([&] {
      while (view->currentIndex().row() < last) {
        const int before = painted.Paints;
        const Cost page = Measure([&] {
          QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
          QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
          QApplication::sendEvent(QApplication::focusWidget(), &press);
          QApplication::sendEvent(QApplication::focusWidget(), &release);
          PumpUntil([&] { return painted.Paints > before; }, "a page's paint");
        });
        ++run.Pages;
        run.ScrollWorstPage.WallMs = std::max(run.ScrollWorstPage.WallMs, page.WallMs);
        run.ScrollWorstPage.CpuMs = std::max(run.ScrollWorstPage.CpuMs, page.CpuMs);
        if (run.Pages > n) {
          std::fprintf(stderr, "bench_carrier_bulk: Page Down does not reach the last row\n");
          std::exit(1);
        }
      }
    });
  }  // the window goes; its queue stays in the file

  std::unique_ptr<TCarrierForm> again;
  run.Restore = Measure([&] { again = MakeForm(sites, path); });
  if (int(again->Queue().Queue().size()) != n) {
    std::fprintf(stderr, "bench_carrier_bulk: %zu items restored of %d\n",
                 again->Queue().Queue().size(), n);
    std::exit(1);
  }
  run.RestoreOpen = Measure([&] { ShowAndPaint(*again); });
  again.reset();

  // A folder walk's result, the window shown: a new queue in a new file, one folder item
  // whose explore lists n files.
  const QString walkPath = QDir(dir.path()).filePath(QStringLiteral("walk.sqlite"));
  auto form = MakeForm(sites, walkPath);
  ShowAndPaint(*form);
  auto folder = std::make_unique<TFTPCarryItem>();
  folder->IsFolder = 1;
  folder->FileName = QStringLiteral("archive");
  folder->Source.Host = QStringLiteral("ftp.example.org");
  folder->SrcPath = QStringLiteral("/pub/");
  folder->DestPath = QStringLiteral("/home/alice/Downloads/");
  form->AddItem(std::move(folder));
  form->Queue().SetResumeService(true);
  const QTimer* update = UpdateTimer(*form);
  PumpUntil([&] { return WalkCarrier::Live().size() == 1 && !UpdatePending(update); },
            "the folder to start");
  IdleBeyondUpdateInterval();
  std::vector<std::unique_ptr<TFTPCarryItem>> found = WalkItems(n);
  run.Walk = Measure([&] {
    WalkCarrier::Live().front()->FinishExplore(std::move(found));
    // The store writes on the next pass of the event loop, before the lists follow.
    PumpUntil([&] { return !UpdatePending(update); }, "the lists to follow");
  });
  // The queue runs: the first found items have started meanwhile.
  const int shown =
      QueueView(*form)->model()->rowCount() +
      form->findChild<QTreeView*>(QStringLiteral("StatusListView"))->model()->rowCount();
  if (StoredRows(walkPath) != n || shown != n) {
    std::fprintf(stderr, "bench_carrier_bulk: walk: %d stored rows, %d shown, %d found\n",
                 StoredRows(walkPath), shown, n);
    std::exit(1);
  }
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  const int n = args.size() > 1 ? args[1].toInt() : 10'000;
  const int runs = args.size() > 2 ? args[2].toInt() : 5;
  if (n < 1 || runs < 1) {
    std::fprintf(stderr, "usage: bench_carrier_bulk [ITEMS] [RUNS]\n");
    return 2;
  }
  struct Line {
    const char* Name;
    Cost Run::*Field;
  };
  const Line lines[] = {{"add", &Run::Add},
                        {"open", &Run::Open},
                        {"scroll, slowest page", &Run::ScrollWorstPage},
                        {"scroll, all pages", &Run::ScrollTotal},
                        {"restore", &Run::Restore},
                        {"open restored", &Run::RestoreOpen},
                        {"walk result", &Run::Walk}};
  // As the program does before its first window; then a first window pays for the fonts and
  // the style, which the program's main bar has paid for before the carrier window opens.
  ShellIcons();
  const Cost first = Measure([] {
    RegistryStore sites{QString()};
    TCarrierForm form(sites, nullptr, [] { return std::make_unique<WalkCarrier>(); });
    form.AddItems(WalkItems(3));
    ShowAndPaint(form);
  });
  std::printf("first window of the process: %.1f ms (cpu %.1f)\n", first.WallMs, first.CpuMs);
  std::vector<Run> all;
  for (int r = 0; r < runs; ++r) {
    all.push_back(OneRun(n));
    std::printf("run %d:", r + 1);
    for (const Line& line : lines) {
      std::printf("  %s %.1f ms (cpu %.1f)", line.Name, (all.back().*line.Field).WallMs,
                  (all.back().*line.Field).CpuMs);
    }
    std::printf("  pages %d\n", all.back().Pages);
    std::fflush(stdout);
  }
  std::printf("\n%d items, median of %d runs:\n%-22s %10s %10s\n", n, runs, "action", "wall ms",
              "cpu ms");
  for (const Line& line : lines) {
    std::vector<double> wall, cpu;
    for (const Run& run : all) {
      wall.push_back((run.*line.Field).WallMs);
      cpu.push_back((run.*line.Field).CpuMs);
    }
    std::printf("%-22s %10.1f %10.1f\n", line.Name, Median(wall), Median(cpu));
  }
  return 0;
}
