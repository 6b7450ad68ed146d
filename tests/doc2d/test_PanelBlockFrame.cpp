// Panel block operations that need the legacy 3D frame and the contour
// services: turns, stretches, drawings, position leaders and the reading
// of older sheets with fasteners.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Doc2DTestSupport.h"
#include "LdwTestSupport.h"
#include "doc2d/LdwFile.h"
#include "doc2d/RWFiles.h"
#include "doc2d/WmfCanvas.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Krepeg.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/geom.h"
#include "platform/Classes.h"

namespace orv::test {
namespace {

constexpr double Pi = std::numbers::pi;

// Fixture for operations on one panel block. Where the result lands differs by operation: turns
// and moves made with Affin append a copy to the owning layer, stretches write to
// Gpr().TekStructur, and leaders and view blocks go to Gpr().WydBufer.
class PanelFrame : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    InitTypebuf();
    Gpr().NeRisovat = true;
  }

  // A panel of the type at p with the rectangle w x h from its plane image.
  static std::unique_ptr<TBlockM> Panel(int32_t tip, const Pnt3& p, double w, double h, double Z = 16) {
    auto b = std::make_unique<TBlockM>(tip, TPColor{0x00AA00, false});
    b->p = p;
    b->X = w;
    b->Y = h;
    b->Z = Z;
    // A fixed number, so that tests can tell a kept number (3) from a newly issued one, which
    // comes from the SchetPanelej counter.
    b->NomerPanel = 3;
    b->ParamM.AddNew("ДСП", "", 1, 0, Z);
    b->NewKonturRect(0, 1);
    return b;
  }
  static void ExpectBox(const TOblBufer& l, double x1, double y1, double x2, double y2) {
    // Compares the bounding box, so the order and direction of the contour lines do not matter.
    Pnt lo, hi;
    l.GabaritM(lo, hi);
    EXPECT_NEAR(lo.xp, x1, 1e-6);
    EXPECT_NEAR(lo.yp, y1, 1e-6);
    EXPECT_NEAR(hi.xp, x2, 1e-6);
    EXPECT_NEAR(hi.yp, y2, 1e-6);
  }

  TOblBufer Layer{1};
};

// The contour of a frontal panel lies in the drawing with z across and y up, so this one covers
// 200 to 800 by 100 to 500.
TEST_F(PanelFrame, QuarterTurnOfAFrontalPanel) {
  TBlockM* src = static_cast<TBlockM*>(Layer.Add(Panel(3, {0, 100, 200}, 600, 400)));
  ASSERT_EQ(src->GetOrient(), "H");
  Gpr().SchetPanelej = 10;
  // A quarter turn about the origin takes (x, y) to (-y, x): the box becomes -500 to -100 by 200
  // to 800, and its lower corner gives the new position. The sizes swap and the orientation goes
  // from H to W. The turn is absorbed into the contour, so the three angles stay 0.
  src->Affin(true, Pi / 2, 0, 0, 1, Pnt{0, 0}, true);
  ASSERT_EQ(Layer.Count(), 2);
  auto* c = static_cast<TBlockM*>(Layer.Last());
  EXPECT_EQ(c->Tip, 3);
  EXPECT_DOUBLE_EQ(c->fix, 0);
  EXPECT_DOUBLE_EQ(c->fiy, 0);
  EXPECT_DOUBLE_EQ(c->fiz, 0);
  EXPECT_NEAR(c->p.xp, 0, 1e-6);
  EXPECT_NEAR(c->p.yp, 200, 1e-6);
  EXPECT_NEAR(c->p.zp, -500, 1e-6);
  ExpectBox(*c->KonturLayer(), -500, 200, -100, 800);
  EXPECT_NEAR(c->X, 400, 1e-6);
  EXPECT_NEAR(c->Y, 600, 1e-6);
  EXPECT_EQ(c->GetOrient(), "W");
  // The copy takes the next number from the counter, 10 + 1, and the counter moves on with it.
  EXPECT_EQ(c->NomerPanel, 11);
  EXPECT_EQ(Gpr().SchetPanelej, 11);
  // The source is unchanged.
  EXPECT_DOUBLE_EQ(src->p.yp, 100);
  EXPECT_DOUBLE_EQ(src->p.zp, 200);
  ExpectBox(*src->KonturLayer(), 200, 100, 800, 500);
  EXPECT_EQ(src->GetOrient(), "H");
  EXPECT_EQ(src->NomerPanel, 3);
  // With the number kept, a move keeps type, angles and orientation.
  Gpr().SohranNomPaneli = true;
  // The last point is the base and the two numbers after the angle are its target: (200, 100) goes
  // to (250, 100), a shift of 50 across.
  src->Affin(true, 0, 250, 100, 1, Pnt{200, 100}, true);
  auto* m = static_cast<TBlockM*>(Layer.Last());
  EXPECT_EQ(m->NomerPanel, 3);
  EXPECT_EQ(m->Tip, 3);
  EXPECT_EQ(m->GetOrient(), "H");
  ExpectBox(*m->KonturLayer(), 250, 100, 850, 500);
  EXPECT_NEAR(m->p.zp, 250, 1e-6);
}

