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
    default:
      return QStringLiteral("%1 %2").arg(TransferTypeName(SrcTransferType),
                                         TransferTypeName(DestTransferType));
  }
}

QString TFTPCarryItem::ResumeText() const {
  return ResumeTransfer ? QCoreApplication::translate("TFTPCarryItem", "Yes")
                        : QCoreApplication::translate("TFTPCarryItem", "No");
}

QString TFTPCarryItem::SourceText() const {
  return Source.Host + SrcPath;
}

QString TFTPCarryItem::DestinationText() const {
  return Destination.Host + DestPath;
}
