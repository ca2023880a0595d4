/*
 * Shows help pages from the :/help resource in a main window around a text browser, picking a page
 * by file name or by a numeric context. ShowTopic loads the page, retitles the window from the
 * document's title and brings the window forward. When a modal dialog is active at that moment,
 * JoinModal makes the help window a transient child of that dialog so the modal block leaves it
 * usable, and moves it beside the dialog. An event filter on that dialog undoes the link once the
 * dialog hides or is destroyed.
 */
#include "ui/app/HelpViewer.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>

#include "ui/app/AppInfo.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/WindowPlacement.h"

THelpViewer::THelpViewer(QWidget* parent) : QMainWindow(parent) {
  AppInfo::InitResources();
  setObjectName(QStringLiteral("HelpViewer"));
  setWindowTitle(tr("Vornalo Explorer Help"));
  Browser = new QTextBrowser(this);
  Browser->setObjectName(QStringLiteral("Browser"));
  Browser->setAccessibleName(tr("Help Topic"));
  Browser->setAccessibleDescription(
      tr("The text of the help topic shown; its links open other topics"));
  Browser->setOpenExternalLinks(true);
  Browser->setSearchPaths({QStringLiteral(":/help")});
  setCentralWidget(Browser);
  resize(560, 480);
  // A link followed inside the window changes the topic as much as a help key does.
  connect(Browser, &QTextBrowser::sourceChanged, this, &THelpViewer::TopicChanged);
  // The first placement goes beside the joined modal dialog if there is one; otherwise the window
  // is centred in the available area of the active window.
  TWindowPlacement::PlaceAt(this, [this](const QSize& size) {
    if (m_modal != nullptr) {
      return BesideOf(FrameRect(m_modal), size, AvailableAreaOf(m_modal)).topLeft();
    }
    const QRect area = AvailableAreaOf(QApplication::activeWindow());
    return area.center() - QPoint(size.width() / 2, size.height() / 2);
  });
}

// Context 1007 gives globaloptions.html; 0 or any number not listed gives welcome.html, so an
// unknown context still opens a page.
QString THelpViewer::TopicOfContext(int context) {
  switch (context) {
    case 1001:
      return QStringLiteral("sitebook.html");
    case 1002:
      return QStringLiteral("remoteexplorer.html");
    case 1003:
      return QStringLiteral("localexplorer.html");
    case 1004:
      return QStringLiteral("carrier.html");
    case 1005:
      return QStringLiteral("onlineeditor.html");
    case 1006:
      return QStringLiteral("siteproperties.html");
    case 1007:
      return QStringLiteral("globaloptions.html");
    default:
      return QStringLiteral("welcome.html");
  }
}

bool THelpViewer::ShowTopic(const QString& topic) {
  const QString path = QStringLiteral(":/help/") + topic;
  // A missing page is reported through DesktopServices and returns false, leaving the current page
  // and the window's state as they were.
  if (!QFile::exists(path)) {
    DesktopServices::ReportProblemOnce(tr("Help topic not found: %1").arg(topic));
    return false;
  }
  // For example, topic "carrier.html" has the resource path ":/help/carrier.html" and loads as the
  // URL "qrc:/help/carrier.html".
  Browser->setSource(QUrl(QStringLiteral("qrc") + path));
  TopicChanged();
  ShowWindow();
  return true;
}

bool THelpViewer::ShowContext(int context) {
  return ShowTopic(TopicOfContext(context));
}

void THelpViewer::TopicChanged() {
  const QString title = Browser->documentTitle();
  setWindowTitle(title.isEmpty() ? tr("Vornalo Explorer Help")
                                 : tr("Vornalo Explorer Help - %1").arg(title));
}

void THelpViewer::ShowWindow() {
  QWidget* modal = QApplication::activeModalWidget();
  // There is no new join when no dialog is modal, when the help window is the modal one itself, or
  // when it has already joined that dialog.
  if (modal != nullptr && modal != this && modal != m_modal) JoinModal(modal);
  showNormal();
  raise();
  activateWindow();
}

void THelpViewer::JoinModal(QWidget* modal) {
  // A modal dialog blocks every window but its own and those it is the transient parent of.
  // Whether a window is blocked is settled when it is shown, so a shown help window is hidden
  // first.
  LeaveModal();
  hide();
  // winId() forces both widgets to have native windows, so windowHandle() is non-null for each
  // before the transient parent is set.
  winId();
  modal->winId();
  windowHandle()->setTransientParent(modal->windowHandle());
  m_modal = modal;
  modal->installEventFilter(this);
  SetFrameRect(this, BesideOf(FrameRect(modal), FrameRect(this).size(), AvailableAreaOf(modal)));
}

void THelpViewer::LeaveModal() {
  if (m_modal == nullptr) return;
  m_modal->removeEventFilter(this);
  m_modal = nullptr;
  // The transient parent falls back to the top-level window of the owner widget, or to none when
  // there is no owner.
  if (QWindow* handle = windowHandle()) {
    QWidget* owner = parentWidget();
    handle->setTransientParent(owner != nullptr ? owner->window()->windowHandle() : nullptr);
  }
}

bool THelpViewer::eventFilter(QObject* watched, QEvent* event) {
  // The help window stays open when its dialog closes, and must not go with it.
  if (watched == m_modal && (event->type() == QEvent::Hide || event->type() == QEvent::Destroy)) {
    LeaveModal();
  }
  return QMainWindow::eventFilter(watched, event);
}
