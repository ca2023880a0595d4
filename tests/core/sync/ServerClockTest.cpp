#include <gtest/gtest.h>

#include <QDateTime>

#include "core/ftp/DecodeFTPListFile.h"
#include "core/sync/ServerClock.h"

// The server's clock offset from one file's listed minute and its exact MDTM time.
TEST(ServerClock, OffsetFromOneListedFileAndItsExactTime) {
  TListingParser parser(QDate(2026, 6, 15));
  TFTPListItems items;
  parser.Load(
      "drwxr-xr-x 2 u g 4096 Jan  2 08:15 folder\r\n"
      "-rw-r--r-- 1 u g 9 Jan  2  2020 old.txt\r\n"
      "-rw-r--r-- 1 u g 7 Jan  2 08:15 sample.txt\r\n",
      items);
  ASSERT_EQ(items.Count(), 3);
  ASSERT_EQ(ClockSampleIndex(items), 2);
  const TFTPListItem& sample = *items[2];
  const qint64 wall = QDateTime(QDate(2026, 1, 2), QTime(8, 15), Qt::LocalTime).toSecsSinceEpoch();
  const struct {
    qint64 exact;
    std::optional<int> offset;
  } cases[] = {
      {wall + 42, 0},                    // same clock, seconds within the minute
      {wall + 3600 + 59, 60},            // the server lists an hour behind
      {wall - 2 * 3600 + 1, -120},       // two hours ahead
      {wall + 330 * 60 + 30, 330},       // a half-hour zone
      {wall + 3 * 86400, std::nullopt},  // days apart: no clock offset, a wrong MDTM
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ServerOffsetFromExactTime(sample, c.exact), c.offset) << c.exact - wall;
  }
  // A folder, a day-precise date, an MLSD time: none tells the clock.
  EXPECT_EQ(ServerOffsetFromExactTime(*items[0], wall), std::nullopt);
  EXPECT_EQ(ServerOffsetFromExactTime(*items[1], wall), std::nullopt);
  TFTPListItems mlsd;
  parser.LoadMlsd("type=file;size=1;modify=20260102081500; m\r\n", mlsd);
  EXPECT_EQ(ClockSampleIndex(mlsd), -1);
  EXPECT_EQ(ServerOffsetFromExactTime(*mlsd[0], wall), std::nullopt);
}
