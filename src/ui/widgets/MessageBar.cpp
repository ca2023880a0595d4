/*
 * Shows one message at a time in a framed bar that starts hidden. ShowMessage sets the kind, text
 * and action buttons and shows the bar; the close button clears it and emits Closed. ApplyKind
 * picks the icon and background for the kind from the application palette, and Text reports the
 * message only while the bar is visible.
 */
#include "ui/widgets/MessageBar.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

TMessageBar::TMessageBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("MessageBar"));
  setFrameShape(QFrame::StyledPanel);
  // Auto-fill paints the Window colour that ApplyKind sets as the bar's background.
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 3, 3, 3);
  m_icon = new QLabel(this);
  m_icon->setObjectName(QStringLiteral("MessageIcon"));
  m_text = new QLabel(this);
  m_text->setObjectName(QStringLiteral("MessageText"));
  m_text->setWordWrap(true);
  // Plain text, so a message holding "<" or "&" shows as written.
  m_text->setTextFormat(Qt::PlainText);
  m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  m_buttons = new QHBoxLayout;
  m_buttons->setSpacing(4);
  m_close = new QToolButton(this);
  m_close->setObjectName(QStringLiteral("MessageClose"));
  m_close->setAutoRaise(true);
  m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  m_close->setToolTip(tr("Close this message"));
  m_close->setAccessibleName(tr("Close this message"));
  // Closed is emitted only when the user closes the bar; Clear called from code emits nothing.
  connect(m_close, &QToolButton::clicked, this, [this] {
    Clear();
    Q_EMIT Closed();
  });
  // The icon and close button keep to the top, so they stay put when the text wraps onto several
  // lines.
  row->addWidget(m_icon, 0, Qt::AlignTop);
  row->addWidget(m_text, 1);
  row->addLayout(m_buttons);
  row->addWidget(m_close, 0, Qt::AlignTop);
  hide();
}

void TMessageBar::ShowMessage(Kind kind, const QString& text, const QList<QAction*>& actions) {
  m_kind = kind;
  m_text->setText(text);
  setAccessibleDescription(text);
  // The previous message's buttons are deleted; their actions are left alone, as the bar does not
  // own them.
  while (QLayoutItem* item = m_buttons->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (QAction* action : actions) {
    auto* button = new QToolButton(this);
    // Each button is named after its action, e.g. action "RetryAction" gives "RetryActionButton".
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_buttons->addWidget(button);
  }
  ApplyKind();
  show();
}

void TMessageBar::Clear() {
  m_text->clear();
  hide();
}

QString TMessageBar::Text() const {
  // A hidden bar reports no text, even if its label still holds some.
  return isVisible() ? m_text->text() : QString();
}

void TMessageBar::ApplyKind() {
  // The palette's own roles, so the bar reads in light and dark themes alike.
  QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
  // Information uses the alternate base colour; warnings and errors share the tool tip colours and
  // differ only by icon.
  QPalette::ColorRole role = QPalette::AlternateBase;
  if (m_kind == Kind::Warning) {
    icon = QStyle::SP_MessageBoxWarning;
    role = QPalette::ToolTipBase;
  } else if (m_kind == Kind::Error) {
    icon = QStyle::SP_MessageBoxCritical;
    role = QPalette::ToolTipBase;
  }
  QPalette palette = QApplication::palette(this);
  palette.setColor(QPalette::Window, palette.color(role));
  // On the tool tip background the text takes the tool tip text colour, so it keeps its contrast.
  if (role == QPalette::ToolTipBase) {
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
  }
  setPalette(palette);
  const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  m_icon->setPixmap(style()->standardIcon(icon).pixmap(QSize(size, size)));
}
