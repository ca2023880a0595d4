/*
 * A combo box of visited folders; each item keeps its tree node pointer and a link flag in user
 * roles. Code-made changes set m_showing around them, so the activated handler emits Picked only
 * outside them. Entries are found by comparing node pointers, so an entry must be removed before
 * its node is freed.
 */
#include "ui/remote/HistoryBox.h"

#include "core/common/ControlChars.h"
#include "core/common/ShellIcons.h"
#include "ui/remote/RemoteItemDelegate.h"
#include "ui/widgets/ShellImageList.h"

namespace {
constexpr int NodeRole = Qt::UserRole + 1;
constexpr int LinkRole = Qt::UserRole + 2;
}  // namespace

THistoryBox::THistoryBox(QWidget* parent) : QComboBox(parent) {
  setObjectName(QStringLiteral("HistoryComboBox"));
  setMaxVisibleItems(10);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(8);
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (!m_showing) Q_EMIT Picked(index);
  });
}

QIcon THistoryBox::EntryIcon(bool open, bool link) const {
  const int index = open ? ShellIcons().OpenFolderIcon() : ShellIcons().FolderIcon();
  return WithOverlays(ShellImages().Icon(index), link, false);
}

int THistoryBox::AddEntry(TFolderTreeNode* node, const QString& caption, bool link) {
  m_showing = true;
  // A new entry starts with the open image.
  addItem(EntryIcon(true, link), EscapedControls(caption));
  const int index = count() - 1;
  setItemData(index, QVariant::fromValue(static_cast<void*>(node)), NodeRole);
  setItemData(index, link, LinkRole);
  m_showing = false;
  return index;
}

int THistoryBox::EntryOf(const TFolderTreeNode* node) const {
  for (int i = 0; i < count(); ++i) {
    // Linear search; the first entry of the node wins, and -1 means none.
    if (NodeAt(i) == node) return i;
  }
  return -1;
}

TFolderTreeNode* THistoryBox::NodeAt(int index) const {
  return static_cast<TFolderTreeNode*>(itemData(index, NodeRole).value<void*>());
}

void THistoryBox::SetEntryOpen(int index, bool open) {
  if (index < 0 || index >= count()) return;
  // The link flag stored by AddEntry keeps its overlay when the image flips between open and
  // closed.
  setItemIcon(index, EntryIcon(open, itemData(index, LinkRole).toBool()));
}

void THistoryBox::RenameEntry(const TFolderTreeNode* node, const QString& caption) {
  const int index = EntryOf(node);
  // A node without an entry is ignored.
  if (index >= 0) setItemText(index, EscapedControls(caption));
}

bool THistoryBox::RemoveEntry(const TFolderTreeNode* node) {
  const int index = EntryOf(node);
  if (index < 0) return false;
  m_showing = true;
  removeItem(index);
  m_showing = false;
  return true;
}

void THistoryBox::ShowIndex(int index) {
  m_showing = true;
  setCurrentIndex(index);
  m_showing = false;
}

void THistoryBox::hidePopup() {
  // PopupClosed follows every close of the list, whether or not an entry was picked.
  QComboBox::hidePopup();
  Q_EMIT PopupClosed();
}
