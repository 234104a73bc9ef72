/*
 * Checks the bounded queue. A queue built with N slots holds N - 1 entries. It refuses a push when
 * full and a pop when empty, and keeps first-in-first-out order as its indices wrap round the
 * slots. It also passes whole entries from one producer thread to one consumer thread.
 */
#include "IPlug/IPlugQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace iplug
{
namespace
{
TEST(IPlugQueue, HoldsOneEntryLessThanItsSlotsAndDropsWhenFull)
{
  // With 65 slots the capacity is 64, so 64 pushes succeed and the 65th is refused.
  IPlugQueue<int> queue(65);
  EXPECT_EQ(queue.Capacity(), 64u);
  for (int i = 0; i < 64; ++i)
    EXPECT_TRUE(queue.Push(i));
  EXPECT_FALSE(queue.Push(64));
  EXPECT_EQ(queue.ElementsAvailable(), 64u);

  int value = -1;
  for (int i = 0; i < 64; ++i)
  {
    ASSERT_TRUE(queue.Pop(value));
    EXPECT_EQ(value, i);
  }
  // A failed pop must leave its output argument untouched, so the sentinel -1 survives the empty
  // pop.
  value = -1;
  EXPECT_FALSE(queue.Pop(value));
  EXPECT_EQ(value, -1);
}

TEST(IPlugQueue, KeepsOrderAcrossTheWrap)
{
  // Five slots hold four entries; 7 rounds of 3 pushes and 3 pops move the indices 21 places, so
  // they wrap past the end several times.
  IPlugQueue<int> queue(5);
  int next = 0, expected = 0, value = 0;
  for (int round = 0; round < 7; ++round)
  {
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(queue.Push(next++));
    for (int i = 0; i < 3; ++i)
    {
      ASSERT_TRUE(queue.Pop(value));
      EXPECT_EQ(value, expected++);
    }
    EXPECT_EQ(queue.ElementsAvailable(), 0u);
  }
}

// One producer and one consumer thread: every entry arrives once, whole and in order.
TEST(IPlugQueue, HandsEntriesBetweenTwoThreadsInOrder)
{
  struct Entry
  {
    int mIndex;
    double mValue;
  };
  IPlugQueue<Entry> queue(33);
  constexpr int kCount = 100000;
  std::thread producer(
      [&]
      {
        for (int i = 0; i < kCount;)
        {
          if (queue.Push({i, i * 0.5}))
            ++i;
          else
            std::this_thread::yield();
        }
      });
  int expected = 0;
  Entry entry{};
  while (expected < kCount)
  {
    if (!queue.Pop(entry))
    {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(entry.mIndex, expected);
    ASSERT_EQ(entry.mValue, expected * 0.5);
    ++expected;
  }
  producer.join();
}
} // namespace
} // namespace iplug
