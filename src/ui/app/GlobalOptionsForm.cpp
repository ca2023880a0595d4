#include "ui/app/GlobalOptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common/ConnectionLogFile.h"
#include "core/common/PathHelpers.h"
#include "core/settings/GlobalOptions.h"
#include "ui/app/FontChooser.h"
#include "ui/app/UpdateCheck.h"
#include "ui/widgets/ColorPicker.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

QLineEdit* ReadOnlyEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setReadOnly(true);
  return edit;
}

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  bool first = true;
  for (QWidget* widget : widgets) {
    layout->addWidget(widget, first ? 1 : 0);
    first = false;
  }
  return row;
}

QVBoxLayout* Sheet(QTabWidget* tabs, const QString& caption, QWidget** sheetOut = nullptr) {
  auto* sheet = new QWidget;
  tabs->addTab(sheet, caption);
  if (sheetOut != nullptr) *sheetOut = sheet;
  return new QVBoxLayout(sheet);
}

}  // namespace

TGlobalOptionsForm::TGlobalOptionsForm(QWidget* owner, TGlobalOptions& options,
                                       RegistryStore& store)
    : QDialog(owner), m_options(options), m_store(store) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("GlobalOptionsForm"));
  setWindowTitle(QStringLiteral("Global Options"));
  setProperty("HelpContext", 1007);
  ApplyOptionsFont(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));

  // Appearance
  {
    QVBoxLayout* sheet = Sheet(PageControl, QStringLiteral("&Appearance"));
    auto* fonts = new QGroupBox(QStringLiteral("Fonts"));
    auto* fontForm = new QFormLayout(fonts);
    FontEdit = ReadOnlyEdit("FontEdit", fonts);
    FontSettingsButton =
        Button(QStringLiteral("Settings..."), QStringLiteral("FontSettingsButton"), fonts);
    fontForm->addRow(QStringLiteral("All Windows:"), Row(fonts, {FontEdit, FontSettingsButton}));
    auto* colors = new QGroupBox(QStringLiteral("Colors"));
    auto* colorForm = new QFormLayout(colors);
    ActiveBarColorBox = new TColorPicker(colors);
    ActiveBarColorBox->setObjectName(QStringLiteral("ActiveBarColorBox"));
    InactiveBarColorBox = new TColorPicker(colors);
    InactiveBarColorBox->setObjectName(QStringLiteral("InactiveBarColorBox"));
    colorForm->addRow(QStringLiteral("Active Bar Color:"), ActiveBarColorBox);
    colorForm->addRow(QStringLiteral("Inactive Bar Color:"), InactiveBarColorBox);
    sheet->addWidget(fonts);
    sheet->addWidget(colors);
    sheet->addStretch();
  }
  // FTP
  {
    QVBoxLayout* sheet = Sheet(PageControl, QStringLiteral("&FTP"));
    auto* auth = new QGroupBox(QStringLiteral("Authentication"));
    auto* authLayout = new QVBoxLayout(auth);
    EmailEdit = new QLineEdit(auth);
    EmailEdit->setObjectName(QStringLiteral("EmailEdit"));
    authLayout->addWidget(new QLabel(QStringLiteral("E-mail for Anonymous Login Password:")));
    authLayout->addWidget(EmailEdit);
    auto* transfer = new QGroupBox(QStringLiteral("Transfer"));
    auto* transferLayout = new QVBoxLayout(transfer);
    ASCIIFileExtsEdit = new QLineEdit(transfer);
    ASCIIFileExtsEdit->setObjectName(QStringLiteral("ASCIIFileExtsEdit"));
    TempDownloadFolderEdit = ReadOnlyEdit("TempDownloadFolderEdit", transfer);
    TempDownloadFolderButton =
        Button(QStringLiteral("Browse..."), QStringLiteral("TempDownloadFolderButton"), transfer);
    transferLayout->addWidget(new QLabel(QStringLiteral("ASCII File Extensions:")));
    transferLayout->addWidget(ASCIIFileExtsEdit);
    transferLayout->addWidget(new QLabel(QStringLiteral("Temporary Download Folder:")));
    transferLayout->addWidget(Row(transfer, {TempDownloadFolderEdit, TempDownloadFolderButton}));
    TargetExistsBox = new QComboBox(transfer);
    TargetExistsBox->setObjectName(QStringLiteral("TargetExistsBox"));
    for (const TTargetExistsChoice choice :
         {TTargetExistsChoice::Ask, TTargetExistsChoice::Overwrite,
          TTargetExistsChoice::OverwriteIfNewer, TTargetExistsChoice::OverwriteIfSizeDiffers,
          TTargetExistsChoice::Resume, TTargetExistsChoice::Rename, TTargetExistsChoice::Skip}) {
      TargetExistsBox->addItem(TargetExistsChoiceText(choice), int(choice));
    }
    auto* targetExistsLabel = new QLabel(QStringLiteral("When the target &exists:"), transfer);
    targetExistsLabel->setBuddy(TargetExistsBox);
    transferLayout->addWidget(targetExistsLabel);
    transferLayout->addWidget(TargetExistsBox);
    VerifyHashesBox = new QCheckBox(
        QStringLiteral("&Verify each binary transfer by checksum where the server offers one"),
        transfer);
    VerifyHashesBox->setObjectName(QStringLiteral("VerifyHashesBox"));
    VerifyHashesBox->setToolTip(QStringLiteral(
        "After each binary download or upload, asks the server for the file's checksum (HASH, "
        "XSHA256 or XMD5) and compares it with the local file's. Costs the server a read of "
        "the whole file."));
    transferLayout->addWidget(VerifyHashesBox);
    QueueRetriesSpinBox = new QSpinBox(transfer);
    QueueRetriesSpinBox->setObjectName(QStringLiteral("QueueRetriesSpinBox"));
    QueueRetriesSpinBox->setRange(0, TGlobalOptions::kMaxQueueRetries);
    QueueRetriesSpinBox->setSpecialValueText(QStringLiteral("0 = none"));
    QueueRetriesSpinBox->setToolTip(QStringLiteral(
        "How often the queue tries an item again after a failure that may pass (a time-out, a "
        "cut connection, a busy server), after 2, 5, 15 seconds and longer. A refusal such as "
        "550 fails at once."));
    auto* queueRetriesLabel =
        new QLabel(QStringLiteral("Retries of a failed &queue item:"), transfer);
    queueRetriesLabel->setBuddy(QueueRetriesSpinBox);
    transferLayout->addWidget(Row(transfer, {queueRetriesLabel, QueueRetriesSpinBox}));
    QueueSpeedLimitSpinBox = new QSpinBox(transfer);
    QueueSpeedLimitSpinBox->setObjectName(QStringLiteral("QueueSpeedLimitSpinBox"));
    QueueSpeedLimitSpinBox->setRange(0, TGlobalOptions::kMaxQueueSpeedLimit);
    QueueSpeedLimitSpinBox->setSuffix(QStringLiteral(" KiB/s"));
    QueueSpeedLimitSpinBox->setSpecialValueText(QStringLiteral("0 = no limit"));
    QueueSpeedLimitSpinBox->setToolTip(QStringLiteral(
        "How many KiB a second the transfer queue carries, all its connections together; "
        "applies at once to running transfers. Server-to-server copies, the explorers' own "
        "transfers and the command line are not limited."));
    auto* queueSpeedLabel = new QLabel(QStringLiteral("&Speed limit of the queue:"), transfer);
    queueSpeedLabel->setBuddy(QueueSpeedLimitSpinBox);
    transferLayout->addWidget(Row(transfer, {queueSpeedLabel, QueueSpeedLimitSpinBox}));
    auto* connection = new QGroupBox(QStringLiteral("Connection"));
    auto* connectionForm = new QFormLayout(connection);
    TimeoutSpinBox = new QSpinBox(connection);
    TimeoutSpinBox->setObjectName(QStringLiteral("TimeoutSpinBox"));
    TimeoutSpinBox->setRange(0, TGlobalOptions::kMaxTimeout);
    TimeoutSpinBox->setSpecialValueText(QStringLiteral("0 = no limit"));
    TimeoutSpinBox->setToolTip(
        QStringLiteral("Seconds without any data from a server before a request gives up"));
    connectionForm->addRow(QStringLiteral("Timeout (seconds):"), TimeoutSpinBox);
    MaxListingSpinBox = new QSpinBox(connection);
    MaxListingSpinBox->setObjectName(QStringLiteral("MaxListingSpinBox"));
    MaxListingSpinBox->setRange(1, TGlobalOptions::kMaxListingMiBLimit);
    MaxListingSpinBox->setSuffix(QStringLiteral(" MiB"));
    MaxListingSpinBox->setToolTip(
        QStringLiteral("A folder listing larger than this fails instead of filling the memory"));
    auto* maxListingLabel = new QLabel(QStringLiteral("Largest folder &listing:"), connection);
    maxListingLabel->setBuddy(MaxListingSpinBox);
    connectionForm->addRow(maxListingLabel, MaxListingSpinBox);
    KeepAliveSpinBox = new QSpinBox(connection);
    KeepAliveSpinBox->setObjectName(QStringLiteral("KeepAliveSpinBox"));
    KeepAliveSpinBox->setRange(0, TGlobalOptions::kMaxKeepAliveSeconds);
    KeepAliveSpinBox->setSuffix(QStringLiteral(" s"));
    KeepAliveSpinBox->setSpecialValueText(QStringLiteral("Off"));
    KeepAliveSpinBox->setToolTip(QStringLiteral(
        "An explorer idle this long sends NOOP, so that the server does not close the "
        "connection; 0 turns it off"));
    auto* keepAliveLabel =
        new QLabel(QStringLiteral("&Keep idle connections alive every:"), connection);
    keepAliveLabel->setBuddy(KeepAliveSpinBox);
    connectionForm->addRow(keepAliveLabel, KeepAliveSpinBox);
    LogToFileCheckBox =
        new QCheckBox(QStringLiteral("&Write each connection's log to a file"), connection);
    LogToFileCheckBox->setObjectName(QStringLiteral("LogToFileCheckBox"));
    LogToFileCheckBox->setToolTip(
        QStringLiteral("One file per connection in %1 (passwords are not written)")
            .arg(QDir::toNativeSeparators(TConnectionLogFile::Folder())));
    connectionForm->addRow(LogToFileCheckBox);
    CheckForUpdatesCheckBox =
        new QCheckBox(QStringLiteral("Check for a &new version at start"), connection);
    CheckForUpdatesCheckBox->setObjectName(QStringLiteral("CheckForUpdatesCheckBox"));
    connectionForm->addRow(CheckForUpdatesCheckBox);
    CheckForUpdatesCheckBox->setVisible(TUpdateCheck::BuiltIn());
    sheet->addWidget(auth);
    sheet->addWidget(transfer);
    sheet->addWidget(connection);
    sheet->addStretch();
  }
  // Feedback
  {
    QVBoxLayout* sheet = Sheet(PageControl, QStringLiteral("Feed&back"));
    auto* sounds = new QGroupBox(QStringLiteral("Sounds"));
    auto* form = new QFormLayout(sounds);
    const auto soundRow = [this, sounds, form](const QString& label, const char* name,
                                               QLineEdit*& edit, QPushButton*& play) {
      edit = ReadOnlyEdit(name, sounds);
      auto* browse = Button(QStringLiteral("Browse..."),
                            QLatin1String(name) + QStringLiteral("BrowseButton"), sounds);
      play =
          Button(QStringLiteral(">"), QLatin1String(name) + QStringLiteral("PlayButton"), sounds);
      play->setFixedWidth(play->fontMetrics().horizontalAdvance(QStringLiteral(">")) + 24);
      form->addRow(label, Row(sounds, {edit, browse, play}));
      QLineEdit* field = edit;
      connect(browse, &QPushButton::clicked, this, [this, field] { ChooseSound(field); });
      connect(play, &QPushButton::clicked, this,
              [field] { DesktopServices::PlaySoundFile(field->text()); });
    };
    soundRow(QStringLiteral("When Logged in:"), "LoggedinWavEdit", LoggedinWavEdit,
             LoggedinWavPlayButton);
    soundRow(QStringLiteral("When Error Occurred:"), "ErrorWavEdit", ErrorWavEdit,
             ErrorWavPlayButton);
    soundRow(QStringLiteral("When Transfer Done:"), "TransferDoneWavEdit", TransferDoneWavEdit,
             TransferDoneWavPlayButton);
    sheet->addWidget(sounds);
    sheet->addStretch();
  }
  // Tools
  {
    QVBoxLayout* sheet = Sheet(PageControl, QStringLiteral("&Tools"));
    auto* apps = new QGroupBox(QStringLiteral("Applications"));
    auto* form = new QFormLayout(apps);
    const auto appRow = [this, apps, form](const QString& label, const char* name,
                                           QLineEdit*& edit) {
      edit = ReadOnlyEdit(name, apps);
      auto* browse = Button(QStringLiteral("Browse..."),
                            QLatin1String(name) + QStringLiteral("BrowseButton"), apps);
      form->addRow(label, Row(apps, {edit, browse}));
      QLineEdit* field = edit;
      connect(browse, &QPushButton::clicked, this, [this, field] { ChooseProgram(field); });
    };
    appRow(QStringLiteral("Ping:"), "PingAppEdit", PingAppEdit);
    appRow(QStringLiteral("Telnet:"), "TelnetAppEdit", TelnetAppEdit);
    sheet->addWidget(apps);
    sheet->addStretch();
  }
  // Proxy
  {
    QVBoxLayout* sheet = Sheet(PageControl, QStringLiteral("Pro&xy"));
    auto* proxy = new QGroupBox(QStringLiteral("FTP Proxy"));
    auto* form = new QFormLayout(proxy);
    FTPProxyTypeBox = new QComboBox(proxy);
    FTPProxyTypeBox->setObjectName(QStringLiteral("FTPProxyTypeBox"));
    FTPProxyTypeBox->addItems({QStringLiteral("None"), QStringLiteral("User with no login")});
    FTPProxyServerEdit = new QLineEdit(proxy);
    FTPProxyServerEdit->setObjectName(QStringLiteral("FTPProxyServerEdit"));
    FTPProxyPortEdit = new QLineEdit(proxy);
    FTPProxyPortEdit->setObjectName(QStringLiteral("FTPProxyPortEdit"));
    form->addRow(QStringLiteral("Type:"), FTPProxyTypeBox);
    form->addRow(QStringLiteral("Server:"), FTPProxyServerEdit);
    form->addRow(QStringLiteral("Port:"), FTPProxyPortEdit);
    sheet->addWidget(proxy);
    sheet->addStretch();
  }

  OkButton = new QPushButton(QStringLiteral("&OK"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addLayout(buttons);

  connect(FontSettingsButton, &QPushButton::clicked, this, &TGlobalOptionsForm::ChooseFont);
  connect(TempDownloadFolderButton, &QPushButton::clicked, this, &TGlobalOptionsForm::ChooseFolder);
  connect(FTPProxyTypeBox, &QComboBox::currentIndexChanged, this, &TGlobalOptionsForm::ProxyRule);
  connect(OkButton, &QPushButton::clicked, this, &TGlobalOptionsForm::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  FillFromOptions();
  resize(sizeHint().expandedTo(QSize(440, 330)));
  TWindowPlacement::CentreOnScreen(this);
}

void TGlobalOptionsForm::FillFromOptions() {
  // A face that is not installed here ("Tahoma") shows as the desktop font it falls back to.
  SetChosenFont(FontFor(m_options.FontName, m_options.FontSize).family(), m_options.FontSize);
  ActiveBarColorBox->SetColor(m_options.ActiveBarColor);
  InactiveBarColorBox->SetColor(m_options.InactiveBarColor);
  EmailEdit->setText(m_options.Email);
  ASCIIFileExtsEdit->setText(m_options.ASCIIFileExtsText());
  TempDownloadFolderEdit->setText(m_options.TempDownloadFolder);
  TimeoutSpinBox->setValue(m_options.Timeout);
  KeepAliveSpinBox->setValue(m_options.KeepAliveSeconds);
  LogToFileCheckBox->setChecked(m_options.LogToFile);
  MaxListingSpinBox->setValue(m_options.MaxListingMiB);
  VerifyHashesBox->setChecked(m_options.VerifyHashes);
  QueueRetriesSpinBox->setValue(m_options.QueueRetries);
  QueueSpeedLimitSpinBox->setValue(m_options.QueueSpeedLimit);
  // A choice the box does not offer (Fail, from the command line's words) shows as Ask.
  TargetExistsBox->setCurrentIndex(qMax(0, TargetExistsBox->findData(int(m_options.TargetExists))));
  CheckForUpdatesCheckBox->setChecked(m_options.CheckForUpdates);
  LoggedinWavEdit->setText(m_options.LoggedinWav);
  ErrorWavEdit->setText(m_options.ErrorWav);
  TransferDoneWavEdit->setText(m_options.TransferDoneWav);
  PingAppEdit->setText(m_options.PingApp);
  TelnetAppEdit->setText(m_options.TelnetApp);
  FTPProxyTypeBox->setCurrentIndex(m_options.FTPProxyType == 0 ? 0 : 1);
  FTPProxyServerEdit->setText(m_options.FTPProxyServer);
  FTPProxyPortEdit->setText(QString::number(m_options.FTPProxyPort));
  ProxyRule();
}

void TGlobalOptionsForm::SetChosenFont(const QString& family, int pointSize) {
  m_fontName = family;
  m_fontSize = pointSize;
  FontEdit->setText(QStringLiteral("%1, %2 pt").arg(family).arg(pointSize));
}

void TGlobalOptionsForm::ProxyRule() {
  const bool proxy = FTPProxyTypeBox->currentIndex() != 0;
  FTPProxyServerEdit->setEnabled(proxy);
  FTPProxyPortEdit->setEnabled(proxy);
}

void TGlobalOptionsForm::ChooseFont() {
  TFontChooser chooser(this, m_fontName, m_fontSize);
  if (chooser.exec() == QDialog::Accepted) SetChosenFont(chooser.Family(), chooser.PointSize());
}

void TGlobalOptionsForm::ChooseFolder() {
  const QString folder = QFileDialog::getExistingDirectory(
      this, QStringLiteral("Select a folder where downloaded temporary files are stored:"),
      TempDownloadFolderEdit->text());
  if (!folder.isEmpty()) TempDownloadFolderEdit->setText(WithTrailingBackslash(folder));
}

void TGlobalOptionsForm::ChooseSound(QLineEdit* edit) {
  const QString start = DesktopServices::ResolveDataFile(edit->text());
  const QString file =
      QFileDialog::getOpenFileName(this, QString(), start, QStringLiteral("Wave File (*.wav)"));
  if (!file.isEmpty()) edit->setText(file);
}

void TGlobalOptionsForm::ChooseProgram(QLineEdit* edit) {
  QFileDialog dialog(this);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setFilter(QDir::Files | QDir::Executable | QDir::AllDirs | QDir::NoDotAndDotDot);
  dialog.setDirectory(QStringLiteral("/usr/bin"));
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    edit->setText(dialog.selectedFiles().constFirst());
  }
}

void TGlobalOptionsForm::OkButtonClick() {
  // Checked before anything is stored, so a bad port changes nothing at all.
  bool portOk = false;
  const int port = FTPProxyPortEdit->text().trimmed().toInt(&portOk);
  if (!portOk) {
    PageControl->setCurrentIndex(4);
    QMessageBox::critical(
        this, windowTitle(),
        QStringLiteral("'%1' is not a valid integer value.").arg(FTPProxyPortEdit->text()));
    FTPProxyPortEdit->setFocus();
    return;
  }
  m_options.FontName = m_fontName;
  m_options.FontSize = m_fontSize;
  m_options.ActiveBarColor = ActiveBarColorBox->Color();
  m_options.InactiveBarColor = InactiveBarColorBox->Color();
  m_options.Email = EmailEdit->text();
  m_options.SetASCIIFileExts(TGlobalOptions::ParseASCIIFileExts(ASCIIFileExtsEdit->text()));
  m_options.TempDownloadFolder = TempDownloadFolderEdit->text();
  m_options.Timeout = TimeoutSpinBox->value();
  m_options.KeepAliveSeconds = KeepAliveSpinBox->value();
  m_options.LogToFile = LogToFileCheckBox->isChecked();
  m_options.MaxListingMiB = MaxListingSpinBox->value();
  m_options.VerifyHashes = VerifyHashesBox->isChecked();
  m_options.QueueRetries = QueueRetriesSpinBox->value();
  m_options.QueueSpeedLimit = QueueSpeedLimitSpinBox->value();
  m_options.TargetExists = TTargetExistsChoice(TargetExistsBox->currentData().toInt());
  m_options.CheckForUpdates = CheckForUpdatesCheckBox->isChecked();
  m_options.LoggedinWav = LoggedinWavEdit->text();
  m_options.ErrorWav = ErrorWavEdit->text();
  m_options.TransferDoneWav = TransferDoneWavEdit->text();
  m_options.PingApp = PingAppEdit->text();
  m_options.TelnetApp = TelnetAppEdit->text();
  m_options.FTPProxyType = FTPProxyTypeBox->currentIndex();
  m_options.FTPProxyServer = FTPProxyServerEdit->text();
  m_options.FTPProxyPort = port;
  m_options.SaveGlobalOptions(m_store);
  accept();
}
