// The windows' font: the desktop's (the application font) unless the options override it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTcpServer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryPaths.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"
#include "ui/UiTestHelpers.h"
#include "ui/app/FontChooser.h"
#include "ui/app/GlobalOptionsForm.h"
#include "ui/app/MainForm.h"
#include "ui/app/SharedWindowPlaces.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/remote/RemoteStatusBar.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// Each widget of `window` (the window too) that does not draw `points`: "<class> <name> <size>".
QStringList OtherSizes(QWidget* window, qreal points) {
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  QStringList other;
  for (QWidget* widget : widgets) {
    if (qAbs(widget->font().pointSizeF() - points) < 0.01) continue;
    other << QStringLiteral("%1 %2 %3")
                 .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                 .arg(widget->font().pointSizeF());
  }
  return other;
}

// The labels and buttons of a shown window whose text does not fit: a label narrower or lower
// than the least its text needs, a button narrower than its text or lower than a line.
QStringList Clipped(QWidget* window) {
  QStringList clipped;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    QString text;
    QSize least;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (label->wordWrap() || label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        continue;
      text = label->text();
      least = label->minimumSizeHint();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      auto* tool = qobject_cast<QToolButton*>(button);
      if (tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
      text = button->text();
      const QFontMetrics metrics(button->font());
      least = QSize(metrics.horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 4,
                    metrics.height());
    }
    if (text.isEmpty()) continue;
    if (widget->width() < least.width() || widget->height() < least.height()) {
      clipped << QStringLiteral("%1 %2 \"%3\" %4x%5 < %6x%7")
                     .arg(QString::fromLatin1(widget->metaObject()->className()),
                          widget->objectName(), text)
                     .arg(widget->width())
                     .arg(widget->height())
                     .arg(least.width())
                     .arg(least.height());
    }
  }
  return clipped;
}

// A port on 127.0.0.1 that refuses: the explorer opens, fails to connect and stays, with its
// message bar.
quint16 RefusingPort() {
  QTcpServer probe;
  EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

// Every kind of window the program opens, shown.
struct Windows {
  RegistryStore store;
  TMainForm main{store};
  TSiteBookForm siteBook{store};
  TLocalExplorerForm localExplorer{store};
  TCarrierForm carrier{store};
  TOnlineEditorForm onlineEditor{store};
  QPointer<TRemoteExpForm> remote;

  Windows() {
    main.SetWindows(&siteBook, &localExplorer, &carrier, &onlineEditor);
    auto* site = new TSiteProperties;
    site->QuickConnect = true;
    site->HostName = QStringLiteral("127.0.0.1");
    site->Port = RefusingPort();
    site->UserName = QStringLiteral("nobody");
    site->Password = QStringLiteral("none");
    site->LoginRetry = 1;
    site->ReloginDelay = 0;
    site->Encryption = 3;  // plain FTP
    remote = new TRemoteExpForm(site, store);
    PlaceSharedWindows(&main, &siteBook, &localExplorer, &carrier, &onlineEditor);
    for (QWidget* window : All()) window->show();
    QCoreApplication::processEvents();
  }
  ~Windows() {
    if (remote) remote->close();
    PumpUntil([this] { return remote.isNull(); }, 5000);
  }
  QList<QWidget*> All() const {
    QList<QWidget*> windows{const_cast<TMainForm*>(&main), const_cast<TSiteBookForm*>(&siteBook),
                            const_cast<TLocalExplorerForm*>(&localExplorer),
                            const_cast<TCarrierForm*>(&carrier),
                            const_cast<TOnlineEditorForm*>(&onlineEditor)};
    if (remote) windows << remote.data();
    return windows;
  }
};

// Checks every window, the options dialog, the font chooser and a message box at `points`.
void ExpectEverythingAt(Windows& w, qreal points) {
  QCoreApplication::processEvents();  // hidden windows (menus) take a new font when it comes
  for (QWidget* window : w.All()) {
    SCOPED_TRACE(window->objectName().toStdString());
    const QStringList other = OtherSizes(window, points);
    EXPECT_TRUE(other.isEmpty()) << other.join(QLatin1Char('\n')).toStdString();
    const QStringList clipped = Clipped(window);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
  }
  TGlobalOptionsForm options(&w.main, GlobalOptions(), w.store);
  options.show();
  QCoreApplication::processEvents();
  for (int page = 0; page < options.PageControl->count(); ++page) {
    SCOPED_TRACE(options.PageControl->tabText(page).toStdString());
    options.PageControl->setCurrentIndex(page);
    QCoreApplication::processEvents();
    const QStringList other = OtherSizes(&options, points);
    EXPECT_TRUE(other.isEmpty()) << other.join(QLatin1Char('\n')).toStdString();
    const QStringList clipped = Clipped(&options);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
  }
  options.hide();
  TFontChooser chooser(&w.main, OptionsFont().family(), OptionsFont().pointSize());
  chooser.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(OtherSizes(&chooser, points).isEmpty());
  EXPECT_TRUE(Clipped(&chooser).isEmpty())
      << Clipped(&chooser).join(QLatin1Char('\n')).toStdString();
  chooser.hide();

  QStringList boxOther{QStringLiteral("not shown")};
  QStringList boxClipped;
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    boxOther = OtherSizes(box, points);
    boxClipped = Clipped(box);
    box->reject();
  });
  QMessageBox::information(&w.main, QStringLiteral("Vornalo Explorer"),
                           QStringLiteral("A message in the program's font."));
  EXPECT_TRUE(boxOther.isEmpty()) << boxOther.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(boxClipped.isEmpty()) << boxClipped.join(QLatin1Char('\n')).toStdString();
}

