#pragma once

#include <QFrame>
#include <QList>

class QAction;
class QHBoxLayout;
class QLabel;
class QToolButton;

// A line above a window's panes that says what went wrong or what the user should know, with
// the buttons that act on it; it stays until the user closes it or the window replaces it.
// Not colour alone: each kind has its own icon.
class TMessageBar : public QFrame {
  Q_OBJECT

 public:
  enum class Kind { Information, Warning, Error };

  explicit TMessageBar(QWidget* parent = nullptr);

  // Replaces any message shown; the actions become buttons (not owned).
  void ShowMessage(Kind kind, const QString& text, const QList<QAction*>& actions = {});
  void Clear();

  Kind MessageKind() const { return m_kind; }
  QString Text() const;

 Q_SIGNALS:
  void Closed();

 private:
  void ApplyKind();

  Kind m_kind = Kind::Information;
  QLabel* m_icon = nullptr;
  QLabel* m_text = nullptr;
  QHBoxLayout* m_buttons = nullptr;
  QToolButton* m_close = nullptr;
};
