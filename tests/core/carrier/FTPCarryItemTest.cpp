/*
 * Checks the display texts and path joins of a single carry item. Also checks that a carry item
 * list only holds pointers, so clearing it or letting it go leaves each item alive for its owner.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/carrier/FTPCarryItems.h"

namespace {

TEST(FTPCarryItem, DisplayTexts) {
  // Expected texts: a file shows Carry and a folder Explore; a size of -1 shows as empty and 6 <<
  // 30 as 6442450944; a download shows the source type, an upload the destination type, and server
  // to server shows both.
  struct Case {
    const char* what;
    quint8 isFolder, direction, srcType, destType;
    qint64 size;
    bool resume;
    const char *command, *sizeText, *typeText, *resumeText;
  } cases[] = {
      {"file download", 0, carryDownload, ftpTypeASCII, ftpTypeBinary, 1234, false, "Carry", "1234",
       "ASCII", "No"},
      {"folder upload", 1, carryUpload, ftpTypeASCII, ftpTypeAuto, -1, true, "Explore", "", "Auto",
       "Yes"},
      {"server to server", 0, carryServerToServer, ftpTypeBinary, ftpTypeAuto, 0, false, "Carry",
       "0", "Binary Auto", "No"},
      {"large file", 0, carryDownload, ftpTypeBinary, ftpTypeBinary, qint64(6) << 30, false,
       "Carry", "6442450944", "Binary", "No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFTPCarryItem item;
    item.IsFolder = c.isFolder;
    item.Direction = c.direction;
    item.SrcTransferType = c.srcType;
    item.DestTransferType = c.destType;
    item.FileSize = c.size;
    item.ResumeTransfer = c.resume;
    EXPECT_EQ(item.CommandText(), c.command);
    EXPECT_EQ(item.SizeText(), c.sizeText);
    EXPECT_EQ(item.TransferTypeText(), c.typeText);
    EXPECT_EQ(item.ResumeText(), c.resumeText);
  }
}

TEST(FTPCarryItem, PathsJoinWithoutAnotherSeparator) {
  TFTPCarryItem item;
  item.FileName = "a.txt";
  item.Source.Host = "ftp.example.com";
  item.SrcPath = "/pub/";
  item.DestPath = "/home/me/";
  // SrcPath and DestPath already end in a slash and the name is appended as is, so /pub/ plus
  // a.txt gives /pub/a.txt.
  EXPECT_EQ(item.SourcePath(), "/pub/a.txt");
  EXPECT_EQ(item.DestinationPath(), "/home/me/a.txt");
  EXPECT_EQ(item.SourceText(), "ftp.example.com/pub/");
  EXPECT_EQ(item.DestinationText(), "/home/me/");  // a local side shows its folder alone
  // An SFTP side says so, with its port unless it is SSH's own.
  item.Destination.Protocol = TRemoteProtocol::Sftp;
  item.Destination.Host = "ftp.example.com";
  item.Destination.Port = "2222";
  EXPECT_EQ(item.DestinationText(), "sftp://ftp.example.com:2222/home/me/");
  item.Destination.Port = "22";
  // Port 22 is dropped from the text as SSH's default, while 2222 stays.
  EXPECT_EQ(item.DestinationText(), "sftp://ftp.example.com/home/me/");
}

TEST(FTPCarryItems, ClearingLeavesTheItemsToTheirOwner) {
  auto owned = std::make_unique<TFTPCarryItem>();
  owned->FileName = "kept";
  TFTPCarryItem other;
  {
    TFTPCarryItems list;
    // Add returns the new item's index, counting from 0.
    EXPECT_EQ(list.Add(owned.get()), 0);
    EXPECT_EQ(list.Add(&other), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1), &other);
    // Clear only empties the list. The item is added again so the list's destructor also runs
    // while it holds one.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Add(owned.get());
  }
  EXPECT_EQ(owned->FileName, "kept");  // still alive after the list went
}

}  // namespace
