#include "core/carrier/CarryItemRecord.h"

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
  keyIfExists,
  keyKeepTime,
  keySourceTime,
  keySourceTimePrecision,
  keyDestPassive,  // older records have keyPassive only, for both sides
  keyCount
};

// Each field reached through an accessor: most lie in the item, the connection fields in one
// of its endpoints.
template <typename T>
using TAccess = T& (*)(TFTPCarryItem&);

struct TextField {
  TKey Key;
  TAccess<QString> Field;
};
constexpr TextField kTexts[] = {
    {keyFileName, [](TFTPCarryItem& i) -> QString& { return i.FileName; }},
    {keySrcHost, [](TFTPCarryItem& i) -> QString& { return i.Source.Host; }},
    {keySrcPort, [](TFTPCarryItem& i) -> QString& { return i.Source.Port; }},
    {keySrcUser, [](TFTPCarryItem& i) -> QString& { return i.Source.User; }},
    {keySrcSite, [](TFTPCarryItem& i) -> QString& { return i.Source.SiteKey; }},
    {keySrcPath, [](TFTPCarryItem& i) -> QString& { return i.SrcPath; }},
    {keySrcLs, [](TFTPCarryItem& i) -> QString& { return i.Source.LsOption; }},
    {keyDestHost, [](TFTPCarryItem& i) -> QString& { return i.Destination.Host; }},
    {keyDestPort, [](TFTPCarryItem& i) -> QString& { return i.Destination.Port; }},
    {keyDestUser, [](TFTPCarryItem& i) -> QString& { return i.Destination.User; }},
    {keyDestSite, [](TFTPCarryItem& i) -> QString& { return i.Destination.SiteKey; }},
    {keyDestPath, [](TFTPCarryItem& i) -> QString& { return i.DestPath; }},
    {keyDestLs, [](TFTPCarryItem& i) -> QString& { return i.Destination.LsOption; }},
    {keyTypeName, [](TFTPCarryItem& i) -> QString& { return i.TypeName; }},
    {keyRefusal, [](TFTPCarryItem& i) -> QString& { return i.Refusal; }},
};

struct ByteField {
  TKey Key;
  TAccess<quint8> Field;
};
constexpr ByteField kBytes[] = {
    {keyIsFolder, [](TFTPCarryItem& i) -> quint8& { return i.IsFolder; }},
    {keyDirection, [](TFTPCarryItem& i) -> quint8& { return i.Direction; }},
    {keySrcType, [](TFTPCarryItem& i) -> quint8& { return i.SrcTransferType; }},
    {keyDestType, [](TFTPCarryItem& i) -> quint8& { return i.DestTransferType; }},
    {keyIfExists, [](TFTPCarryItem& i) -> quint8& { return i.IfExists; }},
    {keySourceTimePrecision, [](TFTPCarryItem& i) -> quint8& { return i.SourceTimePrecision; }},
};

// TFtpEncryption, stored as its number.
struct EncryptionField {
  TKey Key;
  TAccess<TFtpEncryption> Field;
};
constexpr EncryptionField kEncryptions[] = {
    {keySrcEncryption, [](TFTPCarryItem& i) -> TFtpEncryption& { return i.Source.Encryption; }},
    {keyDestEncryption,
     [](TFTPCarryItem& i) -> TFtpEncryption& { return i.Destination.Encryption; }},
};

struct IntField {
  TKey Key;
  TAccess<int> Field;
};
constexpr IntField kInts[] = {
    {keyImageIndex, [](TFTPCarryItem& i) -> int& { return i.ImageIndex; }},
    {keyWalkDepth, [](TFTPCarryItem& i) -> int& { return i.WalkDepth; }},
    {keyLinkDepth, [](TFTPCarryItem& i) -> int& { return i.LinkDepth; }},
};

struct BoolField {
  TKey Key;
  TAccess<bool> Field;
};
constexpr BoolField kBools[] = {
    {keyResume, [](TFTPCarryItem& i) -> bool& { return i.ResumeTransfer; }},
    {keyPassive, [](TFTPCarryItem& i) -> bool& { return i.Source.PassiveMode; }},
    {keyDestPassive, [](TFTPCarryItem& i) -> bool& { return i.Destination.PassiveMode; }},
    {keyKeepTime, [](TFTPCarryItem& i) -> bool& { return i.KeepTime; }},
};

// CBOR written and read by hand: Qt's stream writer and reader go through a QIODevice for
// every value, which made up most of the time a queue of thousands of items took to store
// and to load.
// CBOR's major types.
constexpr quint8 kUnsigned = 0, kNegative = 1, kByteString = 2, kText = 3, kArray = 4, kMap = 5,
                 kTag = 6;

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
  // Names and hosts are mostly ASCII: those are copied without a converted copy in between.
  const bool ascii =
      std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
  if (!ascii) {
    const QByteArray utf8 = text.toUtf8();
    AppendHead(out, kText, quint64(utf8.size()));
    out.append(utf8);
    return;
  }
  AppendHead(out, kText, quint64(text.size()));
  const qsizetype at = out.size();
  out.resize(at + text.size());
  std::transform(text.begin(), text.end(), out.data() + at,
                 [](QChar c) { return char(c.unicode()); });
}

// Reads the CBOR the writer above makes, and passes over any definite-length value a later
// version may add. Indefinite lengths, which the writer never makes, are refused.
class TRecordReader {
 public:
  explicit TRecordReader(const QByteArray& bytes)
      : m_at(reinterpret_cast<const uchar*>(bytes.constData())), m_end(m_at + bytes.size()) {}

  bool AtEnd() const { return m_at == m_end; }

