#include <gtest/gtest.h>

#include <QString>
#include <thread>
#include <utility>
#include <vector>

#include "core/common/SharedText.h"

TEST(SharedText, CopiesShareOneStringAndReadLikeIt) {
  const TSharedText owner(QStringLiteral("alice"));
  TSharedText copy = owner;
  EXPECT_EQ(copy.Text().constData(), owner.Text().constData());
  EXPECT_EQ(copy, QStringLiteral("alice"));
  EXPECT_EQ(QStringLiteral("alice"), copy);
  EXPECT_NE(copy, QStringLiteral("bob"));
  EXPECT_EQ(copy.size(), 5);
  EXPECT_EQ(copy.at(0), QLatin1Char('a'));
  EXPECT_EQ(copy[4], QLatin1Char('e'));
  EXPECT_TRUE(copy.startsWith(QLatin1Char('a')));
  const QString& text = copy;
  EXPECT_EQ(text, QStringLiteral("alice"));

  // Assigning a text replaces this holder's only; the others keep theirs.
  copy = QStringLiteral("bob");
  EXPECT_EQ(owner, QStringLiteral("alice"));
  EXPECT_EQ(copy, QStringLiteral("bob"));
  EXPECT_NE(copy, owner);
  // Equal texts compare equal whether shared or not.
  EXPECT_EQ(TSharedText(QStringLiteral("bob")), copy);

  TSharedText moved = std::move(copy);
  EXPECT_EQ(moved, QStringLiteral("bob"));
  moved = moved;  // itself: still there
  EXPECT_EQ(moved, QStringLiteral("bob"));
}

TEST(SharedText, EmptyNullAndControlCharactersStayAsGiven) {
  const TSharedText none;
  EXPECT_TRUE(none.isNull());
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(none, QString());
  const TSharedText empty(QStringLiteral(""));
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_FALSE(empty.isNull());
  const QString odd = QStringLiteral("a\r\nb") + QChar(0) + QStringLiteral("\x1b[2J");
  EXPECT_EQ(TSharedText(odd).Text(), odd);
  EXPECT_EQ(TSharedText(odd).size(), odd.size());
}

// Entries of one listing are copied and freed on several threads (the worker parses, the
// window shows and frees): the holder count must stay right.
TEST(SharedText, CopiesMadeAndFreedOnManyThreadsFreeTheTextOnce) {
  TSharedText shared(QStringLiteral("www-data"));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&shared] {
      for (int round = 0; round < 20000; ++round) {
        std::vector<TSharedText> copies(8, shared);
        TSharedText last = copies.back();
        copies.clear();
        if (last != QStringLiteral("www-data")) ADD_FAILURE() << "text changed";
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(shared, QStringLiteral("www-data"));
}
