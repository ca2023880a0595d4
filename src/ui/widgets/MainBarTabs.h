#pragma once

#include <QString>
#include <functional>

class TRemoteExplorer;

// The main bar's tabs as the remote explorers reach them: the main bar fills these in at
// start-up; while they are empty (tests without a main bar) the calls do nothing.
struct TMainBarTabs {
  std::function<void(const QString& hostName, TRemoteExplorer* explorer)> Add;
  std::function<void(TRemoteExplorer* explorer)> Remove;
  // Null selects no tab.
  std::function<void(TRemoteExplorer* explorer)> Select;

  void AddRemoteExpTab(const QString& hostName, TRemoteExplorer* explorer) const {
    if (Add) Add(hostName, explorer);
  }
  void RemoveRemoteExpTab(TRemoteExplorer* explorer) const {
    if (Remove) Remove(explorer);
  }
  void SelectRemoteExpTab(TRemoteExplorer* explorer) const {
    if (Select) Select(explorer);
  }
};

// The program-wide hooks.
TMainBarTabs& MainBarTabs();