// A quarter turn makes a type 2 panel type 1. A standard name that states the old plane is changed
// to the new one, also behind the door prefix; a free name, or one that states a third plane, is
// left alone.
TEST_F(PanelFrame, TurnIntoAnotherPlaneRenamesStandardNamesOnly) {
  struct TCase {
    std::string before, after;
  } cases[] = {{"Горизонтальная", "Вертикальная"},
               {"Дверь горизонтальная", "Дверь вертикальная"},
               {"Полка", "Полка"},
               {"Фронтальная", "Фронтальная"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.before);
    // Emptied on each pass, since the count of 2 below means just the source and its copy.
    Layer.AllClear();
    TBlockM* src = static_cast<TBlockM*>(Layer.Add(Panel(2, {0, 0, 0}, 600, 400)));
    src->imjpaneli = c.before;
    src->Affin(true, Pi / 2, 0, 0, 1, Pnt{0, 0}, true);
    ASSERT_EQ(Layer.Count(), 2);
    auto* t = static_cast<TBlockM*>(Layer.Last());
    EXPECT_EQ(t->Tip, 1);
    EXPECT_EQ(t->imjpaneli, c.after);
    EXPECT_EQ(src->imjpaneli, c.before);
  }
}

// The material is 650 wide. Stretching 600 by 40 gives 640 and is done; by 100 it would give 700,
// so the panel comes out unchanged at 600.
TEST_F(PanelFrame, StretchIsRefusedBeyondTheMaterialWidth) {
  TGprDat& g = Gpr();
  struct TCase {
    double dx, width;
  } cases[] = {{40, 640}, {100, 600}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.dx);
    auto b = Panel(3, {0, 0, 0}, 600, 400);
    b->ParamM.AllClear();
    b->ParamM.AddNew("ДСП", "", 2, 650, 16);
    b->NewDraw();
    // The two points span the selection window. It encloses the edge at x = 600 and leaves out the
    // one at 0, so the right side moves.
    g.TochkiPrm[1] = {550, -10};
    g.TochkiPrm[2] = {700, 410};
    TOblBufer out(ScratchLayerNumber);
    g.TekStructur = &out;
    b->LinRN(true, c.dx, 0);
    EXPECT_EQ(g.TekStructur, &out);
    ASSERT_EQ(out.Count(), 1);
    auto* s = static_cast<TBlockM*>(out.Items(0));
    EXPECT_NEAR(s->X, c.width, 1e-6);
    ExpectBox(*s->KonturLayer(), 0, 0, c.width, 400);
    // The window is the command's again.
    EXPECT_DOUBLE_EQ(g.TochkiPrm[1].xp, 550);
    // The global must let go of the layer here, because it is local to the loop body and is
    // destroyed at the end of the pass.
    g.TekStructur = nullptr;
  }
}

// A vertical panel at (0, 0, 100), 16 thick, contour 500 x 720.
std::unique_ptr<TBlockM> Vertical() {
  // The contour is made last, since it is laid out from the position and sizes set above it.
  auto b = std::make_unique<TBlockM>(1, TPColor{0x00AA00, false});
  b->p = {0, 0, 100};
  b->X = 500;
  b->Y = 720;
  b->Z = 16;
  b->ParamM.AddNew("ДСП", "", 1, 0, 16);
  b->NewKonturRect(0, 1);
  return b;
}

