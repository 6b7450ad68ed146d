/*
 * Tests how a drawing finds its working field, picks its scale and draws or places its title
 * block. TTestDrawing replaces the drawing passes and the fit calculation, so MakeDrawing itself
 * runs and leaves in Passes the scale and layout it chose. The fixture wraps one door panel in a
 * TDrawingObj and activates the drawing's document; a test then picks a title block kind and
 * inspects rectangles, the drawer's buffer or the document's views. Scale and block settings live
 * outside the drawing, in Gpr, DrawingSet and ShtampParams, so tests set them before the call.
 */
#include "drawings/Drawings.CustomDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "furniture/FurnPanel.h"

namespace orv {
namespace {

using test::AddCellText;

// A drawing kind that records its passes (scale, first pass, which kind of
// layout) and answers a given fit.
class TTestDrawing : public TCustomDrawing {
public:
  struct TPass {
    double Scale;
    bool First;
    bool InFormat;
  };
  TTestDrawing(TDrawingObj* obj, TFurnArticle* article) : TCustomDrawing(obj), FArticle(article) {}

  // Reads the global scale at the moment of the call, so an entry shows what MakeDrawing had set
  // before starting that pass. The two overrides differ only in InFormat, which tells which layout
  // was asked for.
  void DrawAllWithShtampA4OrUser(bool firstPass) override { Passes.push_back({Gpr().TekMstb, firstPass, true}); }
  void DrawAllWithShtampMebelOrNone(bool firstPass) override { Passes.push_back({Gpr().TekMstb, firstPass, false}); }
  // Hands out both values whatever the title block kind is. Which of them decides the second pass
  // is up to MakeDrawing: FitScale for the kinds drawn into a frame, MaxGabarit for the others.
  void CalcFitScale(double& maxGabarit, double& scale) override {
    maxGabarit = MaxGabarit;
    scale = FitScale;
  }

  std::vector<TPass> Passes;
  double MaxGabarit = 0, FitScale = 0;
  bool Assembly = false;

protected:
  TFurnArticle* FurnArticle() override { return FArticle; }
  bool IsAssemblyDrawing() override { return Assembly; }

private:
  TFurnArticle* FArticle;
};

class CustomDrawing : public test::TShtampTest {
protected:
  // The base SetUp has to come first, because the door is created in the model it prepares. The
  // position "9" set here comes back as the ending ".009" in the test of the GOST block.
  void SetUp() override {
    TShtampTest::SetUp();
    Door = TFurnPanel::CreateOwned(Ds.Model());
    Door->MakeRectangleContour(596, 396);
    Door->SetThickness(16);
    Door->SetName("Дверца");
    Door->SetArtPos("9");
    Door->Build();
    Obj = std::make_unique<TDrawingObj>(Door);
    Drawing = std::make_unique<TTestDrawing>(Obj.get(), Article);
    Drawing->OblOkn()->Activate();
  }
  // The drawing was given the bare pointer Obj.get(), so it goes before the object it points to,
  // and both go before the base takes its own data down.
  void TearDown() override {
    Drawing.reset();
    Obj.reset();
    TShtampTest::TearDown();
  }
  // For shtUser the flag decides the route: with true the block belongs to the frame and gets its
  // own view, with false it goes through the drawer's buffer as the furniture block does.
  void Kind(TShtampType kind, bool toGabarits = false) {
    ShtampParams().ShtampType = kind;
    ShtampParams().WriteToGabarits = toGabarits;
  }
  static void ExpectRect(const TBoundRect2P& r, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(r.BottomLeft.xp, x1, 1e-9);
    EXPECT_NEAR(r.BottomLeft.yp, y1, 1e-9);
    EXPECT_NEAR(r.TopRight.xp, x2, 1e-9);
    EXPECT_NEAR(r.TopRight.yp, y2, 1e-9);
  }
  // A user block spanning (10, 5)-(195, 60) with one field.
  void WriteUserTemplate(const std::string& name) {
    // Two lines are enough to fix the bounds: the first gives x from 10 to 195 at y 5, the second
    // takes y up to 60. The text at (100, 30) starts inside them.
    WriteTemplate(name, [](TOblBufer& layer) {
      NewLin(&layer, TPColor{0, true}, 1, 0, 0, -1, LIN{10, 5, 195, 5});
      NewLin(&layer, TPColor{0, true}, 1, 0, 0, -1, LIN{195, 5, 195, 60});
      AddCellText(&layer, 100, 30, "%16-0");
    });
  }

