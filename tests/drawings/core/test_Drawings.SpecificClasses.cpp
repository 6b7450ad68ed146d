#include "drawings/core/Drawings.SpecificClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <unistd.h>

#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "view3d/ObjPropertyClasses.h"

using namespace orv;

namespace {

// Panels are created with CreateOwned on the model of ds, so tests hold plain pointers to them and
// never free them.
class SpecifItems : public ::testing::Test {
protected:
  // The default panel is 600 x 400 x 16, and the sizes expected in the tests below derive from
  // these numbers. Contour and thickness are set before Build. Texture, bands and facings are
  // mostly added afterwards, and AddObject still picks them up.
  TFurnPanel* Panel(const std::string& name, const std::string& pos, double w = 600, double h = 400) {
    TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
    p->SetName(name);
    p->SetArtPos(pos);
    p->MakeRectangleContour(w, h);
    p->SetThickness(16);
    p->Build();
    return p;
  }
  // elem is the index of the contour element the band lies on, so it depends on the order in which
  // the contour was drawn. The material doubles as the sign. The type matters to the list: sheet
  // bands get items of their own by default, tape bands do not.
  static TFurnButt* Band(TFurnPanel* p, int elem, const std::string& material, TFurnButtType type = fbtSheet) {
    TFurnButt* b = p->Butts()->Add();
    b->SetElemIndex(elem);
    b->SetMaterial(material);
    b->SetSign(material);
    b->SetButtType(type);
    return b;
  }
  TDesigner3D ds;
};

// Records the turns and mirrors handed to the item's data.
struct RecordingData : ISpecifData {
  // The log belongs to the test and must outlive every item that holds this data.
  std::vector<std::pair<TSpecifSortAxis, double>>* Calls;
  explicit RecordingData(std::vector<std::pair<TSpecifSortAxis, double>>* calls) : Calls(calls) {}
  void Transform(TSpecifSortAxis axis, double angle) override { Calls->emplace_back(axis, angle); }
  // A clone writes to the same log, so calls are recorded whether the item keeps the object it was
  // given or a copy.
  std::shared_ptr<ISpecifData> Clone() const override { return std::make_shared<RecordingData>(Calls); }
  void Assign(const ISpecifData&) override {}
};

// Positions in list order, so that a whole ordering can be compared with one equality.
std::vector<std::string> Positions(const TSpecifObjList& list) {
  std::vector<std::string> r;
  for (int i = 0; i < list.Count(); ++i)
    r.push_back(list.Items(i).Position());
  return r;
}

} // namespace

// The third argument of AddObject chooses the key an existing item is looked up by: false for the
// name, true for the position.
TEST_F(SpecifItems, GroupingByNameAndByPosition) {
  TSpecifObjList list;
  ASSERT_NE(list.AddObject(Panel("Полка", "4"), 1, false), nullptr);
  // Same name, other position: the panel joins the first item. As 4 and 9 disagree, the shared
  // position is emptied.
  TCustomSpecifObj* shelf = list.AddObject(Panel("Полка", "9"), 1, false);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(shelf, &list.Items(0));
  EXPECT_EQ(shelf->Count(), 2);
  EXPECT_EQ(shelf->Position(), "");
  // The emptied position is what a later lookup by position sees.
  TCustomSpecifObj* other = list.AddObject(Panel("Другая", "4"), 1, true);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(other, &list.Items(1));

  TSpecifObjList byPos;
  byPos.AddObject(Panel("Дно", "6"), 1, true);
  TCustomSpecifObj* item = byPos.AddObject(Panel("Крышка", "6"), 1, true);
  ASSERT_EQ(byPos.Count(), 1);
  // The merged item keeps the name of the first panel added, although the second was called
  // differently.
  EXPECT_EQ(item->Name(), "Дно");
  EXPECT_EQ(item->Count(), 2);
  EXPECT_EQ(item->Position(), "6");
  EXPECT_EQ(item->ObjType(), otPanel);
  EXPECT_NO_THROW(item->AsPanel());
  EXPECT_NO_THROW(item->AsObject3D());
  EXPECT_THROW(item->AsFastener(), EInvalidCast);
  EXPECT_THROW(item->AsPlstic(), EInvalidCast);

  // A count given on the first addition; a second adds one whatever it is.
  TSpecifObjList counted;
  counted.AddObject(Panel("Бок", "1"), 5, false);
  EXPECT_EQ(counted.AddObject(Panel("Бок", "1"), 7, false)->Count(), 6);
}

