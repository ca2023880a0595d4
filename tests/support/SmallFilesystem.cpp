/*
 * Mounts, resizes and detaches a size-limited tmpfs through the Linux mount calls. m_folder is set
 * only while something is mounted, and an empty m_folder means nothing is.
 */
#include "support/SmallFilesystem.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include <sys/mount.h>

namespace testsupport {

bool SmallFilesystem::Mount(const QString& folder, qint64 bytes, QString* error) {
  // Releases any earlier mount first, so one object holds at most one mount.
  Unmount();
  QDir().mkpath(folder);
  const QByteArray target = QFile::encodeName(folder);
  // mode=1777 lets every user write into the folder, with the sticky bit set.
  const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=1777";
  if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) !=
      0) {
    if (error)
      *error = QStringLiteral("cannot mount a tmpfs on %1 (the tests run as root): %2")
                   .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  m_folder = folder;
  return true;
}

bool SmallFilesystem::Resize(qint64 bytes, QString* error) {
  const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=1777";
  // Without a mount, no remount is attempted and the call fails. Resize repeats the same options
  // as Mount, so only the size changes.
  if (m_folder.isEmpty() || ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs",
                                    MS_REMOUNT | MS_NOSUID | MS_NODEV, options.constData()) != 0) {
    if (error)
      *error = QStringLiteral("cannot resize the tmpfs on %1: %2")
                   .arg(m_folder, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  return true;
}

void SmallFilesystem::Unmount() {
  if (m_folder.isEmpty()) return;
  // Detached, so a process that still holds a file inside does not keep it mounted.
  ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
  m_folder.clear();
}

}  // namespace testsupport
