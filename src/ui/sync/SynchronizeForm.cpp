/*
 * Runs the synchronize dialog: the user picks a local folder, a server folder and the rule,
 * Compare runs a TSyncWalk on the dialog's own client, and the rows it finds fill the preview,
 * where the user checks actions; Synchronize hands them to a TSyncCommit on the same client.
 * m_localRoot and m_remoteRoot hold the roots of the preview shown and are empty when there is
 * none. A change of choices, a failed or canceled walk and a canceled commit clear them together
 * with the preview, and Synchronize needs them set. While a walk or commit runs, the inputs are
 * disabled and Close turns into Cancel.
 */
#include "ui/sync/SynchronizeForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/client/ThreadedFTPClient.h"
#include "core/common/ControlChars.h"
#include "core/common/CountText.h"
#include "core/sync/RemoteTimeReader.h"
#include "ui/sync/SyncCommit.h"
#include "ui/sync/SyncPreviewModel.h"
#include "ui/widgets/ClientQuestions.h"
#include "ui/widgets/LocalExplorerLink.h"

TSynchronizeForm::TSynchronizeForm(const TSyncSides& sides, QWidget* parent)
    : QDialog(parent), m_sides(sides), m_client(std::make_unique<TThreadedFTPClient>()) {
  setObjectName(QStringLiteral("SynchronizeForm"));
  setWindowTitle(tr("Synchronize"));
  // Only the login is taken over; the rest is this dialog's own.
  if (sides.Login != nullptr) static_cast<TFTPClientProperties&>(*m_client) = LoginOf(*sides.Login);
  m_sides.Login = nullptr;  // copied; the window may close while the dialog is open
  // Its own connection asks its own questions; a key trusted once in the window came along.
  ClientQuestions::AnswerInWindow(*m_client, this);
  // The walk drives m_client; the dialog owns both.
  m_walk = std::make_unique<TSyncWalk>(*m_client);
  connect(m_walk.get(), &TSyncWalk::Progress, this, &TSynchronizeForm::WalkProgress);
  connect(m_walk.get(), &TSyncWalk::Finished, this, &TSynchronizeForm::WalkFinished);
  BuildLayout();
  LocalFolderEdit->setText(QDir::toNativeSeparators(sides.LocalFolder));
  // The field shows the folder through EscapedControls, while the exact string from the sides is
  // kept in the property below.
  RemoteFolderEdit->setText(EscapedControls(sides.RemoteFolder));
  // A folder name the server gave that cannot be typed back stays as it is until edited.
  RemoteFolderEdit->setProperty("vornaloRemote", sides.RemoteFolder);
  // Sets the first enabled state; the setText calls above emit no textEdited, so it is called
  // here.
  ChoicesChanged();
}

TSynchronizeForm::~TSynchronizeForm() {
  // The client first: it waits for its worker, which may still hold the walk's listing.
  m_client.reset();
}

