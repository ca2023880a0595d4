#include "ui/widgets/MainBarTabs.h"

TMainBarTabs& MainBarTabs() {
  static TMainBarTabs tabs;
  return tabs;
}
