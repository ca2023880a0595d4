/*
 * Builds and runs the Global Options dialog, a tabbed editor for the TGlobalOptions it is given.
 * The constructor lays out five sheets (Appearance, FTP, Feedback, Tools, Proxy) and wires the
 * browse, play, font and proxy controls; FillFromOptions then copies every option into the
 * widgets. The chosen face and size are kept in m_fontName and m_fontSize apart from the widgets,
 * because the font edit only shows text: ChooseFont and SetChosenFont change them, and ShowFont
 * displays them. Nothing is written back until OkButtonClick checks the proxy port, copies every
 * widget into the options and saves them through the store; Cancel leaves the options as they
 * were.
 */
#include "ui/app/GlobalOptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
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
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// Read-only edits hold values that are picked through Browse or the font dialog, never typed; the
// name becomes the object name.
QLineEdit* ReadOnlyEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setReadOnly(true);
  return edit;
}

// With auto-default off, a focused Browse or play button does not become the default, so Enter
// still reaches the default OK button.
QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

// Screen readers name a field after its label only where both share a parent; a field put in
// a row with its buttons would go unnamed, so the label's text is its name.
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  QString name = text;
  // Example: 'All &Windows:' becomes the accessible name 'All Windows'; only one trailing colon is
  // chopped.
  name.remove(QLatin1Char('&'));
  if (name.endsWith(QLatin1Char(':'))) name.chop(1);
  buddy->setAccessibleName(name);
  return label;
}

// The first widget takes all spare width (stretch 1) and the rest keep their size hint; zero
// margins line the row up with the form's other fields.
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

