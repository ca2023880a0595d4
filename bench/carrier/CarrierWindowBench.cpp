// The carrier window with 10,000 queued items, offscreen: queuing them all and showing them,
// and the work the window does each time a carrier finishes and the next item starts (the
// wait for the window's update timer counts as wall time, not as CPU time).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <QTreeView>
#include <memory>
#include <vector>

#include "core/carrier/Carrier.h"
#include "ui/carrier/CarrierForm.h"

namespace {

// Finishes at once when asked; the benchmark decides when.
class InstantCarrier : public ICarrier {
 public:
  void Configure(const TFTPCarryItem&, std::shared_ptr<AsciiExtensionList>,
                 const TCarrierConnection&) override {}
  void Start(TCarryRequest) override { Live().push_back(this); }
  void AbortCarry() override {}
  void StopCarrier() override {}
  int CarryResult() const override { return 0; }
  QString CarryError() const override { return {}; }
  qint64 CarryFileSize() const override { return 100; }
  std::vector<std::unique_ptr<TFTPCarryItem>> TakeExploredItems() override { return {}; }
  ~InstantCarrier() override { std::erase(Live(), this); }
  static std::vector<InstantCarrier*>& Live() {
    static std::vector<InstantCarrier*> live;
    return live;
  }
  void Done() {
    std::erase(Live(), this);
    if (OnCarryDone) OnCarryDone();
  }
};

std::unique_ptr<TFTPCarryItem> Item(int i) {
  auto item = std::make_unique<TFTPCarryItem>();
  item->FileName = QStringLiteral("file-%1.bin").arg(i);
  item->Source.Host = QStringLiteral("ftp.example.com");
  item->SrcPath = QStringLiteral("/pub/");
  item->DestPath = QStringLiteral("/tmp/down/");
  item->FileSize = 100;
  return item;
}

// One pass of the event loop, then the window's pending view update (it follows the queue
// from a timer, at most every 150 ms), so the lists have shown what changed.
void Pump() {
  QApplication::processEvents();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (QTimer* timer : top->findChildren<QTimer*>(QStringLiteral("ListUpdateTimer"))) {
      while (timer->isActive()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }
}

// Queues `n` items one by one (as an explorer does) and lets the window show them.
void BM_QueueItems(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    RegistryStore store;
    auto form = std::make_unique<TCarrierForm>(store, nullptr,
                                               [] { return std::make_unique<InstantCarrier>(); });
    form->Queue().SetResumeService(false);
    form->show();
    Pump();
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) form->AddItem(Item(i));
    Pump();
    benchmark::DoNotOptimize(
        form->findChild<QTreeView*>(QStringLiteral("QueueListView"))->model()->rowCount());
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  state.counters["items"] = n;
}

// One carrier finishes, the next queued item starts, and the window follows (per item).
void BM_FinishOneWithLongQueue(benchmark::State& state) {
  const int n = int(state.range(0));
  RegistryStore store;
  TCarrierForm form(store, nullptr, [] { return std::make_unique<InstantCarrier>(); });
  form.Queue().SetMaxCarrier(3);
  form.show();
  auto refill = [&] {
    form.Queue().SetResumeService(false);
    form.Queue().ClearQueue();
    form.Queue().ClearSuccess();
    for (int i = 0; i < n; ++i) form.AddItem(Item(i));
    form.Queue().SetResumeService(true);
    Pump();
  };
  refill();
  for (auto _ : state) {
    if (form.Queue().Queue().size() < std::size_t(n / 2)) {
      state.PauseTiming();
      refill();
      state.ResumeTiming();
    }
    InstantCarrier::Live().front()->Done();
    Pump();
  }
  state.counters["queued"] = n;
}

}  // namespace

BENCHMARK(BM_QueueItems)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FinishOneWithLongQueue)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
