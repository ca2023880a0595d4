/*
 * Edits one TSiteProperties record in a three-page dialog and copies the fields back only when OK
 * or Connect passes its checks. The constructor builds the pages, fills them from the site and
 * fixes the window size once. Unless the site is a quick connect, it then probes the keyring in
 * the background; the answer decides what the password row shows and may fill the password from
 * the keyring. Flags tie the steps together: m_fillingPassword keeps the code's own writes from
 * counting as edits, m_passwordEdited and m_placeChosen record what the user did, and m_keyring
 * holds the probe's state. CloseWith checks the name and the fields sent to the server, lets
 * OnCloseQuery veto, then StoreToSite copies everything and decides the password place.
 */
#include "ui/sitebook/SitePropertiesForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common/ControlChars.h"
#include "core/common/ShellIcons.h"
#include "core/common/StringHelpers.h"
#include "core/settings/GlobalOptions.h"
#include "core/settings/RegistryStore.h"
#include "core/settings/SitePasswords.h"
#include "core/settings/SiteProperties.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/ShellImageList.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// The user name that the anonymous check box sets and tests for.
const QString kAnonymous = QStringLiteral("anonymous");

// A bold label used as a section heading on the pages.
QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// A spin box limited to 1..100 in steps of one, used for the retry count and the relogin delay.
QSpinBox* UpDown(const QString& name, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(1, 100);
  box->setSingleStep(1);
  return box;
}

}  // namespace

// The text must pass IsNumber, have at most five characters and give a value in 1..65535; for
// example "0" and "65536" both fail.
bool IsValidPortText(const QString& text) {
  if (!IsNumber(text) || text.size() > 5) return false;
  const int port = text.toInt();
  return port >= 1 && port <= 65535;
}

