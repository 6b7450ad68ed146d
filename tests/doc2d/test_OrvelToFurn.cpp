// The drawing-to-3D importer on drawings built with the constructors,
// converted into the model of a designer with the null renderer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Doc2DTestSupport.h"
#include "doc2d/OrvelToFurn.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Furniture.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Smeta.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "formats/NativeXml.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Model.h"

namespace orv::test {
namespace {

// Fixture for importer tests. Panels are put into a drawing layer or document, Imp converts them
// into the model of DS, and FindPanel3D leads from a drawing panel to the object made from it.
// That lookup goes by address, so tests keep the raw pointer that Add returns after the layer has
// taken ownership.
class OrvelToFurn : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    InitTypebuf();
    Gpr().NeRisovat = true;
  }

  // A panel of the type at p with the rectangle w x h as its contour.
  static std::unique_ptr<TBlockM> Panel(int32_t tip, const Pnt3& p = {}, double w = 600, double h = 400,
                                        double Z = 16) {
    // Position and sizes are filled in before NewKonturRect, because the contour is laid out from
    // them. A panel whose fields change afterwards would keep the old rectangle.
    auto b = std::make_unique<TBlockM>(tip, TPColor{0x00AA00, false});
    b->p = p;
    b->X = w;
    b->Y = h;
    b->Z = Z;
    b->ParamM.AddNew("ДСП", "", 1, 0, Z);
    // The door types draw their contour where the plain type of the plane
    // does.
    const int32_t plain[] = {0, 1, 2, 3, 3, 2, 1};
    // Type 4 borrows type 3, 5 borrows 2 and 6 borrows 1 while the contour is made; the real type
    // is put back straight after. The bound keeps types such as 7, 9, 12 or -1 from indexing the
    // table.
    if (tip >= 4 && tip <= 6) b->Tip = plain[tip];
    b->NewKonturRect(0, 1);
    b->Tip = tip;
    return b;
  }
  // Collects the objects of class T from the given list, or from the whole model when the list is
  // null. Passing a layer or an assembly lets a test prove where an object ended up.
  template <class T> std::vector<T*> All(T3DObjectList* list = nullptr) {
    TList3D found;
    (list ? list : DS.Model())->FindObjects<T>(found);
    std::vector<T*> out;
    for (TObject3D* o : found)
      out.push_back(dynamic_cast<T*>(o));
    return out;
  }
  template <class T> T* One(T3DObjectList* list = nullptr) {
    auto all = All<T>(list);
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? nullptr : all[0];
  }

  // Members are destroyed in reverse order, so the importer goes first, then the drawing layer,
  // and the designer that owns the model last.
  TDesigner3D DS;
  TOblBufer Layer{1};
  TLDWImporter Imp;
};

// With two drawing layers the importer makes a TLayer3D for each, carrying over name and colour,
// and puts the panels inside it.
TEST_F(OrvelToFurn, LayersOfTheDrawingViewsBecomeModelLayers) {
  auto doc = NewOknObl();
  TOblWid* view = doc->Items(1);
  view->Items(1)->ImjS = "Корпус";
  view->Items(1)->Color = 0x0000FF;
  TOblBufer* second = view->AddNS(2, "Фасады");
  // A layer in the designer's own line colour is expected to arrive as clNone, while the explicit
  // 0x0000FF of the first layer is kept.
  second->Color = DS.LinesColor();
  view->Items(1)->Add(Panel(3));
  second->Add(Panel(4));
  EXPECT_TRUE(Imp.Convert(*doc, DS.Model()));
  ASSERT_EQ(DS.Model()->Count(), 2);
  auto* l1 = dynamic_cast<TLayer3D*>(DS.Model()->Objects(0));
  auto* l2 = dynamic_cast<TLayer3D*>(DS.Model()->Objects(1));
  ASSERT_TRUE(l1 && l2);
  EXPECT_EQ(l1->Name(), "Корпус");
  EXPECT_EQ(l1->Color(), 0x0000FFu);
  EXPECT_EQ(l2->Name(), "Фасады");
  EXPECT_EQ(l2->Color(), clNone);
  EXPECT_EQ(All<TFurnPanel>(l1).size(), 1u);
  EXPECT_EQ(All<TFurnPanel>(l2).size(), 1u);
}

// A single layer gets no TLayer3D wrapper: its panel becomes a direct child of the destination.
TEST_F(OrvelToFurn, OneLayerGoesStraightIntoTheDestinationAndNoLayerIsFalse) {
  auto doc = NewOknObl();
  doc->Items(1)->Items(1)->Add(Panel(3));
  EXPECT_TRUE(Imp.Convert(*doc, DS.Model()));
  ASSERT_EQ(DS.Model()->Count(), 1);
  EXPECT_NE(dynamic_cast<TFurnPanel*>(DS.Model()->Objects(0)), nullptr);

  auto empty = NewOknObl();
  // With its one layer removed the view has nothing to convert. The result is then false and the
  // model stays empty, without an exception.
  empty->Items(1)->DelS(1);
  TDesigner3D other;
  EXPECT_FALSE(TLDWImporter::LDWToB3D(*empty, other.Model()));
  EXPECT_EQ(other.Model()->Count(), 0);
}

