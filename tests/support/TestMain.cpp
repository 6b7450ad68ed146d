// The main of every test program: the program's start-up (registrations in
// their order), then GoogleTest.
#include <gtest/gtest.h>

#include "view3d/Startup.h"

int main(int argc, char** argv) {
  orv::StartUp();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
