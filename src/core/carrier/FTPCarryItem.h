#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "core/carrier/CarryOperation.h"
#include "core/common/FtpTransferType.h"
#include "core/session/ServerEndpoint.h"

class ICarrier;

enum TFTPCarryDirection : quint8 {
  carryDownload = 0,  // server to local folder
  carryUpload = 1,    // local folder to server
  carryServerToServer = 2,
};

// One file or folder the transfer queue is to carry. Server paths end in "/", local paths in
// the native path delimiter; the full source is SrcPath + FileName, the full destination
// DestPath + FileName.
class TFTPCarryItem {
 public:
  quint8 IsFolder = 0;  // 1: explored folder, 0: file carried directly
  quint8 Direction = carryDownload;
  QString FileName;
  // The servers of the two sides, each with its login and the way there; a local side's is
  // left empty. SiteKey names the site book entry an endpoint came from: the stored queue
  // keeps no password and takes the site's back on load.
  TServerEndpoint Source;
  TServerEndpoint Destination;
  QString SrcPath;
  quint8 SrcTransferType = ftpTypeAuto;
  QString DestPath;
  quint8 DestTransferType = ftpTypeAuto;
  bool ResumeTransfer = false;
  qint64 FileSize = -1;  // -1 when unknown (folders)
  int ImageIndex = -1;
  QString TypeName;
  // TTargetExistsChoice: what the carrier does when the target exists; Ask makes the item wait
  // for an answer in the queue instead of carrying it.
  quint8 IfExists = 0;
  // The carried file gets the source's modification time (synchronize and mirror), so the next
  // comparison finds the two in step.
  bool KeepTime = false;
  // The source file's time as its maker knew it (UTC seconds since the epoch) and how much of
  // it was known (TListedTimePrecision: None, Day, Minute, Second). A download with KeepTime
  // takes an exact time as it is and asks the server (MDTM) for anything less.
  qint64 SourceTime = 0;
  quint8 SourceTimePrecision = 0;
  ICarrier* Carrier = nullptr;  // set while a carrier runs the item; not owned
  // Set by an explore for an entry that must never be carried (a server name that is not a
  // safe single name): the queue lists the item as failed with this text.
  QString Refusal;
  // The operation the item belongs to (the queue gives a top item a new one; explores hand
  // theirs on), the server path an explore claimed for this folder item, and how deep it lies
  // below the walk's top and behind how many folder links.
  std::shared_ptr<TCarryOperation> Operation;
  QString WalkPath;
  int WalkDepth = 0;
  int LinkDepth = 0;
  // Carries of the item that have ended: the first and every retry (0 before the first).
  int Tries = 0;
  // Set while the item waits in the queue for its next try, due at RetryAt, after the failure
  // RetryReason that may pass.
  bool RetryPending = false;
  QDeadlineTimer RetryAt;
  QString RetryReason;
  // The stored queue's note of the item's row (Id 0: none yet) and of what the row holds, so
  // a save passes over unchanged items without looking anything up.
  struct TStoredRow {
    qint64 Id = 0;
    quint64 Epoch = 0;  // the store and its write run the note belongs to
    quint8 State = 0;
    bool Started = false;
    quint8 IfExists = 0;
    QString Error;
    QString Progress;
  };
  TStoredRow Stored;

  QString SourcePath() const { return SrcPath + FileName; }
  QString DestinationPath() const { return DestPath + FileName; }

  // The texts the queue lists show.
  QString CommandText() const;       // "Carry" or "Explore"
  QString SizeText() const;          // decimal, empty below 0
  QString TransferTypeText() const;  // by direction; "%s %s" for server to server
  QString ResumeText() const;        // "Yes" or "No"
  QString SourceText() const;        // the source's host + SrcPath
  QString DestinationText() const;   // the destination's host + DestPath
};

// "ASCII", "Binary" or "Auto".
QString TransferTypeName(quint8 type);