  // A data item's major type and argument (a number, a length or a count).
  bool Head(quint8& major, quint64& argument) {
    if (m_at == m_end) return false;
    const uchar first = *m_at++;
    major = quint8(first >> 5);
    const uchar info = first & 0x1f;
    if (info < 24) {
      argument = info;
      return true;
    }
    if (info > 27) return false;  // reserved, or an indefinite length
    const int bytes = 1 << (info - 24);
    if (m_end - m_at < bytes) return false;
    argument = 0;
    for (int i = 0; i < bytes; ++i) argument = (argument << 8) | *m_at++;
    return true;
  }

  bool Integer(qint64 low, qint64 high, qint64& value) {
    quint8 major = 0;
    quint64 argument = 0;
    if (!Head(major, argument)) return false;
    if (major == kUnsigned) {
      if (argument > quint64(high)) return false;
      value = qint64(argument);
      return true;
    }
    // A negative integer is -1 - argument.
    if (major != kNegative || argument > quint64(LLONG_MAX)) return false;
    value = -1 - qint64(argument);
    return value >= low;
  }

  bool Text(QString& text) {
    quint8 major = 0;
    quint64 length = 0;
    if (!Head(major, length) || major != kText || length > quint64(m_end - m_at)) return false;
    text = QString::fromUtf8(reinterpret_cast<const char*>(m_at), qsizetype(length));
    m_at += length;
    return true;
  }

  bool Bool(bool& value) {
    if (m_at == m_end || (*m_at != 0xf4 && *m_at != 0xf5)) return false;
    value = *m_at++ == 0xf5;
    return true;
  }

  // Passes over one data item, whatever it holds.
  bool Skip(int depth = 0) {
    quint8 major = 0;
    quint64 argument = 0;
    if (depth > 16 || !Head(major, argument)) return false;
    switch (major) {
      case kByteString:
      case kText:
        if (argument > quint64(m_end - m_at)) return false;
        m_at += argument;
        return true;
      case kArray:
      case kMap: {
        const int per = major == kMap ? 2 : 1;
        // Every item takes a byte at least: a count beyond the bytes left is a lie.
        if (argument > quint64(m_end - m_at)) return false;
        for (quint64 i = 0; i < argument * quint64(per); ++i) {
          if (!Skip(depth + 1)) return false;
        }
        return true;
      }
      case kTag:  // then the item it tags
        return Skip(depth + 1);
      default:  // integers, simple values and floats: the head was all of it
        return true;
    }
  }

 private:
  const uchar* m_at;
  const uchar* m_end;
};

bool ReadField(TRecordReader& reader, qint64 key, TFTPCarryItem& item) {
  for (const TextField& f : kTexts) {
    if (f.Key == key) return reader.Text(f.Field(item));
  }
  qint64 value = 0;
  for (const ByteField& f : kBytes) {
    if (f.Key != key) continue;
    if (!reader.Integer(0, 255, value)) return false;
    f.Field(item) = quint8(value);
    return true;
  }
  for (const EncryptionField& f : kEncryptions) {
    if (f.Key != key) continue;
    // No other number was ever written: anything else is a damaged record, not plain FTP.
    if (!reader.Integer(ftpEncryptionIfAvailable, ftpEncryptionNone, value)) return false;
    f.Field(item) = TFtpEncryption(value);
    return true;
  }
  for (const IntField& f : kInts) {
    if (f.Key != key) continue;
    if (!reader.Integer(INT_MIN, INT_MAX, value)) return false;
    f.Field(item) = int(value);
    return true;
  }
  for (const BoolField& f : kBools) {
    if (f.Key == key) return reader.Bool(f.Field(item));
  }
  if (key == keyFileSize) return reader.Integer(LLONG_MIN, LLONG_MAX, item.FileSize);
  if (key == keySourceTime) return reader.Integer(LLONG_MIN, LLONG_MAX, item.SourceTime);
  return reader.Skip();  // a field of a later version
}

}  // namespace

QByteArray CarryItemRecord(const TFTPCarryItem& constItem) {
  // The accessors serve reading too; nothing here writes through them.
  auto& item = const_cast<TFTPCarryItem&>(constItem);
  QByteArray record;
  record.reserve(320);
  AppendHead(record, kMap, keyCount);
  for (const TextField& f : kTexts) {
    AppendInteger(record, f.Key);
    AppendText(record, f.Field(item));
  }
  for (const ByteField& f : kBytes) {
    AppendInteger(record, f.Key);
    AppendInteger(record, f.Field(item));
  }
  for (const EncryptionField& f : kEncryptions) {
    AppendInteger(record, f.Key);
    AppendInteger(record, f.Field(item));
  }
  for (const IntField& f : kInts) {
    AppendInteger(record, f.Key);
    AppendInteger(record, f.Field(item));
  }
  for (const BoolField& f : kBools) {
    AppendInteger(record, f.Key);
    record.append(char(f.Field(item) ? 0xf5 : 0xf4));  // CBOR's true and false
  }
  AppendInteger(record, keyFileSize);
  AppendInteger(record, item.FileSize);
  AppendInteger(record, keySourceTime);
  AppendInteger(record, item.SourceTime);
  return record;
}

bool ReadCarryItemRecord(const QByteArray& record, TFTPCarryItem& item) {
  TRecordReader reader(record);
  quint8 major = 0;
  quint64 count = 0;
  if (!reader.Head(major, count) || major != kMap) return false;
  bool destPassive = false;
  for (quint64 i = 0; i < count; ++i) {
    qint64 key = 0;
    if (!reader.Integer(0, INT_MAX, key) || !ReadField(reader, key, item)) return false;
    destPassive = destPassive || key == keyDestPassive;
  }
  // A record of one passive flag meant it for whichever side was a server.
  if (!destPassive) item.Destination.PassiveMode = item.Source.PassiveMode;
  return reader.AtEnd();  // one map and nothing after it
}
