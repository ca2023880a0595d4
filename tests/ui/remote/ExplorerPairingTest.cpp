#include <QDateTime>
#include <QFileSystemModel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <memory>

#include "../AccessibleNames.h"
#include "RemoteWindowFixture.h"
#include "core/sync/ExactTimeProbe.h"
#include "support/PyFtpdServer.h"
#include "support/ScriptedFtpServer.h"
#include "ui/local/LocalExpActions.h"
#include "ui/local/LocalExplorerForm.h"
#include "ui/local/LocalFileListView.h"
#include "ui/remote/FileListView.h"
#include "ui/remote/RemoteExpActions.h"
#include "ui/remote/RemotePathNavigator.h"
#include "ui/remote/RemoteStatusBar.h"
#include "ui/widgets/CompareLegend.h"
#include "ui/widgets/CompareMarks.h"
#include "ui/widgets/ExplorerPairing.h"
#include "ui/widgets/LocalExplorerLink.h"
#include "ui/widgets/RemoteExpList.h"

using testsupport::PyFtpdServer;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedReply;

namespace {

using namespace remotewindow;

// A local explorer and a remote explorer side by side, as a user pairs them.
class ExplorerPairingTest : public RemoteWindowTest {
 protected:
  void SetUp() override {
    RemoteWindowTest::SetUp();
    temp = testsupport::MakeTempDir(QStringLiteral("pairing"));
    ASSERT_TRUE(temp->isValid());
    localRoot = temp->filePath(QStringLiteral("local"));
    ASSERT_TRUE(QDir().mkpath(localRoot));
    qputenv("XDG_DATA_HOME", temp->filePath(QStringLiteral("data")).toLocal8Bit());
    store = std::make_unique<RegistryStore>(temp->filePath(QStringLiteral("registry.reg")));
  }
  void TearDown() override {
    RemoteWindowTest::TearDown();
    local.reset();
    scripted.reset();
    server.Stop();
  }

  TLocalExplorerForm* OpenLocal(const QString& folder) {
    local = std::make_unique<TLocalExplorerForm>(*store);
    local->show();
    EXPECT_TRUE(local->NavigateTo(folder));
    EXPECT_TRUE(PumpUntil([&] { return LocalFilled(); }, kWait));
    return local.get();
  }
  bool LocalFilled() const {
    QFileSystemModel* model = local->FileList->Model();
    const auto expected = QDir(local->FileList->Folder()).entryList(model->filter()).size();
    return model->rowCount(local->FileList->RootIndex()) == expected;
  }
  QModelIndex LocalIndex(const QString& name) const {
    QFileSystemModel* model = local->FileList->Model();
    return model->index(local->FileList->Folder() + QLatin1Char('/') + name);
  }
  QModelIndex RemoteIndex(TRemoteExpForm* form, const QString& name) const {
    const int row = RowOf(form, name);
    return row < 0 ? QModelIndex() : form->Files->index(row, 0);
  }
  static QString LocalFolderOf(TLocalExplorerForm* form) { return form->FileList->Folder(); }
  static QString RemoteFolderOf(TRemoteExpForm* form) {
    return form->SelectedNode() != nullptr ? TFolderTreeModel::FolderPath(form->SelectedNode())
                                           : QString();
  }

  // The key at the widget that has the focus in `window`, as the user presses it.
  static void PressIn(QWidget* window, QWidget* pane, QKeyCombination key) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    pane->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == pane; }, kWait));
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
  }

  static void SetTime(const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
  }
  void LocalFile(const QString& name, int size, const QDateTime& time) {
    ASSERT_TRUE(testsupport::WriteFile(localRoot + QLatin1Char('/') + name, QByteArray(size, 'x')));
    SetTime(localRoot + QLatin1Char('/') + name, time);
  }

  // A scripted server listing `listing` in every folder; its MDTM answers are the test's.
  void ServeListing(const QByteArray& listing) {
    scripted = std::make_unique<ScriptedFtpServer>();
    scripted->ServeSideConnections();  // Compare asks for exact times on a connection of its own
    scripted->AnswerLogins();
    scripted->Always("PWD", "257 \"/\"\r\n");
    scripted->Always("CWD", "250 Ok.\r\n");
    scripted->Always("PASV", "227 Entering Passive Mode ({PASV}).\r\n");
    scripted->Always("LIST",
                     ScriptedReply("150 Listing.\r\n").DataSend(listing).Send("226 Done.\r\n"));
    scripted->Always("QUIT", "221 Bye.\r\n");
  }
  QStringList TimeQuestions() const {
    return scripted->Received().filter(QRegularExpression(QStringLiteral("^MDTM ")));
  }
  // No comparison runs and no exact time is awaited.
  bool Settled() const {
    return !local->Pairing->CompareRunning() && local->Pairing->TimesWaiting() == 0;
  }

  std::unique_ptr<QTemporaryDir> temp;
  std::unique_ptr<RegistryStore> store;
  QString localRoot;
  std::unique_ptr<TLocalExplorerForm> local;
  std::unique_ptr<ScriptedFtpServer> scripted;
  PyFtpdServer server;
};

