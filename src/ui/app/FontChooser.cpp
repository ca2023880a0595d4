/*
 * Dialog for picking the face and point size that all windows use. The face list holds installed
 * faces only. Each change of face refills the size list through FillSizes, which keeps sizes
 * within TGlobalOptions' bounds and makes the size box editable only for scalable faces. Family
 * and PointSize read the current choice, and every change of face or size redraws the sample text
 * in that font.
 */
#include "ui/app/FontChooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "core/settings/GlobalOptions.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"

TFontChooser::TFontChooser(QWidget* owner, const QString& family, int pointSize) : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("FontChooser"));
  setWindowTitle(tr("Font"));
  ApplyOptionsFont(this);
  FontCombo = new QFontComboBox(this);
  FontCombo->setObjectName(QStringLiteral("FontCombo"));
  FontCombo->setEditable(false);  // installed faces only
  // The face the desktop's name ("Sans Serif") stands for, as the list names it.
  FontCombo->setCurrentFont(QFont(QFontInfo(FontFor(family, pointSize)).family()));
  SizeCombo = new QComboBox(this);
  SizeCombo->setObjectName(QStringLiteral("SizeCombo"));
  SizeCombo->setInsertPolicy(QComboBox::NoInsert);
  SampleLabel = new QLabel(tr("AaBbYyZz 0123"), this);
  SampleLabel->setObjectName(QStringLiteral("SampleLabel"));
  SampleLabel->setAlignment(Qt::AlignCenter);
  SampleLabel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // Room for about three lines of text, measured while the label still has the dialog's font.
  SampleLabel->setMinimumHeight(SampleLabel->fontMetrics().height() * 3);
  // A size of 0 or less means no size was chosen, so the desktop font's point size is the starting
  // point.
  FillSizes(pointSize > 0 ? pointSize : QFontInfo(DesktopFont()).pointSize());

  auto* form = new QFormLayout;
  form->addRow(tr("&Font:"), FontCombo);
  form->addRow(tr("&Size:"), SizeCombo);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(SampleLabel);
  layout->addWidget(buttons);
  connect(FontCombo, &QFontComboBox::currentFontChanged, this, [this] {
    // PointSize reads the size box before FillSizes refills it, so the size chosen for the old
    // face carries over to the new one where possible.
    FillSizes(PointSize());
    UpdateSample();
  });
  connect(SizeCombo, &QComboBox::currentIndexChanged, this, &TFontChooser::UpdateSample);
  connect(SizeCombo, &QComboBox::editTextChanged, this, &TFontChooser::UpdateSample);
  UpdateSample();
}

void TFontChooser::FillSizes(int wanted) {
  const QString family = Family();
  QList<int> sizes;
  for (const int size : QFontDatabase::pointSizes(family)) {
    if (size >= TGlobalOptions::kMinFontSize && size <= TGlobalOptions::kMaxFontSize) sizes << size;
  }
  // A face that lists nothing usable is drawn at any size by the platform.
  const bool scalable = QFontDatabase::isScalable(family) || sizes.isEmpty();
  // The standard sizes only fill the list; scalable is already true when nothing usable was
  // listed.
  if (sizes.isEmpty()) sizes = QFontDatabase::standardSizes();
  wanted = qBound(TGlobalOptions::kMinFontSize, wanted, TGlobalOptions::kMaxFontSize);
  // Example, with 11 inside the bounds: a scalable face listing 8, 10, 12 and 11 wanted gets 8,
  // 10, 11, 12; lower_bound keeps the list sorted.
  if (scalable && !sizes.contains(wanted)) {
    sizes.insert(std::lower_bound(sizes.begin(), sizes.end(), wanted), wanted);
  }
  // Blocks the box's signals so that clearing and refilling do not run UpdateSample on a
  // half-built list.
  const QSignalBlocker blocker(SizeCombo);
  SizeCombo->clear();
  // The validator is owned by the box and limits typed text to integers within the options'
  // bounds.
  SizeCombo->setEditable(scalable);
  if (scalable) {
    SizeCombo->setValidator(
        new QIntValidator(TGlobalOptions::kMinFontSize, TGlobalOptions::kMaxFontSize, SizeCombo));
  }
  // best starts at 0 and moves only on a strictly smaller distance, so a tie keeps the smaller
  // size: with 8, 10, 14 and 12 wanted the distances are 4, 2, 2 and 10 is chosen.
  int best = 0;
  for (int i = 0; i < sizes.size(); ++i) {
    SizeCombo->addItem(QString::number(sizes[i]), sizes[i]);
    // A bitmap face without the wanted size takes its nearest.
    if (std::abs(sizes[i] - wanted) < std::abs(sizes[best] - wanted)) best = i;
  }
  SizeCombo->setCurrentIndex(best);
}

QString TFontChooser::Family() const {
  return FontCombo->currentFont().family();
}

int TFontChooser::PointSize() const {
  // A typed number counts only in an editable (scalable) box and is clamped, so a typed 500
  // becomes kMaxFontSize. Text that is not a number falls back to the size stored with the
  // selected item.
  if (SizeCombo->isEditable()) {
    bool ok = false;
    const int typed = SizeCombo->currentText().trimmed().toInt(&ok);
    if (ok) return qBound(TGlobalOptions::kMinFontSize, typed, TGlobalOptions::kMaxFontSize);
  }
  return SizeCombo->currentData().toInt();
}

void TFontChooser::UpdateSample() {
  // The sample uses exactly the face and clamped size that the caller will read from Family and
  // PointSize.
  SampleLabel->setFont(FontFor(Family(), PointSize()));
}
