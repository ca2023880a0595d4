/*
 * Checks text typed as a remote name, path or command argument, and when it is refused tells the
 * user why in a warning box. Each Accept function pairs its Reason check with Refuse.
 */
#include "ui/remote/TypedNames.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "core/common/ControlChars.h"

QString TypedNameReason(const QString& name) {
  // The line-break check comes first, so a name holding both a line break and a slash is refused
  // for the line break.
  if (const QString reason = LineBreakReason(name); !reason.isEmpty()) return reason;
  if (name.isEmpty()) return QCoreApplication::translate("TypedNames", "the name is empty");
  // Both would address the folder itself or its parent rather than a new item.
  if (name == QLatin1String(".") || name == QLatin1String("..")) {
    return QCoreApplication::translate("TypedNames", "the name is \"%1\"").arg(name);
  }
  if (name.contains(QLatin1Char('/')))
    return QCoreApplication::translate("TypedNames", "the name contains \"/\"");
  return QString();
}

namespace {

bool Refuse(QWidget* parent, const QString& input, const QString& reason) {
  QMessageBox box(
      QMessageBox::Warning, QCoreApplication::translate("TypedNames", "Remote Explorer"),
      QCoreApplication::translate("TypedNames", "The %1 cannot be used: %2").arg(input, reason),
      QMessageBox::Ok, parent);
  box.exec();
  // Always false, so a caller's `reason.isEmpty() || Refuse(...)` is false exactly when the box
  // was shown.
  return false;
}

}  // namespace

bool AcceptTypedName(QWidget* parent, const QString& input, const QString& name) {
  const QString reason = TypedNameReason(name);
  return reason.isEmpty() || Refuse(parent, input, reason);
}

QString TypedPathReason(const QString& path) {
  // Unlike a name, a path may hold "/" and may be "..", so only line breaks, NUL and emptiness are
  // refused.
  if (const QString reason = LineBreakReason(path); !reason.isEmpty()) return reason;
  if (path.isEmpty()) return QCoreApplication::translate("TypedNames", "the path is empty");
  return QString();
}

bool AcceptTypedPath(QWidget* parent, const QString& input, const QString& path) {
  const QString reason = TypedPathReason(path);
  return reason.isEmpty() || Refuse(parent, input, reason);
}

bool AcceptTypedArgument(QWidget* parent, const QString& input, const QString& text) {
  // Said of the text, not of a name: "The password cannot be used: it contains a line break".
  const QString kind = LineBreakKind(text);
  return kind.isEmpty() ||
         Refuse(parent, input,
                QCoreApplication::translate("TypedNames", "it contains %1").arg(kind));
}
