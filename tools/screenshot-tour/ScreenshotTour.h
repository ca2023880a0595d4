#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QPixmap;
class QRect;
class QWidget;
class TMainForm;
class TSiteBookForm;

// For scripts/screenshot: once the windows are up, runs a list of steps that picture the
// windows into `folder`, then ends the program. Each step takes its pictures and calls `next`
// when done (after its own delays), so a step may open a window and wait for it to paint.
struct TScreenshotContext {
  TMainForm* MainForm = nullptr;
  TSiteBookForm* SiteBook = nullptr;
  QString Folder;
  // A local FTP server scripts/screenshot started for the tour, or empty/0 when none runs.
  QString ServerHost;
  int ServerPort = 0;
  QString ServerUser;
  QString ServerPassword;
  // An SSH server on ServerHost serving the same tree under SftpFolder, or 0 when none runs;
  // the tour's home holds the key it accepts for SftpUser.
  int SftpPort = 0;
  QString SftpUser;
  QString SftpFolder;

  void Save(const QPixmap& pixmap, const QString& name) const;
  // The screen as the user sees it, window frames included; `area` limits it to a part.
  void SaveScreen(const QString& name, const QRect& area) const;
  void SaveScreen(const QString& name) const;
  // The screen's part that shows `windows`, frames included, once each is shown and framed;
  // a warning when one is not shown (nothing saved) or stays without a frame.
  void SaveWindows(const QString& name, std::initializer_list<const QWidget*> windows) const;
};

using TScreenshotStep =
    std::function<void(const TScreenshotContext& context, std::function<void()> next)>;

void RunScreenshotTour(TMainForm* mainForm, TSiteBookForm* siteBook, const QString& folder);
