/*
 * Turns Qt's drag and drop events on one widget into the owner's OnDragEnter, OnDragOver,
 * OnDragLeave and OnDrop callbacks. SetDropWindow picks the widget, and SetEnabled switches drops
 * and this object's event filter on or off for it, on the viewport when the widget is a scroll
 * area. The filter hands each handler the keys held and the proposed action, then answers with the
 * action the handler chose if the source allows it. During drag-over the view scrolls when the
 * pointer nears an edge.
 */
#include "ui/widgets/OLEDropTarget.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QScrollBar>

namespace {

TOLEDropTarget::TKey KeyOf(const QDropEvent* event) {
  // Mouse buttons and keyboard modifiers use separate bits in Qt, so both fit in one key value.
  return static_cast<int>(event->buttons()) | static_cast<int>(event->modifiers());
}

// Keeps only what the source allows; a handler's wish outside that set is no answer.
void Answer(QDropEvent* event, Qt::DropAction effect) {
  // A handler's MoveAction when the source offers only copy is refused, and the event ignored.
  if (effect != Qt::IgnoreAction && (event->possibleActions() & effect)) {
    event->setDropAction(effect);
    event->accept();
  } else {
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
  }
}

void PostScroll(QScrollBar* bar, QAbstractSlider::SliderAction action) {
  if (bar == nullptr) return;
  // Queued, so the step runs later from the event loop rather than inside the drag event's
  // handling.
  QMetaObject::invokeMethod(
      bar, [bar, action] { bar->triggerAction(action); }, Qt::QueuedConnection);
}

}  // namespace

TOLEDropTarget::TOLEDropTarget(QObject* owner) : QObject(owner) {}

TOLEDropTarget::~TOLEDropTarget() {
  // Detaching restores the widget's drop setting and removes the filter before this object goes.
  SetDropWindow(nullptr);
}

QWidget* TOLEDropTarget::EventWidget() const {
  // A scroll area receives its drag events on the viewport, so the filter and the drop flag go
  // there.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(m_window.data())) return area->viewport();
  return m_window;
}

void TOLEDropTarget::SetDropWindow(QWidget* window) {
  if (window == m_window) return;
  // Drops are turned off on the old widget first, which restores its own drop setting.
  SetEnabled(false);
  if (m_window != nullptr) disconnect(m_window, &QObject::destroyed, this, nullptr);
  m_window = window;
  // A widget that goes away takes its registration with it.
  if (m_window != nullptr) {
    // Only the flag is reset, since the widget's drop setting and filter go with the widget.
    connect(m_window, &QObject::destroyed, this, [this] { m_enabled = false; });
  }
}

void TOLEDropTarget::SetEnabled(bool on) {
  // A repeated call changes nothing, so a second enable never records the flag it set itself as
  // the widget's own.
  if (m_window == nullptr || on == m_enabled) return;
  QWidget* target = EventWidget();
  m_enabled = on;
  if (on) {
    m_hadAcceptDrops = target->acceptDrops();
    target->setAcceptDrops(true);
    target->installEventFilter(this);
    // Restarting the timer makes the first edge scroll wait one interval after enabling.
    m_lastScrollCheck.start();
  } else {
    target->setAcceptDrops(m_hadAcceptDrops);
    target->removeEventFilter(this);
  }
}

bool TOLEDropTarget::eventFilter(QObject* watched, QEvent* event) {
  // Events for other objects, or any arriving while disabled, pass on untouched.
  if (!m_enabled || watched != EventWidget()) return false;
  switch (event->type()) {
    case QEvent::DragEnter: {
      auto* e = static_cast<QDragEnterEvent*>(event);
      if (!OnDragEnter) {
        e->ignore();
        return true;
      }
      m_data = const_cast<QMimeData*>(e->mimeData());
      Qt::DropAction effect = e->proposedAction();
      // The handler may change effect, which starts as the source's proposed action.
      OnDragEnter(this, KeyOf(e), effect);
      // Accepted whatever the answer, so the drag-over that follows can still change it.
      e->setDropAction(effect != Qt::IgnoreAction && (e->possibleActions() & effect)
                           ? effect
                           : Qt::IgnoreAction);
      e->accept();
      return true;
    }
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(event);
      if (!OnDragOver) {
        // Without a handler the move is refused.
        Answer(e, Qt::IgnoreAction);
        return true;
      }
      const QPoint point = e->position().toPoint();
      ScrollCheck(point);
      Qt::DropAction effect = e->proposedAction();
      OnDragOver(this, point, KeyOf(e), effect);
      Answer(e, effect);
      return true;
    }
    case QEvent::DragLeave:
      // A leave needs no answer; only the handler is told.
      if (OnDragLeave) OnDragLeave(this);
      return true;
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      if (!OnDrop) {
        Answer(e, Qt::IgnoreAction);
        return true;
      }
      Qt::DropAction effect = e->proposedAction();
      OnDrop(this, KeyOf(e), effect);
      Answer(e, effect);
      return true;
    }
    default:
      return false;
  }
}

void TOLEDropTarget::ScrollCheck(const QPoint& point) {
  // Runs at most once per kScrollInterval milliseconds of drag-over.
  if (m_lastScrollCheck.isValid() && m_lastScrollCheck.elapsed() < kScrollInterval) return;
  m_lastScrollCheck.start();
  const QRect client = EventWidget()->rect();
  // Scrolling happens only in a band kScrollMargin wide along the inside of the edges: with a
  // margin of 10 on a 200-pixel-wide widget, x 5 scrolls left and x 195 scrolls right.
  const QRect inner = client.adjusted(kScrollMargin, kScrollMargin, -kScrollMargin, -kScrollMargin);
  if (!client.contains(point) || inner.contains(point)) return;
  auto* area = qobject_cast<QAbstractScrollArea*>(m_window.data());
  // Only a scroll area has bars to move.
  if (area == nullptr) return;
  // QRect's right and bottom are the last pixels inside.
  if (point.x() < inner.left()) {
    PostScroll(area->horizontalScrollBar(), QAbstractSlider::SliderSingleStepSub);
  } else if (point.x() > inner.right()) {
    PostScroll(area->horizontalScrollBar(), QAbstractSlider::SliderSingleStepAdd);
  }
  // Rows and columns are checked separately, so a corner scrolls both ways at once.
  if (point.y() < inner.top()) {
    PostScroll(area->verticalScrollBar(), QAbstractSlider::SliderSingleStepSub);
  } else if (point.y() > inner.bottom()) {
    PostScroll(area->verticalScrollBar(), QAbstractSlider::SliderSingleStepAdd);
  }
}
