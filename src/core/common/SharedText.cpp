/*
 * A lasting null QString that TSharedText values without text return by reference.
 */
#include "core/common/SharedText.h"

const QString& TSharedText::Null() {
  static const QString null;
  return null;
}
