#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "core/common/Color.h"
#include "ui/widgets/ReadableColors.h"

// A stored colour shown on this desktop: explicit colours as they are, system colours (top byte
// 0xFF, index in the lowest byte) through the application palette, looked up each time so that
// they follow a change of theme. The bar colours' defaults, the active and inactive caption,
// are the palette's highlight of focused and unfocused views.
QColor TColorToQColor(TColor color);
TColor QColorToTColor(const QColor& color);

// Text on a bar: `preferred` where it reaches kReadableContrast on `background`, else black or
// white, whichever stands out more.
QColor ReadableTextOn(const QColor& background, const QColor& preferred);

// Colours offered by name in the colour pickers: the standard and extended colours, then the
// system colours.
struct TNamedColor {
  QString Name;
  TColor Color;
};
std::vector<TNamedColor> NamedColors();  // names in the user's language
// The name of a colour, or its hexadecimal form for a custom colour.
QString ColorName(TColor color);
