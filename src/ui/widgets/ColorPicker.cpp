/*
 * A combo box of named colours, each shown with a swatch, followed by "Custom...". Each item's
 * data holds the colour as a qint32. m_lastIndex remembers the last real colour chosen, so that
 * Custom never stays selected. Colours missing from the list are inserted just before Custom.
 */
#include "ui/widgets/ColorPicker.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "ui/widgets/DesktopColors.h"

namespace {

QIcon Swatch(TColor color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(TColorToQColor(color));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, 15, 11);
  return QIcon(pixmap);
}

}  // namespace

TColorPicker::TColorPicker(QWidget* parent) : QComboBox(parent) {
  for (const TNamedColor& named : NamedColors()) AddColor(named.Name, named.Color, count());
  m_customIndex = count();
  addItem(tr("Custom..."));
  connect(this, &QComboBox::activated, this, &TColorPicker::Activated);
}

void TColorPicker::AddColor(const QString& name, TColor color, int at) {
  insertItem(at, Swatch(color), name, QVariant::fromValue<qint32>(color));
}

int TColorPicker::IndexOf(TColor color) const {
  for (int i = 0; i < count(); ++i) {
    // The Custom entry is skipped: its data is empty, and toInt would read it as 0, which could
    // match a colour.
    if (i != m_customIndex && itemData(i).toInt() == color) return i;
  }
  return -1;
}

TColor TColorPicker::Color() const {
  return static_cast<TColor>(itemData(m_lastIndex).toInt());
}

void TColorPicker::SetColor(TColor color) {
  int index = IndexOf(color);
  if (index < 0) {
    // Inserting at m_customIndex pushes Custom down by one. With 16 named colours, Custom sits at
    // 16; an unknown colour is inserted at 16, takes that index, and Custom moves to 17.
    AddColor(ColorName(color), color, m_customIndex);
    index = m_customIndex++;
  }
  m_lastIndex = index;
  setCurrentIndex(index);
}

void TColorPicker::Activated(int index) {
  if (index != m_customIndex) {
    m_lastIndex = index;
    return;
  }
  // The dialog opens on the last real colour.
  const QColor chosen = QColorDialog::getColor(TColorToQColor(Color()), this);
  if (chosen.isValid()) {
    SetColor(QColorToTColor(chosen));
  } else {
    // On cancel, the previous selection is restored so that "Custom..." does not stay shown.
    setCurrentIndex(m_lastIndex);
  }
}
