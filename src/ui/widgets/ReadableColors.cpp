/*
 * Computes WCAG 2 luminance and contrast from sRGB channels. It finds a readable colour by keeping
 * hue and saturation and bisecting HSL lightness towards black and towards white. Each candidate
 * is rounded to 8-bit channels before it is tested, so a colour that passes is the colour that
 * will be drawn.
 */
#include "ui/widgets/ReadableColors.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double Linear(double channel) {
  // Undoes the sRGB transfer curve, giving linear light from a channel in 0..1.
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double WorstContrast(const QColor& color, const std::vector<QColor>& backgrounds) {
  // 21 is the largest possible ratio, so an empty background list passes any minimum.
  double worst = 21.0;
  for (const QColor& background : backgrounds) {
    worst = std::min(worst, ContrastRatio(color, background));
  }
  return worst;
}

// The colour at HSL lightness `lightness`, rounded to 8 bits a channel as it will be drawn.
QColor AtLightness(double hue, double saturation, double lightness) {
  const QColor color = QColor::fromHslF(static_cast<float>(hue), static_cast<float>(saturation),
                                        static_cast<float>(std::clamp(lightness, 0.0, 1.0)));
  return QColor(color.red(), color.green(), color.blue());
}

}  // namespace

double RelativeLuminance(const QColor& color) {
  return 0.2126 * Linear(color.redF()) + 0.7152 * Linear(color.greenF()) +
         0.0722 * Linear(color.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableColor(const QColor& wanted, std::initializer_list<QColor> backgroundList,
                     double minimum) {
  const std::vector<QColor> backgrounds(backgroundList);
  // Alpha is dropped; contrast is judged for the colour drawn opaque.
  const QColor opaque(wanted.red(), wanted.green(), wanted.blue());
  if (WorstContrast(opaque, backgrounds) >= minimum) return opaque;

  const QColor hsl = opaque.toHsl();
  // Greys have no hue; any will do at saturation 0.
  const double hue = std::max(0.0, static_cast<double>(hsl.hslHueF()));
  const double saturation = hsl.hslSaturationF();
  const double lightness = hsl.lightnessF();
  const auto passes = [&](double l) {
    return WorstContrast(AtLightness(hue, saturation, l), backgrounds) >= minimum;
  };

  // Lightness moves luminance one way only, so in each direction the colours that pass form
  // one stretch reaching the end (black or white); search for its edge nearest to `wanted`.
  struct TCandidate {
    bool Found = false;
    double Lightness = 0;
  };
  const auto search = [&](double end) {
    TCandidate candidate;
    // When black (or white) itself fails, nothing on that side passes.
    if (!passes(end)) return candidate;
    double fails = lightness;
    double ok = end;
    // fails starts at wanted's lightness and ok at an end that passes, and each step keeps that
    // split. 24 halvings shrink the gap to about a 16.7-millionth of its start, and ok is
    // returned.
    for (int i = 0; i < 24; ++i) {
      const double middle = (fails + ok) / 2;
      (passes(middle) ? ok : fails) = middle;
    }
    candidate.Found = true;
    candidate.Lightness = ok;
    return candidate;
  };
  const TCandidate darker = search(0.0);
  const TCandidate lighter = search(1.0);
  if (darker.Found || lighter.Found) {
    // The edge nearer to wanted's lightness wins; equal distances take the darker.
    const bool takeDarker = darker.Found && (!lighter.Found || lightness - darker.Lightness <=
                                                                   lighter.Lightness - lightness);
    return AtLightness(hue, saturation, takeDarker ? darker.Lightness : lighter.Lightness);
  }
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  // No lightness reaches the minimum, so black or white is returned, whichever has the better
  // worst contrast; a tie gives black.
  return WorstContrast(black, backgrounds) >= WorstContrast(white, backgrounds) ? black : white;
}

QColor MixedColor(const QColor& from, const QColor& to, double amount) {
  const auto mix = [amount](int a, int b) {
    // For example, from 0 to 255 at 0.5 gives 127.5, rounded to 128. The result is opaque whatever
    // the inputs' alpha.
    return static_cast<int>(std::lround(a + (b - a) * std::clamp(amount, 0.0, 1.0)));
  };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                mix(from.blue(), to.blue()));
}
