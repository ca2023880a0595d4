/*
 * Shows the log display above a one-line command row that starts hidden, with no margins between
 * them, and forwards Enter in that row as QuoteCommandEntered carrying the typed text.
 */
#include "ui/remote/LogPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/widgets/QrvLogDisp.h"

TLogPane::TLogPane(QWidget* parent) : QWidget(parent) {
  LogDisp = new TqrvLogDisp(this);
  LogDisp->setObjectName(QStringLiteral("LogDisp"));
  // With a custom policy the display only emits customContextMenuRequested, so whoever owns the
  // pane must show a menu.
  LogDisp->setContextMenuPolicy(Qt::CustomContextMenu);

  QuoteCommandPanel = new QWidget(this);
  QuoteCommandPanel->setObjectName(QStringLiteral("QuoteCommandPanel"));
  QuoteCommandLabel = new QLabel(tr("Quote Command:"), QuoteCommandPanel);
  QuoteCommandLabel->setMinimumWidth(105);
  QuoteCommandEdit = new QLineEdit(QuoteCommandPanel);
  QuoteCommandEdit->setObjectName(QStringLiteral("QuoteCommandEdit"));
  QuoteCommandLabel->setBuddy(QuoteCommandEdit);
  auto* row = new QHBoxLayout(QuoteCommandPanel);
  row->setContentsMargins(2, 2, 2, 2);
  row->addWidget(QuoteCommandLabel);
  row->addWidget(QuoteCommandEdit, 1);
  QuoteCommandPanel->hide();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Stretch 1 gives the log every spare pixel of height, and the command row keeps its natural
  // height.
  column->addWidget(LogDisp, 1);
  column->addWidget(QuoteCommandPanel);

  connect(QuoteCommandEdit, &QLineEdit::returnPressed, this,
          [this] { Q_EMIT QuoteCommandEntered(QuoteCommandEdit->text()); });
}

// isHidden reads the panel's own flag, so the answer holds even while the whole pane is not on
// screen.
bool TLogPane::QuoteCommandPanelVisible() const {
  return !QuoteCommandPanel->isHidden();
}

void TLogPane::SetQuoteCommandPanelVisible(bool visible) {
  QuoteCommandPanel->setVisible(visible);
}
