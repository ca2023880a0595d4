#include "ui/widgets/RemoteFilesData.h"

#include "core/carrier/FTPCarryItem.h"

#include <QCoreApplication>
#include <QHash>
#include <QMimeData>
#include <QRandomGenerator>

namespace {

// Tokens name this process (its id and a random number drawn once) and a serial number, so
// a token pasted from another running copy of the program is never taken for one of ours.
const QByteArray& ProcessTag() {
  static const QByteArray tag = QByteArray::number(QCoreApplication::applicationPid()) + '-' +
                                QByteArray::number(QRandomGenerator::system()->generate64(), 16);
  return tag;
}

// Never destroyed: the clipboard may release its data (and with it a payload) during the
// program's exit, after ordinary statics are gone.
QHash<quint64, std::shared_ptr<const TFTPFileDataObject>>& Payloads() {
  static auto* payloads = new QHash<quint64, std::shared_ptr<const TFTPFileDataObject>>;
  return *payloads;
}

}  // namespace

void TFTPFileDataObject::AddName(const QString& name, const TFTPListItem& entry) {
  TName item;
  item.Name = name;
  item.Entry.Assign(entry);
  Names.push_back(std::move(item));
}

QString RemoteFilesFormat() {
  return QStringLiteral("Vornalo Explorer Files");
}

void SetOwnClipboardData(QMimeData* data, std::shared_ptr<const TFTPFileDataObject> payload) {
  static quint64 serial = 0;
  const quint64 id = ++serial;
  Payloads().insert(id, std::move(payload));
  QObject::connect(data, &QObject::destroyed, [id] { Payloads().remove(id); });
  data->setData(RemoteFilesFormat(), ProcessTag() + ':' + QByteArray::number(id));
}

bool HasOwnClipboardFormat(const QMimeData* data) {
  return data != nullptr && data->hasFormat(RemoteFilesFormat());
}

std::shared_ptr<const TFTPFileDataObject> GetOwnClipboardData(const QMimeData* data) {
  if (!HasOwnClipboardFormat(data)) return nullptr;
  const QByteArray token = data->data(RemoteFilesFormat());
  const qsizetype colon = token.lastIndexOf(':');
  if (colon < 0 || token.left(colon) != ProcessTag()) return nullptr;
  bool ok = false;
  const quint64 id = token.mid(colon + 1).toULongLong(&ok);
  if (!ok) return nullptr;
  return Payloads().value(id);
}

std::unique_ptr<TFTPCarryItem> CarryItemFrom(const TFTPFileDataObject& payload,
                                             const TFTPFileDataObject::TName& name) {
  const TFTPListItem& entry = name.Entry;
  auto item = std::make_unique<TFTPCarryItem>();
  // A link whose target is a folder has been listed as a folder and is explored like one.
  item->IsFolder = entry.IsFile ? 0 : 1;
  item->FileName = name.Name;
  // Exploring a folder lists it on the source: in the source window's mode (TLS, passive),
  // which is known to work there.
  item->Source = payload.Source;
  item->SrcPath = payload.SourceFolder;
  item->SrcTransferType = payload.TransferType;
  item->ResumeTransfer = payload.ResumeTransfer;
  item->FileSize = entry.ExactSize();  // a rounded listed size is none a transfer must meet
  item->ImageIndex = entry.IconIndex();
  item->TypeName = entry.TypeName();
  return item;
}
