/*
 * Shows a fixed-size About dialog: the application logo above a row holding the version text and a
 * default OK button that accepts the dialog. The logo pixmap is built for the window's device
 * pixel ratio when the dialog is constructed, and again when it is shown, because the screen it
 * opens on may have another ratio.
 */
#include "ui/app/AboutForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/AppInfo.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"
#include "ui/widgets/WindowPlacement.h"

TAboutForm::TAboutForm(QWidget* owner) : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(tr("About %1").arg(AppInfo::ApplicationTitle()));
  ApplyOptionsFont(this);
  LogoImage = new QLabel(this);
  LogoImage->setObjectName(QStringLiteral("LogoImage"));
  LogoImage->setAccessibleName(AppInfo::ApplicationTitle());
  UpdateLogo();
  VersionLabel = new QLabel(tr("Version %1").arg(AppInfo::VersionText()), this);
  VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
  OkButton = new QPushButton(tr("&OK"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(VersionLabel, 1);
  bottom->addWidget(OkButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LogoImage);
  layout->addLayout(bottom);
  // SetFixedSize makes the dialog take its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  TWindowPlacement::CentreOnScreen(this);
}

void TAboutForm::UpdateLogo() {
  const qreal ratio = devicePixelRatioF();
  // Rebuilding is skipped when a pixmap already exists at this ratio, so later shows on a screen
  // with the same ratio reuse the one already built.
  if (!LogoImage->pixmap().isNull() && LogoImage->pixmap().devicePixelRatio() == ratio) return;
  LogoImage->setPixmap(AppInfo::Logo(QSize(450, 300), ratio));
}

void TAboutForm::showEvent(QShowEvent* event) {
  UpdateLogo();  // the screen it opens on decides the ratio
  QDialog::showEvent(event);
}
