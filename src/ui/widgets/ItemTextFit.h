#pragma once

#include <QString>

class QAbstractItemView;
class QHelpEvent;
class QStyleOptionViewItem;

// Whether an item view cuts an item's text ("file with s...").
namespace ItemTextFit {

// True when `option` (set up for its item, rect included) shows its text whole, laid out as
// the view's style draws it: on one line, or word-wrapped when the option wraps.
bool Fits(const QStyleOptionViewItem& option);

// For a delegate's helpEvent: on a tool tip event over an item whose text is cut, shows the
// whole text as the tool tip and returns true; otherwise returns false and shows nothing.
bool ShowWholeText(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option);

}  // namespace ItemTextFit