TSitePropertiesForm::TSitePropertiesForm(QWidget* owner, TSiteProperties* site)
    : QDialog(owner), m_site(site), m_placeBefore(site->PasswordPlace) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("SitePropertiesForm"));
  setWindowTitle(tr("Site Properties"));
  setProperty("HelpContext", 1006);
  ApplyOptionsFont(this);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->tabBar()->setAccessibleName(tr("Pages"));

  // General
  GeneralSheet = new QWidget;
  {
    auto* layout = new QVBoxLayout(GeneralSheet);
    auto* heading = new QHBoxLayout;
    NetworkImage = new QLabel(GeneralSheet);
    NetworkImage->setObjectName(QStringLiteral("NetworkImage"));
    heading->addWidget(NetworkImage);
    heading->addWidget(Heading(tr("General"), GeneralSheet), 1);
    layout->addLayout(heading);
    auto* form = new QFormLayout;
    NameEdit = new QLineEdit(GeneralSheet);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    LocationEdit = new QLineEdit(GeneralSheet);
    LocationEdit->setObjectName(QStringLiteral("LocationEdit"));
    // The location is shown but cannot be edited.
    LocationEdit->setEnabled(false);
    form->addRow(tr("Name:"), NameEdit);
    form->addRow(tr("Location:"), LocationEdit);
    layout->addLayout(form);
    layout->addStretch();
  }
  PageControl->addTab(GeneralSheet, tr("&General"));

  // Login
  LoginSheet = new QWidget;
  {
    auto* layout = new QVBoxLayout(LoginSheet);
    layout->addWidget(Heading(tr("Server"), LoginSheet));
    auto* server = new QFormLayout;
    HostNameEdit = new QLineEdit(LoginSheet);
    HostNameEdit->setObjectName(QStringLiteral("HostNameEdit"));
    // Starts at 21; FillFromSite replaces it with the site's own port.
    PortEdit = new QLineEdit(QStringLiteral("21"), LoginSheet);
    PortEdit->setObjectName(QStringLiteral("PortEdit"));
    // Five characters are enough for the largest port, 65535.
    PortEdit->setMaxLength(5);
    server->addRow(tr("Host Name:"), HostNameEdit);
    server->addRow(tr("Port:"), PortEdit);
    ProtocolComboBox = new QComboBox(LoginSheet);
    ProtocolComboBox->setObjectName(QStringLiteral("ProtocolComboBox"));
    ProtocolComboBox->addItems(
        {tr("FTP"), tr("FTP over TLS (explicit)"), tr("FTP over TLS (implicit)"), tr("SFTP")});
    server->addRow(tr("&Protocol:"), ProtocolComboBox);
    // Plain FTP's two settings are one protocol to the user: whether TLS is tried is a detail
    // of it, and a fifth item would read as a fifth protocol.
    TlsIfOfferedCheckBox = new QCheckBox(tr("Use &TLS if the server offers it"), LoginSheet);
    TlsIfOfferedCheckBox->setObjectName(QStringLiteral("TlsIfOfferedCheckBox"));
    const QString tlsHint =
        tr("For FTP: unchecked, the password and the files travel unencrypted. FTP over TLS "
           "always requires TLS; SFTP is always encrypted.");
    TlsIfOfferedCheckBox->setToolTip(tlsHint);
    TlsIfOfferedCheckBox->setAccessibleDescription(tlsHint);
    server->addRow(QString(), TlsIfOfferedCheckBox);
    // activated fires only on a choice the user makes, not on setCurrentIndex in FillFromSite, so
    // filling the form never rewrites the port.
    connect(ProtocolComboBox, &QComboBox::activated, this, &TSitePropertiesForm::ProtocolChosen);
    layout->addLayout(server);
    layout->addWidget(Heading(tr("Authentication"), LoginSheet));
    AnonymousLoginCheckBox = new QCheckBox(tr("Anonymous Login"), LoginSheet);
    AnonymousLoginCheckBox->setObjectName(QStringLiteral("AnonymousLoginCheckBox"));
    layout->addWidget(AnonymousLoginCheckBox);
    auto* auth = new QFormLayout;
    UserNameEdit = new QLineEdit(LoginSheet);
    UserNameEdit->setObjectName(QStringLiteral("UserNameEdit"));
    PasswordEdit = new QLineEdit(LoginSheet);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    auth->addRow(tr("User Name:"), UserNameEdit);
    auth->addRow(tr("Password:"), PasswordEdit);
    layout->addLayout(auth);
    PasswordPlaceBox = new QWidget(LoginSheet);
    PasswordPlaceBox->setObjectName(QStringLiteral("PasswordPlaceBox"));
    auto* place = new QVBoxLayout(PasswordPlaceBox);
    place->setContentsMargins(0, 0, 0, 0);
    PasswordPlaceLabel = new QLabel(PasswordPlaceBox);
    PasswordPlaceLabel->setObjectName(QStringLiteral("PasswordPlaceLabel"));
    PasswordPlaceLabel->setWordWrap(true);
    PasswordPlaceLabel->setTextFormat(Qt::PlainText);
    place->addWidget(PasswordPlaceLabel);
    DoNotSavePasswordRadioButton =
        new QRadioButton(tr("Do &not save the password (ask when connecting)"), PasswordPlaceBox);
    DoNotSavePasswordRadioButton->setObjectName(QStringLiteral("DoNotSavePasswordRadioButton"));
    SavePasswordInFileRadioButton =
        new QRadioButton(tr("&Save in the settings file (as plain text)"), PasswordPlaceBox);
    SavePasswordInFileRadioButton->setObjectName(QStringLiteral("SavePasswordInFileRadioButton"));
    // Both radios start reachable by click only.
    for (QRadioButton* radio : {DoNotSavePasswordRadioButton, SavePasswordInFileRadioButton}) {
      place->addWidget(radio);
      radio->setFocusPolicy(Qt::ClickFocus);
      // Records that the user picked a place. StoreToSite honours this choice only where no
      // keyring is available.
      connect(radio, &QRadioButton::clicked, this, [this] { m_placeChosen = true; });
      // Tab enters the pair at the checked one, the arrows move between them.
      connect(radio, &QRadioButton::toggled, radio, [radio](bool checked) {
        radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
      });
    }
    layout->addWidget(PasswordPlaceBox);
    layout->addStretch();
  }
  PageControl->addTab(LoginSheet, tr("&Login"));

  // Advanced
  AdvancedSheet = new QWidget;
  {
    auto* layout = new QVBoxLayout(AdvancedSheet);
    layout->addWidget(Heading(tr("Connection"), AdvancedSheet));
    auto* connection = new QFormLayout;
    LoginRetryUpDown = UpDown(QStringLiteral("LoginRetryUpDown"), AdvancedSheet);
    ReloginDelayUpDown = UpDown(QStringLiteral("ReloginDelayUpDown"), AdvancedSheet);
    connection->addRow(tr("Login Retry:"), LoginRetryUpDown);
    connection->addRow(tr("Relogin Delay(sec):"), ReloginDelayUpDown);
    layout->addLayout(connection);
    RememberLastVisitFolderCheckBox =
        new QCheckBox(tr("Remember Last &Visit Folder"), AdvancedSheet);
    RememberLastVisitFolderCheckBox->setObjectName(
        QStringLiteral("RememberLastVisitFolderCheckBox"));
    layout->addWidget(RememberLastVisitFolderCheckBox);
    layout->addWidget(Heading(tr("Transfer"), AdvancedSheet));
    ResumeTransferCheckBox = new QCheckBox(tr("&Resume Transfer"), AdvancedSheet);
    ResumeTransferCheckBox->setObjectName(QStringLiteral("ResumeTransferCheckBox"));
    PassiveModeCheckBox = new QCheckBox(tr("&Passive Mode"), AdvancedSheet);
    PassiveModeCheckBox->setObjectName(QStringLiteral("PassiveModeCheckBox"));
    layout->addWidget(ResumeTransferCheckBox);
    layout->addWidget(PassiveModeCheckBox);
    TransferTypeRadioGroup = new QGroupBox(tr("&Transfer Type"), AdvancedSheet);
    TransferTypeRadioGroup->setObjectName(QStringLiteral("TransferTypeRadioGroup"));
    // The button ids 0..2 follow the order of the items and are cast to and from TFTPTransferType.
    TransferTypeButtons = new QButtonGroup(this);
    auto* types = new QHBoxLayout(TransferTypeRadioGroup);
    const QStringList items{tr("ASCII"), tr("Binary"), tr("Auto")};
    const char* const names[] = {"AsciiRadioButton", "BinaryRadioButton", "AutoRadioButton"};
    for (int i = 0; i < items.size(); ++i) {
      auto* radio = new QRadioButton(items[i], TransferTypeRadioGroup);
      radio->setObjectName(QLatin1String(names[i]));
      TransferTypeButtons->addButton(radio, i);
      types->addWidget(radio);
    }
    layout->addWidget(TransferTypeRadioGroup);
    auto* listForm = new QFormLayout;
    ListOptionEdit = new QLineEdit(AdvancedSheet);
    ListOptionEdit->setObjectName(QStringLiteral("ListOptionEdit"));
    listForm->addRow(tr("&LIST Option:"), ListOptionEdit);
    // Minutes, as servers set to whole or half hours behind or ahead are the common case.
    ServerTimeOffsetSpinBox = new QSpinBox(AdvancedSheet);
    ServerTimeOffsetSpinBox->setObjectName(QStringLiteral("ServerTimeOffsetSpinBox"));
    // Up to one day either way (-1440..1440 minutes), in half-hour steps.
    ServerTimeOffsetSpinBox->setRange(-24 * 60, 24 * 60);
    ServerTimeOffsetSpinBox->setSingleStep(30);
    ServerTimeOffsetSpinBox->setSuffix(tr(" min"));
    listForm->addRow(tr("Server &time offset:"), ServerTimeOffsetSpinBox);
    // The hint is the box's tool tip: one more wrapped row made the dialog too tall for a
    // small screen at twice the scale.
    const QString offsetHint =
        tr("Added to the times the server lists, when comparing folders (MLSD times need "
           "none).");
    ServerTimeOffsetSpinBox->setToolTip(offsetHint);
    ServerTimeOffsetSpinBox->setAccessibleDescription(offsetHint);
    layout->addLayout(listForm);
    layout->addStretch();
  }
  PageControl->addTab(AdvancedSheet, tr("&Advanced"));

  ConnectButton = new QPushButton(tr("&Connect..."), this);
  ConnectButton->setObjectName(QStringLiteral("ConnectButton"));
  OkButton = new QPushButton(tr("&OK"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("&Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  // Both buttons start disabled; UpdateButtons enables them once the host, port and name are
  // acceptable.
  ConnectButton->setEnabled(false);
  OkButton->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ConnectButton);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addLayout(buttons);

  connect(NameEdit, &QLineEdit::textChanged, this, &TSitePropertiesForm::UpdateButtons);
  connect(HostNameEdit, &QLineEdit::textChanged, this, &TSitePropertiesForm::UpdateButtons);
  connect(PortEdit, &QLineEdit::textChanged, this, &TSitePropertiesForm::UpdateButtons);
  connect(UserNameEdit, &QLineEdit::textChanged, this, &TSitePropertiesForm::UserNameEditChange);
  // Only the user's typing counts as an edit, because SetPasswordText and FillFromSite raise
  // m_fillingPassword around their own writes.
  connect(PasswordEdit, &QLineEdit::textChanged, this, [this] {
    if (!m_fillingPassword) m_passwordEdited = true;
  });
  connect(AnonymousLoginCheckBox, &QCheckBox::toggled, this,
          &TSitePropertiesForm::AnonymousLoginCheckBoxClick);
  // Both buttons go through the checks in CloseWith and differ only in the result code passed to
  // done.
  connect(OkButton, &QPushButton::clicked, this, [this] { CloseWith(mrOk); });
  connect(ConnectButton, &QPushButton::clicked, this, [this] { CloseWith(mrYes); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // The form is filled before UpdateButtons runs, so the buttons reflect the site's own values.
  FillFromSite();
  UpdateButtons();
  NameEdit->setFocus();
  // Sized with the longest form of the password's row, so no later answer of the keyring
  // needs a bigger window.
  m_keyring = TKeyring::Missing;
  ShowPasswordPlace();
  setFixedSize(sizeHint().expandedTo(QSize(380, 360)));
  // After sizing, the row shows the waiting text until the probe answers.
  m_keyring = TKeyring::Unknown;
  ShowPasswordPlace();
  // A quick connect saves no password, so its password row is hidden and the keyring is never
  // asked.
  if (m_site->QuickConnect) {
    PasswordPlaceBox->hide();
  } else {
    StartKeyringQuestions();
  }
  TWindowPlacement::CentreOnScreen(this);
}

void TSitePropertiesForm::StartKeyringQuestions() {
  // Parented to the dialog, so it is destroyed together with the dialog.
  m_passwords = new TSitePasswords(this);
  m_passwords->Probe([this](const TSecretResult& probe) {
    m_keyring =
        probe.outcome == TSecretResult::TOutcome::Ok ? TKeyring::Present : TKeyring::Missing;
    ShowPasswordPlace();
    // The keyring is read only when a keyring is present, the user has not typed a password, the
    // site says its password is in the keyring, no password is already in memory, and the site has
    // an id to look it up by.
    if (m_keyring != TKeyring::Present || m_passwordEdited ||
        m_site->PasswordPlace != TPasswordPlace::Keyring || !m_site->Password.isEmpty() ||
        m_site->SiteId.isEmpty()) {
      return;
    }
    PasswordEdit->setPlaceholderText(tr("Reading the keyring..."));
    m_passwords->Read(*m_site, [this](const TSecretResult& read) {
      PasswordEdit->setPlaceholderText(QString());
      // What the user typed meanwhile wins.
      if (read.outcome == TSecretResult::TOutcome::Ok && !m_passwordEdited)
        SetPasswordText(read.secret);
    });
  });
}

void TSitePropertiesForm::ShowPasswordPlace() {
  // The radios appear only when no keyring is available; while the probe is waiting, or when a
  // keyring is present, the label alone explains.
  const bool choose = m_keyring == TKeyring::Missing;
  switch (m_keyring) {
    case TKeyring::Unknown:
      PasswordPlaceLabel->setText(tr("Looking for the desktop's keyring..."));
      break;
    case TKeyring::Present:
      PasswordPlaceLabel->setText(tr("The password is kept in the desktop's keyring."));
      break;
    case TKeyring::Missing:
      PasswordPlaceLabel->setText(tr("Passwords cannot be kept safely: no keyring is available."));
      break;
  }
  DoNotSavePasswordRadioButton->setVisible(choose);
  SavePasswordInFileRadioButton->setVisible(choose);
  // Each radio carries the label's text as its description, so a screen reader announcing a radio
  // also gives the reason.
  for (QRadioButton* radio : {DoNotSavePasswordRadioButton, SavePasswordInFileRadioButton})
    radio->setAccessibleDescription(PasswordPlaceLabel->text());
}

void TSitePropertiesForm::SetPasswordText(const QString& text) {
  // The flag stops the textChanged handler from counting this fill as an edit.
  m_fillingPassword = true;
  PasswordEdit->setText(text);
  m_fillingPassword = false;
}

// True only for a saved site whose place is Keyring, and only if its password was edited or it was
// not in the keyring before. For example, a site moving from SettingsFile to Keyring returns true
// even with an unchanged password.
bool TSitePropertiesForm::PasswordToKeep() const {
  return !m_site->QuickConnect && m_site->PasswordPlace == TPasswordPlace::Keyring &&
         (m_passwordEdited || m_placeBefore != TPasswordPlace::Keyring);
}

void TSitePropertiesForm::FillFromSite() {
  // The flag covers every write below, including the password that the user name's coupling may
  // set.
  m_fillingPassword = true;
  NetworkImage->setPixmap(ShellImages().LargeImage(ShellIcons().NetworkIcon()));
  // The order matters: the user name's coupling fills the password, the stored one wins.
  HostNameEdit->setText(m_site->HostName);
  PortEdit->setText(QString::number(m_site->Port));
  // The stored protocol and encryption map onto one combo index. ftpEncryptionIfAvailable falls to
  // plain FTP, and the TLS box carries that setting through m_tlsIfOffered.
  if (m_site->Protocol == TRemoteProtocol::Sftp) {
    m_protocolChoice = pcSftp;
  } else if (m_site->Encryption == ftpEncryptionExplicit) {
    m_protocolChoice = pcFtpExplicit;
  } else if (m_site->Encryption == ftpEncryptionImplicit) {
    m_protocolChoice = pcFtpImplicit;
  } else {
    m_protocolChoice = pcFtp;
  }
  ProtocolComboBox->setCurrentIndex(m_protocolChoice);
  // This is also true for explicit and implicit sites, so a switch back to plain FTP starts with
  // TLS checked.
  m_tlsIfOffered = m_site->Encryption != ftpEncryptionNone;
  UserNameEdit->setText(m_site->UserName);
  PasswordEdit->setText(m_site->Password);
  RememberLastVisitFolderCheckBox->setChecked(m_site->RememberLastVisitFolder);
  LoginRetryUpDown->setValue(m_site->LoginRetry);
  ReloginDelayUpDown->setValue(m_site->ReloginDelay);
  ResumeTransferCheckBox->setChecked(m_site->ResumeTransfer);
  PassiveModeCheckBox->setChecked(m_site->PassiveMode);
  // A transfer type without a matching button leaves no button checked.
  if (QAbstractButton* type = TransferTypeButtons->button(static_cast<int>(m_site->TransferType))) {
    type->setChecked(true);
  }
  // Tab enters the transfer types at the checked one (the arrows move among them), not at the
  // first, as Qt would until one of them had the focus.
  for (QAbstractButton* type : TransferTypeButtons->buttons())
    type->setFocusPolicy(type->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  ListOptionEdit->setText(m_site->ListOption);
  ServerTimeOffsetSpinBox->setValue(m_site->ServerTimeOffset);
  // Its first call also saves the FTP tool tips, before any SFTP text replaces them.
  ShowProtocolFields();
  m_fillingPassword = false;
  // A new site saves nothing by default where no keyring exists: plain passwords leak through
  // backups.
  (m_site->PasswordPlace == TPasswordPlace::SettingsFile ? SavePasswordInFileRadioButton
                                                         : DoNotSavePasswordRadioButton)
      ->setChecked(true);
}

void TSitePropertiesForm::ProtocolChosen(int choice) {
  // Each protocol has its usual port; a port the user chose stays as it is.
  const auto usualPort = [](int protocol) {
    switch (protocol) {
      case pcFtpImplicit:
        return QStringLiteral("990");
      case pcSftp:
        return QStringLiteral("22");
      default:
        return QStringLiteral("21");
    }
  };
  // The check uses the previous choice's usual port, so it must run before m_protocolChoice
  // changes. For example, port "21" becomes "22" on a switch to SFTP, while "2121" stays as it is.
  if (PortEdit->text().trimmed() == usualPort(m_protocolChoice))
    PortEdit->setText(usualPort(choice));
  // Leaving plain FTP remembers the check box, because ShowProtocolFields overwrites it for the
  // other protocols.
  if (m_protocolChoice == pcFtp) m_tlsIfOffered = TlsIfOfferedCheckBox->isChecked();
  m_protocolChoice = choice;
  ShowProtocolFields();
}

void TSitePropertiesForm::ShowProtocolFields() {
  // The tool tips are saved only once. Their order must match the `why` texts below, index by
  // index.
  if (m_ftpToolTips.isEmpty()) {
    for (QWidget* field : std::initializer_list<QWidget*>{
             AnonymousLoginCheckBox, PassiveModeCheckBox, TransferTypeRadioGroup, ListOptionEdit})
      m_ftpToolTips.append({field, field->toolTip()});
  }
  const bool sftp = m_protocolChoice == pcSftp;
  {
    // Shown, not applied: the box's coupling would clear or fill the login.
    const QSignalBlocker quiet(AnonymousLoginCheckBox);
    AnonymousLoginCheckBox->setChecked(!sftp && UserNameEdit->text() == kAnonymous);
  }
  // Shown as it is for the other protocols: TLS always for FTP over TLS, never for SFTP.
  TlsIfOfferedCheckBox->setEnabled(m_protocolChoice == pcFtp);
  TlsIfOfferedCheckBox->setChecked(m_protocolChoice == pcFtp ? m_tlsIfOffered : !sftp);
  const QString why[] = {
      tr("SFTP servers have no anonymous login."),
      tr("SFTP has no data connections: passive mode is for FTP only."),
      tr("SFTP always transfers files unchanged: the transfer type is for FTP only."),
      tr("SFTP lists folders by itself: the LIST option is for FTP only."),
  };
  // Under SFTP the four fields are disabled and show the reason as their tool tip; under the other
  // protocols they get the saved tips back and an empty description.
  for (int i = 0; i < m_ftpToolTips.size(); ++i) {
    QWidget* field = m_ftpToolTips[i].first;
    field->setEnabled(!sftp);
    field->setToolTip(sftp ? why[i] : m_ftpToolTips[i].second);
    field->setAccessibleDescription(sftp ? why[i] : QString());
  }
}

void TSitePropertiesForm::UpdateButtons() {
  // A quick connect needs no name, and its OK stays disabled, so only Connect can close it with a
  // result.
  bool ready = !HostNameEdit->text().isEmpty() && IsValidPortText(PortEdit->text());
  if (!m_site->QuickConnect) ready = ready && !NameEdit->text().isEmpty();
  ConnectButton->setEnabled(ready);
  OkButton->setEnabled(ready && !m_site->QuickConnect);
}

void TSitePropertiesForm::UserNameEditChange() {
  // SSH has no anonymous login: a user named so gets no e-mail address as password.
  if (m_protocolChoice == pcSftp) return;
  // Typing exactly "anonymous" checks the box; through AnonymousLoginCheckBoxClick, that sets the
  // password to the e-mail option.
  AnonymousLoginCheckBox->setChecked(UserNameEdit->text() == kAnonymous);
}

// Checking the box fills in the anonymous name and shows the global e-mail address in clear as the
// password; unchecking empties both fields and hides the password again.
void TSitePropertiesForm::AnonymousLoginCheckBoxClick(bool checked) {
  if (checked) {
    UserNameEdit->setText(kAnonymous);
    PasswordEdit->setEchoMode(QLineEdit::Normal);
    PasswordEdit->setText(GlobalOptions().Email);
  } else {
    UserNameEdit->clear();
    PasswordEdit->clear();
    PasswordEdit->setEchoMode(QLineEdit::Password);
  }
}

QString TSitePropertiesForm::NameProblem() const {
  // A disabled name field or a quick connect is not checked.
  if (!NameEdit->isEnabled() || m_site->QuickConnect) return {};
  const QString name = NameEdit->text();
  if (name.trimmed().isEmpty()) return tr("A site name cannot be only blanks.");
  if (name.contains(QLatin1Char('\\'))) {
    return tr("A site name cannot contain a backslash (\\).");
  }
  QString problem;
  // Any further limits on key names come from the store, which fills `problem` with the reason.
  if (!RegistryStore::IsValidKeyName(name, &problem)) {
    return tr("The name [%1] cannot be used: %2").arg(name, problem);
  }
  return {};
}

bool TSitePropertiesForm::FieldsCanBeSent() {
  // These go into commands (USER, PASS, LIST) or the proxy's USER: a line break would start a
  // second command. Filled from a paste or an imported site, they can hold one.
  const struct {
    QLineEdit* Edit;
    QWidget* Sheet;
    const char* Problem;  // %1: what it contains ("a line break")
  } fields[] = {
      {HostNameEdit, LoginSheet, QT_TR_NOOP("The host name cannot be used: it contains %1.")},
      {UserNameEdit, LoginSheet, QT_TR_NOOP("The user name cannot be used: it contains %1.")},
      {PasswordEdit, LoginSheet, QT_TR_NOOP("The password cannot be used: it contains %1.")},
      {ListOptionEdit, AdvancedSheet,
       QT_TR_NOOP("The LIST option cannot be used: it contains %1.")}};
  for (const auto& field : fields) {
    // LineBreakKind gives an empty text when the field has no line break; otherwise its text fills
    // %1. The fields are checked in order, and only the first offending one is reported, with its
    // page shown and the focus on it.
    const QString kind = LineBreakKind(field.Edit->text());
    if (kind.isEmpty()) continue;
    PageControl->setCurrentWidget(field.Sheet);
    // tr translates the QT_TR_NOOP text at run time, in this class's context.
    QMessageBox::warning(this, windowTitle(), tr(field.Problem).arg(kind));
    field.Edit->setFocus();
    return false;
  }
  return true;
}

void TSitePropertiesForm::CloseWith(int result) {
  // The name is checked first, then the fields sent to the server, then OnCloseQuery. Only when
  // all pass are the fields copied into the site, so a refused close leaves the record untouched.
  const QString problem = NameProblem();
  if (!problem.isEmpty()) {
    PageControl->setCurrentWidget(GeneralSheet);
    QMessageBox::warning(this, windowTitle(), problem);
    NameEdit->setFocus();
    return;
  }
  if (!FieldsCanBeSent()) return;
  if (OnCloseQuery && !OnCloseQuery()) return;
  StoreToSite();
  done(result);
}

void TSitePropertiesForm::StoreToSite() {
  m_site->HostName = HostNameEdit->text();
  m_site->Port = PortEdit->text().toInt();
  // An SFTP site keeps the FTP encryption it had, for a change back.
  switch (ProtocolComboBox->currentIndex()) {
    case pcSftp:
      m_site->Protocol = TRemoteProtocol::Sftp;
      break;
    case pcFtpExplicit:
      m_site->Protocol = TRemoteProtocol::Ftp;
      m_site->Encryption = ftpEncryptionExplicit;
      break;
    case pcFtpImplicit:
      m_site->Protocol = TRemoteProtocol::Ftp;
      m_site->Encryption = ftpEncryptionImplicit;
      break;
    default:
      m_site->Protocol = TRemoteProtocol::Ftp;
      m_site->Encryption =
          TlsIfOfferedCheckBox->isChecked() ? ftpEncryptionIfAvailable : ftpEncryptionNone;
      break;
  }
  m_site->UserName = UserNameEdit->text();
  m_site->Password = PasswordEdit->text();
  m_site->RememberLastVisitFolder = RememberLastVisitFolderCheckBox->isChecked();
  m_site->LoginRetry = LoginRetryUpDown->value();
  m_site->ReloginDelay = ReloginDelayUpDown->value();
  m_site->ResumeTransfer = ResumeTransferCheckBox->isChecked();
  m_site->PassiveMode = PassiveModeCheckBox->isChecked();
  // checkedId is -1 when no button is checked; std::max turns that into type 0.
  m_site->TransferType =
      static_cast<TFTPTransferType>(std::max(0, TransferTypeButtons->checkedId()));
  m_site->ListOption = ListOptionEdit->text();
  m_site->ServerTimeOffset = ServerTimeOffsetSpinBox->value();
  // A quick connect keeps the password place it had.
  if (m_site->QuickConnect) return;
  if (m_keyring != TKeyring::Missing) {
    // Also while the keyring has not answered yet: the keyring is always tried first.
    m_site->PasswordPlace = TPasswordPlace::Keyring;
  } else if (m_passwordEdited || m_placeChosen || m_placeBefore != TPasswordPlace::Keyring) {
    m_site->PasswordPlace = SavePasswordInFileRadioButton->isChecked()
                                ? TPasswordPlace::SettingsFile
                                : TPasswordPlace::Nowhere;
  }
  // Otherwise a site whose password is in the keyring stays so: changing its port where no
  // keyring answers (a remote login) must not cut it off from its entry.
}
