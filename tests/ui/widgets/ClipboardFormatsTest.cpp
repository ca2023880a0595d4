/*
 * Checks that the shared TClipboardFormats instance reports file drops, URLs and the program's own
 * format for whatever the clipboard holds at that moment. Each case builds fresh mime data, puts
 * it on the system clipboard and compares the three flags. A final clear must reset all three.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <functional>
#include <memory>

#include "ui/widgets/ClipboardFormats.h"
#include "ui/widgets/LocalClipboard.h"
#include "ui/widgets/RemoteFilesData.h"

namespace {

// The formats the paste rules read follow every change of the clipboard, whoever makes it.
TEST(ClipboardFormats, FollowEveryChangeOfTheClipboard) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Taken once, before any change: the same reference is read after each setMimeData, so the flags
  // must update on clipboard changes rather than keep a snapshot.
  const TClipboardFormats& formats = TClipboardFormats::Current();
  struct Case {
    const char* What;
    std::function<QMimeData*()> Make;
    bool FileDrop, Urls, Own;
  };
  const Case cases[] = {
      {"local files", [] { return TLocalClipboard::MakeData({QStringLiteral("/tmp")}, false); },
       true, true, false},
      {"plain text",
       [] {
         auto* data = new QMimeData;
         data->setText(QStringLiteral("hello"));
         return data;
       },
       false, false, false},
      {"remote items",
       [] {
         auto* data = new QMimeData;
         SetOwnClipboardData(data, std::make_shared<TFTPFileDataObject>());
         return data;
       },
       false, false, true},
      {"a web address",
       [] {
         auto* data = new QMimeData;
         data->setUrls({QUrl(QStringLiteral("https://example.org/a"))});
         return data;
       },
       false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // QClipboard takes ownership of the mime data, so each case makes a new object.
    clipboard->setMimeData(c.Make());
    EXPECT_EQ(formats.HasFileDrop(), c.FileDrop);
    EXPECT_EQ(formats.HasUrls(), c.Urls);
    EXPECT_EQ(formats.HasOwnFormat(), c.Own);
  }
  // After a clear, no format is left to report.
  clipboard->clear();
  EXPECT_FALSE(formats.HasFileDrop() || formats.HasUrls() || formats.HasOwnFormat());
}

}  // namespace
