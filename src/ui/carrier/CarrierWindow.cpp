/*
 * Keeps one carrier window pointer: the first registration wins, and only that same window's
 * unregistering clears it.
 */
#include "ui/carrier/CarrierWindow.h"

namespace {

TCarrierForm* g_window = nullptr;

}  // namespace

TCarrierForm* CarrierWindow() {
  return g_window;
}

void RegisterCarrierWindow(TCarrierForm* window) {
  if (g_window == nullptr) g_window = window;
}

void UnregisterCarrierWindow(TCarrierForm* window) {
  if (g_window == window) g_window = nullptr;
}
