#pragma once

#include <QComboBox>

class TFolderTreeNode;

// The folders visited in one remote explorer, in the order of their first listing, each tied
// to its tree node. The entry of the folder shown has the open-folder image, the others the
// closed one. Picking an entry only asks (Picked); the window decides whether to follow.
class THistoryBox : public QComboBox {
  Q_OBJECT

 public:
  explicit THistoryBox(QWidget* parent = nullptr);

  // Appends an entry for `node` (its caption shown with control characters escaped);
  // returns its index.
  int AddEntry(TFolderTreeNode* node, const QString& caption, bool link);
  int EntryOf(const TFolderTreeNode* node) const;
  TFolderTreeNode* NodeAt(int index) const;
  void SetEntryOpen(int index, bool open);
  void RenameEntry(const TFolderTreeNode* node, const QString& caption);
  // Removes the entry of `node`; true when it had one.
  bool RemoveEntry(const TFolderTreeNode* node);
  // Selects `index` without reporting a pick.
  void ShowIndex(int index);

 Q_SIGNALS:
  void Picked(int index);
  void PopupClosed();

 protected:
  void hidePopup() override;

 private:
  QIcon EntryIcon(bool open, bool link) const;
  bool m_showing = false;
};
