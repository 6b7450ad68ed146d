// The fixture of the line-type, construction-line and layer tests: the
// command window with a colour for every line type, a colour chooser that
// answers from a script, and passes of the step machinery at drawing
// points.
#pragma once

#include <deque>

#include "Commands2DTestSupport.h"
#include "commands2d/KomLineTypeChange.h"
#include "commands2d/KomVspomPostr.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {

// The scripted dialogs, whose colour chooser gives the colours queued (a
// cancel when none is left).
class TColourDialogs : public TScriptedDialogs {
public:
  bool ChooseColor(uint32_t& color) override {
    ++Asked;
    if (Colours.empty()) return false;
    color = Colours.front();
    Colours.pop_front();
    return true;
  }
  std::deque<uint32_t> Colours;
  int Asked = 0;
};

// A panel field of the construction modes.
class TTestAuxField : public IAuxValueField {
public:
  double Value() const override { return FValue; }
  void SetValue(double value) override { FValue = value; }
  bool Typed() const override { return FTyped; }
  void SetShown(bool shown) override { Shown = shown; }
  void Type(double value) {
    FValue = value;
    FTyped = true;
  }
  bool Shown = false;

private:
  double FValue = 0;
  bool FTyped = false;
};

class TLineTypeTest : public TCommands2DTest {
protected:
  void SetUp() override {
    TCommands2DTest::SetUp();
    TGprDat& g = Gpr();
    for (size_t i = 0; i < g.TablColor.size(); ++i)
      g.TablColor[i] = TPColor{0x010101u * static_cast<uint32_t>(i + 1), false};
  }
  TOblBufer* L(int32_t i) { return Gpr().TablSloev[i]; }
  // Layers up to n - 1 in the current view.
  void Layers(int32_t n) {
    TOblWid* view = Gpr().TekWid;
    while (view->Count() < n)
      view->AddS(view->Count(), "", true);
  }
  TLin* Line(TOblBufer* layer, const LIN& l, uint16_t type = 1) {
    NewLin(layer, TPColor{0x0000FF, false}, type, 0, 0, -1, l);
    return static_cast<TLin*>(layer->Last());
  }
  // One pass of the machinery at the point, with or without a click.
  static void Pass(double x, double y, bool click = false) {
    TCommandState2D& s = CommandState2D();
    s.Point = {x, y};
    s.Click = click;
    ProcessCommandStep(1);
  }
  template <class T> T* Start(const std::string& cls) {
    StartCommand(cls);
    return dynamic_cast<T*>(CommandState2D().Current.get());
  }
  int32_t UndoCount() { return GetTekOtkat() ? GetTekOtkat()->Count() : -1; }

  TColourDialogs Colours;
};

inline void ExpectSeg(const LIN& l, double x1, double y1, double x2, double y2, double eps = 1e-3) {
  EXPECT_NEAR(l.xl1, x1, eps);
  EXPECT_NEAR(l.yl1, y1, eps);
  EXPECT_NEAR(l.xl2, x2, eps);
  EXPECT_NEAR(l.yl2, y2, eps);
}

} // namespace orv::test
