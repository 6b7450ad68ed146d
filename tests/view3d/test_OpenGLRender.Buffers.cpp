// The bodies' geometry the OpenGL renderer keeps between frames: what an
// edit of the triangles, a move or a new body brings to the next frame, how
// many calls the bodies of one material and one line style take, and that
// the draw order still decides what is seen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GLRenderSupport.h"

using namespace orv;
using namespace orv::test;

namespace {
constexpr TColor White = 0xFFFFFF;

class Buffers : public ::testing::Test {
protected:
  Buffers() {
    Scene.Host.Bg->SetMode(bmFillColor);
    Scene.Host.Bg->SetColor(White);
  }
  TMaterial* Colour(const std::string& name, TColor color, double transparency = 0) {
    TMaterial* mt = DS.MtList()->AddMaterial(name);
    mt->SetColorUse(true);
    mt->SetDiffuseColor(color);
    mt->SetTransparentValue(static_cast<float>(transparency));
    return mt;
  }
  // The first and last column holding anything but the background, among
  // columns [from, to).
  std::pair<int, int> Columns(int from = 0, int to = 160) const {
    int first = -1, last = -1;
    for (int x = from; x < to; ++x)
      for (int y = 0; y < 120; ++y)
        if (Scene.Color(x, y) != White) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  TGLScene Scene{160, 120};
  TDesigner3D& DS = Scene.DS;
  TGLRenderer& Rd = Scene.Render;
};

// Every corner at x = 100 moved to x = 50, through EditTriangle.
void HalveByEdit(TTriangleList* list) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    T3DTriangle* t = list->EditTriangle(i);
    for (TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3})
      if (v->x > 99) v->x = 50;
  }
}

// The box min..max as a list of its own in the body.
void AppendBox(TSolidBody* body, TMaterial* mt, const TVector3d& min, const TVector3d& max) {
  TDesigner3D other;
  const TTriangleList* box = AddEdgedBox(other.Model(), min, max)->GetTriList(0);
  TTriangleList* list = TTriangleList::Create(body, mt);
  for (int32_t i = 0; i < box->Count(); ++i)
    list->Add()->Assign(*box->Triangles(i));
}

// The difference of two pictures: pixels whose channels differ by more
// than one step.
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int n = 0;
  for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(a[i + c]) - int(b[i + c])) > 1) {
        ++n;
        break;
      }
  return n;
}
} // namespace

