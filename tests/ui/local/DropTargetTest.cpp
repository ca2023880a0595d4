/*
 * Tests TOLEDropTarget and the remote-files clipboard helpers. Once enabled on a drop window, the
 * target takes over that window's drag events and hands them to its OnDragEnter, OnDragOver,
 * OnDragLeave and OnDrop callbacks. It also scrolls the window when a drag hovers near an edge.
 * DragDriver sends synchronous Qt drag events to the list's viewport and reads back the accepted
 * action. The last test checks that a payload stays in the process while the mime data carries
 * only a token.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "ui/widgets/OLEDropTarget.h"
#include "ui/widgets/RemoteFilesData.h"

// Lets gtest print a QString in a failed check as quoted text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

// Sends one drag event to `widget` as the drag-and-drop machinery would.
struct DragDriver {
  QWidget* widget;
  QMimeData* data;
  // These are the effects the drag source offers; a handler's answer outside this set is refused.
  Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;

  bool Enter(QPoint p = {5, 5}) {
    QDragEnterEvent e(p, allowed, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
    // sendEvent delivers the event synchronously, so isAccepted already holds the target's answer
    // here.
    return e.isAccepted();
  }
  Qt::DropAction Move(QPoint p) {
    QDragMoveEvent e(p, allowed, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
    // An ignored event maps to IgnoreAction, so tests compare a single value.
    return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
  }
  Qt::DropAction Drop(QPoint p) {
    QDropEvent e(QPointF(p), allowed, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
    return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
  }
};

// 200 rows in a 200×120 list give the vertical scroll bar a range. The list is shown so its
// viewport has real geometry.
class DropTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = std::make_unique<QListWidget>();
    for (int i = 0; i < 200; ++i) list->addItem(QStringLiteral("item %1").arg(i));
    list->resize(200, 120);
    list->show();
    target = std::make_unique<TOLEDropTarget>();
    // The target works on the list; the test's drag events go to the list's viewport.
    target->SetDropWindow(list.get());
    data.setText(QStringLiteral("x"));
  }
  std::unique_ptr<QListWidget> list;
  std::unique_ptr<TOLEDropTarget> target;
  QMimeData data;
};

TEST_F(DropTargetTest, HandsTheFourEventsOverWithClientPointsAndTheData) {
  QStringList events;
  QPoint overAt;
  target->OnDragEnter = [&](TOLEDropTarget* sender, int key, Qt::DropAction& effect) {
    events << "enter";
    EXPECT_EQ(sender, target.get());
    EXPECT_EQ(sender->DataObject(), &data);
    EXPECT_TRUE(key & Qt::LeftButton);
    effect = Qt::CopyAction;
  };
  target->OnDragOver = [&](TOLEDropTarget*, QPoint p, int, Qt::DropAction& effect) {
    events << "over";
    overAt = p;
    effect = Qt::CopyAction;
  };
  target->OnDragLeave = [&](TOLEDropTarget*) { events << "leave"; };
  target->OnDrop = [&](TOLEDropTarget*, int, Qt::DropAction& effect) {
    events << "drop";
    effect = Qt::CopyAction;
  };
  // Disabled: the events are the list's own.
  DragDriver drag{list->viewport(), &data};
  // The target is not enabled yet, so no handler runs.
  drag.Enter();
  EXPECT_TRUE(events.isEmpty());

  target->SetEnabled(true);
  // The second enable must not register twice: the event list below records each enter only once.
  target->SetEnabled(true);  // twice is once
  EXPECT_TRUE(list->viewport()->acceptDrops());
  EXPECT_TRUE(drag.Enter());
  EXPECT_EQ(drag.Move({30, 40}), Qt::CopyAction);
  // The handler gets the viewport point unchanged.
  EXPECT_EQ(overAt, QPoint(30, 40));
  // DragDriver has no leave, so the leave event is sent directly.
  QDragLeaveEvent leave;
  QApplication::sendEvent(list->viewport(), &leave);
  drag.Enter();  // a drop comes after an enter
  EXPECT_EQ(drag.Drop({30, 40}), Qt::CopyAction);
  // The handlers see each event in order, each one once.
  EXPECT_EQ(events, (QStringList{"enter", "over", "leave", "enter", "drop"}));

  // An effect the source does not allow is no answer.
  target->OnDragOver = [](TOLEDropTarget*, QPoint, int, Qt::DropAction& effect) {
    effect = Qt::LinkAction;
  };
  // LinkAction is not among the source's Copy|Move, so the move is answered with IgnoreAction.
  EXPECT_EQ(drag.Move({30, 40}), Qt::IgnoreAction);

  target->SetEnabled(false);
  EXPECT_FALSE(target->Enabled());
  events.clear();
  drag.Enter();
  // After disabling, the list handles drags itself again.
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(DropTargetTest, WithoutHandlersEveryDragIsRefused) {
  target->SetEnabled(true);
  DragDriver drag{list->viewport(), &data};
  // An enter with no handler is refused.
  EXPECT_FALSE(drag.Enter());
  target->OnDragEnter = [](TOLEDropTarget*, int, Qt::DropAction& effect) {
    effect = Qt::CopyAction;
  };
  EXPECT_TRUE(drag.Enter());
  EXPECT_EQ(drag.Move({20, 20}), Qt::IgnoreAction);  // no drag-over handler
  EXPECT_EQ(drag.Drop({20, 20}), Qt::IgnoreAction);  // no drop handler

  // Without a drop window nothing can be enabled; disabling does nothing.
  TOLEDropTarget alone;
  // No drop window was ever set on this target.
  alone.SetEnabled(true);
  EXPECT_FALSE(alone.Enabled());
  alone.SetEnabled(false);
  EXPECT_FALSE(alone.Enabled());
}

TEST_F(DropTargetTest, ScrollsOneLineAtMostEvery200MsNearTheEdge) {
  target->OnDragEnter = [](TOLEDropTarget*, int, Qt::DropAction& effect) {
    effect = Qt::CopyAction;
  };
  target->OnDragOver = [](TOLEDropTarget*, QPoint, int, Qt::DropAction& effect) {
    effect = Qt::CopyAction;
  };
  target->SetEnabled(true);
  QScrollBar* bar = list->verticalScrollBar();
  // The scroll bar needs some range so that steps up and down can both show.
  ASSERT_GT(bar->maximum(), 10);
  DragDriver drag{list->viewport(), &data};
  drag.Enter();
  const int bottom = list->viewport()->height() - 1;
  const QPoint nearBottom(50, bottom - 5);
  // nearBottom lies 5 px from the viewport's last row and inside lies 15 px from it, so the test
  // expects the edge band to be wider than 5 px and at most 15 px.
  const QPoint inside(50, bottom - 15);

  // Waiting past the interval first means the first move near the edge is allowed to scroll.
  QTest::qWait(TOLEDropTarget::kScrollInterval + 20);
  drag.Move(nearBottom);
  drag.Move(nearBottom);          // too soon for a second line
  QApplication::processEvents();  // the scroll is posted, not sent
  // Two moves, but only one line: the second came within kScrollInterval of the first.
  EXPECT_EQ(bar->value(), 1);
  QTest::qWait(TOLEDropTarget::kScrollInterval + 20);
  drag.Move(nearBottom);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 2);
  QTest::qWait(TOLEDropTarget::kScrollInterval + 20);
  drag.Move(inside);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 2);
  // Near the top it scrolls back up.
  QTest::qWait(TOLEDropTarget::kScrollInterval + 20);
  // At y = 3 near the top, one line back up: 2 becomes 1.
  drag.Move({50, 3});
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 1);
}

TEST_F(DropTargetTest, AControlThatGoesAwayTakesItsRegistrationWithIt) {
  target->SetEnabled(true);
  // Destroying the list must clear the target's window and enabled state, and later enables are
  // refused.
  list.reset();
  EXPECT_EQ(target->DropWindow(), nullptr);
  EXPECT_FALSE(target->Enabled());
  target->SetEnabled(true);
  EXPECT_FALSE(target->Enabled());
}

// AddName copies the entry without Owner. 5 << 30 is 5368709120, past 32 bits, so the size must
// survive as a 64-bit value. No mime format may contain the password.
TEST(RemoteFilesDataTest, ThePayloadStaysInTheProcessBehindAToken) {
  auto payload = std::make_shared<TFTPFileDataObject>();
  payload->Source.Host = QStringLiteral("ftp.example.org");
  payload->Source.Password = QStringLiteral("very-secret-password");
  payload->SourceFolder = QStringLiteral("/pub/");
  TFTPListItem entry;
  entry.Name = QStringLiteral("big.iso");
  entry.IsFile = true;
  entry.Size = qint64(5) << 30;
  entry.Owner = QStringLiteral("not copied");
  payload->AddName(entry.Name, entry);
  EXPECT_EQ(payload->Names[0].Entry.Size, qint64(5) << 30);
  EXPECT_TRUE(payload->Names[0].Entry.Owner.isEmpty());  // Assign leaves it out

  auto data = std::make_unique<QMimeData>();
  EXPECT_FALSE(HasOwnClipboardFormat(data.get()));
  EXPECT_EQ(GetOwnClipboardData(data.get()), nullptr);
  SetOwnClipboardData(data.get(), payload);
  EXPECT_TRUE(HasOwnClipboardFormat(data.get()));
  EXPECT_EQ(GetOwnClipboardData(data.get()), payload);
  for (const QString& format : data->formats()) {
    EXPECT_FALSE(data->data(format).contains("very-secret-password")) << format.toStdString();
  }

  // A token of another process, or one whose carrier is gone, gives nothing.
  QMimeData foreign;
  // The token has the right format but resolves to no payload here.
  foreign.setData(RemoteFilesFormat(), "12345-abcdef:1");
  EXPECT_TRUE(HasOwnClipboardFormat(&foreign));
  EXPECT_EQ(GetOwnClipboardData(&foreign), nullptr);
  QMimeData copy;
  // A second QMimeData carrying the same token bytes resolves to the same payload while the first
  // carrier lives; once that carrier is destroyed, the token gives nothing.
  copy.setData(RemoteFilesFormat(), data->data(RemoteFilesFormat()));
  EXPECT_EQ(GetOwnClipboardData(&copy), payload);  // the clipboard hands out copies
  data.reset();
  EXPECT_EQ(GetOwnClipboardData(&copy), nullptr);
}

}  // namespace