TEST_F(SpecifItems, KindsChosenByClass) {
  TSpecifObjList list;
  auto sphere = TSphere3D::Create(&ds);
  // A plain sphere is no specification object: the result is null and the list stays empty, so a
  // caller must test the pointer before using it.
  EXPECT_EQ(list.AddObject(sphere.get(), 1, false), nullptr);
  EXPECT_EQ(list.Count(), 0);

  auto assembly = TFurnAsm::Create(&ds);
  assembly->SetName("Ящик");
  TCustomSpecifObj* a = list.AddObject(assembly.get(), 1, false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ObjType(), otAssembly);
  // For an assembly, and for the fastener below, the material column is filled from the object's
  // name.
  EXPECT_EQ(a->Material(), "Ящик");

  auto screw = TFastener::Create(&ds);
  screw->SetName("Винт");
  TCustomSpecifObj* f = list.AddObject(screw.get(), 1, false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ObjType(), otFastener);
  EXPECT_EQ(f->Material(), "Винт");
}

// The thickness of 120 given to the body must arrive in all three widths of the item. It is
// neither a contour side, 50 or 30, nor the material width.
TEST_F(SpecifItems, ExtrusionBodyGivesItsRealHeightAsWidth) {
  TExtrusionBody* body = TExtrusionBody::CreateOwned(ds.Model());
  auto contour = std::make_unique<T2DElemList>();
  contour->AddRectangle(0, 0, 50, 30);
  body->SetContour(std::move(contour));
  body->SetThickness(120);
  body->SetName("Брус");
  // Differs from the thickness on purpose: a width taken from here would be 18 and fail the check
  // against 120.
  body->SetMaterialWidth(18);
  body->Build();
  TSpecifObjList list;
  TCustomSpecifObj* item = list.AddObject(body, 2, false);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ObjType(), otObject3D);
  EXPECT_THROW(item->AsCustomPanel(), EInvalidCast);
  EXPECT_EQ(item->MaterialType(), 2);
  EXPECT_EQ(item->Count(), 2);
  const TSpecifObject3D& o = item->AsObject3D();
  for (double w : {o.GabRaspilWidth, o.GabDetailNotKromkaWidth, o.GabDetailWidth})
    EXPECT_NEAR(w, 120, 1e-6);
}

TEST_F(SpecifItems, FastenerKitListsItsElements) {
  auto kit = TFastener::Create(&ds);
  kit->SetName("Набор");
  TXBSNode* elements = kit->GetParams()->NodeNew("Elements");
  for (const char* e : {"A", "B", "A"})
    elements->NodeNew("Elem")->SetAsString(e);
  TSpecifObjList list;
  // Null here does not mean that nothing was added, as it did for the sphere: the kit itself gets
  // no item, but its elements do. A, B, A gives two items with counts 2 and 1.
  EXPECT_EQ(list.AddObject(kit.get(), 1, false), nullptr);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0).Material(), "A");
  EXPECT_EQ(list.Items(0).Count(), 2);
  EXPECT_EQ(list.Items(1).Name(), "B");
  EXPECT_EQ(list.Items(1).Count(), 1);
  // A kit is never looked up by name: a second one adds to the elements.
  EXPECT_EQ(list.AddObject(kit.get(), 1, false), nullptr);
  // Each pass over the kit adds two of A, so 2 + 2 = 4.
  EXPECT_EQ(list.Items(0).Count(), 4);
  EXPECT_EQ(list.Items(0).Position(), "");
}

