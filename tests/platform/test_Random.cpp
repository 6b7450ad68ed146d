/*
 * Pins the generator's arithmetic: each draw sets the seed to seed * 134775813 + 1 modulo 2^32 and
 * scales the new seed into the wanted range.
 */
#include <gtest/gtest.h>

#include "platform/Random.h"

using namespace orv;

TEST(RandomGenerator, StepsTheLinearCongruentialSeed) {
  TRandomGenerator g(1);
  g.RandomFloat();
  EXPECT_EQ(g.Seed(), 134775814u);
  g.SetSeed(0xFFFFFFFFu);
  g.Random(10);
  EXPECT_EQ(g.Seed(), 0xFFFFFFFFu * 134775813u + 1u); // wraps modulo 2^32
}

TEST(RandomGenerator, ValuesScaleTheSeedIntoTheRange) {
  TRandomGenerator g(0);
  // Seed 0 steps to 1: 1 / 2^32 as a float, and 0 of any range.
  EXPECT_DOUBLE_EQ(g.RandomFloat(), 1.0 / 4294967296.0);
  g.SetSeed(0x7FFFFFFFu); // steps to a seed just above 2^31
  uint32_t next = 0x7FFFFFFFu * 134775813u + 1u;
  // The product needs 64 bits, as its upper half is the result: the next seed is 2012707836, which
  // gives 468.
  EXPECT_EQ(g.Random(1000), static_cast<int32_t>((static_cast<uint64_t>(next) * 1000) >> 32));
}

TEST(RandomGenerator, StaysInItsRangesAndRepeatsForTheSameSeed) {
  TRandomGenerator a(12345), b(12345);
  for (int i = 0; i < 1000; ++i) {
    double f = a.RandomFloat();
    EXPECT_GE(f, 0.0);
    EXPECT_LT(f, 1.0);
    EXPECT_EQ(f, b.RandomFloat());
    int r = a.Random(7);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 7);
    EXPECT_EQ(r, b.Random(7));
  }
  // An empty or negative range gives 0 and doesn't fail.
  EXPECT_EQ(a.Random(0), 0);
  EXPECT_EQ(a.Random(-5), 0);
}
