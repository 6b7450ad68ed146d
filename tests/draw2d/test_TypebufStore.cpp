// Element storage of reads: elements made inside a scope share blocks, are
// owned, deleted and moved as any other, and a block is freed with its last
// element.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "TypebufTestSupport.h"
#include "draw2d/Typebuf.Store.h"

namespace orv::test {
namespace {

class TTypebufStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    Gpr().Reset();
    Base = ElementStoreBlocks();
  }
  void TearDown() override {
    EXPECT_EQ(ElementStoreBlocks(), Base);
    Gpr().Reset();
  }
  int64_t Base = 0;
};

TEST_F(TTypebufStoreTest, ElementsOfAScopeShareBlocksAndOthersAreOrdinary) {
  TOblBufer layer(1);
  {
    TElementStoreScope store;
    for (int i = 0; i < 3; ++i)
      layer.Add(std::make_unique<TTestEl>(KindLin, Pnt{double(i), 1}, Pnt{double(i) + 2, 3}));
    EXPECT_EQ(ElementStoreBlocks(), Base + 1);
    {
      // A nested scope goes on in the same block.
      TElementStoreScope inner;
      layer.Add(std::make_unique<TTestEl>());
    }
    EXPECT_EQ(ElementStoreBlocks(), Base + 1);
  }
  TElement* later = layer.Add(std::make_unique<TTestEl>());
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(ElementFromStore(layer.Items(i))) << i;
    // Each element sits 16-aligned in its own bytes.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(layer.Items(i)) % 16, 0u);
  }
  EXPECT_FALSE(ElementFromStore(later));
  for (int i = 0; i + 1 < 4; ++i) {
    const char* a = reinterpret_cast<const char*>(layer.Items(i));
    const char* b = reinterpret_cast<const char*>(layer.Items(i + 1));
    EXPECT_GE(b - a, static_cast<ptrdiff_t>(sizeof(TTestEl)));
  }
  auto* first = static_cast<TTestEl*>(layer.Items(0));
  EXPECT_EQ(first->Hi.xp, 2);
  layer.AllClear();
  EXPECT_EQ(TTestEl::Alive, 0);
}

TEST_F(TTypebufStoreTest, ABlockLivesUntilItsLastElementWhereverThatWent) {
  const int alive = TTestEl::Alive;
  auto keeper = std::make_unique<TOblBufer>(ScratchLayerNumber);
  {
    auto layer = std::make_unique<TOblBufer>(1);
    {
      TElementStoreScope store;
      for (int i = 0; i < 5; ++i)
        layer->Add(std::make_unique<TTestEl>(KindLin, Pnt{double(i), 0}, Pnt{double(i), 7}));
    }
    // One deleted alone (the caller keeps and drops it), one moved to a
    // list that outlives the source, one replaced by a copy made later.
    std::unique_ptr<TElement> gone = layer->Delete(1);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(ElementFromStore(gone.get()));
    gone.reset();
    keeper->Add(layer->Extract(2));
    TElement* copy = layer->Wrobl(layer->Items(0));
    EXPECT_FALSE(ElementFromStore(copy));
    EXPECT_EQ(ElementStoreBlocks(), Base + 1);
  }
  // The source list is gone; the moved element and its block are not.
  EXPECT_EQ(ElementStoreBlocks(), Base + 1);
  ASSERT_EQ(keeper->Count(), 1);
  auto* moved = static_cast<TTestEl*>(keeper->Items(0));
  EXPECT_EQ(moved->Lo.xp, 3);
  EXPECT_EQ(moved->Hi.yp, 7);
  keeper.reset();
  EXPECT_EQ(ElementStoreBlocks(), Base);
  EXPECT_EQ(TTestEl::Alive, alive);
}

TEST_F(TTypebufStoreTest, ManyElementsFillSeveralBlocksAndAllOfThemGo) {
  const size_t slot = 16 + ((sizeof(TTestEl) + 15) & ~size_t(15));
  const int n = static_cast<int>(3 * ElementStoreBlockSize / slot);
  auto layer = std::make_unique<TOblBufer>(1);
  {
    TElementStoreScope store;
    for (int i = 0; i < n; ++i)
      layer->Add(std::make_unique<TTestEl>(KindLin, Pnt{double(i), 0}, Pnt{0, double(i)}));
  }
  EXPECT_GE(ElementStoreBlocks(), Base + 3);
  EXPECT_LE(ElementStoreBlocks(), Base + 4);
  for (int i = 0; i < n; i += 97)
    EXPECT_EQ(static_cast<TTestEl*>(layer->Items(i))->Hi.yp, i);
  // Deleting from the front frees the blocks one after another.
  const int64_t full = ElementStoreBlocks();
  for (int i = 0; i < n / 2; ++i)
    (void)layer->Delete(0);
  EXPECT_LT(ElementStoreBlocks(), full);
  layer.reset();
}

TEST_F(TTypebufStoreTest, AnElementWhoseConstructorThrowsGivesItsMemoryBack) {
  struct TThrowing : TElement {
    TThrowing() { throw std::runtime_error("no"); }
  };
  {
    TElementStoreScope store;
    EXPECT_THROW((void)std::make_unique<TThrowing>(), std::runtime_error);
  }
  EXPECT_THROW((void)std::make_unique<TThrowing>(), std::runtime_error);
}

TEST_F(TTypebufStoreTest, ElementsFreedOnSeveralThreadsFreeEachBlockOnce) {
  // A read's elements may go with a document closed on another thread,
  // some while the reading thread still cuts new ones from the same block.
  constexpr int N = 20000, Threads = 4;
  std::vector<void*> first(N), second(N);
  const auto freeAll = [](std::vector<void*>& made) {
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
      threads.emplace_back([&made, t] {
        for (size_t i = t; i < made.size(); i += Threads)
          FreeElement(made[i]);
      });
    return threads;
  };
  {
    TElementStoreScope store;
    for (void*& p : first)
      p = AllocateElement(48);
    std::vector<std::thread> freeing = freeAll(first);
    for (void*& p : second)
      p = AllocateElement(48);
    for (std::thread& t : freeing)
      t.join();
    EXPECT_GT(ElementStoreBlocks(), Base);
  }
  std::vector<std::thread> freeing = freeAll(second);
  for (std::thread& t : freeing)
    t.join();
  // TearDown: every block went, once.
}

} // namespace
} // namespace orv::test
