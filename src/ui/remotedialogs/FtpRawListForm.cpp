#include "ui/remotedialogs/FtpRawListForm.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

#include "core/common/ControlChars.h"
#include "ui/remotedialogs/InfoDialogParts.h"
#include "ui/widgets/DesktopFonts.h"

QFont RawListFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (IsFontInstalled(QStringLiteral("Courier New"))) font.setFamily(QStringLiteral("Courier New"));
  return font;
}

TFtpRawListForm::TFtpRawListForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FtpRawListForm"));
  setWindowTitle(QStringLiteral("FTP Raw Listing"));

  RawListMemo = new QPlainTextEdit(this);
  RawListMemo->setObjectName(QStringLiteral("RawListMemo"));
  RawListMemo->setReadOnly(true);
  RawListMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  RawListMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RawListMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RawListMemo->setFont(RawListFont());

  InfoDialogParts::Finish(this, RawListMemo, QSize(361, 289), true);
}

void TFtpRawListForm::ShowLines(const QStringList& rawLines) {
  // Plain text: a listing line is never markup; its control characters show escaped.
  QStringList shown;
  shown.reserve(rawLines.size());
  for (const QString& line : rawLines) shown << EscapedControls(line);
  RawListMemo->setPlainText(shown.join(QLatin1Char('\n')));
}
