#include "ui/remotedialogs/FtpRawListForm.h"

#include <QFontDatabase>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>

#include "core/common/ControlChars.h"
#include "ui/remotedialogs/InfoDialogParts.h"
#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/DialogFrame.h"

QFont RawListFont() {
  QFont font = FixedWidthFont();
  if (IsFontInstalled(QStringLiteral("Courier New"))) font.setFamily(QStringLiteral("Courier New"));
  return font;
}

TFtpRawListForm::TFtpRawListForm(QWidget* owner) : QDialog(owner) {
  UseDialogFrame(this);
  setObjectName(QStringLiteral("FtpRawListForm"));
  setWindowTitle(tr("FTP Raw Listing"));

  RawListMemo = new QPlainTextEdit(this);
  RawListMemo->setObjectName(QStringLiteral("RawListMemo"));
  RawListMemo->setReadOnly(true);
  // Read-only, yet the keyboard moves a caret through it, so its lines can be read out.
  RawListMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  RawListMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  RawListMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RawListMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RawListMemo->setFont(RawListFont());
  RawListMemo->setAccessibleName(tr("Raw listing"));
  RawListMemo->setAccessibleDescription(
      tr("The lines of the folder's listing as the server sent them"));

  InfoDialogParts::Finish(this, RawListMemo, QSize(361, 289), true);
  // Listing lines are long: the user may make it as large as the screen.
  setMinimumSize(size());
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setSizeGripEnabled(true);
}

void TFtpRawListForm::ShowLines(const QStringList& rawLines) {
  // Plain text: a listing line is never markup; its control characters show escaped.
  QStringList shown;
  shown.reserve(rawLines.size());
  for (const QString& line : rawLines) shown << EscapedControls(line);
  RawListMemo->setPlainText(shown.join(QLatin1Char('\n')));
  FitToLines(shown);
}

void TFtpRawListForm::FitToLines(const QStringList& lines) {
  // As wide as the longest line and as high as about 30 of them, within most of the screen.
  const QFontMetrics metrics(RawListMemo->font());
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int shownLines = std::min<int>(int(lines.size()), 30);
  layout()->activate();  // the memo's size within the dialog as it is now
  const QSize memo = RawListMemo->size();
  const QSize viewport = RawListMemo->viewport()->size();
  // What the memo needs around its text: frame, scroll bars, document margins.
  const int extraWidth =
      memo.width() - viewport.width() + 2 * int(RawListMemo->document()->documentMargin()) + 4;
  const int extraHeight =
      memo.height() - viewport.height() + 2 * int(RawListMemo->document()->documentMargin()) + 4;
  QSize wanted(size().width() - memo.width() + widest + extraWidth,
               size().height() - memo.height() + shownLines * metrics.lineSpacing() + extraHeight);
  const QScreen* screen = this->screen();
  if (screen != nullptr) {
    const QSize room = screen->availableGeometry().size() * 9 / 10;
    wanted = wanted.boundedTo(room);
  }
  resize(wanted.expandedTo(minimumSize()));
}
