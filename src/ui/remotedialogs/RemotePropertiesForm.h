#pragma once

#include <QDialog>

class QLabel;
class QTabWidget;
class TElidedLabel;
class TFTPListItem;

// Shows one remote entry, or a folder of the tree that has no entry (the login folder's
// ancestors, typed-in folders). The caller sets the path of the folder that holds it.
class TRemotePropertiesForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRemotePropertiesForm(QWidget* owner = nullptr);

  // Fills the rows from a listing entry.
  void ShowEntry(const TFTPListItem& entry);
  // A tree folder without an entry: what is known is its name and icon.
  void ShowFolderNode(const QString& name, int iconIndex);
  // "Path:": the holding folder, ending in "/".
  void SetPath(const QString& folderPathSlash);

  QTabWidget* PageControl = nullptr;
  QLabel* IconImage = nullptr;
  TElidedLabel* NameLabel = nullptr;
  TElidedLabel* TypeValue = nullptr;
  TElidedLabel* PathValue = nullptr;
  QLabel* SizeValue = nullptr;
  QLabel* DateValue = nullptr;
  QLabel* PermissionValue = nullptr;
  TElidedLabel* LinkToValue = nullptr;

 private:
  void SetIcon(int iconIndex);
};

// "Size:" of a file: the short size text and the exact byte count ("1.5 MB (1572864)").
QString PropertiesSizeText(qint64 size);
