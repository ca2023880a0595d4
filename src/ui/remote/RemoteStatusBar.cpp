/*
 * TStatusPanel paints the client's status text after an idle or working icon. It escapes control
 * characters and mirrors the text into the tooltip and the accessible description.
 * TRemoteStatusBar lays out five right-aligned progress labels, then the status panel stretching
 * over the rest, then the security indicator fixed at the right end. ShowTransferStatus fills the
 * labels from TransferProgressTexts in the order size, position, rate, time left, done. FitPanels
 * sets their minimum widths again whenever the font changes.
 */
#include "ui/remote/RemoteStatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "core/common/ControlChars.h"
#include "ui/remote/SecurityIndicator.h"
#include "ui/widgets/ActionIcons.h"
#include "ui/widgets/TransferProgressTexts.h"

TStatusPanel::TStatusPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StatusPanel"));
  setMinimumWidth(200);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setAccessibleName(tr("Status"));
}

void TStatusPanel::SetText(const QString& text) {
  // The client's status lines may carry server names.
  const QString shown = EscapedControls(text);
  // Compared after escaping, so an unchanged text causes no tooltip change and no repaint.
  if (shown == m_text) return;
  m_text = shown;
  setToolTip(shown);
  // Painted, not a label: a screen reader reads the text from here.
  setAccessibleDescription(shown);
  update();
}

QSize TStatusPanel::sizeHint() const {
  // The height is the font height plus 4 px, never below 18 px; the width asks for 200 px,
  // matching the minimum width.
  return {200, std::max(18, fontMetrics().height() + 4)};
}

void TStatusPanel::paintEvent(QPaintEvent*) {
  // An empty text paints nothing at all, the icon included.
  if (m_text.isEmpty()) return;
  QPainter p(this);
  // Built once, on the first paint of any panel, and shared from then on.
  static const QIcon idle = ActionIcon(QStringLiteral("network-idle"), QStyle::SP_DialogYesButton);
  static const QIcon working =
      ActionIcon(QStringLiteral("network-transmit-receive"), QStyle::SP_BrowserReload);
  // Only text exactly equal to "Idle" gets the idle icon; any other status gets the working one.
  const QIcon& icon = m_text == QLatin1String("Idle") ? idle : working;
  const int side = 16;
  // Centres the 16 px icon vertically; on a panel shorter than 16 px it is pinned to the top
  // instead of going above it.
  const int top = std::max(0, (height() - side) / 2);
  icon.paint(&p, QRect(0, top, side, side));
  // Text starts 2 px after the icon and is elided at the right when the panel is narrower than it.
  const QRect textRect = rect().adjusted(side + 2, 1, 0, 0);
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
             fontMetrics().elidedText(m_text, Qt::ElideRight, textRect.width()));
}

TRemoteStatusBar::TRemoteStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("StatusBar"));
  setAccessibleName(tr("Status Bar"));
  // The labels read their values; the descriptions say which value is which.
  const std::array<QString, kTextPanels> descriptions{
      tr("Size of the file being transferred"), tr("Position in the file"), tr("Transfer rate"),
      tr("Time left"), tr("Part of the file done")};
  // The descriptions' order must match the order of values in ShowTransferStatus, since both are
  // applied by index.
  for (int i = 0; i < kTextPanels; ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAccessibleDescription(descriptions[size_t(i)]);
    addWidget(panel);
    m_panels[size_t(i)] = panel;
  }
  m_statusPanel = new TStatusPanel(this);
  // Stretch 1 gives the status panel all the width the fixed panels leave.
  addWidget(m_statusPanel, 1);
  m_security = new TSecurityIndicator(this);
  addPermanentWidget(m_security);
  FitPanels();
}

void TRemoteStatusBar::FitPanels() {
  // Room kept for each panel's usual value ("15000000", "2523.12 KB/s", "00:44:30", "100 %")
  // in the font drawn, so a large font does not cut them or push them into each other; a
  // longer value widens its panel.
  static constexpr std::array<int, kTextPanels> pixels{80, 80, 90, 80, 80};
  static constexpr std::array<int, kTextPanels> digits{8, 8, 11, 7, 5};
  // Width of a "0" in the current font. For example, with a 9 px digit the rate panel gets max(90,
  // 9 × 11) = 99 px, and the last panel max(80, 45) = 80 px.
  const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  for (int i = 0; i < kTextPanels; ++i)
    m_panels[size_t(i)]->setMinimumWidth(std::max(pixels[size_t(i)], digit * digits[size_t(i)]));
}

void TRemoteStatusBar::changeEvent(QEvent* event) {
  QStatusBar::changeEvent(event);
  // The base class handles the event first; only a font change alters the width of a digit.
  if (event->type() == QEvent::FontChange) FitPanels();
}

void TRemoteStatusBar::ShowTransferStatus(qint64 fileSize, qint64 position, qint64 transfered,
                                          double elapsed) {
  const TTransferProgressTexts texts =
      TransferProgressTexts(fileSize, position, transfered, elapsed);
  // Pointers into `texts`, which lives to the end of this call, so no string is copied twice.
  const std::array<const QString*, kTextPanels> values{&texts.Size, &texts.Position, &texts.Rate,
                                                       &texts.TimeLeft, &texts.Done};
  for (int i = 0; i < kTextPanels; ++i) m_panels[size_t(i)]->setText(*values[size_t(i)]);
}