// The bad type 12 is the last panel of the second layer, so three good panels have been met before
// the error. The model must still hold just the object that was there beforehand, which shows that
// a failed conversion takes back its partial result.
TEST_F(OrvelToFurn, InvalidPanelTypeRaisesAndLeavesTheModelAsItWas) {
  auto doc = NewOknObl();
  TOblWid* view = doc->Items(1);
  view->Items(1)->Add(Panel(3));
  view->Items(1)->Add(Panel(1));
  TOblBufer* second = view->AddNS(2, "Второй");
  second->Add(Panel(3));
  second->Add(Panel(12));
  TFurnPanel* existing = TFurnPanel::CreateOwned(DS.Model());
  // Turned off here, against the fixture's setting, so that the check after the exception can tell
  // whether Convert left the flag on.
  Gpr().NeRisovat = false;
  try {
    Imp.Convert(*doc, DS.Model());
    FAIL() << "no error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Invalid panel type");
  }
  EXPECT_FALSE(Gpr().NeRisovat);
  ASSERT_EQ(DS.Model()->Count(), 1);
  EXPECT_EQ(DS.Model()->Objects(0), existing);
  // The lookup must be emptied as well; otherwise it would hand out a pointer to an object that
  // was removed with the failed conversion.
  EXPECT_EQ(Imp.FindPanel3D(view->Items(1)->Items(0)), nullptr);

  // The overload for a single layer follows the same rule at both ends of the range: 0 and -1 lie
  // below the accepted types, and 10 lies above 9.
  for (int32_t tip : {0, 10, -1}) {
    TOblBufer one(1);
    one.Add(Panel(tip));
    EXPECT_THROW(Imp.Convert(one, DS.Model()), E3DError) << tip;
    EXPECT_EQ(DS.Model()->Count(), 1);
  }
}

// Three parts: the class and kind made for a panel type, the shift from drawing to contour
// coordinates, and the material, texture and position of a finished panel.
TEST_F(OrvelToFurn, PanelKindsPlacementsAndMaterials) {
  struct TCase {
    int32_t tip, state;
    bool door, bent;
  };
  // Doors share the placement state of the plain type in their plane: 4 goes with 3 (state 2), 5
  // with 2 (state 0) and 6 with 1 (state 1). The bent types 7 and 9 have states 2 and 1.
  const TCase cases[] = {{1, 1, false, false}, {2, 0, false, false}, {3, 2, false, false}, {4, 2, true, false},
                         {5, 0, true, false},  {6, 1, true, false},  {7, 2, false, true},  {9, 1, false, true}};
  for (const TCase& c : cases) {
    EXPECT_EQ(TLDWImporter::PanelState(c.tip), c.state) << c.tip;
    // A new designer, layer and importer per case keep the lookup and the model free of panels
    // from the case before.
    TDesigner3D ds;
    TOblBufer layer(1);
    TBlockM* b = static_cast<TBlockM*>(layer.Add(Panel(c.tip, {10, 20, 30})));
    TLDWImporter imp;
    ASSERT_TRUE(imp.Convert(layer, ds.Model()));
    TObject3D* obj = imp.FindPanel3D(b);
    ASSERT_NE(obj, nullptr) << c.tip;
    EXPECT_EQ(dynamic_cast<TObsoleteBentPanel*>(obj) != nullptr, c.bent) << c.tip;
    if (auto* p = dynamic_cast<TFurnPanel*>(obj)) EXPECT_EQ(p->Kind() == fpkDoor, c.door) << c.tip;
  }
  // The contour point of a drawing point, by placement.
  auto h = Panel(2, {10, 20, 30}), v = Panel(1, {10, 20, 30}), f = Panel(3, {10, 20, 30});
  // The position is (10, 20, 30) and the drawing point (100, 200). Horizontal: 100 - 30 = 70 and
  // 200 + 10 = 210, so the second axis runs the other way. Vertical: 100 - 10 = 90 and 200 - 20 =
  // 180. Frontal: 100 - 30 = 70 and 200 - 20 = 180.
  const T2DPoint ph = TLDWImporter::PanelPointToLocal(*h, {100, 200});
  const T2DPoint pv = TLDWImporter::PanelPointToLocal(*v, {100, 200});
  const T2DPoint pf = TLDWImporter::PanelPointToLocal(*f, {100, 200});
  EXPECT_EQ(ph.x, 70);
  EXPECT_EQ(ph.y, 210);
  EXPECT_EQ(pv.x, 90);
  EXPECT_EQ(pv.y, 180);
  EXPECT_EQ(pf.x, 70);
  EXPECT_EQ(pf.y, 180);

  // A frontal panel: moved to its corner, turned by nothing else.
  TBlockM* b = static_cast<TBlockM*>(Layer.Add(Panel(4, {10, 20, 30})));
  b->imjpaneli = "Дверь";
  // Panel() has already added one material record. The expectations below show that this later one
  // supplies name, width and thickness.
  b->ParamM.AddNew("ЛДСП Дуб", "L-16", 2, 2800, 16);
  // Orientation W becomes a horizontal texture, and N, set on the second panel, becomes none.
  b->SetOrient("W");
  TBlockM* n = static_cast<TBlockM*>(Layer.Add(Panel(3)));
  // With its material records cleared the panel must still convert; it then gets the name
  // "Unknown".
  n->ParamM.AllClear();
  n->SetOrient("N");
  ASSERT_TRUE(Imp.Convert(Layer, DS.Model()));
  auto* p = dynamic_cast<TFurnPanel*>(Imp.FindPanel3D(b));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Name(), "Дверь");
  EXPECT_EQ(p->Kind(), fpkDoor);
  // Name and article code are joined by a carriage return. Where the code is empty, as for the
  // veneer layers of the bent panel, the name stands alone with no separator.
  EXPECT_EQ(p->MaterialName(), std::string("ЛДСП Дуб") + char(13) + "L-16");
  EXPECT_EQ(p->MaterialWidth(), 2800);
  EXPECT_EQ(p->TextureOrientation(), ftoHorizontal);
  EXPECT_EQ(p->Thickness(), 16);
  EXPECT_EQ(p->Position().x, 10);
  EXPECT_EQ(p->Position().y, 20);
  EXPECT_EQ(p->Position().z, 30);
  EXPECT_EQ(p->Color(), 0x00AA00u);
  T2DPoint lo, hi;
  // The contour is local to the panel: the far corner, drawn at (630, 420), must come out as (600,
  // 400) because the offset has moved into Position().
  p->Contour()->Gabarits(lo, hi);
  EXPECT_NEAR(lo.x, 0, 1e-9); // drawn at (pz, py) = (30, 20)
  EXPECT_NEAR(lo.y, 0, 1e-9);
  EXPECT_NEAR(hi.x, 600, 1e-9);
  EXPECT_NEAR(hi.y, 400, 1e-9);
  auto* q = dynamic_cast<TFurnPanel*>(Imp.FindPanel3D(n));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->MaterialName(), "Unknown");
  EXPECT_EQ(q->TextureOrientation(), ftoNone);
}