// Seen from the front, a vertical panel is edge-on: a rectangle from 100 to 100 + 16 = 116 across
// and 720 high.
TEST_F(PanelFrame, DrawingOfAVerticalPanelInTheFrontView) {
  auto b = Vertical();
  b->NewDraw();
  ASSERT_EQ(b->Structur->Count(), 4);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(b->Structur->Items(i)->nom, KindLin);
  ExpectBox(*b->Structur, 100, 0, 116, 720);
  EXPECT_NEAR(b->tn.xp, 100, 1e-9);
  EXPECT_NEAR(b->tn.yp, 0, 1e-9);
  EXPECT_NEAR(b->tv.xp, 116, 1e-9);
  EXPECT_NEAR(b->tv.yp, 720, 1e-9);
  // In its own view it is its contour.
  TOblBufer side(ScratchLayerNumber);
  b->DrawPoworot(1, side, true, false);
  ASSERT_EQ(side.Count(), 4);
  ExpectBox(side, 0, 0, 500, 720);
  // A panel of line type 10 keeps its drawing.
  b->tipl = LineTypeAuxiliary;
  // The contour is emptied first, so a redraw would have nothing to draw from. Four lines
  // afterwards prove that the old drawing was kept.
  b->KonturLayer()->AllClear();
  b->NewDraw();
  EXPECT_EQ(b->Structur->Count(), 4);
}

// The fastener's mark is a line starting at (10, 10), which the loop looks for. It is drawn while
// the panel lies in its plane and must vanish once the panel is tilted out of it.
TEST_F(PanelFrame, TurnedFrontalPanelShowsItsPrismWithoutFasteners) {
  auto b = Panel(3, {0, 0, 0}, 600, 400);
  auto k = std::make_unique<TKrepeg>(1, 0);
  NewLin(k->OB.get(), TPColor{}, 1, 0, 0, 0, LIN{10, 10, 20, 20});
  b->OblKrepPanel.Add(std::move(k));
  b->NewDraw();
  EXPECT_EQ(b->Structur->Count(), 5); // contour and the fastener's mark
  b->fiy = 0.3;
  b->NewDraw();
  bool fastener = false;
  for (int32_t i = 0; i < b->Structur->Count(); ++i) {
    const TElement* e = b->Structur->Items(i);
    if (e->nom == KindLin && static_cast<const TLin*>(e)->Tli.xl1 == 10 && static_cast<const TLin*>(e)->Tli.yl1 == 10)
      fastener = true;
  }
  EXPECT_FALSE(fastener);
  EXPECT_GT(b->Structur->Count(), 4);
}

// The window covers 90 to 130 by 700 to 800, which holds the upper end of the edge-on panel and
// not the lower. A move of 40 up gives 720 + 40 = 760. A sideways move, and the mixed move of 50
// and 40, leave the height alone, though a panel is still written out.
TEST_F(PanelFrame, PartlyEnclosedVerticalPanelStretchesOnlyUpAndDown) {
  TGprDat& g = Gpr();
  auto b = Vertical();
  b->NewDraw();
  struct TCase {
    double dx, dy, height;
  } cases[] = {{40, 0, 720}, {0, 40, 760}, {50, 40, 720}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.dx);
    g.TochkiPrm[1] = {90, 700};
    g.TochkiPrm[2] = {130, 800};
    TOblBufer out(ScratchLayerNumber);
    g.TekStructur = &out;
    b->LinRN(true, c.dx, c.dy);
    ASSERT_EQ(out.Count(), 1);
    auto* s = static_cast<TBlockM*>(out.Items(0));
    ExpectBox(*s->KonturLayer(), 0, 0, 500, c.height);
    g.TekStructur = nullptr;
  }
}

// Stands in for the dimension service and records the last call. It also notes which layer was
// current during the call, since that is where a real service would draw.
class TLeaderRecorder : public IDimServices2D {
public:
  void BuildGroupPozic(const Pnt& anchor, const Pnt& shelfEnd, const std::vector<std::string>& texts) override {
    Anchor = anchor, End = shelfEnd, Texts = texts;
    Into = Gpr().TekStructur;
    ++Calls;
  }
  Pnt Anchor, End;
  std::vector<std::string> Texts;
  TOblBufer* Into = nullptr;
  int Calls = 0;
};

