#pragma once

#include <QElapsedTimer>
#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QWidget;

// Makes one widget a drop target while enabled: the four drag events reach the owner as plain
// callbacks (without a handler for enter, over or drop the drag is refused), the widget's own
// drop handling is bypassed, and the widget scrolls by one line, at most every 200 ms, while
// the pointer rests within 10 pixels of its edge. For a scroll area the viewport is the drop
// window and points are in its coordinates.
//
// `key` is the mouse buttons and keyboard modifiers of the drag; `effect` holds on entry the
// actions the source allows, and the handler leaves in it the one it will perform
// (Qt::IgnoreAction for none).
class TOLEDropTarget : public QObject {
  Q_OBJECT

 public:
  using TKey = int;  // Qt::MouseButtons | Qt::KeyboardModifiers
  using TDragEnterEvent = std::function<void(TOLEDropTarget*, TKey, Qt::DropAction&)>;
  using TDragOverEvent = std::function<void(TOLEDropTarget*, QPoint, TKey, Qt::DropAction&)>;
  using TDragLeaveEvent = std::function<void(TOLEDropTarget*)>;
  using TDropEvent = std::function<void(TOLEDropTarget*, TKey, Qt::DropAction&)>;

  static constexpr int kScrollInterval = 200;  // ms between scroll checks
  static constexpr int kScrollMargin = 10;     // pixels from the edge

  explicit TOLEDropTarget(QObject* owner = nullptr);
  ~TOLEDropTarget() override;

  QWidget* DropWindow() const { return m_window; }
  void SetDropWindow(QWidget* window);
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool on);

  // The data of the drag in progress, kept from its enter until the next enter.
  const QMimeData* DataObject() const { return m_data; }

  TDragEnterEvent OnDragEnter;
  TDragOverEvent OnDragOver;
  TDragLeaveEvent OnDragLeave;
  TDropEvent OnDrop;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The widget that receives drag events: the viewport of a scroll area, else the window.
  QWidget* EventWidget() const;
  void ScrollCheck(const QPoint& point);

  QPointer<QWidget> m_window;
  bool m_enabled = false;
  bool m_hadAcceptDrops = false;
  QPointer<QMimeData> m_data;
  QElapsedTimer m_lastScrollCheck;
};