// The contour fills its 600 x 400 bounds only in part. On the right, element 1 covers 200 of 400,
// and at the largest y element 4 covers 300 of 600. Those two sides cannot be described by one
// band and refer to the drawing instead. The left and the smallest-y sides are full straight edges
// without a band, hence lftNo.
TEST_F(SpecifItems, BandsOfAnLShapedPanel) {
  TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
  T2DElemList c;
  c.AddLine(0, 0, 600, 0);
  c.AddLine(600, 0, 600, 200);
  c.AddLine(600, 200, 300, 200);
  c.AddLine(300, 200, 300, 400);
  c.AddLine(300, 400, 0, 400);
  c.AddLine(0, 400, 0, 0);
  p->SetContour(c);
  p->SetThickness(16);
  p->SetTextureOrientation(ftoHorizontal);
  Band(p, 1, "Кромка");
  p->Build();
  TSpecifObjList list;
  TSpecifCustomPanel& item = list.AddObject(p, 1, false)->AsCustomPanel();
  EXPECT_EQ(item.ButtsLeft.ListFillType, TSpecifButtList::lftNo);
  EXPECT_EQ(item.ButtsTop.ListFillType, TSpecifButtList::lftNo); // the min-y side
  EXPECT_EQ(item.ButtsLeft.Count(), 0);
  EXPECT_EQ(item.ButtsTop.Count(), 0);
  for (TSpecifButtList* side : {&item.ButtsRight, &item.ButtsBottom}) {
    EXPECT_EQ(side->ListFillType, TSpecifButtList::lftViewDrawing);
    ASSERT_EQ(side->Count(), 1);
    // Tag 0 marks the entry that refers to the drawing; a real band carries -1.
    EXPECT_EQ(side->GetItem(0).Tag(), 0);
    EXPECT_FALSE(side->GetItem(0).OnSide);
  }
  // The band on element 1 does not run along a whole side, so it is kept here with its own length,
  // from y = 0 to y = 200.
  ASSERT_EQ(item.ButtsOther.Count(), 1);
  EXPECT_FALSE(item.ButtsOther.GetItem(0).OnSide);
  EXPECT_DOUBLE_EQ(item.ButtsOther.GetItem(0).Length, 200);
  EXPECT_EQ(item.ButtsOther.GetItem(0).MaterialIndex, -1);
  EXPECT_FALSE(item.IsRotated);
}

TEST_F(SpecifItems, RectangleBandsGoToTheirSides) {
  // Elements of MakeRectangleContour run from the bottom edge counter-
  // clockwise: bottom, right, top, left.
  TFurnPanel* p = Panel("Полка", "1");
  p->SetTextureOrientation(ftoHorizontal);
  const char* names[] = {"Низ", "Право", "Верх", "Лево"};
  for (int i = 0; i < 4; ++i)
    Band(p, i, names[i]);
  TSpecifObjList list;
  TSpecifCustomPanel& item = list.AddObject(p, 1, false)->AsCustomPanel();
  // Returns a question mark unless the side holds exactly one band, so a wrong count shows up as a
  // failed comparison instead of an exception from GetItem.
  auto only = [](const TSpecifButtList& l) {
    EXPECT_EQ(l.ListFillType, TSpecifButtList::lftYes);
    return l.Count() == 1 ? l.GetItem(0).Material() : std::string("?");
  };
  // Top means the side of smallest y, so the band on element 0, drawn along y = 0, lands in
  // ButtsTop and the opposite one in ButtsBottom.
  EXPECT_EQ(only(item.ButtsTop), "Низ");
  EXPECT_EQ(only(item.ButtsBottom), "Верх");
  EXPECT_EQ(only(item.ButtsRight), "Право");
  EXPECT_EQ(only(item.ButtsLeft), "Лево");
  EXPECT_TRUE(item.ButtsTop.GetItem(0).OnSide);
  EXPECT_DOUBLE_EQ(item.ButtsTop.GetItem(0).Length, 600);
  EXPECT_EQ(item.ButtsOther.Count(), 0);
}

// A second closed contour sends all four sides to the drawing, even though the outer band covers a
// complete side. Neither band is listed in ButtsOther, unlike the band of the L-shaped panel.
TEST_F(SpecifItems, BandsOnTwoClosedContoursAreReadFromTheDrawing) {
  TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
  T2DElemList c;
  c.AddRectangle(0, 0, 600, 400);
  c.AddRectangle(100, 100, 200, 200);
  p->SetContour(c);
  p->SetThickness(16);
  Band(p, 0, "Наружная");
  Band(p, 5, "Внутренняя");
  TSpecifObjList list;
  TSpecifCustomPanel& item = list.AddObject(p, 1, false)->AsCustomPanel();
  for (TSpecifButtList* side : {&item.ButtsLeft, &item.ButtsRight, &item.ButtsTop, &item.ButtsBottom}) {
    EXPECT_EQ(side->ListFillType, TSpecifButtList::lftViewDrawing);
    ASSERT_EQ(side->Count(), 1);
    EXPECT_FALSE(side->GetItem(0).OnSide);
  }
  EXPECT_EQ(item.ButtsOther.Count(), 0);
}

