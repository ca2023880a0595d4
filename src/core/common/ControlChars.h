#pragma once

#include <QString>

// Text from servers, links and archives may hold control characters. They never become part of
// a command line (CR and LF would start a second command) and never reach a terminal or a
// window raw (an escape sequence would act on the terminal; a line break would forge log lines).

// Why `text` cannot be one argument of a command line: "the name contains a line break" or
// "the name contains a NUL byte"; empty when it can. In the user's language, for the windows.
QString LineBreakReason(const QString& text);
// The same fact without the subject: "a line break", "a NUL byte" or empty.
QString LineBreakKind(const QString& text);
// The same two in English always, for the connection log and its files, which stay English
// whatever the windows speak.
QString LineBreakReasonForLog(const QString& text);
QString LineBreakKindForLog(const QString& text);

// For a terminal, a window or the log: C0 controls, DEL and C1 controls as "\xNN" (ESC
// becomes "\x1b"). Readable in any font, unlike the Unicode control pictures, and the same
// on the command line and in the windows.
QString EscapedControls(const QString& text);

// True when `text` holds any character EscapedControls would change.
bool HasControls(const QString& text);
