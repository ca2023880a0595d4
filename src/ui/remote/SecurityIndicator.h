#pragma once

#include <QLabel>

#include "core/ftp/ConnectionSecurity.h"

// The lock of a remote explorer's status bar: closed while the control connection is
// encrypted, open while it is plain, nothing while there is no connection. Its tool tip (and
// accessible description) says with what the control connection is encrypted and whether the
// data connections are (over SSH: that SSH encrypts everything, and the server's host key);
// its accessible name says the state in a word or two.
class TSecurityIndicator : public QLabel {
  Q_OBJECT

 public:
  explicit TSecurityIndicator(QWidget* parent = nullptr);

  void Show(const TConnectionSecurity& security);

  // "Control connection: TLS 1.2, <cipher>\nData connections: encrypted", "Not encrypted: ..."
  // or "Not connected".
  static QString Description(const TConnectionSecurity& security);
  // "Encrypted connection", "Connection not encrypted" or "Not connected".
  static QString StateName(const TConnectionSecurity& security);
};
