#pragma once

#include <QObject>
#include <Qt>
#include <functional>

class QDrag;
class QMimeData;

enum TDropEffect : unsigned { deCopy = 1, deMove = 2, deLink = 4 };
using TDropEffects = unsigned;  // TDropEffect values or-ed together

// Runs one modal drag of a data object: the effects it allows, and a note when it has ended
// with the effect the target chose. Escape or the right button cancels the drag.
class TOLEDropSource : public QObject {
  Q_OBJECT

 public:
  using TDragEndEvent = std::function<void(TOLEDropSource* sender, bool isDrop, TDropEffect)>;
  // Runs the platform's drag loop for `drag` and returns the action the target took; tests
  // put one in that delivers the drag events themselves, as no nested drag loop runs offscreen.
  using TDragRunner = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions allowed)>;

  explicit TOLEDropSource(QObject* parent = nullptr);

  TDropEffects DropEffectSet = deCopy;
  TDragEndEvent OnDragEnd;
  bool Dragging() const { return m_dragging; }

  // Takes `data` over and returns once the drag has ended; `source` is the widget it leaves.
  void StartDrag(QMimeData* data, QObject* source);

  static void SetDragRunner(TDragRunner runner);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool m_dragging = false;
};
