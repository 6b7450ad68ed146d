/*
 * Builds assembly drawings of small box models and checks where the views land, how the title
 * block is placed, which scale is used, what a cancelled run leaves behind, and which parts are
 * drawn and numbered. The fixture sets the shared drawing parameters first, then each test fills
 * the model, and Make runs a new drawing from both. Settings are therefore changed before Make,
 * and View is asked only afterwards. Results are read in model units, so a box 800 wide gives a
 * view 800 wide even at scale 0.1.
 */
#include "drawings/Drawings.Assembly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../drawgen/ShtampTestSupport.h"
#include "dimensions/DimensionsStartup.h"
#include "dimensions/RazmerState.h"
#include "draw2d/Typebuf.Structures.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Model.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {
namespace {

// Adds a closed box with one corner at the origin, two triangles to a face. The face table runs
// counter-clockwise seen from outside and q reverses it, so the triangles run clockwise. For the
// face {0, 3, 2, 1}, q is 1, 2, 3, 0 and the triangles are 1-2-3 and 1-3-0. The shared diagonal
// 1-3 is Edge31 of the first and Edge12 of the second, and both flags are off, so only the four
// real sides are marked as edges.
void AddBox(TTriMesh* mesh, double sx, double sy, double sz) {
  const TVector3d v[8] = {{0, 0, 0},  {sx, 0, 0},  {sx, sy, 0},  {0, sy, 0},
                          {0, 0, sz}, {sx, 0, sz}, {sx, sy, sz}, {0, sy, sz}};
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  TTriangleList* list = TTriangleList::Create(mesh, static_cast<TMaterial*>(nullptr));
  for (const auto& f : faces) {
    const int q[4] = {f[3], f[2], f[1], f[0]};
    for (int t = 0; t < 2; ++t) {
      const int a = q[0], b = q[t + 1], c = q[t + 2];
      T3DTriangle* tri = list->Add();
      tri->Vertex1 = v[a];
      tri->Vertex2 = v[b];
      tri->Vertex3 = v[c];
      // Each face flags its own four sides: a face seen edge-on is left
      // out of a view, and its neighbours still draw the shared sides.
      tri->Edge12 = t == 0;
      tri->Edge23 = true;
      tri->Edge31 = t == 1;
    }
  }
}

// The assembly with the run's article (a drawing window would give it).
class TTestAssembly : public TDrawingAssembly {
public:
  // The article is stored only after the base constructor has finished, so the override below can
  // serve the run but not the base's construction.
  TTestAssembly(TDrawingObj* obj, TFurnArticle* article) : TDrawingAssembly(obj), FArticle(article) {}

protected:
  TFurnArticle* FurnArticle() override { return FArticle; }

private:
  TFurnArticle* FArticle;
};

class AssemblyDrawing : public test::TShtampTest {
protected:
  void SetUp() override {
    TShtampTest::SetUp();
    StartUpDimensions();
    ResetRazmerState();
    Gpr().ParRazRis.VysTxt = 2.5;
    WriteMebTemplate();
    ShtampParams().ShtampType = shtMebShtamp;
    TOvModelViewParams& p = Asm().ModelViewParams();
    p.ViewStyle = 2;
    p.DrawMstb = 0.1;
    p.ShowGabaritSizes = false;
    p.PositionsEnabled = false;
    Obj = std::make_unique<TDrawingObj>(Ds.Model());
    Obj->SetDrawingObjType(dotAssembly);
  }
  // The drawing was built on Obj, and Obj on the model, so they are released in that order before
  // the base fixture is torn down.
  void TearDown() override {
    Drawing.reset();
    Obj.reset();
    ResetRazmerState();
    TShtampTest::TearDown();
  }
  TCrDrawingParAssembly& Asm() { return DrawingsParams()->ActiveSet()->Assembly(); }
  template <class T = TTriMesh>
  T* Box(T3DObjectList* owner, double sx, double sy, double sz, const TVector3d& at, const std::string& pos = "") {
    T* m = T::CreateOwned(owner);
    AddBox(m, sx, sy, sz);
    m->SetPosition(at);
    m->SetArtPos(pos);
    return m;
  }
  // Replaces the drawing of an earlier call, so references and pointers taken from that one are
  // dead afterwards. Rectangles from View are copies and stay usable.
  TDrawingAssembly& Make(std::initializer_list<TAssemblyViewType> views) {
    Asm().AsmViews = TAsmViews(views);
    Drawing = std::make_unique<TTestAssembly>(Obj.get(), Article);
    Drawing->OblOkn()->Activate();
    Drawing->MakeDrawing();
    return *Drawing;
  }
  TBoundRect2P View(TAssemblyViewType k) { return Drawing->ViewDrawer(k).Gabarits(); }
  // Counts through nested layers too, so a sign inside a block is found as well as one lying
  // directly on the layer.
  static int32_t CountKind(TOblBufer& layer, uint8_t kind) {
    int32_t n = 0;
    for (int32_t i = 0; i < layer.Count(); ++i) {
      TElement* e = layer.Items(i);
      if (e->nom == kind) ++n;
      if (TOblBufer* inner = e->InnerLayer()) n += CountKind(*inner, kind);
    }
    return n;
  }