// The left box loses its right half by each kind of edit in place; the next
// frame of every draw mode shows the half box, and the box beside it (drawn
// in the same call) stays as it was.
TEST_F(Buffers, AnEditOfTheTrianglesShowsInTheNextFrame) {
  struct TCase {
    const char* Name;
    std::function<void(TSolidBody*)> Edit;
  };
  const std::vector<TCase> cases{
      {"EditTriangle", [](TSolidBody* b) { HalveByEdit(b->GetTriList(0)); }},
      {"list Transform", [](TSolidBody* b) { b->GetTriList(0)->Transform(CreateScaleMatrix(0.5, 1, 1), false); }},
      {"mesh Transform", [](TSolidBody* b) { b->Transform(CreateScaleMatrix(0.5, 1, 1), false); }},
      {"Clear and Add",
       [](TSolidBody* b) {
         // Rebuilt from a half box made elsewhere, into the same list.
         TDesigner3D other;
         TSolidBody* half = AddEdgedBox(other.Model(), {0, 0, 0}, {50, 80, 60});
         TTriangleList* list = b->GetTriList(0);
         list->Clear();
         for (int32_t i = 0; i < half->GetTriList(0)->Count(); ++i)
           list->Add()->Assign(*half->GetTriList(0)->Triangles(i));
       }},
      {"kept address and Changed",
       [](TSolidBody* b) {
         TTriangleList* list = b->GetTriList(0);
         std::vector<T3DTriangle*> kept;
         for (int32_t i = 0; i < list->Count(); ++i)
           kept.push_back(list->EditTriangle(i));
         list->Changed(); // the list as it was, marked anyway
         for (T3DTriangle* t : kept)
           for (TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3})
             if (v->x > 99) v->x = 50;
         list->Changed();
       }},
  };
  // Each mode, and the line modes with the bodies' outlines.
  const std::pair<TModelDrawMode, bool> modes[] = {
      {dmShade, false},         {dmLines, false}, {dmVisibleLine, false}, {dmVisibleAndHideLine, false},
      {dmShadeAndLines, false}, {dmLines, true},  {dmVisibleLine, true},  {dmVisibleAndHideLine, true}};
  TMaterial* mt = Colour("Beige", 0x80C0E0);
  DS.SetLinesWidth(2);
  for (const TCase& c : cases)
    for (const auto& [mode, outlines] : modes) {
      SCOPED_TRACE(std::string(c.Name) + " in mode " + std::to_string(int(mode)) + (outlines ? " with outlines" : ""));
      DS.Model()->Clear();
      TSolidBody* left = AddEdgedBox(DS.Model(), {0, 0, 0}, {100, 80, 60});
      TSolidBody* right = AddEdgedBox(DS.Model(), {300, 0, 0}, {400, 80, 60});
      left->GetTriList(0)->SetMaterial(mt);
      right->GetTriList(0)->SetMaterial(mt);
      left->SetColor(0x00A000);
      Scene.FrontView();
      ASSERT_TRUE(Scene.Paint(mode, outlines)) << Rd.LastFailure();
      ASSERT_TRUE(Scene.Paint(mode, outlines)) << Rd.LastFailure(); // drawn from what was kept
      const auto [l0, l1] = Columns(0, 80);
      const auto [r0, r1] = Columns(80, 160);
      ASSERT_GT(l1 - l0, 20);
      c.Edit(left);
      ASSERT_TRUE(Scene.Paint(mode, outlines)) << Rd.LastFailure();
      const auto [h0, h1] = Columns(0, 80);
      EXPECT_EQ(h0, l0);
      EXPECT_LT(h1, l1 - 8);
      EXPECT_EQ(Columns(80, 160), std::make_pair(r0, r1));
      // The picture of a half box built afresh.
      const std::vector<uint8_t> edited = Scene.Ctx.RGBPixels();
      DS.Model()->Clear();
      TSolidBody* fresh = AddEdgedBox(DS.Model(), {0, 0, 0}, {50, 80, 60});
      fresh->GetTriList(0)->SetMaterial(mt);
      fresh->SetColor(0x00A000);
      AddEdgedBox(DS.Model(), {300, 0, 0}, {400, 80, 60})->GetTriList(0)->SetMaterial(mt);
      ASSERT_TRUE(Scene.Paint(mode, outlines)) << Rd.LastFailure();
      EXPECT_EQ(Differing(edited, Scene.Ctx.RGBPixels()), 0);
    }
}

// Bodies placed by their own and their group's matrices are drawn where
// the same triangles taken to global coordinates are drawn, shading
// included, alone and gathered with others.
TEST_F(Buffers, PlacedBodiesDrawWhereTheirGlobalMatrixPutsThem) {
  TMaterial* mt = Colour("Oak", 0x3070B0);
  T3DObjectList* group = T3DObjectList::CreateOwned(DS.Model());
  group->SetPosition({40, -30, 10});
  group->RotateZ(0.5);
  std::vector<TSolidBody*> placed;
  for (int i = 0; i < 3; ++i) {
    TSolidBody* b = AddEdgedBox(group, {0, 0, 0}, {60, 30, 20});
    b->GetTriList(0)->SetMaterial(mt);
    b->SetPosition({90.0 * i, 15.0 * i, 0});
    b->RotateX(0.3 * i);
    placed.push_back(b);
  }
  std::vector<TSolidBody*> baked;
  for (TSolidBody* b : placed) {
    TSolidBody* copy = AddEdgedBox(DS.Model(), {0, 0, 0}, {60, 30, 20});
    copy->GetTriList(0)->SetMaterial(mt);
    copy->GetTriList(0)->Transform(b->GlobalMatrix(), true);
    copy->SetVisible(false);
    baked.push_back(copy);
  }
  const auto show = [&](bool placedOnes, size_t count) {
    for (size_t i = 0; i < placed.size(); ++i) {
      placed[i]->SetVisible(placedOnes && i < count);
      baked[i]->SetVisible(!placedOnes && i < count);
    }
  };
  Scene.ObliqueView();
  for (const TModelDrawMode mode : {dmShadeAndLines, dmLines, dmVisibleAndHideLine})
    for (const size_t count : {size_t(1), size_t(3)}) {
      SCOPED_TRACE(std::to_string(int(mode)) + ", " + std::to_string(count) + " bodies");
      show(true, count);
      ASSERT_TRUE(Scene.Paint(mode)) << Rd.LastFailure();
      const std::vector<uint8_t> a = Scene.Ctx.RGBPixels();
      show(false, count);
      ASSERT_TRUE(Scene.Paint(mode)) << Rd.LastFailure();
      const std::vector<uint8_t> b = Scene.Ctx.RGBPixels();
      EXPECT_GT(Scene.CountIf([](TColor c) { return c != White; }), 150);
      EXPECT_LE(Differing(a, b), 12);
    }
}

