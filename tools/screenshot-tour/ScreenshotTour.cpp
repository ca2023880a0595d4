/*
 * Runs the screenshot tour. RunScreenshotTour reads the server details from environment variables
 * into a shared TScreenshotContext. It then either takes one picture of the whole screen or runs
 * the steps of TourSteps one after another. Each step gets the context and a `next` callback, and
 * calling it schedules the following step 500 ms later (1500 ms before the first step). After the
 * last step a timer watches for the quit question and the main window is closed. The context saves
 * widget grabs, screen areas, or the framed area of shown windows as PNG files in Folder.
 */
#include "ScreenshotTour.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include "ui/editor/QsciHeaders.h"

#include <algorithm>
#include <memory>

#include "CarrierShots.h"
#include "core/settings/GlobalOptions.h"
#include "ui/app/AboutForm.h"
#include "ui/app/GlobalOptionsForm.h"
#include "ui/app/MainForm.h"
#include "ui/editor/EditorBookmarks.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/remotedialogs/ChangePermForm.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SiteBookNode.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/HostKeyQuestion.h"
#include "ui/widgets/TargetExistsForm.h"

// A failed save only warns; the tour carries on without that picture.
void TScreenshotContext::Save(const QPixmap& pixmap, const QString& name) const {
  const QString path = Folder + QLatin1Char('/') + name;
  if (!pixmap.save(path, "PNG")) qWarning("cannot save %s", qPrintable(path));
}

void TScreenshotContext::SaveScreen(const QString& name, const QRect& area) const {
  // With no primary screen nothing is saved and nothing is warned.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Negative width and height make grabWindow copy up to the right and bottom edges, so a null
    // area pictures the whole screen.
    const QRect part = area.isNull() ? QRect(0, 0, -1, -1) : area;
    // An area that lies partly off the screen is still grabbed; it only warns.
    if (!area.isNull() && !screen->geometry().contains(area))
      qWarning("%s: the area is not wholly on the screen", qPrintable(name));
    Save(screen->grabWindow(0, part.x(), part.y(), part.width(), part.height()), name);
  }
}

void TScreenshotContext::SaveScreen(const QString& name) const {
  SaveScreen(name, QRect());
}

namespace {

// Needs a native window that is both visible and exposed; a null widget counts as not shown.
bool Exposed(const QWidget* window) {
  const QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
  return handle != nullptr && window->isVisible() && handle->isExposed();
}

// A pop-up menu has no frame of the window manager's.
bool Framed(const QWidget* window) {
  // This dereferences windowHandle() without a check. SaveWindows calls it only after Exposed held
  // for every window, which proves each handle exists.
  return window->windowType() == Qt::Popup || !window->windowHandle()->frameMargins().isNull();
}

// Runs the event loop until `ready` holds or `milliseconds` passed; whether it holds.
bool WaitUntil(const std::function<bool()>& ready, int milliseconds) {
  // Spins a nested event loop in 20 ms slices, so timers, painting and window manager replies go
  // on while it waits. A 5000 ms bound allows about 250 slices, and `ready` is tested once more
  // after the last slice.
  const QDeadlineTimer bound(milliseconds);
  while (!ready() && !bound.hasExpired()) {
    QEventLoop pause;
    QTimer::singleShot(20, &pause, &QEventLoop::quit);
    pause.exec();
  }
  return ready();
}

}  // namespace

void TScreenshotContext::SaveWindows(const QString& name,
                                     std::initializer_list<const QWidget*> windows) const {
  // Applies one test to every window; an empty list passes any test.
  const auto all = [windows](bool (*test)(const QWidget*)) {
    return std::all_of(windows.begin(), windows.end(), test);
  };
  // A window still not shown after 5 s means no file is written for this picture.
  if (!WaitUntil([&] { return all(Exposed); }, 5000)) {
    qWarning("%s: not saved, a window is not shown", qPrintable(name));
    return;
  }
  // A frame that has not appeared within 3 s still allows the picture, which is then taken without
  // it.
  if (!WaitUntil([&] { return all(Framed); }, 3000))
    qWarning("%s: pictured without the window manager's frame", qPrintable(name));
  // The native window's frame: QWidget::frameGeometry() of a framed window at times stayed
  // 1x1 for seconds (a frame strut read while the window manager's frame was not sized yet),
  // which made single-pixel pictures.
  QRect area;
  // Starts from a null rectangle, which united() ignores. The area is the smallest rectangle
  // around all the windows, gaps between them included, as with a window and its pop-up menu.
  for (const QWidget* window : windows) area = area.united(window->windowHandle()->frameGeometry());
  SaveScreen(name, area);
}