// For a bent panel the material records are layers. The first supplies the main material and its
// thickness of 4, and the following ones go in order into BentMaterials. The panel's own thickness
// stays at the 600 passed to Panel() and is not summed from the layers.
TEST_F(OrvelToFurn, BentPanelTakesItsLayers) {
  TBlockM* b = static_cast<TBlockM*>(Layer.Add(Panel(9, {}, 600, 400, 600)));
  b->ParamM.AllClear();
  b->ParamM.AddNew("Фанера", "F", 1, 0, 4);
  b->ParamM.AddNew("Шпон", "", 2, 0, 0.6);
  b->ParamM.AddNew("Шпон широкий", "", 2, 900, 0.6);
  ASSERT_TRUE(Imp.Convert(Layer, DS.Model()));
  auto* p = dynamic_cast<TObsoleteBentPanel*>(Imp.FindPanel3D(b));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Thickness(), 600);
  EXPECT_EQ(p->MaterialThickness(), 4);
  EXPECT_EQ(p->MaterialName(), std::string("Фанера") + char(13) + "F");
  ASSERT_EQ(p->BentMaterials()->Count(), 2);
  EXPECT_EQ(p->BentMaterials()->Plastics(0)->Material(), "Шпон");
  EXPECT_DOUBLE_EQ(p->BentMaterials()->Plastics(0)->Thickness(), 0.6);
  // This layer's record gives the width as 0 and 600 is expected in its place, while the next
  // layer keeps its explicit 900.
  EXPECT_EQ(p->BentMaterials()->Plastics(0)->MaterialWidth(), 600);
  EXPECT_EQ(p->BentMaterials()->Plastics(1)->MaterialWidth(), 900);
}

// A band record on a contour element.
std::unique_ptr<TKrepeg> Band(const std::string& text, double param2) {
  // The fields are reused for a band: Dlina is read as thickness, Diam as overhang, Param1 as
  // allowance, Uslimj as the sign and Param2 as the cut index. Param2 is a floating-point number,
  // so the importer has to turn it into an integer itself.
  auto k = std::make_unique<TKrepeg>(0, 1);
  k->Tipkr = 0;
  k->TipIz = 1;
  k->txt = text;
  k->Dlina = 2;
  k->Diam = 1.5;
  k->Param1 = 0.5;
  k->Param2 = param2;
  k->Uslimj = "К1";
  return k;
}

