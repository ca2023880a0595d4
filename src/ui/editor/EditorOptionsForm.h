#pragma once

#include <QDialog>

#include "core/settings/RegistryStore.h"

class QCheckBox;
class QSpinBox;
class QsciScintilla;

// How the online editor shows and edits text, for every document alike. Kept under
// "OnlineEditor\EditorOptions".
struct TEditorOptions {
  int TabWidth = 8;
  bool UseTabs = true;
  bool AutoIndent = true;
  bool LineNumbers = true;
  bool ShowWhitespace = false;
  bool IndentationGuides = false;
  bool CaretLine = true;

  void Load(RegistryStore& store);
  void Save(RegistryStore& store) const;
  void ApplyTo(QsciScintilla* editor) const;
};

// The editor options dialog: edits a copy and hands it back on OK.
class TEditorOptionsForm : public QDialog {
  Q_OBJECT

 public:
  TEditorOptionsForm(const TEditorOptions& options, QWidget* owner);

  TEditorOptions Options() const;

  QSpinBox* TabWidthSpin;
  QCheckBox* UseTabsCheck;
  QCheckBox* AutoIndentCheck;
  QCheckBox* LineNumbersCheck;
  QCheckBox* ShowWhitespaceCheck;
  QCheckBox* IndentationGuidesCheck;
  QCheckBox* CaretLineCheck;
};
