/*
 * Takes the tour's screenshots in a fixed chain of steps. RunScreenshotTour fills a shared context
 * with the main bar, the site book, the output folder and the test server read from the
 * environment. It then either takes one whole-screen picture or runs the steps. Each step receives
 * the context and a continuation; RunStep waits before calling a step and gives it a continuation
 * that starts the next one. Past the last step, RunStep closes the main bar.
 */
#include "ui/app/ScreenshotTour.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include "core/settings/GlobalOptions.h"
#include "ui/app/AboutForm.h"
#include "ui/app/CarrierShots.h"
#include "ui/app/GlobalOptionsForm.h"
#include "ui/app/MainForm.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SiteBookNode.h"
#include "ui/sitebook/SitePropertiesForm.h"
#include "ui/widgets/ActionList.h"

void TScreenshotContext::Save(const QPixmap& pixmap, const QString& name) const {
  const QString path = Folder + QLatin1Char('/') + name;
  // Pictures go into Folder as PNG under the given name. A failed save only warns, so the tour
  // continues.
  if (!pixmap.save(path, "PNG")) qWarning("cannot save %s", qPrintable(path));
}

void TScreenshotContext::SaveScreen(const QString& name, const QRect& area) const {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // A null area becomes a width and height of -1, which grabWindow reads as reaching the
    // screen's right and bottom edges, i.e. the whole screen. Without a primary screen nothing is
    // saved.
    const QRect part = area.isNull() ? QRect(0, 0, -1, -1) : area;
    Save(screen->grabWindow(0, part.x(), part.y(), part.width(), part.height()), name);
  }
}

void TScreenshotContext::SaveScreen(const QString& name) const {
  SaveScreen(name, QRect());
}

namespace {

void ShootDesktopAndSiteBook(const TScreenshotContext& c, std::function<void()> next) {
  TMainForm* mainForm = c.MainForm;
  TSiteBookForm* siteBook = c.SiteBook;
  c.SaveScreen(QStringLiteral("desktop.png"));
  c.SaveScreen(QStringLiteral("main-bar-and-site-book.png"),
               mainForm->frameGeometry().united(siteBook->frameGeometry()));
  c.Save(mainForm->grab(), QStringLiteral("main-bar.png"));
  // A site selected, so the status bar shows its user and host.
  const QList<QTreeWidgetItem*> sites = siteBook->SiteBookTreeView->findItems(
      QStringLiteral("Debian"), Qt::MatchExactly | Qt::MatchRecursive);
  // Only the first exact match anywhere in the tree is selected. Without a match, the site book is
  // shot with nothing selected and the properties picture is skipped.
  if (!sites.isEmpty()) siteBook->SiteBookTreeView->setCurrentItem(sites.first());
  siteBook->Actions->UpdateActions();
  siteBook->repaint();
  c.Save(siteBook->grab(), QStringLiteral("site-book.png"));
  if (!sites.isEmpty()) {
    auto* node = static_cast<TSiteBookNode*>(sites.first());
    // The properties dialog lives on the stack and is grabbed without being shown. Its name is
    // filled in and locked, and its login page is brought forward.
    TSitePropertiesForm properties(siteBook, node->Data.SiteRecord.get());
    properties.NameEdit->setText(node->Name());
    properties.NameEdit->setEnabled(false);
    properties.LocationEdit->setText(SiteLocation(node));
    properties.PageControl->setCurrentWidget(properties.LoginSheet);
    c.Save(properties.grab(), QStringLiteral("site-properties.png"));
  }
  {
    // The block destroys the about box before the next step starts.
    TAboutForm about(mainForm);
    about.adjustSize();
    c.Save(about.grab(), QStringLiteral("about.png"));
  }
  next();
}

void ShootOptions(const TScreenshotContext& c, std::function<void()> next) {
  TMainForm* mainForm = c.MainForm;
  // The dialog is on the heap with delete-on-close because it must outlive this function across
  // the timers. The final reject closes it and so deletes it.
  auto* options = new TGlobalOptionsForm(mainForm, GlobalOptions());
  options->setAttribute(Qt::WA_DeleteOnClose);
  options->show();
  // The first, longer delay lets the dialog open and paint before its first page and its place on
  // the screen are taken.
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

// The steps in the order they run; each window's pictures are one step.
std::vector<TScreenshotStep> TourSteps() {
  // The steps run once each, in this order; an entry added here joins the tour.
  return {
      ShootDesktopAndSiteBook,
      ShootOptions,
      ShootCarrier,
  };
}

// Shared pointers keep the context and the step list alive across the timer callbacks, since
// RunScreenshotTour has returned long before the later steps run.
void RunStep(std::shared_ptr<const TScreenshotContext> context,
             std::shared_ptr<std::vector<TScreenshotStep>> steps, std::size_t index) {
  // Past the last step, the tour ends by closing the main bar.
  if (index >= steps->size()) {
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
  // An unset or non-numeric port reads as 0.
  context->ServerPort = qEnvironmentVariableIntValue("VORNALO_SCREENSHOT_FTP_PORT");
  context->ServerUser = qEnvironmentVariable("VORNALO_SCREENSHOT_FTP_USER");
  context->ServerPassword = qEnvironmentVariable("VORNALO_SCREENSHOT_FTP_PASSWORD");
  const QString only = qEnvironmentVariable("VORNALO_SCREENSHOT_ONLY");
  // When this variable is set, its value is the file name of one whole-screen picture taken after
  // 1.5 s. The main bar then closes and no step runs.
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
