#pragma once

#include <QStackedWidget>
#include <vector>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QTreeView;
class TFileListModel;

// The file list in its four styles over one model and one selection: large icons, small icons
// and list in a list view, details in a tree view with the sort mark in its header.
class TFileListView : public QStackedWidget {
  Q_OBJECT

 public:
  enum TViewStyle { vsIcon = 0, vsSmallIcon = 1, vsList = 2, vsReport = 3 };

  explicit TFileListView(TFileListModel* model, QWidget* parent = nullptr);

  TFileListModel* Model() const { return m_model; }
  QListView* IconView() const { return m_iconView; }
  QTreeView* DetailsView() const { return m_detailsView; }
  // The view of the current style.
  QAbstractItemView* View() const;
  QItemSelectionModel* SelectionModel() const;

  int ViewStyle() const { return m_style; }
  void SetViewStyle(int style);
  // In the details style only: the header marks the model's sort column and order.
  void ShowSortMark();

  int ColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);

  // Selected rows in list (display) order.
  std::vector<int> SelectedRows() const;
  int SelectedCount() const;
  // The focus mark on `row` without selecting it.
  void SetFocusRow(int row);
  void SelectRow(int row);

 Q_SIGNALS:
  // A header click in the details style (0-based section).
  void HeaderClicked(int section);
  void ContextMenuRequested(const QPoint& globalPos, bool fromKeyboard);
  // After every style change: the list view resets its drop settings with its view mode.
  void ViewStyleChanged();

 private:
  void ApplyListStyle();

  TFileListModel* m_model;
  QListView* m_iconView;
  QTreeView* m_detailsView;
  int m_style = vsList;
};
