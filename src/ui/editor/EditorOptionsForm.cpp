/*
 * Stores, applies and edits the online editor's options. TEditorOptions reads and writes its
 * fields under the online editor's registry key and pushes them onto a QScintilla editor, colours
 * last. TEditorOptionsForm starts its controls from a copy of the options. Options builds a new
 * value from the controls, so nothing changes until the caller takes and applies it.
 */
#include "ui/editor/EditorOptionsForm.h"

#include "ui/editor/QsciHeaders.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <initializer_list>

#include "core/settings/RegistryKey.h"
#include "core/settings/RegistryPaths.h"
#include "ui/editor/EditorColors.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

QString OptionsKey() {
  return RegistryPaths::OnlineEditorKey() + QStringLiteral("\\EditorOptions");
}

}  // namespace

void TEditorOptions::Load(RegistryStore& store) {
  RegistryKey key(store);
  // The key is opened without creating it (Save passes true). When it is missing, every field
  // keeps the value it already had.
  if (!key.OpenKey(OptionsKey(), false)) return;
  qint32 tabWidth = TabWidth;
  // A stored width outside 1..16, the spin box's range, is ignored. A stored 0 or 40 leaves
  // TabWidth at whatever it was, 8 for fresh options.
  if (key.ReadInteger(QStringLiteral("TabWidth"), tabWidth) && tabWidth >= 1 && tabWidth <= 16) {
    TabWidth = tabWidth;
  }
  key.ReadBool(QStringLiteral("UseTabs"), UseTabs);
  key.ReadBool(QStringLiteral("AutoIndent"), AutoIndent);
  key.ReadBool(QStringLiteral("LineNumbers"), LineNumbers);
  key.ReadBool(QStringLiteral("ShowWhitespace"), ShowWhitespace);
  key.ReadBool(QStringLiteral("IndentationGuides"), IndentationGuides);
  key.ReadBool(QStringLiteral("CaretLine"), CaretLine);
}

void TEditorOptions::Save(RegistryStore& store) const {
  RegistryKey key(store);
  // The key is created when missing. If it cannot be opened, nothing is written and the caller is
  // not told.
  if (!key.OpenKey(OptionsKey(), true)) return;
  key.WriteInteger(QStringLiteral("TabWidth"), TabWidth);
  key.WriteBool(QStringLiteral("UseTabs"), UseTabs);
  key.WriteBool(QStringLiteral("AutoIndent"), AutoIndent);
  key.WriteBool(QStringLiteral("LineNumbers"), LineNumbers);
  key.WriteBool(QStringLiteral("ShowWhitespace"), ShowWhitespace);
  key.WriteBool(QStringLiteral("IndentationGuides"), IndentationGuides);
  key.WriteBool(QStringLiteral("CaretLine"), CaretLine);
}

void TEditorOptions::ApplyTo(QsciScintilla* editor) const {
  editor->setTabWidth(TabWidth);
  editor->setIndentationsUseTabs(UseTabs);
  editor->setAutoIndent(AutoIndent);
  // Margin 0 holds the line numbers; the bookmarks' symbol margin is margin 1.
  editor->setMarginType(0, QsciScintilla::NumberMargin);
  editor->setMarginLineNumbers(0, LineNumbers);
  // Wide enough for five digits in the editor's own font.
  editor->setMarginWidth(0, LineNumbers ? QStringLiteral("099999") : QString());
  // When numbers are off, the margin is set to 0 pixels outright rather than sized from an empty
  // sample string.
  if (!LineNumbers) editor->setMarginWidth(0, 0);
  editor->setWhitespaceVisibility(ShowWhitespace ? QsciScintilla::WsVisible
                                                 : QsciScintilla::WsInvisible);
  editor->setIndentationGuides(IndentationGuides);
  editor->setCaretLineVisible(CaretLine);
  // Follow adds its palette watcher only once per editor, so calling ApplyTo again after an
  // options change only reapplies the colours.
  EditorColors::Follow(editor);
}

TEditorOptionsForm::TEditorOptionsForm(const TEditorOptions& options, QWidget* owner)
    : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("EditorOptionsForm"));
  setWindowTitle(tr("Editor Options"));
  // This is the same range Load accepts, so a loaded width always fits the field.
  TabWidthSpin = new QSpinBox(this);
  TabWidthSpin->setObjectName(QStringLiteral("TabWidthSpin"));
  TabWidthSpin->setRange(1, 16);
  TabWidthSpin->setValue(options.TabWidth);
  // Each box gets an object name, a caption whose "&" marks its Alt key, and its starting state
  // from `options`.
  const auto check = [this](const char* name, const QString& caption, bool value) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    box->setChecked(value);
    return box;
  };
  UseTabsCheck = check("UseTabsCheck", tr("Indent with &tabs"), options.UseTabs);
  AutoIndentCheck = check("AutoIndentCheck", tr("&Auto indent"), options.AutoIndent);
  LineNumbersCheck = check("LineNumbersCheck", tr("Show line &numbers"), options.LineNumbers);
  ShowWhitespaceCheck =
      check("ShowWhitespaceCheck", tr("Show white &space"), options.ShowWhitespace);
  IndentationGuidesCheck =
      check("IndentationGuidesCheck", tr("Indentation &guides"), options.IndentationGuides);
  CaretLineCheck = check("CaretLineCheck", tr("Highlight the &caret line"), options.CaretLine);

  auto* tabWidthLabel = new QLabel(tr("Tab &width:"), this);
  tabWidthLabel->setObjectName(QStringLiteral("TabWidthLabel"));
  tabWidthLabel->setBuddy(TabWidthSpin);  // Alt+W goes to the field; its name for screen readers
  auto* form = new QFormLayout;
  form->addRow(tabWidthLabel, TabWidthSpin);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  for (QCheckBox* box : {UseTabsCheck, AutoIndentCheck, LineNumbersCheck, ShowWhitespaceCheck,
                         IndentationGuidesCheck, CaretLineCheck}) {
    layout->addWidget(box);
  }
  layout->addWidget(buttons);
  // Top to bottom, as the fields are shown.
  QWidget* previous = TabWidthSpin;
  for (QWidget* next : std::initializer_list<QWidget*>{
           UseTabsCheck, AutoIndentCheck, LineNumbersCheck, ShowWhitespaceCheck,
           IndentationGuidesCheck, CaretLineCheck, buttons}) {
    // Each call places `next` right after `previous`. The chain runs from the spin box through the
    // six boxes to the buttons.
    setTabOrder(previous, next);
    previous = next;
  }
  TWindowPlacement::CentreOnOwner(this);
}

// Every control is read back into a fresh value; the spin box keeps TabWidth within 1..16.
TEditorOptions TEditorOptionsForm::Options() const {
  TEditorOptions options;
  options.TabWidth = TabWidthSpin->value();
  options.UseTabs = UseTabsCheck->isChecked();
  options.AutoIndent = AutoIndentCheck->isChecked();
  options.LineNumbers = LineNumbersCheck->isChecked();
  options.ShowWhitespace = ShowWhitespaceCheck->isChecked();
  options.IndentationGuides = IndentationGuidesCheck->isChecked();
  options.CaretLine = CaretLineCheck->isChecked();
  return options;
}
