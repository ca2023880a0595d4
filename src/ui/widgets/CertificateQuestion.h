#pragma once

#include <QString>

#include "core/client/FTPConsts.h"
#include "core/ftp/CertificateInfo.h"

class QMessageBox;
class QWidget;

// The question a window asks when a server shows a certificate the system does not trust:
// who it names, who signed it, when it is valid and its fingerprint, so the user can compare
// it with what the server's owner published. Cancel is the default; a certificate that
// changed since it was trusted says so first.
namespace CertificateQuestion {

// The text of the question, without the buttons.
QString Text(const TCertificateInfo& info);
// Shows the question modally over `parent` and returns the answer.
TCertificateAnswer Ask(QWidget* parent, const TCertificateInfo& info);

// Object names of the answer buttons, for tests.
inline constexpr const char* kTrustAlwaysButton = "TrustAlwaysButton";
inline constexpr const char* kTrustOnceButton = "TrustOnceButton";

}  // namespace CertificateQuestion
