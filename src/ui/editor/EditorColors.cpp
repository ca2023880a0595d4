#include "ui/editor/EditorColors.h"

#include "ui/editor/QsciHeaders.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>

#include "ui/widgets/ReadableColors.h"

namespace EditorColors {

namespace {

// Guides and white-space marks are not text: the contrast asked of other marks (3:1) will do.
constexpr double kDecorationContrast = 3.0;
// How much of the highlight colour tints the current line.
constexpr double kCaretLineTint = 0.14;
// How much of its own hue a style's own paper adds to the base: enough to be seen, never so
// much that no text colour could read both on it and on the current line.
constexpr double kLeastPaperTint = 0.05;
constexpr double kMostPaperTint = 0.16;

class TPaletteFollower : public QObject {
 public:
  explicit TPaletteFollower(QsciScintilla* editor) : QObject(editor), m_editor(editor) {
    setObjectName(QStringLiteral("EditorPaletteFollower"));
    editor->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_editor && event->type() == QEvent::PaletteChange) Apply(m_editor);
    return false;
  }

 private:
  QsciScintilla* m_editor;
};

}  // namespace

TChrome ChromeFor(const QPalette& palette) {
  TChrome chrome;
  chrome.Paper = palette.color(QPalette::Active, QPalette::Base);
  chrome.CaretLine = MixedColor(chrome.Paper, palette.color(QPalette::Active, QPalette::Highlight),
                                kCaretLineTint);
  chrome.Text = ReadableColor(palette.color(QPalette::Active, QPalette::Text),
                              {chrome.Paper, chrome.CaretLine});
  // The desktop's selected-text colour is kept; its highlight is moved until the two read.
  chrome.SelectionText = palette.color(QPalette::Active, QPalette::HighlightedText);
  chrome.SelectionBack =
      ReadableColor(palette.color(QPalette::Active, QPalette::Highlight), {chrome.SelectionText});
  chrome.MarginBack = palette.color(QPalette::Active, QPalette::Window);
  // Line numbers a little quieter than the text, but readable.
  chrome.MarginText = ReadableColor(
      MixedColor(palette.color(QPalette::Active, QPalette::WindowText), chrome.MarginBack, 0.35),
      {chrome.MarginBack});
  chrome.Decoration = ReadableColor(MixedColor(chrome.Text, chrome.Paper, 0.6),
                                    {chrome.Paper, chrome.CaretLine}, kDecorationContrast);
  return chrome;
}

QColor StylePaper(const QColor& lexerPaper, const QColor& lexerDefaultPaper, const QColor& base) {
  if (lexerPaper.rgb() == lexerDefaultPaper.rgb()) return base;
  // The base with a little of the paper's hue, the more the further the paper is from white,
  // but never so much that text could not read both on it and on the current line.
  const QColor hsl = lexerPaper.toHsl();
  const QColor hue = QColor::fromHslF(std::max(0.0f, hsl.hslHueF()), hsl.hslSaturationF(), 0.5f);
  const double tint =
      std::clamp(1.0 - static_cast<double>(hsl.lightnessF()), kLeastPaperTint, kMostPaperTint);
  return MixedColor(base, hue, tint);
}

void ApplyToLexer(QsciLexer* lexer, const QPalette& palette) {
  if (lexer == nullptr) return;
  const TChrome chrome = ChromeFor(palette);
  const QColor lexerDefaultPaper = lexer->defaultPaper(QsciScintillaBase::STYLE_DEFAULT);
  const auto colour = [&](int style) {
    const QColor paper = StylePaper(lexer->defaultPaper(style), lexerDefaultPaper, chrome.Paper);
    const QColor wanted = lexer->defaultColor(style);
    // Plain text (black in every lexer) is the palette's text colour.
    const QColor fore = wanted.rgb() == QColor(Qt::black).rgb() ? chrome.Text : wanted;
    const QColor shown = ReadableColor(fore, {paper, chrome.CaretLine});
    if (lexer->paper(style) != paper) lexer->setPaper(paper, style);
    if (lexer->color(style) != shown) lexer->setColor(shown, style);
  };
  colour(QsciScintillaBase::STYLE_DEFAULT);
  for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
    if (style != QsciScintillaBase::STYLE_DEFAULT && !lexer->description(style).isEmpty()) {
      colour(style);
    }
  }
}

void Apply(QsciScintilla* editor) {
  const TChrome chrome = ChromeFor(editor->palette());
  editor->setCaretLineBackgroundColor(chrome.CaretLine);
  editor->setCaretForegroundColor(chrome.Text);
  editor->setSelectionBackgroundColor(chrome.SelectionBack);
  editor->setSelectionForegroundColor(chrome.SelectionText);
  editor->setMarginsBackgroundColor(chrome.MarginBack);
  editor->setMarginsForegroundColor(chrome.MarginText);
  editor->setWhitespaceForegroundColor(chrome.Decoration);
  editor->setIndentationGuidesForegroundColor(chrome.Decoration);
  editor->setIndentationGuidesBackgroundColor(chrome.Paper);
  if (editor->lexer() != nullptr) {
    ApplyToLexer(editor->lexer(), editor->palette());
  } else {
    // Without a lexer the editor draws in its own two colours.
    editor->setColor(chrome.Text);
    editor->setPaper(chrome.Paper);
    editor->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, QsciScintillaBase::STYLE_DEFAULT,
                          chrome.Text);
  }
}

void Follow(QsciScintilla* editor) {
  if (editor->findChild<QObject*>(QStringLiteral("EditorPaletteFollower"),
                                  Qt::FindDirectChildrenOnly) == nullptr) {
    new TPaletteFollower(editor);
  }
  Apply(editor);
}

}  // namespace EditorColors