// An item is stored with its texture horizontal, so a vertical one makes it turn by a quarter: 600
// x 400 becomes 400 x 600 and the bands move along with the sides.
TEST_F(SpecifItems, VerticalTextureTurnsTheItem) {
  TFurnPanel* p = Panel("Дверь", "2");
  p->SetTextureOrientation(ftoVertical);
  Band(p, 3, "Лево"); // the left side, x = 0
  TSpecifObjList list;
  TSpecifCustomPanel& item = list.AddObject(p, 1, false)->AsCustomPanel();
  EXPECT_TRUE(item.IsRotated);
  EXPECT_EQ(item.TextureOrientation, ftoHorizontal);
  EXPECT_NEAR(item.GabRaspilWidth, 400, 1e-6);
  EXPECT_NEAR(item.GabRaspilHeight, 600, 1e-6);
  EXPECT_NEAR(item.GabDetailWidth, 400, 1e-6);
  EXPECT_NEAR(item.Thickness, 16, 1e-9);
  ASSERT_EQ(item.ButtsTop.Count(), 1);
  EXPECT_EQ(item.ButtsTop.GetItem(0).Material(), "Лево");
  // After the turn the left side holds what was the largest-y side, and that one had no band.
  EXPECT_EQ(item.ButtsLeft.ListFillType, TSpecifButtList::lftNo);
}

// RotateData(false) moves left to top, top to right, right to bottom and bottom to left. It also
// swaps the sizes, toggles IsRotated, changes the texture direction and passes a turn of +π/2 to
// the data. RotateData(true) undoes the move with -π/2.
TEST(SpecifPanelTurns, SidesTurnAndMirrorWithTheirData) {
  std::vector<std::pair<TSpecifSortAxis, double>> calls;
  TSpecifPanel item;
  item.Data = std::make_shared<RecordingData>(&calls);
  const char* names[] = {"L", "R", "T", "B"};
  TSpecifButtList* sides[] = {&item.ButtsLeft, &item.ButtsRight, &item.ButtsTop, &item.ButtsBottom};
  for (int i = 0; i < 4; ++i) {
    auto b = std::make_unique<TSpecifButt>();
    b->SetMaterial(names[i]);
    sides[i]->Add(std::move(b));
  }
  item.GabRaspilWidth = 600;
  item.GabRaspilHeight = 400;
  item.TextureOrientation = ftoVertical;
  auto at = [](const TSpecifButtList& l) { return l.GetItem(0).Material(); };

  item.RotateData(false);
  EXPECT_EQ(at(item.ButtsTop), "L");
  EXPECT_EQ(at(item.ButtsLeft), "B");
  EXPECT_EQ(at(item.ButtsBottom), "R");
  EXPECT_EQ(at(item.ButtsRight), "T");
  EXPECT_TRUE(item.IsRotated);
  EXPECT_EQ(item.TextureOrientation, ftoHorizontal);
  EXPECT_DOUBLE_EQ(item.GabRaspilWidth, 400);
  item.RotateData(true); // back where it was
  EXPECT_EQ(at(item.ButtsTop), "T");
  EXPECT_EQ(at(item.ButtsLeft), "L");
  EXPECT_FALSE(item.IsRotated);
  // A mirror without an axis is not passed on to the data: the log ends with three calls, two
  // turns and the mirror about y.
  item.MirrorData(ssNone);
  item.MirrorData(ssAxisY);
  // The mirror about y exchanges top and bottom, here T and B, which the second turn had just put
  // back in place.
  EXPECT_EQ(at(item.ButtsTop), "B");
  EXPECT_EQ(at(item.ButtsBottom), "T");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].first, ssNone);
  EXPECT_DOUBLE_EQ(calls[0].second, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(calls[1].second, -std::numbers::pi / 2);
  EXPECT_EQ(calls[2].first, ssAxisY);

  // The copy carries a clone of the data, not the same object.
  TSpecifPanel copy;
  copy.Assign(item);
  ASSERT_NE(copy.Data, nullptr);
  EXPECT_NE(copy.Data, item.Data);
  EXPECT_EQ(at(copy.ButtsTop), "B");
}

