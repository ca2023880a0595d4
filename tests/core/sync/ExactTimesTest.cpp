#include <gtest/gtest.h>

#include <QStringList>

#include "core/sync/ExactTimes.h"
#include "core/sync/FolderComparison.h"
#include "core/sync/ServerClock.h"

namespace {

TSyncEntry File(const char* name, qint64 from, qint64 width, qint64 size = 10) {
  TSyncEntry entry;
  entry.Name = QString::fromUtf8(name);
  entry.Size = size;
  entry.HasTime = true;
  entry.TimeFrom = from;
  entry.TimeTo = from + width;
  return entry;
}

}  // namespace

// Only the last server reply of a request is read, and only a "213" with a full time.
TEST(ExactTimeOfReply, ReadsOnlyTheLastReplyOfTheDialogue) {
  const struct {
    QStringList dialogue;
    qint64 time;
  } cases[] = {
      {{"% Quoting", "> MDTM /a.txt", "< 213 20260102081530"}, 1767341730},
      {{"> MDTM /a.txt", "< 213 20260102081530.123"}, 1767341730},
      // A file name that looks like a reply, echoed in the refusal, is no time.
      {{"> MDTM /213 20990101000000", "< 550 /213 20990101000000: No such file."}, -1},
      {{"> MDTM /x", "< 500 Unknown command."}, -1},
      {{"< 213 20260102081530", "> MDTM /b", "< 550 Not a plain file."}, -1},
      {{"< 213 2026010208153"}, -1},
      {{"< 213 20261302081530"}, -1},
      {{"! 501 Not sent: the name contains a line break"}, -1},
      {{}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExactTimeOfReply(c.dialogue), c.time) << c.dialogue.join(" | ").toStdString();
  }
}

// A file's exact time is wanted only where the listing leaves the question open.
TEST(ExactTimesWanted, OnlyFilesOnBothSidesWhoseListedTimeCannotTell) {
  const qint64 t = 1'700'000'040;
  std::vector<TSyncEntry> local = {
      File("open.txt", t + 20, 1),       File("decided.txt", t + 3600, 1),
      File("exact.txt", t + 10, 1),      File("only_here.txt", t, 1),
      File("day.txt", t + 7200, 1),      File("untimed.txt", t, 1),
      File("line\nbreak.txt", t + 5, 1), File("kind", t, 1),
  };
  TSyncEntry folder = File("kind", t, 60);
  folder.IsFolder = true;
  TSyncEntry untimed = File("untimed.txt", 0, 0);
  untimed.HasTime = false;
  TSyncEntry link = File("open_link", t, 60);
  link.IsLink = true;
  local.push_back(File("open_link", t + 20, 1));
  const std::vector<TSyncEntry> remote = {
      File("open.txt", t, 60),
      File("decided.txt", t, 60),
      File("exact.txt", t, 1),
      File("only_there.txt", t, 60),
      File("day.txt", t - 3600, 86400),
      untimed,
      File("line\nbreak.txt", t, 60),
      folder,
      link,
  };
  std::vector<QString> names;
  for (const size_t i : ExactTimesWanted(local, remote)) names.push_back(remote[i].Name);
  EXPECT_EQ(names, (std::vector<QString>{"open.txt", "day.txt", "untimed.txt"}));
}

// Told times refine the entries they were told for; a file listed differently since, or an
// answer that contradicts the listing, tells nothing.
TEST(ExactTimes, RefinesOnlyWhatWasToldForTheListingAsItIs) {
  const qint64 t = 1'700'000'040;
  TExactTimes times;
  const TSyncEntry listed = File("a.txt", t, 60);
  times.Record("/d/a.txt", listed, t + 30);
  times.Record("/d/untold.txt", File("untold.txt", t, 60), -1);
  times.Record("/d/far.txt", File("far.txt", t, 60), t + 3 * 86400);
  times.Record("/d/changed.txt", File("changed.txt", t, 60), t + 30);
  EXPECT_TRUE(times.Asked("/d/a.txt", listed));
  EXPECT_TRUE(times.Asked("/d/untold.txt", File("untold.txt", t, 60)));
  EXPECT_FALSE(times.Asked("/d/a.txt", File("a.txt", t + 60, 60)));
  EXPECT_FALSE(times.Asked("/e/a.txt", listed));

  std::vector<TSyncEntry> entries = {
      File("a.txt", t, 60), File("untold.txt", t, 60), File("far.txt", t, 60),
      File("changed.txt", t, 60, 11),  // replaced since: another size
  };
  times.Refine("/d/", entries);
  EXPECT_EQ(entries[0].TimeFrom, t + 30);
  EXPECT_EQ(entries[0].TimeTo, t + 31);
  for (size_t i = 1; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].Name.toStdString());
    EXPECT_EQ(entries[i].TimeFrom, t);
    EXPECT_EQ(entries[i].TimeTo, t + 60);
  }
  // The same name in another folder is another file.
  std::vector<TSyncEntry> other = {File("a.txt", t, 60)};
  times.Refine("/e/", other);
  EXPECT_EQ(other[0].TimeTo - other[0].TimeFrom, 60);
}
