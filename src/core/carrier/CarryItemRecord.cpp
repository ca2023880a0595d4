#include "core/carrier/CarryItemRecord.h"

#include <QCborStreamReader>
#include <algorithm>
#include <climits>

#include "core/carrier/FTPCarryItem.h"

namespace {

// Keys are never reused: a field that goes leaves its number unused.
enum TKey : int {
  keyIsFolder = 0,
  keyDirection,
  keyFileName,
  keySrcHost,
  keySrcPort,
  keySrcUser,
  keySrcSite,
  keySrcPath,
  keySrcType,
  keySrcLs,
  keySrcEncryption,
  keyDestHost,
  keyDestPort,
  keyDestUser,
  keyDestSite,
  keyDestPath,
  keyDestType,
  keyDestLs,
  keyDestEncryption,
  keyResume,
  keyFileSize,
  keyImageIndex,
  keyTypeName,
  keyPassive,
  keyRefusal,
  keyWalkDepth,
  keyLinkDepth,
  keyCount
};

struct TextField {
  TKey Key;
  QString TFTPCarryItem::*Field;
};
constexpr TextField kTexts[] = {
    {keyFileName, &TFTPCarryItem::FileName},    {keySrcHost, &TFTPCarryItem::SrcHostName},
    {keySrcPort, &TFTPCarryItem::SrcPort},      {keySrcUser, &TFTPCarryItem::SrcUserName},
    {keySrcSite, &TFTPCarryItem::SrcSiteKey},   {keySrcPath, &TFTPCarryItem::SrcPath},
    {keySrcLs, &TFTPCarryItem::SrcLsOption},    {keyDestHost, &TFTPCarryItem::DestHostName},
    {keyDestPort, &TFTPCarryItem::DestPort},    {keyDestUser, &TFTPCarryItem::DestUserName},
    {keyDestSite, &TFTPCarryItem::DestSiteKey}, {keyDestPath, &TFTPCarryItem::DestPath},
    {keyDestLs, &TFTPCarryItem::DestLsOption},  {keyTypeName, &TFTPCarryItem::TypeName},
    {keyRefusal, &TFTPCarryItem::Refusal},
};

struct ByteField {
  TKey Key;
  quint8 TFTPCarryItem::*Field;
};
constexpr ByteField kBytes[] = {
    {keyIsFolder, &TFTPCarryItem::IsFolder},
    {keyDirection, &TFTPCarryItem::Direction},
    {keySrcType, &TFTPCarryItem::SrcTransferType},
    {keySrcEncryption, &TFTPCarryItem::SrcEncryption},
    {keyDestType, &TFTPCarryItem::DestTransferType},
    {keyDestEncryption, &TFTPCarryItem::DestEncryption},
};

struct IntField {
  TKey Key;
  int TFTPCarryItem::*Field;
};
constexpr IntField kInts[] = {
    {keyImageIndex, &TFTPCarryItem::ImageIndex},
    {keyWalkDepth, &TFTPCarryItem::WalkDepth},
    {keyLinkDepth, &TFTPCarryItem::LinkDepth},
};

struct BoolField {
  TKey Key;
  bool TFTPCarryItem::*Field;
};
constexpr BoolField kBools[] = {
    {keyResume, &TFTPCarryItem::ResumeTransfer},
    {keyPassive, &TFTPCarryItem::PassiveMode},
};

// CBOR written by hand: QCborStreamWriter goes through a QIODevice for every value, which
// made up most of the time a queue of thousands of items took to store.
constexpr quint8 kUnsigned = 0, kNegative = 1, kText = 3, kMap = 5;

void AppendHead(QByteArray& out, quint8 major, quint64 value) {
  const char type = char(major << 5);
  if (value < 24) {
    out.append(char(type | char(value)));
    return;
  }
  int bytes = 8;
  char size = 27;
  if (value <= 0xff) {
    bytes = 1;
    size = 24;
  } else if (value <= 0xffff) {
    bytes = 2;
    size = 25;
  } else if (value <= 0xffffffffU) {
    bytes = 4;
    size = 26;
  }
  out.append(char(type | size));
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.append(char(value >> shift));
}

void AppendInteger(QByteArray& out, qint64 value) {
  if (value >= 0) {
    AppendHead(out, kUnsigned, quint64(value));
  } else {
    AppendHead(out, kNegative, quint64(-1 - value));
  }
}

void AppendText(QByteArray& out, const QString& text) {
  // Names and hosts are mostly ASCII: those go without a converted copy.
  const bool ascii =
      std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
  if (!ascii) {
    const QByteArray utf8 = text.toUtf8();
    AppendHead(out, kText, quint64(utf8.size()));
    out.append(utf8);
    return;
  }
  AppendHead(out, kText, quint64(text.size()));
  for (QChar c : text) out.append(char(c.unicode()));
}

bool ReadText(QCborStreamReader& reader, QString& text) {
  if (!reader.isString()) return false;
  text.clear();
  auto chunk = reader.readString();
  while (chunk.status == QCborStreamReader::Ok) {
    text += chunk.data;
    chunk = reader.readString();
  }
  return chunk.status == QCborStreamReader::EndOfString;
}

bool ReadInteger(QCborStreamReader& reader, qint64 low, qint64 high, qint64& value) {
  if (reader.isUnsignedInteger()) {
    const quint64 v = reader.toUnsignedInteger();
    if (v > quint64(high)) return false;
    value = qint64(v);
  } else if (reader.isNegativeInteger()) {
    // The value is minus this magnitude; 0 stands for 2^64.
    const quint64 magnitude = quint64(reader.toNegativeInteger());
    if (magnitude == 0 || magnitude > quint64(LLONG_MAX) + 1) return false;
    value = magnitude == quint64(LLONG_MAX) + 1 ? LLONG_MIN : -qint64(magnitude);
    if (value < low) return false;
  } else {
    return false;
  }
  return reader.next();
}

bool ReadField(QCborStreamReader& reader, qint64 key, TFTPCarryItem& item) {
  for (const TextField& f : kTexts) {
    if (f.Key == key) return ReadText(reader, item.*f.Field);
  }
  qint64 value = 0;
  for (const ByteField& f : kBytes) {
    if (f.Key != key) continue;
    if (!ReadInteger(reader, 0, 255, value)) return false;
    item.*f.Field = quint8(value);
    return true;
  }
  for (const IntField& f : kInts) {
    if (f.Key != key) continue;
    if (!ReadInteger(reader, INT_MIN, INT_MAX, value)) return false;
    item.*f.Field = int(value);
    return true;
  }
  for (const BoolField& f : kBools) {
    if (f.Key != key) continue;
    if (!reader.isBool()) return false;
    item.*f.Field = reader.toBool();
    return reader.next();
  }
  if (key == keyFileSize) {
    if (!ReadInteger(reader, LLONG_MIN, LLONG_MAX, value)) return false;
    item.FileSize = value;
    return true;
  }
  return reader.next();  // a field of a later version
}

}  // namespace

