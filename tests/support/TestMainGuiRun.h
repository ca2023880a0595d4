#pragma once

#include <QString>
#include <functional>

namespace testsupport {
class TestKeyring;
}

// Runs the widget tests of a program. `prepareBus` runs before the application exists, since Qt
// keeps the first session bus the process reaches: a private keyring's, or a dead one so that no
// test reaches the user's own keyring. Whatever a test saves without choosing a settings folder
// (trusted certificates, window places) goes to a folder of this run.
int RunGuiTests(int argc, char** argv, const std::function<void()>& prepareBus);

// The same on a private keyring of the program's own, started before the application exists:
// `keyring` runs until the tests end; `error` says why it did not start (empty when it did).
int RunGuiTestsOnKeyring(int argc, char** argv, testsupport::TestKeyring*& keyring, QString& error);