// The sheet is created without a parent and addTab reparents it into the tab widget. sheetOut,
// when given, receives the sheet, and the returned layout is already installed on it.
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
  setWindowTitle(tr("Global Options"));
  setProperty("HelpContext", 1007);
  ApplyOptionsFont(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));

  // Appearance
  {
    QVBoxLayout* sheet = Sheet(PageControl, tr("&Appearance"));
    // The group boxes start without a parent; adding them to the sheet's layout at the end of the
    // block reparents them onto the sheet.
    auto* fonts = new QGroupBox(tr("Fonts"));
    auto* fontForm = new QFormLayout(fonts);
    DesktopFontCheckBox = new QCheckBox(tr("Use the &desktop's font"), fonts);
    DesktopFontCheckBox->setObjectName(QStringLiteral("DesktopFontCheckBox"));
    DesktopFontCheckBox->setToolTip(
        tr("Every window takes the font of the desktop's settings; turn it off to choose a "
           "face and size for this program"));
    FontEdit = ReadOnlyEdit("FontEdit", fonts);
    FontSettingsButton = Button(tr("&Settings..."), QStringLiteral("FontSettingsButton"), fonts);
    fontForm->addRow(DesktopFontCheckBox);
    // The label gives FontEdit its accessible name, since the edit sits in a row widget beside its
    // button.
    fontForm->addRow(BuddyLabel(tr("All &Windows:"), FontEdit, fonts),
                     Row(fonts, {FontEdit, FontSettingsButton}));
    auto* colors = new QGroupBox(tr("Colors"));
    auto* colorForm = new QFormLayout(colors);
    ActiveBarColorBox = new TColorPicker(colors);
    ActiveBarColorBox->setObjectName(QStringLiteral("ActiveBarColorBox"));
    InactiveBarColorBox = new TColorPicker(colors);
    InactiveBarColorBox->setObjectName(QStringLiteral("InactiveBarColorBox"));
    colorForm->addRow(BuddyLabel(tr("Act&ive Bar Color:"), ActiveBarColorBox, colors),
                      ActiveBarColorBox);
    colorForm->addRow(BuddyLabel(tr("I&nactive Bar Color:"), InactiveBarColorBox, colors),
                      InactiveBarColorBox);
    sheet->addWidget(fonts);
    sheet->addWidget(colors);
    sheet->addStretch();
  }
  // FTP
  {
    QVBoxLayout* sheet = Sheet(PageControl, tr("&FTP"));
    auto* auth = new QGroupBox(tr("Authentication"));
    auto* authLayout = new QVBoxLayout(auth);
    EmailEdit = new QLineEdit(auth);
    EmailEdit->setObjectName(QStringLiteral("EmailEdit"));
    authLayout->addWidget(BuddyLabel(tr("E-&mail for Anonymous Login Password:"), EmailEdit, auth));
    authLayout->addWidget(EmailEdit);
    auto* transfer = new QGroupBox(tr("Transfer"));
    auto* transferLayout = new QVBoxLayout(transfer);
    ASCIIFileExtsEdit = new QLineEdit(transfer);
    ASCIIFileExtsEdit->setObjectName(QStringLiteral("ASCIIFileExtsEdit"));
    // The folder is only set through Browse, where ChooseFolder passes the picked folder through
    // WithTrailingBackslash first.
    TempDownloadFolderEdit = ReadOnlyEdit("TempDownloadFolderEdit", transfer);
    TempDownloadFolderButton =
        Button(tr("Browse..."), QStringLiteral("TempDownloadFolderButton"), transfer);
    // The caption 'Browse...' alone does not say what is browsed for, so the button gets a fuller
    // accessible name.
    TempDownloadFolderButton->setAccessibleName(tr("Browse for the temporary download folder"));
    transferLayout->addWidget(
        BuddyLabel(tr("ASC&II File Extensions:"), ASCIIFileExtsEdit, transfer));
    transferLayout->addWidget(ASCIIFileExtsEdit);
    transferLayout->addWidget(
        BuddyLabel(tr("Tem&porary Download Folder:"), TempDownloadFolderEdit, transfer));
    transferLayout->addWidget(Row(transfer, {TempDownloadFolderEdit, TempDownloadFolderButton}));
    TargetExistsBox = new QComboBox(transfer);
    TargetExistsBox->setObjectName(QStringLiteral("TargetExistsBox"));
    // Each item stores its choice's enum value as item data, so the order shown need not follow
    // the enum; FillFromOptions and OkButtonClick go by that data, not by the index.
    for (const TTargetExistsChoice choice :
         {TTargetExistsChoice::Ask, TTargetExistsChoice::Overwrite,
          TTargetExistsChoice::OverwriteIfNewer, TTargetExistsChoice::OverwriteIfSizeDiffers,
          TTargetExistsChoice::Resume, TTargetExistsChoice::Rename, TTargetExistsChoice::Skip}) {
      TargetExistsBox->addItem(TargetExistsChoiceText(choice), int(choice));
    }
    // A plain buddy label is enough here: label and box both sit directly in the transfer group.
    auto* targetExistsLabel = new QLabel(tr("When the target &exists:"), transfer);
    targetExistsLabel->setBuddy(TargetExistsBox);
    transferLayout->addWidget(targetExistsLabel);
    transferLayout->addWidget(TargetExistsBox);
    VerifyHashesBox = new QCheckBox(
        tr("&Verify each binary transfer by checksum where the server offers one"), transfer);
    VerifyHashesBox->setObjectName(QStringLiteral("VerifyHashesBox"));
    VerifyHashesBox->setToolTip(
        tr("After each binary download or upload, asks the server for the file's checksum (HASH, "
           "XSHA256 or XMD5) and compares it with the local file's. Costs the server a read of "
           "the whole file."));
    transferLayout->addWidget(VerifyHashesBox);
    QueueRetriesSpinBox = new QSpinBox(transfer);
    QueueRetriesSpinBox->setObjectName(QStringLiteral("QueueRetriesSpinBox"));
    // The special value text replaces the minimum 0 in the display, so 0 reads as '0 = none'.
    QueueRetriesSpinBox->setRange(0, TGlobalOptions::kMaxQueueRetries);
    QueueRetriesSpinBox->setSpecialValueText(tr("0 = none"));
    QueueRetriesSpinBox->setToolTip(
        tr("How often the queue tries an item again after a failure that may pass (a time-out, a "
           "cut connection, a busy server), after 2, 5, 15 seconds and longer. A refusal such as "
           "550 fails at once."));
    auto* queueRetriesLabel = new QLabel(tr("Retries of a failed &queue item:"), transfer);
    queueRetriesLabel->setBuddy(QueueRetriesSpinBox);
    transferLayout->addWidget(Row(transfer, {queueRetriesLabel, QueueRetriesSpinBox}));
    QueueSpeedLimitSpinBox = new QSpinBox(transfer);
    QueueSpeedLimitSpinBox->setObjectName(QStringLiteral("QueueSpeedLimitSpinBox"));
    // As with the retries, the minimum 0 shows as its special text; other values show with the '
    // KiB/s' suffix.
    QueueSpeedLimitSpinBox->setRange(0, TGlobalOptions::kMaxQueueSpeedLimit);
    QueueSpeedLimitSpinBox->setSuffix(tr(" KiB/s"));
    QueueSpeedLimitSpinBox->setSpecialValueText(tr("0 = no limit"));
    QueueSpeedLimitSpinBox->setToolTip(
        tr("How many KiB a second the transfer queue carries, all its connections together; "
           "applies at once to running transfers. Server-to-server copies, the explorers' own "
           "transfers and the command line are not limited."));
    auto* queueSpeedLabel = new QLabel(tr("&Speed limit of the queue:"), transfer);
    queueSpeedLabel->setBuddy(QueueSpeedLimitSpinBox);
    transferLayout->addWidget(Row(transfer, {queueSpeedLabel, QueueSpeedLimitSpinBox}));
    auto* connection = new QGroupBox(tr("Connection"));
    auto* connectionForm = new QFormLayout(connection);
    TimeoutSpinBox = new QSpinBox(connection);
    TimeoutSpinBox->setObjectName(QStringLiteral("TimeoutSpinBox"));
    TimeoutSpinBox->setRange(0, TGlobalOptions::kMaxTimeout);
    TimeoutSpinBox->setSpecialValueText(tr("0 = no limit"));
    TimeoutSpinBox->setToolTip(
        tr("Seconds without any data from a server before a request gives up"));
    connectionForm->addRow(BuddyLabel(tr("Timeo&ut (seconds):"), TimeoutSpinBox, connection),
                           TimeoutSpinBox);
    MaxListingSpinBox = new QSpinBox(connection);
    MaxListingSpinBox->setObjectName(QStringLiteral("MaxListingSpinBox"));
    // The range starts at 1 and has no special text, so the listing limit cannot be turned off.
    MaxListingSpinBox->setRange(1, TGlobalOptions::kMaxListingMiBLimit);
    MaxListingSpinBox->setSuffix(tr(" MiB"));
    MaxListingSpinBox->setToolTip(
        tr("A folder listing larger than this fails instead of filling the memory"));
    auto* maxListingLabel = new QLabel(tr("Largest folder &listing:"), connection);
    maxListingLabel->setBuddy(MaxListingSpinBox);
    connectionForm->addRow(maxListingLabel, MaxListingSpinBox);
    KeepAliveSpinBox = new QSpinBox(connection);
    KeepAliveSpinBox->setObjectName(QStringLiteral("KeepAliveSpinBox"));
    // 0 shows as 'Off' and turns the keep-alive off; other values show with the ' s' suffix.
    KeepAliveSpinBox->setRange(0, TGlobalOptions::kMaxKeepAliveSeconds);
    KeepAliveSpinBox->setSuffix(tr(" s"));
    KeepAliveSpinBox->setSpecialValueText(tr("Off"));
    KeepAliveSpinBox->setToolTip(
        tr("An explorer idle this long sends NOOP, so that the server does not close the "
           "connection; 0 turns it off"));
    auto* keepAliveLabel = new QLabel(tr("&Keep idle connections alive every:"), connection);
    keepAliveLabel->setBuddy(KeepAliveSpinBox);
    connectionForm->addRow(keepAliveLabel, KeepAliveSpinBox);
    LogToFileCheckBox = new QCheckBox(tr("&Write each connection's log to a file"), connection);
    LogToFileCheckBox->setObjectName(QStringLiteral("LogToFileCheckBox"));
    // The tooltip names the log folder in native separators as it is when the dialog is built.
    LogToFileCheckBox->setToolTip(tr("One file per connection in %1 (passwords are not written)")
                                      .arg(QDir::toNativeSeparators(TConnectionLogFile::Folder())));
    connectionForm->addRow(LogToFileCheckBox);
    CheckForUpdatesCheckBox = new QCheckBox(tr("Check for a &new version at start"), connection);
    CheckForUpdatesCheckBox->setObjectName(QStringLiteral("CheckForUpdatesCheckBox"));
    connectionForm->addRow(CheckForUpdatesCheckBox);
    // When the update check is not built in, the box is hidden but its value is still loaded and
    // saved like the others.
    CheckForUpdatesCheckBox->setVisible(TUpdateCheck::BuiltIn());
    sheet->addWidget(auth);
    sheet->addWidget(transfer);
    sheet->addWidget(connection);
    sheet->addStretch();
  }
  // Feedback
  {
    QVBoxLayout* sheet = Sheet(PageControl, tr("Feed&back"));
    auto* sounds = new QGroupBox(tr("Sounds"));
    auto* form = new QFormLayout(sounds);
    // soundRow builds one labelled row of a read-only path, a Browse button and a play button, and
    // stores the new edit and play button through the reference parameters, so the members are set
    // once it returns.
    const auto soundRow = [this, sounds, form](const QString& label, const char* name,
                                               QLineEdit*& edit, QPushButton*& play) {
      edit = ReadOnlyEdit(name, sounds);
      auto* caption = BuddyLabel(label, edit, sounds);
      // All '&' and ':' characters are stripped for the buttons' accessible names; 'When &Logged
      // in:' gives 'When Logged in'.
      const QString what = QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':'));
      auto* browse =
          Button(tr("Browse..."), QLatin1String(name) + QStringLiteral("BrowseButton"), sounds);
      browse->setAccessibleName(tr("Browse for the sound: %1").arg(what));
      play =
          Button(QStringLiteral(">"), QLatin1String(name) + QStringLiteral("PlayButton"), sounds);
      // The width is the advance of the '>' glyph plus 24 pixels, which keeps the play button
      // narrow at any font size.
      play->setFixedWidth(play->fontMetrics().horizontalAdvance(QStringLiteral(">")) + 24);
      play->setAccessibleName(tr("Play the sound: %1").arg(what));
      play->setToolTip(tr("Play"));
      form->addRow(caption, Row(sounds, {edit, browse, play}));
      // The lambdas keep the edit pointer itself; the play button plays whatever path the edit
      // holds at click time, including a choice not yet saved.
      QLineEdit* field = edit;
      connect(browse, &QPushButton::clicked, this, [this, field] { ChooseSound(field); });
      connect(play, &QPushButton::clicked, this,
              [field] { DesktopServices::PlaySoundFile(field->text()); });
    };
    soundRow(tr("When &Logged in:"), "LoggedinWavEdit", LoggedinWavEdit, LoggedinWavPlayButton);
    soundRow(tr("When &Error Occurred:"), "ErrorWavEdit", ErrorWavEdit, ErrorWavPlayButton);
    soundRow(tr("When T&ransfer Done:"), "TransferDoneWavEdit", TransferDoneWavEdit,
             TransferDoneWavPlayButton);
    sheet->addWidget(sounds);
    sheet->addStretch();
  }
  // Tools
  {
    QVBoxLayout* sheet = Sheet(PageControl, tr("&Tools"));
    auto* apps = new QGroupBox(tr("Applications"));
    auto* form = new QFormLayout(apps);
    // appRow builds the same kind of row as soundRow, without a play button, and stores the new
    // edit through its reference parameter.
    const auto appRow = [this, apps, form](const QString& label, const char* name,
                                           QLineEdit*& edit) {
      edit = ReadOnlyEdit(name, apps);
      auto* caption = BuddyLabel(label, edit, apps);
      auto* browse =
          Button(tr("Browse..."), QLatin1String(name) + QStringLiteral("BrowseButton"), apps);
      browse->setAccessibleName(
          tr("Browse for the program: %1")
              .arg(QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':'))));
      form->addRow(caption, Row(apps, {edit, browse}));
      QLineEdit* field = edit;
      connect(browse, &QPushButton::clicked, this, [this, field] { ChooseProgram(field); });
    };
    appRow(tr("&Ping:"), "PingAppEdit", PingAppEdit);
    appRow(tr("T&elnet:"), "TelnetAppEdit", TelnetAppEdit);
    sheet->addWidget(apps);
    sheet->addStretch();
  }
  // Proxy
  {
    QVBoxLayout* sheet = Sheet(PageControl, tr("Pro&xy"));
    auto* proxy = new QGroupBox(tr("FTP Proxy"));
    auto* form = new QFormLayout(proxy);
    FTPProxyTypeBox = new QComboBox(proxy);
    FTPProxyTypeBox->setObjectName(QStringLiteral("FTPProxyTypeBox"));
    // Only two types are offered; the combo's index is the type that OkButtonClick stores.
    FTPProxyTypeBox->addItems({tr("None"), tr("User with no login")});
    FTPProxyServerEdit = new QLineEdit(proxy);
    FTPProxyServerEdit->setObjectName(QStringLiteral("FTPProxyServerEdit"));
    FTPProxyPortEdit = new QLineEdit(proxy);
    FTPProxyPortEdit->setObjectName(QStringLiteral("FTPProxyPortEdit"));
    form->addRow(BuddyLabel(tr("T&ype:"), FTPProxyTypeBox, proxy), FTPProxyTypeBox);
    form->addRow(BuddyLabel(tr("&Server:"), FTPProxyServerEdit, proxy), FTPProxyServerEdit);
    form->addRow(BuddyLabel(tr("&Port:"), FTPProxyPortEdit, proxy), FTPProxyPortEdit);
    sheet->addWidget(proxy);
    sheet->addStretch();
  }

  OkButton = new QPushButton(tr("&OK"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("&Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addLayout(buttons);

  connect(FontSettingsButton, &QPushButton::clicked, this, &TGlobalOptionsForm::ChooseFont);
  connect(DesktopFontCheckBox, &QCheckBox::toggled, this, &TGlobalOptionsForm::DesktopFontToggled);
  connect(TempDownloadFolderButton, &QPushButton::clicked, this, &TGlobalOptionsForm::ChooseFolder);
  // ProxyRule runs on each index change, so the server and port fields are enabled only while a
  // proxy is chosen.
  connect(FTPProxyTypeBox, &QComboBox::currentIndexChanged, this, &TGlobalOptionsForm::ProxyRule);
  connect(OkButton, &QPushButton::clicked, this, &TGlobalOptionsForm::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // Filling comes after the connections, so toggles and index changes made while filling run their
  // handlers. A value equal to a widget's starting state sends no signal, which is why
  // FillFromOptions also calls DesktopFontToggled and ProxyRule itself.
  FillFromOptions();
  // The dialog is at least 440x330, or larger when its content asks for more.
  resize(sizeHint().expandedTo(QSize(440, 330)));
  TWindowPlacement::CentreOnScreen(this);
}

void TGlobalOptionsForm::FillFromOptions() {
  // A face that is not installed here shows as the desktop's face it falls back to.
  const QFont font = FontFor(m_options.FontName, m_options.FontSize);
  // QFontInfo gives the face and size actually resolved; these are what ChooseFont starts from and
  // what ShowFont shows for a custom font.
  m_fontName = QFontInfo(font).family();
  m_fontSize = QFontInfo(font).pointSize();
  // When there is no font override, the desktop's font is in use, so the box starts checked.
  DesktopFontCheckBox->setChecked(!m_options.HasFontOverride());
  DesktopFontToggled(DesktopFontCheckBox->isChecked());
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
  // Any non-zero stored type selects the single proxy entry, index 1.
  FTPProxyTypeBox->setCurrentIndex(m_options.FTPProxyType == 0 ? 0 : 1);
  FTPProxyServerEdit->setText(m_options.FTPProxyServer);
  // The port is shown as plain digits, so OkButtonClick can read it back unchanged; a stored 0
  // shows as '0'.
  FTPProxyPortEdit->setText(QString::number(m_options.FTPProxyPort));
  ProxyRule();
}

// ChooseFont is reachable only while the desktop box is unchecked, so unchecking it usually sends
// no signal; the explicit ShowFont refreshes the edit with the new choice.
void TGlobalOptionsForm::SetChosenFont(const QString& family, int pointSize) {
  m_fontName = family;
  m_fontSize = pointSize;
  DesktopFontCheckBox->setChecked(false);
  ShowFont();
}

// Settings is usable only for a custom font, and the edit switches between the desktop font and
// the kept custom choice.
void TGlobalOptionsForm::DesktopFontToggled(bool desktop) {
  FontSettingsButton->setEnabled(!desktop);
  ShowFont();
}

// The desktop branch shows the resolved desktop font each time and leaves m_fontName and
// m_fontSize alone, so unchecking the box brings back the last face chosen.
void TGlobalOptionsForm::ShowFont() {
  if (DesktopFontCheckBox->isChecked()) {
    const QFontInfo desktop(DesktopFont());
    FontEdit->setText(tr("%1, %2 pt").arg(desktop.family()).arg(desktop.pointSize()));
  } else {
    FontEdit->setText(tr("%1, %2 pt").arg(m_fontName).arg(m_fontSize));
  }
}

// Index 0 is 'None'; any other index enables the server and port fields.
void TGlobalOptionsForm::ProxyRule() {
  const bool proxy = FTPProxyTypeBox->currentIndex() != 0;
  FTPProxyServerEdit->setEnabled(proxy);
  FTPProxyPortEdit->setEnabled(proxy);
}

void TGlobalOptionsForm::ChooseFont() {
  // The chooser starts from the kept custom face and size, not from what the edit shows for the
  // desktop font.
  TFontChooser chooser(this, m_fontName, m_fontSize);
  if (chooser.exec() == QDialog::Accepted) SetChosenFont(chooser.Family(), chooser.PointSize());
}

void TGlobalOptionsForm::ChooseFolder() {
  // An empty result means the user cancelled, and the field then keeps its text.
  const QString folder = QFileDialog::getExistingDirectory(
      this, tr("Select a folder where downloaded temporary files are stored:"),
      TempDownloadFolderEdit->text());
  if (!folder.isEmpty()) TempDownloadFolderEdit->setText(WithTrailingBackslash(folder));
}

void TGlobalOptionsForm::ChooseSound(QLineEdit* edit) {
  // The file dialog starts at the current sound path as ResolveDataFile resolves it.
  const QString start = DesktopServices::ResolveDataFile(edit->text());
  const QString file =
      QFileDialog::getOpenFileName(this, QString(), start, tr("Wave File (*.wav)"));
  if (!file.isEmpty()) edit->setText(file);
}

void TGlobalOptionsForm::ChooseProgram(QLineEdit* edit) {
  QFileDialog dialog(this);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The filter lists executable files and all folders so that the user can still move between
  // folders; the '.' and '..' entries are left out.
  dialog.setFilter(QDir::Files | QDir::Executable | QDir::AllDirs | QDir::NoDotAndDotDot);
  // Browsing always starts in /usr/bin, whatever the field holds.
  dialog.setDirectory(QStringLiteral("/usr/bin"));
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    edit->setText(dialog.selectedFiles().constFirst());
  }
}

void TGlobalOptionsForm::OkButtonClick() {
  // Checked before anything is stored, so a bad port changes nothing at all.
  bool portOk = false;
  // toInt fails on empty or non-numeric text such as '' or '21a', while ' 2121 ' passes after
  // trimming.
  const int port = FTPProxyPortEdit->text().trimmed().toInt(&portOk);
  if (!portOk) {
    // Index 4 is the Proxy sheet, the fifth one added in the constructor; adding or reordering
    // sheets changes this index.
    PageControl->setCurrentIndex(4);
    QMessageBox::critical(this, windowTitle(),
                          tr("'%1' is not a valid integer value.").arg(FTPProxyPortEdit->text()));
    FTPProxyPortEdit->setFocus();
    return;
  }
  const bool desktopFont = DesktopFontCheckBox->isChecked();
  // The desktop choice is stored as an empty name and size 0; a custom choice stores the face and
  // size from the chooser, or those resolved when the dialog was filled.
  m_options.FontName = desktopFont ? QString() : m_fontName;
  m_options.FontSize = desktopFont ? 0 : m_fontSize;
  m_options.ActiveBarColor = ActiveBarColorBox->Color();
  m_options.InactiveBarColor = InactiveBarColorBox->Color();
  m_options.Email = EmailEdit->text();
  // The edit's text is parsed back into the extension list that the options hold, the reverse of
  // ASCIIFileExtsText in FillFromOptions.
  m_options.SetASCIIFileExts(TGlobalOptions::ParseASCIIFileExts(ASCIIFileExtsEdit->text()));
  m_options.TempDownloadFolder = TempDownloadFolderEdit->text();
  m_options.Timeout = TimeoutSpinBox->value();
  m_options.KeepAliveSeconds = KeepAliveSpinBox->value();
  m_options.LogToFile = LogToFileCheckBox->isChecked();
  m_options.MaxListingMiB = MaxListingSpinBox->value();
  m_options.VerifyHashes = VerifyHashesBox->isChecked();
  m_options.QueueRetries = QueueRetriesSpinBox->value();
  m_options.QueueSpeedLimit = QueueSpeedLimitSpinBox->value();
  // The item data holds the enum value, so the order of the box's items does not matter here.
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
  // The options are saved to the store given to the constructor before the dialog closes as
  // Accepted.
  m_options.SaveGlobalOptions(m_store);
  accept();
}