  std::unique_ptr<TDrawingObj> Obj;
  std::unique_ptr<TDrawingAssembly> Drawing;
};

// Whether a block is needed follows from the settings alone, as no drawing is made here. Only the
// user kind is tried with both values of WriteToGabarits, and it needs the block when the flag is
// off.
TEST_F(AssemblyDrawing, TitleBlockKinds) {
  struct TCase {
    TShtampType Kind;
    bool ToGabarits, Need;
  };
  for (const TCase& c : {TCase{shtA4, false, false}, TCase{shtUser, true, false}, TCase{shtUser, false, true},
                         TCase{shtMebShtamp, false, true}, TCase{shtNone, false, true}}) {
    ShtampParams().ShtampType = c.Kind;
    ShtampParams().WriteToGabarits = c.ToGabarits;
    TDrawingAssembly d(Obj.get());
    EXPECT_EQ(d.NeedShtamp(), c.Need) << int(c.Kind) << c.ToGabarits;
  }
  // Only a model can be drawn as an assembly.
  TFurnPanel* panel = TFurnPanel::CreateOwned(Ds.Model());
  TDrawingObj notModel(panel);
  EXPECT_THROW(TDrawingAssembly{&notModel}, EInvalidCast);
}

TEST_F(AssemblyDrawing, ViewsFollowTheFirstAngleRules) {
  Box(Ds.Model(), 800, 720, 500, {0, 0, 0});
  // With the front view's left edge at 0, the front ends at 800, the left view takes 900 to 1400
  // and the back view starts at 1500. The standard view sits centred under the front while there
  // is no top view.
  Make({avFront, avLeft, avBack, avStandart});
  const TBoundRect2P f = View(avFront), l = View(avLeft), b = View(avBack), s = View(avStandart);
  EXPECT_NEAR(f.Width(), 800, 1e-6);
  EXPECT_NEAR(l.Width(), 500, 1e-6);
  EXPECT_NEAR(b.Width(), 800, 1e-6);
  EXPECT_NEAR(l.BottomLeft.xp - f.TopRight.xp, 100, 1e-6);
  EXPECT_NEAR(b.BottomLeft.xp - l.TopRight.xp, 100, 1e-6);
  EXPECT_NEAR(f.BottomLeft.yp - s.TopRight.yp, 100, 1e-6);
  EXPECT_NEAR(s.Center().xp, f.Center().xp, 1e-6);
  // Side views level with the front.
  EXPECT_NEAR(b.BottomLeft.yp, f.BottomLeft.yp, 1e-6);

  // The top view now takes the place under the front, so the standard view moves to its right,
  // still 100 below the front. The bottom view goes above the front and the right view to its
  // left.
  Make({avFront, avTop, avStandart, avBottom, avRight});
  const TBoundRect2P f2 = View(avFront), t = View(avTop), s2 = View(avStandart), bt = View(avBottom), r = View(avRight);
  EXPECT_NEAR(s2.BottomLeft.xp - t.TopRight.xp, 100, 1e-6);
  EXPECT_NEAR(f2.BottomLeft.yp - t.TopRight.yp, 100, 1e-6);
  EXPECT_NEAR(f2.BottomLeft.yp - s2.TopRight.yp, 100, 1e-6);
  EXPECT_NEAR(bt.BottomLeft.yp - f2.TopRight.yp, 100, 1e-6);
  EXPECT_NEAR(f2.BottomLeft.xp - r.TopRight.xp, 100, 1e-6);

  // Back view without the left view: right of the front view.
  Make({avFront, avBack});
  EXPECT_NEAR(View(avBack).BottomLeft.xp - View(avFront).TopRight.xp, 100, 1e-6);
}

TEST_F(AssemblyDrawing, TitleBlockBelowAndTheDocumentAtTheOrigin) {
  Box(Ds.Model(), 800, 720, 500, {0, 0, 0});
  Make({avFront, avTop});
  TOblOkn& okn = *Drawing->OblOkn();
  bool found = false;
  Pnt lo, hi;
  okn.Gabarit(found, lo, hi);
  ASSERT_TRUE(found);
  EXPECT_NEAR(lo.xp, 0, 1e-6);
  EXPECT_NEAR(lo.yp, 0, 1e-6);
  // The block is the last element; the views lie above it.
  TOblBufer* layer = okn.TekBufer();
  ASSERT_GE(layer->Count(), 3);
  TElement* stamp = layer->Last();
  ASSERT_EQ(stamp->BlockHeading(), "mebstamp");
  Pnt slo, shi;
  stamp->Gabarit(slo, shi);
  // Starts as an inside-out box, so the first element's bounds replace both corners.
  Pnt vlo{1e11, 1e11}, vhi{-1e11, -1e11};
  // Stops one short of the end to leave out the title block, which would otherwise count as part
  // of the views it is measured against.
  for (int32_t i = 0; i + 1 < layer->Count(); ++i) {
    Pnt a, b;
    layer->Items(i)->Gabarit(a, b);
    vlo = {std::min(vlo.xp, a.xp), std::min(vlo.yp, a.yp)};
    vhi = {std::max(vhi.xp, b.xp), std::max(vhi.yp, b.yp)};
  }
  EXPECT_NEAR(shi.xp, vhi.xp, 1e-6);
  EXPECT_NEAR(vlo.yp - shi.yp, 100, 1e-6);
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.1);
}

