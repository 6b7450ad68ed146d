// The fixture of the symbol signs and the edited-sign geometry: the
// dimension fixture with a screen window over the drawing, distinct colours
// for line types 1, 2 and 8, an empty grip list, and the command state and
// sign texts put back afterwards.
#pragma once

#include <string>
#include <vector>

#include "../support/ScreenView2D.h"
#include "DimensionsTestSupport.h"
#include "dimensions/Specznak.Geometry.h"
#include "dimensions/SpecznakLeaders.h"
#include "doc2d/Commands2D.h"
#include "draw2d/Typebuf.h"

namespace orv::test {

class TSpecznakTest : public TDimensionsTest {
protected:
  void SetUp() override {
    TDimensionsTest::SetUp();
    TGprDat& g = Gpr();
    g.GranOkna1 = {-1000, -1000};
    g.GranOkna2 = {1000, 1000};
    FOldBox = g.TekPaintBox;
    g.TekPaintBox = &Box;
    g.TablColor[1] = Thick;
    g.TablColor[2] = Thin;
    g.TablColor[8] = Stroke;
    g.SpisMarkerov->Empty();
    FHadCommand = CommandState2D().Current != nullptr;
    CommandState2D().Host.ShowStatus = [this](const std::string& text, TInfoMessageKind kind) {
      if (kind == imkError) LastError = text;
    };
  }
  void TearDown() override {
    TCommandState2D& s = CommandState2D();
    s.ErrorState = false;
    s.Host.ShowStatus = nullptr;
    if (!FHadCommand) s.Current.reset();
    for (int32_t i = 1; i <= 4; ++i)
      EditedSignText(i).clear();
    RazmPrim().ins = 0;
    Gpr().SpisMarkerov->Empty();
    Gpr().TekPaintBox = FOldBox;
    TDimensionsTest::TearDown();
  }

  // The grips of the edited sign, from 1.
  void Grips(const std::vector<Pnt>& points) {
    TShapeList* g = Gpr().SpisMarkerov;
    g->Empty();
    for (const Pnt& p : points)
      g->AddN(p);
  }
  void Kind(int32_t kind) { CurrentCommand().SubCommand = static_cast<uint8_t>(kind); }

  // The rubber bands left on the screen: drawn twice, a band is gone.
  size_t Bands() const { return TScreenView2D(Canvas).Xor().size(); }
  // Not-XOR drawings made at all.
  size_t XorDrawn() const {
    size_t n = 0;
    for (const auto& r : Canvas.Records)
      if (r.Pen.Mode == TPenMode2D::NotXor) ++n;
    return n;
  }

  template <class T> static std::vector<T*> Of(TOblBufer& l, int32_t kind) {
    std::vector<T*> out;
    for (int32_t i = 0; i < l.Count(); ++i)
      if (l.Items(i)->nom == kind) out.push_back(static_cast<T*>(l.Items(i)));
    return out;
  }
  static std::vector<TLin*> Lines(TOblBufer& l) { return Of<TLin>(l, KindLin); }
  static std::vector<TText*> Texts(TOblBufer& l) { return Of<TText>(l, KindText); }
  static std::vector<TOkr*> Circles(TOblBufer& l) { return Of<TOkr>(l, KindOkr); }
  static std::vector<TDug*> Arcs(TOblBufer& l) { return Of<TDug>(l, KindDug); }

  static double Width(const std::string& text) {
    double w = 0;
    SignTextWidth(text, w);
    return w;
  }
  // A line of the kind of its sign: thin (2), thick (1) or a stroke (8).
  void ExpectLineKind(const TLin* l, int kind) {
    EXPECT_EQ(l->tipl, kind);
    EXPECT_EQ(l->ColorEl.Color, Gpr().TablColor[static_cast<size_t>(kind)].Color);
    EXPECT_DOUBLE_EQ(l->tolst, kind == 8 ? 1.5 : -1);
  }

  TPColor Thick{0x010101, false}, Thin{0x020202, false}, Stroke{0x080808, false};
  TRecordingPaintBox2D Box{2000, 2000};
  std::string LastError;

private:
  IPaintBox2D* FOldBox = nullptr;
  bool FHadCommand = false;
};

} // namespace orv::test
