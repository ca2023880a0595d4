#pragma once

#include <QAccessibleWidget>
#include <utility>

class TqrvLogDisp;

// What a screen reader gets of the custom-painted log: a read-only, multi-line text whose lines
// are the log's lines joined with LF, read by character, word, line or the whole; the position
// of each character on the screen; no caret and no selection (the log has neither).
class TLogDispAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TLogDispAccessible(TqrvLogDisp* log);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  TqrvLogDisp* Log() const;
  // The piece of `type` around `offset`: [first, second).
  std::pair<int, int> Piece(int offset, QAccessible::TextBoundaryType type) const;
};

// Registers the factory that gives every TqrvLogDisp its TLogDispAccessible (once).
void InstallLogDispAccessibility();