TEST_F(PanelFrame, PositionLeaderOfAVerticalPanel) {
  TLeaderRecorder rec;
  // The previous service is kept and put back at the end, because the recorder is a local object
  // that must not stay registered after the test.
  IDimServices2D* old = SetDimServices2D(&rec);
  auto b = Vertical();
  b->SetPozicij("7");
  TOblBufer* wyd = Gpr().WydBufer;
  // The anchor is the middle of the edge-on panel: (100 + 116) / 2 = 108 and 720 / 2 = 360. The
  // end lies 40 away at 60 degrees, so 108 + 20 = 128 across.
  b->PozicijLeader(0, false);
  ASSERT_EQ(rec.Calls, 1);
  EXPECT_NEAR(rec.Anchor.xp, 108, 1e-9);
  EXPECT_NEAR(rec.Anchor.yp, 360, 1e-9);
  EXPECT_NEAR(rec.End.xp, 128, 1e-9);
  EXPECT_NEAR(rec.End.yp, 360 + 40 * std::sin(Pi / 3), 1e-9);
  EXPECT_EQ(rec.Texts, std::vector<std::string>{"7"});
  ASSERT_EQ(wyd->Count(), 1);
  ASSERT_EQ(wyd->Items(0)->nom, KindSpecznak);
  auto* sign = static_cast<TSpecznak*>(wyd->Items(0));
  EXPECT_EQ(sign->nomspc, 19);
  EXPECT_NEAR(sign->Tp.xp, 108, 1e-9);
  // The leader is built inside the sign's own layer, not beside it in the selection buffer.
  EXPECT_EQ(rec.Into, sign->Structur.get());

  // Two facings: two more texts and a shelf 50 long.
  for (bool side : {true, true})
    b->AddPlastik(side, draw2d::TMaterial("HPL", 1, 0, 0.8, ""));
  b->PozicijLeader(0, false);
  EXPECT_EQ(rec.Texts, (std::vector<std::string>{"7", "7а", "7б"}));
  // With one text the distance was 40; three texts lengthen it to 50.
  EXPECT_NEAR(RasstPnt(rec.Anchor, rec.End), 50, 1e-9);

  // No leader for a horizontal panel seen from above (view 2).
  auto h = Panel(2, {0, 0, 0}, 600, 400);
  h->SetPozicij("8");
  const int32_t count = wyd->Count();
  h->PozicijLeader(2, false);
  EXPECT_EQ(wyd->Count(), count);
  EXPECT_EQ(rec.Calls, 2);

  // The named block of a view goes into the selection buffer.
  wyd->AllClear();
  b->IzoForSB(0, false, false);
  ASSERT_EQ(wyd->Count(), 1);
  EXPECT_EQ(wyd->Items(0)->BlockHeading(), "Panel$7");
  EXPECT_GT(wyd->Items(0)->InnerLayer()->Count(), 0);
  SetDimServices2D(old);
}

// The redraw must enter nested blocks and pass over panels marked TmpNotWidim. A null document is
// accepted and does nothing.
TEST_F(PanelFrame, DocumentRedrawReachesEveryVisiblePanel) {
  auto doc = std::make_unique<TOblOkn>("", 1);
  TOblBufer* layer = doc->Items(1)->Items(1);
  auto seen = Vertical();
  auto hidden = Vertical();
  hidden->TmpNotWidim = true;
  TBlockM* a = static_cast<TBlockM*>(layer->Add(std::move(seen)));
  TBlockM* h = static_cast<TBlockM*>(layer->Add(std::move(hidden)));
  auto block = std::make_unique<TBlock>(TPColor{}, "", false);
  TBlockM* inner = static_cast<TBlockM*>(block->Structur->Add(Vertical()));
  layer->Add(std::move(block));
  // The drawings are emptied beforehand, so lines found later can come from nowhere but the
  // redraw.
  for (TBlockM* p : {a, h, inner})
    p->Structur->AllClear();
  NewDrawBlockMOkn(doc.get());
  NewDrawBlockMOkn(nullptr);
  EXPECT_EQ(a->Structur->Count(), 4);
  EXPECT_EQ(inner->Structur->Count(), 4);
  EXPECT_EQ(h->Structur->Count(), 0);
  // The redraw also notes in the panel which layer holds it and at which index.
  EXPECT_EQ(a->AdresObl, layer);
  EXPECT_EQ(a->adresEl, 0);
}

