// The MLSD line reader: any bytes load without fault, every entry's name is the bytes after
// the first blank of one line, and a line the reader takes gives the same entry through the
// whole-listing parser.
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTimeZone>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "core/common/WireText.h"
#include "core/ftp/DecodeFTPListFile.h"
#include "core/ftp/DecodeMlsdLine.h"

// Feeds arbitrary bytes to the listing parser's MLSD loader, then walks the same bytes line by
// line with the single-line decoder and checks that both agree, entry by entry and in order. The
// initializer makes one static QCoreApplication that lasts for the whole run. Each input gets a
// parser with a fixed reference date, the C locale and a fixed one-hour zone. The shared index
// ties the two passes together: every line the single decoder accepts must be the next loaded
// item.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray listing(reinterpret_cast<const char*>(data), qsizetype(size));
  const QTimeZone zone(3600);  // fixed, so that a finding reproduces anywhere
  TFTPListItems items;
  TListingParser parser(QDate(2024, 6, 15), QLocale::c());
  parser.SetTimeZone(zone);
  parser.LoadMlsd(listing, items);
  FuzzCheck(items.RawListing() == listing, QStringLiteral("raw listing changed"));

  int index = 0;
  ForEachListingLine(
      std::string_view(listing.constData(), size_t(listing.size())), [&](std::string_view line) {
        TFTPListItem single;
        if (!DecodeMlsdLine(line, single, zone)) return;
        FuzzCheck(index < items.Count(), QStringLiteral("entry %1 missing").arg(index));
        const TFTPListItem& item = *items[index++];
        const QByteArray wire = EncodeWireText(item.Name);
        // With no blank in the line, find gives npos and npos + 1 wraps to 0, so the expected name
        // is the whole line.
        const std::string_view expected = line.substr(line.find(' ') + 1);
        FuzzCheck(wire == QByteArray(expected.data(), qsizetype(expected.size())),
                  QStringLiteral("name of entry %1 is not the line's").arg(index));
        FuzzCheck(wire != "." && wire != "..",
                  QStringLiteral("entry %1 names a dot folder").arg(index));
        FuzzCheck(single.Name == item.Name && single.Size == item.Size &&
                      single.Permissions == item.Permissions && single.Year == item.Year &&
                      single.Hour == item.Hour && single.Minute == item.Minute,
                  QStringLiteral("entry %1 differs from the line's").arg(index));
        FuzzCheck(item.IsFile ? item.Size >= 0 : item.Size == -1,
                  QStringLiteral("entry %1: size %2").arg(index).arg(item.Size));
        FuzzCheck(item.Permissions.size() == 10,
                  QStringLiteral("entry %1: permissions").arg(index));
      });
  // An item loaded from a line the single decoder refuses would leave index short of Count here.
  FuzzCheck(index == items.Count(), QStringLiteral("entry count"));
  return 0;
}
