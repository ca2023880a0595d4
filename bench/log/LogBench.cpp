// The log control, offscreen and shown, fed the way the connection windows feed it: each line
// of the dialogue goes through DisplayLogLine (status lines to the status text, the rest to the
// log in the colour of their kind). Measured in two ways: a burst of 10,000 lines followed by
// one pass of the event loop (the client's events arrive queued), and 10,000 lines each followed
// by a pass of the event loop, so every line is painted as it comes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QStringList>

#include "ui/widgets/QrvLogDisp.h"

namespace {

constexpr int kLines = 10000;

// A typical dialogue: commands, replies (some failing), progress, errors and status lines.
QStringList Dialogue() {
  QStringList lines;
  lines.reserve(kLines);
  for (int i = 0; lines.size() < kLines; ++i) {
    lines << QStringLiteral("% Listing") << QStringLiteral("> PASV")
          << QStringLiteral("< 227 Entering Passive Mode (127,0,0,1,195,%1).").arg(i % 256)
          << QStringLiteral("> LIST -al /pub/folder-%1").arg(i)
          << QStringLiteral("< 150 Here comes the directory listing.")
          << QStringLiteral("< 226 Directory send OK.")
          << QStringLiteral("~ %1 folder and %2 file links detected.").arg(i % 7).arg(i % 13)
          << QStringLiteral("> RETR missing-%1.bin").arg(i)
          << QStringLiteral("< 550 Failed to open file.")
          << QStringLiteral("! Error writing local file") << QStringLiteral("% Idle");
  }
  lines.resize(kLines);
  return lines;
}

void BM_AppendBurst(benchmark::State& state) {
  const QStringList lines = Dialogue();
  QString status;
  const auto setStatus = [&status](const QString& text) { status = text; };
  for (auto _ : state) {
    TqrvLogDisp log;
    log.resize(600, 200);
    log.show();
    QApplication::processEvents();
    for (const QString& line : lines) DisplayLogLine(line, log, setStatus);
    QApplication::processEvents();
    benchmark::DoNotOptimize(log.LineCount());
  }
  state.counters["lines"] = kLines;
}

void BM_AppendPaintingEachLine(benchmark::State& state) {
  const QStringList lines = Dialogue();
  QString status;
  const auto setStatus = [&status](const QString& text) { status = text; };
  for (auto _ : state) {
    TqrvLogDisp log;
    log.resize(600, 200);
    log.show();
    QApplication::processEvents();
    for (const QString& line : lines) {
      DisplayLogLine(line, log, setStatus);
      QApplication::processEvents();
    }
    benchmark::DoNotOptimize(log.LineCount());
  }
  state.counters["lines"] = kLines;
}

}  // namespace

BENCHMARK(BM_AppendBurst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendPaintingEachLine)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
