/*
 * Checks that nine characters, the ones Windows forbids in file names, become underscores, and
 * that the flag decides whether a leading folder is spared.
 */
#include <gtest/gtest.h>

#include "base/FileNameRepair.h"

using namespace orv;

TEST(FileNameRepair, TheNineCharactersBecomeUnderscores) {
  // Only the slash ends the folder part; the backslash is itself replaced.
  EXPECT_EQ(IspravImjFaila("dir/a\\b:c.ldw", true), "dir/a_b_c.ldw");
  EXPECT_EQ(IspravImjFaila("d:?/x/c?d.txt", true), "d:?/x/c_d.txt"); // the folder part is kept
  EXPECT_EQ(IspravImjFaila("a\"b*c/d:e<f>g?h\\i|j", false), "a_b_c_d_e_f_g_h_i_j");
  EXPECT_EQ(IspravImjFaila("plain.ldw", true), "plain.ldw");
  EXPECT_EQ(IspravImjFaila("dir/", true), "dir/");
  EXPECT_EQ(IspravImjFaila("", true), "");
  std::string res = "old";
  IspravImjFaila("Лист 1: вид|2", true, res);
  EXPECT_EQ(res, "Лист 1_ вид_2");
}
