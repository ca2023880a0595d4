#pragma once

#include "ui/widgets/FolderTreeViewBase.h"

// The remote folder tree's view. It tells the expansions the user asked for (the arrow, a
// double-click, Right, +, *) apart from those the program makes to show a path: only the
// user's list a folder not listed yet.
class TFolderTreeView : public TFolderTreeViewBase {
  Q_OBJECT

 public:
  explicit TFolderTreeView(QWidget* parent = nullptr);

 Q_SIGNALS:
  // Every expansion; `byUser` when a key or a mouse action of the user's made it.
  void FolderExpanded(const QModelIndex& index, bool byUser);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Nonzero while a user's key or mouse event is being handled.
  int m_userInput = 0;
};
