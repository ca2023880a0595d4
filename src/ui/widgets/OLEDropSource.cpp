#include "ui/widgets/OLEDropSource.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace {

TOLEDropSource::TDragRunner& DragRunner() {
  static TOLEDropSource::TDragRunner runner;
  return runner;
}

}  // namespace

TOLEDropSource::TOLEDropSource(QObject* parent) : QObject(parent) {}

void TOLEDropSource::SetDragRunner(TDragRunner runner) {
  DragRunner() = std::move(runner);
}

void TOLEDropSource::StartDrag(QMimeData* data, QObject* source) {
  m_dragging = true;
  Qt::DropActions allowed;
  if (DropEffectSet & deCopy) allowed |= Qt::CopyAction;
  if (DropEffectSet & deMove) allowed |= Qt::MoveAction;
  if (DropEffectSet & deLink) allowed |= Qt::LinkAction;
  Qt::DropAction result = Qt::IgnoreAction;
  // A child of its source: the loop serves events, and the source may go while it runs.
  const QPointer<QDrag> drag = new QDrag(source);
  drag->setMimeData(data);  // the drag owns it from here
  if (DragRunner()) {
    result = DragRunner()(*drag, allowed);
  } else {
    // QDrag ends on Escape itself; the right button is watched here.
    QCoreApplication::instance()->installEventFilter(this);
    result = drag->exec(allowed, allowed & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction);
    QCoreApplication::instance()->removeEventFilter(this);
  }
  delete drag.data();
  m_dragging = false;
  TDropEffect effect = deCopy;
  if (result == Qt::MoveAction || result == Qt::TargetMoveAction) effect = deMove;
  if (result == Qt::LinkAction) effect = deLink;
  if (OnDragEnd) OnDragEnd(this, result != Qt::IgnoreAction, effect);
}

bool TOLEDropSource::eventFilter(QObject* watched, QEvent* event) {
  if (m_dragging && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    QDrag::cancel();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