// A UNIX listing line in the server's own clock (minute precision for recent dates).
QByteArray ListLine(const char* kind, qint64 size, const QDateTime& time, const char* name,
                    bool old = false) {
  const QString when = QLocale::c().toString(
      time, old ? QStringLiteral("MMM dd  yyyy") : QStringLiteral("MMM dd HH:mm"));
  return QStringLiteral("%1rw-r--r--   1 u g %2 %3 %4\r\n")
      .arg(QLatin1String(kind))
      .arg(size, 8)
      .arg(when, QLatin1String(name))
      .toUtf8();
}

struct TCompareCase {
  int Offset;           // the site's server time offset, minutes
  quint8 ShiftedMarks;  // what "shifted.txt" (listed an hour early) is marked with
};

class CompareMarksTest : public ExplorerPairingTest,
                         public ::testing::WithParamInterface<TCompareCase> {};

// One file of each case in a local folder and a scripted server's listing (minute-precise, no
// MLSD): the marks in both lists' data, the legend while Compare is on, nothing once it is off.
TEST_P(CompareMarksTest, MarksEachCaseInBothListsAndTheLegendFollowsTheToggle) {
  const TCompareCase param = GetParam();
  // A minute boundary a few hours ago, in the local zone the listing is read in.
  QDateTime base = QDateTime::currentDateTime().addSecs(-3 * 3600);
  base.setTime(QTime(base.time().hour(), base.time().minute()));
  ASSERT_NO_FATAL_FAILURE(LocalFile("only_here.txt", 5, base));
  ASSERT_NO_FATAL_FAILURE(LocalFile("newer_here.txt", 7, base.addSecs(3600)));
  ASSERT_NO_FATAL_FAILURE(LocalFile("newer_there.txt", 7, base));
  ASSERT_NO_FATAL_FAILURE(LocalFile("size.txt", 10, base));
  // Within the listed minute: neither is newer.
  ASSERT_NO_FATAL_FAILURE(LocalFile("same.txt", 4, base.addSecs(30)));
  // An old date the listing gives only by its day (the day holds it with either offset).
  ASSERT_NO_FATAL_FAILURE(
      LocalFile("old.txt", 3, QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::LocalTime)));
  ASSERT_NO_FATAL_FAILURE(LocalFile("shifted.txt", 6, base));
  ASSERT_TRUE(QDir().mkpath(localRoot + QStringLiteral("/kind")));
  ASSERT_TRUE(QDir().mkpath(localRoot + QStringLiteral("/sub")));

  // The server's clock: the offset behind the local one. shifted.txt is listed an hour early
  // whatever the offset, so only an offset of an hour makes it the same.
  const auto server = [&](const QDateTime& time) { return time.addSecs(-60 * param.Offset); };
  const QByteArray listing =
      ListLine("-", 9, server(base), "only_there.txt") +
      ListLine("-", 7, server(base), "newer_here.txt") +
      ListLine("-", 7, server(base.addSecs(3600)), "newer_there.txt") +
      ListLine("-", 20, server(base), "size.txt") + ListLine("-", 4, server(base), "same.txt") +
      ListLine("-", 3, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), "old.txt", true) +
      ListLine("-", 6, base.addSecs(-3600), "shifted.txt") +
      ListLine("-", 1, server(base), "kind") + ListLine("d", 0, server(base), "sub");
  // A server without MDTM: Compare asks for one exact time and no more.
  ServeListing(listing);
  OpenLocal(localRoot);
  TSiteProperties* site = QuickSite(scripted->Port(), QStringLiteral("u"), QStringLiteral("p"));
  site->ListOption.clear();
  site->ServerTimeOffset = param.Offset;
  TRemoteExpForm* remote = Open(site);
  WAIT_UNTIL(Listed(remote), kWait);
  ASSERT_FALSE(remote->CompareLegend->isVisible());
  ASSERT_FALSE(local->CompareLegend->isVisible());

  const int remoteNarrowest = remote->minimumSizeHint().width();
  const int localNarrowest = local->minimumSizeHint().width();
  ASSERT_NO_FATAL_FAILURE(PressIn(remote, remote->FileList->View(), Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(PumpUntil([&] { return remote->Commands->ViewCompareAction->isChecked(); }, kWait));
  EXPECT_TRUE(local->Commands->ViewCompareAction->isChecked());
  // The comparison runs on a worker thread; the legend says so meanwhile, and while the
  // server is asked for exact times.
  ASSERT_TRUE(PumpUntil([&] { return Settled(); }, kWait));
  EXPECT_EQ(TimeQuestions().size(), 1) << TimeQuestions().join(", ").toStdString();
  EXPECT_EQ(remote->WindowStatusBar->StatusPanel()->Text(),
            QStringLiteral("Exact file times cannot be asked: The server does not tell exact "
                           "file times."));

  using M = TCompareMarks;
  const struct {
    const char* Name;
    quint8 Marks;
    bool Local;
    bool Remote;
  } cases[] = {
      {"only_here.txt", M::OnlyLocal, true, false},
      {"only_there.txt", M::OnlyRemote, false, true},
      {"newer_here.txt", M::NewerLocal, true, true},
      {"newer_there.txt", M::NewerRemote, true, true},
      {"size.txt", M::SizeDiffers, true, true},
      {"same.txt", M::None, true, true},
      {"old.txt", M::None, true, true},
      {"kind", M::KindDiffers, true, true},
      {"sub", M::None, true, true},
      {"shifted.txt", param.ShiftedMarks, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString name = QString::fromLatin1(c.Name);
    const QString words = M::Words(c.Marks);
    if (c.Local) {
      const QModelIndex index = LocalIndex(name);
      ASSERT_TRUE(index.isValid());
      EXPECT_EQ(index.data(kCompareMarkRole).toString(), M::Symbols(c.Marks, true));
      EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), words);
      EXPECT_EQ(index.siblingAtColumn(1).data(Qt::BackgroundRole).isValid(), c.Marks != M::None);
    }
    if (c.Remote) {
      const QModelIndex index = RemoteIndex(remote, name);
      ASSERT_TRUE(index.isValid());
      EXPECT_EQ(index.data(kCompareMarkRole).toString(), M::Symbols(c.Marks, false));
      EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), words);
      EXPECT_EQ(index.siblingAtColumn(2).data(Qt::BackgroundRole).isValid(), c.Marks != M::None);
    }
  }
  // The words say the side plainly; the symbols turn with the list.
  EXPECT_EQ(RemoteIndex(remote, "newer_there.txt").data(Qt::ToolTipRole).toString(),
            QStringLiteral("Newer on the server"));
  EXPECT_NE(RemoteIndex(remote, "newer_there.txt").data(kCompareMarkRole),
            LocalIndex("newer_there.txt").data(kCompareMarkRole));
  EXPECT_EQ(LocalIndex("only_here.txt").data(Qt::ToolTipRole).toString(),
            QStringLiteral("Only on this computer"));

  // In the list style every item is as wide as the widest shown text: a mark never cuts a name.
  ASSERT_EQ(remote->FileList->ViewStyle(), int(TFileListView::vsList));
  {
    QListView* list = remote->FileList->IconView();
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex item = model->index(row, 0);
      const QVariant font = item.data(Qt::FontRole);
      const QFontMetrics metrics(font.isValid() ? qvariant_cast<QFont>(font).resolve(list->font())
                                                : list->font());
      const QString marks = item.data(kCompareMarkRole).toString();
      const QString shown = marks.isEmpty() ? item.data().toString()
                                            : marks + QStringLiteral("  ") + item.data().toString();
      EXPECT_GE(list->visualRect(item).width(), metrics.horizontalAdvance(shown))
          << shown.toStdString();
    }
  }

  EXPECT_TRUE(remote->CompareLegend->isVisible());
  EXPECT_TRUE(local->CompareLegend->isVisible());
  // The legend never makes a window wider than it could be before.
  EXPECT_LE(remote->minimumSizeHint().width(), remoteNarrowest);
  EXPECT_LE(local->minimumSizeHint().width(), localNarrowest);
  EXPECT_TRUE(remote->CompareLegend->Text().contains(QStringLiteral("Only on the server")));
  EXPECT_FALSE(remote->CompareLegend->Text().contains(QStringLiteral("Only on this computer")));
  // same.txt, size.txt and old.txt cannot be told by the listing; shifted.txt too once it is
  // the same.
  const int untold = param.ShiftedMarks == M::None ? 4 : 3;
  EXPECT_TRUE(remote->CompareLegend->Note().endsWith(QString::number(untold)))
      << remote->CompareLegend->Note().toStdString();
  for (QWidget* window : {static_cast<QWidget*>(remote), static_cast<QWidget*>(local.get())}) {
    const QStringList unnamed = UnnamedAccessibleControls(window);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
  }

  // A file landing here is compared at once.
  ASSERT_TRUE(
      testsupport::WriteFile(localRoot + QStringLiteral("/only_there.txt"), QByteArray(9, 'y')));
  SetTime(localRoot + QStringLiteral("/only_there.txt"), base.addSecs(10));
  EXPECT_FALSE(RemoteIndex(remote, "only_there.txt").data(kCompareMarkRole).isNull());
  local->FileList->Refresh();
  EXPECT_TRUE(PumpUntil(
      [&] { return RemoteIndex(remote, "only_there.txt").data(kCompareMarkRole).isNull(); },
      kWait));

  // Turned off from the local explorer: marks and legends go in both windows.
  ASSERT_NO_FATAL_FAILURE(PressIn(local.get(), local->FileList->View(), Qt::CTRL | Qt::Key_O));
  ASSERT_TRUE(PumpUntil([&] { return !local->Commands->ViewCompareAction->isChecked(); }, kWait));
  EXPECT_FALSE(remote->Commands->ViewCompareAction->isChecked());
  EXPECT_FALSE(remote->CompareLegend->isVisible());
  EXPECT_FALSE(local->CompareLegend->isVisible());
  EXPECT_FALSE(RemoteIndex(remote, "size.txt").data(Qt::ToolTipRole).isValid());
  EXPECT_FALSE(LocalIndex("size.txt").data(kCompareMarkRole).isValid());
}