// Steps of other windows, each in a file of its own.
void ShootRemoteExplorer(const TScreenshotContext& c, std::function<void()> next);
void ShootChangePermission(const TScreenshotContext& c, std::function<void()> next);
void ShootLocalExplorer(const TScreenshotContext& c, std::function<void()> next);
void ShootCompareAndSynchronize(const TScreenshotContext& c, std::function<void()> next);
void ShootLoginQuestions(const TScreenshotContext& c, std::function<void()> next);
void ShootSftpExplorer(const TScreenshotContext& c, std::function<void()> next);

namespace {

// Takes every picture of this step at once, with no timer; `next` is called at the end.
void ShootDesktopAndSiteBook(const TScreenshotContext& c, std::function<void()> next) {
  TMainForm* mainForm = c.MainForm;
  TSiteBookForm* siteBook = c.SiteBook;
  // The screen as the tour starts, with the main bar and the site book shown.
  c.SaveScreen(QStringLiteral("desktop.png"));
  c.SaveWindows(QStringLiteral("main-bar-and-site-book.png"), {mainForm, siteBook});
  c.Save(mainForm->grab(), QStringLiteral("main-bar.png"));
  // A site selected, so the status bar shows its user and host.
  const QList<QTreeWidgetItem*> sites = siteBook->SiteBookTreeView->findItems(
      QStringLiteral("Debian"), Qt::MatchExactly | Qt::MatchRecursive);
  // The site is found by its exact name anywhere in the tree; without it, the properties dialog is
  // skipped.
  if (!sites.isEmpty()) siteBook->SiteBookTreeView->setCurrentItem(sites.first());
  siteBook->Actions->UpdateActions();
  siteBook->repaint();
  c.Save(siteBook->grab(), QStringLiteral("site-book.png"));
  if (!sites.isEmpty()) {
    auto* node = static_cast<TSiteBookNode*>(sites.first());
    // The dialog is built on the stack and never shown; grab() renders it off screen and it is
    // destroyed at the end of the block.
    TSitePropertiesForm properties(siteBook, node->Data.SiteRecord.get());
    properties.NameEdit->setText(node->Name());
    properties.NameEdit->setEnabled(false);
    properties.LocationEdit->setText(SiteLocation(node));
    properties.PageControl->setCurrentWidget(properties.LoginSheet);
    // The password row as it settles once the keyring has answered (or is known to be missing).
    const QString looking = properties.PasswordPlaceLabel->text();
    // Waits at most 10 s, handling events in 20 ms slices, until the label text moves away from
    // its first value.
    const QDeadlineTimer bound(10000);
    while (properties.PasswordPlaceLabel->text() == looking && !bound.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    c.Save(properties.grab(), QStringLiteral("site-properties.png"));
  }
  {
    TAboutForm about(mainForm);
    // Sizes the dialog to its contents before the grab, since it is never shown.
    about.adjustSize();
    c.Save(about.grab(), QStringLiteral("about.png"));
  }
  {
    TTargetExistsQuestion question;
    question.Source = QStringLiteral("ftp://demo@127.0.0.1/www/index.html");
    question.Target = QDir::homePath() + QStringLiteral("/site/index.html");
    // Fixed sizes and times, so the picture does not depend on the machine's files.
    question.SourceFacts = {48213, QDateTime(QDate(2026, 11, 30), QTime(14, 5), Qt::UTC)};
    question.TargetFacts = {47102, QDateTime(QDate(2026, 10, 2), QTime(9, 41), Qt::UTC)};
    question.CanResume = true;
    TTargetExistsForm exists(question, mainForm);
    exists.adjustSize();
    c.Save(exists.grab(), QStringLiteral("target-exists.png"));
  }
  // The SSH host-key question in both its forms: a key not known yet, and one that changed.
  for (const auto state : {THostKeyInfo::TState::Unknown, THostKeyInfo::TState::Changed}) {
    THostKeyInfo key;
    key.State = state;
    key.Host = QStringLiteral("ssh.example.org");
    key.Port = QStringLiteral("22");
    key.KeyType = QStringLiteral("ssh-ed25519");
    key.Fingerprint = QStringLiteral("SHA256:nThbg6kXUpJWGl7E1IGOCspRomTxdCARLviKw6E5SY8");
    key.KnownIn = QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
    THostKeyQuestion question(key, mainForm);
    question.adjustSize();
    // One file per state: host-key-unknown.png or host-key-changed.png.
    c.Save(question.grab(), state == THostKeyInfo::TState::Unknown
                                ? QStringLiteral("host-key-unknown.png")
                                : QStringLiteral("host-key-changed.png"));
  }
  next();
}

void ShootOptions(const TScreenshotContext& c, std::function<void()> next) {
  TMainForm* mainForm = c.MainForm;
  // Deleted on close; reject() below closes it and so deletes it.
  auto* options = new TGlobalOptionsForm(mainForm, GlobalOptions());
  options->setAttribute(Qt::WA_DeleteOnClose);
  options->show();
  // 800 ms lets the dialog map and paint before the first grab. Pages 1, 2 and 4 follow, each
  // after 300 ms; page 3 is not pictured.
  QTimer::singleShot(800, mainForm, [=] {
    c.Save(options->grab(), QStringLiteral("options-appearance.png"));
    c.SaveScreen(QStringLiteral("options-on-screen.png"));  // where the dialog opens
    options->PageControl->setCurrentIndex(1);
    QTimer::singleShot(300, mainForm, [=] {
      c.Save(options->grab(), QStringLiteral("options-ftp.png"));
      options->PageControl->setCurrentIndex(2);
      QTimer::singleShot(300, mainForm, [=] {
        c.Save(options->grab(), QStringLiteral("options-feedback.png"));
        options->PageControl->setCurrentIndex(4);
        QTimer::singleShot(300, mainForm, [=] {
          c.Save(options->grab(), QStringLiteral("options-proxy.png"));
          options->reject();
          next();
        });
      });
    });
  });
}

// The online editor with a highlighted C++ file from the tour's server and a bookmark.
void ShootOnlineEditor(const TScreenshotContext& c, std::function<void()> next) {
  // Without an editor window or a usable temporary folder the step is skipped.
  TOnlineEditorForm* editor = OnlineEditorWindow();
  auto dir = std::make_shared<QTemporaryDir>();
  if (editor == nullptr || !dir->isValid()) {
    next();
    return;
  }
  auto record = std::make_unique<TRemoteEditFile>();
  record->Endpoint.Host = c.ServerHost.isEmpty() ? QStringLiteral("127.0.0.1") : c.ServerHost;
  // With no server port given, the record names port 21.
  record->Endpoint.Port = QString::number(c.ServerPort == 0 ? 21 : c.ServerPort);
  record->Endpoint.User = c.ServerUser;
  record->Endpoint.Password = c.ServerPassword;
  record->HostDirName = QStringLiteral("/www/");
  record->FileName = QStringLiteral("main.cpp");
  // The text written below goes into this temporary file, which is removed with `dir`.
  record->LocalFileName = dir->filePath(QStringLiteral("edt-main.cpp"));
  QFile file(record->LocalFileName);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(
        "// A small program for the server's web folder.\n"
        "#include <iostream>\n"
        "#include <string>\n"
        "\n"
        "namespace {\n"
        "\n"
        "int CountWords(const std::string& text) {\n"
        "  int words = 0;\n"
        "  bool inWord = false;\n"
        "  for (char c : text) {\n"
        "    const bool letter = c != ' ' && c != '\\n';\n"
        "    if (letter && !inWord) ++words;\n"
        "    inWord = letter;\n"
        "  }\n"
        "  return words;\n"
        "}\n"
        "\n"
        "}  // namespace\n"
        "\n"
        "int main() {\n"
        "  std::string line;\n"
        "  while (std::getline(std::cin, line)) {\n"
        "    std::cout << CountWords(line) << \" words\\n\";\n"
        "  }\n"
        "  return 0;\n"
        "}\n");
    file.close();
  }
  editor->OpenRemoteFile(std::move(record));
  editor->Editor->setCursorPosition(6, 0);
  EditorBookmarks::Toggle(editor->Editor, 1);
  // Edited, so the stars show.
  editor->Editor->insertAt(QStringLiteral(" (edited)"), 0, editor->Editor->lineLength(0) - 2);
  editor->Editor->setCursorPosition(6, 0);
  // Scrolls to the first line and the left edge, so the picture starts at the top of the file.
  editor->Editor->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0);
  editor->Editor->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0);
  editor->show();
  editor->raise();
  QTimer::singleShot(800, c.MainForm, [=] {
    c.Save(editor->grab(), QStringLiteral("online-editor.png"));
    editor->hide();
    (void)dir;
    next();
  });
}

