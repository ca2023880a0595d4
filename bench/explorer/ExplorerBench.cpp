// The remote file list on a large folder: filling the model from a parsed listing and sorting
// it in the details style, then sorting again by another column; and the memory a large
// folder adds once it is shown.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <array>
#include <memory>

#include "core/common/ShellIcons.h"
#include "core/ftp/DecodeFTPListFile.h"
#include "core/ftp/ListingReader.h"
#include "ui/remote/FileListModel.h"
#include "ui/remote/FolderTreeModel.h"

namespace {

// `ls -l` lines: one folder in twenty, names with a handful of common suffixes.
QByteArray MakeListing(int lines) {
  static const std::array<const char*, 8> suffixes = {".txt", ".jpg", ".tar.gz", ".cpp",
                                                      ".pdf", ".log", ".html",   ""};
  QRandomGenerator random(1212);
  QByteArray text;
  text.reserve(qsizetype(lines) * 70);
  for (int i = 0; i < lines; ++i) {
    const bool folder = random.bounded(20) == 0;
    text += folder ? "drwxr-xr-x" : "-rw-r--r--";
    text += "  1 alice staff ";
    text += QByteArray::number(quint64(random.bounded(1u << 30)) << random.bounded(4));
    text += " Mar ";
    text += QByteArray::number(random.bounded(1, 29));
    text += random.bounded(2) ? " 2019 " : " 12:34 ";
    text += random.bounded(2) ? "Report_" : "photo-";
    text += QByteArray::number(random.bounded(1000000));
    text += folder ? "" : suffixes[random.bounded(quint32(suffixes.size()))];
    text += "\r\n";
  }
  return text;
}

std::unique_ptr<TFTPListItems> ParsedListing(int lines) {
  ShellIcons();
  auto items = std::make_unique<TFTPListItems>();
  LoadListing(MakeListing(lines), *items);
  return items;
}

void BM_FillSortedByName(benchmark::State& state) {
  const auto listing = ParsedListing(int(state.range(0)));
  TFileListModel model;
  const TMasks filter(QStringLiteral("*"));
  for (auto _ : state) {
    model.FillFileList(listing.get(), filter);
    benchmark::DoNotOptimize(model.rowCount());
  }
  state.counters["entries"] = model.rowCount();
}

void BM_ResortBy(benchmark::State& state) {
  const auto listing = ParsedListing(int(state.range(0)));
  TFileListModel model;
  model.FillFileList(listing.get(), TMasks(QStringLiteral("*")));
  const int column = int(state.range(1));
  for (auto _ : state) {
    // Alternates the direction so every round really re-sorts.
    model.ArrangeBy(column);
    benchmark::DoNotOptimize(model.EntryAt(0));
  }
}

// The process's resident memory in bytes, from /proc/self/status.
double ResidentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() * 1024;
  }
  return -1;
}

double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd);  // small blocks and mapped ones
}

// A folder listed and shown as the remote explorer does it: the listing read as it arrives
// into the tree node's collection, folder nodes merged into the tree, the file list filled and
// sorted by name.
struct TShownFolder {
  TFolderTreeModel tree;
  TFileListModel files;

  explicit TShownFolder(const QByteArray& listing) {
    TFolderTreeNode* root = tree.BuildFromLoginFolder(QStringLiteral("/"));
    TFTPListItems* items = tree.SetListing(root, std::make_unique<TFTPListItems>());
    {
      TFTPListItems listed;
      TListingReader reader(TListingReader::TFormat::List, listed);
      constexpr qsizetype kBlock = 64 * 1024;  // as the data connection delivers it
      for (qsizetype at = 0; at < listing.size(); at += kBlock)
        reader.write(listing.constData() + at, std::min(kBlock, listing.size() - at));
      reader.Finish();
      items->TakeFrom(listed);
    }
    tree.MergeFolderNodes(root);
    files.FillFileList(items, TMasks(QStringLiteral("*")));
  }
};

// What showing a large folder adds to the process: resident memory and heap in use, measured
// after the program's caches (icons, type names, date texts, the collator) are warm.
void BM_ShownFolderMemory(benchmark::State& state) {
  const int lines = int(state.range(0));
  ShellIcons();
  { const TShownFolder warm(MakeListing(1000)); }
  const QByteArray listing = MakeListing(lines);
  double residentAdded = 0;
  double heapAdded = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const double residentBefore = ResidentBytes();
    const double heapBefore = HeapBytes();
    auto shown = std::make_unique<TShownFolder>(listing);
    // The window's event loop runs on: what the model does soon after (it gives freed sort
    // keys back) counts, as it does in the program.
    for (QDeadlineTimer until(400); !until.hasExpired();)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    residentAdded = ResidentBytes() - residentBefore;
    malloc_trim(0);
    state.counters["resident_added_after_trim_MB"] = (ResidentBytes() - residentBefore) / 1e6;
    heapAdded = HeapBytes() - heapBefore;
    benchmark::DoNotOptimize(shown->files.rowCount());
    state.PauseTiming();
    shown.reset();
    state.ResumeTiming();
  }
  state.counters["listing_bytes"] = double(listing.size());
  state.counters["resident_added_MB"] = residentAdded / 1e6;
  state.counters["heap_added_MB"] = heapAdded / 1e6;
  state.counters["resident_bytes_per_entry"] = residentAdded / lines;
  state.counters["heap_bytes_per_entry"] = heapAdded / lines;
}

}  // namespace

BENCHMARK(BM_ShownFolderMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillSortedByName)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResortBy)
    ->Args({100000, 2})
    ->Args({100000, 3})
    ->Args({100000, 4})
    ->Args({100000, 1})
    ->ArgNames({"entries", "column"})
    ->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
