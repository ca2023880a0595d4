/*
 * Holds the one program-wide link, created on first use.
 */
#include "ui/widgets/LocalExplorerLink.h"

TLocalExplorerLink& LocalExplorerLink() {
  static TLocalExplorerLink link;
  return link;
}
