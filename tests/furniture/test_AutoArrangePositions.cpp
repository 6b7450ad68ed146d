/*
 * Checks how automatic position numbering treats small furniture models. ArrangeList goes through
 * the model group by group and hands out numbers, while ObjectsEqual decides whether two bodies
 * may share one. The comparison rules tested in the second half therefore explain the numbers
 * expected in the first. Drilled holes are kept apart from the bodies, in a THoleDrilling that the
 * maker receives in its constructor, or null where holes play no part.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/FurnOptions.h"
#include "formats/NativeXml.h"
#include "furniture/AutoArrangePositions.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

// A quadrilateral without any symmetry: it matches itself only unmoved, and
// its mirror image only through a mirrored match.
std::unique_ptr<T2DElemList> Chiral(bool mirrored = false) {
  const double s = mirrored ? -1 : 1;
  auto list = std::make_unique<T2DElemList>();
  list->AddLine(0, 0, s * 100, 0);
  list->AddLine(s * 100, 0, s * 100, 30);
  list->AddLine(s * 100, 30, s * 20, 60);
  list->AddLine(s * 20, 60, 0, 0);
  return list;
}

class Numbering : public ::testing::Test {
protected:
  TFurnPanel* Panel(double w, double h, const std::string& name = "Панель", const std::string& material = "ДСП") {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->MakeRectangleContour(w, h);
    p->SetThickness(16);
    p->SetName(name);
    p->SetMaterialName(material);
    p->Build();
    return p;
  }
  TFurnPanel* ChiralPanel(bool mirrored = false) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->SetContour(*Chiral(mirrored));
    p->SetThickness(16);
    p->SetMaterialName("ДСП");
    p->Build();
    return p;
  }
  TFastener* Fastener(const std::string& name) {
    TFastener* f = TFastener::CreateOwned(ds.Model());
    f->SetName(name);
    return f;
  }
  TFurnAsm* Assembly(const std::string& name) {
    TFurnAsm* a = TFurnAsm::CreateOwned(ds.Model());
    a->SetName(name);
    return a;
  }
  // One drilled hole of the body, in model coordinates.
  void AddDrilled(THoleDrilling& holes, TObject3D* body, TVector3d pos, TVector3d dir, double depth,
                  THoleDrillMode mode) {
    // An entry is looked up before one is added, so that several holes of one body gather in a
    // single list.
    TBodyDrillInfo* info = holes.Bodies().FindBodyInfo(body);
    if (!info) info = holes.AddBody(body);
    auto h = std::make_unique<TDrilledHole>(body, nullptr);
    h->SetPosition(pos);
    h->SetDirection(dir);
    h->SetRadius(4);
    h->SetDepth(depth);
    h->SetDrillMode(mode);
    info->Holes().Add(std::move(h));
  }

  TDesigner3D ds;
};

TEST(PositionOptions, DefaultsOfAMakerLeaveFastenersAndNamesOff) {
  TFurnModelPositionMaker maker(nullptr);
  const TFurnPositionOptions& o = maker.Options;
  EXPECT_EQ(o.StartArtPos, 1);
  EXPECT_EQ(o.ArtPosGap, 3);
  EXPECT_TRUE(o.ArrangeAssemblies);
  EXPECT_TRUE(o.PanelHoles && o.PanelButts && o.PanelCuts && o.PanelTexture && o.PanelPlastics);
  EXPECT_FALSE(o.PanelThickness || o.ArrangeFasteners || o.ArrangeObjectsFirst || o.PanelName || o.PanelHolesDir);
  // The plain maker starts from everything off.
  TAutoPositionMaker plain(nullptr);
  EXPECT_FALSE(plain.Options.ArrangeAssemblies || plain.Options.PanelHoles);
}

// Follows the counter through three groups with start 10 and gap 5. The two equal assemblies share
// 10 and leave the counter at 11, so the gap makes 16 the first panel number. Two panel designs
// take 16 and 17, the counter stands at 18, and the gap brings the fasteners to 23 and 24.
TEST_F(Numbering, OptionsFromASettingsNodeNumberGroupsWithGaps) {
  TNativeXml doc;
  TXmlNode node = doc.Root().NodeNew("FurnPositions");
  // The node names just the start and the gap. Fasteners are numbered below all the same, so
  // options read this way have ArrangeFasteners on, unlike the maker's own defaults.
  node.WriteInteger("StartArtPos", 10);
  node.WriteInteger("ArtPosGap", 5);
  TFurnPositionOptions options;
  options.LoadFromXml(node);

  TFurnAsm* box1 = Assembly("Ящик");
  TFurnAsm* box2 = Assembly("Ящик");
  TFurnPanel* a1 = Panel(600, 400);
  TFurnPanel* b1 = Panel(300, 200);
  TFurnPanel* a2 = Panel(400, 600); // turned
  TFurnPanel* b2 = Panel(300, 200);
  TFastener* c1 = Fastener("Конфирмат");
  TFastener* s = Fastener("Шкант");
  TFastener* c2 = Fastener("Конфирмат");

  TFurnModelPositionMaker maker(nullptr);
  maker.Options = options;
  ASSERT_TRUE(maker.ArrangeList(ds.Model()));
  EXPECT_EQ(box1->ArtPos(), "10");
  EXPECT_EQ(box2->ArtPos(), "10");
  EXPECT_EQ(a1->ArtPos(), a2->ArtPos());
  EXPECT_EQ(b1->ArtPos(), b2->ArtPos());
  EXPECT_EQ((std::set<std::string>{a1->ArtPos(), b1->ArtPos()}), (std::set<std::string>{"16", "17"}));
  EXPECT_EQ(c1->ArtPos(), c2->ArtPos());
  EXPECT_EQ((std::set<std::string>{c1->ArtPos(), s->ArtPos()}), (std::set<std::string>{"23", "24"}));
  EXPECT_EQ(maker.StartNumber(), 25);

  // With its own defaults the maker leaves fasteners alone.
  for (TObject3D* o : {static_cast<TObject3D*>(c1), static_cast<TObject3D*>(s), static_cast<TObject3D*>(c2)})
    o->SetArtPos("");
  TFurnModelPositionMaker defaults(nullptr);
  ASSERT_TRUE(defaults.ArrangeList(ds.Model()));
  // Without new-only numbering the old 10 is overwritten. Start 1 gives the boxes 1, and 2 + 3 = 5
  // is the first panel number.
  EXPECT_EQ(box1->ArtPos(), "1");
  EXPECT_EQ((std::set<std::string>{a1->ArtPos(), b1->ArtPos()}), (std::set<std::string>{"5", "6"}));
  EXPECT_EQ(c1->ArtPos(), "");
  EXPECT_EQ(s->ArtPos(), "");
}

// Ten equal panels and three of other sizes make four designs, numbered 1 to 4. The counter is
// then 5, and the default gap of 3 puts the assembly at 8.
TEST_F(Numbering, BodiesFirstThenAssemblies) {
  for (int i = 0; i < 10; ++i)
    Panel(600, 400);
  TFurnPanel* other1 = Panel(500, 400);
  Panel(500, 300);
  Panel(100, 300);
  TFurnAsm* box = Assembly("Ящик");
  TFurnModelPositionMaker maker(nullptr);
  maker.Options.ArrangeObjectsFirst = true;
  ASSERT_TRUE(maker.ArrangeList(ds.Model()));
  std::set<std::string> numbers;
  for (int32_t i = 0; i < ds.Model()->Count(); ++i)
    if (dynamic_cast<TFurnPanel*>(ds.Model()->Objects(i))) numbers.insert(ds.Model()->Objects(i)->ArtPos());
  EXPECT_EQ(numbers, (std::set<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(box->ArtPos(), "8");
  EXPECT_NE(other1->ArtPos(), "");
}

// Records the numbering error on its way to ArrangeList.
class TProbeMaker : public TFurnModelPositionMaker {
public:
  using TFurnModelPositionMaker::TFurnModelPositionMaker;
  // ArrangeList answers a failure just with false, so overriding the step that throws is how the
  // test gets at the message.
  std::string NewArtPos() override {
    try {
      return TFurnModelPositionMaker::NewArtPos();
    } catch (const EArrangePosError& e) {
      Error = e.what();
      // Rethrowing keeps the base behaviour: ArrangeList must still see the error to stop and
      // return false.
      throw;
    }
  }
  std::string Error;
};

// Numbers already present act in three ways here: equal bodies reuse them, new designs skip them,
// and the first number of the following group sets an upper limit.
TEST_F(Numbering, NewOnlyKeepsNumbersAndStopsAtTheLimitOfTheNextGroup) {
  TFurnPanel* numbered = Panel(600, 400, "Панель", "А");
  numbered->SetArtPos("2");
  TFurnPanel* equal = Panel(400, 600, "Панель", "А");
  TFastener* f1 = Fastener("Конфирмат");
  f1->SetArtPos("4");
  TFastener* f2 = Fastener("Шкант");
  f2->SetArtPos("5");
  TFurnPanel* n1 = Panel(100, 100, "Панель", "Б");
  TFurnPanel* n2 = Panel(200, 100, "Панель", "В");
  TFurnPanel* n3 = Panel(300, 100, "Панель", "Г");

  TProbeMaker maker(nullptr);
  maker.Options.ArrangeObjectsFirst = true;
  maker.Options.ArrangeFasteners = true;
  maker.SetArrangeNewOnly(true);
  // Bodies may use 1 to 3 (the fasteners start at 4) and 2 is taken, so
  // the third new design would need 4.
  EXPECT_FALSE(maker.ArrangeList(ds.Model()));
  EXPECT_EQ(maker.Error, "Can not generate new position");
  EXPECT_EQ(numbered->ArtPos(), "2");
  EXPECT_EQ(equal->ArtPos(), "2");
  // The failure does not undo earlier work: n1 and n2 keep the 1 and 3 they got before n3 ran out
  // of numbers.
  EXPECT_EQ(n1->ArtPos(), "1");
  EXPECT_EQ(n2->ArtPos(), "3");
  EXPECT_EQ(n3->ArtPos(), "");
  EXPECT_EQ(f1->ArtPos(), "4");
  EXPECT_EQ(f2->ArtPos(), "5");

  // Without numbered fasteners there is no limit.
  f1->SetArtPos("");
  f2->SetArtPos("");
  TProbeMaker free(nullptr);
  free.Options.ArrangeObjectsFirst = true;
  free.SetArrangeNewOnly(true);
  EXPECT_TRUE(free.ArrangeList(ds.Model()));
  EXPECT_EQ(n3->ArtPos(), "4");
}

// Sets up two kinds of conflict: left and right are the same design under 3 and 5, while a and b
// differ in size but share 4. The names differ too, yet they do not enter the comparison by
// default, so left and right still count as equal.
TEST_F(Numbering, ConsistencyWarningsOfExistingNumbers) {
  TFurnPanel* left = Panel(600, 400, "Полка левая");
  left->SetArtPos("3");
  TFurnPanel* right = Panel(400, 600, "Полка правая");
  right->SetArtPos("5");
  TFurnPanel* a = Panel(100, 100, "Стенка");
  a->SetArtPos("4");
  TFurnPanel* b = Panel(200, 100, "Дно");
  b->SetArtPos("4");
  TMessageList out;
  TFurnModelPositionMaker maker(nullptr);
  maker.SetArrangeNewOnly(true);
  maker.SetCheckForWrongArtPos(true);
  maker.SetOutput(&out);
  ASSERT_TRUE(maker.ArrangeList(ds.Model()));
  ASSERT_EQ(out.Count(), 2);
  // The later panel leads the text and is the object attached to the message; the earlier one it
  // clashes with comes second.
  EXPECT_EQ(out.Items(0).Text, "Полка правая (поз.5) и Полка левая (поз.3) [одинаковые]");
  EXPECT_EQ(out.Items(0).Kind, imkWarning);
  EXPECT_EQ(out.Items(0).Data, right);
  EXPECT_EQ(out.Items(1).Text, "Дно (поз.4) и Стенка (поз.4) [разные]");
  EXPECT_EQ(out.Items(1).Data, b);

  // Without the check or without new-only numbering nothing is reported.
  TMessageList quiet;
  TFurnModelPositionMaker unchecked(nullptr);
  unchecked.SetArrangeNewOnly(true);
  unchecked.SetOutput(&quiet);
  ASSERT_TRUE(unchecked.ArrangeList(ds.Model()));
  EXPECT_TRUE(quiet.Empty());
}

// Some bodies get a number of their own however alike they are. The test first shows that a pair
// matches, then adds the bend or the hole and expects the match to be gone.
TEST_F(Numbering, BentPanelsAndDrilledExtrusionsNeverShare) {
  TFurnModelPositionMaker maker(nullptr);
  TFurnPanel* p1 = Panel(600, 400);
  TFurnPanel* p2 = Panel(600, 400);
  EXPECT_TRUE(maker.ObjectsEqual(p1, p2));
  auto arc = std::make_unique<T2DElemList>();
  arc->AddArc(T2DPoint{0, 0}, T2DPoint{100, 0}, T2DPoint{50, -200}, true);
  p1->SetBentContour(arc.get());
  p2->SetBentContour(arc.get());
  p1->SetBent(true);
  p2->SetBent(true);
  EXPECT_FALSE(maker.ObjectsEqual(p1, p2));

  auto extrusion = [&] {
    TExtrusionBody* e = TExtrusionBody::CreateOwned(ds.Model());
    auto c = std::make_unique<T2DElemList>();
    c->AddRectangle({0, 0}, {200, 100});
    e->SetContour(std::move(c));
    e->SetThickness(18);
    e->SetMaterialName("Стекло");
    e->Build();
    return e;
  };
  TExtrusionBody* e1 = extrusion();
  TExtrusionBody* e2 = extrusion();
  EXPECT_TRUE(maker.ObjectsEqual(e1, e2));
  THoleDrilling holes;
  AddDrilled(holes, e1, {50, 50, 18}, {0, 0, -1}, 10, hdmBlind);
  AddDrilled(holes, e2, {50, 50, 18}, {0, 0, -1}, 10, hdmBlind);
  TFurnModelPositionMaker drilled(&holes);
  EXPECT_FALSE(drilled.ObjectsEqual(e1, e2));
  // Not even the body compared with itself is equal, so a drilled extrusion is refused outright
  // instead of having its holes matched.
  EXPECT_FALSE(drilled.ObjectsEqual(e1, e1));
}

// A facing on the front of one panel and on the back of the other means that one has to be turned
// over, which works just when the contours match mirrored.
TEST_F(Numbering, MirroredFacingsMatchOnlyThroughAMirroredContour) {
  auto face = [](TFurnPanel* p, TFurnPanelFaceType side) {
    TFurnPlastic* f = p->Plastics()->Add();
    f->SetMaterial("Пластик");
    f->SetThickness(1);
    f->SetSide(side);
  };
  TFurnPanel* front = ChiralPanel();
  face(front, fpfFront);
  TFurnPanel* back = ChiralPanel();
  face(back, fpfBack);
  TFurnPanel* backMirrored = ChiralPanel(true);
  face(backMirrored, fpfBack);
  TFurnPanel* frontAgain = ChiralPanel();
  face(frontAgain, fpfFront);

  TFurnModelPositionMaker maker(nullptr);
  TPanelComparator cmp(front, back, maker);
  // ComparePlastics looks at the facings alone and says the pair would fit if turned over.
  // ObjectsEqual also needs the contour to agree, and this outline has no mirrored match with
  // itself.
  EXPECT_EQ(cmp.ComparePlastics(), crMirror);
  EXPECT_FALSE(maker.ObjectsEqual(front, back));        // only an unmirrored match exists
  EXPECT_TRUE(maker.ObjectsEqual(front, backMirrored)); // the mirrored match turns it over
  EXPECT_TRUE(maker.ObjectsEqual(front, frontAgain));
  EXPECT_FALSE(maker.ObjectsEqual(front, ChiralPanel(true))); // no facing at all
  maker.Options.PanelPlastics = false;
  EXPECT_TRUE(maker.ObjectsEqual(front, back));
}

// A match may turn a panel by 90 degrees, and the texture turns with it. For 600x400 against
// 400x600, horizontal has to meet vertical, so horizontal against horizontal fails. The sizes fit
// in every row, so with PanelTexture off the refused rows pass as well.
TEST_F(Numbering, TextureDirectionMustFollowTheMatch) {
  struct Case {
    double w2, h2;
    TFurnTextureOrientation t2;
    bool equal;
  } cases[] = {
      {600, 400, ftoHorizontal, true},
      {400, 600, ftoHorizontal, false}, // turned: the texture would run across
      {400, 600, ftoVertical, true},
      {600, 400, ftoNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w2 << "x" << c.h2 << " " << c.t2);
    TFurnPanel* p1 = Panel(600, 400);
    p1->SetTextureOrientation(ftoHorizontal);
    TFurnPanel* p2 = Panel(c.w2, c.h2);
    p2->SetTextureOrientation(c.t2);
    TFurnModelPositionMaker maker(nullptr);
    EXPECT_EQ(maker.ObjectsEqual(p1, p2), c.equal);
    maker.Options.PanelTexture = false;
    EXPECT_TRUE(maker.ObjectsEqual(p1, p2));
  }
}

// Bands belong to contour elements, so a match has to carry them to the element they land on. A
// half turn of the rectangle brings element 0 onto element 2.
TEST_F(Numbering, BandsAreComparedPerElement) {
  TFurnPanel* p1 = Panel(600, 400);
  TFurnPanel* p2 = Panel(600, 400);
  auto band = [](TFurnPanel* p, int32_t elem, double thickness) {
    TFurnButt* b = p->Butts()->Add();
    b->SetElemIndex(elem);
    b->SetMaterial("Кромка");
    b->SetThickness(thickness);
  };
  band(p1, 0, 2);
  band(p2, 2, 2); // the opposite long side: equal after turning
  TFurnModelPositionMaker maker(nullptr);
  EXPECT_TRUE(maker.ObjectsEqual(p1, p2));
  p2->Butts()->Butts(0)->SetThickness(0.4);
  EXPECT_FALSE(maker.ObjectsEqual(p1, p2));
  maker.Options.PanelButts = false;
  EXPECT_TRUE(maker.ObjectsEqual(p1, p2));
}

// Runs the facing comparison alone on equal rectangles. The result limits the moves that may be
// tried: crAlways allows both ways up, crTrue asks for an unmirrored match, crMirror for a
// mirrored one, and crFalse rules a match out. The order in which facings were added does not
// matter, as the second row shows.
TEST_F(Numbering, FacingSidesDecideHowPanelsMayTurn) {
  struct Face {
    TFurnPanelFaceType side;
    const char* material;
  };
  struct Case {
    const char* what;
    std::vector<Face> a, b;
    TCompareResult expected;
  } cases[] = {
      {"no facings", {}, {}, crAlways},
      {"the same on both sides", {{fpfFront, "П"}, {fpfBack, "П"}}, {{fpfBack, "П"}, {fpfFront, "П"}}, crAlways},
      {"front only on both", {{fpfFront, "П"}}, {{fpfFront, "П"}}, crTrue},
      {"front against back", {{fpfFront, "П"}}, {{fpfBack, "П"}}, crMirror},
      {"other material", {{fpfFront, "П"}}, {{fpfFront, "Р"}}, crFalse},
      {"other count", {{fpfFront, "П"}}, {}, crFalse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFurnPanel* a = Panel(600, 400);
    TFurnPanel* b = Panel(600, 400);
    for (const Face& f : c.a) {
      TFurnPlastic* p = a->Plastics()->Add();
      p->SetSide(f.side);
      p->SetMaterial(f.material);
    }
    for (const Face& f : c.b) {
      TFurnPlastic* p = b->Plastics()->Add();
      p->SetSide(f.side);
      p->SetMaterial(f.material);
    }
    TFurnModelPositionMaker maker(nullptr);
    EXPECT_EQ(TPanelComparator(a, b, maker).ComparePlastics(), c.expected);
  }
}

// A half turn of a 600x400 panel sends (x, y) to (600 - x, 400 - y). The groove from (50, -10) to
// (50, 410) becomes (550, 410) to (550, -10), which is how the turned panel is drawn. The groove
// at 200 would land at 400 and so misses 50 either way.
TEST_F(Numbering, CutsMustMatchUnderTheFoundTurn) {
  auto groove = [](TFurnPanel* p, double x1, double x2) {
    TFurnCut* cut = p->Cuts()->Add();
    cut->Trajectory()->AddLine(x1, -10, x2, 410);
    cut->Contour()->AddRectangle(T2DPoint{-4, 8}, T2DPoint{4, 16});
  };
  TFurnPanel* p1 = Panel(600, 400);
  groove(p1, 50, 50);
  TFurnPanel* same = Panel(600, 400);
  groove(same, 50, 50);
  TFurnPanel* turned = Panel(600, 400); // drawn turned by 180 degrees
  TFurnCut* cut = turned->Cuts()->Add();
  cut->Trajectory()->AddLine(550, 410, 550, -10);
  cut->Contour()->AddRectangle(T2DPoint{-4, 8}, T2DPoint{4, 16});
  TFurnPanel* moved = Panel(600, 400);
  groove(moved, 200, 200);
  TFurnPanel* none = Panel(600, 400);
  TFurnModelPositionMaker maker(nullptr);
  EXPECT_TRUE(maker.ObjectsEqual(p1, same));
  EXPECT_TRUE(maker.ObjectsEqual(p1, turned));
  EXPECT_FALSE(maker.ObjectsEqual(p1, moved));
  EXPECT_FALSE(maker.ObjectsEqual(p1, none));
  maker.Options.PanelCuts = false;
  EXPECT_TRUE(maker.ObjectsEqual(p1, moved));
  EXPECT_TRUE(maker.ObjectsEqual(p1, none));
}

// The bodies are compared straight from their settings, without a call to Build. A clip plane on
// one side alone separates two otherwise equal boxes, as does a thickness of 19 against 18.
TEST_F(Numbering, ExtrusionClipPlanesAreCarriedByTheMatch) {
  auto extrusion = [&](bool clipped) {
    TExtrusionBody* e = TExtrusionBody::CreateOwned(ds.Model());
    auto c = std::make_unique<T2DElemList>();
    c->AddRectangle({0, 0}, {200, 100});
    e->SetContour(std::move(c));
    e->SetThickness(18);
    if (clipped) {
      TPlane plane;
      plane.N = {0, 0, -1};
      plane.d = 12;
      e->ClipPlanes().Add(plane);
    }
    return e;
  };
  TFurnModelPositionMaker maker(nullptr);
  EXPECT_TRUE(maker.ObjectsEqual(extrusion(true), extrusion(true)));
  EXPECT_FALSE(maker.ObjectsEqual(extrusion(true), extrusion(false)));
  TExtrusionBody* thicker = extrusion(false);
  thicker->SetThickness(19);
  EXPECT_FALSE(maker.ObjectsEqual(extrusion(false), thicker));
}

// The first two holes fill the same cylinder: one enters at z = 16 going down, the other at z = 0
// going up, both 16 deep. The outline matches itself just unmoved, so turning the panel over
// cannot explain an equal result.
TEST_F(Numbering, ThroughHoleFromTheOtherSide) {
  TFurnPanel* p1 = ChiralPanel();
  TFurnPanel* p2 = ChiralPanel();
  THoleDrilling holes;
  AddDrilled(holes, p1, {50, 10, 16}, {0, 0, -1}, 16, hdmThrough);
  AddDrilled(holes, p2, {50, 10, 0}, {0, 0, 1}, 16, hdmThrough);
  TFurnModelPositionMaker maker(&holes);
  EXPECT_TRUE(maker.ObjectsEqual(p1, p2));
  // Direction now counts, and the holes run opposite ways. Switching PanelHoles off below
  // overrides this, since holes are not compared then.
  maker.Options.PanelHolesDir = true;
  EXPECT_FALSE(maker.ObjectsEqual(p1, p2));
  maker.Options.PanelHoles = false;
  EXPECT_TRUE(maker.ObjectsEqual(p1, p2));

  // A blind hole is never taken from the other side.
  TFurnPanel* p3 = ChiralPanel();
  TFurnPanel* p4 = ChiralPanel();
  AddDrilled(holes, p3, {50, 10, 16}, {0, 0, -1}, 16, hdmBlind);
  AddDrilled(holes, p4, {50, 10, 0}, {0, 0, 1}, 16, hdmBlind);
  TFurnModelPositionMaker blind(&holes);
  EXPECT_FALSE(blind.ObjectsEqual(p3, p4));
  // Same hole in the same place: equal; a different radius: not.
  TFurnPanel* p5 = ChiralPanel();
  // This hole is added after the maker was created and is still seen, as is the radius change
  // below: the maker works on the live drilling, not on a copy.
  AddDrilled(holes, p5, {50, 10, 16}, {0, 0, -1}, 16, hdmBlind);
  EXPECT_TRUE(blind.ObjectsEqual(p3, p5));
  holes.Bodies().FindBodyInfo(p5)->Holes()[0]->SetRadius(2.5);
  EXPECT_FALSE(blind.ObjectsEqual(p3, p5));
}

// Cancelling ends the current group but not the run, and ArrangeList still returns true. The first
// panel has its 1 by then, so the counter is 2 and the gap of 3 puts the assembly at 5.
TEST_F(Numbering, CancelledProgressStopsOnlyTheCurrentGroup) {
  TFurnPanel* a = Panel(100, 100, "Панель", "А");
  TFurnPanel* b = Panel(200, 100, "Панель", "Б");
  TFurnPanel* c = Panel(300, 100, "Панель", "В");
  TFurnAsm* box = Assembly("Ящик");
  TFurnModelPositionMaker maker(nullptr);
  maker.Options.ArrangeObjectsFirst = true;
  std::vector<int32_t> reports;
  maker.SetOnProgress([&](int32_t progress, bool& cancel) {
    reports.push_back(progress);
    cancel = reports.size() == 1;
  });
  ASSERT_TRUE(maker.ArrangeList(ds.Model()));
  EXPECT_EQ(a->ArtPos(), "1");
  EXPECT_EQ(b->ArtPos(), "");
  EXPECT_EQ(c->ArtPos(), "");
  EXPECT_EQ(box->ArtPos(), "5");
  EXPECT_EQ(reports, (std::vector<int32_t>{0, 0}));
}

// Three designs give 0/3, 1/3 and 2/3, reported as 0, 33 and 67; cutting off instead of rounding
// would give 66. The share counts work already done, so 100 does not appear.
TEST_F(Numbering, ProgressReportsRoundedShares) {
  for (int i = 0; i < 3; ++i)
    Panel(100.0 * (i + 1), 50);
  TFurnModelPositionMaker maker(nullptr);
  std::vector<int32_t> reports;
  maker.SetOnProgress([&](int32_t progress, bool&) { reports.push_back(progress); });
  ASSERT_TRUE(maker.ArrangeList(ds.Model()));
  EXPECT_EQ(reports, (std::vector<int32_t>{0, 33, 67}));
}

} // namespace
} // namespace orv