// Bands sit on contour elements, and the index of the element is the one that FindButt takes. Five
// bands are added and three survive: the one with a NUL in its text and the one with empty text
// are dropped.
TEST_F(OrvelToFurn, EdgeBandsAndFacings) {
  TBlockM* b = static_cast<TBlockM*>(Layer.Add(Panel(3)));
  // Elements 0 to 3 are indexed below, so a shorter contour has to stop the test here.
  ASSERT_GE(b->KonturLayer()->Count(), 4);
  // -3.4 must give cut index 3, so the sign is dropped and the fraction rounded, and ClipPanel is
  // expected to be true. The 0 on the next band means no cut and gives -1.
  b->KonturLayer()->Items(2)->MasKromka.push_back(Band("Кромка", -3.4));
  b->KonturLayer()->Items(1)->MasKromka.push_back(Band("Кромка 2", 0));
  // The explicit length of 7 bytes carries the NUL into the string; built from the bare literal,
  // the text would end in front of it.
  b->KonturLayer()->Items(0)->MasKromka.push_back(Band(std::string("Кр\0мка", 7), 1));
  b->KonturLayer()->Items(3)->MasKromka.push_back(Band("", 1));
  // Element 3 carries two bands. The first has no text and is passed over, so this one becomes the
  // butt. Its Tipkr is then set to 1, which turns a tape into a sheet.
  b->KonturLayer()->Items(3)->MasKromka.push_back(Band("Лист", 1e300));
  static_cast<TKrepeg*>(b->KonturLayer()->Items(3)->MasKromka.back().get())->Tipkr = 1;
  // The constructor argument says whether the facing is on the front. Both facings arrive in the
  // order they were added, with their side, thickness and joined material name.
  auto front = std::make_unique<TPlastik>(true);
  front->Mpl = std::make_unique<draw2d::TMaterial>("Пластик", 2, 1200, 0.8, "P");
  auto back = std::make_unique<TPlastik>(false);
  back->Mpl = std::make_unique<draw2d::TMaterial>("Плёнка", 1, 0, 0.5, "");
  b->OblPlastik.Add(std::move(front));
  b->OblPlastik.Add(std::move(back));
  ASSERT_TRUE(Imp.Convert(Layer, DS.Model()));
  auto* p = dynamic_cast<TFurnPanel*>(Imp.FindPanel3D(b));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->Butts()->Count(), 3);
  const TFurnButt* e2 = p->Butts()->FindButt(2);
  ASSERT_NE(e2, nullptr);
  EXPECT_TRUE(e2->ClipPanel());
  EXPECT_EQ(e2->Material(), "Кромка");
  EXPECT_EQ(e2->Thickness(), 2);
  EXPECT_EQ(e2->Overhung(), 1.5);
  EXPECT_EQ(e2->Allowance(), 0.5);
  EXPECT_EQ(e2->CutIndex(), 3);
  EXPECT_EQ(e2->Sign(), "К1");
  EXPECT_EQ(e2->ButtType(), fbtTape);
  ASSERT_NE(p->Butts()->FindButt(1), nullptr);
  EXPECT_EQ(p->Butts()->FindButt(1)->CutIndex(), -1);
  EXPECT_EQ(p->Butts()->FindButt(0), nullptr); // a NUL in its text
  // An out-of-range cut index is not rounded into a number.
  ASSERT_NE(p->Butts()->FindButt(3), nullptr);
  EXPECT_EQ(p->Butts()->FindButt(3)->CutIndex(), -1);
  EXPECT_EQ(p->Butts()->FindButt(3)->ButtType(), fbtSheet);

  ASSERT_EQ(p->Plastics()->Count(), 2);
  EXPECT_EQ(p->Plastics()->Plastics(0)->Side(), fpfFront);
  EXPECT_EQ(p->Plastics()->Plastics(0)->Thickness(), 0.8);
  EXPECT_EQ(p->Plastics()->Plastics(0)->MaterialWidth(), 1200);
  EXPECT_EQ(p->Plastics()->Plastics(0)->Material(), std::string("Пластик") + char(13) + "P");
  EXPECT_EQ(p->Plastics()->Plastics(1)->Side(), fpfBack);
  EXPECT_EQ(p->Plastics()->Plastics(1)->Thickness(), 0.5);
}

