// The fixture of the default command's and the automatic entry's tests: the
// drafting-command window of Commands2DTestSupport.h with the view moved so
// that the figures around the origin lie inside the paint box, a double
// click at a drawing point, the grips as points, and the information
// window replaced by a recorder.
#pragma once

#include <string>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Commands2DTestSupport.h"
#include "commands2d/AutoCommand.h"
#include "commands2d/OrvCommands.Default.h"

namespace orv::test {

class TGripsTest : public TCommands2DTest {
protected:
  void SetUp() override {
    TCommands2DTest::SetUp();
    FOldHook = InfoWindowHook();
    InfoWindowHook() = [this](const TMeasureInfo& info) { Shown.push_back(info); };
    // The paint box shows -50 .. 200 in both directions.
    Gpr().Xokno = Gpr().Yokno = -50;
    Window->ParamCanvas().SaveParamCanvas();
  }
  void TearDown() override {
    InfoWindowHook() = FOldHook;
    CommandState2D().CurSizeAssigned = false;
    DefaultPickSignTexts() = {};
    TCommands2DTest::TearDown();
  }
  void DoubleClick(double x, double y) {
    Move(x, y);
    Window->PaintBoxDblClick();
    const TPixel2D p = Pixel(x, y);
    // The button-down that follows a double click only clears its mark.
    Window->PaintBoxMouseDown(TChild2D::mbLeft, ssLeft2D, p.X, p.Y);
    Window->PaintBoxMouseUp(TChild2D::mbLeft, 0, p.X, p.Y);
  }
  static std::vector<Pnt> Grips() {
    std::vector<Pnt> points;
    if (TShapeList* g = Gpr().SpisMarkerov)
      for (int32_t i = 1; i <= g->Count(); ++i)
        points.push_back(g->Point(i));
    return points;
  }
  // A click of the step pass at a drawing point, without the mouse.
  static void PassClick(double x, double y) {
    TCommandState2D& s = CommandState2D();
    s.Point = {x, y};
    s.Click = true;
    ProcessCommandStep(1);
  }
  TAutoCommand& Awto() { return Window->Awto(); }

  std::vector<TMeasureInfo> Shown;

private:
  std::function<void(const TMeasureInfo&)> FOldHook;
};

// Edits driven by a window and typed fields: moves without a click, a
// rectangle of four lines, the layer's segments as sorted texts.
class TWindowEditTest : public TGripsTest {
protected:
  static void PassMove(double x, double y) {
    TCommandState2D& s = CommandState2D();
    s.Point = {x, y};
    s.Click = false;
    ProcessCommandStep(1);
  }
  void Rectangle() {
    AddLine(0, 0, 20, 0);
    AddLine(20, 0, 20, 10);
    AddLine(20, 10, 0, 10);
    AddLine(0, 10, 0, 0);
  }
  static void Window(double x1, double y1, double x2, double y2) {
    PassClick(x1, y1);
    PassMove(x2, y2);
    PassClick(x2, y2);
  }
  // The segments of the layer, each as "x1,y1 x2,y2" rounded, sorted.
  std::vector<std::string> Segments() {
    std::vector<std::string> out;
    auto r = [](double v) {
      const double k = std::round(v * 1000) / 1000;
      return std::to_string(k == 0 ? 0.0 : k).substr(0, std::to_string(k == 0 ? 0.0 : k).find('.') + 2);
    };
    for (int32_t i = 0; i < Layer()->Count(); ++i)
      if (auto* l = dynamic_cast<TLin*>(Layer()->Items(i)))
        out.push_back(r(l->Tli.xl1) + "," + r(l->Tli.yl1) + " " + r(l->Tli.xl2) + "," + r(l->Tli.yl2));
    std::sort(out.begin(), out.end());
    return out;
  }
  TTestDynFloat* Field(const std::string& caption) { return Host.Panel.Float(caption); }
  static void Undo() { GetTekOtkat()->Get(); }
};

inline bool LogHas(const std::string& entry) {
  const auto& log = CommandLog2D();
  return std::find(log.begin(), log.end(), entry) != log.end();
}
inline long LogTimes(const std::string& entry) {
  return std::count(CommandLog2D().begin(), CommandLog2D().end(), entry);
}

inline bool SamePoints(const std::vector<Pnt>& a, const std::vector<Pnt>& b, double eps = 1e-4) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i].xp - b[i].xp) > eps || std::fabs(a[i].yp - b[i].yp) > eps) return false;
  return true;
}

inline std::string Describe(const std::vector<Pnt>& points) {
  std::string s;
  for (const Pnt& p : points)
    s += "(" + std::to_string(p.xp) + ", " + std::to_string(p.yp) + ") ";
  return s;
}

} // namespace orv::test