TEST_F(SpecifItems, PanelSeenFromItsSideTurnsItsData) {
  // A side panel: local axes global +Y, +Z, +X; its drawing turns by 3π/2
  // and is mirrored about y.
  TFurnPanel* p = Panel("Бок", "3");
  TMatrix4 m = IdentityMatrix;
  const TVector3d axes[] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  // Row r of the matrix holds the global direction of local axis r.
  for (int r = 0; r < 3; ++r) {
    m.M[r][0] = axes[r].x;
    m.M[r][1] = axes[r].y;
    m.M[r][2] = axes[r].z;
  }
  // The placement has to be set before AddObject, which derives the panel type and the turns of
  // the drawing from it.
  p->SetLocalMatrix(m);
  std::vector<std::pair<TSpecifSortAxis, double>> calls;
  TSpecifObjList list;
  TSpecifCustomPanel& item = list.AddObject(p, 1, false, std::make_shared<RecordingData>(&calls))->AsCustomPanel();
  EXPECT_EQ(item.PanelType, ptVertical);
  // Three quarter turns, the mirror, then the turn of the exchange test
  // (no texture, and the turned workpiece is 400 wide and 600 high).
  ASSERT_EQ(calls.size(), 5u);
  // Index 3 is left out because that call is the mirror, checked separately below.
  for (size_t i : {0u, 1u, 2u, 4u}) {
    EXPECT_EQ(calls[i].first, ssNone);
    EXPECT_DOUBLE_EQ(calls[i].second, std::numbers::pi / 2);
  }
  EXPECT_EQ(calls[3].first, ssAxisY);
  EXPECT_TRUE(item.IsRotated);
  // Three quarter turns make 400 x 600 of 600 x 400, and the last turn brings the width back to
  // 600.
  EXPECT_NEAR(item.GabRaspilWidth, 600, 1e-6);
}

// One panel can yield several items: the panel first, then one for each distinct band material or
// facing. Their positions extend the panel's own, with a number in brackets for bands and a letter
// for facings.
TEST_F(SpecifItems, EdgeBandAndFacingSubItems) {
  TFurnPanel* p = Panel("Полка", "5");
  for (int elem : {0, 1}) {
    TFurnButt* b = Band(p, elem, "К1");
    b->SetCutIndex(0);
    b->SetOverhung(2);
  }
  // A tape band gets no item by default, so the count below is 2: the panel and the sheet band.
  Band(p, 2, "Лента", fbtTape);
  p->Build();
  TSpecifObjList list;
  list.AddObject(p, 1, false);
  ASSERT_EQ(list.Count(), 2);
  // Both bands of the same material share one item. Its width is the total length with the
  // overhang of 2 added for each band, 600 + 2 + 400 + 2 = 1004, and its height is the panel
  // thickness.
  TSpecifCustomPanel& band = list.Items(1).AsCustomPanel();
  EXPECT_EQ(band.ObjType(), otKromka);
  EXPECT_EQ(band.Position(), "5(1)");
  EXPECT_EQ(band.Name(), "К1");
  EXPECT_EQ(band.MaterialType(), 1);
  EXPECT_EQ(band.CutCount(), 0);
  for (auto [w, h] : {std::pair{band.GabRaspilWidth, band.GabRaspilHeight},
                      {band.GabDetailNotKromkaWidth, band.GabDetailNotKromkaHeight},
                      {band.GabDetailWidth, band.GabDetailHeight}}) {
    EXPECT_NEAR(w, 1004, 1e-6);
    EXPECT_NEAR(h, 16, 1e-6);
  }

  TSpecifObjList withTape;
  // Must be set before AddObject, since the sub-items are made during that call.
  withTape.MakeButtsTapeObjects = true;
  withTape.AddObject(p, 1, false);
  ASSERT_EQ(withTape.Count(), 3);
  EXPECT_EQ(withTape.Items(2).Position(), "5(2)");
  EXPECT_EQ(withTape.Items(2).MaterialType(), 2);

  TFurnPanel* faced = Panel("Фасад", "8");
  for (int i = 0; i < 2; ++i) {
    TFurnPlastic* f = faced->Plastics()->Add();
    f->SetMaterial("Пластик");
    f->SetTextureOrientation(ftoHorizontal);
    // Front and back facings of equal material and texture fall into one item, so three panels
    // with two facings each count 3 x 2 = 6. The facing of the other material counts 3.
    f->SetSide(i ? fpfBack : fpfFront);
  }
  TFurnPlastic* other = faced->Plastics()->Add();
  other->SetMaterial("Шпон");
  TSpecifObjList facings;
  facings.AddObject(faced, 3, false);
  ASSERT_EQ(facings.Count(), 3);
  EXPECT_EQ(facings.Items(1).ObjType(), otPlastic);
  EXPECT_EQ(facings.Items(1).Position(), "8а");
  EXPECT_EQ(facings.Items(1).Count(), 6);
  EXPECT_EQ(facings.Items(2).Position(), "8б");
  EXPECT_EQ(facings.Items(2).Count(), 3);
  EXPECT_EQ(facings.FindPlastic(*other), &facings.Items(2));
}