// Opaque bodies of one material share one call, the edges of bodies of one
// line style one call; an object colour or a transparent material between
// them splits the calls where the draw order needs it.
TEST_F(Buffers, OneCallPerMaterialAndLineStyle) {
  TMaterial* red = Colour("Red", 0x2020C0);
  TMaterial* green = Colour("Green", 0x20C020);
  std::vector<TSolidBody*> boxes;
  for (int i = 0; i < 6; ++i) {
    TSolidBody* b = AddEdgedBox(DS.Model(), {120.0 * i, 0, 0}, {120.0 * i + 100, 80, 60});
    b->GetTriList(0)->SetMaterial(i % 2 ? green : red);
    boxes.push_back(b);
  }
  Scene.FrontView();
  const struct {
    TModelDrawMode Mode;
    int64_t Calls;
  } counts[] = {{dmShade, 2}, {dmLines, 1}, {dmVisibleLine, 3}, {dmVisibleAndHideLine, 4}, {dmShadeAndLines, 3}};
  for (const auto& c : counts) {
    ASSERT_TRUE(Scene.Paint(c.Mode)) << Rd.LastFailure();
    EXPECT_EQ(Rd.DrawCalls(), c.Calls) << int(c.Mode);
  }

  // An object colour: its body's edges in a call of their own, in its colour,
  // the others' before and after it in the lines colour.
  boxes[2]->SetColor(0xFF0000);
  ASSERT_TRUE(Scene.Paint(dmLines)) << Rd.LastFailure();
  EXPECT_EQ(Rd.DrawCalls(), 3);
  EXPECT_GT(Scene.Count(0xFF0000), 20);
  EXPECT_GT(Scene.Count(0x000000), 100);
  boxes[2]->SetColor(clNone);

  // A transparent list is drawn in its turn, between the opaque lists of
  // one mesh: the box before it shows through it, the box after it, behind
  // it too, is drawn over it (the glass wrote no depth), as one list after
  // another draws them.
  DS.Model()->Clear();
  TMaterial* glass = Colour("Glass", 0xC02020, 0.5);
  TSolidBody* body = TSolidBody::CreateOwned(DS.Model());
  AppendBox(body, red, {0, 0, 0}, {100, 80, 60});
  AppendBox(body, glass, {-20, 20, 100}, {320, 60, 110});
  AppendBox(body, red, {200, 0, 0}, {300, 80, 60});
  body->SizeChanged();
  Scene.FrontView();
  ASSERT_TRUE(Scene.Paint(dmShade)) << Rd.LastFailure();
  Scene.Save("buffers-glass-between");
  EXPECT_EQ(Rd.DrawCalls(), 3);
  const TColor before = Scene.Color(44, 60), after = Scene.Color(115, 60);
  EXPECT_GT(Channel(before, 2), 80) << std::hex << before; // red box under blue glass
  EXPECT_GT(Channel(before, 0), 60) << std::hex << before;
  EXPECT_LT(Channel(after, 2), 60) << std::hex << after; // the red box alone
  EXPECT_GT(Channel(after, 0), 100) << std::hex << after;
}

