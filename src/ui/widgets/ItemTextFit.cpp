/*
 * Decides whether an item view's style would show an item's text whole, by laying the text out
 * with the item's font inside the style's text rectangle. For a delegate's tool tip, ShowWholeText
 * uses that test to show the whole text only when the text is cut.
 */
#include "ui/widgets/ItemTextFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QToolTip>

namespace ItemTextFit {

bool Fits(const QStyleOptionViewItem& option) {
  // Empty text has nothing to cut, so it counts as fitting.
  if (option.text.isEmpty()) return true;
  const QWidget* widget = option.widget;
  const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  QRect rect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
  // The style draws the text inside a focus margin on both sides.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, widget) + 1;
  rect.adjust(margin, 0, -margin, 0);
  if (rect.width() <= 0) return false;
  const bool wrap = option.features.testFlag(QStyleOptionViewItem::WrapText);
  QTextOption textOption;
  textOption.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
  QString text = option.text;
  // Each LF becomes a line separator, where the layout breaks a line, so a multi-line item is
  // measured line by line.
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(text, option.font);
  layout.setTextOption(textOption);
  qreal height = 0;
  bool wide = false;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(rect.width());
    height += line.height();
    // A single word wider than the rectangle overflows even with word wrap, so one over-wide line
    // means the text is cut.
    if (line.naturalTextWidth() > rect.width()) wide = true;
  }
  layout.endLayout();
  // The half pixel absorbs fractional line heights: three lines of 13.4 add up to 40.2 and still
  // fit a rectangle 40 high.
  return !wide && height <= rect.height() + 0.5;
}

bool ShowWholeText(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option) {
  // Any other event, or text that fits, returns false and shows nothing, so the caller can fall
  // back to its own handling.
  if (event == nullptr || event->type() != QEvent::ToolTip || Fits(option)) return false;
  QToolTip::showText(event->globalPos(), option.text, view != nullptr ? view->viewport() : nullptr,
                     option.rect);
  return true;
}

}  // namespace ItemTextFit