TEST(SpecifButtLists, AddWithCompareAndMarkers) {
  TSpecifButtList list;
  TSpecifButt a;
  a.SetMaterial("К");
  a.Length = 100;
  a.OnSide = true;
  list.AddWithCompare(a);
  a.Length = 50;
  // The band equals the listed one in all but length, so the lengths are summed: 100 + 50 = 150.
  // The list keeps its own copy; had it kept a reference to a, the change to 50 would have reached
  // the entry as well.
  list.AddWithCompare(a);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_DOUBLE_EQ(list.GetItem(0).Length, 150);
  list.AddViewDrawingElem();
  list.AddViewDrawingElem(); // one marker only
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.VisibleCountTag(), 1); // the band keeps tag -1
  // Valid indexes end at Count() - 1, and an index equal to the count throws.
  EXPECT_THROW(list.GetItem(2), EListError);
}

TEST(SpecifSorting, KeysAndOrders) {
  struct Row {
    TSpecifSortType key;
    std::vector<std::tuple<std::string, double, int32_t>> items; // position, width, count
    std::vector<std::string> expected;
  };
  // Widths and counts run from large to small, and ties fall back to ascending position. Positions
  // compare as numbers, so 2 comes before 10, while 2 and 02 stay as entered. In the last row the
  // widths differ by 0.0009, below the tolerance of 0.001, so they tie and the position decides; a
  // strict comparison would put the wider item first.
  const std::vector<Row> rows = {
      {sstWidth, {{"3", 400, 1}, {"1", 600, 1}, {"2", 600, 1}}, {"1", "2", "3"}},
      {sstCount, {{"9", 0, 2}, {"4", 0, 5}, {"7", 0, 5}}, {"4", "7", "9"}},
      {sstPosit, {{"10", 0, 1}, {"2", 0, 1}, {"02", 0, 1}}, {"2", "02", "10"}},
      {sstWidth, {{"1", 100, 1}, {"2", 100.0009, 1}}, {"1", "2"}},
  };
  for (const Row& row : rows) {
    TSpecifObjList list;
    for (const auto& [pos, width, count] : row.items) {
      auto item = std::make_unique<TSpecifPanel>();
      item->SetPosition(pos);
      item->GabRaspilWidth = width;
      item->SetCount(count);
      list.Add(std::move(item));
    }
    list.SortList(row.key);
    EXPECT_EQ(Positions(list), row.expected) << row.key;
  }
  // A sizeless item compares equal to everything under the size keys.
  auto panel = std::make_unique<TSpecifPanel>();
  TSpecifFastener fastener;
  EXPECT_EQ(TSpecifObjList::CompareItems(*panel, fastener, sstWidth), 0);
  EXPECT_EQ(TSpecifObjList::CompareItems(*panel, fastener, sstNone), 0);
}

// Position order is not transitive, since two numbers compare by value and mixed text by
// characters. With such a comparison std::sort has undefined behaviour, so any change to SortList
// must keep an algorithm that copes with cycles. The tests ask for a repeatable result that loses
// nothing, not for one particular order.
TEST(SpecifSorting, CyclicPositionsSortTheSameWayEveryTime) {
  // "2" < "10" as numbers, "10" < "1а" and "1а" < "2" as text.
  auto make = [](const std::vector<std::string>& positions) {
    auto list = std::make_unique<TSpecifObjList>();
    for (const std::string& p : positions) {
      auto item = std::make_unique<TCustomSpecifObj>();
      item->SetPosition(p);
      list->Add(std::move(item));
    }
    return list;
  };
  // The temporary lists live until the end of the full expression, so the references from Items(0)
  // hold during the comparison.
  EXPECT_LT(TSpecifObjList::CompareItems(make({"2"})->Items(0), make({"10"})->Items(0), sstPosit), 0);
  EXPECT_LT(TSpecifObjList::CompareItems(make({"10"})->Items(0), make({"1а"})->Items(0), sstPosit), 0);
  EXPECT_LT(TSpecifObjList::CompareItems(make({"1а"})->Items(0), make({"2"})->Items(0), sstPosit), 0);
  std::vector<std::string> positions;
  // Every third position is a plain number, the rest are a remainder with a letter: 18 stays 18,
  // while 4 becomes 4б. Some repeat, as 1 and 35 both give 1а, so the check at the end compares
  // sorted vectors, which also catches a wrong number of repeats.
  for (int i = 0; i < 300; ++i)
    positions.push_back(i % 3 == 0 ? std::to_string(i) : std::to_string(i % 17) + (i % 2 ? "а" : "б"));
  auto first = make(positions);
  first->SortList(sstPosit);
  auto third = make(positions);
  third->SortList(sstPosit);
  EXPECT_EQ(Positions(*first), Positions(*third));
  std::vector<std::string> sorted = Positions(*first), original = positions;
  std::sort(sorted.begin(), sorted.end());
  std::sort(original.begin(), original.end());
  EXPECT_EQ(sorted, original); // nothing lost or doubled
}

