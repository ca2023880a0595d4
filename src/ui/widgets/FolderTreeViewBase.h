#pragma once

#include <QTreeView>

// A folder tree that never scrolls sideways on its own: the folder column is as wide as its
// longest shown name (a horizontal scroll bar when it does not fit, never a cut name), and
// Left and Right open, close and step between folders without scrolling the view when there is
// nothing to open or close. Scrolling sideways is the user's, with the scroll bar.
class TFolderTreeViewBase : public QTreeView {
  Q_OBJECT

 public:
  explicit TFolderTreeViewBase(QWidget* parent = nullptr);

 protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};
