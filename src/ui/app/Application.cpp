#include "ui/app/Application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QTextStream>
#include <QWindow>
#include <memory>

#include "core/carrier/QueueStore.h"
#include "core/common/ShellIcons.h"
#include "core/common/TemporaryDownloads.h"
#include "core/common/Translations.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"
#include "ui/app/AppInfo.h"
#include "ui/app/FtpLinkSite.h"
#include "ui/app/HelpKeyFilter.h"
#include "ui/app/HelpViewer.h"
#include "ui/app/MainForm.h"
#include "ui/app/SharedWindowPlaces.h"
#include "ui/app/SingleInstance.h"
#include "ui/app/SplashForm.h"
#include "ui/carrier/CarrierForm.h"
#include "ui/editor/OnlineEditorForm.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/remote/RemoteExpForm.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sync/SynchronizeOpener.h"
#include "ui/widgets/DesktopKeys.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/MainBarTabs.h"
#include "ui/widgets/RemoteExpList.h"
#include "ui/widgets/RemoteExplorer.h"
#include "ui/widgets/RemoteExplorerFactory.h"

namespace {

QString FourPartVersion() {
  QStringList parts = QStringLiteral(VORNALO_VERSION).split(QLatin1Char('.'));
  while (parts.size() < 4) parts << QStringLiteral("0");
  return parts.mid(0, 4).join(QLatin1Char('.'));
}

// Brings the window the user last worked in to the front, restoring it when minimised.
void BringForward(QWidget* window) {
  if (window == nullptr) return;
  if (window->isMinimized()) {
    window->showNormal();
  } else {
    window->show();
  }
  window->raise();
  window->activateWindow();
}

// Opens `address` in a new remote explorer; what is wrong with it is said, nothing connects.
void OpenFtpLink(const QString& address, TMainForm* mainForm) {
  QString error;
  std::unique_ptr<TSiteProperties> site = SiteForFtpLink(address, GlobalOptions().Email, &error);
  if (!site) {
    QMessageBox::warning(
        mainForm, AppInfo::ApplicationTitle(),
        QCoreApplication::translate("Application", "The address cannot be opened: %1").arg(error));
    return;
  }
  if (TRemoteExplorer* explorer =
          RemoteExplorerFactory::CreateRemoteExplorer(nullptr, site.get())) {
    site.release();  // the window frees a Quick Connect record
    BringForward(explorer->Window());
  }
}

}  // namespace

