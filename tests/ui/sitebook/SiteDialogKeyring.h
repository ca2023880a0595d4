#pragma once

#include <QLabel>
#include <QString>

#include "ui/sitebook/SitePropertiesForm.h"

// What the site dialog shows of the desktop's keyring, read from its password row as a user
// reads it.
enum class TShownKeyring { Unknown, Present, Missing };

inline TShownKeyring ShownKeyring(const TSitePropertiesForm* dialog) {
  const QString text = dialog->PasswordPlaceLabel->text();
  if (text == QStringLiteral("The password is kept in the desktop's keyring."))
    return TShownKeyring::Present;
  if (text == QStringLiteral("Passwords cannot be kept safely: no keyring is available."))
    return TShownKeyring::Missing;
  return TShownKeyring::Unknown;
}
