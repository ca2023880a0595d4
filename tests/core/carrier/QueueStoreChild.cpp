// A program that runs a stored queue of `count` items through fake carriers and prints
// "done <n>" as items end, for a test to kill it part way: queue_store_child <file> <count>.
#include <QCoreApplication>
#include <cstdio>

#include "TimedFakeCarrier.h"
#include "core/carrier/CarrierQueue.h"
#include "core/carrier/QueueStore.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryStore.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  TGlobalOptions options;
  RegistryStore sites{QString()};
  TCarrierQueue queue([] { return std::make_unique<TimedFakeCarrier>(3); }, options,
                      std::make_unique<TQueueStore>(QString::fromLocal8Bit(argv[1])), sites);
  const int count = QByteArray(argv[2]).toInt();
  for (int i = 0; i < count; ++i) {
    auto item = std::make_unique<TFTPCarryItem>();
    item->FileName = QStringLiteral("f%1%2")
                         .arg(i, 5, 10, QLatin1Char('0'))
                         .arg(i % 7 == 3 ? QStringLiteral("-fail") : QString());
    item->Source.Host = QStringLiteral("127.0.0.1");
    item->SrcPath = QStringLiteral("/pub/");
    item->DestPath = QStringLiteral("/tmp/");
    item->FileSize = 4096;
    queue.AddItem(std::move(item));
  }
  if (!queue.SaveNow()) return 3;
  size_t reported = 0;
  queue.OnListsChanged = [&queue, &reported] {
    const size_t done = queue.Success().size() + queue.Fail().size();
    if (done == reported) return;
    reported = done;
    // After the queue's own write of this change, which was scheduled first.
    QTimer::singleShot(0, [done] {
      std::printf("done %zu\n", done);
      std::fflush(stdout);
    });
  };
  queue.SetMaxCarrier(3);
  queue.SetResumeService(true);
  QTimer::singleShot(60000, &app, &QCoreApplication::quit);  // never outlive a lost test
  return app.exec();
}