INSTANTIATE_TEST_SUITE_P(ServerOffsets, CompareMarksTest,
                         ::testing::Values(
                             // The server's clock an hour behind: the file is the same.
                             TCompareCase{60, TCompareMarks::None},
                             // Read as it stands, the listed time is an hour older.
                             TCompareCase{0, TCompareMarks::NewerLocal}));

// The server's MDTM time, in UTC.
QByteArray TimeReply(const QDateTime& time) {
  return "213 " + time.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "\r\n";
}

// A server whose clock runs an hour behind lists its times to the minute; no offset is set.
// Compare tells the clock from one file's MDTM, then asks MDTM only for the files the listing
// leaves open, once each, and marks them by their exact times.
TEST_F(ExplorerPairingTest, CompareAsksTheClockOnceAndThenOnlyTheOpenPairs) {
  QDateTime base = QDateTime::currentDateTime().addSecs(-3 * 3600);
  base.setTime(QTime(base.time().hour(), base.time().minute()));
  const QDateTime listed = base.addSecs(-3600);  // the server's clock
  ASSERT_NO_FATAL_FAILURE(LocalFile("same.txt", 4, base.addSecs(30)));
  ASSERT_NO_FATAL_FAILURE(LocalFile("newer_there.txt", 5, base.addSecs(10)));
  ASSERT_NO_FATAL_FAILURE(LocalFile("newer_here.txt", 6, base.addSecs(50)));
  ASSERT_NO_FATAL_FAILURE(LocalFile("decided.txt", 7, base.addSecs(2 * 3600)));
  ASSERT_NO_FATAL_FAILURE(LocalFile("gone.txt", 8, base.addSecs(20)));
  ServeListing(ListLine("-", 3, listed, "clock.txt") + ListLine("-", 4, listed, "same.txt") +
               ListLine("-", 5, listed, "newer_there.txt") +
               ListLine("-", 6, listed, "newer_here.txt") +
               ListLine("-", 7, listed, "decided.txt") + ListLine("-", 8, listed, "gone.txt"));
  scripted->Always("MDTM /clock.txt", TimeReply(base.addSecs(15)).constData());
  scripted->Always("MDTM /same.txt", TimeReply(base.addSecs(30)).constData());
  scripted->Always("MDTM /newer_there.txt", TimeReply(base.addSecs(40)).constData());
  scripted->Always("MDTM /newer_here.txt", TimeReply(base.addSecs(5)).constData());
  scripted->Always("MDTM /gone.txt", "550 No such file.\r\n");
  OpenLocal(localRoot);
  TSiteProperties* site = QuickSite(scripted->Port(), QStringLiteral("u"), QStringLiteral("p"));
  site->ListOption.clear();
  TRemoteExpForm* remote = Open(site);
  WAIT_UNTIL(Listed(remote), kWait);

  ASSERT_TRUE(Run(remote, remote->Commands->ViewCompareAction));
  ASSERT_TRUE(PumpUntil([&] { return Settled() && TimeQuestions().size() >= 5; }, kWait))
      << TimeQuestions().join(", ").toStdString();
  // The marks computed with the last answers are shown.
  ASSERT_TRUE(PumpUntil([&] { return Settled(); }, kWait));

  using M = TCompareMarks;
  const struct {
    const char* Name;
    quint8 Marks;
  } cases[] = {
      {"same.txt", M::None},
      {"newer_there.txt", M::NewerRemote},
      {"newer_here.txt", M::NewerLocal},
      // Told by the listing once the clock is known: never asked.
      {"decided.txt", M::NewerLocal},
      // The server cannot tell: the listed minute holds both.
      {"gone.txt", M::None},
      {"clock.txt", M::OnlyRemote},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RemoteIndex(remote, c.Name).data(kCompareMarkRole).toString(),
              M::Symbols(c.Marks, false));
  }
  // The clock first, then each open pair once, and nothing asked again by the comparisons
  // the answers started.
  const QStringList asked = TimeQuestions();
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_EQ(asked.first(), QStringLiteral("MDTM /clock.txt"));
  EXPECT_EQ(QSet<QString>(asked.begin(), asked.end()),
            (QSet<QString>{"MDTM /clock.txt", "MDTM /same.txt", "MDTM /newer_there.txt",
                           "MDTM /newer_here.txt", "MDTM /gone.txt"}));
  EXPECT_EQ(asked.size(), 5) << asked.join(", ").toStdString();
  // Only gone.txt stays untold.
  EXPECT_TRUE(remote->CompareLegend->Note().endsWith(QStringLiteral(": 1")))
      << remote->CompareLegend->Note().toStdString();

  // A refresh lists the same files again: the answers kept still hold, nothing is asked.
  ASSERT_TRUE(Run(remote, remote->Commands->ViewRefreshAction));
  WAIT_UNTIL(Listed(remote), kWait);
  ASSERT_TRUE(PumpUntil([&] { return Settled(); }, kWait));
  EXPECT_EQ(RemoteIndex(remote, "newer_there.txt").data(kCompareMarkRole).toString(),
            M::Symbols(M::NewerRemote, false));
  EXPECT_EQ(TimeQuestions().size(), 5);
}

