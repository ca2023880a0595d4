#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "core/ftp/FTPListItem.h"

// What the listing tables check of every entry: name, kind, size and the date's parts.
inline void ExpectEntry(const TFTPListItem& e, const QString& name, bool isFile, bool isLink,
                        qint64 size, int year, int month, int day, int hour, int minute) {
  EXPECT_EQ(e.Name, name);
  EXPECT_EQ(e.IsFile, isFile);
  EXPECT_EQ(e.IsLink, isLink);
  EXPECT_EQ(e.Size, size);
  EXPECT_EQ(e.Year, year);
  EXPECT_EQ(e.Month, month);
  EXPECT_EQ(e.Day, day);
  EXPECT_EQ(e.Hour, hour);
  EXPECT_EQ(e.Minute, minute);
}