void TSynchronizeForm::BuildLayout() {
  auto* form = new QFormLayout;
  LocalFolderEdit = new QLineEdit(this);
  LocalFolderEdit->setObjectName(QStringLiteral("LocalFolderEdit"));
  LocalFolderEdit->setAccessibleName(tr("Local folder"));
  BrowseButton = new QPushButton(tr("&Browse..."), this);
  BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
  BrowseButton->setAccessibleName(tr("Browse for the local folder"));
  auto* localRow = new QHBoxLayout;
  localRow->addWidget(LocalFolderEdit, 1);
  localRow->addWidget(BrowseButton);
  auto* localLabel = new QLabel(tr("&Local folder:"), this);
  localLabel->setBuddy(LocalFolderEdit);
  form->addRow(localLabel, localRow);

  RemoteFolderEdit = new QLineEdit(this);
  RemoteFolderEdit->setObjectName(QStringLiteral("RemoteFolderEdit"));
  RemoteFolderEdit->setAccessibleName(tr("Server folder"));
  auto* remoteLabel = new QLabel(tr("Server &folder:"), this);
  remoteLabel->setBuddy(RemoteFolderEdit);
  form->addRow(remoteLabel, RemoteFolderEdit);

  DirectionBox = new QComboBox(this);
  DirectionBox->setObjectName(QStringLiteral("DirectionBox"));
  DirectionBox->setAccessibleName(tr("Direction"));
  DirectionBox->addItem(tr("Upload to the server"), int(TSyncDirection::Upload));
  DirectionBox->addItem(tr("Download from the server"), int(TSyncDirection::Download));
  DirectionBox->addItem(tr("Both ways, newest wins"), int(TSyncDirection::Both));
  auto* directionLabel = new QLabel(tr("&Direction:"), this);
  directionLabel->setBuddy(DirectionBox);
  form->addRow(directionLabel, DirectionBox);

  CriterionBox = new QComboBox(this);
  CriterionBox->setObjectName(QStringLiteral("CriterionBox"));
  CriterionBox->setAccessibleName(tr("Different when"));
  CriterionBox->addItem(tr("Time"), int(TSyncCriterion::Time));
  CriterionBox->addItem(tr("Size"), int(TSyncCriterion::Size));
  CriterionBox->addItem(tr("Time or size"), int(TSyncCriterion::Either));
  // Index 2 is "Time or size", the default criterion.
  CriterionBox->setCurrentIndex(2);
  auto* criterionLabel = new QLabel(tr("Different &when:"), this);
  criterionLabel->setBuddy(CriterionBox);
  form->addRow(criterionLabel, CriterionBox);

  OnlyNewerCheck = new QCheckBox(tr("&Only replace older files"), this);
  OnlyNewerCheck->setObjectName(QStringLiteral("OnlyNewerCheck"));
  OnlyNewerCheck->setChecked(true);
  DeleteExtraCheck = new QCheckBox(tr("D&elete files that are not on the source"), this);
  DeleteExtraCheck->setObjectName(QStringLiteral("DeleteExtraCheck"));
  form->addRow(OnlyNewerCheck);
  form->addRow(DeleteExtraCheck);

  IncludeEdit = new QLineEdit(this);
  IncludeEdit->setObjectName(QStringLiteral("IncludeEdit"));
  IncludeEdit->setAccessibleName(tr("Include masks"));
  IncludeEdit->setPlaceholderText(tr("all files; for example *.html;*.css"));
  auto* includeLabel = new QLabel(tr("&Include:"), this);
  includeLabel->setBuddy(IncludeEdit);
  form->addRow(includeLabel, IncludeEdit);
  ExcludeEdit = new QLineEdit(this);
  ExcludeEdit->setObjectName(QStringLiteral("ExcludeEdit"));
  ExcludeEdit->setAccessibleName(tr("Exclude masks"));
  ExcludeEdit->setPlaceholderText(tr("nothing; for example *.bak;.git"));
  auto* excludeLabel = new QLabel(tr("E&xclude:"), this);
  excludeLabel->setBuddy(ExcludeEdit);
  form->addRow(excludeLabel, ExcludeEdit);

  CompareButton = new QPushButton(tr("&Compare"), this);
  CompareButton->setObjectName(QStringLiteral("CompareButton"));
  CompareButton->setAccessibleName(tr("Compare"));
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  StatusLabel->setWordWrap(true);
  auto* compareRow = new QHBoxLayout;
  compareRow->addWidget(CompareButton);
  compareRow->addWidget(StatusLabel, 1);

  Preview = new TSyncPreviewModel(this);
  PreviewView = new QTreeView(this);
  PreviewView->setObjectName(QStringLiteral("PreviewView"));
  PreviewView->setAccessibleName(tr("Actions"));
  PreviewView->setRootIsDecorated(false);
  PreviewView->setUniformRowHeights(true);
  PreviewView->setModel(Preview);
  PreviewView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The path column takes the spare width; the other columns fit their contents.
  PreviewView->header()->setSectionResizeMode(TSyncPreviewModel::colPath, QHeaderView::Stretch);
  PreviewView->header()->setStretchLastSection(false);
  SummaryLabel = new QLabel(this);
  SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));

  SynchronizeButton = new QPushButton(tr("&Synchronize"), this);
  SynchronizeButton->setObjectName(QStringLiteral("SynchronizeButton"));
  SynchronizeButton->setAccessibleName(tr("Synchronize"));
  CloseButton = new QPushButton(tr("Close"), this);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  CloseButton->setAccessibleName(tr("Close"));
  auto* buttons = new QDialogButtonBox(this);
  buttons->setObjectName(QStringLiteral("SyncButtons"));
  // The roles let the button box place the two buttons in the platform's order.
  buttons->addButton(SynchronizeButton, QDialogButtonBox::AcceptRole);
  buttons->addButton(CloseButton, QDialogButtonBox::RejectRole);
  // Enter in a field compares; it never starts the synchronization.
  CompareButton->setAutoDefault(false);
  SynchronizeButton->setAutoDefault(false);
  CloseButton->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(compareRow);
  layout->addWidget(PreviewView, 1);
  layout->addWidget(SummaryLabel);
  layout->addWidget(buttons);
  resize(720, 560);

  connect(BrowseButton, &QPushButton::clicked, this, &TSynchronizeForm::BrowseLocal);
  connect(CompareButton, &QPushButton::clicked, this, &TSynchronizeForm::Compare);
  connect(SynchronizeButton, &QPushButton::clicked, this, &TSynchronizeForm::Synchronize);
  // Close goes through reject, which cancels running work instead of closing.
  connect(CloseButton, &QPushButton::clicked, this, &TSynchronizeForm::reject);
  for (QLineEdit* edit : {LocalFolderEdit, RemoteFolderEdit, IncludeEdit, ExcludeEdit}) {
    // textEdited fires only for user edits, so setText from code does not clear the preview;
    // BrowseLocal calls ChoicesChanged itself.
    connect(edit, &QLineEdit::textEdited, this, &TSynchronizeForm::ChoicesChanged);
    connect(edit, &QLineEdit::returnPressed, this, &TSynchronizeForm::Compare);
  }
  connect(RemoteFolderEdit, &QLineEdit::textEdited, this,
          [this] { RemoteFolderEdit->setProperty("vornaloRemote", QVariant()); });
  for (QComboBox* box : {DirectionBox, CriterionBox}) {
    connect(box, &QComboBox::currentIndexChanged, this, &TSynchronizeForm::ChoicesChanged);
  }
  for (QCheckBox* check : {OnlyNewerCheck, DeleteExtraCheck}) {
    connect(check, &QCheckBox::toggled, this, &TSynchronizeForm::ChoicesChanged);
  }
  connect(Preview, &TSyncPreviewModel::CheckedChanged, this, [this] {
    // The summary shows while rows are listed or a compared preview exists, even one with no rows.
    SummaryLabel->setText(Preview->rowCount() > 0 || !m_localRoot.isEmpty() ? Preview->SummaryText()
                                                                            : QString());
    UpdateButtons();
  });
}