// More open pairs than a folder's bound: only the bound is asked, the rest stay counted in
// the note, and a comparison started by the answers asks no more.
TEST_F(ExplorerPairingTest, AFolderAsksAtMostItsBoundAndCountsTheRest) {
  QDateTime base = QDateTime::currentDateTime().addSecs(-3 * 3600);
  base.setTime(QTime(base.time().hour(), base.time().minute()));
  constexpr int kFiles = TExactTimeProbe::kMaxPerFolder + 7;
  QByteArray listing;
  for (int i = 0; i < kFiles; ++i) {
    const QByteArray name = "f" + QByteArray::number(i) + ".txt";
    ASSERT_NO_FATAL_FAILURE(LocalFile(QString::fromLatin1(name), 4, base.addSecs(30)));
    listing += ListLine("-", 4, base.addSecs(-15 * 60), name.constData());
  }
  ServeListing(listing);
  scripted->Always("MDTM", TimeReply(base.addSecs(30)));
  OpenLocal(localRoot);
  TSiteProperties* site = QuickSite(scripted->Port(), QStringLiteral("u"), QStringLiteral("p"));
  site->ListOption.clear();
  site->ServerTimeOffset = 15;  // set: no clock to tell
  TRemoteExpForm* remote = Open(site);
  WAIT_UNTIL(Listed(remote), kWait);
  ASSERT_TRUE(Run(remote, remote->Commands->ViewCompareAction));
  ASSERT_TRUE(PumpUntil(
      [&] { return Settled() && TimeQuestions().size() >= TExactTimeProbe::kMaxPerFolder; },
      kWait));
  ASSERT_TRUE(PumpUntil([&] { return Settled(); }, kWait));
  EXPECT_EQ(TimeQuestions().size(), TExactTimeProbe::kMaxPerFolder);
  EXPECT_TRUE(remote->CompareLegend->Note().endsWith(QStringLiteral(": 7")))
      << remote->CompareLegend->Note().toStdString();
}

