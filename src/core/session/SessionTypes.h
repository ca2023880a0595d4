#pragma once

#include <QtGlobal>

// Outcome of a step or request as LastResult reports it.
enum : quint8 { ftpResultOk = 0, ftpResultFailed = 1, ftpResultAborted = 2 };

// What a login asks the user for when the connection's settings lack it.
enum TFTPAuthenticate { ftpAuthUserName = 0, ftpAuthPassword = 1 };

// The user's answer to a certificate the system does not trust, or to an SSH host key that is
// not known or has changed.
enum class TCertificateAnswer { Cancel, TrustOnce, TrustAlways };
