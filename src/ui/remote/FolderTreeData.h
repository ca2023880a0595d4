#pragma once

#include <memory>

#include "core/ftp/FTPListItems.h"

// Where a folder's listing stands while one is wanted.
enum class TFolderListingState {
  None,     // no listing asked for
  Waiting,  // asked for while the connection was busy: comes when it is free
  Running,  // asked of the server, not answered yet
};

// What one folder tree node knows of its folder.
struct TFolderTreeData {
  // Typed in by Change Folder rather than found in a listing; stays for the node's life.
  bool Unlisted = false;
  // The folder's entry in its parent's listing, not owned; none until the parent is listed.
  TFTPListItem* Entry = nullptr;
  // The folder's own listing; none until the folder has been listed.
  std::unique_ptr<TFTPListItems> Listing;
  TFolderListingState ListingState = TFolderListingState::None;
};
