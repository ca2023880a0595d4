#pragma once

#include <QByteArray>

class TFTPCarryItem;

// An item's carry fields as one CBOR map (small numbers for keys, texts in UTF-8), the form
// the stored queue keeps them in: one value to bind per item instead of one per field.
// Passwords, the item's operation, its carrier and its retry state are not part of it.
QByteArray CarryItemRecord(const TFTPCarryItem& item);
// Fills the fields a record holds; keys it does not know are passed over, fields it lacks
// keep their defaults. False when the bytes are not such a record.
bool ReadCarryItemRecord(const QByteArray& record, TFTPCarryItem& item);
