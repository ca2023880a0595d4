#pragma once

#include <QIcon>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

class QLineEdit;

// `icon` with the link overlay in its lower left corner and/or drawn faint (the ghosted look
// of a folder typed in rather than listed). Results are cached.
QIcon WithOverlays(const QIcon& icon, bool link, bool ghosted);

// Draws the remote explorer's items: the icon of a row gets the link overlay when the model's
// LinkOverlayRole is set and is faded when its GhostedRole is set. Both models use the same
// role numbers for these. Compare marks (kCompareMarkRole) come before the name.
// In-place renaming goes through the hooks: CanEdit decides whether an edit may start, and the
// text an accepted edit ends with goes to Edited instead of the model (the name changes only
// once the server has renamed the item).
class TRemoteItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  TRemoteItemDelegate(int linkRole, int ghostedRole, QObject* parent = nullptr);

  std::function<bool(const QModelIndex& index)> CanEdit;
  std::function<void(const QModelIndex& index, const QString& text)> Edited;
  // The selected look an item is drawn with (the tree's highlighted node); none: its selection.
  std::function<bool(const QModelIndex& index, bool selected)> DrawSelected;

  // The in-place edit field open now, or none.
  QLineEdit* Editor() const;

  // The least width of a name item in a list view (0: its own). A list view that sizes every
  // item like its first one needs the width of the widest name.
  void SetListItemWidth(int width) { m_listItemWidth = width; }
  int ListItemWidth() const { return m_listItemWidth; }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  // A cell whose text is cut shows the whole text as its tool tip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  int m_linkRole;
  int m_ghostedRole;
  int m_listItemWidth = 0;
  mutable QPointer<QLineEdit> m_editor;
};
