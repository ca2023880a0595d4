#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>

#include "../DesktopPalettes.h"
#include "core/common/Color.h"
#include "core/common/LogLineKind.h"
#include "ui/widgets/QrvLogDisp.h"
#include "ui/widgets/ReadableColors.h"

namespace {

// A control whose client area holds exactly three lines and a bit.
void MakeThreeLinesHigh(TqrvLogDisp& log) {
  log.SetBorderStyle(TqrvLogDisp::TBorderStyle::bsNone);
  log.resize(200, 3 * log.LineHeight() + log.LineHeight() / 2);
}

}  // namespace

TEST(QrvLogDisp, FollowsTheBottomOnEveryNewLine) {
  TqrvLogDisp log;
  MakeThreeLinesHigh(log);
  ASSERT_EQ(log.PageLines(), 3);
  QScrollBar* bar = log.verticalScrollBar();
  for (int i = 1; i <= 3; ++i) log.AddLine(QStringLiteral("line %1").arg(i), clBlack);
  EXPECT_EQ(log.TopLine(), 0);
  EXPECT_FALSE(bar->isEnabled());  // everything fits: disabled, not hidden
  EXPECT_FALSE(bar->isHidden());

  log.AddLine(QStringLiteral("line 4"), clBlack);
  EXPECT_EQ(log.TopLine(), 1);  // lines 2 to 4 visible
  EXPECT_TRUE(bar->isEnabled());

  for (int i = 5; i <= 10; ++i) log.AddLine(QStringLiteral("line %1").arg(i), clBlack);
  bar->setValue(bar->minimum());  // the user scrolls to the top
  EXPECT_EQ(log.TopLine(), 0);
  log.AddLine(QStringLiteral("line 11"), clBlack);
  EXPECT_EQ(log.TopLine(), 8);  // back at the bottom: lines 9 to 11

  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(log.TopLine(), 3);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(log.TopLine(), 8);  // never past the last line
}

TEST(QrvLogDisp, ClearThenAddShowsTheLineAtTheTop) {
  TqrvLogDisp log;
  MakeThreeLinesHigh(log);
  for (int i = 0; i < 20; ++i) log.AddLine(QStringLiteral("x"), clBlack);
  log.Clear();
  EXPECT_EQ(log.LineCount(), 0);
  EXPECT_EQ(log.AddLine(QStringLiteral("first"), clBlue), 0);
  EXPECT_EQ(log.TopLine(), 0);
  EXPECT_EQ(log.Line(0), QStringLiteral("first"));
  EXPECT_EQ(log.LineColor(0), clBlue);
}

TEST(QrvLogDisp, CopyToClipboardJoinsWithCrLf) {
  TqrvLogDisp log;
  QApplication::clipboard()->setText(QStringLiteral("previous"));
  log.CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), QString());

  log.AddLine(QStringLiteral("> USER anonymous"), clBlue);
  log.AddLine(QStringLiteral("< 331 Password: \u00e9t\u00e9"), clGreen);
  log.CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("> USER anonymous\r\n< 331 Password: \u00e9t\u00e9"));
}

TEST(QrvLogDisp, DisplayRuleSendsStateLinesToTheStatusAndColoursTheRest) {
  TqrvLogDisp log;
  QString status;
  const auto setStatus = [&status](const QString& text) { status = text; };
  struct Case {
    const char* line;
    TColor color;
  } cases[] = {
      {"< 226 Transfer complete.", clGreen},
      {"< 550 No such file.", clRed},
      {"< 125 Data connection open.", clGreen},
      {"< 421 Timeout.", clRed},
      {"< xyz", clGreen},
      {"> PASS [Objq dlk kto vzpvjet nz?]", clBlue},
      {"~ Looking up ftp.example.com", clGray},
      {"! Operation aborted.", clRed},
      {"plain text", clBlack},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(DisplayLogLine(QString::fromUtf8(c.line), log, setStatus));
    EXPECT_EQ(log.LineColor(log.LineCount() - 1), c.color) << c.line;
  }
  const int logged = log.LineCount();
  EXPECT_FALSE(DisplayLogLine(QStringLiteral("% Idle"), log, setStatus));
  EXPECT_EQ(status, QStringLiteral("Idle"));
  EXPECT_EQ(log.LineCount(), logged);
}

// A server's reply or a name may hold line breaks and escapes: each line added stays one row,
// shown (and copied) escaped, so a server cannot forge lines of the log.
TEST(QrvLogDisp, ControlCharactersStayInsideTheirOneRow) {
  TqrvLogDisp log;
  QString status;
  ASSERT_TRUE(DisplayLogLine(QStringLiteral("< 550 No\r\n> PASS [forged]\r\n< 230 ok"), log,
                             [&status](const QString& text) { status = text; }));
  log.AddLine(QStringLiteral("~ Listing x\x1b[2J\ny"), clGray);
  ASSERT_EQ(log.LineCount(), 2);
  EXPECT_EQ(log.Line(0), QString::fromUtf8("< 550 No\\x0d\\x0a> PASS [forged]\\x0d\\x0a< 230 ok"));
  EXPECT_EQ(log.LineColor(0), clRed);
  EXPECT_EQ(log.Line(1), QString::fromUtf8("~ Listing x\\x1b[2J\\x0ay"));
  log.CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text().split(QStringLiteral("\r\n")).size(), 2);
  EXPECT_TRUE(status.isEmpty());
}

