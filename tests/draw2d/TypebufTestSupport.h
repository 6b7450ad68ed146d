// A small element for the tests of layers, views and undo: a box, a kind,
// a block heading, an optional inner layer, and counters of what the
// engine asked of it; and services that record the screen calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Draw2DTestSupport.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {

class TTestKrepeg : public TKrepegItem {
public:
  explicit TTestKrepeg(int id) : Id(id) {}
  std::unique_ptr<TKrepegItem> Copy() const override { return std::make_unique<TTestKrepeg>(Id); }
  int Id;
};

class TTestEl : public TElement {
public:
  static inline int Alive = 0;
  Pnt Lo, Hi;
  std::string Heading;
  std::unique_ptr<TOblBufer> Inner;
  double Param4 = 0;
  int Draws = 0, Erases = 0, Prepared = 0;

  explicit TTestEl(uint8_t kind = KindLin, Pnt lo = {}, Pnt hi = {}, uint16_t tl = 1)
      : TElement(kind, TPColor{}, tl, 0, 0, 0), Lo(lo), Hi(hi) {
    ++Alive;
  }
  ~TTestEl() override { --Alive; }

  void Copy(std::unique_ptr<TElement>& p1) const override {
    auto c = std::make_unique<TTestEl>(nom, Lo, Hi, tipl);
    c->Heading = Heading;
    c->widim = widim;
    c->Param4 = Param4;
    if (Inner) {
      c->Inner = std::make_unique<TOblBufer>(Inner->Nomsl);
      c->Inner->CopyObl(*Inner);
    }
    p1 = std::move(c);
    TElement::Copy(p1);
  }
  void Gabarit(Pnt& a, Pnt& b) override {
    a = Lo;
    b = Hi;
  }
  void Draw() override { ++Draws; }
  void Delete() override { ++Erases; }
  void BeforeInsert() override { ++Prepared; }
  void Sdwig(double dx, double dy) override {
    Lo = Lo + Pnt{dx, dy};
    Hi = Hi + Pnt{dx, dy};
  }
  std::string BlockHeading() const override { return Heading; }
  TOblBufer* InnerLayer() override { return Inner.get(); }
  bool SborkaParam(int32_t n, double& value) const override {
    if (n != 4) return false;
    value = Param4;
    return true;
  }
  void DaiGeom(Primitiv& lod) const override { lod.L = LIN::Of(Lo, Hi); }
};

inline std::unique_ptr<TTestEl> El(Pnt lo = {}, Pnt hi = {}, uint8_t kind = KindLin, uint16_t tl = 1) {
  return std::make_unique<TTestEl>(kind, lo, hi, tl);
}

inline std::unique_ptr<TTestEl> Frame(const std::string& heading = "$$$Ramka") {
  auto e = std::make_unique<TTestEl>(KindBlock, Pnt{0, 0}, Pnt{10, 10});
  e->Heading = heading;
  e->Inner = std::make_unique<TOblBufer>(1);
  return e;
}

struct TRecordingDraw : IDrawServices2D {
  std::vector<std::string> Calls;
  std::vector<Pnt> Squares;
  void DrawBackgroundAndGrid() override { Calls.push_back("grid"); }
  void DrawLskMarker(double x, double y) override {
    Calls.push_back("lsk " + std::to_string(x) + " " + std::to_string(y));
  }
  void DrawXorPointSquare(const Pnt& p) override {
    Calls.push_back("square");
    Squares.push_back(p);
  }
};

// The drawing state of program start, the scratch layers made, recording
// screen services, and no element left alive at the end.
class TTypebufTest : public TDraw2DTest {
protected:
  void SetUp() override {
    TDraw2DTest::SetUp();
    InitTypebuf();
    FOldDraw = SetDrawServices2D(&Screen);
    TTestEl::Alive = 0;
  }
  void TearDown() override {
    InitTypebuf();
    EXPECT_EQ(TTestEl::Alive, 0) << "elements leaked or freed twice";
    SetDrawServices2D(FOldDraw);
    TDraw2DTest::TearDown();
  }
  TRecordingDraw Screen;

private:
  IDrawServices2D* FOldDraw = nullptr;
};

} // namespace orv::test
