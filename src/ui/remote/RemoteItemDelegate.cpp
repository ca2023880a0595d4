/*
 * Draws the rows of the remote explorer's views. initStyleOption puts compare marks before the
 * name, lets DrawSelected override the selected look, and swaps the row's icon for one from
 * WithOverlays. WithOverlays builds that icon with Decorated and DrawnLinkMark and caches it.
 * Renaming runs through the hooks: createEditor asks CanEdit and keeps the line edit in a guarded
 * pointer that destroyEditor clears, and setModelData passes the text to Edited instead of the
 * model. sizeHint widens name cells in list views, and helpEvent shows the whole text of a cut
 * cell.
 */
#include "ui/remote/RemoteItemDelegate.h"

#include <QHash>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "ui/widgets/CompareMarks.h"
#include "ui/widgets/ItemTextFit.h"

namespace {

// A small arrow on a white square, the usual mark of a link, when the theme has no emblem.
QPixmap DrawnLinkMark(int size) {
  QPixmap mark(size, size);
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  // The pen width grows with the mark but is never under 1: a 16-pixel mark gets a 1.6 pen.
  p.setPen(QPen(Qt::black, std::max(1.0, size / 10.0)));
  p.setBrush(Qt::white);
  // The half-pixel inset keeps the stroke of the square inside the pixmap.
  p.drawRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
  QPainterPath arrow;
  const double s = size;
  arrow.moveTo(s * 0.25, s * 0.8);
  arrow.quadTo(s * 0.25, s * 0.35, s * 0.7, s * 0.35);
  p.setBrush(Qt::NoBrush);
  p.drawPath(arrow);
  p.setBrush(Qt::black);
  QPolygonF head;
  head << QPointF(s * 0.55, s * 0.15) << QPointF(s * 0.85, s * 0.35) << QPointF(s * 0.55, s * 0.55);
  p.drawPolygon(head);
  return mark;
}

// The copy takes the base's device pixel ratio, so the overlay is placed in logical units on
// high-density pixmaps.
QPixmap Decorated(const QPixmap& base, bool link, bool ghosted) {
  QPixmap out(base.size());
  out.setDevicePixelRatio(base.devicePixelRatio());
  out.fill(Qt::transparent);
  QPainter p(&out);
  if (ghosted) p.setOpacity(0.45);
  p.drawPixmap(0, 0, base);
  // Only the base is faded; the link mark is drawn at full strength.
  p.setOpacity(1.0);
  if (link) {
    const QSize logical = base.deviceIndependentSize().toSize();
    // The mark is 7/16 of the icon's logical width and at least 7: 16 gives 7, 32 gives 14, 48
    // gives 21.
    const int side = std::max(7, logical.width() * 7 / 16);
    const QIcon emblem = QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"));
    const QPixmap mark = emblem.isNull() ? DrawnLinkMark(side) : emblem.pixmap(side, side);
    p.drawPixmap(QRect(0, logical.height() - side, side, side), mark);
  }
  return out;
}

}  // namespace

QIcon WithOverlays(const QIcon& icon, bool link, bool ghosted) {
  // With no overlay to add, or a null icon, the icon comes back unchanged and nothing is cached.
  if ((!link && !ghosted) || icon.isNull()) return icon;
  // Entries are kept for the program's life, one for each icon and flag pair that is asked for.
  static QHash<QString, QIcon> cache;
  const QString key = QStringLiteral("%1/%2/%3").arg(icon.cacheKey()).arg(link).arg(ghosted);
  auto found = cache.constFind(key);
  if (found != cache.constEnd()) return *found;
  QIcon result;
  // Pixmaps are made at six sizes in Normal and Selected modes; QIcon scales from these for other
  // sizes.
  for (const int side : {16, 22, 24, 32, 48, 64}) {
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected}) {
      result.addPixmap(Decorated(icon.pixmap(side, side, mode), link, ghosted), mode);
    }
  }
  cache.insert(key, result);
  return result;
}

TRemoteItemDelegate::TRemoteItemDelegate(int linkRole, int ghostedRole, QObject* parent)
    : QStyledItemDelegate(parent), m_linkRole(linkRole), m_ghostedRole(ghostedRole) {}

QLineEdit* TRemoteItemDelegate::Editor() const {
  return m_editor.data();
}

QSize TRemoteItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // Only the name column of a QListView is widened; tree and detail views keep their own hint.
  if (m_listItemWidth > 0 && index.column() == 0 &&
      qobject_cast<const QListView*>(option.widget) != nullptr) {
    size.setWidth(std::max(size.width(), m_listItemWidth));
  }
  return size;
}

QWidget* TRemoteItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  // Refused: the view opens no editor and stays as it was.
  if (CanEdit && !CanEdit(index)) return nullptr;
  // With no CanEdit hook set, any index may be edited.
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // A null pointer results when the editor is not a line edit; mutable because this override is
  // const.
  m_editor = qobject_cast<QLineEdit*>(editor);
  return editor;
}

void TRemoteItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // Only the remembered editor is forgotten, so Editor() never returns one that has been
  // destroyed.
  if (editor == m_editor) m_editor.clear();
  QStyledItemDelegate::destroyEditor(editor, index);
}

void TRemoteItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  // When Edited handles the text, the model is not written here.
  if (Edited && line != nullptr) {
    Edited(index, line->text());
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

bool TRemoteItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
  // Only cells without a tool tip of their own get the whole text; a true result means the event
  // is handled.
  if (index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (ItemTextFit::ShowWholeText(event, view, item)) return true;
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void TRemoteItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                          const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const QString marks = index.data(kCompareMarkRole).toString();
  if (!marks.isEmpty()) option->text = marks + QStringLiteral("  ") + option->text;
  if (DrawSelected) {
    // The hook gets the view's selected state, and its answer replaces it.
    const bool selected = DrawSelected(index, option->state.testFlag(QStyle::State_Selected));
    option->state.setFlag(QStyle::State_Selected, selected);
  }
  // Rows drawn without an icon skip the overlay lookup.
  if (!(option->features & QStyleOptionViewItem::HasDecoration)) return;
  const bool link = index.data(m_linkRole).toBool();
  const bool ghosted = index.data(m_ghostedRole).toBool();
  if (link || ghosted) option->icon = WithOverlays(option->icon, link, ghosted);
}