// Five grooves on a panel 16 thick, with a front facing of 0.8 and a back facing of 0.5. Filenka
// decides the result: 0 makes a cut in the panel, 1 makes a separate body swept along the line,
// and 2 makes nothing. Hence three cuts and one body.
TEST_F(OrvelToFurn, GroovesByKind) {
  TBlockM* b = static_cast<TBlockM*>(Layer.Add(Panel(3)));
  for (bool speredi : {true, false}) {
    auto pl = std::make_unique<TPlastik>(speredi);
    pl->Mpl = std::make_unique<draw2d::TMaterial>("Пластик", 1, 0, speredi ? 0.8 : 0.5, "");
    b->OblPlastik.Add(std::move(pl));
  }
  // Builds a groove 4 wide and 8 deep with an offset of 1. OBSL holds the path, one line across
  // the panel at height 50, and OBLFR holds a section, of which the body test below uses the
  // position.
  auto groove = [&](int32_t filenka, bool speredi, int32_t kind, const std::string& name) {
    auto g = std::make_unique<TPazPanel>();
    g->Filenka = filenka;
    g->Param.tipPz = kind;
    g->Param.Width = 4;
    g->Param.Glubina = 8;
    g->Param.Otstup = 1;
    g->Param.Speredi = speredi;
    g->Param.ImjP = name;
    g->Param.Obozn = "П-" + name;
    NewLin(g->OBSL.get(), TPColor{}, 1, 0, 0, -1, LIN{0, 50, 600, 50});
    NewLin(g->OBLFR.get(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 4, 0});
    b->OblPaz.Add(std::move(g));
  };
  groove(0, false, 4, "Паз задний");
  groove(0, true, 4, "Паз передний");
  groove(0, false, 3, "Четверть");
  groove(1, true, 4, "Филёнка");
  groove(2, true, 4, "Ничего");
  ASSERT_TRUE(Imp.Convert(Layer, DS.Model()));
  auto* p = dynamic_cast<TFurnPanel*>(Imp.FindPanel3D(b));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->Cuts()->Count(), 3);
  struct TBox {
    double x1, y1, x2, y2;
  };
  // Back groove: 4 wide about the path, from the outer face at -0.5 to -0.5 + 8 = 7.5. Front
  // groove: from 16 + 0.8 = 16.8 down to 8.8. Kind 3 swaps the sides: the depth of 8 lies across
  // the path as -4 to 4, and the width of 4 starts 1 above the outer face, at 0.5, and ends at
  // 4.5.
  const TBox boxes[] = {{-2, -0.5, 2, 7.5}, {-2, 8.8, 2, 16.8}, {-4, 0.5, 4, 4.5}};
  for (int32_t i = 0; i < 3; ++i) {
    TFurnCut* cut = p->Cuts()->Cuts(i);
    EXPECT_EQ(cut->Sign(), "П-" + cut->Name());
    // A cut takes the material of its panel, as does the separate body.
    EXPECT_EQ(cut->Material(), "ДСП");
    T2DPoint lo, hi;
    cut->Contour()->Gabarits(lo, hi);
    EXPECT_NEAR(lo.x, boxes[i].x1, 1e-9) << i;
    EXPECT_NEAR(lo.y, boxes[i].y1, 1e-9) << i;
    EXPECT_NEAR(hi.x, boxes[i].x2, 1e-9) << i;
    EXPECT_NEAR(hi.y, boxes[i].y2, 1e-9) << i;
    EXPECT_EQ(cut->Trajectory()->Count(), 1);
  }
  EXPECT_EQ(p->Cuts()->Cuts(0)->Name(), "Паз задний");
  auto bodies = All<T2DTrajectoryBody>();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]->Name(), "Филёнка");
  EXPECT_EQ(bodies[0]->MaterialName(), "ДСП");
  T2DPoint lo, hi;
  bodies[0]->Contour2D().Gabarits(lo, hi);
  EXPECT_NEAR(lo.y, 16, 1e-9); // a front section moved by the thickness
}

// One layer holds four assemblies, a block, a furniture item and a light. They are compared by
// position in the model, so the order of the Add calls matters.
TEST_F(OrvelToFurn, AssembliesBlocksItemsAndLights) {
  // Makes an assembly holding one panel. Parameter 5 selects the animation, and parameter 6 drives
  // the reflection flag that is tested at the end.
  auto sborka = [&](double p5, double p6, const std::string& name) {
    auto s = std::make_unique<TSborkaM>(TPColor{0x112233, false});
    s->imj = name;
    s->DopParamSborka[5].znar = p5;
    s->DopParamSborka[6].znar = p6;
    s->Structur->Add(Panel(3));
    return static_cast<TSborkaM*>(Layer.Add(std::move(s)));
  };
  sborka(3, 0, "Ящик");
  sborka(6, 0, "Дверь");
  sborka(0, 0, "Простая");
  // Far outside the integer range: the value must be treated as no animation, not converted into
  // some arbitrary type.
  sborka(1e300, 0, "Вне");
  auto blk = std::make_unique<TBlock>(TPColor{0, true}, "Блок", false);
  blk->Structur->Add(Panel(3));
  Layer.Add(std::move(blk));
  Layer.Add(std::make_unique<TOvFurniture>(1, 0, 2));
  // Add has taken ownership of the item, so it is reached again through the last element of the
  // layer.
  static_cast<TOvFurniture*>(Layer.Last())->imjf = "Петля";
  auto light = std::make_unique<TOvLight>();
  light->Name = "Лампа";
  light->LightStyle = 0;
  light->PosX = 1, light->PosY = 2, light->PosZ = 3;
  light->DirX = 0, light->DirY = 0, light->DirZ = -1;
  Layer.Add(std::move(light));
  ASSERT_TRUE(Imp.Convert(Layer, DS.Model()));
  EXPECT_FALSE(Imp.AllowedReflection());
  TModel3D* m = DS.Model();
  // Seven elements were added but the model has six children, because the furniture item follows a
  // block and is placed inside it.
  ASSERT_EQ(m->Count(), 6);
  auto* a0 = dynamic_cast<TFurnAsm*>(m->Objects(0));
  ASSERT_NE(a0, nullptr);
  EXPECT_EQ(a0->Name(), "Ящик");
  EXPECT_EQ(a0->AnimType(), fatFurnSupport);
  EXPECT_EQ(a0->Color(), 0x112233u);
  EXPECT_EQ(All<TFurnPanel>(a0).size(), 1u);
  // Value 6 makes a TFurnBlock with a right-hand door animation, whereas 3, 0 and the out-of-range
  // value make a TFurnAsm.
  auto* a1 = dynamic_cast<TFurnBlock*>(m->Objects(1));
  ASSERT_NE(a1, nullptr);
  EXPECT_EQ(a1->AnimType(), fatDoorRight);
  auto* a2 = dynamic_cast<TFurnAsm*>(m->Objects(2));
  ASSERT_NE(a2, nullptr);
  EXPECT_EQ(a2->AnimType(), fatNone);
  auto* a3 = dynamic_cast<TFurnAsm*>(m->Objects(3));
  ASSERT_NE(a3, nullptr);
  EXPECT_EQ(a3->AnimType(), fatNone);
  auto* b4 = dynamic_cast<TFurnBlock*>(m->Objects(4));
  ASSERT_NE(b4, nullptr);
  EXPECT_EQ(b4->Name(), "Блок");
  // The block's colour was created with its second field true, and such a colour arrives as clNone
  // instead of black.
  EXPECT_EQ(b4->Color(), clNone);
  // The item goes into the current block, which is no assembly.
  ASSERT_EQ(b4->Count(), 2);
  auto* item = dynamic_cast<TFurnAsm*>(b4->Objects(1));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), "Петля");
  auto* ls = dynamic_cast<TLightSource*>(m->Objects(5));
  ASSERT_NE(ls, nullptr);
  EXPECT_EQ(ls->Name(), "Лампа");
  EXPECT_EQ(ls->LightStyle(), lsSpot);
  EXPECT_EQ(ls->Position().x, 1);
  EXPECT_EQ(ls->Position().z, 3);
  EXPECT_NEAR(ls->Direction().z, -1, 1e-9);

  // Either value must raise the flag. A new importer per value is needed, since a flag left from
  // the first pass would hide a failure in the second.
  for (double p6 : {1.0, 2.0}) {
    TLDWImporter imp;
    TOblBufer layer(1);
    auto s = std::make_unique<TSborkaM>(TPColor{});
    s->DopParamSborka[6].znar = p6;
    layer.Add(std::move(s));
    TDesigner3D ds;
    imp.Convert(layer, ds.Model());
    EXPECT_TRUE(imp.AllowedReflection()) << p6;
  }
}