TSyncRule TSynchronizeForm::Rule() const {
  TSyncRule rule;
  rule.Direction = static_cast<TSyncDirection>(DirectionBox->currentData().toInt());
  rule.Criterion = static_cast<TSyncCriterion>(CriterionBox->currentData().toInt());
  rule.OnlyNewer = OnlyNewerCheck->isChecked();
  // Deleting extras is off both ways, even when the box stays checked.
  rule.DeleteExtra = DeleteExtraCheck->isChecked() && rule.Direction != TSyncDirection::Both;
  rule.Include.SetMasks(IncludeEdit->text());
  rule.Exclude.SetMasks(ExcludeEdit->text());
  return rule;
}

bool TSynchronizeForm::Working() const {
  // m_commit is null until the first Synchronize.
  return m_walk->Running() || (m_commit && m_commit->Running());
}

void TSynchronizeForm::ChoicesChanged() {
  const bool both = DirectionBox->currentData().toInt() == int(TSyncDirection::Both);
  DeleteExtraCheck->setEnabled(!both);
  // Both ways the newest always wins.
  OnlyNewerCheck->setEnabled(!both);
  // A preview of other choices would no longer tell the truth.
  if (!Working()) {
    // Empty roots mark that no preview matches the choices, which keeps Synchronize disabled;
    // while work runs the preview is kept and the inputs are disabled anyway.
    m_localRoot.clear();
    m_remoteRoot.clear();
    Preview->Clear();
    StatusLabel->clear();
  }
  UpdateButtons();
}

