/*
 * Checks how a pixel format is picked for the OpenGL window, without a window or a driver.
 * TGLFormatChoice filters and sorts the offered formats, then probes them from the best downwards
 * through callbacks, and falls back to plain formats of depth 24 and 16. The Choose helper
 * supplies callbacks that succeed for listed numbers and depths and record each call, so the tests
 * can compare the probing order, the log and the resulting antialiasing level.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view3d/GLControl.Format.h"

using namespace orv;

namespace {
// The defaults describe a format that passes the filters for 32-bit colour, so a test names only
// the properties it varies.
TPixelFormat Format(int32_t number, int32_t samples, int32_t acceleration = WGL_FULL_ACCELERATION_ARB,
                    int32_t depth = 24, int32_t stencil = 8) {
  TPixelFormat f;
  f.Number = number;
  f.DoubleBuffered = true;
  f.DrawToWindow = true;
  f.Depth = depth;
  f.Colors = 32;
  f.Stencil = stencil;
  f.Samples = samples;
  f.Acceleration = acceleration;
  return f;
}

// What one run did: the log lines, the format numbers and plain depths in the order they were
// probed, and the result.
struct TChoiceRun {
  std::vector<std::string> Log;
  std::vector<int32_t> Probed;
  std::vector<int32_t> DefaultDepths;
  TGLFormatChoice::TResult Result;
};

// Probes succeed for the numbers in `good`, reporting the format's own
// samples (or `achieved` when given); the plain formats for `goodDepths`.
TChoiceRun Choose(const std::vector<TPixelFormat>& formats, TFSAALevel level, bool software,
                  const std::vector<int32_t>& good, const std::vector<int32_t>& goodDepths = {24},
                  int32_t achieved = -1) {
  TChoiceRun run;
  run.Result = TGLFormatChoice::Choose(
      formats, level, software, 32,
      [&](const TPixelFormat& f) {
        run.Probed.push_back(f.Number);
        for (int32_t n : good)
          if (n == f.Number) return achieved >= 0 ? achieved : f.Samples;
        // -1 reports that the format did not come up. Zero is a success without antialiasing, so
        // it must not be treated as a failure.
        return -1;
      },
      [&](int32_t depth) {
        run.DefaultDepths.push_back(depth);
        for (int32_t d : goodDepths)
          if (d == depth) return true;
        return false;
      },
      [&](const std::string& line) { run.Log.push_back(line); });
  return run;
}
} // namespace

TEST(GLFormat, LevelFromAchievedSamples) {
  struct {
    int32_t Samples;
    // Achieved counts round up to the next level, so 3 samples count as 4x. Fewer than 2 or more
    // than 64 give no antialiasing.
    TFSAALevel Level;
  } const cases[] = {{-1, fsaaNone}, {0, fsaaNone}, {1, fsaaNone}, {2, fsaa2x},   {3, fsaa4x},   {4, fsaa4x},
                     {5, fsaa8x},    {8, fsaa8x},   {9, fsaa16x},  {16, fsaa16x}, {64, fsaa16x}, {65, fsaaNone}};
  for (const auto& c : cases)
    EXPECT_EQ(LevelFromSamples(c.Samples), c.Level) << c.Samples;
  EXPECT_EQ(WantedSamples(fsaaNone), 0);
  EXPECT_EQ(WantedSamples(fsaa2x), 2);
  EXPECT_EQ(WantedSamples(fsaa4x), 4);
  EXPECT_EQ(WantedSamples(fsaa8x), 8);
  EXPECT_EQ(WantedSamples(fsaa16x), 16);
}

TEST(GLFormat, CandidatesAreFilteredAndSortedBestLast) {
  std::vector<TPixelFormat> formats = {Format(1, 0),
                                       Format(2, 4),
                                       Format(3, 2),
                                       Format(4, 8),
                                       Format(5, 4, WGL_GENERIC_ACCELERATION_ARB),
                                       Format(6, 4, WGL_FULL_ACCELERATION_ARB, 16),
                                       Format(7, 4, WGL_FULL_ACCELERATION_ARB, 24, 0)};
  // Each of these four breaks one condition: double buffering, drawing to a window, enough depth,
  // or the wanted colour depth. None may appear in the lists below.
  TPixelFormat single = Format(8, 0);
  single.DoubleBuffered = false;
  TPixelFormat bitmapOnly = Format(9, 0);
  bitmapOnly.DrawToWindow = false;
  TPixelFormat shallow = Format(10, 0, WGL_FULL_ACCELERATION_ARB, 4);
  TPixelFormat otherColors = Format(11, 0);
  otherColors.Colors = 16;
  formats.insert(formats.end(), {single, bitmapOnly, shallow, otherColors});

  auto numbers = [](const std::vector<TPixelFormat>& list) {
    std::vector<int32_t> n;
    for (const TPixelFormat& f : list)
      n.push_back(f.Number);
    return n;
  };
  // Ascending by acceleration, samples, depth, stencil.
  EXPECT_EQ(numbers(TGLFormatChoice::Candidates(formats, fsaa4x, false, 32)), (std::vector<int32_t>{5, 1, 3, 6, 7, 2}));
  EXPECT_EQ(numbers(TGLFormatChoice::Candidates(formats, fsaaNone, false, 32)), (std::vector<int32_t>{1}));
  // Software rendering drops every fully accelerated format.
  EXPECT_EQ(numbers(TGLFormatChoice::Candidates(formats, fsaa16x, true, 32)), (std::vector<int32_t>{5}));
}

TEST(GLFormat, AskingMoreSamplesThanOfferedTakesTheBestOfferedAndReportsIt) {
  const std::vector<TPixelFormat> formats = {Format(1, 0), Format(2, 2), Format(3, 4)};
  // All three would come up, yet only format 3 is probed: the search starts at the end of the
  // sorted list and stops at the first success.
  const TChoiceRun run = Choose(formats, fsaa8x, false, {1, 2, 3});
  ASSERT_TRUE(run.Result.Success);
  EXPECT_FALSE(run.Result.Default);
  EXPECT_EQ(run.Result.Format.Number, 3);
  EXPECT_EQ(run.Result.Level, fsaa4x);
  EXPECT_EQ(run.Log, (std::vector<std::string>{"Probing pixel format:", "  Number = 3", "  Acceleration = Hardware",
                                               "  Color depth = 32 bits", "  ZDepth = 24 bits", "  Antialiasing = 4x",
                                               "Succeed!"}));
}

TEST(GLFormat, AFailingFormatStepsDownAndTheLevelFollowsWhatCameUp) {
  const std::vector<TPixelFormat> formats = {Format(1, 0), Format(2, 2), Format(3, 4), Format(4, 8)};
  // The 8- and 4-sample framebuffers do not come up; the 2-sample one does.
  TChoiceRun run = Choose(formats, fsaa8x, false, {1, 2});
  EXPECT_EQ(run.Probed, (std::vector<int32_t>{4, 3, 2}));
  EXPECT_EQ(run.Result.Level, fsaa2x);
  EXPECT_EQ(std::count(run.Log.begin(), run.Log.end(), "Failed!"), 2);
  // A format that came up with fewer samples than it promised.
  run = Choose(formats, fsaa8x, false, {4}, {24}, 3);
  EXPECT_EQ(run.Result.Format.Number, 4);
  EXPECT_EQ(run.Result.Level, fsaa4x);
}

TEST(GLFormat, SoftwareRenderingNeverChoosesAFullyAcceleratedFormat) {
  const std::vector<TPixelFormat> formats = {Format(1, 4), Format(2, 0, WGL_GENERIC_ACCELERATION_ARB),
                                             Format(3, 0, WGL_NO_ACCELERATION_ARB)};
  TChoiceRun run = Choose(formats, fsaa4x, true, {1, 2, 3});
  // Format 1 is filtered out. Generic acceleration ranks above none, so format 2 is tried before 3
  // and its success ends the search.
  EXPECT_EQ(run.Probed, (std::vector<int32_t>{2}));
  EXPECT_EQ(run.Result.Format.Number, 2);
  EXPECT_EQ(run.Log[2], "  Acceleration = Software");
  // Only hardware formats on offer: the plain format, without antialiasing.
  run = Choose({Format(1, 4)}, fsaa4x, true, {1});
  EXPECT_TRUE(run.Probed.empty());
  EXPECT_TRUE(run.Result.Default);
  EXPECT_EQ(run.Result.Level, fsaaNone);
}

TEST(GLFormat, WithoutCandidatesThePlainFormatsAreTriedDepth24Then16) {
  // No candidate exists, but the helper lets depth 24 succeed by default, so depth 16 is never
  // tried.
  TChoiceRun run = Choose({}, fsaa16x, false, {});
  ASSERT_TRUE(run.Result.Success);
  EXPECT_TRUE(run.Result.Default);
  EXPECT_EQ(run.Result.DefaultDepth, 24);
  EXPECT_EQ(run.Result.Level, fsaaNone);
  EXPECT_EQ(run.Log, (std::vector<std::string>{"Probing default pixel format, depth = 24", "Succeed!"}));

  run = Choose({}, fsaaNone, false, {}, {16});
  EXPECT_EQ(run.DefaultDepths, (std::vector<int32_t>{24, 16}));
  EXPECT_EQ(run.Result.DefaultDepth, 16);
  EXPECT_EQ(run.Log, (std::vector<std::string>{"Probing default pixel format, depth = 24", "Failed!",
                                               "Probing default pixel format, depth = 16", "Succeed!"}));
  // Nothing comes up: no context, and the log says so step by step.
  run = Choose({Format(1, 0)}, fsaaNone, false, {}, {});
  EXPECT_FALSE(run.Result.Success);
  EXPECT_EQ(run.Log.back(), "Failed!");
  // A candidate logs a heading, five properties and the outcome, a plain format its depth and the
  // outcome: 7 + 2 + 2 = 11.
  EXPECT_EQ(run.Log.size(), 11u); // seven for the candidate, two per plain format
  EXPECT_EQ(AccelerationName(0), "Unknown");
  EXPECT_EQ(AccelerationName(WGL_NO_ACCELERATION_ARB), "None");
}
