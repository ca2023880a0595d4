#pragma once

#include <QSize>

class QDialog;
class QTabWidget;
class QWidget;

// The frame the three information dialogs share. Each shows what it shows and closes with one
// "&OK" button that is the default; Escape closes it as well.
namespace InfoDialogParts {

// A page control with one page "General"; returns the page.
QWidget* AddGeneralPage(QDialog* dialog, QTabWidget** pageControl);
// Lays out `content` above the "&OK" row, fixes the dialog's size (at least `designSize`) and
// places it (on its owner or on the screen).
void Finish(QDialog* dialog, QWidget* content, const QSize& designSize, bool centreOnOwner);

}  // namespace InfoDialogParts
