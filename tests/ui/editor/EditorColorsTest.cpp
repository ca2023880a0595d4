#include <gtest/gtest.h>

#include "ui/editor/QsciHeaders.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "../DesktopPalettes.h"
#include "core/settings/RegistryStore.h"
#include "support/TestPaths.h"
#include "ui/editor/EditorColors.h"
#include "ui/editor/EditorTestHelpers.h"
#include "ui/editor/Highlighters.h"
#include "ui/widgets/ReadableColors.h"

namespace {

QColor FromScintilla(long bgr) {
  return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

QColor StyleFore(QsciScintilla* editor, int style) {
  return FromScintilla(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style));
}

QColor StyleBack(QsciScintilla* editor, int style) {
  return FromScintilla(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style));
}

// What the editor really draws, read back from it: every style of the current highlighter on
// its own background and on the current line, plain text, line numbers and the selection.
// Returns the pairs that fail, one a line.
QStringList UnreadablePairs(QsciScintilla* editor) {
  QStringList failures;
  const auto check = [&failures](const QString& what, const QColor& fore, const QColor& back,
                                 double minimum) {
    const double ratio = ContrastRatio(fore, back);
    if (ratio < minimum) {
      failures << QStringLiteral("%1: %2 on %3 is %4:1")
                      .arg(what, fore.name(), back.name())
                      .arg(ratio, 0, 'f', 2);
    }
  };
  const QColor caretLine =
      FromScintilla(editor->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEBACK));
  QsciLexer* lexer = editor->lexer();
  for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
    const bool used = lexer != nullptr ? !lexer->description(style).isEmpty() : style == 0;
    if (!used && style != QsciScintillaBase::STYLE_DEFAULT) continue;
    const QString name =
        QStringLiteral("%1 style %2 (%3)")
            .arg(lexer != nullptr ? QString::fromLatin1(lexer->language()) : QStringLiteral("none"))
            .arg(style)
            .arg(lexer != nullptr ? lexer->description(style) : QString());
    check(name, StyleFore(editor, style), StyleBack(editor, style), kReadableContrast);
    check(name + QStringLiteral(" on the current line"), StyleFore(editor, style), caretLine,
          kReadableContrast);
  }
  check(QStringLiteral("line numbers"), StyleFore(editor, QsciScintillaBase::STYLE_LINENUMBER),
        StyleBack(editor, QsciScintillaBase::STYLE_LINENUMBER), kReadableContrast);
  const EditorColors::TChrome chrome = EditorColors::ChromeFor(editor->palette());
  check(QStringLiteral("selection"), chrome.SelectionText, chrome.SelectionBack, kReadableContrast);
  check(QStringLiteral("caret"),
        FromScintilla(editor->SendScintilla(QsciScintillaBase::SCI_GETCARETFORE)), caretLine,
        kReadableContrast);
  return failures;
}

class EditorColorsTest : public ::testing::Test {
 protected:
  std::unique_ptr<TOnlineEditorForm> OpenForm() {
    auto form = std::make_unique<TOnlineEditorForm>(store);
    EXPECT_TRUE(form->OpenRemoteFile(editortest::Downloaded(
        QDir(temp->path()), QStringLiteral("page.php"), "<?php echo 'x'; // hi\n?>\n")));
    form->show();
    return form;
  }

  std::unique_ptr<QTemporaryDir> temp = testsupport::MakeTempDir();
  RegistryStore store;
};

}  // namespace

