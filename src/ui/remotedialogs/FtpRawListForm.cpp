#include "ui/remotedialogs/FtpRawListForm.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/DesktopFonts.h"
#include "ui/widgets/WindowPlacement.h"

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

  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RawListMemo, 1);
  layout->addLayout(buttons);
  setFixedSize(sizeHint().expandedTo(QSize(361, 289)));
  TWindowPlacement::CentreOnOwner(this);
}

void TFtpRawListForm::ShowLines(const QStringList& rawLines) {
  // Plain text: a listing line is never markup.
  RawListMemo->setPlainText(rawLines.join(QLatin1Char('\n')));
}
