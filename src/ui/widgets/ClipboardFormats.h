#pragma once

#include <QObject>

// What the clipboard offers for pasting, read once whenever it changes. Paste's enable rules
// run on every idle pass of every window; asking the clipboard each time makes a round trip
// to the X server (and to the owning program) per pass.
class TClipboardFormats : public QObject {
 public:
  // The program's one watcher, made on first use (a child of the application).
  static const TClipboardFormats& Current();

  bool HasFileDrop() const { return m_fileDrop; }  // local files (text/uri-list of files)
  bool HasUrls() const { return m_urls; }
  bool HasOwnFormat() const { return m_ownFormat; }  // remote items copied in this program

 private:
  explicit TClipboardFormats(QObject* parent);
  void Refresh();

  bool m_fileDrop = false;
  bool m_urls = false;
  bool m_ownFormat = false;
};