void TSynchronizeForm::UpdateButtons() {
  const bool working = Working();
  bool anyChecked = false;
  // A preview of only conflicts has no checked row, so Synchronize stays disabled.
  for (const TSyncRow& row : Preview->Rows()) anyChecked = anyChecked || row.Checked;
  CompareButton->setEnabled(!working);
  SynchronizeButton->setEnabled(!working && anyChecked && !m_localRoot.isEmpty());
  // The two check boxes are left out here because they also depend on the direction and are set
  // below.
  for (QWidget* w : std::initializer_list<QWidget*>{LocalFolderEdit, BrowseButton, RemoteFolderEdit,
                                                    DirectionBox, CriterionBox, IncludeEdit,
                                                    ExcludeEdit, PreviewView}) {
    w->setEnabled(!working);
  }
  const bool both = DirectionBox->currentData().toInt() == int(TSyncDirection::Both);
  OnlyNewerCheck->setEnabled(!working && !both);
  DeleteExtraCheck->setEnabled(!working && !both);
  // While work runs Close reads Cancel, and its click goes to reject, which cancels.
  CloseButton->setText(working ? tr("Cancel") : tr("Close"));
  CloseButton->setAccessibleName(working ? tr("Cancel") : tr("Close"));
}

void TSynchronizeForm::BrowseLocal() {
  const QString folder =
      QFileDialog::getExistingDirectory(this, tr("Local Folder"), LocalFolderEdit->text());
  // Empty when the user cancels the folder dialog.
  if (folder.isEmpty()) return;
  LocalFolderEdit->setText(QDir::toNativeSeparators(folder));
  // Called directly, since setText emits no textEdited.
  ChoicesChanged();
}

bool TSynchronizeForm::ReadFolders(QString& local, QString& remote) {
  // Example on Windows: "C:\site " with a trailing space becomes "C:/site".
  local = QDir::fromNativeSeparators(LocalFolderEdit->text().trimmed());
  const QVariant given = RemoteFolderEdit->property("vornaloRemote");
  // The exact server string is used until the field is edited; after that, the trimmed typed text.
  remote = given.isValid() ? given.toString() : RemoteFolderEdit->text().trimmed();
  // Checks run in this order; the first failure sets the status and returns false.
  if (local.isEmpty() || !QFileInfo(local).isDir()) {
    StatusLabel->setText(tr("There is no local folder [%1].").arg(LocalFolderEdit->text()));
    return false;
  }
  // LineBreakReason gives a reason when the folder holds a line break, or an empty string when it
  // does not; a folder with a reason is refused.
  const QString reason = LineBreakReason(remote);
  if (!reason.isEmpty()) {
    StatusLabel->setText(tr("The server folder cannot be used: %1").arg(reason));
    return false;
  }
  if (remote.isEmpty()) {
    StatusLabel->setText(tr("Type the server folder to compare with."));
    return false;
  }
  // Example: "/www" becomes "/www/".
  if (!remote.endsWith(QLatin1Char('/'))) remote += QLatin1Char('/');
  // Made absolute, as TSyncWalk::Start expects.
  local = QFileInfo(local).absoluteFilePath();
  return true;
}

void TSynchronizeForm::Compare() {
  if (Working()) return;
  QString local, remote;
  // Cleared first, so refused input leaves no stale preview behind.
  m_localRoot.clear();
  m_remoteRoot.clear();
  Preview->Clear();
  if (!ReadFolders(local, remote)) {
    UpdateButtons();
    return;
  }
  // Without a host there is nothing to connect to, so the walk is not started.
  if (m_client->Endpoint.Host.isEmpty()) {
    StatusLabel->setText(tr("No server is connected."));
    return;
  }
  StatusLabel->setText(tr("Comparing..."));
  m_walk->Start(local, remote, Rule(), m_sides.ServerOffsetMinutes);
  // The roots are set once the walk starts; WalkFinished clears them again unless it ends with
  // Done.
  m_localRoot = local;
  m_remoteRoot = remote;
  UpdateButtons();
  // Focus goes to the button that now reads Cancel.
  CloseButton->setFocus();
}

void TSynchronizeForm::WalkProgress(int folders, int files) {
  StatusLabel->setText(tr("Comparing... %1").arg(FoldersAndFilesText(folders, files)));
}

