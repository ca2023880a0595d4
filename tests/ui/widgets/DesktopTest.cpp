/*
 * Tests the desktop helpers. TColor values keep red in the lowest byte, and system colours are
 * resolved through the current palette. The pane title bar's colours follow theme switches with
 * readable text, and a title too wide for its pane is cut with an ellipsis. Further tests cover
 * the colour picker's custom entry, the shell image list's two icon sizes, and the DesktopServices
 * terminal command and data-file lookup. One test swaps the application palette and restores it at
 * the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <utility>

#include "core/common/ShellIcons.h"
#include "ui/widgets/ColorPicker.h"
#include "ui/widgets/DesktopColors.h"
#include "ui/widgets/DesktopServices.h"
#include "ui/widgets/PaneTitleBar.h"
#include "ui/widgets/ShellImageList.h"

TEST(DesktopColors, StoredColoursKeepRedInTheLowestByte) {
  EXPECT_EQ(TColorToQColor(RGBToColor(255, 0, 0)), QColor(255, 0, 0));
  // 0x00804020 splits from the lowest byte up as red 0x20, green 0x40, blue 0x80, and
  // QColorToTColor packs it back the same way.
  EXPECT_EQ(TColorToQColor(0x00804020), QColor(0x20, 0x40, 0x80));
  EXPECT_EQ(QColorToTColor(QColor(0x20, 0x40, 0x80)), 0x00804020);
  // System colours come from the palette, not from their bytes.
  EXPECT_EQ(TColorToQColor(clActiveCaption),
            QApplication::palette().color(QPalette::Active, QPalette::Highlight));
  // A system colour is named by its role; any other colour is named by its RGB hex, so 1, 2, 3
  // gives #010203.
  EXPECT_EQ(ColorName(clInactiveCaption), QStringLiteral("Inactive Caption"));
  EXPECT_EQ(ColorName(RGBToColor(1, 2, 3)), QStringLiteral("#010203"));
}

// The bar colours' defaults are system colours read through the palette each time: a light and
// a dark theme get bars of their own highlight, with readable titles.
TEST(DesktopColors, BarDefaultsAreThePalettesHighlightsWithReadableTitles) {
  // The application palette is shared by every test; it is restored before this test ends.
  const QPalette saved = QApplication::palette();
  QPalette light;
  light.setColor(QPalette::Window, QColor(0xef, 0xf0, 0xf1));
  light.setColor(QPalette::Active, QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
  light.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xc2, 0xe0, 0xf5));
  light.setColor(QPalette::HighlightedText, Qt::white);
  QPalette dark;  // the same highlight for focused and unfocused views, as many themes have it
  dark.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
  dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
  dark.setColor(QPalette::HighlightedText, QColor(0xfc, 0xfc, 0xfc));
  for (const auto& [name, palette] :
       {std::pair<const char*, QPalette>{"light", light}, {"dark", dark}}) {
    SCOPED_TRACE(name);
    QApplication::setPalette(palette);
    // Read after setPalette, so the system colours must come from the palette now in force.
    const QColor active = TColorToQColor(clActiveCaption);
    const QColor inactive = TColorToQColor(clInactiveCaption);
    EXPECT_EQ(active, palette.color(QPalette::Active, QPalette::Highlight));
    // The dark palette uses one highlight for both states, so there the inactive colour cannot
    // equal it; only the contrast check below binds it.
    if (palette.color(QPalette::Inactive, QPalette::Highlight) != active) {
      EXPECT_EQ(inactive, palette.color(QPalette::Inactive, QPalette::Highlight));
    }
    // The two panes stay told apart.
    EXPECT_GE(ContrastRatio(active, inactive), 1.3);
    TPaneTitleBar title(QStringLiteral("Files"));
    // A custom yellow is included so that text readability is checked on a bar colour that no
    // theme supplied.
    for (const TColor bar : {clActiveCaption, clInactiveCaption, RGBToColor(255, 255, 0)}) {
      title.SetBarColor(bar);
      EXPECT_EQ(title.palette().color(QPalette::Window), TColorToQColor(bar));
      EXPECT_GE(ContrastRatio(title.palette().color(QPalette::WindowText),
                              title.palette().color(QPalette::Window)),
                kReadableContrast)
          << ColorName(bar).toStdString();
    }
    // A stored colour of the user's own is theirs, whatever the theme.
    EXPECT_EQ(TColorToQColor(RGBToColor(1, 2, 3)), QColor(1, 2, 3));
  }
  // A bar made under one theme follows a switch to another.
  QApplication::setPalette(light);
  TPaneTitleBar title(QStringLiteral("Folders"));
  title.SetBarColor(clActiveCaption);
  // The bar was set while the light palette was in force; after the switch and the palette-change
  // event, it must show the dark highlight.
  QApplication::setPalette(dark);
  QCoreApplication::processEvents();
  EXPECT_EQ(title.palette().color(QPalette::Window), dark.color(QPalette::Highlight));
  QApplication::setPalette(saved);
  // The contrast ratio runs from 1 for two equal colours to 21 for black against white.
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0);
}

// A title wider than its pane ends in an ellipsis; one that fits paints as a plain label.
TEST(PaneTitleBar, ATitleTooWideForItsPaneEndsInAnEllipsis) {
  const QString path = QStringLiteral("Files [/srv/www/releases/2026/december/nightly][*.*]");
  TPaneTitleBar title(path);
  QLabel plain(path);
  // The title bar and a plain QLabel with the same font, margin and palette are grabbed at the
  // same size; the images are equal only when the title is drawn unelided.
  const auto same = [&title, &plain](int width) {
    title.resize(width, title.sizeHint().height());
    plain.resize(title.size());
    return title.grab().toImage() == plain.grab().toImage();
  };
  plain.setFont(title.font());
  plain.setMargin(title.margin());
  plain.setAutoFillBackground(true);
  plain.setPalette(title.palette());
  // 40 pixels more than the text needs: the title fits and must paint like the label.
  EXPECT_TRUE(same(title.fontMetrics().horizontalAdvance(path) + 40));
  // A third of the text's width forces the ellipsis, so the images must differ.
  EXPECT_FALSE(same(title.fontMetrics().horizontalAdvance(path) / 3));
}

TEST(ColorPicker, OffersNamedColoursAndKeepsACustomOne) {
  TColorPicker picker;
  picker.SetColor(clActiveCaption);
  EXPECT_EQ(picker.currentText(), QStringLiteral("Active Caption"));
  EXPECT_EQ(picker.Color(), clActiveCaption);
  const int before = picker.count();
  picker.SetColor(RGBToColor(1, 2, 3));
  // A colour with no named entry adds one item, labelled "Custom...", at the end.
  EXPECT_EQ(picker.count(), before + 1);
  EXPECT_EQ(picker.Color(), RGBToColor(1, 2, 3));
  EXPECT_EQ(picker.itemText(picker.count() - 1), QStringLiteral("Custom..."));
  picker.SetColor(RGBToColor(1, 2, 3));  // not added twice
  EXPECT_EQ(picker.count(), before + 1);
}

TEST(ShellImageList, EveryNamedIconHasAnImageOfBothSizes) {
  TShellIcons& icons = ShellIcons();
  for (int index :
       {icons.DesktopIcon(), icons.FolderIcon(), icons.OpenFolderIcon(), icons.NetworkIcon(),
        icons.GenericFileIcon(), icons.IconOf(QStringLiteral("notes.txt"))}) {
    EXPECT_FALSE(ShellImages().SmallImage(index).isNull()) << index;
    EXPECT_FALSE(ShellImages().LargeImage(index).isNull()) << index;
    // The small image of each icon is 16 pixels wide.
    EXPECT_EQ(ShellImages().SmallImage(index).width(), 16);
  }
}

TEST(DesktopServices, TerminalCommandWrapsTheProgramAndItsArguments) {
  // TERMINAL picks the terminal program; it is unset right after the call, so the variable does
  // not reach other tests.
  qputenv("TERMINAL", "sh");
  const QStringList command =
      DesktopServices::TerminalCommand(QStringLiteral("ping"), {QStringLiteral("ftp.example.com")});
  qunsetenv("TERMINAL");
  ASSERT_EQ(command.size(), 4);
  // The terminal is given as a full path ending in /sh, followed by -e, the program and its
  // arguments: four entries here.
  EXPECT_TRUE(command[0].endsWith(QStringLiteral("/sh")));
  EXPECT_EQ(command.mid(1), (QStringList{QStringLiteral("-e"), QStringLiteral("ping"),
                                         QStringLiteral("ftp.example.com")}));
}

TEST(DesktopServices, RelativeSoundNamesResolveAgainstTheDataFolder) {
  // An absolute path is returned as it is, a relative name is joined to the data folder, and an
  // empty name stays empty.
  EXPECT_EQ(DesktopServices::ResolveDataFile(QStringLiteral("/abs/x.wav")),
            QStringLiteral("/abs/x.wav"));
  EXPECT_EQ(DesktopServices::ResolveDataFile(QStringLiteral("Error.wav")),
            DesktopServices::DataFolder() + QStringLiteral("/Error.wav"));
  EXPECT_EQ(DesktopServices::ResolveDataFile(QString()), QString());
}