// The selection tint and the highlight tint are part of what a call shares:
// a selected or highlighted body among bodies of its material is drawn in
// its tint, its neighbours in the material's colour.
TEST_F(Buffers, SelectedAndHighlightedBodiesKeepTheirTint) {
  TMaterial* mt = Colour("Birch", 0x40A0A0);
  std::vector<TSolidBody*> boxes;
  for (int i = 0; i < 3; ++i) {
    boxes.push_back(AddEdgedBox(DS.Model(), {150.0 * i, 0, 0}, {150.0 * i + 100, 80, 60}));
    boxes.back()->GetTriList(0)->SetMaterial(mt);
  }
  DS.SetSelectionColor(0xFF0000);
  DS.SetHighlightedColor(0x0000FF);
  Scene.FrontView();
  const auto centre = [&](int i) {
    const auto [first, last] = Columns(i * 160 / 3, (i + 1) * 160 / 3);
    return Scene.Color((first + last) / 2, 60);
  };
  ASSERT_TRUE(Scene.Paint(dmShade)) << Rd.LastFailure();
  const TColor plain = centre(0);
  EXPECT_EQ(centre(1), plain);
  EXPECT_EQ(centre(2), plain);
  boxes[1]->SetSelected(true);
  ASSERT_TRUE(Scene.Paint(dmShade)) << Rd.LastFailure();
  EXPECT_EQ(centre(0), plain);
  EXPECT_EQ(centre(2), plain);
  const TColor selected = centre(1);
  EXPECT_NE(selected, plain);
  EXPECT_GT(Channel(selected, 2), Channel(plain, 2)); // towards the blue of the selection
  boxes[1]->SetSelected(false);
  boxes[2]->SetHighlighted(true);
  ASSERT_TRUE(Scene.Paint(dmShade)) << Rd.LastFailure();
  EXPECT_EQ(centre(0), plain);
  EXPECT_EQ(centre(1), plain);
  EXPECT_NE(centre(2), plain);
  EXPECT_GT(Channel(centre(2), 0), Channel(plain, 0)); // towards the red of the highlight
}

// Kept client arrays draw the same pictures as buffer objects, edits
// included.
TEST_F(Buffers, ClientArraysDrawAsBufferObjectsDo) {
  TMaterial* oak = Colour("Oak", 0x3070B0);
  TMaterial* ash = Colour("Ash", 0x709090);
  std::vector<TSolidBody*> boxes;
  for (int i = 0; i < 4; ++i) {
    boxes.push_back(AddEdgedBox(DS.Model(), {130.0 * i, 10.0 * i, 0}, {130.0 * i + 100, 80, 60}));
    boxes.back()->GetTriList(0)->SetMaterial(i % 2 ? oak : ash);
  }
  boxes[1]->RotateZ(0.4);
  Scene.ObliqueView();
  TGLBufferCache& cache = Rd.Buffers();
  ASSERT_TRUE(Scene.Paint(dmShade)) << Rd.LastFailure();
  ASSERT_TRUE(cache.BufferObjects()); // OSMesa has them
  for (const bool edit : {false, true}) {
    if (edit) HalveByEdit(boxes[3]->GetTriList(0));
    for (const TModelDrawMode mode : {dmShade, dmLines, dmVisibleAndHideLine, dmShadeAndLines}) {
      SCOPED_TRACE(std::to_string(int(mode)) + (edit ? " after an edit" : ""));
      cache.SetClientArraysOnly(false);
      ASSERT_TRUE(Scene.Paint(mode, true)) << Rd.LastFailure();
      const std::vector<uint8_t> objects = Scene.Ctx.RGBPixels();
      cache.SetClientArraysOnly(true);
      EXPECT_EQ(cache.ListCount(), 0u);
      ASSERT_TRUE(Scene.Paint(mode, true)) << Rd.LastFailure();
      EXPECT_FALSE(cache.BufferObjects());
      EXPECT_EQ(Differing(objects, Scene.Ctx.RGBPixels()), 0);
      EXPECT_GT(Scene.CountIf([](TColor c) { return c != White; }), 300);
    }
  }
}

