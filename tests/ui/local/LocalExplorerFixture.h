#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "core/settings/RegistryStore.h"
#include "support/TestPaths.h"
#include "ui/UiTestHelpers.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/local/LocalFileListView.h"
#include "ui/local/LocalFolderTreeModel.h"
#include "ui/local/LocalItemDelegate.h"
#include "ui/widgets/ActionList.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/OLEDropTarget.h"

constexpr int kWait = 10000;

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

// A local explorer over a temporary folder tree, with its own settings file and its own
// trash (XDG_DATA_HOME), so nothing of the user's is touched.
class LocalExplorerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    temp = testsupport::MakeTempDir(QStringLiteral("local"));
    ASSERT_TRUE(temp->isValid());
    root = temp->filePath(QStringLiteral("root"));
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(QDir().mkpath(temp->filePath(QStringLiteral("data"))));
    qputenv("XDG_DATA_HOME", temp->filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("VORNALO_CONFIG_HOME", temp->filePath(QStringLiteral("config")).toLocal8Bit());
    store = std::make_unique<RegistryStore>(temp->filePath(QStringLiteral("config/registry.reg")));
    savedCurrent = QDir::currentPath();
    savedHome = qgetenv("HOME");
  }
  void TearDown() override {
    form.reset();
    QDir::setCurrent(savedCurrent);
    qputenv("HOME", savedHome);
    TLocalExplorerForm::SetFileStarter({});
  }

  static void Write(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_TRUE(file.resize(size));  // sparse: large sizes cost no disk
  }

  QString At(const QString& relative) const { return root + QLatin1Char('/') + relative; }

  TLocalExplorerForm* Open() {
    form = std::make_unique<TLocalExplorerForm>(*store);
    form->show();
    return form.get();
  }

  // Opens the window on `folder` and waits until its list is filled.
  TLocalExplorerForm* OpenAt(const QString& folder) {
    Open();
    EXPECT_TRUE(form->NavigateTo(folder));
    WaitFilled();
    return form.get();
  }

  void WaitFilled() {
    const QString folder = form->SelectedFolderPath();
    QFileSystemModel* model = form->FileList->Model();
    const int expected = static_cast<int>(QDir(folder).entryList(model->filter()).size());
    QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(form->FileList->RootIndex()) == expected &&
                                 !form->StatusPanel1->text().isEmpty(),
                             kWait);
    QApplication::processEvents();
  }

  // The pane takes the focus, as a click would give it.
  void Focus(QWidget* widget) {
    widget->setFocus(Qt::MouseFocusReason);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(widget, &in);
  }
  void FocusFiles() { Focus(form->FileList->View()); }
  void FocusFolders() { Focus(form->FolderTreeView); }

  void SelectFiles(const QStringList& names) {
    QStringList paths;
    for (const QString& name : names) paths << At(name);
    form->FileList->SelectPaths(paths);
    ASSERT_EQ(form->FileList->SelectedItems().size(), names.size());
  }

  bool Enabled(QAction* action) { return form->Actions->IsEnabled(action); }
  bool Run(QAction* action) { return form->Actions->Execute(action); }

  QModelIndex TreeNode(const QString& path) { return form->FolderTree->FindPath(path); }

  // As a user types a path: Ctrl+L (or, with `click`, a click in the path box and its text
  // selected with End and Shift+Home), the path typed, Enter; every key at the widget that has
  // the focus.
  void TypePath(const QString& path, bool click = false) {
    if (!form->isActiveWindow()) {
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    if (click) {
      QTest::mouseClick(form->PathCombo->lineEdit(), Qt::LeftButton);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
    } else {
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus == form->PathCombo || focus == form->PathCombo->lineEdit());
    ASSERT_EQ(form->PathCombo->lineEdit()->selectedText(), form->PathCombo->currentText());
    QTest::keyClicks(focus, path);
    ASSERT_EQ(form->PathCombo->currentText(), path);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }

  std::unique_ptr<QTemporaryDir> temp;
  QString root;
  std::unique_ptr<RegistryStore> store;
  std::unique_ptr<TLocalExplorerForm> form;
  QString savedCurrent;
  QByteArray savedHome;
};
