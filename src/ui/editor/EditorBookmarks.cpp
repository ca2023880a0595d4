/*
 * Draws the numbered bookmark pictures and maps bookmark n onto QScintilla marker n. Line, Toggle
 * and GoTo therefore work through the marker mask 1 << n. DefineMarkers must run on an editor
 * before its bookmarks can show in margin kMargin.
 */
#include "ui/editor/EditorBookmarks.h"

#include "ui/editor/QsciHeaders.h"

#include <QImage>
#include <QPainter>

namespace EditorBookmarks {

namespace {

QImage Picture(int number, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Pen width and corner radius scale with the size. At 16 px the edge is 1 px, the box 14 px wide
  // and the corners 3 px.
  const qreal edge = size / 16.0;
  const QRectF box(edge, edge, size - 2 * edge, size - 2 * edge);
  painter.setPen(QPen(QColor(0x1f, 0x4e, 0x9a), edge));
  painter.setBrush(QColor(0x72, 0x9f, 0xcf));
  painter.drawRoundedRect(box, 3 * edge, 3 * edge);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(qRound(size * 0.72));
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(box, Qt::AlignCenter, QString::number(number));
  return image;
}

}  // namespace

QIcon Icon(int number) {
  QIcon icon;
  for (const int size : {16, 24, 32, 48}) icon.addPixmap(QPixmap::fromImage(Picture(number, size)));
  return icon;
}

void DefineMarkers(QsciScintilla* editor) {
  // Scintilla draws marker images pixel for pixel in its own coordinates.
  for (int n = 0; n < kCount; ++n) editor->markerDefine(Picture(n, 14), n);
  editor->setMarginType(kMargin, QsciScintilla::SymbolMargin);
  editor->setMarginWidth(kMargin, 18);
  // The mask (1 << 10) - 1 = 0x3FF lets markers 0 to 9, and no others, show in this margin.
  editor->setMarginMarkerMask(kMargin, (1 << kCount) - 1);
  editor->setMarginSensitivity(kMargin, true);
}

int Line(QsciScintilla* editor, int number) {
  return editor->markerFindNext(0, 1u << number);
}

void Toggle(QsciScintilla* editor, int number) {
  int line = 0;
  int index = 0;
  editor->getCursorPosition(&line, &index);
  // Every marker of this number is deleted first, which keeps one bookmark per number. It is added
  // back only when the caret's line did not hold it, so toggling twice on one line clears it.
  const bool here = (editor->markersAtLine(line) & (1u << number)) != 0;
  editor->markerDeleteAll(number);
  if (!here) editor->markerAdd(line, number);
}

bool GoTo(QsciScintilla* editor, int number) {
  const int line = Line(editor, number);
  if (line < 0) return false;
  editor->setCursorPosition(line, 0);
  editor->ensureLineVisible(line);
  return true;
}

}  // namespace EditorBookmarks