// Another folder shown while the answers are on their way: the questions about the folder
// before are dropped, the new folder's files are all asked.
TEST_F(ExplorerPairingTest, AnotherFolderShownDropsTheQuestionsAboutTheOneBefore) {
  QDateTime base = QDateTime::currentDateTime().addSecs(-3 * 3600);
  base.setTime(QTime(base.time().hour(), base.time().minute()));
  constexpr int kFiles = 12;
  QByteArray listing = ListLine("d", 0, base, "a") + ListLine("d", 0, base, "b");
  for (int i = 0; i < kFiles; ++i) {
    const QByteArray name = "f" + QByteArray::number(i) + ".txt";
    ASSERT_NO_FATAL_FAILURE(LocalFile(QString::fromLatin1(name), 4, base.addSecs(30)));
    listing += ListLine("-", 4, base.addSecs(-15 * 60), name.constData());
  }
  ServeListing(listing);
  scripted->Always("MDTM", ScriptedReply().Delay(100).Send(TimeReply(base.addSecs(30))));
  OpenLocal(localRoot);
  TSiteProperties* site = QuickSite(scripted->Port(), QStringLiteral("u"), QStringLiteral("p"));
  site->ListOption.clear();
  site->ServerTimeOffset = 15;
  TRemoteExpForm* remote = Open(site);
  ASSERT_NE(Show(remote, QStringLiteral("/a")), nullptr);
  const auto askedIn = [&](const char* folder) {
    return TimeQuestions().filter(QStringLiteral("MDTM ") + QLatin1String(folder)).size();
  };
  ASSERT_TRUE(Run(remote, remote->Commands->ViewCompareAction));
  ASSERT_TRUE(PumpUntil([&] { return askedIn("/a/") >= 2; }, kWait));

  ASSERT_NE(Show(remote, QStringLiteral("/b")), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Settled() && askedIn("/b/") >= kFiles; }, kWait))
      << TimeQuestions().join(", ").toStdString();
  ASSERT_TRUE(PumpUntil([&] { return Settled(); }, kWait));
  EXPECT_LT(askedIn("/a/"), kFiles);
  EXPECT_EQ(askedIn("/b/"), kFiles);
  EXPECT_EQ(TimeQuestions().removeDuplicates(), 0);
  // Every pair is told the same now: nothing left to count.
  EXPECT_EQ(remote->CompareLegend->Note(), QString());
  EXPECT_EQ(RemoteIndex(remote, "f0.txt").data(kCompareMarkRole).toString(), QString());
}

