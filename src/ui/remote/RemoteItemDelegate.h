#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

// `icon` with the link overlay in its lower left corner and/or drawn faint (the ghosted look
// of a folder typed in rather than listed). Results are cached.
QIcon WithOverlays(const QIcon& icon, bool link, bool ghosted);

// Draws the remote explorer's items: the icon of a row gets the link overlay when the model's
// LinkOverlayRole is set and is faded when its GhostedRole is set. Both models use the same
// role numbers for these.
class TRemoteItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  TRemoteItemDelegate(int linkRole, int ghostedRole, QObject* parent = nullptr);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  int m_linkRole;
  int m_ghostedRole;
};
