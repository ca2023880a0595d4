#pragma once

#include <QStackedWidget>
#include <array>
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
  // A width set here counts as the user's: the column is no longer fitted to its contents.
  void SetColumnWidth(int column, int width);
  // Whether the column's width is the user's (set, dragged or loaded) rather than fitted.
  bool ColumnWidthSet(int column) const;

  // Selected rows in list (display) order.
  std::vector<int> SelectedRows() const;
  int SelectedCount() const;
  // The focus mark on `row` without selecting it.
  void SetFocusRow(int row);
  void SelectRow(int row);
  // The model's compare marks came or went: item widths hold the marks, views repaint.
  void CompareMarksChanged();

 Q_SIGNALS:
  // A header click in the details style (0-based section).
  void HeaderClicked(int section);
  void ContextMenuRequested(const QPoint& globalPos, bool fromKeyboard);
  // After every style change: the list view resets its drop settings with its view mode.
  void ViewStyleChanged();

 private:
  void ApplyListStyle();
  // After a fill, a new row or a changed one: names and columns sized to what they show.
  void ContentsChanged();
  void FitListItems();
  void FitColumns();

  TFileListModel* m_model;
  QListView* m_iconView;
  QTreeView* m_detailsView;
  class TRemoteItemDelegate* m_delegate = nullptr;
  int m_style = vsList;
  std::array<bool, 5> m_userWidths{};
  bool m_columnsFitted = false;
  bool m_fitting = false;
};
