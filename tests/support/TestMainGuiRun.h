#pragma once

#include <functional>

// Runs the widget tests of a program. `prepareBus` runs before the application exists, since Qt
// keeps the first session bus the process reaches: a private keyring's, or a dead one so that no
// test reaches the user's own keyring. Whatever a test saves without choosing a settings folder
// (trusted certificates, window places) goes to a folder of this run.
int RunGuiTests(int argc, char** argv, const std::function<void()>& prepareBus);