TEST_F(PanelFrame, DocumentPictureRebuildsThePanelDrawings) {
  // A fragment or a sheet read for a picture is drawn with every panel
  // drawn afresh, whatever its stored drawing held.
  auto doc = std::make_unique<TOblOkn>("", 1);
  auto drawn = Vertical();
  drawn->NewDraw();
  doc->Items(1)->Items(1)->Add(std::move(drawn));
  // This panel starts without a drawing, so its four lines afterwards show that the picture
  // rebuilt it in the document itself.
  TBlockM* a = static_cast<TBlockM*>(doc->Items(1)->Items(1)->Add(Vertical()));
  a->Structur->AllClear();
  TWmfMetafile wmf;
  TRWFiles::DrawOblOknToWMF(doc.get(), wmf);
  EXPECT_EQ(a->Structur->Count(), 4);
  EXPECT_TRUE(Gpr().NeRisovat);
}

// A sheet of version 65 holding one vertical panel with one fastener in
// each of the five per-kind lists.
std::vector<uint8_t> OldSheet() {
  // The bytes are positional: one value missing or of another width shifts what follows, so the
  // order of the writes here must match what the reader expects for version 65.
  TBytes b;
  b.Head(LdwMark, 65, 80, {0, 0, 0, 0, 0, 1});
  b.Rec(20, 0, false);
  b.I32(1).I32(3).D(0).D(0).D(0);
  for (double v : {600.0, 400.0, 16.0, 0.0, 0.0, 0.0, 0.0, 0.0})
    b.D(v);
  b.U8(0);
  b.I32(1);
  b.I32(4).I32(0).I32(0);
  for (int32_t i = 0; i < 5; ++i)
    b.I32(1);
  b.I32(0).I32(0);
  b.S("Фасад", 255);
  // The first point is repeated at the end, so that line i can run from point i to point i + 1 and
  // the fourth closes the rectangle.
  const double pts[5][2] = {{0, 0}, {600, 0}, {600, 400}, {0, 400}, {0, 0}};
  for (int i = 0; i < 4; ++i)
    b.Rec(1, 51, false).LineBody(1, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]);
  // Corner, screw in the edge, dowel, hinge, shelf support.
  const int32_t tipIz[5] = {1, 0, 0, 1, 1};
  const double at[5][2] = {{10, 10}, {300, 0}, {0, 200}, {50, 350}, {550, 200}};
  for (int32_t i = 0; i < 5; ++i) {
    b.I32(i + 1).D(0).D(0).D(0).D(at[i][0]).D(at[i][1]).I32(tipIz[i]).U8(1).I32(0).D(30).D(5).S("Крепёж", 255);
    b.D(0).D(0).D(0).I32(0).I32(0).I32(0);
  }
  b.S("", 255).S("ДСП", 255).D(16).I32(1);
  b.I32(0); // grooves
  return b.B;
}

// Five fasteners go in and four come out, so the indexes shift by one: result 0 is the screw, 1
// the dowel and 3 the shelf support.
TEST_F(PanelFrame, OlderSheetGetsItsFastenersConvertedOnRead) {
  const std::vector<uint8_t> bytes = OldSheet();
  auto doc = NewOknObl();
  TMemoryStream in(bytes.data(), bytes.size());
  ASSERT_TRUE(TRWFiles::ReadLDWFromStream(in, doc.get())) << Gpr().TekSoobsh;
  TOblBufer* layer = doc->Items(1)->Items(1);
  ASSERT_EQ(layer->Count(), 1);
  auto* b = static_cast<TBlockM*>(layer->Items(0));
  // The corner has no block and is left out; the others are converted.
  ASSERT_EQ(b->OblKrepPanel.Count(), 4);
  EXPECT_EQ(b->OblKrepPanel[0].Tipkr, 2);
  EXPECT_EQ(b->OblKrepPanel[0].MasOtw.Count(), 1);
  EXPECT_EQ(b->OblKrepPanel[1].Tipkr, 4);
  EXPECT_EQ(b->OblKrepPanel[3].Tipkr, 3);
  // The parameter count has to agree with the number that belongs to the converted kind.
  for (int32_t i = 0; i < b->OblKrepPanel.Count(); ++i)
    EXPECT_EQ(b->OblKrepPanel[i].MasCount, KolParamKrep(b->OblKrepPanel[i].Tipkr));
  // Saved and read again, the sheet reads.
  TMemoryStream out;
  TRWFiles::WriteOblToStream(doc.get(), out, true);
  // Writing leaves the stream position at the end, so it is rewound before reading.
  out.SetPosition(0);
  auto again = NewOknObl();
  EXPECT_TRUE(TRWFiles::ReadLDWFromStream(out, again.get()));
}

