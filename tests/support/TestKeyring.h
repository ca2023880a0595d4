#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "support/ServerProcess.h"

namespace testsupport {

// A private session bus with GNOME Keyring's Secret Service on it, its login keyring created
// and unlocked with Password(). HOME, the XDG folders and DBUS_SESSION_BUS_ADDRESS of this
// process point into a temporary folder while it runs, so the user's keyring is never touched.
// Start() before anything in the process talks to D-Bus: Qt and libsecret keep the first
// session bus they reach.
class TestKeyring {
 public:
  TestKeyring() = default;
  ~TestKeyring();
  TestKeyring(const TestKeyring&) = delete;
  TestKeyring& operator=(const TestKeyring&) = delete;

  // False with `error` set when a program is missing or the keyring does not come up in time.
  bool Start(QString* error);
  // Start's answer as one text: empty when the keyring runs, else why not.
  QString StartOrSayWhyNot();
  void Stop();

  // Locks the login keyring. The test bus has no prompter, so unlocking it again fails as when
  // the user cancels the desktop's unlock prompt.
  bool Lock(QString* error);

  static QString Password() { return QStringLiteral("keyring-test-password"); }
  QString Home() const;
  QString BusAddress() const;
  // Runs secret-tool with `arguments` on this bus (bounded); its standard output, or a null
  // string with `error` set when it failed.
  QString SecretTool(const QStringList& arguments, QString* error) const;

 private:
  std::unique_ptr<QTemporaryDir> m_dir;
  ServerProcess m_bus;
  std::unique_ptr<QProcess> m_keyring;
};

// Points HOME, the XDG folders and the session bus of this process into `folder`, where the bus
// socket does not exist: no bus at all, and every file a library might write lands there.
void UseDeadSessionBus(const QString& folder);

}  // namespace testsupport