// The steps in the order they run; each window's pictures are one step.
std::vector<TScreenshotStep> TourSteps() {
  // ShootCarrier leaves downloads running, and AnswerQuitQuestion relies on them when the window
  // closes.
  return {
      ShootDesktopAndSiteBook, ShootLoginQuestions,        ShootOptions,      ShootRemoteExplorer,
      ShootChangePermission,   ShootSftpExplorer,          ShootOnlineEditor, ShootCarrier,
      ShootLocalExplorer,      ShootCompareAndSynchronize,
  };
}

// The carrier's demo downloads still run at the end: the quit question shows. Its picture,
// then "Quit Anyway", as a user would answer it.
void AnswerQuitQuestion(std::shared_ptr<const TScreenshotContext> context) {
  // Polls every 50 ms and gives up after 40 misses, about 2 s; the timer belongs to the main
  // window.
  auto* timer = new QTimer(context->MainForm);
  timer->setInterval(50);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Only the message box with this object name counts; any other modal window is left alone.
    if (box == nullptr || box->objectName() != QLatin1String("QuitWhileTransferringBox")) {
      if (++*tries > 40) timer->deleteLater();
      return;
    }
    // Stops polling first, so the box is pictured and answered only once.
    timer->deleteLater();
    context->Save(box->grab(), QStringLiteral("quit-while-transferring.png"));
    if (auto* quit = box->findChild<QPushButton*>(QStringLiteral("QuitAnywayButton")))
      quit->click();
  });
  timer->start();
}

