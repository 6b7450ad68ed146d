// A recording canvas and paint box for the print kernel, and a fixture that
// starts every test from the kernel's start values and leaves them so.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "druvok/DrvGlobals.h"
#include "druvok/DrvTexts.h"

namespace orv::druvok::test {

// Pen, brush, ellipse and fill calls go into Calls as text in the order they come. Lines and
// pictures go into their own lists, so their place among those calls is not recorded.
class TRecordingCanvas : public IDrvCanvas {
public:
  struct TLine {
    TPixel a, b;
  };
  std::vector<TLine> Lines;
  std::vector<std::vector<TPixel>> Polygons;
  std::vector<TDrvPicturePaint> Pictures;
  std::vector<std::string> Calls;
  uint32_t PenColor = 0, Brush = 0xFFFFFF;
  TDrvPenMode PenMode = TDrvPenMode::Copy;
  TPixel At;

  void SetPen(uint32_t color, int32_t width, TDrvPenMode mode) override {
    PenColor = color;
    PenMode = mode;
    Calls.push_back("pen " + std::to_string(color) + " " + std::to_string(width) +
                    (mode == TDrvPenMode::NotXor ? " notxor" : " copy"));
  }
  uint32_t BrushColor() const override { return Brush; }
  // The colour is kept even for a clear brush: SetBrush(255, true) records "brush clear", yet
  // BrushColor() then returns 255.
  void SetBrush(uint32_t color, bool clear) override {
    Brush = color;
    Calls.push_back(clear ? "brush clear" : "brush " + std::to_string(color));
  }
  void MoveTo(int32_t x, int32_t y) override { At = {x, y}; }
  void LineTo(int32_t x, int32_t y) override {
    // The line starts at the old position, so At moves on afterwards. MoveTo(0, 0), LineTo(5, 0),
    // LineTo(5, 5) gives two joined lines.
    Lines.push_back({At, {x, y}});
    At = {x, y};
  }
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    Calls.push_back("ellipse " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                    std::to_string(y2));
  }
  void FillPolygon(const std::vector<TPixel>& points, uint32_t color) override {
    Polygons.push_back(points);
    Calls.push_back("polygon " + std::to_string(color));
  }
  // The corners are dropped, so a test can check a fill's colour and order but not its place.
  void FillRect(int32_t, int32_t, int32_t, int32_t, uint32_t color) override {
    Calls.push_back("fillrect " + std::to_string(color));
  }
  void DrawPicture(const TDrvPicturePaint& p) override { Pictures.push_back(p); }
};

class TRecordingBox : public IDrvPaintBox {
public:
  TRecordingBox(int32_t w, int32_t h) : W(w), H(h) {}
  // The same recorder is returned each time, so several paints add up in it.
  IDrvCanvas& Canvas() override { return Rec; }
  int32_t Width() const override { return W; }
  int32_t Height() const override { return H; }
  uint32_t Color() const override { return 0xFFFFFF; }
  TRecordingCanvas Rec;
  int32_t W, H;
};

class DrvTest : public ::testing::Test {
protected:
  // A derived fixture with its own SetUp must call this one, or it starts from whatever state was
  // left behind.
  void SetUp() override {
    ResetDrvState();
    ResetCommandTexts();
  }
  void TearDown() override {
    ResetDrvState();
    ResetCommandTexts();
  }
};

} // namespace orv::druvok::test
