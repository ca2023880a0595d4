#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class TqrvLogDisp;

// The log pane of a remote explorer: the connection's dialogue in colour and, below it, the
// quote command panel (hidden by default) where the user types a raw command.
class TLogPane : public QWidget {
  Q_OBJECT

 public:
  explicit TLogPane(QWidget* parent = nullptr);

  TqrvLogDisp* LogDisp;
  QWidget* QuoteCommandPanel;
  QLabel* QuoteCommandLabel;
  QLineEdit* QuoteCommandEdit;

  bool QuoteCommandPanelVisible() const;
  void SetQuoteCommandPanelVisible(bool visible);

 Q_SIGNALS:
  // Enter in the quote command edit.
  void QuoteCommandEntered(const QString& text);
};
