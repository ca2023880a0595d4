/*
 * Builds the texts the queue lists show for a carry item, each from the item's own fields with no
 * state shared between calls. Labels are translated under the "TFTPCarryItem" context, except
 * "ASCII", which stays as it is.
 */
#include "core/carrier/FTPCarryItem.h"

#include <QCoreApplication>

QString TransferTypeName(quint8 type) {
  switch (type) {
    case ftpTypeASCII:
      return QStringLiteral("ASCII");
    case ftpTypeBinary:
      return QCoreApplication::translate("TFTPCarryItem", "Binary");
    case ftpTypeAuto:
      return QCoreApplication::translate("TFTPCarryItem", "Auto");
    // Any value other than the three known types gives an empty name.
    default:
      return QString();
  }
}

QString TFTPCarryItem::CommandText() const {
  return IsFolder == 0 ? QCoreApplication::translate("TFTPCarryItem", "Carry")
                       : QCoreApplication::translate("TFTPCarryItem", "Explore");
}

QString TFTPCarryItem::SizeText() const {
  return FileSize < 0 ? QString() : QString::number(FileSize);
}

QString TFTPCarryItem::TransferTypeText() const {
  switch (Direction) {
    case carryDownload:
      return TransferTypeName(SrcTransferType);
    case carryUpload:
      return TransferTypeName(DestTransferType);
    // Server to server shows both sides' types, source first, for example "Binary Auto".
    default:
      return QStringLiteral("%1 %2").arg(TransferTypeName(SrcTransferType),
                                         TransferTypeName(DestTransferType));
  }
}

QString TFTPCarryItem::ResumeText() const {
  return ResumeTransfer ? QCoreApplication::translate("TFTPCarryItem", "Yes")
                        : QCoreApplication::translate("TFTPCarryItem", "No");
}

namespace {

// An SFTP side says so, as the same host often serves both protocols; FTP sides keep the
// short form the queue always showed.
QString SideText(const TServerEndpoint& side, const QString& folder) {
  // A local side (empty host) or an FTP side gives host plus folder unchanged: FTP host "h" with
  // folder "/a/" gives "h/a/".
  if (side.Host.isEmpty() || side.Protocol != TRemoteProtocol::Sftp) return side.Host + folder;
  const QString port = side.Port.isEmpty() || side.Port == QLatin1String("22")
                           ? QString()
                           : QLatin1Char(':') + side.Port;
  return QStringLiteral("sftp://") + side.Host + port + folder;
}

}  // namespace

QString TFTPCarryItem::SourceText() const {
  return SideText(Source, SrcPath);
}

QString TFTPCarryItem::DestinationText() const {
  return SideText(Destination, DestPath);
}