// The limit is 0.001, which is itself still used as given; anything smaller, negative values
// included, becomes 0.1.
TEST_F(AssemblyDrawing, AScaleOfNoneIsTakenAsTheDefault) {
  for (auto [given, used] : {std::pair{0.0, 0.1}, std::pair{0.0009, 0.1}, std::pair{-1.0, 0.1}, std::pair{0.001, 0.001},
                             std::pair{0.5, 0.5}})
    EXPECT_DOUBLE_EQ(TDrawingAssembly::AssemblyScale(given), used) << given;
  Asm().ModelViewParams().DrawMstb = 0;
  Box(Ds.Model(), 800, 720, 500, {0, 0, 0});
  Make({avFront, avTop});
  EXPECT_DOUBLE_EQ(Gpr().TekMstb, 0.1);
  EXPECT_NEAR(View(avFront).BottomLeft.yp - View(avTop).TopRight.yp, 100, 1e-6);
}

TEST_F(AssemblyDrawing, CancelLeavesAnEmptyDrawing) {
  Box(Ds.Model(), 800, 720, 500, {0, 0, 0});
  Asm().AsmViews = TAsmViews{avFront, avLeft, avTop, avStandart};
  Drawing = std::make_unique<TTestAssembly>(Obj.get(), Article);
  std::string caption, firstText;
  int32_t stages = 0;
  // The callback receives the progress state by reference and hooks its events. Cancelling from
  // inside message processing at progress 1 stops the run after it has begun, not before.
  Drawing->OnProgressWindow = [&](const std::string& c, TProgressState& state) {
    caption = c;
    stages = state.ProgressCount();
    state.OnChanged = [&state, &firstText] {
      if (firstText.empty()) firstText = state.StageText();
    };
    state.OnProcessMessages = [&state] {
      if (state.CurrentProgress() == 1) state.CancelClick();
    };
  };
  Drawing->OblOkn()->Activate();
  Drawing->MakeDrawing();
  EXPECT_EQ(caption, "Создание сборочного чертежа");
  // One stage more than the four views asked for.
  EXPECT_EQ(stages, 5);
  EXPECT_EQ(firstText, "Загрузка...");
  EXPECT_TRUE(Drawing->Cancel());
  // Starts as true, so the check below passes only if Gabarit itself reports that nothing was
  // found.
  bool found = true;
  Pnt lo, hi;
  Drawing->OblOkn()->Gabarit(found, lo, hi);
  EXPECT_FALSE(found);
  EXPECT_EQ(Drawing->OblOkn()->TekBufer()->Count(), 0);
  // The title block was drawn, but not placed.
  EXPECT_GT(Drawing->ShtampDrawer()->DrBufer()->Count(), 0);
}

