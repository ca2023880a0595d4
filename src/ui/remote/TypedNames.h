#pragma once

#include <QString>

class QWidget;

// What the user types in a remote explorer is checked where it is typed, before any request:
// names of one item of the folder shown (a new folder, a rename, a folder to change into) and
// texts that become one command argument (a user name or password at the login prompt).

// Why `name` cannot name one item: "the name is empty", "the name is \"..\"", "the name
// contains \"/\"", or a line break or NUL (LineBreakReason); empty when it can.
QString TypedNameReason(const QString& name);

// Refuses a bad name with a message box over `parent` saying which input is wrong and why
// ("The folder name cannot be used: the name contains a line break"); true when it may be sent.
// `input` names the field: "folder name", "new name".
bool AcceptTypedName(QWidget* parent, const QString& input, const QString& name);

// Why `path` cannot be typed as a folder path ("/pub/docs", "docs/old", ".."): "the path is
// empty", or a line break or NUL (LineBreakReason); empty when it can.
QString TypedPathReason(const QString& path);

// Refuses a bad path the way AcceptTypedName refuses a name.
bool AcceptTypedPath(QWidget* parent, const QString& input, const QString& path);

// The same for a text that only must not hold a line break or NUL ("it contains a line
// break").
bool AcceptTypedArgument(QWidget* parent, const QString& input, const QString& text);