  TFurnPanel* Door = nullptr;
  std::unique_ptr<TDrawingObj> Obj;
  std::unique_ptr<TTestDrawing> Drawing;
};

TEST_F(CustomDrawing, SheetWorkRect) {
  TBoundRect2P r;
  Kind(shtUser, true);
  // The rectangle is in drawing units, that is paper length divided by scale. Here 70, 150, 380,
  // 530 times 0.5 is 35, 75, 190, 265 on paper: a field of 155 by 190, which is 10 less each way
  // than the 165 by 200 checked below.
  Gpr().TekMstb = 0.5;
  Drawing->GetSheetWorkRect(r);
  ExpectRect(r, 70, 150, 380, 530);
  EXPECT_DOUBLE_EQ(Drawing->ShtampDrawer()->Width, 165);
  EXPECT_DOUBLE_EQ(Drawing->ShtampDrawer()->Height, 200);

  Kind(shtA4);
  Drawing->ShtampDrawer()->ListIndex = 3;
  // At 0.25 the expected 100, 100, 800, 1092 is 25, 25, 200, 273 on paper.
  Gpr().TekMstb = 0.25;
  Drawing->GetSheetWorkRect(r);
  ExpectRect(r, 100, 100, 800, 1092);

  Kind(shtUser, false);
  Drawing->ShtampDrawer()->OffsetX = Drawing->ShtampDrawer()->OffsetY = 0;
  Gpr().TekMstb = 1;
  Drawing->GetSheetWorkRect(r);
  ExpectRect(r, 5, 5, 205, 292);
}

TEST_F(CustomDrawing, FrameKindsGetTheFittedScaleRounded) {
  Kind(shtA4);
  DrawingSet().AutoMstbDraw = false;
  // With the automatic scale off, the first pass runs at this fixed 0.5. The second still takes
  // the fitted scale, rounded to three decimals: 0.2339951 becomes 0.234, and the view keeps that
  // value.
  DrawingSet().MstbDrawing = 0.5;
  Drawing->FitScale = 0.2339951;
  Drawing->MakeDrawing();
  ASSERT_EQ(Drawing->Passes.size(), 2u);
  EXPECT_DOUBLE_EQ(Drawing->Passes[0].Scale, 0.5);
  EXPECT_TRUE(Drawing->Passes[0].First);
  EXPECT_TRUE(Drawing->Passes[0].InFormat);
  EXPECT_DOUBLE_EQ(Drawing->Passes[1].Scale, 0.234);
  EXPECT_FALSE(Drawing->Passes[1].First);
  EXPECT_TRUE(Drawing->Passes[1].InFormat);
  EXPECT_FALSE(Drawing->DrawingsNotFitInShtamp());
  EXPECT_DOUBLE_EQ(Drawing->OblOkn()->TekView()->MstbW, 0.234);
}

// A fit of 0 (the base's answer) or one that is no number used to become
// the second pass's scale, by which every paper length is then divided.
TEST_F(CustomDrawing, AFitThatIsNoScaleKeepsTheFirstPassScale) {
  Kind(shtUser, true);
  WriteUserTemplate("MebStmpN.frw");
  DrawingSet().AutoMstbDraw = true;
  // A fit that is zero, negative, NaN or infinite leaves the second pass at 1 and raises the "does
  // not fit" flag. A positive fit is rounded to thousandths but never down to zero: 0.0004 would
  // round to 0 and gives 0.001 instead, while 0.0016 gives 0.002.
  struct Case {
    double fit, second;
    bool notFit;
  } cases[] = {
      {0, 1, true},
      {-0.5, 1, true},
      {std::numeric_limits<double>::quiet_NaN(), 1, true},
      {std::numeric_limits<double>::infinity(), 1, true},
      {0.0004, 0.001, false},
      {0.001, 0.001, false},
      {0.0016, 0.002, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fit);
    Drawing->Passes.clear();
    // Cleared for each case, so that a flag raised by an earlier fit cannot be taken for the
    // result of this one.
    Drawing->SetDrawingsNotFitInShtamp(false);
    Drawing->FitScale = c.fit;
    Drawing->MakeDrawing();
    ASSERT_EQ(Drawing->Passes.size(), 2u);
    EXPECT_DOUBLE_EQ(Drawing->Passes[0].Scale, 1);
    EXPECT_DOUBLE_EQ(Drawing->Passes[1].Scale, c.second);
    EXPECT_EQ(Drawing->DrawingsNotFitInShtamp(), c.notFit);
  }
}

TEST_F(CustomDrawing, OtherKindsTakeTheScaleTable) {
  Kind(shtMebShtamp);
  DrawingSet().AutoMstbDraw = true;
  // For this kind the second scale follows from the largest dimension: 1250 gives 0.231, and 150
  // is enlarged to 1.5. A million still gives 0.1, the value the last case expects however large
  // the drawing is.
  struct Case {
    double maxGabarit, second;
  } cases[] = {{1250, 0.231}, {150, 1.5}, {1e6, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxGabarit);
    Drawing->Passes.clear();
    Drawing->MaxGabarit = c.maxGabarit;
    Drawing->FitScale = 7; // not used
    Drawing->MakeDrawing();
    ASSERT_EQ(Drawing->Passes.size(), 2u);
    EXPECT_DOUBLE_EQ(Drawing->Passes[0].Scale, 1);
    EXPECT_FALSE(Drawing->Passes[0].InFormat);
    EXPECT_DOUBLE_EQ(Drawing->Passes[1].Scale, c.second);
    EXPECT_FALSE(Drawing->Passes[1].InFormat);
  }
  // The working field was taken at the first pass's scale.
  ExpectRect(Drawing->DrawingArea(), 5, 5, 205, 292);
  // A fixed scale stays.
  DrawingSet().AutoMstbDraw = false;
  DrawingSet().MstbDrawing = 0.25;
  Drawing->Passes.clear();
  Drawing->MakeDrawing();
  EXPECT_DOUBLE_EQ(Drawing->Passes[0].Scale, 0.25);
  EXPECT_DOUBLE_EQ(Drawing->Passes[1].Scale, 0.25);
}

TEST_F(CustomDrawing, UserBlockFallsBackToTheFurnitureBlock) {
  WriteMebTemplate();
  Kind(shtUser, false);
  // No such template is written, so the drawer turns to MebStamp.frw, which WriteMebTemplate has
  // put in place. ShtampFile then names the file really used, not the one asked for.
  ShtampParams().UserFileName = "нет.frw";
  Drawing->DrawShtamp(1, 1);
  TOblBufer* items = Drawing->ShtampDrawer()->DrBufer();
  ASSERT_EQ(items->Count(), 1);
  EXPECT_EQ(items->Items(0)->BlockHeading(), "mebstamp");
  EXPECT_EQ(Drawing->ShtampDrawer()->ShtampFile, "MebStamp.frw");
  // An assembly drawing falls back to the assembly form.
  Drawing->Assembly = true;
  Drawing->DrawShtamp(1, 1);
  // The assembly designation is expected in the very first cell, so the second DrawShtamp must not
  // leave the block of the first call in front of it.
  std::vector<TText*> cells = Texts(*Drawing->ShtampDrawer()->DrBufer());
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells[0]->Tte.txt, "Тумба.000_СБ");
}

TEST_F(CustomDrawing, UserBlockInTheFrameGetsAViewOfItsOwn) {
  WriteUserTemplate("user.frw");
  Kind(shtUser, true);
  ShtampParams().UserFileName = "user.frw";
  TOblOkn& okn = *Drawing->OblOkn();
  okn.SetTekwid(1);
  // The drawing is at 0.5 while the block's view must stay at 1. This is why it needs a view of
  // its own: in the drawing's view its 185 by 55 would be subject to the drawing scale.
  Gpr().TekMstb = 0.5;
  okn.SetNewMstb(0.5);
  Drawing->DrawShtamp(1, 1);
  EXPECT_EQ(okn.Vtekwid, 1);
  const int32_t index = okn.FindView("Штамп");
  ASSERT_EQ(index, okn.Count() - 1);
  TOblWid* view = okn.Items(index);
  EXPECT_DOUBLE_EQ(view->MstbW, 1);
  EXPECT_EQ(Drawing->ShtampDrawer()->DrBufer()->Count(), 0);
  // TekBufer follows the current view, so the new view is made current before its contents are
  // measured. The template's corner (10, 5) has moved to the origin, which turns (195, 60) into
  // (185, 55).
  okn.SetTekwid(static_cast<uint16_t>(index));
  Pnt lo, hi;
  okn.TekBufer()->Gabarit(lo, hi);
  EXPECT_NEAR(lo.xp, 0, 1e-9);
  EXPECT_NEAR(lo.yp, 0, 1e-9);
  EXPECT_NEAR(hi.xp, 185, 1e-9);
  EXPECT_NEAR(hi.yp, 55, 1e-9);
  std::vector<TText*> texts = Texts(*okn.TekBufer());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Tte.txt, "Тумба");
}

