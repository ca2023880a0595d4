#include <gtest/gtest.h>

#include <QColor>

#include "ui/widgets/ReadableColors.h"

TEST(ReadableColors, ContrastRatioFollowsTheWcagFormula) {
  const QColor white(255, 255, 255);
  const QColor black(0, 0, 0);
  EXPECT_DOUBLE_EQ(ContrastRatio(black, white), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(white, black), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(QColor(120, 30, 200), QColor(120, 30, 200)), 1.0);
  // Reference figures of the WCAG formula for the log's former fixed colours on white.
  EXPECT_NEAR(ContrastRatio(QColor(0, 0, 255), white), 8.59, 0.01);
  EXPECT_NEAR(ContrastRatio(QColor(0, 128, 0), white), 5.14, 0.01);
  EXPECT_NEAR(ContrastRatio(QColor(255, 0, 0), white), 4.00, 0.01);
  EXPECT_NEAR(ContrastRatio(QColor(128, 128, 128), white), 3.95, 0.01);
  EXPECT_NEAR(RelativeLuminance(QColor(128, 128, 128)), 0.2159, 0.0001);
}

// A colour that reaches the contrast stays as it is; one that does not keeps its hue and moves
// only as far as needed, darker on light backgrounds and lighter on dark ones.
TEST(ReadableColors, KeepsTheHueAndMovesOnlyAsFarAsNeeded) {
  const struct {
    QColor wanted;
    QColor background;
  } cases[] = {
      {QColor(0, 0, 255), QColor(255, 255, 255)},
      {QColor(255, 0, 0), QColor(255, 255, 255)},
      {QColor(128, 128, 128), QColor(255, 255, 255)},
      {QColor(0, 0, 255), QColor(0x1b, 0x1e, 0x20)},
      {QColor(0, 128, 0), QColor(0x3f, 0x3f, 0x3f)},
      {QColor(0, 0, 127), QColor(0x3f, 0x3f, 0x3f)},
      {QColor(0, 0, 0), QColor(0x1b, 0x1e, 0x20)},
      {QColor(255, 255, 0), QColor(255, 255, 255)},
      {QColor(0x7f, 0, 0x7f), QColor(0x77, 0x77, 0x77)},
      {QColor(230, 240, 250), QColor(0xe8, 0xf0, 0xfc)},
  };
  for (const auto& c : cases) {
    const QColor shown = ReadableColor(c.wanted, {c.background});
    const QString what = c.wanted.name() + QStringLiteral(" on ") + c.background.name();
    EXPECT_GE(ContrastRatio(shown, c.background), kReadableContrast) << what.toStdString();
    if (ContrastRatio(c.wanted, c.background) >= kReadableContrast) {
      EXPECT_EQ(shown, c.wanted) << what.toStdString();
      continue;
    }
    if (c.wanted.hslSaturation() > 0 && shown.hslSaturation() > 0) {
      EXPECT_NEAR(shown.hslHue(), c.wanted.hslHue(), 4) << what.toStdString();
    }
    const bool darkBackground = RelativeLuminance(c.background) < 0.18;
    EXPECT_EQ(shown.lightness() > c.wanted.lightness(), darkBackground) << what.toStdString();
    // Not further than needed: one step back towards the wanted colour no longer reaches it.
    const int back = darkBackground ? -3 : 3;
    const QColor closer = QColor::fromHsl(std::max(0, shown.hslHue()), shown.hslSaturation(),
                                          std::clamp(shown.lightness() + back, 0, 255));
    EXPECT_LT(ContrastRatio(closer, c.background), kReadableContrast + 0.2) << what.toStdString();
  }
}

TEST(ReadableColors, ReachesTheContrastAgainstEveryBackgroundGiven) {
  const QColor base(0x1b, 0x1e, 0x20);
  const QColor currentLine(0x25, 0x3a, 0x47);
  const QColor shown = ReadableColor(QColor(0, 0, 128), {base, currentLine});
  EXPECT_GE(ContrastRatio(shown, base), kReadableContrast);
  EXPECT_GE(ContrastRatio(shown, currentLine), kReadableContrast);
  // A stricter wish is met too.
  EXPECT_GE(ContrastRatio(ReadableColor(QColor(255, 0, 0), {QColor(255, 255, 255)}, 7.0),
                          QColor(255, 255, 255)),
            7.0);
}

TEST(ReadableColors, MixedColorGoesFromOneToTheOther) {
  const QColor a(0, 100, 200);
  const QColor b(200, 100, 0);
  EXPECT_EQ(MixedColor(a, b, 0), a);
  EXPECT_EQ(MixedColor(a, b, 1), b);
  EXPECT_EQ(MixedColor(a, b, 0.5), QColor(100, 100, 100));
  EXPECT_EQ(MixedColor(a, b, 2), b);
}