// A step that never calls its `next` stops the tour at that step.
void RunStep(std::shared_ptr<const TScreenshotContext> context,
             std::shared_ptr<std::vector<TScreenshotStep>> steps, std::size_t index) {
  if (index >= steps->size()) {
    // Started before close(), so it is already polling if closing asks the quit question.
    AnswerQuitQuestion(context);
    context->MainForm->close();
    return;
  }
  // Give the windows time to map and paint before each step.
  QTimer::singleShot(index == 0 ? 1500 : 500, context->MainForm, [=] {
    (*steps)[index](*context, [=] { RunStep(context, steps, index + 1); });
  });
}

}  // namespace

void RunScreenshotTour(TMainForm* mainForm, TSiteBookForm* siteBook, const QString& folder) {
  QDir().mkpath(folder);
  auto context = std::make_shared<TScreenshotContext>();
  context->MainForm = mainForm;
  context->SiteBook = siteBook;
  context->Folder = folder;
  context->ServerHost = qEnvironmentVariable("VORNALO_SCREENSHOT_FTP_HOST");
  // Gives 0 when the variable is unset or not a number; steps treat port 0 as no server.
  context->ServerPort = qEnvironmentVariableIntValue("VORNALO_SCREENSHOT_FTP_PORT");
  context->ServerUser = qEnvironmentVariable("VORNALO_SCREENSHOT_FTP_USER");
  context->ServerPassword = qEnvironmentVariable("VORNALO_SCREENSHOT_FTP_PASSWORD");
  context->SftpPort = qEnvironmentVariableIntValue("VORNALO_SCREENSHOT_SFTP_PORT");
  context->SftpUser = qEnvironmentVariable("VORNALO_SCREENSHOT_SFTP_USER");
  context->SftpFolder = qEnvironmentVariable("VORNALO_SCREENSHOT_SFTP_FOLDER");
  // Holds the file name for a single full-screen picture; once set, no step runs.
  const QString only = qEnvironmentVariable("VORNALO_SCREENSHOT_ONLY");
  if (!only.isEmpty()) {
    // One picture of the whole screen (the run at another scale), then the end.
    QTimer::singleShot(1500, mainForm, [=] {
      context->SaveScreen(only);
      mainForm->close();
    });
    return;
  }
  RunStep(context, std::make_shared<std::vector<TScreenshotStep>>(TourSteps()), 0);
}