// ---- fasteners ----

class OrvelToFurnFasteners : public OrvelToFurn {
protected:
  // Two panels at right angles: a horizontal one and a vertical one.
  void SetUp() override {
    // The base part has to run first, as it prepares the global state that the panels are built
    // on. The panel numbers 1 and 2 keep the two apart.
    OrvelToFurn::SetUp();
    A = static_cast<TBlockM*>(Layer.Add(Panel(2, {0, 0, 0})));
    A->NomerPanel = 1;
    B = static_cast<TBlockM*>(Layer.Add(Panel(1, {0, 0, 0})));
    B->NomerPanel = 2;
  }
  // A fastener of the number on the panel, joining the panels.
  static TKrepeg& Fastener(TBlockM* on, int32_t nom, int32_t tipIz, int32_t tipkr, const std::string& text,
                           std::vector<double> params, std::vector<TBlockM*> panels) {
    // A joint is described twice, once on each panel with the same number, and each record lists
    // its own panel first. Most tests below therefore call this in pairs. MasCount is taken from
    // the vector, so the two cannot disagree.
    auto k = std::make_unique<TKrepeg>(nom, tipIz);
    k->Tipkr = tipkr;
    k->txt = text;
    k->MasParamKr = std::move(params);
    k->MasCount = static_cast<int32_t>(k->MasParamKr.size());
    k->tp2 = {100, 100};
    for (TBlockM* p : panels)
      k->MasP.push_back(p);
    k->MasOtw.AddO({100, 100}, false, tipkr, 0, text, true, false, 10, 5);
    return on->OblKrepPanel.Add(std::move(k));
  }
  std::vector<TFastener*> Named(const std::string& name) {
    std::vector<TFastener*> out;
    for (TFastener* f : All<TFastener>())
      if (f->Name() == name) out.push_back(f);
    return out;
  }

  TBlockM* A = nullptr;
  TBlockM* B = nullptr;
};

