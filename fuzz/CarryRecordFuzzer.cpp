// The stored queue's item records: whatever the bytes, reading ends cleanly, and an item that
// was read writes a record that reads back to the very same record.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "core/carrier/CarryItemRecord.h"
#include "core/carrier/FTPCarryItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  TFTPCarryItem item;
  if (!ReadCarryItemRecord(bytes, item)) return 0;
  const QByteArray written = CarryItemRecord(item);
  TFTPCarryItem again;
  FuzzCheck(ReadCarryItemRecord(written, again), QStringLiteral("a written record does not read"));
  FuzzCheck(CarryItemRecord(again) == written,
            QStringLiteral("a record changes when read and written again"));
  return 0;
}
