/*
 * Shows the connection's security state as a 16-pixel padlock in a label. Show picks a closed or
 * open lock from ControlEncrypted, or clears the label when not connected. It also sets the tool
 * tip, accessible name and accessible description from the static Description and StateName, which
 * need no widget. The lock comes from the icon theme when the theme has one; otherwise it is
 * painted in the palette's text colour at scales 1 and 2.
 */
#include "ui/remote/SecurityIndicator.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "core/common/ControlChars.h"

namespace {

// Edge of the square icon in device-independent pixels; the painted lock, the requested pixmap and
// the label's fixed size all derive from it.
constexpr int kSide = 16;

// A lock drawn in the text colour, for desktops whose icon theme has none.
QPixmap PaintedLock(bool closed, const QColor& color, qreal scale) {
  // The pixmap holds kSide times scale device pixels, and with the device pixel ratio set it is
  // painted in 16-unit coordinates at either scale; at 2.0 it is 32 by 32.
  QPixmap pixmap(QSize(kSide, kSide) * scale);
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(color, 1.6);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The shackle: an arch over the body, lifted and swung open when unlocked.
  QPainterPath shackle;
  // Closed, the 7-wide arch spans x 4.5 to 11.5 and its legs end at y 8, inside the body that
  // starts at 7.5; open, it moves to x 8.5 and rises by 1.5, and its right leg stops at y 4.5,
  // above the body.
  const qreal left = closed ? 4.5 : 8.5;
  const qreal lift = closed ? 0 : -1.5;
  shackle.moveTo(left, 8 + lift);
  shackle.lineTo(left, 5 + lift);
  shackle.arcTo(QRectF(left, 1.5 + lift, 7, 7), 180, -180);
  shackle.lineTo(left + 7, closed ? 8 : 6 + lift);
  p.drawPath(shackle);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  const QRectF body = closed ? QRectF(3, 7.5, 10, 7.5) : QRectF(1.5, 7.5, 10, 7.5);
  p.drawRoundedRect(body, 1.5, 1.5);
  return pixmap;
}

QIcon LockIcon(bool closed, const QColor& color) {
  // The padlocks of the freedesktop themes; their "security-*" icons are shields in many.
  const QString name =
      closed ? QStringLiteral("channel-secure") : QStringLiteral("channel-insecure");
  // A theme icon is returned as it is, not tinted with color.
  if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  QIcon icon;
  // Both scales are added so QIcon::pixmap can pick the 2x one on high-density screens instead of
  // scaling the 1x one up.
  icon.addPixmap(PaintedLock(closed, color, 1.0));
  icon.addPixmap(PaintedLock(closed, color, 2.0));
  return icon;
}

}  // namespace

TSecurityIndicator::TSecurityIndicator(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("SecurityIndicator"));
  // 22 by 18: three pixels beside the 16-pixel lock on each side and one above and below.
  setFixedSize(kSide + 6, kSide + 2);
  setAlignment(Qt::AlignCenter);
  // A default TConnectionSecurity gives the tool tip and accessible texts a value before the first
  // real Show.
  Show(TConnectionSecurity());
}

QString TSecurityIndicator::Description(const TConnectionSecurity& security) {
  if (!security.Connected) return tr("Not connected");
  if (security.Ssh) {
    // The whole connection, logins, listings and files alike, goes through SSH.
    const QString cipher = security.Cipher.isEmpty()
                               ? tr("Encrypted by SSH: logins, listings and files")
                               : tr("Encrypted by SSH (%1): logins, listings and files")
                                     .arg(EscapedControls(security.Cipher));
    // Without a fingerprint the host-key line is left out rather than shown empty.
    if (security.HostKeyFingerprint.isEmpty()) return cipher;
    return tr("%1\nHost key: %2 %3")
        .arg(cipher, EscapedControls(security.HostKeyType),
             EscapedControls(security.HostKeyFingerprint));
  }
  // Only ControlEncrypted chooses between the plain-text warning and the control/data description,
  // the same flag that picks the closed lock.
  if (!security.ControlEncrypted)
    return tr("Not encrypted: the password and files travel in plain text");
  QString control = security.Protocol;
  if (!security.Cipher.isEmpty()) control += QStringLiteral(", ") + security.Cipher;
  return security.DataEncrypted
             ? tr("Control connection: %1\nData connections: encrypted").arg(control)
             : tr("Control connection: %1\nData connections: not encrypted").arg(control);
}

QString TSecurityIndicator::StateName(const TConnectionSecurity& security) {
  if (!security.Connected) return tr("Not connected");
  // For SSH this too rests on ControlEncrypted, so the words match the lock Show draws.
  return security.ControlEncrypted ? tr("Encrypted connection") : tr("Connection not encrypted");
}

void TSecurityIndicator::Show(const TConnectionSecurity& security) {
  if (security.Connected) {
    // The fallback lock takes the label's text colour so it stays visible on light and dark
    // palettes.
    const QIcon icon = LockIcon(security.ControlEncrypted, palette().color(QPalette::WindowText));
    // Requested at the widget's device pixel ratio so the 2x painted pixmap is used on
    // high-density screens.
    setPixmap(icon.pixmap(QSize(kSide, kSide), devicePixelRatioF()));
  } else {
    // Not connected: no lock at all, only the tool tip and accessible texts.
    clear();
  }
  const QString description = Description(security);
  setToolTip(description);
  setAccessibleName(StateName(security));
  setAccessibleDescription(description);
}
