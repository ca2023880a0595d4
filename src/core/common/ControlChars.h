#pragma once

#include <QString>

// Text from servers, links and archives may hold control characters. They never become part of
// a command line (CR and LF would start a second command) and never reach a terminal or a
// window raw (an escape sequence would act on the terminal; a line break would forge log lines).

// Why `text` cannot be one argument of a command line: "the name contains a line break" or
// "the name contains a NUL byte"; empty when it can.
QString LineBreakReason(const QString& text);
// The same fact without the subject: "a line break", "a NUL byte" or empty.
QString LineBreakKind(const QString& text);

// For a terminal: C0 controls, DEL and C1 controls as "\xNN" (ESC becomes "\x1b").
QString EscapedControls(const QString& text);

// For windows and the log: C0 controls and DEL as their visible Unicode pictures
// (U+2400..U+2421, "␍" for CR), C1 controls as U+FFFD.
QString VisibleControls(const QString& text);

// True when `text` holds any character the two functions above would change.
bool HasControls(const QString& text);