// Compare turned off while the answers are on their way: the marks go, the rest is never
// asked, and the window stays usable.
TEST_F(ExplorerPairingTest, CompareOffMidProbeAsksNothingMore) {
  QDateTime base = QDateTime::currentDateTime().addSecs(-3 * 3600);
  base.setTime(QTime(base.time().hour(), base.time().minute()));
  QByteArray listing;
  for (int i = 0; i < 20; ++i) {
    const QByteArray name = "f" + QByteArray::number(i) + ".txt";
    ASSERT_NO_FATAL_FAILURE(LocalFile(QString::fromLatin1(name), 4, base.addSecs(30)));
    listing += ListLine("-", 4, base.addSecs(-30 * 60), name.constData());
  }
  ServeListing(listing);
  scripted->Always("MDTM", ScriptedReply().Delay(200).Send(TimeReply(base.addSecs(30))));
  OpenLocal(localRoot);
  TSiteProperties* site = QuickSite(scripted->Port(), QStringLiteral("u"), QStringLiteral("p"));
  site->ListOption.clear();
  site->ServerTimeOffset = 30;  // set: no clock to tell
  TRemoteExpForm* remote = Open(site);
  WAIT_UNTIL(Listed(remote), kWait);
  ASSERT_TRUE(Run(remote, remote->Commands->ViewCompareAction));
  ASSERT_TRUE(PumpUntil([&] { return TimeQuestions().size() >= 2; }, kWait));
  EXPECT_TRUE(PumpUntil(
      [&] {
        return remote->CompareLegend->Note().startsWith(
            QStringLiteral("Asking the server for exact file times: "));
      },
      kWait))
      << remote->CompareLegend->Note().toStdString();

  ASSERT_TRUE(Run(remote, remote->Commands->ViewCompareAction));
  EXPECT_FALSE(local->Pairing->Comparing());
  EXPECT_EQ(local->Pairing->TimesWaiting(), 0);
  EXPECT_FALSE(remote->CompareLegend->isVisible());
  const qsizetype askedWhenOff = TimeQuestions().size();
  // The question on its way may still arrive; none after it. Three answers' time is enough
  // for more to show up if they were still being asked.
  QTest::qWait(3 * 200 + 300);
  EXPECT_LE(TimeQuestions().size(), askedWhenOff + 1);
  EXPECT_LT(TimeQuestions().size(), 20);
  EXPECT_FALSE(RemoteIndex(remote, "f0.txt").data(kCompareMarkRole).isValid());
  // The window's own connection is still in step.
  ASSERT_TRUE(Run(remote, remote->Commands->ViewRefreshAction));
  EXPECT_TRUE(PumpUntil([&] { return Listed(remote); }, kWait));
}

// Without a remote explorer the local explorer's toggles stay off and say why.
TEST_F(ExplorerPairingTest, WithoutARemoteExplorerTheTogglesStayOffAndSayWhy) {
  ASSERT_EQ(RemoteExpList().Count(), 0);
  OpenLocal(localRoot);
  for (QAction* action :
       {local->Commands->ViewCompareAction, local->Commands->ViewSyncBrowseAction}) {
    SCOPED_TRACE(action->objectName().toStdString());
    local->statusBar()->clearMessage();
    ASSERT_TRUE(local->Actions->Execute(action));
    EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(local->statusBar()->currentMessage(),
              QStringLiteral("Open a remote explorer to compare or browse with."));
  }
  EXPECT_FALSE(local->CompareLegend->isVisible());
  EXPECT_EQ(local->Pairing->Remote(), nullptr);
}