// Under a light and a dark desktop every highlighter's every style reads on its background
// and on the current line, as do the line numbers, the caret and the selection.
TEST_F(EditorColorsTest, EveryHighlighterReadsUnderLightAndDarkPalettes) {
  for (const TDesktopPalette& desktop : DesktopPalettes()) {
    const TScopedAppPalette scoped(desktop.Palette);
    QApplication::processEvents();
    auto form = OpenForm();
    QsciScintilla* editor = form->Editor;
    const QColor base = desktop.Palette.color(QPalette::Base);
    for (int i = 0; i < Highlighters::hlCount; ++i) {
      form->SetHighlighter(static_cast<Highlighters::THighlighter>(i));
      const QStringList failures = UnreadablePairs(editor);
      EXPECT_TRUE(failures.isEmpty()) << desktop.Name << ", highlighter " << i << ":\n"
                                      << failures.join('\n').toStdString();
      // The text sits on the desktop's base colour, not on the lexers' white.
      EXPECT_EQ(StyleBack(editor, QsciScintillaBase::STYLE_DEFAULT), base)
          << desktop.Name << ", highlighter " << i;
    }
  }
}

// The desktop switches to dark while a document is open: text, current line and margins
// follow at once.
TEST_F(EditorColorsTest, FollowsAPaletteChangeAtRunTime) {
  const std::vector<TDesktopPalette> desktops = DesktopPalettes();
  const TScopedAppPalette light(desktops[0].Palette);
  QApplication::processEvents();
  auto form = OpenForm();
  QsciScintilla* editor = form->Editor;
  // A Python lexer made under the light palette, then the page's own again.
  form->SetHighlighter(Highlighters::hlPython);
  form->SetHighlighter(Highlighters::hlPHP);
  ASSERT_EQ(StyleBack(editor, QsciScintillaBase::STYLE_DEFAULT),
            desktops[0].Palette.color(QPalette::Base));
  const QColor lightCaretLine =
      FromScintilla(editor->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEBACK));

  QApplication::setPalette(desktops[1].Palette);
  QApplication::processEvents();
  EXPECT_EQ(StyleBack(editor, QsciScintillaBase::STYLE_DEFAULT),
            desktops[1].Palette.color(QPalette::Base));
  EXPECT_NE(FromScintilla(editor->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEBACK)),
            lightCaretLine);
  EXPECT_EQ(StyleBack(editor, QsciScintillaBase::STYLE_LINENUMBER),
            desktops[1].Palette.color(QPalette::Window));
  const QStringList failures = UnreadablePairs(editor);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

  // The Python lexer, made under the light palette and not shown during the change, comes
  // back dark too, with the margins it had.
  form->SetHighlighter(Highlighters::hlPython);
  EXPECT_EQ(StyleBack(editor, QsciScintillaBase::STYLE_DEFAULT),
            desktops[1].Palette.color(QPalette::Base));
  EXPECT_EQ(StyleBack(editor, QsciScintillaBase::STYLE_LINENUMBER),
            desktops[1].Palette.color(QPalette::Window));
  EXPECT_TRUE(UnreadablePairs(editor).isEmpty());
}

// Styles with a paper of their own keep a tint of its hue, close to the base on any base.
TEST(EditorColors, StylePapersKeepATintOfTheirHueOnAnyBase) {
  const QColor white(255, 255, 255);
  const QColor dark(0x1b, 0x1e, 0x20);
  EXPECT_EQ(EditorColors::StylePaper(white, white, dark), dark);
  EXPECT_EQ(EditorColors::StylePaper(white, white, white), white);
  for (const QColor& paper : {QColor(0xe0, 0xe0, 0xff), QColor(0xff, 0xff, 0), QColor(0, 0x80, 0),
                              QColor(0xf8, 0xf8, 0xf8)}) {
    for (const QColor& base : {white, dark}) {
      const QColor tinted = EditorColors::StylePaper(paper, white, base);
      EXPECT_NE(tinted, base) << paper.name().toStdString() << " on " << base.name().toStdString();
      EXPECT_LT(ContrastRatio(tinted, base), 1.8)
          << paper.name().toStdString() << " on " << base.name().toStdString();
    }
  }
  const QColor bluish = EditorColors::StylePaper(QColor(0xe0, 0xe0, 0xff), white, dark);
  EXPECT_GT(bluish.blue(), bluish.red());
}
