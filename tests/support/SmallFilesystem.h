#pragma once

#include <QString>
#include <QtGlobal>

namespace testsupport {

// A tmpfs of a few bytes mounted on a folder, so writes into it really fail with "no space
// left on device" (mounting needs root, as the tests run). Unmounted when it goes.
class SmallFilesystem {
 public:
  SmallFilesystem() = default;
  ~SmallFilesystem() { Unmount(); }
  SmallFilesystem(const SmallFilesystem&) = delete;
  SmallFilesystem& operator=(const SmallFilesystem&) = delete;

  // Mounts `bytes` (whole pages) on `folder`, made if missing; false with the reason in
  // `error` when the system refuses.
  bool Mount(const QString& folder, qint64 bytes, QString* error);
  // Gives the mounted file system `bytes` of room, keeping what it holds.
  bool Resize(qint64 bytes, QString* error);
  void Unmount();
  QString Folder() const { return m_folder; }

 private:
  QString m_folder;
};

}  // namespace testsupport
