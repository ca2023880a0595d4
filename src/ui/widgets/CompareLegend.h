#pragma once

#include <QFrame>

// The bar that says what the compare marks of one window's list mean: each symbol with its
// words, on its tint. Shown while Compare is on.
class TCompareLegend : public QFrame {
  Q_OBJECT

 public:
  // `localSide`: the symbols as the local list shows them.
  explicit TCompareLegend(bool localSide, QWidget* parent = nullptr);

  // A note after the marks (files whose times could not be told), or none.
  void SetNote(const QString& text);
  QString Note() const;
  // The legend's words as one text, as a screen reader reads them.
  QString Text() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Fill();

  bool m_localSide;
  class QLabel* m_note = nullptr;
  QList<class QLabel*> m_marks;
};