QByteArray CarryItemRecord(const TFTPCarryItem& item) {
  QByteArray record;
  record.reserve(320);
  AppendHead(record, kMap, keyCount);
  for (const TextField& f : kTexts) {
    AppendInteger(record, f.Key);
    AppendText(record, item.*f.Field);
  }
  for (const ByteField& f : kBytes) {
    AppendInteger(record, f.Key);
    AppendInteger(record, item.*f.Field);
  }
  for (const IntField& f : kInts) {
    AppendInteger(record, f.Key);
    AppendInteger(record, item.*f.Field);
  }
  for (const BoolField& f : kBools) {
    AppendInteger(record, f.Key);
    record.append(char(item.*f.Field ? 0xf5 : 0xf4));  // CBOR's true and false
  }
  AppendInteger(record, keyFileSize);
  AppendInteger(record, item.FileSize);
  return record;
}

bool ReadCarryItemRecord(const QByteArray& record, TFTPCarryItem& item) {
  QCborStreamReader reader(record);
  if (!reader.isMap() || !reader.enterContainer()) return false;
  while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
    qint64 key = 0;
    if (!ReadInteger(reader, 0, INT_MAX, key) || !ReadField(reader, key, item)) return false;
  }
  return reader.lastError() == QCborError::NoError && reader.leaveContainer() &&
         reader.lastError() == QCborError::NoError;
}
