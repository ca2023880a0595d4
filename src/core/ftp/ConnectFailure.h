#pragma once

#include <QString>

// Why opening a control connection failed before the server said anything that explains it:
// the name did not resolve, nothing listened, nothing answered, or the server hung up.
struct TConnectFailure {
  enum class TKind : quint8 { None, HostNotFound, LookupSilent, Refused, NoReply, Closed, Other };
  TKind Kind = TKind::None;
  int Seconds = 0;  // NoReply, LookupSilent: the limit that passed
  QString Detail;   // Other: the socket layer's words ("No route to host")

  bool IsNull() const { return Kind == TKind::None; }
  // For the log: "Connection refused", "Host not found", "No reply from the server in 30 s".
  QString LogText() const;
  // For the window, naming where: "Connection refused by 127.0.0.1:2321",
  // "Host not found: nosuch.invalid", "No reply from 127.0.0.1:2321 in 30 s".
  QString Text(const QString& host, const QString& port) const;
};
