#pragma once

#include <QString>

#include "core/ftp/ConnectFailure.h"

// How a login ended, as the client published it after its Connect request.
struct TLoginOutcome {
  quint8 Result = 0;  // ftpResultFailed or ftpResultAborted
  QString Error;      // the client's LastError
  bool Rejected = false;
  TConnectFailure Failure;
  QString HostName;
  QString Port;
};

// The reason a login failed, in one line for the window: "Connection refused by h:p",
// "Login incorrect: <what the server said>", "The server requires TLS", "Login canceled".
// What the server said is shown with its control characters made visible.
QString LoginFailureText(const TLoginOutcome& outcome);

// Whether a refusal (421, 530, 534 or 550) says the server takes only encrypted sessions.
bool SaysTlsRequired(const QString& reply);