TEST_F(AssemblyDrawing, SelectedObjectsOrAll) {
  std::vector<TTriMesh*> boxes;
  // Box i covers 200 * i to 200 * i + 100. Boxes 1 and 3 reach from 200 to 700, which is 500, and
  // all five from 0 to 900.
  for (int i = 0; i < 5; ++i)
    boxes.push_back(Box(Ds.Model(), 100, 100, 100, {200.0 * i, 0, 0}));
  boxes[1]->SetSelected(true);
  boxes[3]->SetSelected(true);
  // This limits the drawing to the selection, but AssemblyForAllObjects overrides it when set.
  DrawingsParams()->MakeForSelected = true;
  for (bool all : {false, true}) {
    Asm().AssemblyForAllObjects = all;
    Make({avFront});
    // Boxes 1 and 3 span 500, all five 900.
    EXPECT_NEAR(View(avFront).Width(), all ? 900 : 500, 1e-6) << all;
  }
}

// Of the parts, the first box has no number, the fastener is excluded by PositionsForFast, and the
// assembly is shown as 7 in place of its members 7.1 and 7.2. That leaves 3 and 7.
TEST_F(AssemblyDrawing, OneBalloonPerNumberedPart) {
  TOvModelViewParams& p = Asm().ModelViewParams();
  p.PositionsEnabled = true;
  p.PositionsForDetails = true;
  p.PositionsForAsm = true;
  p.PositionsForFast = false;
  p.PositionsType = 0;
  Box(Ds.Model(), 300, 300, 16, {0, 0, 0});
  Box(Ds.Model(), 300, 300, 16, {400, 0, 0}, "3");
  TFurnAsm* assembly = TFurnAsm::CreateOwned(Ds.Model());
  assembly->SetArtPos("7");
  Box(assembly, 300, 16, 300, {800, 0, 0}, "7.1");
  Box(assembly, 300, 16, 300, {800, 200, 0}, "7.2");
  Box<TFastener>(Ds.Model(), 20, 20, 20, {1200, 0, 0}, "9");
  Make({avFront, avTop, avStandart});
  EXPECT_EQ(CountKind(*Drawing->OblOkn()->TekBufer(), KindSpecznak), 2);
  // A multiset keeps repeats, so a part given a balloon in two of the three views would make the
  // comparison fail.
  std::multiset<std::string> shown;
  for (TAssemblyViewType k : {avFront, avTop, avStandart})
    for (TObjectViewRect* r : Drawing->ViewDrawer(k).RectList())
      if (r->DrawSPC) shown.insert(r->Obj->ArtPos());
  EXPECT_EQ(shown, (std::multiset<std::string>{"3", "7"}));
}

} // namespace
} // namespace orv
