#pragma once

#include <QColor>
#include <initializer_list>

// Contrast of text against its background as WCAG 2 defines it, and text colours that keep
// their hue but reach a wanted contrast, so coloured text stays readable on light and dark
// palettes alike.

// The contrast body text needs (WCAG 2, level AA).
inline constexpr double kReadableContrast = 4.5;

// Relative luminance of an sRGB colour: 0 for black, 1 for white (alpha is ignored).
double RelativeLuminance(const QColor& color);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// `wanted` when it reaches `minimum` against every background; otherwise the colour of the same
// hue and saturation whose lightness is nearest to wanted's and reaches it. When no lightness
// does (backgrounds on both sides of it), the colour with the best worst contrast.
QColor ReadableColor(const QColor& wanted, std::initializer_list<QColor> backgrounds,
                     double minimum = kReadableContrast);

// `from` moved towards `to` by `amount` (0 keeps from, 1 gives to), channel by channel.
QColor MixedColor(const QColor& from, const QColor& to, double amount);