// Four records sharing text and kind give four fasteners but one cached model, although one pair
// differs by 0.0005 in a parameter. A difference of 0.002 makes a second model, so the comparison
// tolerance lies between these two.
TEST_F(OrvelToFurnFasteners, ScrewModelsAreCachedByTextKindAndParameters) {
  const std::vector<double> p = {4, 30, 0, 0};
  std::vector<double> near = p, far = p;
  near[1] += 0.0005;
  far[1] += 0.002;
  Fastener(A, 1, 1, 2, "Конфирмат", p, {A, B});
  Fastener(B, 1, 1, 2, "Конфирмат", p, {B, A});
  Fastener(A, 2, 1, 2, "Конфирмат", near, {A, B});
  Fastener(B, 2, 1, 2, "Конфирмат", near, {B, A});
  ASSERT_TRUE(Imp.Convert(Layer, DS.Model()));
  EXPECT_EQ(Imp.FastCache().Count(), 1);
  EXPECT_EQ(Named("Конфирмат").size(), 4u);
  for (TFastener* f : Named("Конфирмат"))
    EXPECT_EQ(f->DatumMode(), fdmFaceButt);

  TDesigner3D ds;
  // A second importer starts with an empty cache; with the first one, the count would include the
  // model cached above.
  TLDWImporter imp;
  TOblBufer layer(1);
  TBlockM* a = static_cast<TBlockM*>(layer.Add(Panel(2)));
  TBlockM* b = static_cast<TBlockM*>(layer.Add(Panel(1)));
  Fastener(a, 1, 1, 2, "Конфирмат", p, {a, b});
  Fastener(b, 1, 1, 2, "Конфирмат", p, {b, a});
  Fastener(a, 2, 1, 2, "Конфирмат", far, {a, b});
  Fastener(b, 2, 1, 2, "Конфирмат", far, {b, a});
  ASSERT_TRUE(imp.Convert(layer, ds.Model()));
  EXPECT_EQ(imp.FastCache().Count(), 2);
}

// The numbers 1 and 7 differ, so neither record finds its counterpart on the other panel. Both are
// left out and the conversion still succeeds.
TEST_F(OrvelToFurnFasteners, ScrewWithoutPartnerIsSkipped) {
  Fastener(A, 1, 1, 2, "Винт", {4, 30, 0, 0}, {A, B});
  Fastener(B, 7, 1, 2, "Винт", {4, 30, 0, 0}, {B, A});
  ASSERT_TRUE(Imp.Convert(Layer, DS.Model()));
  EXPECT_TRUE(Named("Винт").empty());
}

// A hole needs one panel and no counterpart. The last two records share kind 9 and parameters and
// differ in number and text, yet one counts for the estimate and the other does not. So the text
// decides: the two that begin with "Отв." are left out of the estimate.
TEST_F(OrvelToFurnFasteners, HolesAndTheirEstimateFlag) {
  Fastener(A, 1, 1, 8, "Отв.сквозные(5мм)", {5, 0}, {A});
  Fastener(A, 2, 1, 9, "Отверстие", {5, 10}, {A});
  Fastener(A, 3, 1, 9, "Отв. глухое", {5, 10}, {A});
  ASSERT_TRUE(Imp.Convert(Layer, DS.Model()));
  ASSERT_EQ(Named("Отв.сквозные(5мм)").size(), 1u);
  EXPECT_FALSE(Named("Отв.сквозные(5мм)")[0]->ForEstimate());
  EXPECT_EQ(Named("Отв.сквозные(5мм)")[0]->DatumMode(), fdmFace);
  ASSERT_EQ(Named("Отверстие").size(), 1u);
  EXPECT_TRUE(Named("Отверстие")[0]->ForEstimate());
  EXPECT_EQ(Named("Отверстие")[0]->HoleCount(), 1);
  EXPECT_EQ(Named("Отверстие")[0]->Holes()[0]->Diameter(), 5);
  ASSERT_EQ(Named("Отв. глухое").size(), 1u);
  EXPECT_FALSE(Named("Отв. глухое")[0]->ForEstimate());
}

// Parallel panels have no meeting edge to place a joint on. The minifix is still created on both
// panels, without holes and with the default transform, while the corner creates nothing.
TEST_F(OrvelToFurnFasteners, MinifixBetweenParallelPanelsStaysUnplaced) {
  TDesigner3D ds;
  TLDWImporter imp;
  TOblBufer layer(1);
  TBlockM* a = static_cast<TBlockM*>(layer.Add(Panel(3, {0, 0, 0})));
  TBlockM* b = static_cast<TBlockM*>(layer.Add(Panel(3, {0, 0, 100})));
  Fastener(a, 1, 1, 7, "Минификс", {15, 34, 0, 0, 0, 0, 0}, {a, b});
  Fastener(b, 1, 1, 7, "Минификс", {15, 34, 0, 0, 0, 0, 0}, {b, a});
  Fastener(a, 2, 1, 1, "Уголок", {1}, {a, b});
  Fastener(b, 2, 1, 1, "Уголок", {1}, {b, a});
  ASSERT_TRUE(imp.Convert(layer, ds.Model()));
  TList3D found;
  ds.Model()->FindObjects<TFastener>(found);
  // Counting guards against a loop that passes because no minifix was found at all.
  int32_t minifixes = 0;
  for (TObject3D* o : found) {
    auto* f = static_cast<TFastener*>(o);
    EXPECT_NE(f->Name(), "Уголок"); // a corner between parallel faces makes nothing
    if (f->Name() != "Минификс") continue;
    ++minifixes;
    EXPECT_EQ(f->HoleCount(), 0);
    EXPECT_TRUE(f->IsDefaultTransform());
    EXPECT_EQ(f->ParamType(), pftMiniFix);
  }
  EXPECT_EQ(minifixes, 2);
}

