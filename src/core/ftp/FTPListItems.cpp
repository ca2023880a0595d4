/*
 * Keeps a listing's entries as owned raw pointers, together with the raw bytes they were read
 * from. Entries are freed only by Clear, which the destructor calls. Delete hands an entry back
 * unfreed, and TakeFrom moves the pointers across, so each entry keeps a single owner.
 */
#include "core/ftp/FTPListItems.h"

#include <algorithm>

#include "core/common/WireText.h"
#include "core/ftp/DecodeFTPListFile.h"

TFTPListItems::~TFTPListItems() {
  Clear();
}

int TFTPListItems::Add(TFTPListItem* item) {
  m_items.push_back(item);
  // The index is the slot just filled, so the first Add returns 0.
  return int(m_items.size()) - 1;
}

int TFTPListItems::IndexOf(const TFTPListItem* item) const {
  // Linear search by pointer identity, not by name; -1 when the entry is not held here.
  const auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void TFTPListItems::Delete(int index) {
  (void)m_items.at(size_t(index));  // out of range throws, as for Items()
  m_items.erase(m_items.begin() + index);
}

void TFTPListItems::Clear() {
  for (TFTPListItem* item : m_items) delete item;
  m_items.clear();
}

void TFTPListItems::TakeFrom(TFTPListItems& other) {
  m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
  other.m_items.clear();
  // The raw listing is replaced, not appended: afterwards this list shows only `other`'s bytes and
  // left-out count.
  m_rawListing = std::move(other.m_rawListing);
  m_rawLeftOut = other.m_rawLeftOut;
  // `other` is emptied explicitly, so it holds no listing and no left-out count after the move.
  other.m_rawListing.clear();
  other.m_rawLeftOut = 0;
  // HasLinks is only ever raised here, never lowered.
  if (other.HasLinks) HasLinks = true;
}

QStringList TFTPListItems::RawLines() const {
  QStringList lines;
  // The bytes are split into lines on every call; nothing is cached between calls.
  ForEachListingLine(
      std::string_view(m_rawListing.constData(), size_t(m_rawListing.size())),
      [&](std::string_view line) {
        lines.append(DecodeWireText(QByteArray::fromRawData(line.data(), qsizetype(line.size()))));
      });
  // The note is added only when bytes were dropped; 5000 dropped bytes give "(5000 more bytes of
  // the listing are not kept here)".
  if (m_rawLeftOut > 0)
    lines.append(
        QStringLiteral("(%1 more bytes of the listing are not kept here)").arg(m_rawLeftOut));
  return lines;
}
