/*
 * Builds the parts the information dialogs share: a tab widget with its "General" page, and the OK
 * row, layout, fixed size and placement that finish a dialog. AddGeneralPage comes first when
 * there are tabs, and Finish comes last, once the content is built.
 */
#include "ui/remotedialogs/InfoDialogParts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/widgets/WindowPlacement.h"

namespace InfoDialogParts {

QWidget* AddGeneralPage(QDialog* dialog, QTabWidget** pageControl) {
  auto* tabs = new QTabWidget(dialog);
  tabs->setObjectName(QStringLiteral("PageControl"));
  // Created without a parent; addTab hands it to the tab widget.
  auto* general = new QWidget;
  tabs->addTab(general, QCoreApplication::translate("InfoDialogParts", "General"));
  tabs->tabBar()->setAccessibleName(QCoreApplication::translate("InfoDialogParts", "Pages"));
  *pageControl = tabs;
  return general;
}

void Finish(QDialog* dialog, QWidget* content, const QSize& designSize, bool centreOnOwner) {
  auto* ok = new QPushButton(QCoreApplication::translate("InfoDialogParts", "&OK"), dialog);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(content, 1);
  layout->addLayout(buttons);
  // The size is fixed here; a dialog that should resize, as the raw-listing one does, must lift
  // the limits after Finish.
  dialog->setFixedSize(dialog->sizeHint().expandedTo(designSize));
  // Placement comes after sizing so the centring uses the final size.
  if (centreOnOwner) {
    TWindowPlacement::CentreOnOwner(dialog);
  } else {
    TWindowPlacement::CentreOnScreen(dialog);
  }
}

}  // namespace InfoDialogParts
