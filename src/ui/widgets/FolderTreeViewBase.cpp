#include "ui/widgets/FolderTreeViewBase.h"

#include <QHeaderView>
#include <QScrollBar>

TFolderTreeViewBase::TFolderTreeViewBase(QWidget* parent) : QTreeView(parent) {
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
}

QModelIndex TFolderTreeViewBase::moveCursor(CursorAction cursorAction,
                                            Qt::KeyboardModifiers modifiers) {
  if (cursorAction != MoveLeft && cursorAction != MoveRight) {
    return QTreeView::moveCursor(cursorAction, modifiers);
  }
  // The tree view scrolls sideways when the folder cannot be opened or closed; it stays.
  const int across = horizontalScrollBar()->value();
  const QModelIndex next = QTreeView::moveCursor(cursorAction, modifiers);
  horizontalScrollBar()->setValue(across);
  return next;
}
