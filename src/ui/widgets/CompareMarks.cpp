/*
 * Turns a folder comparison into bit marks per name, stored only for names with at least one mark.
 * It also counts the file pairs whose order in time could not be told. Symbol, Word and Tint
 * render single marks or combined ones for the lists and the legend. CellData answers a model's
 * roles from the stored marks.
 */
#include "ui/widgets/CompareMarks.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include "core/sync/FolderComparison.h"
#include "ui/widgets/ReadableColors.h"

void TCompareMarks::Compute(const std::vector<TSyncEntry>& local,
                            const std::vector<TSyncEntry>& remote) {
  Clear();
  const std::vector<TEntryComparison> comparison = CompareFolders(local, remote);
  m_marks.reserve(qsizetype(comparison.size() / 4 + 1));
  for (const TEntryComparison& c : comparison) {
    // Marks combine: a file that is newer locally and differs in size gets both bits.
    quint8 marks = None;
    if (c.LocalOnly()) marks |= OnlyLocal;
    if (c.RemoteOnly()) marks |= OnlyRemote;
    if (c.Newer == TNewerSide::Local) marks |= NewerLocal;
    if (c.Newer == TNewerSide::Remote) marks |= NewerRemote;
    if (c.SizeDiffers) marks |= SizeDiffers;
    if (c.KindDiffers) marks |= KindDiffers;
    // Names without differences are not stored, so the map holds only the differing names.
    if (marks != None) m_marks.insert(c.Name, marks);
    if (c.BothFiles(local, remote) && !c.KindDiffers) {
      const TSyncEntry& l = local[size_t(c.Local)];
      const TSyncEntry& r = remote[size_t(c.Remote)];
      // A side's time is coarse when its range spans more than one unit. For example, TimeFrom 100
      // and TimeTo 160 give 60, which counts as coarse.
      const bool coarse = r.TimeTo - r.TimeFrom > 1 || l.TimeTo - l.TimeFrom > 1;
      // An unknown order is counted as untold, and so is an "equal" verdict when either time is
      // coarse, because such times cannot show which file is newer.
      if (c.Newer == TNewerSide::Unknown || (c.Newer == TNewerSide::Neither && coarse)) ++m_untold;
    }
  }
}

void TCompareMarks::Clear() {
  m_marks.clear();
  m_untold = 0;
}

QString TCompareMarks::Symbol(quint8 mark, bool localSide) {
  switch (mark) {
    case OnlyLocal:
    case OnlyRemote:
      // Both only-here marks share one symbol; since each list leaves out the other side's
      // only-here mark, this causes no ambiguity.
      return QStringLiteral("+");
    case NewerLocal:
      // The two newer symbols swap between sides, so each list marks the entries newer on its own
      // side with the same symbol.
      return localSide ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC");
    case NewerRemote:
      return localSide ? QStringLiteral("\u25BC") : QStringLiteral("\u25B2");
    case SizeDiffers:
      return QStringLiteral("\u2260");
    case KindDiffers:
      return QStringLiteral("\u25C6");
    default:
      return QString();
  }
}

QString TCompareMarks::Word(quint8 mark) {
  switch (mark) {
    case OnlyLocal:
      return QCoreApplication::translate("TCompareMarks", "Only on this computer");
    case OnlyRemote:
      return QCoreApplication::translate("TCompareMarks", "Only on the server");
    case NewerLocal:
      return QCoreApplication::translate("TCompareMarks", "Newer on this computer");
    case NewerRemote:
      return QCoreApplication::translate("TCompareMarks", "Newer on the server");
    case SizeDiffers:
      return QCoreApplication::translate("TCompareMarks", "Different size");
    case KindDiffers:
      return QCoreApplication::translate("TCompareMarks",
                                         "A folder on one side, a file on the other");
    default:
      return QString();
  }
}

QString TCompareMarks::Symbols(quint8 marks, bool localSide) {
  QString text;
  // The symbols follow the order of kAllMarks, so a combination always reads the same way.
  for (const quint8 mark : kAllMarks) {
    if (marks & mark) text += Symbol(mark, localSide);
  }
  return text;
}

QString TCompareMarks::Words(quint8 marks) {
  QStringList lines;
  for (const quint8 mark : kAllMarks) {
    if (marks & mark) lines << Word(mark);
  }
  return lines.join(QLatin1Char('\n'));
}

QColor TCompareMarks::Tint(quint8 marks, const QColor& base) {
  if (marks == None) return QColor();
  QColor hue;
  // A size or kind difference takes precedence over newer, and newer takes precedence over
  // only-here, when choosing the hue.
  if (marks & (SizeDiffers | KindDiffers)) {
    hue = QColor(0xd0, 0x3a, 0x3a);
  } else if (marks & (NewerLocal | NewerRemote)) {
    hue = QColor(0xe0, 0x8a, 0x00);
  } else {
    hue = QColor(0x3d, 0x8b, 0xfd);
  }
  // Little enough of the hue that the palette's text colour keeps its contrast on light and
  // dark backgrounds alike.
  return MixedColor(base, hue, 0.18);
}

QVariant TCompareMarks::CellData(const QString& name, int column, int role, bool localSide) const {
  const quint8 marks = MarkOf(name);
  // A name without marks gets an empty variant for every role and is drawn as usual.
  if (marks == None) return {};
  // The symbols and the tool tip go in column 0 only, while the background below applies to every
  // column so the whole row is tinted.
  if (role == kCompareMarkRole)
    return column == 0 ? QVariant(Symbols(marks, localSide)) : QVariant();
  if (role == Qt::ToolTipRole) return column == 0 ? QVariant(Words(marks)) : QVariant();
  if (role == Qt::BackgroundRole) {
    // The tint is mixed into the application palette's Base colour, not the view's.
    return Tint(marks, QGuiApplication::palette().color(QPalette::Base));
  }
  return {};
}