TEST(SpecifSorting, SizelessItemsAmongPanelsUnderTheWidthKey) {
  // A fastener equals every panel while the panels are ordered among
  // themselves: no order is consistent with that, yet the sort ends with
  // every item once, the same way each time.
  auto make = [] {
    auto list = std::make_unique<TSpecifObjList>();
    for (int i = 0; i < 200; ++i) {
      std::unique_ptr<TCustomSpecifObj> item;
      if (i % 3 == 0) {
        item = std::make_unique<TSpecifFastener>();
      } else {
        auto panel = std::make_unique<TSpecifPanel>();
        // Neighbouring widths such as 0 and 0.0007, or 0.0007 and 0.0014, tie, but 0 and 0.0014 do
        // not, so even the panels alone have no consistent order.
        panel->GabRaspilWidth = (i * 37) % 11 * 0.0007; // ties within 0.001 chain across values
        item = std::move(panel);
      }
      // Each position is unique, which lets the final comparison reveal an item lost or doubled.
      item->SetPosition(std::to_string(i));
      list->Add(std::move(item));
    }
    return list;
  };
  auto a = make(), b = make();
  a->SortList(sstWidth);
  b->SortList(sstWidth);
  EXPECT_EQ(Positions(*a), Positions(*b));
  std::vector<std::string> sorted = Positions(*a), original = Positions(*make());
  std::sort(sorted.begin(), sorted.end());
  std::sort(original.begin(), original.end());
  EXPECT_EQ(sorted, original);
}

// Counts are 32-bit and must throw rather than wrap. 2147483647 is the largest value, and a failed
// increment leaves it as it was.
TEST(SpecifCounts, CheckedArithmetic) {
  TCustomSpecifObj item;
  item.SetCount(2147483646);
  item.IncCount();
  EXPECT_EQ(item.Count(), 2147483647);
  EXPECT_THROW(item.IncCount(), EIntOverflow);
  EXPECT_EQ(item.Count(), 2147483647);

  TSpecifObjList list;
  // Tripled, the second count would be 2400000000, which does not fit. The first would fit, yet it
  // must stay 2: CountInZakaz changes either the whole list or nothing.
  for (int32_t c : {2, 800000000}) {
    auto i = std::make_unique<TCustomSpecifObj>();
    i->SetCount(c);
    list.Add(std::move(i));
  }
  EXPECT_THROW(list.CountInZakaz(3), EIntOverflow);
  EXPECT_EQ(list.Items(0).Count(), 2); // nothing changed
  list.Items(1).SetCount(715827882);   // 3 × 715827882 = 2147483646 fits
  list.CountInZakaz(3);
  EXPECT_EQ(list.Items(1).Count(), 2147483646);
  EXPECT_EQ(list.Items(0).Count(), 6);
}

class SpecifStrings : public SpecifItems {
protected:
  // Leaves two items in the list, a panel and a plain item of no kind, and returns the list's
  // text. The order matters to the callers, which delete or query items by index.
  std::string ListWithPanel(TSpecifObjList& list) {
    TFurnPanel* p = Panel("Полка", "1");
    p->SetTextureOrientation(ftoHorizontal);
    // Element 3 is the left side, 400 long. As a tape it adds no item of its own, which keeps the
    // count at two.
    Band(p, 3, "Кромка", fbtTape);
    for (const char* name : {"П1", "П2"}) {
      TFurnCut* cut = p->Cuts()->Add();
      cut->SetName(name);
    }
    list.AddObject(p, 1, false);
    auto none = std::make_unique<TCustomSpecifObj>();
    list.Add(std::move(none));
    return list.AsString();
  }
};

