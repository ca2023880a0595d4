// The carrier window, offscreen and shown, running a whole queue on real carriers: one folder
// item downloaded from a server, explored into its files, until the queue is idle. Prints the
// wall time and the CPU time of the user-interface thread (the window and the queue live on
// it; the carriers' transfers run on their own threads). bench/run-carrier-queue starts
// vsftpd and compares the run with vornalo-ftp --parallel N on the same tree.
//   bench_carrier_run PORT USER PASSWORD REMOTE_FOLDER LOCAL_FOLDER CARRIERS
#include <sys/resource.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "core/carrier/FTPCarryItem.h"
#include "ui/carrier/CarrierForm.h"

namespace {

double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool Idle(TCarrierForm& form) {
  return form.Queue().Queue().empty() && form.Queue().Waiting().empty() &&
         form.Queue().RunningCount() == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() != 7) {
    std::fprintf(stderr,
                 "usage: bench_carrier_run PORT USER PASSWORD REMOTE_FOLDER LOCAL_FOLDER "
                 "CARRIERS\n");
    return 2;
  }
  const QFileInfo remote(args[4]);
  auto item = std::make_unique<TFTPCarryItem>();
  item->IsFolder = 1;
  item->Direction = carryDownload;
  item->FileName = remote.fileName();
  item->Source.Host = QStringLiteral("127.0.0.1");
  item->Source.Port = args[1];
  item->Source.User = args[2];
  item->Source.Password = args[3];
  item->SrcPath = remote.path();
  item->DestPath = QDir(args[5]).absolutePath() + QDir::separator();
  item->SrcTransferType = ftpTypeBinary;
  item->FileSize = -1;

  RegistryStore store;
  TCarrierForm form(store);
  form.Queue().SetMaxCarrier(args[6].toInt());
  form.resize(900, 500);
  form.show();
  QApplication::processEvents();

  const double cpuBefore = ThreadCpuSeconds();
  QElapsedTimer wall;
  wall.start();
  form.AddItem(std::move(item));
  form.RunQueue();
  // A plain event loop, as the program runs; a look every 20 ms ends it once the queue is idle.
  QEventLoop loop;
  const QDeadlineTimer deadline(600'000);
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (Idle(form) || deadline.hasExpired()) loop.quit();
  });
  look.start(20);
  loop.exec();
  // What the window still owes the user once the queue is done: its last update.
  QApplication::processEvents();
  const double seconds = double(wall.nsecsElapsed()) / 1e9;
  const double cpu = ThreadCpuSeconds() - cpuBefore;
  const auto& queue = form.Queue();
  std::printf("wall %.3f s, ui-cpu %.3f s (%.1f %%), succeeded %zu, failed %zu\n", seconds, cpu,
              100.0 * cpu / seconds, queue.Success().size(), queue.Fail().size());
  const bool ok = Idle(form) && queue.Fail().empty();
  form.StopCarriers();
  if (!ok) {
    std::fprintf(stderr, "bench_carrier_run: the queue did not finish cleanly\n");
    for (const auto& row : queue.Fail()) {
      std::fprintf(stderr, "  %s\n", qPrintable(row.ErrorMessage));
    }
    return 1;
  }
  return 0;
}