// A second remote explorer that turns Compare on takes the pairing; closing it ends it.
TEST_F(ExplorerPairingTest, ASecondRemoteExplorerTakesThePairingAndClosingEndsIt) {
  TServerLogin login = StartServer(server);
  OpenLocal(localRoot);
  TRemoteExpForm* first = Open(QuickSite(login.Port, login.User, login.Password));
  TRemoteExpForm* second = Open(QuickSite(login.Port, login.User, login.Password));
  WAIT_UNTIL(Listed(first) && Listed(second), kWait);
  ASSERT_TRUE(Run(first, first->Commands->ViewCompareAction));
  EXPECT_TRUE(first->Commands->ViewCompareAction->isChecked());
  ASSERT_TRUE(Run(second, second->Commands->ViewSyncBrowseAction));
  first->Actions->UpdateActions();
  EXPECT_FALSE(first->Commands->ViewCompareAction->isChecked());
  EXPECT_FALSE(first->CompareLegend->isVisible());
  EXPECT_TRUE(second->Commands->ViewSyncBrowseAction->isChecked());
  EXPECT_EQ(local->Pairing->Remote(), second->PairSide());

  QPointer<TRemoteExpForm> closing(second);
  second->close();
  WAIT_UNTIL(closing.isNull(), kWait);
  EXPECT_EQ(local->Pairing->Remote(), nullptr);
  local->Actions->UpdateActions();
  EXPECT_FALSE(local->Commands->ViewSyncBrowseAction->isChecked());
}

// Synchronized browsing against a real server: each side follows the other below the tie
// points; a missing folder is asked about; going above a tie point ends it.
TEST_F(ExplorerPairingTest, SynchronizedBrowsingFollowsBothWaysAndAsksForMissingFolders) {
  TServerLogin login = StartServer(server);
  for (const char* folder : {"site/a/b", "site/remote_only"}) {
    ASSERT_TRUE(QDir().mkpath(login.Root + QStringLiteral("/") + QLatin1String(folder)));
  }
  for (const char* folder : {"a/b", "a/made_here", "a/left"}) {
    ASSERT_TRUE(QDir().mkpath(localRoot + QStringLiteral("/") + QLatin1String(folder)));
  }
  OpenLocal(localRoot);
  TRemoteExpForm* remote = Open(QuickSite(login.Port, login.User, login.Password));
  ASSERT_NE(Show(remote, QStringLiteral("/site")), nullptr);

  ASSERT_NO_FATAL_FAILURE(PressIn(local.get(), local->FileList->View(), Qt::CTRL | Qt::Key_Y));
  ASSERT_TRUE(
      PumpUntil([&] { return remote->Commands->ViewSyncBrowseAction->isChecked(); }, kWait));

  // Local into a, then b: the server follows.
  ASSERT_TRUE(local->NavigateTo(localRoot + QStringLiteral("/a")));
  EXPECT_TRUE(
      PumpUntil([&] { return RemoteFolderOf(remote) == "/site/a" && Listed(remote); }, kWait))
      << RemoteFolderOf(remote).toStdString();
  ASSERT_TRUE(local->NavigateTo(localRoot + QStringLiteral("/a/b")));
  EXPECT_TRUE(
      PumpUntil([&] { return RemoteFolderOf(remote) == "/site/a/b" && Listed(remote); }, kWait));

  // Up one level in the remote explorer: the local one follows.
  ASSERT_TRUE(Run(remote, remote->Commands->FileUpOneLevelAction));
  EXPECT_TRUE(PumpUntil([&] { return LocalFolderOf(local.get()) == localRoot + "/a"; }, kWait))
      << LocalFolderOf(local.get()).toStdString();
  WAIT_UNTIL(Listed(remote), kWait);

  // A folder only here: the question names it; Create makes it on the server and enters it.
  QString asked;
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    asked = box->text();
    box->findChild<QPushButton*>(QStringLiteral("CreateFolderButton"))->click();
  });
  ASSERT_TRUE(local->NavigateTo(localRoot + QStringLiteral("/a/made_here")));
  EXPECT_TRUE(PumpUntil([&] { return !asked.isEmpty(); }, kWait));
  EXPECT_EQ(asked, QStringLiteral("The folder \"/site/a/made_here\" does not exist on the "
                                  "server. Create it, or leave synchronized browsing?"));
  EXPECT_TRUE(PumpUntil(
      [&] { return RemoteFolderOf(remote) == "/site/a/made_here" && Listed(remote); }, kWait));
  EXPECT_TRUE(QFileInfo(login.Root + QStringLiteral("/site/a/made_here")).isDir());
  EXPECT_TRUE(remote->Commands->ViewSyncBrowseAction->isChecked());

  // Back up, then into a folder only on the server: the local one is asked for and made.
  ASSERT_TRUE(Run(remote, remote->Commands->FileUpOneLevelAction));
  EXPECT_TRUE(PumpUntil([&] { return LocalFolderOf(local.get()) == localRoot + "/a"; }, kWait));
  WAIT_UNTIL(Listed(remote), kWait);
  ASSERT_TRUE(Run(remote, remote->Commands->FileUpOneLevelAction));
  EXPECT_TRUE(PumpUntil([&] { return LocalFolderOf(local.get()) == localRoot; }, kWait));
  WAIT_UNTIL(Listed(remote), kWait);
  asked.clear();
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    asked = box->text();
    box->findChild<QPushButton*>(QStringLiteral("CreateFolderButton"))->click();
  });
  ASSERT_NE(Show(remote, QStringLiteral("/site/remote_only")), nullptr);
  EXPECT_TRUE(PumpUntil([&] { return !asked.isEmpty(); }, kWait));
  EXPECT_TRUE(asked.contains(QStringLiteral("does not exist on this computer")))
      << asked.toStdString();
  EXPECT_TRUE(
      PumpUntil([&] { return LocalFolderOf(local.get()) == localRoot + "/remote_only"; }, kWait));
  EXPECT_TRUE(QFileInfo(localRoot + QStringLiteral("/remote_only")).isDir());

  // Leave: the tie goes, the server stays where it was.
  ASSERT_TRUE(Run(remote, remote->Commands->FileUpOneLevelAction));
  EXPECT_TRUE(PumpUntil([&] { return LocalFolderOf(local.get()) == localRoot; }, kWait));
  WAIT_UNTIL(Listed(remote), kWait);
  ASSERT_TRUE(local->NavigateTo(localRoot + QStringLiteral("/a")));
  EXPECT_TRUE(
      PumpUntil([&] { return RemoteFolderOf(remote) == "/site/a" && Listed(remote); }, kWait));
  WhenModal<QMessageBox>([](QMessageBox* box) {
    box->findChild<QPushButton*>(QStringLiteral("LeaveSyncBrowseButton"))->click();
  });
  ASSERT_TRUE(local->NavigateTo(localRoot + QStringLiteral("/a/left")));
  EXPECT_TRUE(PumpUntil([&] { return !local->Pairing->SyncBrowsing(); }, kWait));
  EXPECT_EQ(RemoteFolderOf(remote), QStringLiteral("/site/a"));
  EXPECT_FALSE(QFileInfo(login.Root + QStringLiteral("/site/a/left")).exists());
  EXPECT_FALSE(local->Commands->ViewSyncBrowseAction->isChecked());

  // Tied again at a and /site/a; going above the tie point ends it with a note.
  ASSERT_TRUE(local->NavigateTo(localRoot + QStringLiteral("/a")));
  ASSERT_TRUE(Run(remote, remote->Commands->ViewSyncBrowseAction));
  ASSERT_TRUE(local->Pairing->SyncBrowsing());
  ASSERT_TRUE(local->NavigateTo(localRoot));
  EXPECT_FALSE(local->Pairing->SyncBrowsing());
  EXPECT_TRUE(local->statusBar()->currentMessage().contains(QStringLiteral("above")))
      << local->statusBar()->currentMessage().toStdString();
  EXPECT_EQ(RemoteFolderOf(remote), QStringLiteral("/site/a"));
}

