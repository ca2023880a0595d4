#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

// One running instance per user: the first start listens on a local socket named after the
// application title and the user; a later start tells it to come forward and exits.
class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit TSingleInstance(const QString& title, QObject* parent = nullptr);
  ~TSingleInstance() override;

  // True when this is the first instance (it now listens); false when another one runs and
  // has been asked to come forward, and to open `address` when one is given.
  bool Start(const QString& address = QString());
  const QString& ServerName() const { return m_name; }

  // Run in the first instance when a later start asks it to come forward.
  std::function<void()> OnActivateRequest;
  // Run in the first instance for an address a later start was given, after OnActivateRequest.
  // The text is as the other start passed it: check it before use.
  std::function<void(const QString& address)> OnOpenRequest;

 private:
  void NewConnection();

  QString m_name;
  QLocalServer* m_server = nullptr;
};
