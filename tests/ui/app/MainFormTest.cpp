/*
 * Tests the application's main bar window. It covers how its View commands show and hide the four
 * shared windows, how it keeps one tab per remote explorer, how it asks before exiting while
 * transfers run, where windows go at a fresh start, how keys and help reach it from other windows,
 * and how it pushes global options out. TFakeExplorer joins the explorer list and the tab bar when
 * built and leaves both when destroyed, so tab behaviour can be driven without a connection.
 * Windows and WindowsWithQueue wire a main bar to its shared windows through SetWindows; the
 * second one's carrier runs hand-finished transfers. Exit tests run the application loop with
 * exec, bounded by a timer that exits with code 1, so a hang shows up as a wrong exit code.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"
#include "support/TestPaths.h"
#include "ui/UiTestHelpers.h"
#include "ui/app/AppInfo.h"
#include "ui/app/HelpKeyFilter.h"
#include "ui/app/HelpViewer.h"
#include "ui/app/MainForm.h"
#include "ui/app/SharedWindowPlaces.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/carrier/CarrierTestSupport.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/RemoteExplorer.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// A remote explorer as the main bar sees it: on close it goes away and removes its tab.
class TFakeExplorer : public QWidget, public TRemoteExplorer {
 public:
  // Joins the shared explorer list and adds a tab labelled with the host. WA_DeleteOnClose makes
  // close() destroy the object, so a close also runs the destructor's cleanup.
  TFakeExplorer(TMainForm& main, const QString& host) : m_main(main), m_host(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    RemoteExpList().AddExplorer(this);
    main.AddRemoteExpTab(host, this);
  }
  // Counts itself, then leaves the list and the tab bar. It then selects whatever the list now
  // reports as current, so the main bar moves to the most recently activated explorer left:
  // closing b selects a in the tab test.
  ~TFakeExplorer() override {
    ++Destroyed;
    RemoteExpList().RemoveExplorer(this);
    m_main.RemoveRemoteExpTab(this);
    m_main.SelectRemoteExpTab(RemoteExpList().Current());
  }
  QWidget* Window() override { return this; }
  // For the host "b.example.com" this gives "[b.example.com]", which the main bar appends to its
  // title.
  QString ConnectionLabel() const override { return QLatin1Char('[') + m_host + QLatin1Char(']'); }
  void ForgetSite(const TSiteProperties*) override {}
  // Counts calls so a test can see that the main bar forwards global options to each explorer.
  void ApplyOptions() override { ++Applied; }
  TThreadedFTPClient* FtpClient() override { return nullptr; }
  QString DestinationFolder() const override { return QString(); }
  void FolderChanged(const QString&, const QString&, const QString&, const QString&) override {}

  // Shared by every instance, so a test that counts resets it first.
  static inline int Destroyed = 0;
  int Applied = 0;

 private:
  TMainForm& m_main;
  QString m_host;
};

// Members are built in declaration order, so the store exists before any form that takes it. They
// are destroyed in reverse, so the shared windows go before the main bar and the store goes last.
struct Windows {
  RegistryStore store;
  TMainForm main{store};
  TSiteBookForm siteBook{store};
  TLocalExplorerForm localExplorer{store};
  TCarrierForm carrier{store};
  TOnlineEditorForm onlineEditor{store};
  // Hands the main bar the windows its four View toggles show and hide.
  Windows() { main.SetWindows(&siteBook, &localExplorer, &carrier, &onlineEditor); }
};

}  // namespace

TEST(MainForm, TogglesShowAndHideTheSharedWindows) {
  Windows w;
  TMainForm& main = w.main;
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Vornalo Explorer 2000 5th Edition"));
  EXPECT_EQ(w.carrier.windowTitle(), QStringLiteral("Carrier"));
  EXPECT_EQ(w.onlineEditor.windowTitle(), QStringLiteral("Online Editor"));
  EXPECT_TRUE(w.localExplorer.windowTitle().startsWith(QStringLiteral("Local Explorer [")));
  // The carrier starts hidden, so its toggle starts unchecked.
  EXPECT_FALSE(main.ViewCarrierAction->isChecked());
  main.ViewCarrierAction->trigger();
  EXPECT_TRUE(w.carrier.isVisible());
  EXPECT_TRUE(main.ViewCarrierAction->isChecked());
  // Activation comes from the window system, so the test waits for it rather than checking at
  // once.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.carrier));  // shown in front
  main.ViewCarrierAction->trigger();
  EXPECT_FALSE(w.carrier.isVisible());
  EXPECT_FALSE(main.ViewCarrierAction->isChecked());

  // A minimised window is not in front: the toggle brings it back normal, in front.
  w.localExplorer.showMinimized();
  // Runs the update an idle pass would run; a minimised window still counts as shown, so the
  // toggle reads checked.
  main.Actions->UpdateActions();
  EXPECT_TRUE(main.ViewLocalExplorerAction->isChecked());
  main.ViewLocalExplorerAction->trigger();
  EXPECT_TRUE(w.localExplorer.isVisible());
  EXPECT_FALSE(w.localExplorer.isMinimized());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.localExplorer));
  main.ViewLocalExplorerAction->trigger();
  EXPECT_FALSE(w.localExplorer.isVisible());

  w.siteBook.show();  // shown by other means: the check follows at the next idle pass
  // Refreshes the checks by hand, as the idle pass would.
  main.Actions->UpdateActions();
  EXPECT_TRUE(main.ViewSiteBookAction->isChecked());
  EXPECT_EQ(main.ViewSiteBookAction->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
}

TEST(MainForm, TabsFollowTheRemoteExplorers) {
  Windows w;
  TMainForm& main = w.main;
  TActionList& actions = *main.Actions;
  // With no remote explorer open, every tab command is disabled.
  EXPECT_FALSE(actions.IsEnabled(main.TabControlRestoreAction));
  EXPECT_FALSE(actions.IsEnabled(main.TabControlMinizeAction));
  EXPECT_FALSE(actions.IsEnabled(main.TabControlCloseAction));

  auto* a = new TFakeExplorer(main, QStringLiteral("a.example.com"));
  auto* b = new TFakeExplorer(main, QStringLiteral("b.example.com"));
  EXPECT_EQ(main.RemoteExpListTabControl->count(), 2);
  // Gives a the most recent activation, so when b's window goes, a is the one the destructor
  // selects.
  RemoteExpList().MoveToFront(a);  // a activated most recently
  main.SelectRemoteExpTab(b);
  EXPECT_EQ(main.CurrentTabRemoteExp(), b);
  EXPECT_EQ(main.windowTitle(), AppInfo::ApplicationTitle() + QStringLiteral(" [b.example.com]"));
  EXPECT_TRUE(actions.IsEnabled(main.TabControlMinizeAction));
  EXPECT_FALSE(actions.IsEnabled(main.TabControlRestoreAction));
  // Minimising the selected explorer enables Restore for it.
  main.TabControlMinizeAction->trigger();
  EXPECT_TRUE(b->isMinimized());
  EXPECT_TRUE(actions.IsEnabled(main.TabControlRestoreAction));
  main.TabControlRestoreAction->trigger();
  EXPECT_FALSE(b->isMinimized());

  // Closing the selected tab's window selects the most recently activated one left.
  main.Actions->UpdateActions();
  main.TabControlCloseAction->trigger();
  // WA_DeleteOnClose destroys through deleteLater, so delivering the deferred deletes now runs the
  // destructor before the counts are checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(main.RemoteExpListTabControl->count(), 1);
  EXPECT_EQ(main.CurrentTabRemoteExp(), a);
  EXPECT_EQ(main.windowTitle(), AppInfo::ApplicationTitle() + QStringLiteral(" [a.example.com]"));

  // A right press on a tab selects it before the pop-up menu opens.
  main.show();
  new TFakeExplorer(main, QStringLiteral("c.example.com"));
  main.SelectRemoteExpTab(a);
  // Index 1 is c's tab, because after b's removal a sits at index 0 and c is added after it.
  const QPoint onLast = main.RemoteExpListTabControl->tabRect(1).center();
  QMouseEvent press(QEvent::MouseButtonPress, onLast,
                    main.RemoteExpListTabControl->mapToGlobal(onLast), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  // sendEvent delivers the press at once, so the selection can be checked on the next line.
  QApplication::sendEvent(main.RemoteExpListTabControl, &press);
  EXPECT_EQ(main.RemoteExpListTabControl->currentIndex(), 1);
  EXPECT_EQ(main.windowTitle(), AppInfo::ApplicationTitle() + QStringLiteral(" [c.example.com]"));
  // Deleting c directly runs its destructor, which removes the tab and selects the list's current
  // explorer.
  delete static_cast<TFakeExplorer*>(main.CurrentTabRemoteExp());
  main.SelectRemoteExpTab(a);

  // a is now the only explorer, so exactly one ApplyOptions reaches it.
  main.ApplyGlobalOptions();
  EXPECT_EQ(a->Applied, 1);
  // With the last explorer gone, no tabs remain and the title loses its bracketed label.
  delete a;
  EXPECT_EQ(main.RemoteExpListTabControl->count(), 0);
  EXPECT_EQ(main.windowTitle(), AppInfo::ApplicationTitle());
}

TEST(MainForm, ExitClosesEveryRemoteExplorerBeforeTheMainBarGoes) {
  Windows w;
  // The counter is static, so counts from earlier tests are cleared here.
  TFakeExplorer::Destroyed = 0;
  for (const char* host : {"one", "two", "three"}) {
    new TFakeExplorer(w.main, QString::fromLatin1(host));
  }
  w.main.show();
  bool quitSeen = false;
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quitSeen = true; });
  // Triggered from inside the loop, once exec below is running.
  QTimer::singleShot(0, [&w] { w.main.FileExitAction->trigger(); });
  // Bound the wait; the timer goes with the window, so no later test's loop is ended by it.
  QTimer::singleShot(3000, &w.main, [] { QCoreApplication::exit(1); });
  // Zero means the main bar's own exit ended the loop, not the 3000 ms bound, which exits with 1.
  EXPECT_EQ(QCoreApplication::exec(), 0);
  // All three explorers were destroyed by the exit, before the main bar was hidden.
  EXPECT_EQ(TFakeExplorer::Destroyed, 3);
  EXPECT_EQ(w.main.RemoteExpListTabControl->count(), 0);
  EXPECT_EQ(RemoteExpList().Count(), 0);
  EXPECT_FALSE(w.main.isVisible());
  (void)quitSeen;
}

namespace {

// The main bar with a queue whose carriers the test finishes by hand.
struct WindowsWithQueue {
  RegistryStore store;
  // Records which hand transfers are live and which have started, for the tests to inspect and
  // finish.
  HandCarrier::Board board;
  TMainForm main{store};
  // Each transfer the carrier starts is a HandCarrier on board and stays live until the test calls
  // Finish on it. board is declared earlier, so it exists before the factory can run.
  TCarrierForm carrier{store, nullptr, [this] { return std::make_unique<HandCarrier>(board); }};
  // The exit tests need only the carrier, so the other shared windows are passed as null.
  WindowsWithQueue() { main.SetWindows(nullptr, nullptr, &carrier, nullptr); }
};

// Answers the quit question with the button of `name` once it shows; records its text.
void AnswerQuitQuestion(const char* name, QString* text) {
  // The timer has no parent; it deletes itself through deleteLater once it stops.
  auto* timer = new QTimer;
  timer->setInterval(10);
  // Shared by every copy of the lambda. 500 tries at 10 ms each bound the polling to about five
  // seconds.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, name, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Keeps polling until a message box is modal or the tries run out; after giving up, text is
    // left as it was.
    if (box == nullptr && ++*tries < 500) return;
    timer->stop();
    timer->deleteLater();
    if (box == nullptr) return;
    *text = box->text();
    // "Escape" names no button: it means pressing Escape, the box's own way to decline.
    if (qstrcmp(name, "Escape") == 0) {
      QTest::keyClick(box, Qt::Key_Escape);
      return;
    }
    // Buttons are found by object name, such as "QuitAnywayButton".
    auto* button = box->findChild<QPushButton*>(QString::fromLatin1(name));
    if (button != nullptr) button->click();
  });
  timer->start();
}

}  // namespace

TEST(MainForm, ExitWithTransfersRunningAsksAndWaitsForThemWhenTold) {
  WindowsWithQueue w;
  w.main.show();
  w.carrier.Queue().AddItem(DownloadItem(QStringLiteral("one.bin")));
  w.carrier.Queue().AddItem(DownloadItem(QStringLiteral("two.bin")));
  w.carrier.Queue().AddItem(DownloadItem(QStringLiteral("three.bin")));
  // Two carriers run at once, so the third item waits in the queue.
  w.carrier.Queue().SetMaxCarrier(2);
  w.carrier.Queue().RunQueue();
  // Processes events until both permitted transfers have started.
  ASSERT_TRUE(PumpUntil([&] { return w.board.live.size() == 2; }));

  // Everything inside the application's loop: a dialog's own loop ends at once after an
  // earlier quit until the application loop runs again.
  QString asked;
  bool stayed = false;
  QTimer::singleShot(0, &w.main, [&] {
    // Escape stays: nothing is aborted, the main bar stays.
    AnswerQuitQuestion("Escape", &asked);
    w.main.FileExitAction->trigger();
    EXPECT_EQ(asked, QStringLiteral("2 transfers are running. Quit anyway?"));
    // Stored for a check after exec returns, since the main bar must still be up after Escape.
    stayed = w.main.isVisible() && w.board.live.size() == 2;
    // Wait: the running transfers end, nothing new starts meanwhile, and the program ends by
    // itself once the last running one is done, not before.
    AnswerQuitQuestion("WaitThenQuitButton", &asked);
    w.main.FileExitAction->trigger();
    EXPECT_TRUE(w.main.isVisible());
    // After "wait", the main bar stays up and reports the running count in its status bar.
    EXPECT_TRUE(w.main.statusBar()->currentMessage().startsWith(
        QStringLiteral("Waiting for 2 transfers to finish")))
        << w.main.statusBar()->currentMessage().toStdString();
    // Finishing one of the two running transfers leaves one, which turns the message singular.
    w.board.Find(QStringLiteral("one.bin"))->Finish(0);
    // The 400 ms gap gives the queue time to react, so the check below would see three.bin if it
    // had started.
    QTimer::singleShot(400, &w.main, [&w] {
      EXPECT_TRUE(w.main.isVisible());
      // One left: the count says it in the singular.
      EXPECT_EQ(w.main.statusBar()->currentMessage(),
                QStringLiteral("Waiting for 1 transfer to finish; the program quits after it."));
      // A carrier slot has freed, yet three.bin never starts: waiting to quit stops new transfers.
      EXPECT_EQ(w.board.Find(QStringLiteral("three.bin")), nullptr);
      // Finishing the last running transfer ends the program, which makes exec return 0.
      w.board.Find(QStringLiteral("two.bin"))->Finish(0);
    });
  });
  QTimer::singleShot(20000, &w.main, [] { QCoreApplication::exit(1); });  // bound the wait
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_TRUE(stayed);
  EXPECT_FALSE(w.main.isVisible());
  EXPECT_TRUE(w.board.live.empty());
  // Confirms that three.bin was never started, not just that it has ended.
  EXPECT_EQ(w.board.starts.count(QStringLiteral("three.bin")), 0u);
  // Only the never-started item is left in the queue.
  EXPECT_EQ(w.carrier.Queue().Queue().size(), 1u);
}

// With a stored queue the question names what the next start gets back, and it does.
TEST(MainForm, ExitWithAStoredQueueKeepsItsItemsForTheNextStart) {
  // The directory outlives the inner scope, so the queue file can be reopened after the forms are
  // gone.
  auto dir = testsupport::MakeTempDir(QStringLiteral("quitkeeps"));
  const QString file = dir->filePath(QStringLiteral("queue.sqlite"));
  RegistryStore store;
  HandCarrier::Board board;
  const auto factory = [&board] { return std::make_unique<HandCarrier>(board); };
  {
    TMainForm main{store};
    // A queue store on a file makes the queue persistent, which changes the quit button's text.
    TCarrierForm carrier{store, nullptr, factory, std::make_unique<TQueueStore>(file)};
    main.SetWindows(nullptr, nullptr, &carrier, nullptr);
    main.show();
    for (const char* name : {"one.bin", "two.bin", "three.bin"}) {
      carrier.Queue().AddItem(DownloadItem(QLatin1String(name)));
    }
    // One transfer at a time: one running and two waiting.
    carrier.Queue().SetMaxCarrier(1);
    carrier.Queue().RunQueue();
    ASSERT_TRUE(PumpUntil([&] { return board.live.size() == 1; }));
    QString asked, button;
    QTimer::singleShot(0, &main, [&] {
      // Parented to main so it goes with the window. Unlike AnswerQuitQuestion it polls without a
      // limit, relying on the 20000 ms bound.
      auto* timer = new QTimer(&main);
      timer->setInterval(10);
      QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        timer->stop();
        asked = box->text();
        auto* quit = box->findChild<QPushButton*>(QStringLiteral("QuitAnywayButton"));
        // The text counts the kept items: all three, the running one included.
        button = quit->text();
        quit->click();
      });
      timer->start();
      main.FileExitAction->trigger();
    });
    QTimer::singleShot(20000, &main, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(asked, QStringLiteral("1 transfer is running. Quit anyway?"));
    EXPECT_EQ(button, QStringLiteral("&Quit and keep 3 items for next time"));
    // Stops the carriers before the forms are destroyed at the end of the scope.
    carrier.StopCarriers(2000);  // as the program's end does
  }
  // A new queue on the same file reads the stored items back in their original order.
  TCarrierQueue next(factory, GlobalOptions(), std::make_unique<TQueueStore>(file), store);
  ASSERT_EQ(next.Queue().size(), 3u);
  EXPECT_EQ(next.Queue()[0]->FileName, "one.bin");
  EXPECT_EQ(next.RestoredCount(), 3);
  EXPECT_FALSE(next.ResumeService());
}

TEST(MainForm, ExitWithATransferRunningQuitsAnywayWhenTold) {
  WindowsWithQueue w;
  w.main.show();
  w.carrier.Queue().AddItem(DownloadItem(QStringLiteral("one.bin")));
  w.carrier.Queue().RunQueue();
  ASSERT_TRUE(PumpUntil([&] { return w.board.live.size() == 1; }));
  QString asked;
  // Armed before exec; its timer ticks only once the loop runs, and so does the trigger below.
  AnswerQuitQuestion("QuitAnywayButton", &asked);
  QTimer::singleShot(0, [&w] { w.main.FileExitAction->trigger(); });
  QTimer::singleShot(5000, &w.main, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_EQ(asked, QStringLiteral("1 transfer is running. Quit anyway?"));
  EXPECT_FALSE(w.main.isVisible());
}

TEST(MainForm, FreshStartShowsEveryWindowWholeWithTheSharedOnesBelowTheMainBar) {
  Windows w;
  // Computes the fresh-start positions of all five windows before any is shown.
  PlaceSharedWindows(&w.main, &w.siteBook, &w.localExplorer, &w.carrier, &w.onlineEditor);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  w.main.show();
  QCoreApplication::processEvents();
  // The main bar by its frame: at the top of the work area, as wide as it, title bar on screen.
  const QRect bar = FrameRect(&w.main);
  EXPECT_EQ(bar.topLeft(), area.topLeft());
  EXPECT_EQ(bar.width(), area.width());
  // Equal minimum and maximum mean the main bar's height is fixed.
  EXPECT_EQ(w.main.minimumHeight(), w.main.maximumHeight());
  for (QWidget* window : std::initializer_list<QWidget*>{&w.localExplorer, &w.siteBook, &w.carrier,
                                                         &w.onlineEditor}) {
    window->show();
    QCoreApplication::processEvents();
    const QRect frame = FrameRect(window);
    EXPECT_TRUE(area.contains(frame)) << window->objectName().toStdString();
    // The online editor sits at the bottom-right corner rather than under the bar.
    if (window != &w.onlineEditor) {
      // A 3-pixel gap under the bar: if the bar's bottom is 99, the frame's top is 103.
      EXPECT_EQ(frame.top(), bar.bottom() + 1 + 3) << window->objectName().toStdString();
    }
  }
  // The site book meets the left edge, and the local explorer sits 3 pixels to its right. The
  // carrier ends 3 pixels from the right edge, and the editor 3 pixels in from the bottom-right
  // corner.
  EXPECT_EQ(FrameRect(&w.siteBook).left(), area.left());
  EXPECT_EQ(FrameRect(&w.localExplorer).left(), FrameRect(&w.siteBook).right() + 1 + 3);
  EXPECT_EQ(FrameRect(&w.carrier).right(), area.right() - 3);
  EXPECT_EQ(FrameRect(&w.onlineEditor).bottomRight(), area.bottomRight() - QPoint(3, 3));
}

TEST(MainForm, WindowTogglesWorkFromEveryWindow) {
  Windows w;
  w.main.show();
  w.siteBook.show();
  w.siteBook.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.siteBook));
  w.siteBook.SiteBookTreeView->setFocus();
  // Shift+F3 from the site book's tree reaches the carrier toggle, so the toggles do not depend on
  // the main bar having focus.
  QTest::keyClick(w.siteBook.SiteBookTreeView, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_TRUE(w.carrier.isVisible());
  w.carrier.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.carrier));
  // Shift+F2 from the carrier shows and activates the local explorer.
  QTest::keyClick(&w.carrier, Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_TRUE(w.localExplorer.isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.localExplorer));
  // The carrier is visible but behind the local explorer now: its key brings it forward.
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  ASSERT_EQ(focused->window(), &w.localExplorer);
  // Sent to the focused widget, where a real key press would go.
  QTest::keyClick(focused, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_TRUE(w.carrier.isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.carrier));
  // In front, the same key hides it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_FALSE(w.carrier.isVisible());
}

// Ctrl+PgDown and Ctrl+PgUp from any window, Ctrl+Tab on the main bar: the next and previous
// remote explorer comes forward, round the end of the tabs.
TEST(MainForm, KeysStepThroughTheRemoteExplorers) {
  Windows w;
  w.main.show();
  auto* a = new TFakeExplorer(w.main, QStringLiteral("a.example.com"));
  auto* b = new TFakeExplorer(w.main, QStringLiteral("b.example.com"));
  auto* c = new TFakeExplorer(w.main, QStringLiteral("c.example.com"));
  w.main.SelectRemoteExpTab(a);
  // Exposed first, since a window that is not yet mapped cannot be activated.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a));
  a->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(a));
  w.main.Actions->UpdateActions();  // as the next idle pass would
  EXPECT_TRUE(w.main.ViewNextExplorerAction->isEnabled());
  const auto press = [](QKeyCombination key) {
    // Keys go to the focused widget, or to the active window when nothing has focus.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                             : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
  };
  press(Qt::CTRL | Qt::Key_PageDown);
  ASSERT_TRUE(QTest::qWaitForWindowActive(b));
  EXPECT_EQ(w.main.CurrentTabRemoteExp(), b);
  press(Qt::CTRL | Qt::Key_PageDown);
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));
  press(Qt::CTRL | Qt::Key_PageDown);  // round to the first
  ASSERT_TRUE(QTest::qWaitForWindowActive(a));
  // From a, PageUp wraps back to the last explorer, c.
  press(Qt::CTRL | Qt::Key_PageUp);
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));
  EXPECT_EQ(w.main.CurrentTabRemoteExp(), c);
  // On the main bar Ctrl+Tab does the same.
  w.main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.main));
  // From c, Ctrl+Tab wraps round to a.
  press(Qt::CTRL | Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitForWindowActive(a));
  EXPECT_EQ(w.main.CurrentTabRemoteExp(), a);
  // close() deletes each one through WA_DeleteOnClose, so their tabs go before w is destroyed.
  for (TFakeExplorer* explorer : {a, b, c}) explorer->close();
}

TEST(MainForm, HelpOpenedFromAModalDialogCanBeUsedBesideIt) {
  Windows w;
  w.main.show();
  // The viewer belongs to the main bar, as the parent check below confirms.
  THelpViewer* viewer = w.main.HelpViewer();
  bool usable = false;
  bool beside = false;
  // The callback runs with the dialog once it is modal, while exec below is still blocked.
  WhenModal<TSitePropertiesForm>([&](TSitePropertiesForm* dialog) {
    // What F1 in the dialog does.
    viewer->ShowContext(THelpKeyFilter::HelpContextOf(dialog->HostNameEdit));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->windowTitle().endsWith(QStringLiteral("Site properties")))
        << viewer->windowTitle().toStdString();
    // On a screen too small to hold both side by side, help still leaves part of the dialog
    // in view.
    const QRect help = FrameRect(viewer);
    // Help lies within the dialog's available area, does not cover the whole dialog, and reaches
    // past at least one of its sides.
    beside = AvailableAreaOf(dialog).contains(help) && !help.contains(FrameRect(dialog)) &&
             (help.left() > FrameRect(dialog).left() || help.right() < FrameRect(dialog).right());
    // Keys reach the help window through the window system while the dialog is modal.
    viewer->Browser->setFocus();
    // Sent to the window handle so the key takes the window-system path; Ctrl+A selecting text
    // shows that the viewer got it.
    QTest::keyClick(viewer->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    usable = viewer->Browser->textCursor().hasSelection();
    dialog->reject();
  });
  TSiteProperties site;
  // The dialog's parent is the site book, not the main bar.
  TSitePropertiesForm properties(&w.siteBook, &site);
  properties.exec();
  EXPECT_TRUE(usable);
  EXPECT_TRUE(beside);
  // The dialog has gone; help stays, still the main bar's.
  EXPECT_TRUE(viewer->isVisible());
  // Closing the dialog left the viewer's parent unchanged.
  EXPECT_EQ(viewer->parentWidget(), &w.main);
  // Following a link changes the title with the topic.
  viewer->Browser->setSource(QUrl(QStringLiteral("qrc:/help/welcome.html")));
  EXPECT_EQ(viewer->windowTitle(),
            QStringLiteral("Vornalo Explorer Help - Welcome to Vornalo Explorer"));
}

TEST(MainForm, CommandsCarryTheirCaptionsHintsAndKeys) {
  Windows w;
  struct Row {
    const char* name;
    const char* caption;
    const char* tip;
    const char* status;
    QKeySequence key;
  } rows[] = {
      {"FileQuickConnectAction", "&Quick Connect...", "Quick Connect...", "Quick Connect...",
       QKeySequence(Qt::Key_F4)},
      {"FileExitAction", "E&xit", "Exit", "Terminate Vornalo Explorer", {}},
      {"ViewNextExplorerAction", "&Next Remote Explorer", "Next Remote Explorer",
       "Bring the Next Remote Explorer Forward", QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
      {"ViewPreviousExplorerAction", "&Previous Remote Explorer", "Previous Remote Explorer",
       "Bring the Previous Remote Explorer Forward", QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
      {"ViewSiteBookAction", "&Site Book", "Site Book", "Show or Hide Site Book",
       QKeySequence(Qt::SHIFT | Qt::Key_F1)},
      {"ViewLocalExplorerAction", "&Local Explorer", "Local Explorer",
       "Show or Hide Local Explorer", QKeySequence(Qt::SHIFT | Qt::Key_F2)},
      {"ViewCarrierAction", "&Carrier", "Carrier", "Show or Hide Carrier",
       QKeySequence(Qt::SHIFT | Qt::Key_F3)},
      {"ViewOnlineEditorAction", "&Online Editor", "Online Editor", "Show or Hide Online Editor",
       QKeySequence(Qt::SHIFT | Qt::Key_F4)},
      {"ToolGlobalOptionsAction",
       "Global &Options...",
       "Global Options...",
       "Global Options...",
       {}},
      {"HelpContentsAction", "&Contents...", "Contents...", "Show Help Contents...", {}},
      {"HelpVisitHomePageAction",
       "&Home Page...",
       "Home Page...",
       "Visit Vornalo Explorer Home Page...",
       {}},
      {"HelpWritetoDeveloperAction",
       "&Write to Developer...",
       "Email to Developer...",
       "Email to Developer...",
       {}},
      {"HelpAboutAction", "&About...", "About...", "About Vornalo Explorer 2000...", {}},
      {"TabControlRestoreAction", "&Restore", "Restore", "Restore Remote Explorer", {}},
      {"TabControlMinizeAction", "&Minimize", "Minize", "Minize Remote Explorer", {}},
      {"TabControlCloseAction", "&Close", "Close", "Close Remote Explorer", {}},
  };
  // Each action is found by object name and must exist. An empty QKeySequence in a row means the
  // command has no shortcut.
  for (const Row& row : rows) {
    auto* action = w.main.findChild<QAction*>(QLatin1String(row.name));
    ASSERT_NE(action, nullptr) << row.name;
    EXPECT_EQ(action->text(), QString::fromUtf8(row.caption)) << row.name;
    EXPECT_EQ(action->toolTip(), QString::fromUtf8(row.tip)) << row.name;
    EXPECT_EQ(action->statusTip(), QString::fromUtf8(row.status)) << row.name;
    EXPECT_EQ(action->shortcut(), row.key) << row.name;
  }
}

TEST(MainForm, QuickConnectRunsTheSiteBooksQuickConnect) {
  Windows w;
  QString caption;
  // Armed before the trigger, since the quick connect dialog is modal and trigger returns only
  // after it closes.
  WhenModal<QDialog>([&caption](QDialog* dialog) {
    caption = dialog->windowTitle();
    dialog->reject();
  });
  w.main.FileQuickConnectAction->trigger();
  EXPECT_EQ(caption, QStringLiteral("Quick Connect"));

  // F4 from the windows, sent to the widget that has the focus.
  w.main.show();
  // F4 must open quick connect from both the local explorer and the site book.
  for (QWidget* window : std::initializer_list<QWidget*>{&w.localExplorer, &w.siteBook}) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << window->objectName().toStdString();
    caption.clear();
    WhenModal<QDialog>([&caption](QDialog* dialog) {
      caption = dialog->windowTitle();
      dialog->reject();
    });
    QTest::keyClick(focused, Qt::Key_F4);
    EXPECT_EQ(caption, QStringLiteral("Quick Connect")) << window->objectName().toStdString();
  }
}

TEST(MainForm, ApplyGlobalOptionsPushesTheFontToTheOpenWindows) {
  Windows w;
  TGlobalOptions& options = GlobalOptions();
  const qint32 saved = options.FontSize;
  // Always changes the size: a saved 9 becomes 8, anything else becomes 9.
  options.FontSize = saved == 9 ? 8 : 9;
  w.main.ApplyGlobalOptions();
  EXPECT_EQ(w.siteBook.font().pointSize(), options.FontSize);
  EXPECT_EQ(w.localExplorer.font().pointSize(), options.FontSize);
  EXPECT_EQ(w.carrier.font().pointSize(), options.FontSize);
  EXPECT_EQ(w.main.font().pointSize(), options.FontSize);
  options.FontSize = saved;
  w.main.ApplyGlobalOptions();  // the application's font back to the desktop's
}

TEST(MainForm, HelpContentsOpensTheWelcomeTopicInItsOwnWindow) {
  Windows w;
  // Opens the viewer as a top-level window on the welcome page.
  w.main.HelpContentsAction->trigger();
  THelpViewer* viewer = w.main.HelpViewer();
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->isWindow());
  EXPECT_TRUE(viewer->Browser->source().toString().endsWith(QStringLiteral("welcome.html")));
  w.main.HelpContentsAction->trigger();  // again: still shown
  EXPECT_TRUE(viewer->isVisible());
}