void TSynchronizeForm::WalkFinished(TSyncWalk::TEnd end, const QString& error) {
  if (end == TSyncWalk::TEnd::Done) {
    // The walk's rows move into the preview.
    Preview->SetRows(m_walk->TakeRows());
    StatusLabel->setText(
        tr("Compared %1.").arg(FoldersAndFilesText(m_walk->Folders(), m_walk->Files())));
  } else {
    // A failed or canceled walk leaves no preview, so Synchronize stays disabled.
    m_localRoot.clear();
    m_remoteRoot.clear();
    Preview->Clear();
    StatusLabel->setText(end == TSyncWalk::TEnd::Canceled ? tr("Comparing canceled.") : error);
  }
  // The summary counts the checked rows, which PlanPair set for every row but a conflict.
  SummaryLabel->setText(end == TSyncWalk::TEnd::Done ? Preview->SummaryText() : QString());
  UpdateButtons();
  if (end == TSyncWalk::TEnd::Done && Preview->rowCount() > 0) {
    // With rows, focus lands on the first one so the list can be worked at once by keyboard.
    PreviewView->setFocus();
    PreviewView->setCurrentIndex(Preview->index(0, 0));
  } else {
    CompareButton->setFocus();
  }
}

void TSynchronizeForm::Synchronize() {
  // Only a compared preview can be synchronized.
  if (Working() || m_localRoot.isEmpty()) return;
  // Example: three checked deletions ask "Delete 3 items?"; %Ln picks the plural form for the
  // count.
  const int deletions = Preview->CheckedDeletions();
  if (deletions > 0) {
    QMessageBox box(QMessageBox::Warning, tr("Synchronize"),
                    tr("Delete %Ln items?", nullptr, deletions), QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setObjectName(QStringLiteral("SyncDeleteQuestion"));
    box.setInformativeText(
        tr("Items here go to the trash; items on the server are deleted for good."));
    // No is the default, so Enter does not delete.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) return;
  }
  // A new commit replaces any finished one and uses the same client the walk used.
  m_commit = std::make_unique<TSyncCommit>(*m_client, m_localRoot, m_remoteRoot);
  // Folder changes are passed on: server ones to the callback from the sides given, local ones to
  // LocalExplorerLink.
  m_commit->RemoteFolderChanged = m_sides.RemoteFolderChanged;
  m_commit->LocalFolderChanged = [](const QString& folder) {
    LocalExplorerLink().LocalFolderChanged(folder);
  };
  connect(m_commit.get(), &TSyncCommit::Finished, this, &TSynchronizeForm::CommitFinished);
  StatusLabel->setText(tr("Synchronizing..."));
  // All preview rows are passed, each with its Checked flag.
  m_commit->Start(Preview->Rows());
  UpdateButtons();
}

void TSynchronizeForm::CommitFinished(bool canceled) {
  if (canceled) {
    // Some steps may have happened: only a new comparison tells what is left to do.
    m_localRoot.clear();
    m_remoteRoot.clear();
    Preview->Clear();
    SummaryLabel->clear();
    UpdateButtons();
    StatusLabel->setText(tr("Synchronizing canceled; the transfers were not queued."));
    CompareButton->setFocus();
    return;
  }
  // Buttons are updated before any message box, so the dialog no longer shows as working.
  UpdateButtons();
  // Read before accept closes the dialog.
  const int queued = m_commit->Queued();
  if (!m_commit->Errors().isEmpty()) {
    QMessageBox box(QMessageBox::Warning, tr("Synchronize"),
                    tr("Some steps failed; the other actions went ahead."), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("SyncFailures"));
    box.setDetailedText(m_commit->Errors().join(QLatin1Char('\n')));
    // The first error goes in the message text, all of them in the details.
    box.setInformativeText(m_commit->Errors().constFirst());
    box.exec();
  }
  // The caller gets the count of queued transfers; then the dialog closes as accepted.
  Q_EMIT Synchronized(queued);
  accept();
}

void TSynchronizeForm::reject() {
  // Esc stops what runs; only an idle dialog closes.
  if (m_walk->Running()) {
    // A running walk is canceled first; its Finished signal then resets the dialog.
    m_walk->Cancel();
    return;
  }
  if (m_commit && m_commit->Running()) {
    // Canceling the commit leads to CommitFinished(true), which clears the preview.
    m_commit->Cancel();
    return;
  }
  // Only an idle dialog reaches the default reject and closes.
  QDialog::reject();
}
