#pragma once

#include <QString>

#include <functional>
#include <vector>

class QPixmap;
class QRect;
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

  void Save(const QPixmap& pixmap, const QString& name) const;
  // The screen as the user sees it, window frames included; `area` limits it to a part.
  void SaveScreen(const QString& name, const QRect& area) const;
  void SaveScreen(const QString& name) const;
};

using TScreenshotStep =
    std::function<void(const TScreenshotContext& context, std::function<void()> next)>;

void RunScreenshotTour(TMainForm* mainForm, TSiteBookForm* siteBook, const QString& folder);