// Frames draw from what was kept: nothing is built again until a body
// changes; a move builds only the merged calls again, an edit that body's
// own arrays; what is no longer drawn is released.
TEST_F(Buffers, KeptBetweenFramesAndBuiltAgainOnlyForWhatChanged) {
  TMaterial* mt = Colour("Ash", 0x709090);
  std::vector<TSolidBody*> boxes;
  for (int i = 0; i < 3; ++i) {
    boxes.push_back(AddEdgedBox(DS.Model(), {150.0 * i, 0, 0}, {150.0 * i + 100, 80, 60}));
    boxes.back()->GetTriList(0)->SetMaterial(mt);
  }
  Scene.FrontView();
  TGLBufferCache& cache = Rd.Buffers();
  ASSERT_TRUE(Scene.Paint(dmShadeAndLines)) << Rd.LastFailure();
  EXPECT_EQ(cache.ListBuilds(), 6); // corners and edges of three lists
  EXPECT_EQ(cache.RunBuilds(), 2);  // the triangles of the material, the edges
  for (int frame = 0; frame < 3; ++frame)
    ASSERT_TRUE(Scene.Paint(dmShadeAndLines)) << Rd.LastFailure();
  EXPECT_EQ(cache.ListBuilds(), 6);
  EXPECT_EQ(cache.RunBuilds(), 2);

  boxes[1]->SetPosition({0, 100, 0});
  ASSERT_TRUE(Scene.Paint(dmShadeAndLines)) << Rd.LastFailure();
  EXPECT_EQ(cache.ListBuilds(), 6);
  EXPECT_EQ(cache.RunBuilds(), 4);

  HalveByEdit(boxes[2]->GetTriList(0));
  ASSERT_TRUE(Scene.Paint(dmShadeAndLines)) << Rd.LastFailure();
  EXPECT_EQ(cache.ListBuilds(), 8);
  EXPECT_EQ(cache.RunBuilds(), 6);

  // The outlines draw from the same arrays.
  ASSERT_TRUE(Scene.Paint(dmVisibleLine, true)) << Rd.LastFailure();
  EXPECT_EQ(cache.ListBuilds(), 8);
  EXPECT_GT(Rd.DrawCalls(), 3 * 9);

  // A body taken away: its arrays go after a few frames; a new one is
  // built, never taken for the old one at a reused address.
  EXPECT_EQ(cache.ListCount(), 3u);
  boxes[0]->SetSelected(true);
  DS.Model()->DeleteSelection();
  for (int frame = 0; frame < 20; ++frame)
    ASSERT_TRUE(Scene.Paint(dmShadeAndLines)) << Rd.LastFailure();
  EXPECT_EQ(cache.ListCount(), 2u);
  AddEdgedBox(DS.Model(), {0, 0, 0}, {100, 80, 60})->GetTriList(0)->SetMaterial(mt);
  const int64_t built = cache.ListBuilds();
  ASSERT_TRUE(Scene.Paint(dmShadeAndLines)) << Rd.LastFailure();
  EXPECT_EQ(cache.ListBuilds(), built + 2);
  EXPECT_EQ(cache.ListCount(), 3u);

  // The context going takes everything with it.
  Rd.RCDeleting();
  EXPECT_EQ(cache.ListCount(), 0u);
  ASSERT_TRUE(Scene.Paint(dmShadeAndLines)) << Rd.LastFailure();
  EXPECT_GT(Scene.CountIf([](TColor c) { return c != White; }), 1000);
}

// A frame finds the kept arrays by the order in which the frame before
// asked for them. Whatever changed between the frames (nothing, an edit, a
// body added among the others, one or two taken away, a frame that failed
// half-way), the frame is the one drawn with nothing kept, in every line
// style: lines, hidden and visible lines, object colours, a selection,
// outlines, several materials.
TEST_F(Buffers, FramesFoundByTheLastFramesOrderDrawAsFramesBuiltAfresh) {
  TMaterial* oak = Colour("Oak", 0x3070B0);
  TMaterial* ash = Colour("Ash", 0x709090);
  TMaterial* glass = Colour("Glass", 0xC02020, 0.5);
  TGLBufferCache& cache = Rd.Buffers();
  std::vector<TSolidBody*> boxes;
  T3DObjectList* group = nullptr;
  TFailingObject* failing = nullptr;
  const auto build = [&] {
    DS.Model()->Clear();
    boxes.clear();
    for (int i = 0; i < 6; ++i) {
      if (i == 3) group = T3DObjectList::CreateOwned(DS.Model());
      T3DObjectList* owner = i == 3 ? group : DS.Model();
      TSolidBody* b = AddEdgedBox(owner, {110.0 * i, 15.0 * (i % 3), 30.0 * (i % 2)}, {110.0 * i + 90, 80, 60});
      b->GetTriList(0)->SetMaterial(i == 4 ? glass : i % 2 ? oak : ash);
      boxes.push_back(b);
    }
    boxes[1]->SetColor(0x00A000);
    boxes[2]->RotateZ(0.3);
    boxes[5]->SetSelected(true);
    failing = TFailingObject::CreateOwned(DS.Model());
    failing->Fail = false;
    Scene.ObliqueView();
  };
  struct TCase {
    const char* Name;
    std::function<void()> Change;
  };
  const std::vector<TCase> cases{
      {"nothing", [] {}},
      {"an edited body", [&] { HalveByEdit(boxes[0]->GetTriList(0)); }},
      {"a body added among the others",
       [&] {
         AddEdgedBox(group, {300, 100, 0}, {380, 160, 40})->GetTriList(0)->SetMaterial(oak);
       }},
      {"a body taken away", [&] { boxes[2]->SetVisible(false); }},
      {"two bodies taken away",
       [&] {
         boxes[1]->SetVisible(false);
         boxes[2]->SetVisible(false);
       }},
      {"a frame that failed half-way",
       [&] {
         failing->Fail = true;
         EXPECT_FALSE(Scene.Paint(dmVisibleAndHideLine, true));
         failing->Fail = false;
       }},
  };
  const std::pair<TModelDrawMode, bool> modes[] = {{dmLines, false},
                                                   {dmVisibleLine, true},
                                                   {dmVisibleAndHideLine, false},
                                                   {dmVisibleAndHideLine, true},
                                                   {dmShadeAndLines, false}};
  for (const TCase& c : cases)
    for (const auto& [mode, outlines] : modes) {
      SCOPED_TRACE(std::string(c.Name) + " in mode " + std::to_string(int(mode)) + (outlines ? " with outlines" : ""));
      build();
      ASSERT_TRUE(Scene.Paint(mode, outlines)) << Rd.LastFailure();
      ASSERT_TRUE(Scene.Paint(mode, outlines)) << Rd.LastFailure();
      c.Change();
      ASSERT_TRUE(Scene.Paint(mode, outlines)) << Rd.LastFailure();
      const std::vector<uint8_t> followed = Scene.Ctx.RGBPixels();
      cache.Release();
      ASSERT_TRUE(Scene.Paint(mode, outlines)) << Rd.LastFailure();
      const std::vector<uint8_t> afresh = Scene.Ctx.RGBPixels();
      EXPECT_TRUE(followed == afresh) << Differing(followed, afresh) << " pixels differ by more than a step";
      EXPECT_GT(Scene.CountIf([](TColor c) { return c != White; }), 500);
    }
}

