#pragma once

class TCarrierForm;

// The program's one carrier window, for the explorers: they queue items with
// CarrierWindow()->AddItem(...), then RunQueue(), and show the window with MakeVisible(),
// without knowing the main bar. Null before start-up has made the window and after it has
// gone. The first carrier window made registers itself; it unregisters when destroyed.
TCarrierForm* CarrierWindow();

void RegisterCarrierWindow(TCarrierForm* window);    // keeps the first one registered
void UnregisterCarrierWindow(TCarrierForm* window);  // only when it is the registered one
