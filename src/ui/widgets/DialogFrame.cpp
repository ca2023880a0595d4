/*
 * Replaces every window flag with a dialog's title and close-button hints.
 */
#include "ui/widgets/DialogFrame.h"

#include <QWidget>

void UseDialogFrame(QWidget* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
}