// Unlike Affin, NewPnt changes the panel in place: the layer still holds one element, at the same
// address. The contour and the fastener go up by 150 - 100 = 50 with it.
TEST_F(PanelFrame, MoveToACornerKeepsThePanelItself) {
  TBlockM* b = static_cast<TBlockM*>(Layer.Add(Panel(3, {0, 100, 200}, 600, 400)));
  auto k = std::make_unique<TKrepeg>(4, 0);
  k->tp2 = {300, 200};
  b->OblKrepPanel.Add(std::move(k));
  // If a new number were issued it would come from this counter, so the 3 checked below proves
  // that the number was kept.
  Gpr().SchetPanelej = 20;
  b->NewPnt(0, 150, 200);
  ASSERT_EQ(Layer.Count(), 1);
  EXPECT_EQ(Layer.Items(0), b);
  EXPECT_NEAR(b->p.yp, 150, 1e-9);
  EXPECT_NEAR(b->p.zp, 200, 1e-9);
  ExpectBox(*b->KonturLayer(), 200, 150, 800, 550);
  ASSERT_EQ(b->OblKrepPanel.Count(), 1);
  EXPECT_NEAR(b->OblKrepPanel[0].tp2.yp, 250, 1e-9);
  EXPECT_EQ(b->NomerPanel, 3);
  EXPECT_FALSE(Gpr().SohranNomPaneli);
  // The same corner: nothing happens.
  b->NewPnt(0, 150, 200);
  ExpectBox(*b->KonturLayer(), 200, 150, 800, 550);
  // Along x a vertical panel moves in its own plane, a frontal one along
  // its normal only.
  TBlockM* v = static_cast<TBlockM*>(Layer.Add(Vertical()));
  v->NewPnt(40, 0, 100);
  EXPECT_DOUBLE_EQ(v->p.xp, 40);
  EXPECT_DOUBLE_EQ(v->p.zp, 100);
  ExpectBox(*v->KonturLayer(), 40, 0, 540, 720);
  b->NewPnt(30, 150, 200);
  EXPECT_DOUBLE_EQ(b->p.xp, 30);
  ExpectBox(*b->KonturLayer(), 200, 150, 800, 550);
}

// A drawing point of a frontal panel gives z from its first coordinate and y from its second:
// (300, 150) becomes (0, 150, 300). Depth runs along x; with tsperedi set it is measured from the
// other face, 16 - 5 = 11.
TEST_F(PanelFrame, PointsOfThePanelIn3D) {
  auto b = Panel(3, {0, 100, 200}, 600, 400);
  const Pnt3 a = b->GetTp3({300, 150});
  EXPECT_NEAR(a.xp, 0, 1e-9);
  EXPECT_NEAR(a.yp, 150, 1e-9);
  EXPECT_NEAR(a.zp, 300, 1e-9);
  EXPECT_NEAR(b->GetTp31({300, 150}, 5).xp, 5, 1e-9);
  b->tsperedi = true;
  EXPECT_NEAR(b->GetTp31({300, 150}, 5).xp, 11, 1e-9);
}

TEST_F(PanelFrame, HoleBlocksOfFaceAndEdgeHoles) {
  auto b = Panel(3, {0, 100, 200}, 600, 400);
  TKrepeg k(1, 0);
  // A hole 8 across and 12 deep becomes a block 12 thick whose contour is one circle of radius 4
  // about the given point. The depth of 30 in the next call is cut to the panel's 16.
  b->AddMBKr(k, {300, 200}, 8, 12, 0, 0, false, false, true, "Шкант", 0, 4);
  b->AddMBKr(k, {300, 200}, 8, 30, 0, 0, false, false, true, "Шкант", 0, 4);
  b->AddMBKr(k, {200, 300}, 5, 20, 0, 8, false, true, true, "Винт", 0, 2);
  b->AddMBKr(k, {200, 300}, 0, 20, 0, 8, false, true, true, "Винт", 0, 2);
  ASSERT_EQ(k.MasOtw.Count(), 4);
  auto* face = dynamic_cast<TBlockM*>(k.MasOtw[0].B01);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->Tip, 3);
  EXPECT_DOUBLE_EQ(face->Z, 12);
  ASSERT_EQ(face->KonturLayer()->Count(), 1);
  const OKR& o = static_cast<const TOkr*>(face->KonturLayer()->Items(0))->TOk;
  EXPECT_DOUBLE_EQ(o.RO, 4);
  EXPECT_DOUBLE_EQ(o.XOC, 300);
  // Deeper than the panel: as deep as the panel.
  auto* deep = dynamic_cast<TBlockM*>(k.MasOtw[1].B01);
  ASSERT_NE(deep, nullptr);
  EXPECT_DOUBLE_EQ(deep->Z, 16);
  EXPECT_NE(k.MasOtw[2].B01, nullptr);
  // No diameter, no block.
  EXPECT_EQ(k.MasOtw[3].B01, nullptr);
  // Rebuilt: the earlier block is freed, a new one made.
  b->NewBlockOtw(k.MasOtw[0]);
  EXPECT_NE(k.MasOtw[0].B01, nullptr);
}