// While the server is busy listing, moves on the local side wait; only the last one is made.
TEST_F(ExplorerPairingTest, AFollowWaitsForABusyWindowAndTheLastMoveWins) {
  TServerLogin login = StartServer(server);
  for (const char* folder : {"x", "y", "z"}) {
    ASSERT_TRUE(QDir().mkpath(login.Root + QStringLiteral("/") + QLatin1String(folder)));
    ASSERT_TRUE(QDir().mkpath(localRoot + QStringLiteral("/") + QLatin1String(folder)));
  }
  ASSERT_TRUE(testsupport::WriteFile(login.Root + QStringLiteral("/big.bin"), QByteArray()));
  ASSERT_TRUE(QFile(login.Root + QStringLiteral("/big.bin")).resize(qint64(8) << 30));
  OpenLocal(localRoot);
  TRemoteExpForm* remote = Open(QuickSite(login.Port, login.User, login.Password));
  ASSERT_NE(Show(remote, QStringLiteral("/")), nullptr);
  ASSERT_TRUE(Run(remote, remote->Commands->ViewSyncBrowseAction));
  ASSERT_NO_FATAL_FAILURE(StartLongDownload(remote, QStringLiteral("/big.bin")));
  for (const char* folder : {"x", "y", "z"}) {
    ASSERT_TRUE(local->NavigateTo(localRoot + QStringLiteral("/") + QLatin1String(folder)));
    QApplication::processEvents();
  }
  EXPECT_EQ(RemoteFolderOf(remote), QStringLiteral("/"));
  remote->Client()->Abort();
  EXPECT_TRUE(PumpUntil([&] { return RemoteFolderOf(remote) == "/z" && Listed(remote); }, kWait))
      << RemoteFolderOf(remote).toStdString();
  // The moves that were overtaken never reached the server.
  for (const char* skipped : {"/x", "/y"}) {
    TFolderTreeNode* node = NodeAt(remote, QLatin1String(skipped));
    ASSERT_NE(node, nullptr) << skipped;
    EXPECT_EQ(node->Data().Listing, nullptr) << skipped;
  }
  EXPECT_EQ(LocalFolderOf(local.get()), localRoot + QStringLiteral("/z"));
}

}  // namespace