TEST_F(SpecifStrings, WrittenReadBackAndCheckedByXmllint) {
  TSpecifObjList list;
  const std::string text = ListWithPanel(list);
  EXPECT_NE(text.find("<SpecifObjList>"), std::string::npos);
  EXPECT_NE(text.find("<ObjType>otPanel</ObjType>"), std::string::npos);
  EXPECT_NE(text.find("<IsRotated>N</IsRotated>"), std::string::npos);
  EXPECT_NE(text.find("<OnSide>Y</OnSide>"), std::string::npos);
  EXPECT_NE(text.find("<MaterialIndex>-1</MaterialIndex>"), std::string::npos);

  TSpecifObjList back;
  back.SetAsString(text);
  ASSERT_EQ(back.Count(), 1); // the otNone item is skipped
  TSpecifCustomPanel& panel = back.Items(0).AsCustomPanel();
  EXPECT_EQ(panel.Cuts, (std::vector<std::string>{"П1", "П2"}));
  ASSERT_EQ(panel.ButtsLeft.Count(), 1);
  EXPECT_DOUBLE_EQ(panel.ButtsLeft.GetItem(0).Length, 400);
  EXPECT_TRUE(panel.ButtsLeft.GetItem(0).OnSide);
  list.Delete(1);
  // With the item of no kind removed from the source, both lists must write identical text, which
  // covers the fields not checked one by one.
  EXPECT_EQ(back.AsString(), list.AsString());

  // Everything above runs without the tool; the skip ends only the remaining checks.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  // The process id keeps parallel runs from sharing a file. The inner block below closes the
  // stream, so the text is fully written before xmllint reads it.
  const std::string file = "specif_" + std::to_string(getpid()) + ".xml";
  { std::ofstream(file, std::ios::binary) << text; }
  // The expression is placed in single quotes for the shell and so must not contain any. Error
  // output is merged in, which makes a failed query visible in the comparison.
  auto query = [&](const std::string& xpath) {
    std::string out;
    FILE* pipe = popen(("xmllint --xpath '" + xpath + "' " + file + " 2>&1").c_str(), "r");
    char buf[256];
    while (pipe && fgets(buf, sizeof buf, pipe))
      out += buf;
    if (pipe) pclose(pipe);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  };
  // The item of no kind is written to the text; it is dropped only on reading.
  EXPECT_EQ(query("count(/SpecifObjList/Obj)"), "2");
  EXPECT_EQ(query("string(/SpecifObjList/Obj[1]/ObjType)"), "otPanel");
  EXPECT_EQ(query("count(/SpecifObjList/Obj[1]/ButtsLeft/Item/MaterialIndex)"), "1");
  EXPECT_EQ(query("count(/SpecifObjList/Obj[1]/ButtsLeft/Item/OnSide)"), "1");
  EXPECT_EQ(query("string(/SpecifObjList/Obj[1]/ButtsLeft/Item/Length)"), "400");
  std::string cuts = query("string(/SpecifObjList/Obj[1]/Cuts)");
  // The cut names are stored in one element, separated by line breaks. Removing carriage returns
  // lets the comparison hold for either style of line end.
  std::erase(cuts, '\r');
  EXPECT_EQ(cuts, "П1\nП2");
  std::remove(file.c_str());
}

TEST_F(SpecifStrings, BadTextKeepsTheList) {
  TSpecifObjList list;
  const std::string text = ListWithPanel(list);
  // The first two texts fail as XML. The third is well formed and fails only on the count, when an
  // item is already being read, so the old contents may be given up only after the whole text has
  // been accepted.
  for (const std::string bad : {std::string("<SpecifObjList><Obj>"), std::string("not xml"),
                                std::string("<SpecifObjList><Obj><ObjType>otPanel</ObjType><Count>x</Count>"
                                            "</Obj></SpecifObjList>")}) {
    EXPECT_THROW(list.SetAsString(bad), Exception) << bad;
    EXPECT_EQ(list.Count(), 2) << bad;
    // Comparing the text shows that the items kept their contents, not just their number.
    EXPECT_EQ(list.AsString(), text);
  }
  // The list is usable after a failure.
  list.SetAsString("<SpecifObjList><Obj><ObjType>otFastener</ObjType><Name>Винт</Name></Obj></SpecifObjList>");
  // A successful read replaces the two earlier items instead of adding to them.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0).AsFastener().Name(), "Винт");
}
