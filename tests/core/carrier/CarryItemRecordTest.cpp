/*
 * Checks the byte record a carry item is stored as. Writing an item and reading it back must
 * restore every field, across CBOR's integer size steps and awkward texts, and Qt's own CBOR
 * parser must read the same bytes as a map with integer keys. The reader must refuse anything that
 * is not one complete, well-typed map, while passing over keys it does not know. A record in the
 * earlier layout, with one passive flag for both sides, must load into the per-side endpoint
 * fields and then write back with a separate flag for each side.
 */
#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <climits>
#include <tuple>

#include "core/carrier/CarryItemRecord.h"
#include "core/carrier/FTPCarryItem.h"

namespace {

// Every field a record carries, for comparing two items at once.
auto Fields(const TFTPCarryItem& i) {
  // Tuples compare member by member with ==, so one comparison covers every field; a field left
  // out of this list would go unchecked by the round-trip test.
  return std::make_tuple(i.IsFolder, i.Direction, i.FileName, i.Source.Host, i.Source.Port,
                         i.Source.User, i.Source.SiteKey, i.SrcPath, i.SrcTransferType,
                         i.Source.LsOption, i.Source.Encryption, i.Destination.Host,
                         i.Destination.Port, i.Destination.User, i.Destination.SiteKey, i.DestPath,
                         i.DestTransferType, i.Destination.LsOption, i.Destination.Encryption,
                         i.ResumeTransfer, i.FileSize, i.ImageIndex, i.TypeName,
                         i.Source.PassiveMode, i.Destination.PassiveMode, i.Refusal, i.WalkDepth,
                         i.LinkDepth, i.IfExists, i.KeepTime, i.SourceTime, i.SourceTimePrecision);
}

// Derives every field from four inputs, so each case pushes all fields of one type toward the same
// edge at once. For byte 255: source encryption is (255-255)%4 = 0, destination encryption is
// 255%4 = 3, and IfExists is quint8(256), which wraps to 0.
TFTPCarryItem Filled(qint64 size, int number, quint8 byte, const QString& text) {
  TFTPCarryItem item;
  item.IsFolder = byte;
  item.Direction = quint8(byte / 2);
  item.FileName = text + QStringLiteral("-name");
  item.Source.Host = text + QStringLiteral("-src");
  item.Source.Port = QStringLiteral("2121");
  item.Source.User = text;
  item.Source.SiteKey = QStringLiteral("Sites\\") + text;
  item.SrcPath = QStringLiteral("/a/") + text + QLatin1Char('/');
  item.SrcTransferType = byte;
  item.Source.LsOption = QStringLiteral("-la");
  item.Source.Encryption = TFtpEncryption((255 - byte) % 4);
  item.Destination.Host = text + QStringLiteral("-dest");
  item.Destination.Port = QString();
  item.Destination.User = text.toUpper();
  item.Destination.SiteKey = text + text;
  item.DestPath = QStringLiteral("/b/");
  // XOR with 1 keeps the destination type different from the source type, so a reader that swaps
  // the two fields fails the comparison.
  item.DestTransferType = quint8(byte ^ 1);
  item.Destination.LsOption = text;
  item.Destination.Encryption = TFtpEncryption(byte % 4);
  item.ResumeTransfer = byte % 2 == 0;
  item.FileSize = size;
  item.ImageIndex = number;
  item.TypeName = text + QStringLiteral(" File");
  item.Source.PassiveMode = byte % 2 == 1;
  item.Destination.PassiveMode = byte % 3 == 0;
  item.Refusal = text;
  item.WalkDepth = -number;
  item.LinkDepth = number / 2;
  item.IfExists = quint8(byte + 1);
  item.KeepTime = byte % 2 == 0;
  item.SourceTime = ~size;  // the other end of the range from the size
  item.SourceTimePrecision = quint8(byte ^ 3);
  return item;
}

TEST(CarryItemRecord, EveryFieldComesBackAtTheLimitsOfItsType) {
  struct Case {
    const char* what;
    TFTPCarryItem item;
  };
  // Sizes and numbers on both sides of CBOR's length steps (24, 256, 65536, 2^32) and at the
  // ends of their types; texts empty, non-Latin, with line breaks and NUL.
  const Case cases[] = {
      {"defaults", TFTPCarryItem()},
      {"small", Filled(0, 0, 0, QStringLiteral("a"))},
      {"steps low", Filled(23, 23, 23, QStringLiteral("photo 01.jpg"))},
      {"steps high", Filled(24, 24, 24, QStringLiteral("r\u00e9sum\u00e9 \u6587\u4ef6"))},
      {"one byte", Filled(255, 255, 255, QString())},
      {"two bytes", Filled(256, 65535, 128, QStringLiteral("line\r\nbreak"))},
      {"four bytes", Filled(65536, 65536, 1, QString::fromUtf16(u"nul\0inside", 10))},
      {"eight bytes", Filled(qint64(1) << 32, INT_MAX, 2, QStringLiteral("\U0001F600 emoji"))},
      {"negative", Filled(-1, -1, 3, QStringLiteral("x"))},
      {"extremes", Filled(LLONG_MAX, INT_MIN, 254, QStringLiteral("y"))},
      {"most negative", Filled(LLONG_MIN, -24, 5, QStringLiteral("z"))},
      {"below the steps", Filled(-25, -257, 6, QStringLiteral("w"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray record = CarryItemRecord(c.item);
    TFTPCarryItem back;
    back.FileSize = 77;  // every field must be overwritten
    // The flags start as the opposite of what the record holds, so a reader that leaves them
    // untouched fails instead of passing by luck.
    back.Source.PassiveMode = !c.item.Source.PassiveMode;
    back.Destination.PassiveMode = !c.item.Destination.PassiveMode;
    back.KeepTime = !c.item.KeepTime;
    back.SourceTime = 77;
    ASSERT_TRUE(ReadCarryItemRecord(record, back));
    EXPECT_TRUE(Fields(back) == Fields(c.item));

    // Qt's own CBOR reader agrees: a map, texts as UTF-8 text strings, numbers as integers.
    QCborParserError error;
    // Integer keys 2 and 20 hold the file name and the file size, read here without the record
    // reader's help.
    const QCborValue value = QCborValue::fromCbor(record, &error);
    ASSERT_EQ(error.error, QCborError::NoError);
    ASSERT_TRUE(value.isMap());
    EXPECT_EQ(value.toMap().value(2).toString(), c.item.FileName);
    EXPECT_EQ(value.toMap().value(20).toInteger(), c.item.FileSize);
  }

  // A name with half a surrogate pair (a broken name from a server) still makes a record that
  // reads: CBOR texts must be valid UTF-8.
  TFTPCarryItem broken;
  // A lone high surrogate has no UTF-8 form, so the writer must put something else in its place,
  // and the rest of the name must survive.
  broken.FileName = QString(QChar(0xd800)) + QStringLiteral(".txt");
  TFTPCarryItem back;
  ASSERT_TRUE(ReadCarryItemRecord(CarryItemRecord(broken), back));
  EXPECT_TRUE(back.FileName.endsWith(QStringLiteral(".txt")));
  EXPECT_FALSE(back.FileName.front().isSurrogate());
}

TEST(CarryItemRecord, WhatIsNotARecordIsRefusedAndLaterFieldsArePassedOver) {
  const QByteArray good = CarryItemRecord(Filled(5000, 3, 1, QStringLiteral("file.bin")));
  // Builds a minimal map: key 2 with a name plus one chosen entry, so each case changes a single
  // entry of a map that would otherwise read.
  const auto with = [](qint64 key, const QCborValue& value) {
    QCborMap map;
    map.insert(2, QStringLiteral("kept.txt"));
    map.insert(key, value);
    return map.toCborValue().toCbor();
  };
  struct Case {
    const char* what;
    QByteArray bytes;
    bool readable;
  };
  // Refused cases cover a wrong top-level type, truncation, a value of the wrong CBOR type or
  // outside its field's range (256 overflows a byte field, INT_MAX + 1 an int field), an
  // encryption value of 4 (Filled only makes 0 to 3), a negative or text key, trailing bytes, an
  // indefinite-length map, a count larger than the bytes, and nesting past the reader's limit.
  // Unknown keys 97 to 99 are read past whatever their type, but a cut-off one still fails.
  const Case cases[] = {
      {"empty", QByteArray(), false},
      {"a list", QCborArray{1, 2}.toCborValue().toCbor(), false},
      {"a text", QCborValue(QStringLiteral("x")).toCbor(), false},
      {"cut short", good.left(good.size() - 1), false},
      {"half", good.left(good.size() / 2), false},
      {"text as number", with(3, 42), false},
      {"text as bytes", with(3, QByteArray("host")), false},
      {"number as text", with(20, QStringLiteral("5000")), false},
      {"byte too large", with(0, 256), false},
      {"byte negative", with(1, -1), false},
      {"int too large", with(21, qint64(INT_MAX) + 1), false},
      {"int too small", with(25, qint64(INT_MIN) - 1), false},
      {"flag as number", with(19, 1), false},
      {"encryption no version wrote", with(10, 4), false},
      {"negative key", with(-1, 1), false},
      {"text key",
       QCborMap{{QStringLiteral("FileName"), QStringLiteral("x")}}.toCborValue().toCbor(), false},
      {"a later field", with(99, QCborMap{{1, QStringLiteral("nested")}}), true},
      {"a later list", with(98, QCborArray{1.5, QCborValue(QCborSimpleType(99)), true}), true},
      {"a later tagged value",
       with(97, QCborValue(QCborKnownTags::DateTimeString, QStringLiteral("2026"))), true},
      {"a later field cut short", with(99, QStringLiteral("new")).chopped(1), false},
      {"bytes after the map", good + QByteArray(1, '\0'), false},
      {"a count the bytes cannot hold",
       QByteArray::fromHex("a2") + QByteArray::fromHex("18") +
           QByteArray::fromHex("639bffffffffffffffff"),
       false},
      {"an indefinite map", QByteArray::fromHex("bf0261ffff"), false},
      {"nested too deep", with(99, QCborValue()).chopped(1) + QByteArray(40, '\x81') + '\0', false},
      {"empty map", QCborMap().toCborValue().toCbor(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFTPCarryItem item;
    EXPECT_EQ(ReadCarryItemRecord(c.bytes, item), c.readable);
  }
  // Every strict prefix of a record is refused: a torn write never reads as an item.
  for (qsizetype n = 0; n < good.size(); ++n) {
    TFTPCarryItem item;
    // n runs from 0 to size-1, so both an empty buffer and a record missing only its last byte are
    // covered.
    EXPECT_FALSE(ReadCarryItemRecord(good.left(n), item)) << n << " bytes";
  }

  TFTPCarryItem later;
  // Key 99 is unknown and skipped, while key 2 still sets the name.
  ASSERT_TRUE(ReadCarryItemRecord(with(99, QStringLiteral("new")), later));
  EXPECT_EQ(later.FileName, QStringLiteral("kept.txt"));
  // Fields a record lacks keep their defaults.
  EXPECT_EQ(later.FileSize, -1);
  EXPECT_TRUE(later.Source.PassiveMode);
  EXPECT_TRUE(later.Destination.PassiveMode);
  EXPECT_EQ(later.Source.Encryption, ftpEncryptionNone);
}

// A queue stored before items kept endpoints: its records name each side's connection by the
// same keys and keep one passive flag for both sides.
TEST(CarryItemRecord, ARecordOfTheEarlierLayoutLoadsIntoEndpoints) {
  // Keys not inserted here keep their defaults. Key 23 carries the single passive flag this layout
  // used for both sides.
  QCborMap old;
  old.insert(0, 0);  // a file
  old.insert(1, 2);  // server to server
  old.insert(2, QStringLiteral("report.pdf"));
  old.insert(3, QStringLiteral("old.example.com"));
  old.insert(4, QStringLiteral("2121"));
  old.insert(5, QStringLiteral("anna"));
  old.insert(6, QStringLiteral("Sites\\Old"));
  old.insert(7, QStringLiteral("/pub/"));
  old.insert(9, QStringLiteral("-la"));
  old.insert(10, 1);  // explicit TLS
  old.insert(11, QStringLiteral("mirror.example.org"));
  // An empty destination port, which EffectivePort turns into 21 below.
  old.insert(12, QString());
  old.insert(13, QStringLiteral("bert"));
  old.insert(15, QStringLiteral("/in/"));
  old.insert(18, 3);  // plain
  old.insert(20, 4096);
  old.insert(23, false);  // the one passive flag
  TFTPCarryItem item;
  ASSERT_TRUE(ReadCarryItemRecord(old.toCborValue().toCbor(), item));
  EXPECT_EQ(item.FileName, QStringLiteral("report.pdf"));
  EXPECT_EQ(item.Direction, carryServerToServer);
  EXPECT_EQ(
      std::tie(item.Source.Host, item.Source.Port, item.Source.User, item.Source.SiteKey,
               item.Source.LsOption),
      std::make_tuple(QStringLiteral("old.example.com"), QStringLiteral("2121"),
                      QStringLiteral("anna"), QStringLiteral("Sites\\Old"), QStringLiteral("-la")));
  EXPECT_EQ(item.Source.Encryption, ftpEncryptionExplicit);
  EXPECT_EQ(std::tie(item.Destination.Host, item.Destination.User),
            std::make_tuple(QStringLiteral("mirror.example.org"), QStringLiteral("bert")));
  EXPECT_EQ(item.Destination.EffectivePort(), QStringLiteral("21"));
  EXPECT_EQ(item.Destination.Encryption, ftpEncryptionNone);
  EXPECT_FALSE(item.Source.PassiveMode);
  EXPECT_FALSE(item.Destination.PassiveMode) << "the one flag holds for both sides";
  EXPECT_EQ(std::tie(item.SrcPath, item.DestPath, item.FileSize),
            std::make_tuple(QStringLiteral("/pub/"), QStringLiteral("/in/"), qint64(4096)));
  // Records never keep a password or a proxy.
  EXPECT_TRUE(item.Source.Password.isEmpty());
  EXPECT_EQ(item.Source.Proxy, TProxySettings());

  // Written again, the sides keep passive modes of their own.
  item.Destination.PassiveMode = true;
  // Reading back false for the source and true for the destination shows that the new layout
  // stores one flag per side.
  TFTPCarryItem back;
  ASSERT_TRUE(ReadCarryItemRecord(CarryItemRecord(item), back));
  EXPECT_FALSE(back.Source.PassiveMode);
  EXPECT_TRUE(back.Destination.PassiveMode);
}

}  // namespace
