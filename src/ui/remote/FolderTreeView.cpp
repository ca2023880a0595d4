/*
 * Tells the tree's expansions made by the user from those made by code. Each overridden key and
 * mouse handler raises a counter for as long as the base handler runs, and the expanded signal
 * reports whether the counter was above zero then. Expansions started anywhere else arrive with
 * byUser false.
 */
#include "ui/remote/FolderTreeView.h"

namespace {

// Counts a user event in for as long as the view handles it.
class TUserInput {
 public:
  // A counter rather than a flag, so nested handling counts until the outermost event ends.
  explicit TUserInput(int& depth) : m_depth(depth) { ++m_depth; }
  TUserInput(const TUserInput&) = delete;
  TUserInput& operator=(const TUserInput&) = delete;
  ~TUserInput() { --m_depth; }

 private:
  int& m_depth;
};

}  // namespace

TFolderTreeView::TFolderTreeView(QWidget* parent) : TFolderTreeViewBase(parent) {
  connect(this, &QTreeView::expanded, this,
          [this](const QModelIndex& index) { Q_EMIT FolderExpanded(index, m_userInput > 0); });
}

void TFolderTreeView::keyPressEvent(QKeyEvent* event) {
  TUserInput input(m_userInput);
  TFolderTreeViewBase::keyPressEvent(event);
}

void TFolderTreeView::mousePressEvent(QMouseEvent* event) {
  TUserInput input(m_userInput);
  TFolderTreeViewBase::mousePressEvent(event);
}

void TFolderTreeView::mouseReleaseEvent(QMouseEvent* event) {
  TUserInput input(m_userInput);
  TFolderTreeViewBase::mouseReleaseEvent(event);
}

void TFolderTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  TUserInput input(m_userInput);
  TFolderTreeViewBase::mouseDoubleClickEvent(event);
}
