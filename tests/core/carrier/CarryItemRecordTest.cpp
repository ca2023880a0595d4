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
  return std::make_tuple(
      i.IsFolder, i.Direction, i.FileName, i.Source.Host, i.Source.Port, i.Source.User,
      i.Source.SiteKey, i.SrcPath, i.SrcTransferType, i.Source.LsOption, i.Source.Encryption,
      i.Destination.Host, i.Destination.Port, i.Destination.User, i.Destination.SiteKey, i.DestPath,
      i.DestTransferType, i.Destination.LsOption, i.Destination.Encryption, i.ResumeTransfer,
      i.FileSize, i.ImageIndex, i.TypeName, i.PassiveMode, i.Refusal, i.WalkDepth, i.LinkDepth,
      i.IfExists, i.KeepTime, i.SourceTime, i.SourceTimePrecision);
}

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
  item.Source.Encryption = quint8(255 - byte);
  item.Destination.Host = text + QStringLiteral("-dest");
  item.Destination.Port = QString();
  item.Destination.User = text.toUpper();
  item.Destination.SiteKey = text + text;
  item.DestPath = QStringLiteral("/b/");
  item.DestTransferType = quint8(byte ^ 1);
  item.Destination.LsOption = text;
  item.Destination.Encryption = byte;
  item.ResumeTransfer = byte % 2 == 0;
  item.FileSize = size;
  item.ImageIndex = number;
  item.TypeName = text + QStringLiteral(" File");
  item.PassiveMode = byte % 2 == 1;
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
    back.PassiveMode = !c.item.PassiveMode;
    back.KeepTime = !c.item.KeepTime;
    back.SourceTime = 77;
    ASSERT_TRUE(ReadCarryItemRecord(record, back));
    EXPECT_TRUE(Fields(back) == Fields(c.item));

    // Qt's own CBOR reader agrees: a map, texts as UTF-8 text strings, numbers as integers.
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(record, &error);
    ASSERT_EQ(error.error, QCborError::NoError);
    ASSERT_TRUE(value.isMap());
    EXPECT_EQ(value.toMap().value(2).toString(), c.item.FileName);
    EXPECT_EQ(value.toMap().value(20).toInteger(), c.item.FileSize);
  }

  // A name with half a surrogate pair (a broken name from a server) still makes a record that
  // reads: CBOR texts must be valid UTF-8.
  TFTPCarryItem broken;
  broken.FileName = QString(QChar(0xd800)) + QStringLiteral(".txt");
  TFTPCarryItem back;
  ASSERT_TRUE(ReadCarryItemRecord(CarryItemRecord(broken), back));
  EXPECT_TRUE(back.FileName.endsWith(QStringLiteral(".txt")));
  EXPECT_FALSE(back.FileName.front().isSurrogate());
}

TEST(CarryItemRecord, WhatIsNotARecordIsRefusedAndLaterFieldsArePassedOver) {
  const QByteArray good = CarryItemRecord(Filled(5000, 3, 1, QStringLiteral("file.bin")));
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
    EXPECT_FALSE(ReadCarryItemRecord(good.left(n), item)) << n << " bytes";
  }

  TFTPCarryItem later;
  ASSERT_TRUE(ReadCarryItemRecord(with(99, QStringLiteral("new")), later));
  EXPECT_EQ(later.FileName, QStringLiteral("kept.txt"));
  // Fields a record lacks keep their defaults.
  EXPECT_EQ(later.FileSize, -1);
  EXPECT_TRUE(later.PassiveMode);
  EXPECT_EQ(later.Source.Encryption, 3);
}

}  // namespace