TEST_F(CustomDrawing, GostBlockOfAFollowingSheet) {
  test::WriteTitleCells(Dir + "Stampl2.dat", 7);
  Kind(shtA4);
  // The first argument, 2, turns up in cell 6 as the sheet number.
  Drawing->DrawShtamp(2, 3);
  auto* list = dynamic_cast<TListStamp*>(Drawing->OblOkn()->ListStampOkn.get());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 7);
  EXPECT_EQ(list->Items(6)->Grafa.s[0], "2");
  EXPECT_EQ(list->Items(5)->Grafa.s[0], "Тумба.009");
  TOblBufer* layer = Drawing->OblOkn()->Items(0)->Items(1);
  ASSERT_EQ(layer->Count(), 1);
  auto* stamp = dynamic_cast<TStamp*>(layer->Items(0));
  ASSERT_NE(stamp, nullptr);
  EXPECT_DOUBLE_EQ(stamp->Width, 210);
  EXPECT_DOUBLE_EQ(stamp->Height, 297);
  EXPECT_EQ(Drawing->ShtampDrawer()->DrBufer()->Count(), 0);
}

TEST_F(CustomDrawing, NoTitleBlockDrawsNothing) {
  // The template is there on purpose: the empty buffers then follow from the kind shtNone and not
  // from a file that could not be found.
  WriteMebTemplate();
  Kind(shtNone);
  Drawing->DrawShtamp(1, 1);
  EXPECT_EQ(Drawing->ShtampDrawer()->DrBufer()->Count(), 0);
  EXPECT_EQ(Drawing->OblOkn()->Items(0)->Items(1)->Count(), 0);
}

