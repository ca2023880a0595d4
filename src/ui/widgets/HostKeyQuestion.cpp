/*
 * Builds the question shown for an unknown or changed SSH host key and turns the button pressed
 * into a TCertificateAnswer. The constructor picks the title, icon, headline, explanation, fact
 * rows and buttons from info.State. A trust button stores its answer through Choose and then
 * accepts. Cancel, Escape and closing the window reject, which leaves the stored Cancel in place.
 * Ask runs the dialog to its end and then reads Answer.
 */
#include "ui/widgets/HostKeyQuestion.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/common/ControlChars.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// The server as OpenSSH names it in known_hosts: "host:port", an IPv6 address in brackets.
// The host comes from a site or an address: control characters show escaped.
QString ServerText(const THostKeyInfo& info) {
  // Any colon in the host is taken as an IPv6 address and put in brackets: "::1" with port "22"
  // becomes "[::1]:22", while "files.lan" with port "2222" becomes "files.lan:2222".
  const QString host = info.Host.contains(QLatin1Char(':'))
                           ? QLatin1Char('[') + info.Host + QLatin1Char(']')
                           : info.Host;
  // An empty port leaves the host without a trailing colon; escaping runs last, so it covers the
  // host and the port alike.
  return EscapedControls(info.Port.isEmpty() ? host : host + QLatin1Char(':') + info.Port);
}

QLabel* FactLabel(const QString& text, QWidget* parent) {
  // Escaped controls and the plain text format keep the value from being read as markup or from
  // breaking the line layout.
  auto* label = new QLabel(EscapedControls(text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  return label;
}

}  // namespace

THostKeyQuestion::THostKeyQuestion(const THostKeyInfo& info, QWidget* owner) : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("HostKeyQuestion"));
  ApplyOptionsFont(this);
  // Every state other than Changed is shown as an unknown key.
  const bool changed = info.State == THostKeyInfo::TState::Changed;
  const QString server = ServerText(info);
  setWindowTitle(changed ? tr("Host Key Changed") : tr("Unknown Host Key"));

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("IconLabel"));
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(
      style()
          ->standardIcon(changed ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning,
                         nullptr, this)
          .pixmap(side, side));

  HeadlineLabel =
      new QLabel(changed ? tr("WARNING: the host key of %1 has CHANGED.").arg(server)
                         : tr("The host key of %1 is not known to this computer.").arg(server),
                 this);
  HeadlineLabel->setObjectName(QStringLiteral("HeadlineLabel"));
  HeadlineLabel->setTextFormat(Qt::PlainText);
  HeadlineLabel->setWordWrap(true);
  QFont headline = HeadlineLabel->font();
  headline.setBold(true);
  // Only the changed-key headline grows, by a quarter: a 10-point font becomes 12.5 points.
  if (changed) headline.setPointSizeF(headline.pointSizeF() * 1.25);
  HeadlineLabel->setFont(headline);

  ExplanationLabel = new QLabel(
      changed ? tr("The key the server shows is not the one known for it in %1. Someone may be "
                   "intercepting the connection to read or change what you send, or the "
                   "server's key was replaced. Replace the known key only if the server's "
                   "owner told you it changed and the fingerprint below is the one they "
                   "published; otherwise cancel.")
                    .arg(EscapedControls(info.KnownIn))
              : tr("Compare the fingerprint with the one the server's owner published before "
                   "you trust the key. Trusted always, it is remembered for later "
                   "connections."),
      this);
  ExplanationLabel->setObjectName(QStringLiteral("ExplanationLabel"));
  ExplanationLabel->setTextFormat(Qt::PlainText);
  ExplanationLabel->setWordWrap(true);

  auto* facts = new QFormLayout;
  facts->addRow(tr("Server:"), FactLabel(server, this));
  facts->addRow(tr("Key type:"), FactLabel(info.KeyType, this));
  FingerprintLabel = FactLabel(info.Fingerprint, this);
  FingerprintLabel->setObjectName(QStringLiteral("FingerprintLabel"));
  // Without wrapping the fingerprint stays on one line, and the minimum width worked out below
  // comes from that line.
  FingerprintLabel->setWordWrap(false);
  // Compared character by character: a font where l, 1 and I differ.
  FingerprintLabel->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  facts->addRow(changed ? tr("New fingerprint:") : tr("Fingerprint:"), FingerprintLabel);
  // The known-in row is added only for a changed key.
  if (changed) facts->addRow(tr("Known in:"), FactLabel(info.KnownIn, this));

  auto* texts = new QVBoxLayout;
  texts->addWidget(HeadlineLabel);
  texts->addWidget(ExplanationLabel);
  texts->addLayout(facts);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(texts, 1);

  // Enter and Escape cancel: trusting takes its own key or button.
  TrustAlwaysButton =
      new QPushButton(changed ? tr("&Replace the Known Key") : tr("Trust &always"), this);
  TrustAlwaysButton->setObjectName(changed ? QStringLiteral("ReplaceKeyButton")
                                           : QStringLiteral("TrustAlwaysButton"));
  // With autoDefault off, tabbing onto this button does not make it the target of Enter, so Enter
  // keeps reaching Cancel.
  TrustAlwaysButton->setAutoDefault(false);
  connect(TrustAlwaysButton, &QPushButton::clicked, this,
          [this] { Choose(TCertificateAnswer::TrustAlways); });
  // A changed key gets no trust-once choice; TrustOnceButton then stays null, and the button row
  // checks for that before adding it.
  if (!changed) {
    TrustOnceButton = new QPushButton(tr("Trust &once"), this);
    TrustOnceButton->setObjectName(QStringLiteral("TrustOnceButton"));
    TrustOnceButton->setAutoDefault(false);
    connect(TrustOnceButton, &QPushButton::clicked, this,
            [this] { Choose(TCertificateAnswer::TrustOnce); });
  }
  CancelButton = new QPushButton(tr("&Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  // Cancel is the default button and also gets the focus below, so the dialog opens with Enter
  // rejecting.
  CancelButton->setDefault(true);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(TrustAlwaysButton);
  if (TrustOnceButton != nullptr) buttons->addWidget(TrustOnceButton);
  buttons->addWidget(CancelButton);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  // As wide as the fingerprint on one line needs, and as tall as the wrapped texts need at
  // that width: a long path makes the warning longer.
  const int width = minimumSizeHint().width();
  setMinimumWidth(width);
  // heightForWidth gives -1 when the layout has no height-for-width, and the max then falls back
  // to the minimum hint's height.
  resize(width, std::max(heightForWidth(width), minimumSizeHint().height()));
  CancelButton->setFocus();
  TWindowPlacement::CentreOnOwner(this);
}

void THostKeyQuestion::Choose(TCertificateAnswer answer) {
  // The answer is stored before accept, so Answer returns it once exec has returned.
  m_answer = answer;
  accept();
}

TCertificateAnswer THostKeyQuestion::Ask(QWidget* owner, const THostKeyInfo& info) {
  THostKeyQuestion question(info, owner);
  // Over its window only: other windows go on while this one's login waits.
  if (owner != nullptr) question.setWindowModality(Qt::WindowModal);
  question.exec();
  // Every way of rejecting leaves m_answer at Cancel, so the result of exec is not needed here.
  return question.Answer();
}
