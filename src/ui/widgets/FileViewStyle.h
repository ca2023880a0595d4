#pragma once

class QListView;
class QTreeView;

// The file lists' four view styles: large icons (0), small icons (1) and list (2) are one
// QListView in different modes; details (3) is a QTreeView over the same model.
namespace FileViewStyle {

// Puts `view` into large icons, small icons or list style; icons arrange themselves and wrap.
void ApplyListStyle(QListView* view, int style);
// What both views of every file list share: extended row selection, pop-up menus asked for
// by signal, a list that lays out large folders in batches, a flat details view with fixed,
// clickable columns and no sorting of its own.
void SetUpViews(QListView* list, QTreeView* details);

}  // namespace FileViewStyle
