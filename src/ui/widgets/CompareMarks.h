#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <vector>

#include "core/sync/SyncEntry.h"

// What a folder comparison found for each name of the two folders, kept by name so both lists
// can look their rows up as they draw them. The flags are the same for a name in either list;
// the symbols are said from the list's own side ("newer in this list"), the words name the
// side plainly, so a mark reads the same in both windows and never by colour alone.
// The role both file lists answer with a row's mark symbols (a QString, empty: none).
inline constexpr int kCompareMarkRole = Qt::UserRole + 40;

class TCompareMarks {
 public:
  enum TMark : quint8 {
    None = 0,
    OnlyLocal = 1,
    OnlyRemote = 2,
    NewerLocal = 4,
    NewerRemote = 8,
    SizeDiffers = 16,
    KindDiffers = 32,  // a folder on one side, a file on the other
  };
  static constexpr quint8 kAllMarks[] = {OnlyLocal,   OnlyRemote,  NewerLocal,
                                         NewerRemote, SizeDiffers, KindDiffers};

  // Compares the two folders' entries; what was marked before goes.
  void Compute(const std::vector<TSyncEntry>& local, const std::vector<TSyncEntry>& remote);
  void Clear();

  quint8 MarkOf(const QString& name) const { return m_marks.value(name, None); }
  int MarkedCount() const { return int(m_marks.size()); }
  // Pairs of files neither of which is known to be newer only because a time is missing or
  // too coarse to tell (a listing's minute or day that holds the other side's time).
  int UntoldCount() const { return m_untold; }

  // The symbols of `marks` as the list of one side shows them.
  static QString Symbols(quint8 marks, bool localSide);
  // The words of each mark, one line each.
  static QString Words(quint8 marks);
  // The symbol and words of one mark, for the legend.
  static QString Symbol(quint8 mark, bool localSide);
  static QString Word(quint8 mark);
  // A soft tint of `base` (the view's background) that keeps its text readable.
  static QColor Tint(quint8 marks, const QColor& base);
  // What a file list's cell shows of the mark of `name` for `role`: the symbols
  // (kCompareMarkRole, name column), the words (tool tip, name column) and the tint (every
  // column); an invalid value where there is nothing to show.
  QVariant CellData(const QString& name, int column, int role, bool localSide) const;

 private:
  QHash<QString, quint8> m_marks;  // only names with a mark
  int m_untold = 0;
};