// Arrays drawn in parts, each handed on to the driver as it is drawn, give
// the frames of arrays drawn in one call, in every line style and with an
// edited body, however small the parts.
TEST_F(Buffers, ArraysDrawnInPartsDrawAsInOneCall) {
  TMaterial* oak = Colour("Oak", 0x3070B0);
  TMaterial* ash = Colour("Ash", 0x709090);
  std::vector<TSolidBody*> boxes;
  for (int i = 0; i < 5; ++i) {
    boxes.push_back(AddEdgedBox(DS.Model(), {120.0 * i, 10.0 * i, 20.0 * (i % 2)}, {120.0 * i + 100, 80, 60}));
    boxes.back()->GetTriList(0)->SetMaterial(i % 2 ? oak : ash);
  }
  boxes[3]->SetColor(0xFF0000);
  boxes[4]->SetSelected(true);
  Scene.ObliqueView();
  ASSERT_TRUE(Rd.Buffers().Fences()); // OSMesa has them
  const std::pair<TModelDrawMode, bool> modes[] = {{dmShade, false},
                                                   {dmLines, false},
                                                   {dmVisibleLine, true},
                                                   {dmVisibleAndHideLine, false},
                                                   {dmVisibleAndHideLine, true},
                                                   {dmShadeAndLines, false}};
  for (const bool edit : {false, true}) {
    if (edit) HalveByEdit(boxes[1]->GetTriList(0));
    for (const auto& [mode, outlines] : modes) {
      Rd.SetPartPrimitives(0);
      ASSERT_TRUE(Scene.Paint(mode, outlines)) << Rd.LastFailure();
      const std::vector<uint8_t> whole = Scene.Ctx.RGBPixels();
      const int64_t calls = Rd.DrawCalls();
      for (const int32_t part : {1, 5, 64}) {
        SCOPED_TRACE(std::to_string(int(mode)) + (outlines ? " with outlines" : "") + (edit ? " after an edit" : "") +
                     ", parts of " + std::to_string(part));
        Rd.SetPartPrimitives(part);
        ASSERT_TRUE(Scene.Paint(mode, outlines)) << Rd.LastFailure();
        const std::vector<uint8_t> parts = Scene.Ctx.RGBPixels();
        EXPECT_TRUE(parts == whole) << Differing(parts, whole) << " pixels differ by more than a step";
        if (part < 64) EXPECT_GT(Rd.DrawCalls(), calls);
      }
      EXPECT_GT(Scene.CountIf([](TColor c) { return c != White; }), 500);
    }
  }
  Rd.SetPartPrimitives(32768);
}
