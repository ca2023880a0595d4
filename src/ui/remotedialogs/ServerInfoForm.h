#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QTabWidget;
class TThreadedFTPClient;

// What the server information dialog shows.
struct TServerInfo {
  QString HostName;
  QString Port;
  QString IPAddress;  // "?" when the connection goes through an FTP proxy
  QString ServerType;
  bool ResumeSupported = false;
};

// The server information of a background client as of its last request. Reads the engine's
// connection type, which the window sets before the first request.
TServerInfo ServerInfoOf(const TThreadedFTPClient& client);

// Shows the host, port, address and system type of a connection and whether it resumes.
class TServerInfoForm : public QDialog {
  Q_OBJECT

 public:
  explicit TServerInfoForm(QWidget* owner = nullptr);

  void ShowServer(const TServerInfo& info);

  QTabWidget* PageControl = nullptr;
  QLabel* NetworkImage = nullptr;
  QLineEdit* HostNameEdit = nullptr;
  QLineEdit* PortEdit = nullptr;
  QLineEdit* IPAddressEdit = nullptr;
  QLineEdit* ServerTypeEdit = nullptr;
  QLabel* ResumeLabel = nullptr;
};