// The furniture block placed at scale 0.5 with a picture two blocks deep.
TEST_F(CustomDrawing, PlaceShtampScalesACopyOfTheBlock) {
  Kind(shtMebShtamp);
  TShtampDrawer& d = *Drawing->ShtampDrawer();
  {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    TBlock* outer = NewBlock(d.DrBufer(), "mebstamp", false);
    NewLin(outer->InnerLayer(), TPColor{0, true}, 1, 0, 0, -1, LIN{0, 0, 185, 0});
    TBlock* inner = NewBlock(outer->InnerLayer(), "logo", false);
    NewRastr(inner->InnerLayer(), Pnt{10, 10}, TBitmap2D(4, 4), 0.8, 0.6);
  }
  TOblOkn& okn = *Drawing->OblOkn();
  okn.SetNewMstb(0.5);
  TBoundRect2P given;
  // The callback gets the bounds already scaled, 185 / 0.5 = 370 wide, and answers with the
  // offset. The line therefore runs from 1000 to 1370 in x, at y 2000.
  Drawing->PlaceShtamp([&](const TBoundRect2P& g, Pnt& offset) {
    given = g;
    offset = {1000, 2000};
  });
  EXPECT_NEAR(given.Width(), 370, 1e-6);
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  TOblBufer* layer = okn.TekBufer();
  ASSERT_EQ(layer->Count(), 1);
  TOblBufer* outer = layer->Items(0)->InnerLayer();
  auto* line = static_cast<TLin*>(outer->Items(0));
  EXPECT_NEAR(line->Tli.xl1, 1000, 1e-9);
  EXPECT_NEAR(line->Tli.xl2, 1370, 1e-9);
  EXPECT_NEAR(line->Tli.yl1, 2000, 1e-9);
  // The picture's factors go the other way from the coordinates: they are multiplied by the scale,
  // 0.8 to 0.4 and 0.6 to 0.3. The picture sits two blocks down, so scaling has to reach nested
  // layers.
  auto* picture = static_cast<TRastr*>(outer->Items(1)->InnerLayer()->Items(0));
  EXPECT_DOUBLE_EQ(picture->kx, 0.4);
  EXPECT_DOUBLE_EQ(picture->ky, 0.3);
  // The drawer's own items are as they were.
  EXPECT_EQ(d.DrBufer()->Count(), 1);

  // ScaleShtampItems replaces them by the scaled copies.
  EXPECT_TRUE(Drawing->ScaleShtampItems());
  EXPECT_EQ(Gpr().WydBufer->Count(), 0);
  ASSERT_EQ(d.DrBufer()->Count(), 1);
  auto* own = static_cast<TLin*>(d.DrBufer()->Items(0)->InnerLayer()->Items(0));
  // 370 also shows that PlaceShtamp left the source alone: had it scaled the drawer's own items,
  // this second scaling would give 740.
  EXPECT_NEAR(own->Tli.xl2 - own->Tli.xl1, 370, 1e-9);

  // The kinds drawn into the frame are not placed.
  for (auto [kind, toGabarits] : {std::pair{shtA4, false}, std::pair{shtNone, false}, std::pair{shtUser, true}}) {
    Kind(kind, toGabarits);
    bool called = false;
    Drawing->PlaceShtamp([&](const TBoundRect2P&, Pnt&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(Drawing->ScaleShtampItems());
  }
  EXPECT_EQ(layer->Count(), 1);
}

class TCountedSheet : public TSpecifImpl<ISpecificSheet> {
public:
  // Counts live instances through a reference to the test's variable, so the variable must outlive
  // every sheet that refers to it.
  explicit TCountedSheet(int& alive) : FAlive(alive) { ++FAlive; }
  ~TCountedSheet() override { --FAlive; }
  bool GetHorizOrientation() override { return false; }
  void SetHorizOrientation(bool) override {}
  int32_t GetTablesOffset() override { return 20; }
  void SetTablesOffset(int32_t) override {}
  bool GetTablesInBlocks() override { return false; }
  void SetTablesInBlocks(bool) override {}
  int32_t CountTables() override { return 0; }
  void DeleteTable(int32_t) override {}
  void NewTable(ISpecificTable** table) override { *table = nullptr; }
  void DrawSheet() override {}
  void Print() override {}

private:
  int& FAlive;
};

TEST_F(CustomDrawing, OperationsTableAndAssignFrom) {
  int alive = 0;
  TCustomItemDrawer drawer;
  {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    // A leftover line, so that the empty buffer below shows that DrawOperationsTable clears the
    // drawer even when it returns false.
    NewLin(drawer.DrBufer(), TPColor{}, 1, 0, 0, -1, LIN{0, 0, 1, 0});
  }
  EXPECT_FALSE(Drawing->DrawOperationsTable(drawer));
  EXPECT_EQ(drawer.DrBufer()->Count(), 0);
  {
    TTestDrawing other(nullptr, nullptr);
    other.SetTableOperSheetInterface(MakeIntf<TCountedSheet, ISpecificSheet>(alive));
    EXPECT_EQ(alive, 1);
    Drawing->AssignFrom(other);
    EXPECT_EQ(Drawing->DrawingObj(), nullptr);
    // Both drawings now hold the same sheet object. When "other" goes at the end of this block,
    // the reference held by Drawing keeps it alive, hence the count of 1 afterwards.
    EXPECT_EQ(Drawing->TableOperSheetInterface().Get(), other.TableOperSheetInterface().Get());
    // Without the sheet side the table adds nothing.
    bool called = false;
    Drawing->PlaceOperationsTable([&](const TBoundRect2P&, Pnt&) { called = true; });
    EXPECT_FALSE(called);
  }
  EXPECT_EQ(alive, 1);
  // Released here rather than in TearDown, because the sheet's destructor writes to "alive", a
  // local that is gone by then.
  Drawing.reset();
  EXPECT_EQ(alive, 0);
}

} // namespace
} // namespace orv
