/*
 * Declares a dialog that edits the program-wide options in a TGlobalOptions through public widgets
 * grouped under a tab control. The dialog keeps a chosen font family and size apart from the
 * options until the user confirms. Both the options object and the RegistryStore are held by
 * reference, so the caller must keep them alive for the whole life of the form.
 */
#pragma once

#include <QDialog>

#include "core/settings/RegistryStore.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TColorPicker;
class TGlobalOptions;

// Edits the program-wide options; OK stores them and saves them at once.
class TGlobalOptionsForm : public QDialog {
  Q_OBJECT

 public:
  // Without a store argument the form works on RegistryStore::Current().
  TGlobalOptionsForm(QWidget* owner, TGlobalOptions& options,
                     RegistryStore& store = RegistryStore::Current());

  QTabWidget* PageControl;
  QCheckBox* DesktopFontCheckBox;
  QLineEdit* FontEdit;
  QPushButton* FontSettingsButton;
  TColorPicker* ActiveBarColorBox;
  TColorPicker* InactiveBarColorBox;
  QLineEdit* EmailEdit;
  QLineEdit* ASCIIFileExtsEdit;
  QLineEdit* TempDownloadFolderEdit;
  QPushButton* TempDownloadFolderButton;
  QComboBox* TargetExistsBox;
  QCheckBox* VerifyHashesBox;
  QSpinBox* QueueRetriesSpinBox;
  QSpinBox* QueueSpeedLimitSpinBox;
  QSpinBox* TimeoutSpinBox;
  QSpinBox* KeepAliveSpinBox;
  QCheckBox* LogToFileCheckBox;
  QSpinBox* MaxListingSpinBox;
  QCheckBox* CheckForUpdatesCheckBox;
  QLineEdit* LoggedinWavEdit;
  QLineEdit* ErrorWavEdit;
  QLineEdit* TransferDoneWavEdit;
  QPushButton* LoggedinWavPlayButton;
  QPushButton* ErrorWavPlayButton;
  QPushButton* TransferDoneWavPlayButton;
  QLineEdit* PingAppEdit;
  QLineEdit* TelnetAppEdit;
  QComboBox* FTPProxyTypeBox;
  QLineEdit* FTPProxyServerEdit;
  QLineEdit* FTPProxyPortEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

  // The font chosen so far (the options' font until the chooser returns OK); choosing one
  // turns "Use the desktop's font" off.
  void SetChosenFont(const QString& family, int pointSize);

 private:
  void FillFromOptions();
  void ProxyRule();
  void ChooseFont();
  void DesktopFontToggled(bool desktop);
  void ShowFont();
  void ChooseFolder();
  void ChooseSound(QLineEdit* edit);
  void ChooseProgram(QLineEdit* edit);
  void OkButtonClick();

  TGlobalOptions& m_options;
  RegistryStore& m_store;
  // Family and point size of the pending font, recorded by SetChosenFont and kept out of m_options
  // until OK. m_fontSize is 0 until something sets it.
  QString m_fontName;
  int m_fontSize = 0;
};
