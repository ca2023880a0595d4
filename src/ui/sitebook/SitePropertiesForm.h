#pragma once

#include <QDialog>
#include <functional>

#include "core/settings/SiteProperties.h"

class QComboBox;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TSitePasswords;

// Edits one site record in place, and only when closed with OK or Connect. Used as "New Site",
// "Site Properties" (name fixed) and "Quick Connect" (nothing stored). A saved site's password
// is read from the keyring while the dialog is open; where no keyring exists, the user chooses
// whether the settings file keeps it.
class TSitePropertiesForm : public QDialog {
  Q_OBJECT

 public:
  // Results of exec(): Cancel (Rejected), OK (Accepted) or Connect.
  enum TResult { mrCancel = QDialog::Rejected, mrOk = QDialog::Accepted, mrYes = 2 };
  TSitePropertiesForm(QWidget* owner, TSiteProperties* site);

  QTabWidget* PageControl;
  QWidget* GeneralSheet;
  QWidget* LoginSheet;
  QWidget* AdvancedSheet;
  QLabel* NetworkImage;
  QLineEdit* NameEdit;
  QLineEdit* LocationEdit;
  QLineEdit* HostNameEdit;
  QLineEdit* PortEdit;
  // FTP, FTP over TLS (explicit), FTP over TLS (implicit), SFTP: the site's protocol and, for
  // FTP, its encryption; plain FTP's "TLS if the server offers it" is the box below.
  QComboBox* ProtocolComboBox;
  QCheckBox* TlsIfOfferedCheckBox;
  QCheckBox* AnonymousLoginCheckBox;
  QLineEdit* UserNameEdit;
  QLineEdit* PasswordEdit;
  // Where the password is kept: a note, and without a keyring the choice of the two buttons.
  // Not shown for Quick Connect, which keeps nothing.
  QWidget* PasswordPlaceBox;
  QLabel* PasswordPlaceLabel;
  QRadioButton* DoNotSavePasswordRadioButton;
  QRadioButton* SavePasswordInFileRadioButton;
  QSpinBox* LoginRetryUpDown;
  QSpinBox* ReloginDelayUpDown;
  QCheckBox* RememberLastVisitFolderCheckBox;
  QCheckBox* ResumeTransferCheckBox;
  QCheckBox* PassiveModeCheckBox;
  QGroupBox* TransferTypeRadioGroup;
  QButtonGroup* TransferTypeButtons;
  QLineEdit* ListOptionEdit;
  // Minutes added to the server's listed clock times when folders are compared.
  QSpinBox* ServerTimeOffsetSpinBox;
  QPushButton* ConnectButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

  // The record's fields from the dialog (what OK and Connect do before closing).
  void StoreToSite();
  // Why the name cannot be a key name, or empty when it can (only checked while editable).
  QString NameProblem() const;
  // Refuses (with a message, on the field's sheet) a field that holds CR, LF or NUL.
  bool FieldsCanBeSent();
  // Asked when OK or Connect is pressed and the name is usable; false keeps the dialog open
  // with everything typed, and the record untouched (the caller has told the user why).
  std::function<bool()> OnCloseQuery;

  // Whether the user changed the password field (typing, or the anonymous login's address).
  bool PasswordEdited() const { return m_passwordEdited; }
  // After OK: the password is to go into the keyring (its place is the keyring and it was
  // changed, or it was kept elsewhere until now). An untouched password already there is not
  // written again, so nothing can wipe the entry.
  bool PasswordToKeep() const;

 private:
  // What the dialog knows of the desktop's keyring.
  enum class TKeyring { Unknown, Present, Missing };

  // The items of ProtocolComboBox.
  enum TProtocolChoice { pcFtp, pcFtpExplicit, pcFtpImplicit, pcSftp };
  void FillFromSite();
  void ProtocolChosen(int choice);
  // Disables what SFTP does not use, with a tool tip why.
  void ShowProtocolFields();
  void StartKeyringQuestions();
  void ShowPasswordPlace();
  void SetPasswordText(const QString& text);
  void UpdateButtons();
  void UserNameEditChange();
  void AnonymousLoginCheckBoxClick(bool checked);
  void CloseWith(int result);

  TSiteProperties* m_site;
  TSitePasswords* m_passwords = nullptr;
  TKeyring m_keyring = TKeyring::Unknown;
  TPasswordPlace m_placeBefore;
  bool m_passwordEdited = false;
  bool m_placeChosen = false;
  bool m_fillingPassword = false;
  int m_protocolChoice = pcFtp;
  // Plain FTP's "TLS if the server offers it", kept while another protocol is chosen.
  bool m_tlsIfOffered = true;
  // The tool tips the FTP-only fields have while they are in use.
  QList<QPair<QWidget*, QString>> m_ftpToolTips;
};

// A port field the dialog accepts: digits only, 1 to 65535.
bool IsValidPortText(const QString& text);