int RunVornaloExplorer(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("Vornalo Explorer"));
  QApplication::setOrganizationName(QStringLiteral("Vornalo"));
  QApplication::setApplicationVersion(FourPartVersion());
  // The main bar ends the program when it closes, whatever else is still shown.
  QApplication::setQuitOnLastWindowClosed(false);
  AppInfo::InitResources();
  InstallTranslations(QLocale::system());

  QCommandLineParser parser;
  parser.setApplicationDescription(QCoreApplication::translate(
      "Application",
      "A desktop FTP client: explorers for servers and the local disk, a transfer "
      "queue, a site book and an editor for remote text files."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(
      QCoreApplication::translate("Application", "address"),
      QCoreApplication::translate(
          "Application",
          "An ftp://, ftpes://, ftps:// or sftp:// address ([user@]host[:port][/folder]) "
          "to open in a remote explorer; the password is asked for, never taken from "
          "the address. A running instance opens it."),
      QCoreApplication::translate("Application", "[address]"));
  parser.process(app);
  if (parser.positionalArguments().size() > 1) {
    QTextStream(stderr) << "vornalo-explorer: "
                        << QCoreApplication::translate("Application", "give one address at most")
                        << '\n';
    return 64;
  }
  const QString address = parser.positionalArguments().value(0);
  if (QString error; !address.isEmpty() && !SiteForFtpLink(address, QString(), &error)) {
    QTextStream(stderr)
        << "vornalo-explorer: "
        << QCoreApplication::translate("Application", "the address cannot be opened: %1").arg(error)
        << '\n';
    return 64;
  }

  // 1. The program-wide objects, before any window.
  ShellIcons();
  GlobalOptions();
  RemoteExpList();

  // 2, 3. One instance per user.
  // A program started on another settings folder (tests, screenshots) is another instance.
  TSingleInstance instance(AppInfo::ApplicationTitle() +
                           qEnvironmentVariable("VORNALO_CONFIG_HOME"));
  if (!instance.Start(address)) return 0;
  // Copies an earlier run could not remove (a crash, a kill); a running program keeps its own.
  TTemporaryDownloads::RemoveStale(GlobalOptions().TempDownloadFolder);

  if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
    QIcon::setThemeName(QStringLiteral("Adwaita"));
  }
  // The installed theme icon, else the same square icon built in (the logo is a banner).
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.vornalo.Explorer"),
                                               QIcon(QStringLiteral(":/icon.svg"))));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.vornalo.Explorer"));

  // 4. The splash, painted before anything else loads.
  auto splash = std::make_unique<TSplashForm>();
  splash->ShowNow();

  // 6. The main bar first, then the shared windows, hidden.
  auto mainForm = std::make_unique<TMainForm>();
  auto siteBook = std::make_unique<TSiteBookForm>();
  auto localExplorer = std::make_unique<TLocalExplorerForm>();
  // The queue outlives the program: what was unfinished at the last quit (or crash) is back.
  auto carrier = std::make_unique<TCarrierForm>(
      RegistryStore::Current(), nullptr, TCarrierQueue::CarrierFactory(),
      std::make_unique<TQueueStore>(TQueueStore::DefaultFilePath()));
  auto onlineEditor = std::make_unique<TOnlineEditorForm>();
  PlaceSharedWindows(mainForm.get(), siteBook.get(), localExplorer.get(), carrier.get(),
                     onlineEditor.get());
  mainForm->SetWindows(siteBook.get(), localExplorer.get(), carrier.get(), onlineEditor.get());
  MainBarTabs().Add = [form = mainForm.get()](const QString& host, TRemoteExplorer* explorer) {
    form->AddRemoteExpTab(host, explorer);
  };
  MainBarTabs().Remove = [form = mainForm.get()](TRemoteExplorer* explorer) {
    form->RemoveRemoteExpTab(explorer);
  };
  MainBarTabs().Select = [form = mainForm.get()](TRemoteExplorer* explorer) {
    form->SelectRemoteExpTab(explorer);
  };
  RemoteExplorerFactory::SetCreator(
      [](QWidget*, TSiteProperties* site) -> TRemoteExplorer* { return new TRemoteExpForm(site); });
  TLocalExplorerForm::SetSynchronizeOpener(
      {&SynchronizeOpener::CanOpenFromLocal, &SynchronizeOpener::OpenFromLocal});

  DesktopServices::SetProblemReporter(
      [form = mainForm.get()](const QString& text) { form->ShowStatusText(text); });
  THelpKeyFilter helpKeys(
      [form = mainForm.get()](int context) { form->HelpViewer()->ShowContext(context); });
  app.installEventFilter(&helpKeys);
  TContextMenuKeyFilter menuKey;
  app.installEventFilter(&menuKey);

  QPointer<QWidget> lastActive = mainForm.get();
  QObject::connect(&app, &QApplication::focusChanged, [&lastActive](QWidget*, QWidget* now) {
    if (now != nullptr) lastActive = now->window();
  });
  instance.OnActivateRequest = [&lastActive, &mainForm] {
    BringForward(mainForm.get());
    if (lastActive != nullptr && lastActive != mainForm.get()) BringForward(lastActive);
  };
  instance.OnOpenRequest = [&mainForm](const QString& link) { OpenFtpLink(link, mainForm.get()); };

  mainForm->OnFirstActivation = [&] {
    localExplorer->show();
    siteBook->show();
    // Items came back from the last session: the carrier window tells about them.
    if (carrier->Queue().RestoredCount() > 0) carrier->MakeVisible();
    splash.reset();
    if (!address.isEmpty()) OpenFtpLink(address, mainForm.get());
  };
  mainForm->show();

  const int code = QApplication::exec();

  // The remote explorers are gone (the main bar waited for them); now the shared windows
  // save their state, and the options save themselves last.
  DesktopServices::SetProblemReporter({});
  RemoteExplorerFactory::SetCreator({});
  TLocalExplorerForm::SetSynchronizeOpener({});
  MainBarTabs() = TMainBarTabs();
  // Carriers report to the carrier window: abort the running ones and wait for them (bounded)
  // while it still exists, then quit the idle pooled sessions.
  carrier->StopCarriers();
  lastActive = nullptr;
  splash.reset();
  onlineEditor.reset();
  carrier.reset();
  localExplorer.reset();
  siteBook.reset();
  mainForm.reset();
  // Open's and Print's copies go with the program (the editor's went when it read them).
  TemporaryDownloads().RemoveAll();
  GlobalOptions().SaveGlobalOptions();
  return code;
}