// The counterpart of the parallel case: the fixture's panels are at right angles, so the same
// records now yield two holes and a face-to-face datum.
TEST_F(OrvelToFurnFasteners, MinifixBetweenMeetingPanelsGetsHoles) {
  Fastener(A, 1, 1, 7, "Минификс", {15, 34, 0, 0, 0, 0, 0}, {A, B});
  Fastener(B, 1, 1, 7, "Минификс", {15, 34, 0, 0, 0, 0, 0}, {B, A});
  ASSERT_TRUE(Imp.Convert(Layer, DS.Model()));
  auto m = Named("Минификс");
  ASSERT_EQ(m.size(), 2u);
  // Two holes are expected although the record lists one in MasOtw.
  EXPECT_EQ(m[0]->HoleCount(), 2);
  EXPECT_EQ(m[0]->DatumMode(), fdmFaceFace);
}

// ---- the estimate ----

TEST_F(OrvelToFurn, EstimateBecomesXml) {
  auto doc = NewOknObl();
  // The estimates live in layer 1 of sheet 0, apart from the view whose panels are converted.
  TOblBufer* est = doc->Items(0)->Items(1);
  // Two estimates are present. The XML must describe the second, as the product name shows.
  auto first = std::make_unique<TSmeta>();
  first->ImjIzd = "Первая";
  est->Add(std::move(first));
  auto s = std::make_unique<TSmeta>();
  s->Kf = 1.2;
  s->KolZak = 2;
  s->ImjIzd = "Шкаф";
  s->ImjZak = "Заказ";
  auto m = std::make_unique<TSmetaMaterialData>();
  m->imj = "ДСП";
  // The counted and the hand-entered quantity add up: 2 + 1 = 3, which is CountByRounding.
  // Multiplied by 1.5 and by the price 10 it gives PriceEstimate 45.
  m->Kol = 2, m->KolHand = 1, m->Kf = 1.5, m->Cena = 10;
  s->Material.push_back(std::move(m));
  auto o = std::make_unique<TSmetaOperationData>();
  o->imj = "Распил";
  o->imjM = "Раскрой";
  // (3 + 1) * 2.5 = 10 is PriceEstimate; multiplied by the estimate's coefficient 1.2 it gives the
  // labour figure 12.
  o->Kol = 3, o->KolHand = 1, o->Cena = 2.5;
  s->Operacij.push_back(std::move(o));
  auto c = std::make_unique<TSmetaOperationData>();
  c->imj = "Доставка";
  c->Cena = 150;
  c->FF = "F1";
  s->DopZatrat.push_back(std::move(c));
  est->Add(std::move(s));
  doc->Items(1)->Items(1)->Add(Panel(3));
  ASSERT_TRUE(Imp.Convert(*doc, DS.Model()));

  // The data is parsed again rather than compared as text, so that the test does not depend on
  // formatting. The order of the four sections is checked as well.
  TNativeXml xml;
  xml.ReadFromString(Imp.EstimateData());
  TXmlNode root = xml.Root();
  EXPECT_EQ(root.Name(), "Estimate");
  ASSERT_EQ(root.NodeCount(), 4);
  EXPECT_EQ(root.Nodes(0).Name(), "Article");
  EXPECT_EQ(root.Nodes(1).Name(), "Materials");
  EXPECT_EQ(root.Nodes(2).Name(), "Operations");
  EXPECT_EQ(root.Nodes(3).Name(), "Costs");
  EXPECT_EQ(root.Nodes(0).ReadString("ProductName"), "Шкаф");
  EXPECT_EQ(root.Nodes(0).ReadInteger("OrderCount"), 2);
  TXmlNode mat = root.Nodes(1).NodeByName("Material");
  EXPECT_DOUBLE_EQ(mat.ReadFloat("PriceEstimate"), 45);
  EXPECT_DOUBLE_EQ(mat.ReadFloat("CountByRounding"), 3);
  TXmlNode op = root.Nodes(2).NodeByName("Operation");
  EXPECT_DOUBLE_EQ(op.ReadFloat("Coef"), 1.2);
  EXPECT_DOUBLE_EQ(op.ReadFloat("LabourRatio"), 12);
  EXPECT_DOUBLE_EQ(op.ReadFloat("LabourRatioRounding"), 12);
  EXPECT_DOUBLE_EQ(op.ReadFloat("PriceEstimate"), 10);
  EXPECT_EQ(op.ReadString("ParentGroupName"), "Раскрой");
  TXmlNode cost = root.Nodes(3).NodeByName("Cost");
  // A cost has a single amount, which is repeated under all four price keys.
  for (const char* key : {"PriceEstimate", "PriceRounding", "PriceRoundMaterial", "PriceRoundOperation"})
    EXPECT_DOUBLE_EQ(cost.ReadFloat(key), 150) << key;
  EXPECT_EQ(cost.ReadString("Function"), "F1");

  // A document without an estimate leaves none from the conversion before.
  auto plain = NewOknObl();
  plain->Items(1)->Items(1)->Add(Panel(3));
  TDesigner3D ds;
  // The same importer is used on purpose: the estimate of the earlier document must be gone after
  // this call.
  ASSERT_TRUE(Imp.Convert(*plain, ds.Model()));
  EXPECT_TRUE(Imp.EstimateData().empty());
}

} // namespace
} // namespace orv::test
