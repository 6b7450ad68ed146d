// Where a test program finds the suite's fixtures and writes its output.
// Both are found when the program runs, not compiled in, so that the test
// objects of two checkouts are the same and the compiler cache serves both:
//   ORV_FIXTURES_DIR     tests/fixtures of the source tree the build was
//                        configured from (or the environment's
//                        ORV_FIXTURES_DIR)
//   ORV_TEST_OUTPUT_DIR  test-output in the build folder (or the
//                        environment's ORV_TEST_OUTPUT_DIR)
// Every test source gets this header first (-include), so the two names
// read as the string constants they always were.
#pragma once

namespace orv::test {

const char* FixturesDir();
const char* TestOutputDir();
// The build folder the running test program belongs to.
const char* BuildDir();

} // namespace orv::test

#define ORV_FIXTURES_DIR (::orv::test::FixturesDir())
#define ORV_TEST_OUTPUT_DIR (::orv::test::TestOutputDir())