// The copy is mirrored within the panel's own extent of 200 to 800, so its box stays put. A point
// goes to 200 + 800 - x, here 1000 - 250 = 750, and the side flags of the fastener and its hole
// are reversed.
TEST_F(PanelFrame, MirroredCopyForTheOtherSide) {
  auto b = Panel(3, {0, 100, 200}, 600, 400);
  auto k = std::make_unique<TKrepeg>(1, 0);
  k->tp2 = {250, 150};
  k->Speredi = true;
  k->MasOtw.AddOK({250, 150}, false, 4, 0, "Шкант", true, false, 12, 8, 0, 0);
  b->OblKrepPanel.Add(std::move(k));
  std::unique_ptr<TBlockM> m = b->SummetForIzo();
  ASSERT_NE(m, nullptr);
  ExpectBox(*m->KonturLayer(), 200, 100, 800, 500);
  ASSERT_EQ(m->OblKrepPanel.Count(), 1);
  const TKrepeg& c = m->OblKrepPanel[0];
  EXPECT_NEAR(c.tp2.xp, 750, 1e-9);
  EXPECT_FALSE(c.Speredi);
  ASSERT_EQ(c.MasOtw.Count(), 1);
  EXPECT_NEAR(c.MasOtw[0].tp2.xp, 750, 1e-9);
  EXPECT_FALSE(c.MasOtw[0].speredi);
  // The source keeps its side.
  EXPECT_TRUE(b->OblKrepPanel[0].Speredi);
}

// The copy is moved to the origin and its sides change places, 600 by 400 becoming 400 by 600,
// with orientation N and no angles left.
TEST_F(PanelFrame, FlattenedCopyLiesAtTheOrigin) {
  auto b = Panel(3, {0, 100, 200}, 600, 400);
  std::unique_ptr<TBlockM> flat;
  // The new panel is handed back through the unique_ptr argument, so the caller owns it.
  b->AffinKolj(flat);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->Tip, 3);
  EXPECT_EQ(flat->GetOrient(), "N");
  EXPECT_DOUBLE_EQ(flat->fix + flat->fiy + flat->fiz, 0);
  EXPECT_EQ(flat->OblRasklad.Count(), 0);
  ExpectBox(*flat->WorkObl0, 0, 0, 400, 600);
  // The source is untouched.
  ExpectBox(*b->KonturLayer(), 200, 100, 800, 500);
}

TEST_F(PanelFrame, InPlaneTurnIsDrawnInItsOwnView) {
  auto b = Panel(3, {0, 100, 200}, 600, 400);
  b->fix = Pi / 2;
  TOblBufer out(ScratchLayerNumber);
  // The far corner (800, 500) is (600, 400) from the pivot; the quarter turn makes that (-400,
  // 600), which lands at (-200, 700).
  ASSERT_TRUE(b->Dai_KonturPaneliWRAff(out));
  ASSERT_EQ(out.Count(), 4);
  // Turned about its plane image (200, 100).
  ExpectBox(out, -200, 100, 200, 700);
  b->fiy = 0.2;
  TOblBufer none(ScratchLayerNumber);
  // A tilt out of the plane cannot be shown as a flat contour: the call returns false and leaves
  // the target empty.
  EXPECT_FALSE(b->Dai_KonturPaneliWRAff(none));
  EXPECT_EQ(none.Count(), 0);
}

} // namespace
} // namespace orv::test
