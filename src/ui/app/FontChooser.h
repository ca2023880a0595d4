#pragma once

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QLabel;

// The font of all windows: an installed face in any size it has; a scalable face also takes a
// size typed in.
class TFontChooser : public QDialog {
  Q_OBJECT

 public:
  TFontChooser(QWidget* owner, const QString& family, int pointSize);

  QString Family() const;
  // The size chosen or typed, within the options' bounds.
  int PointSize() const;

  QFontComboBox* FontCombo;
  QComboBox* SizeCombo;
  QLabel* SampleLabel;

 private:
  void FillSizes(int wanted);
  void UpdateSample();
};
