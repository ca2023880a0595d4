// Runs with QT_SCALE_FACTOR=2: a screen of half as many device-independent pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QScreen>
#include <memory>

#include "core/settings/RegistryPaths.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"
#include "support/TestEnvironment.h"
#include "ui/app/AboutForm.h"
#include "ui/app/MainForm.h"
#include "ui/app/SharedWindowPlaces.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// Owns the store and the five windows a fresh start makes. Members are destroyed in reverse order
// of declaration, so the store, declared first, is destroyed after every form that was built with
// it.
struct Windows {
  RegistryStore store;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TSiteBookForm> siteBook;
  std::unique_ptr<TLocalExplorerForm> localExplorer;
  std::unique_ptr<TCarrierForm> carrier;
  std::unique_ptr<TOnlineEditorForm> onlineEditor;

  // Builds every form before placing any, because PlaceSharedWindows takes all five at once. The
  // main bar is shown and its events processed first, then each shared window gets its own show
  // and event pass, so each show is handled before the next one starts.
  void Start() {
    main = std::make_unique<TMainForm>(store);
    siteBook = std::make_unique<TSiteBookForm>(store);
    localExplorer = std::make_unique<TLocalExplorerForm>(store);
    carrier = std::make_unique<TCarrierForm>(store);
    onlineEditor = std::make_unique<TOnlineEditorForm>(store);
    PlaceSharedWindows(main.get(), siteBook.get(), localExplorer.get(), carrier.get(),
                       onlineEditor.get());
    main->show();
    QCoreApplication::processEvents();
    for (QWidget* window : Shared()) {
      window->show();
      QCoreApplication::processEvents();
    }
  }
  // The four windows placed beside the main bar, in the order Start shows them.
  QList<QWidget*> Shared() const {
    return {localExplorer.get(), siteBook.get(), carrier.get(), onlineEditor.get()};
  }
};

}  // namespace

TEST(ScaleTwo, FreshStartShowsEveryWindowWholeOnTheScreen) {
  // Checks the premise first: because main sets QT_SCALE_FACTOR to 2, the primary screen must
  // report a ratio of 2. Otherwise the fit checks below would run against the unscaled screen.
  ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
  const QRect area = WorkArea();
  Windows w;
  w.Start();
  // The main bar must lie wholly inside the work area and sit against its top edge.
  EXPECT_TRUE(area.contains(FrameRect(w.main.get())));
  EXPECT_EQ(FrameRect(w.main.get()).top(), area.top());
  for (QWidget* window : w.Shared()) {
    // On failure the message gives the window's name and its frame position and size, next to the
    // work area's size.
    EXPECT_TRUE(area.contains(FrameRect(window)))
        << window->objectName().toStdString() << " " << FrameRect(window).x() << ","
        << FrameRect(window).y() << " " << FrameRect(window).width() << "x"
        << FrameRect(window).height() << " in " << area.width() << "x" << area.height();
  }
  // Still below the main bar, only shorter.
  EXPECT_GT(FrameRect(w.siteBook.get()).top(), FrameRect(w.main.get()).bottom());
}

// Saves site book bounds that reach a right edge of 1500 + 700 = 2200 and a bottom of 900 + 900 =
// 1800 device-independent pixels. Start must pull them inside the work area and narrow the window
// if needed.
TEST(ScaleTwo, BoundsSavedOnALargerScreenAreFittedIn) {
  const QRect area = WorkArea();
  Windows w;
  const QString key = RegistryPaths::SiteBookKey();
  w.store.CreateKey(key);
  w.store.WriteInteger(key, QStringLiteral("Left"), 1500);
  w.store.WriteInteger(key, QStringLiteral("Top"), 900);
  w.store.WriteInteger(key, QStringLiteral("Width"), 700);
  w.store.WriteInteger(key, QStringLiteral("Height"), 900);
  // The bounds are written before Start because the forms are built there, reading this store.
  w.Start();
  EXPECT_TRUE(area.contains(FrameRect(w.siteBook.get())));
  EXPECT_LE(w.siteBook->width(), area.width());
}

TEST(ScaleTwo, DialogsFitAndTheLogoIsDrawnAtTheScreensRatio) {
  const QRect area = WorkArea();
  TAboutForm about;
  about.show();
  // The logo pixmap carries the screen's ratio of 2, so its size is in device pixels rather than
  // the logical size.
  EXPECT_EQ(about.LogoImage->pixmap().devicePixelRatio(), 2.0);
  EXPECT_EQ(about.LogoImage->pixmap().size(), QSize(900, 600));  // device pixels
  about.hide();

  TSiteProperties site;
  TSitePropertiesForm properties(nullptr, &site);
  properties.show();
  EXPECT_TRUE(area.contains(FrameRect(&properties)))
      << FrameRect(&properties).width() << "x" << FrameRect(&properties).height() << " in "
      << area.width() << "x" << area.height();
}

// QT_SCALE_FACTOR is set before the QApplication exists, since Qt reads it when the application is
// created.
int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  SetTestEnvironment();
  // Falls back to the offscreen platform only when none is chosen, so a platform set by the runner
  // still applies.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
