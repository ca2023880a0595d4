/*
 * Tests PlanFolder, which turns the entries of one local and one remote folder, plus a rule
 * (direction, criterion, only-newer, delete extras and name masks), into an ordered list of
 * actions. Plan flattens each action to a "kind name" string, so a whole plan is compared as one
 * joined string, and a mismatch shows every step. Expected plans follow name order, and entries
 * that match exactly or are links never appear in them.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/sync/SyncPlan.h"

namespace {

constexpr qint64 kNoon = 1767268800;

// A time of 0 means no time; every timed entry spans one second.
TSyncEntry File(const char* name, qint64 size, qint64 time) {
  TSyncEntry e;
  e.Name = QString::fromUtf8(name);
  e.Size = size;
  e.HasTime = time > 0;
  e.TimeFrom = time;
  e.TimeTo = time + 1;
  return e;
}

TSyncEntry Folder(const char* name) {
  TSyncEntry e;
  e.Name = QString::fromUtf8(name);
  e.IsFolder = true;
  return e;
}

// Built from Folder and then cleared, so only IsLink is set.
TSyncEntry Link(const char* name) {
  TSyncEntry e = Folder(name);
  e.IsFolder = false;
  e.IsLink = true;
  return e;
}

// Short tags keep the expected plans readable; "?" covers a value outside the listed kinds.
const char* KindName(TSyncActionKind kind) {
  switch (kind) {
    case TSyncActionKind::Upload:
      return "up";
    case TSyncActionKind::Download:
      return "down";
    case TSyncActionKind::MakeRemoteFolder:
      return "mkremote";
    case TSyncActionKind::MakeLocalFolder:
      return "mklocal";
    case TSyncActionKind::EnterFolder:
      return "enter";
    case TSyncActionKind::DeleteRemote:
      return "rmremote";
    case TSyncActionKind::DeleteLocal:
      return "rmlocal";
    case TSyncActionKind::Conflict:
      return "conflict";
  }
  return "?";
}

// "kind name" per action, in plan order.
QStringList Plan(const std::vector<TSyncEntry>& local, const std::vector<TSyncEntry>& remote,
                 const TSyncRule& rule) {
  QStringList out;
  for (const TSyncAction& a : PlanFolder(local, remote, rule)) {
    out << QStringLiteral("%1 %2").arg(QLatin1String(KindName(a.Kind)), a.Name);
  }
  return out;
}

// One folder pair with one entry of every case.
const std::vector<TSyncEntry> kLocal = {
    File("both-same", 10, kNoon),
    File("local-newer", 10, kNoon + 600),
    File("remote-newer", 10, kNoon),
    File("size", 10, kNoon),
    File("local-only", 1, kNoon),
    Folder("local-folder"),
    Folder("shared"),
    File("kind", 1, kNoon),
    Link("local-link"),
    File("notime", 10, 0),
};
// Against kLocal, "kind" is a folder here and a file there, "size" differs only in size, and
// "notime" differs in size and has a time only on this side.
const std::vector<TSyncEntry> kRemote = {
    File("both-same", 10, kNoon),
    File("local-newer", 10, kNoon),
    File("remote-newer", 10, kNoon + 600),
    File("size", 11, kNoon),
    File("remote-only", 1, kNoon),
    Folder("remote-folder"),
    Folder("shared"),
    Folder("kind"),
    Link("remote-link"),
    File("notime", 12, kNoon),
};

}  // namespace

// In every case the file-versus-folder "kind" is a conflict, and no link is ever uploaded,
// downloaded or deleted. OnlyNewer drops "remote-newer" from an upload. Criterion Time drops
// "size" and "notime", while Criterion Size drops the two time cases. With direction Both,
// DeleteExtra deletes nothing, and a size difference with no side shown newer ("size", "notime")
// becomes a conflict.
TEST(SyncPlan, EachDirectionCriterionAndDeleteChoice) {
  struct TCase {
    const char* what;
    TSyncDirection direction;
    TSyncCriterion criterion;
    bool onlyNewer, deleteExtra;
    QStringList plan;
  };
  using D = TSyncDirection;
  using C = TSyncCriterion;
  const TCase cases[] = {
      {"upload, time or size",
       D::Upload,
       C::Either,
       false,
       false,
       {"conflict kind", "mkremote local-folder", "up local-newer", "up local-only", "up notime",
        "up remote-newer", "enter shared", "up size"}},
      {"upload, only newer, delete extras",
       D::Upload,
       C::Either,
       true,
       true,
       {"conflict kind", "mkremote local-folder", "up local-newer", "up local-only", "up notime",
        "rmremote remote-folder", "rmremote remote-only", "enter shared", "up size"}},
      {"upload by time only",
       D::Upload,
       C::Time,
       false,
       false,
       {"conflict kind", "mkremote local-folder", "up local-newer", "up local-only",
        "up remote-newer", "enter shared"}},
      {"upload by size only",
       D::Upload,
       C::Size,
       false,
       false,
       {"conflict kind", "mkremote local-folder", "up local-only", "up notime", "enter shared",
        "up size"}},
      {"download, delete extras",
       D::Download,
       C::Either,
       true,
       true,
       {"conflict kind", "rmlocal local-folder", "rmlocal local-only", "down notime",
        "mklocal remote-folder", "down remote-newer", "down remote-only", "enter shared",
        "down size"}},
      {"both ways by newer",
       D::Both,
       C::Either,
       false,
       true,
       {"conflict kind", "mkremote local-folder", "up local-newer", "up local-only",
        "conflict notime", "mklocal remote-folder", "down remote-newer", "down remote-only",
        "enter shared", "conflict size"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TSyncRule rule;
    rule.Direction = c.direction;
    rule.Criterion = c.criterion;
    rule.OnlyNewer = c.onlyNewer;
    rule.DeleteExtra = c.deleteExtra;
    EXPECT_EQ(Plan(kLocal, kRemote, rule).join(u'|').toStdString(),
              c.plan.join(u'|').toStdString());
  }
}

// With identical sides, only the subfolder is entered, whatever the direction, even with
// DeleteExtra set.
TEST(SyncPlan, FoldersInStepPlanNothingButTheirSubfolders) {
  const std::vector<TSyncEntry> side = {File("a", 1, kNoon), Folder("sub")};
  for (TSyncDirection d :
       {TSyncDirection::Upload, TSyncDirection::Download, TSyncDirection::Both}) {
    TSyncRule rule;
    rule.Direction = d;
    rule.DeleteExtra = true;
    EXPECT_EQ(Plan(side, side, rule), QStringList{"enter sub"});
  }
}

// The include masks choose files only: "notes.txt" is skipped and "css" is still created, but the
// exclude masks drop the "drafts" folder and "old.bak.html". "stray.txt" matches no include mask,
// so it is not deleted, while "gone.html" is.
TEST(SyncPlan, MasksChooseFilesAndExcludeFoldersToo) {
  TSyncRule rule;
  rule.Include.SetMasks(QStringLiteral("*.html;*.css"));
  rule.Exclude.SetMasks(QStringLiteral("drafts;*.bak.html"));
  rule.DeleteExtra = true;
  const std::vector<TSyncEntry> local = {File("index.html", 1, kNoon), File("notes.txt", 1, kNoon),
                                         File("old.bak.html", 1, kNoon), Folder("drafts"),
                                         Folder("css")};
  const std::vector<TSyncEntry> remote = {File("stray.txt", 1, kNoon), File("gone.html", 1, kNoon)};
  EXPECT_EQ(Plan(local, remote, rule),
            (QStringList{"mkremote css", "rmremote gone.html", "up index.html"}));
}

// A name the server lists that cannot be a local name, or that would break a command, is never
// acted on; it shows as a conflict.
TEST(SyncPlan, UnsafeNamesAreConflictsNeverActions) {
  TSyncRule rule;
  rule.Direction = TSyncDirection::Download;
  rule.DeleteExtra = true;
  std::vector<TSyncEntry> remote = {File("ok", 1, kNoon), File("bad\r\nDELE x", 1, kNoon),
                                    File("..", 1, kNoon), File("a/b", 1, kNoon), Folder("nul")};
  // Appends a NUL character and an "x" to the folder name.
  remote.back().Name.append(QChar(0)).append(u'x');
  const std::vector<TSyncEntry> local = {File("line\nbreak", 1, kNoon)};
  const auto plan = PlanFolder(local, remote, rule);
  int conflicts = 0;
  for (const TSyncAction& a : plan) {
    if (a.Name == "ok") {
      EXPECT_EQ(a.Kind, TSyncActionKind::Download);
      continue;
    }
    ++conflicts;
    EXPECT_EQ(a.Kind, TSyncActionKind::Conflict) << a.Name.toStdString();
    EXPECT_EQ(a.Reason, TSyncReason::UnsafeName);
  }
  // Five conflicts are expected: the four unsafe remote names and the local name with a line
  // break, which would otherwise be deleted under DeleteExtra.
  EXPECT_EQ(conflicts, 5);
}