// A million lines: every line kept, memory close to the size of the text, the last page shown.
TEST(QrvLogDisp, MillionLinesStayCompact) {
  TqrvLogDisp log;
  MakeThreeLinesHigh(log);
  const QString text = QStringLiteral("< 150 Opening BINARY mode data connection for file.bin");
  constexpr int kLines = 1000000;
  for (int i = 0; i < kLines; ++i) log.AddLine(text, clGreen);
  EXPECT_EQ(log.LineCount(), kLines);
  EXPECT_EQ(log.TopLine(), kLines - 3);
  const qint64 textBytes = static_cast<qint64>(text.size()) * kLines;
  // Text plus 12 bytes a line, with the growth slack of the buffers.
  EXPECT_LT(log.MemoryBytes(), 2 * (textBytes + 12LL * kLines));
  EXPECT_EQ(log.Line(kLines / 2), text);
  log.grab();  // paints only the visible page
}

// Each visible line is drawn in its own colour at LeftMargin, one line height apart.
TEST(QrvLogDisp, PaintsTheVisibleLinesInTheirColours) {
  TqrvLogDisp log;
  MakeThreeLinesHigh(log);
  QFont font = log.font();
  font.setPointSize(14);
  font.setBold(true);
  log.setFont(font);
  MakeThreeLinesHigh(log);
  for (int i = 0; i < 5; ++i) log.AddLine(QStringLiteral("XXXXXXXXXX"), clGray);
  log.AddLine(QStringLiteral("XXXXXXXXXX"), clRed);
  log.AddLine(QStringLiteral("XXXXXXXXXX"), clBlue);
  log.show();
  const QImage image = log.viewport()->grab().toImage();
  const auto rowHas = [&](int line, const QColor& color) {
    const int top = line * log.LineHeight();
    for (int y = top; y < top + log.LineHeight() && y < image.height(); ++y) {
      for (int x = log.LeftMargin(); x < image.width(); ++x) {
        if (image.pixelColor(x, y) == color) return true;
      }
    }
    return false;
  };
  // Lines 5 to 7 are visible: grey, red, blue, each in its readable shade.
  EXPECT_TRUE(rowHas(0, log.ShownColor(clGray)));
  EXPECT_TRUE(rowHas(1, log.ShownColor(clRed)));
  EXPECT_TRUE(rowHas(2, log.ShownColor(clBlue)));
  EXPECT_FALSE(rowHas(0, log.ShownColor(clRed)));
}

// Every kind of line is readable on the log's background, light or dark; on a light palette
// the documented colours that already are stay exactly as documented.
TEST(QrvLogDisp, EveryKindIsReadableUnderLightAndDarkPalettes) {
  const char* lines[] = {"~ Looking up ftp.example.com", "! Operation aborted.", "> LIST",
                         "< 226 Transfer complete.",     "< 550 No such file.",  "plain text"};
  for (const TDesktopPalette& desktop : DesktopPalettes()) {
    const TScopedAppPalette scoped(desktop.Palette);
    TqrvLogDisp log;
    const QColor base = log.palette().color(QPalette::Base);
    ASSERT_EQ(base, desktop.Palette.color(QPalette::Base)) << desktop.Name;
    for (const char* line : lines) {
      const QColor shown = log.ShownColor(LogLineColor(QString::fromUtf8(line)));
      EXPECT_GE(ContrastRatio(shown, base), kReadableContrast)
          << desktop.Name << ": " << line << " in " << shown.name().toStdString();
    }
    // Kinds stay told apart: commands, replies, errors and progress differ.
    EXPECT_NE(log.ShownColor(clBlue), log.ShownColor(clGreen)) << desktop.Name;
    EXPECT_NE(log.ShownColor(clRed), log.ShownColor(clGreen)) << desktop.Name;
    EXPECT_NE(log.ShownColor(clGray), log.ShownColor(clBlack)) << desktop.Name;
  }
  const TScopedAppPalette light(DesktopPalettes().front().Palette);
  TqrvLogDisp log;
  EXPECT_EQ(log.ShownColor(clBlue), QColor(0, 0, 255));
  EXPECT_EQ(log.ShownColor(clGreen), QColor(0, 128, 0));
  EXPECT_EQ(log.ShownColor(clBlack), log.palette().color(QPalette::Text));
  EXPECT_EQ(log.ShownColor(clRed).hue(), 0);  // red, a shade darker
}

// A palette switched while the log is open (the desktop goes dark) recolours what is shown.
TEST(QrvLogDisp, FollowsAPaletteChangeAtRunTime) {
  const std::vector<TDesktopPalette> desktops = DesktopPalettes();
  const TScopedAppPalette light(desktops[0].Palette);
  TqrvLogDisp log;
  MakeThreeLinesHigh(log);
  QFont font = log.font();
  font.setPointSize(14);
  font.setBold(true);
  log.setFont(font);
  MakeThreeLinesHigh(log);
  log.AddLine(QStringLiteral("> XXXXXXXXXX"), clBlue);
  log.show();
  const QColor onLight = log.ShownColor(clBlue);

  QApplication::setPalette(desktops[1].Palette);
  QApplication::processEvents();  // the palette reaches the widgets through the event loop
  const QColor base = desktops[1].Palette.color(QPalette::Base);
  const QColor onDark = log.ShownColor(clBlue);
  EXPECT_NE(onDark, onLight);
  EXPECT_GE(ContrastRatio(onDark, base), kReadableContrast);
  const QImage image = log.viewport()->grab().toImage();
  EXPECT_EQ(image.pixelColor(image.width() - 1, 0), base);
  bool drawn = false;
  for (int y = 0; y < log.LineHeight() && !drawn; ++y) {
    for (int x = 0; x < image.width() && !drawn; ++x) drawn = image.pixelColor(x, y) == onDark;
  }
  EXPECT_TRUE(drawn);
}