// The desktop's font for one test: the application font set as a platform theme would, put
// back afterwards with the options' font.
class DesktopFont14 : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = QApplication::font();
    QFont desktop = QApplication::font();
    desktop.setPointSize(14);
    QApplication::setFont(desktop);
    TGlobalOptions& options = GlobalOptions();
    m_name = options.FontName;
    m_size = options.FontSize;
    options.FontName.clear();
    options.FontSize = 0;
    ApplyOptionsFont();
  }
  void TearDown() override {
    TGlobalOptions& options = GlobalOptions();
    options.FontName.clear();
    options.FontSize = 0;
    ApplyOptionsFont();  // the override off again: the desktop's font back
    options.FontName = m_name;
    options.FontSize = m_size;
    QApplication::setFont(m_saved);
  }

 private:
  QFont m_saved;
  QString m_name;
  qint32 m_size = 0;
};

TEST_F(DesktopFont14, EveryWindowDrawsTheDesktopsFontAndFollowsAnOverride) {
  Windows w;
  ASSERT_TRUE(w.remote);
  ExpectEverythingAt(w, 14);
  // Larger text still leaves every window whole on the screen.
  const QRect area = WorkArea();
  for (QWidget* window : w.All()) {
    EXPECT_TRUE(area.contains(FrameRect(window)))
        << window->objectName().toStdString() << " " << FrameRect(window).width() << "x"
        << FrameRect(window).height() << " in " << area.width() << "x" << area.height();
  }
  // The main bar's part after the options dialog's OK: the open windows take the override.
  GlobalOptions().FontSize = 16;
  w.main.ApplyGlobalOptions();
  ExpectEverythingAt(w, 16);
  // A window opened now takes it too.
  {
    TSiteBookForm another(w.store);
    EXPECT_TRUE(OtherSizes(&another, 16).isEmpty());
  }
  // Off again: back to the desktop's.
  GlobalOptions().FontSize = 0;
  w.main.ApplyGlobalOptions();
  ExpectEverythingAt(w, 14);
  EXPECT_EQ(QApplication::font().pointSize(), 14);
}

// The parts whose room was fixed in pixels: the main bar's height (its tab list stands taller
// than the tool buttons under a large font) and the remote status bar's value panels.
TEST_F(DesktopFont14, TheMainBarAndTheTransferPanelsMakeRoomForLargeText) {
  Windows w;
  ASSERT_TRUE(w.remote);
  const auto expectBarWhole = [&w](const char* when) {
    QCoreApplication::processEvents();
    const QWidget* tools = w.main.ToolBar;
    EXPECT_LE(w.main.menuBar()->geometry().bottom(), tools->geometry().top()) << when;
    EXPECT_LE(tools->geometry().bottom(), w.main.statusBar()->geometry().top()) << when;
    EXPECT_LE(w.main.statusBar()->geometry().bottom(), w.main.height()) << when;
  };
  expectBarWhole("no explorer");
  const int before = w.main.height();
  w.main.AddRemoteExpTab(QStringLiteral("demo@127.0.0.1:21"), w.remote.data());
  expectBarWhole("with a tab");
  EXPECT_EQ(w.main.height(), before) << "the bar does not jump when the first explorer opens";
  GlobalOptions().FontSize = 24;
  w.main.ApplyGlobalOptions();
  expectBarWhole("at 24 pt");
  w.main.RemoveRemoteExpTab(w.remote.data());
  GlobalOptions().FontSize = 0;
  w.main.ApplyGlobalOptions();

  // A transfer's usual values at the desktop's 14 pt, in the window as placed.
  TRemoteStatusBar* status = w.remote->WindowStatusBar;
  status->ShowTransferStatus(25000000, 14000000, 14000000, 5.55);
  QCoreApplication::processEvents();
  for (int i = 0; i < TRemoteStatusBar::kTextPanels; ++i) {
    QLabel* panel = status->Panel(i);
    const int needed = panel->fontMetrics().horizontalAdvance(panel->text());
    EXPECT_GE(panel->width(), needed) << i << " \"" << panel->text().toStdString() << '"';
  }
}

TEST_F(DesktopFont14, AFaceAloneKeepsTheDesktopsSize) {
  const QString face = QFontInfo(QApplication::font()).family();
  GlobalOptions().FontName = face;
  ApplyOptionsFont();
  EXPECT_EQ(OptionsFont().pointSize(), 14);
  EXPECT_EQ(OptionsFont().family(), face);
  RegistryStore store;
  TLocalExplorerForm window(store);
  EXPECT_TRUE(OtherSizes(&window, 14).isEmpty());
}

TEST_F(DesktopFont14, TheEarlierVersionsStoredDefaultIsTheDesktopsFont) {
  RegistryStore store;
  const QString key = RegistryPaths::GlobalOptionsKey();
  store.CreateKey(key);
  store.WriteString(key, QStringLiteral("FontName"), QStringLiteral("Tahoma"));
  store.WriteInteger(key, QStringLiteral("FontSize"), 8);
  GlobalOptions().LoadGlobalOptions(store);
  ApplyOptionsFont();
  TSiteBookForm window(store);
  EXPECT_TRUE(OtherSizes(&window, 14).isEmpty());
  // A size the user chose in an earlier version stays theirs.
  store.WriteInteger(key, QStringLiteral("FontSize"), 9);
  GlobalOptions().LoadGlobalOptions(store);
  ApplyOptionsFont();
  TSiteBookForm chosen(store);
  EXPECT_TRUE(OtherSizes(&chosen, 9).isEmpty());
}

}  // namespace
