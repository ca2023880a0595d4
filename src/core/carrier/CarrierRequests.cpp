/*
 * Builds request values out of a carrier's properties and hands their results back to the carrier.
 * Each From copies only the fields its kind needs from TFTPCarrierProperties, with both file
 * carries and folder walks taking their place through TCarryPlace::From. Publish moves a request's
 * results onto the TThreadedFTPCarrier. TFolderWalk::Retire empties what Publish put there.
 * TCarrierRequest tells which servers a body uses from which variant alternative it holds.
 */
#include "core/carrier/CarrierRequests.h"

#include "core/carrier/FTPCarrierProperties.h"
#include "core/carrier/ThreadedFTPCarrier.h"
#include "core/session/SessionTypes.h"

TCarrierLink TCarrierLink::From(const TFTPCarrierProperties& properties) {
  TCarrierLink link;
  link.Source = properties.Source;
  link.Destination = properties.Destination;
  link.ConnectRetry = properties.ConnectRetry;
  link.Timeout = properties.Timeout;
  link.MaxListingMiB = properties.MaxListingMiB;
  link.VerifyHashes = properties.VerifyHashes;
  link.SpeedLimit = properties.SpeedLimit;
  link.TrustedFingerprints = properties.TrustedFingerprints;
  return link;
}

TCarryPlace TCarryPlace::From(const TFTPCarrierProperties& properties) {
  return TCarryPlace{properties.FileName, properties.SrcPath, properties.DestPath};
}

TFileCarry TFileCarry::From(const TFTPCarrierProperties& properties) {
  TFileCarry carry;
  carry.Place = TCarryPlace::From(properties);
  carry.FileSize = properties.FileSize;
  carry.SrcTransferType = properties.SrcTransferType;
  carry.DestTransferType = properties.DestTransferType;
  carry.ASCIIExts = properties.ASCIIExts;
  carry.IfExists = properties.IfExists;
  // An item that asks for resumes resumes an existing target unless it says otherwise.
  if (carry.IfExists == TTargetExistsChoice::Ask && properties.ResumeTransfer)
    carry.IfExists = TTargetExistsChoice::Resume;
  carry.KeepTime = properties.KeepTime;
  carry.SourceTime = properties.SourceTime;
  carry.SourceTimePrecision = properties.SourceTimePrecision;
  return carry;
}

// Leaves LastResult alone when no question was raised or an earlier step already failed, so a
// failure code is never replaced by a question. For example, LastResult ftpResultOk with a
// Question set becomes kCarryNeedsAnswer, and LastQuestion takes a copy of the question.
void TFileCarry::Publish(TThreadedFTPCarrier& owner) {
  // A question counts only when nothing went wrong on the way to it.
  if (!Question.has_value() || owner.LastResult != ftpResultOk) return;
  owner.LastResult = quint8(ICarrier::kCarryNeedsAnswer);
  owner.LastQuestion = *Question;
}

TFolderWalk TFolderWalk::From(const TFTPCarrierProperties& properties) {
  TFolderWalk walk;
  walk.Place = TCarryPlace::From(properties);
  walk.SrcTransferType = properties.SrcTransferType;
  walk.DestTransferType = properties.DestTransferType;
  walk.ResumeTransfer = properties.ResumeTransfer;
  walk.KeepTime = properties.KeepTime;
  // A walk started on its own is an operation of its own.
  walk.Operation =
      properties.Operation ? properties.Operation : std::make_shared<TCarryOperation>();
  walk.WalkPath = properties.WalkPath;
  walk.WalkDepth = properties.WalkDepth;
  walk.LinkDepth = properties.LinkDepth;
  return walk;
}

void TFolderWalk::Publish(TThreadedFTPCarrier& owner) {
  // The items are unique_ptrs, so they can only be moved, not copied; the carrier takes ownership
  // of them here.
  owner.ExploredItems = std::move(Items);
}

void TFolderWalk::Retire(TThreadedFTPCarrier& owner) {
  // The done handler has taken what it wanted.
  owner.ExploredItems.clear();
}

// Only the two upload kinds leave the source server out; server-to-server bodies use both sides.
bool TCarrierRequest::UsesSource() const {
  return !std::holds_alternative<TCarryUploadRequest>(Body) &&
         !std::holds_alternative<TExploreUploadRequest>(Body);
}

// Only the two download kinds leave the destination server out.
bool TCarrierRequest::UsesDestination() const {
  return !std::holds_alternative<TCarryDownloadRequest>(Body) &&
         !std::holds_alternative<TExploreDownloadRequest>(Body);
}

const TCarryPlace& TCarrierRequest::Place() const {
  // Every alternative derives from TFileCarry or TFolderWalk, and both have a Place, so the one
  // generic lambda serves all six. The reference points into Body and stays valid only while the
  // request lives.
  return std::visit([](const auto& body) -> const TCarryPlace& { return body.Place; }, Body);
}
