#pragma once

// What the tests of explorers on sites whose password is in the keyring share: a site "Local"
// in a site book kept in a file, opened through the book's Connect as a user does, and a
// watch on the login prompt.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "RemoteWindowFixture.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SiteProperties.h"
#include "support/PyFtpdServer.h"
#include "support/TestPaths.h"
#include "ui/sitebook/SiteBookForm.h"
#include "ui/sitebook/SiteBookNode.h"
#include "ui/widgets/InputForm.h"
#include "ui/widgets/MainBarTabs.h"
#include "ui/widgets/RemoteExplorerFactory.h"

namespace remotewindow {

// The log's lines that speak of the keyring, joined for a readable failure.
inline QStringList KeyringLines(TRemoteExpForm* form) {
  return LogLines(form, QString()).filter(QStringLiteral("keyring"));
}
inline std::string Joined(const QStringList& lines) {
  return lines.join(QLatin1Char('\n')).toStdString();
}

// Answers every login prompt (TInputForm titled "Authenticate") by typing `Answer` into the
// field that has the focus and pressing Enter; counts them and records the window's log lines
// as they were when the prompt came.
class PromptWatch : public QObject {
 public:
  PromptWatch() { qApp->installEventFilter(this); }
  ~PromptWatch() override { qApp->removeEventFilter(this); }

  QString Answer;
  int Count = 0;
  // The lines of Window's log about the keyring when the first prompt showed.
  QStringList LogAtPrompt;
  QPointer<TRemoteExpForm> Window;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* form = qobject_cast<TInputForm*>(watched);
    if (event->type() != QEvent::Show || form == nullptr ||
        form->windowTitle() != QStringLiteral("Authenticate"))
      return false;
    if (Count++ == 0 && !Window.isNull()) LogAtPrompt = KeyringLines(Window);
    QPointer<TInputForm> dialog = form;
    QTimer::singleShot(0, this, [this, dialog] { Type(dialog); });
    return false;
  }

 private:
  void Type(const QPointer<TInputForm>& dialog) {
    if (dialog.isNull()) return;
    dialog->activateWindow();
    PumpUntil([&] { return dialog.isNull() || QApplication::focusWidget() == dialog->InputEdit; },
              2000);
    if (dialog.isNull()) return;
    if (QApplication::focusWidget() != dialog->InputEdit) {
      ADD_FAILURE() << "the prompt's field has no focus";
      dialog->reject();
      return;
    }
    QTest::keyClicks(QApplication::focusWidget(), Answer);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
};

class RemoteKeyringTest : public RemoteWindowTest {
 protected:
  void SetUp() override {
    RemoteWindowTest::SetUp();
    MainBarTabs() = TMainBarTabs();
    QString error;
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    folder = testsupport::MakeTempDir(QStringLiteral("keyringsites"));
    storeFile = folder->filePath(QStringLiteral("registry.reg"));
    store = std::make_unique<RegistryStore>(storeFile);
    siteKey = AddBookSite(*store, server.Port(), testsupport::PyFtpdServer::User(),
                          testsupport::PyFtpdServer::Password(), [](TSiteProperties& site) {
                            site.PasswordPlace = TPasswordPlace::Keyring;
                            site.Encryption = kPlain;
                          });
    ReadSiteProperties(written, siteKey, *store);
    ASSERT_FALSE(written.SiteId.isEmpty());
    written.Password = testsupport::PyFtpdServer::Password();
    prompts.Answer = testsupport::PyFtpdServer::Password();
  }
  void TearDown() override {
    RemoteWindowTest::TearDown();
    RemoteExplorerFactory::SetCreator({});
    book.reset();
  }

  // The site book's Connect on "Local": the window gets the book's own record.
  TRemoteExpForm* OpenFromBook() {
    if (!book) book = std::make_unique<TSiteBookForm>(*store);
    RemoteExplorerFactory::SetCreator([this](QWidget*, TSiteProperties* record) {
      return static_cast<TRemoteExplorer*>(Open(record, *store));
    });
    const QList<QTreeWidgetItem*> found = book->SiteBookTreeView->findItems(
        QStringLiteral("Local"), Qt::MatchExactly | Qt::MatchRecursive);
    if (found.size() != 1) {
      ADD_FAILURE() << "the book does not show the site";
      return nullptr;
    }
    book->SiteBookTreeView->setCurrentItem(found.first());
    const int before = int(forms.size());
    if (!book->Actions->Execute(book->FileConnectAction) || forms.size() != before + 1) {
      ADD_FAILURE() << "Connect opened no window";
      return nullptr;
    }
    prompts.Window = forms.last();
    return forms.last();
  }

  TSiteProperties* BookRecord() const {
    const QList<QTreeWidgetItem*> found = book->SiteBookTreeView->findItems(
        QStringLiteral("Local"), Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? static_cast<TSiteBookNode*>(found.first())->Data.SiteRecord.get()
                             : nullptr;
  }

  // The settings file as saved: it must never hold the password.
  QByteArray StoreText() const {
    QFile file(storeFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  testsupport::PyFtpdServer server;
  std::unique_ptr<QTemporaryDir> folder;
  QString storeFile;
  std::unique_ptr<RegistryStore> store;
  QString siteKey;
  TSiteProperties written;  // the site as stored, with its password for the keyring
  std::unique_ptr<TSiteBookForm> book;
  PromptWatch prompts;
};

}  // namespace remotewindow
