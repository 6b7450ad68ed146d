// The panel contour editor: outlines edited with their edge bands and
// plank-end grooves.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "BodyEditorsTestSupport.h"
#include "ContourEditorTestHost.h"
#include "contour/BodyEditors.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "view3d/ParamObjects.h"

namespace orv::test {
namespace {

using TEditor = TFurnPanelCustomEditor;

constexpr uint16_t KeyDelete = 46;
constexpr uint16_t KeyF12 = 123;

// Marks as the drawing generator would give them: one nested list per band,
// a short line inside the panel near the middle of the band's element, the
// n-th band of an element 20 mm further in.
class TMarkDrawings : public IPanelEditorDrawings {
public:
  // The marks are added in the order of the bands, so the index of a mark is the index of its
  // band. Each starts at the point of its element closest to the middle of the contour and moves
  // 20 mm inwards per band. For a 600 x 400 panel the second band of the top edge is marked at
  // (300, 400 - 40) = (300, 360).
  void DrawButtMarks(TFurnPanel& panel, double, bool, T2DElemList& dest) override {
    ++MarkCalls;
    std::map<int32_t, int> perElem;
    T2DPoint min, max;
    panel.Contour()->Gabarits(min, max);
    const T2DPoint centre = MidPoint2D(min, max);
    for (const TFurnButt* b : *panel.Butts()) {
      const T2DElement* e = panel.Contour()->Objects(b->ElemIndex());
      const T2DPoint mid = e->ClosestPoint(centre);
      T2DPoint dir = centre - mid;
      dir.Normalize();
      // The map starts an unseen element at 0, and the increment comes before the use, so the
      // first band is 20 mm in and not on the edge itself.
      const T2DPoint p = mid + dir * (20.0 * ++perElem[b->ElemIndex()]);
      // The nested list is added before the test for an empty mark, which makes Count() - 1 the
      // index of this very mark.
      T2DElemList* mark = dest.AddNewList();
      // A band whose element has no room for a mark keeps its place with
      // an empty one.
      if (EmptyMarks.count(dest.Count() - 1) == 0) mark->AddLine(p - T2DPoint{5, 0}, p + T2DPoint{5, 0});
    }
  }
  void DrawFullInfo(TFurnPanel&, const TList3D&, double, bool, T2DElemList& dest) override {
    ++InfoCalls;
    dest.AddLine({0, 0}, {10, 10});
  }
  int MarkCalls = 0;
  int InfoCalls = 0;
  // Indexes of bands, in list order, whose mark is to stay without a line.
  std::set<int> EmptyMarks;
};

// A band tool as the editor sees it: its material is what a restart must
// carry over.
class TStandInBandTool : public TBaseAction, public IPanelBandTool {
  ORV_ACTION_CLASS(TStandInBandTool)

public:
  using TBaseAction::TBaseAction;
  bool FinishContourEditor() const override { return FFinish; }
  void SetFinishContourEditor(bool value) override { FFinish = value; }
  // The material is captured by value, since the tool that made the function has ended by the time
  // it is applied to the next one. The cast needs the next tool to be of this same class.
  std::function<void(IPanelBandTool&)> KeepSettings() override {
    return [material = Material](IPanelBandTool& next) { static_cast<TStandInBandTool&>(next).Material = material; };
  }
  // Counts the endings, and apart from them those that happen with the finish flag still set. This
  // tells a restart from an ending that would close the editor too.
  void DoneAction() override {
    ++Ended();
    if (FFinish) ++EditorFinishes();
    TBaseAction::DoneAction();
  }
  // The counters are static because the tool objects come and go during a restart. They keep their
  // values between tests, so a test sets them to 0 before counting.
  static int& Ended() {
    static int n = 0;
    return n;
  }
  static int& EditorFinishes() {
    static int n = 0;
    return n;
  }
  std::string Material;

private:
  bool FFinish = false;
};

class PanelEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    Host.Options.SetNotifyWnd(&Wnd);
    Host.Object->MakeRectangleContour(600, 400);
  }
  // The registered drawings object is a local of a test body, while the registration lasts beyond
  // it. It is withdrawn here, before Host is destroyed and the next test begins.
  void TearDown() override { RegisterPanelEditorDrawings(nullptr); }

  // Bands with the same cut index form one run. The default of -1 leaves a band outside any run.
  TFurnButt* AddButt(TFurnPanel* panel, int32_t elem, const std::string& material = "Кромка 0.4",
                     double thickness = 0.4, int32_t cutIndex = -1) {
    TFurnButt* b = panel->Butts()->Add();
    b->SetElemIndex(elem);
    b->SetMaterial(material);
    b->SetThickness(thickness);
    b->SetCutIndex(cutIndex);
    return b;
  }
  TFurnButt* AddButt(int32_t elem, const std::string& material = "Кромка 0.4", double thickness = 0.4,
                     int32_t cutIndex = -1) {
    return AddButt(Host.Object, elem, material, thickness, cutIndex);
  }
  // Ties a plank-end groove to an element by its index, which has to follow when elements are
  // deleted or appended.
  void AddGroove(int32_t elem) {
    TFurnCut* c = Host.Object->Cuts()->Add();
    c->SetName("Паз");
    c->SetCutType(fctPlankEnd);
    c->SetIndexOfPanelElem(elem);
  }
  // Without an argument the host's 600 x 400 rectangle is edited. Its elements are 0 bottom, 1
  // right, 2 top and 3 left, and the expected indexes in these tests rest on that order.
  TEditor* Start(TFurnPanel* panel = nullptr) {
    auto* e = Host.Start<TEditor>(false);
    e->SetAnimateCamera(false);
    e->EditPanel(panel ? panel : Host.Object);
    Host.SetScale(0.5);
    return e;
  }
  // A failed assertion leaves just this helper, and the calling test goes on with its next line.
  void Finish() {
    Host.FinishButton()->Click();
    ASSERT_TRUE(Host.EditorEnded());
  }
  // Splits element 0 of the copy in two, as a dividing tool does: the
  // element goes and its halves are appended, carrying its data.
  void DivideFirst(TEditor* e) {
    TEditedContour* c = e->EditContour();
    const T2DLine& line = c->Objects(0)->AsLine();
    // The midpoint and both copies are taken before the deletion, because the line is a reference
    // into element 0 and must not be used once that element is gone.
    const T2DPoint mid = MidPoint2D(line.Pos1, line.Pos2);
    auto h1 = c->Objects(0)->MakeCopy();
    auto h2 = c->Objects(0)->MakeCopy();
    h1->AsLine().Pos2 = mid;
    h2->AsLine().Pos1 = mid;
    // The later elements move down by one and the halves go to the end. In a rectangle the old 1,
    // 2 and 3 become 0, 1 and 2, and the halves are 3 and 4.
    c->Delete(0);
    c->Add(std::move(h1));
    c->Add(std::move(h2));
    e->ContourChanged();
  }
  int ButtCount(TEditor* e, int elem) const { return e->ElemData(e->EditContour()->Objects(elem))->Butts()->Count(); }
  std::vector<std::string> UndoNames() const {
    std::vector<std::string> r;
    for (int32_t i = 0; i < Host.Undo.OpCount(); ++i)
      r.push_back(Host.Undo.GetUndoOp(i)->Name());
    return r;
  }
  // "material@element" per panel band, in list order.
  static std::vector<std::string> Bands(const TFurnPanel* panel) {
    std::vector<std::string> r;
    for (const TFurnButt* b : *panel->Butts())
      r.push_back(b->Material() + "@" + std::to_string(b->ElemIndex()));
    return r;
  }
  static std::vector<int32_t> PlankEndGrooves(const TFurnPanel* panel) {
    std::vector<int32_t> r;
    for (int32_t i = 0; i < panel->Cuts()->Count(); ++i)
      if (panel->Cuts()->Cuts(i)->CutType() == fctPlankEnd) r.push_back(panel->Cuts()->Cuts(i)->IndexOfPanelElem());
    return r;
  }
  // The result is held through its interface, which offers no way to fill it here, so it is cast
  // back to the class it was created with.
  TIntf<IButtMaterialBase> Materials(std::initializer_list<std::pair<const char*, double>> list) {
    TIntf<IButtMaterialBase> r = MakeIntf<TTempButtMaterials, IButtMaterialBase>();
    for (const auto& [name, thickness] : list)
      static_cast<TTempButtMaterials*>(r.Get())->Add(name, thickness);
    return r;
  }

  TTestNotifyWindow Wnd;
  TContourEditorTestHost Host;
};

TEST_F(PanelEditorTest, DivisionKeepsBandsAndGroovesOnTheirEdges) {
  AddButt(1);
  AddGroove(2);
  auto* e = Start();
  EXPECT_TRUE(e->PanelButtsExists());
  DivideFirst(e);
  Finish();
  TFurnPanel* p = Host.Object;
  // The band was on the right edge, element 1, which moved down to 0 when the bottom edge was
  // taken out.
  EXPECT_EQ(Bands(p), std::vector<std::string>{"Кромка 0.4@0"});
  // The build lays the groove along its element (the top edge, now 1) and
  // drops the index.
  ASSERT_EQ(PlankEndGrooves(p).size(), 1u);
  for (int32_t i = 0; i < p->Cuts()->Count(); ++i)
    if (p->Cuts()->Cuts(i)->CutType() == fctPlankEnd) {
      const T2DLine& path = p->Cuts()->Cuts(i)->Trajectory()->First()->AsLine();
      EXPECT_NEAR(path.Pos1.y, 400, 1e-9);
      EXPECT_NEAR(path.Pos2.y, 400, 1e-9);
    }
  ASSERT_EQ(p->Contour()->Count(), 5);
  // The halves of the bottom edge meet at its middle, x = 600 / 2.
  EXPECT_TRUE(SamePoint2D(p->Contour()->Objects(3)->AsLine().Pos2, {300, 0}));
  EXPECT_TRUE(SamePoint2D(p->Contour()->Objects(4)->AsLine().Pos1, {300, 0}));
  EXPECT_EQ(UndoNames(), std::vector<std::string>{TEditor::CaptionContour});
  // Nothing written back points at the editor's data, and a second edit
  // starts clean from the stored bands.
  for (const T2DElement* el : *p->Contour())
    EXPECT_EQ(el->Data, nullptr);
  // The right edge is now element 0 and carries the band, while element 3 is a half of the
  // unbanded bottom edge.
  auto* again = Start();
  EXPECT_EQ(ButtCount(again, 0), 1);
  EXPECT_EQ(ButtCount(again, 3), 0);
  // Both halves of a banded element carry the band.
  DivideFirst(again);
  Finish();
  // Dividing element 0 of five removes it and appends its halves as 4 and 5, both with the band of
  // the whole.
  EXPECT_EQ(Bands(p), (std::vector<std::string>{"Кромка 0.4@4", "Кромка 0.4@5"}));
}

TEST_F(PanelEditorTest, StartOpensTheSelectedPanel) {
  AddButt(3);
  Host.Control.DSObj.Model()->SetSelectedObj(Host.Object);
  // EditPanel is not called here: the editor has to find the panel through the model's selection
  // when it starts.
  auto* e = Host.Start<TEditor>(false);
  EXPECT_EQ(e->Panel(), Host.Object);
  ASSERT_EQ(e->EditContour()->Count(), 4);
  EXPECT_EQ(ButtCount(e, 3), 1);
  // A band whose element does not exist is not taken in.
  Host.Free();
  AddButt(7);
  auto* again = Host.Start<TEditor>(false);
  int total = 0;
  for (int i = 0; i < 4; ++i)
    total += ButtCount(again, i);
  // The band on element 7 has no counterpart in a contour of four, so the one on element 3 is the
  // only one counted.
  EXPECT_EQ(total, 1);
}

TEST_F(PanelEditorTest, CopiedElementGetsItsOwnBand) {
  AddButt(1);
  auto* e = Start();
  TEditedContour* c = e->EditContour();
  // The copy is appended as element 4. After ContourChanged it must own its band data, otherwise
  // deleting its band below would also empty the element it was copied from.
  c->Add(c->Objects(1)->MakeCopy());
  e->ContourChanged();
  TContourEditorElemData* first = e->ElemData(c->Objects(1));
  TContourEditorElemData* copy = e->ElemData(c->Objects(4));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(first, copy);
  ASSERT_EQ(copy->Butts()->Count(), 1);
  copy->Butts()->Delete(0);
  EXPECT_EQ(first->Butts()->Count(), 1);
}

TEST_F(PanelEditorTest, DeletingOneBandOfASingleCutRunDeletesTheRun) {
  // Four bands with the cut index 0 make one run around the panel. The extra band on element 1
  // keeps the index -1 and is not part of it.
  for (int i = 0; i < 4; ++i)
    AddButt(i, "Кромка 0.4", 0.4, 0);
  AddButt(1, "Кромка 2", 2);
  auto* e = Start();
  e->AddToSelection(e->EditContour()->Objects(0), false);
  e->DeleteSelection();
  ASSERT_EQ(e->EditContour()->Count(), 3);
  // Element 1 became 0 after the deletion. It had two bands and lost the one that belonged to the
  // run.
  EXPECT_EQ(ButtCount(e, 0), 1); // the band outside the run stays
  EXPECT_EQ(ButtCount(e, 1), 0);
  EXPECT_EQ(ButtCount(e, 2), 0);
  EXPECT_TRUE(e->ButtsChanged());
}

struct TFinishCase {
  const char* Name;
  bool Divide;
  bool Replace;
  const char* Caption;
};

TEST_F(PanelEditorTest, FinishRecordsOneStepWithTheRightCaption) {
  const TFinishCase cases[] = {
      {"division", true, false, TEditor::CaptionContour},
      {"band materials", false, true, TEditor::CaptionButts},
      {"both", true, true, TEditor::CaptionBoth},
  };
  for (const TFinishCase& tc : cases) {
    SCOPED_TRACE(tc.Name);
    // The cases share one host, so the undo list, the contour and the bands are reset to keep the
    // one recorded step apart from earlier ones.
    Host.Undo.Clear();
    Host.Object->MakeRectangleContour(600, 400);
    Host.Object->Butts()->Clear();
    for (int i = 0; i < 4; ++i)
      AddButt(i);
    const std::vector<std::string> before = Bands(Host.Object);
    auto* e = Start();
    if (tc.Divide) DivideFirst(e);
    if (tc.Replace)
      e->ReplaceButtMaterials(Materials({{"Кромка 0.4", 0.4}}).Get(), Materials({{"Кромка 2", 2}}).Get(), false);
    Finish();
    EXPECT_EQ(UndoNames(), std::vector<std::string>{tc.Caption});
    const std::vector<std::string> after = Bands(Host.Object);
    if (!tc.Divide) {
      EXPECT_EQ(Host.Object->Contour()->Count(), 4);
    }
    if (tc.Replace) {
      for (const TFurnButt* b : *Host.Object->Butts())
        EXPECT_EQ(b->Material(), "Кромка 2");
    }
    // A single undo has to bring back both the contour and the bands, even when both were changed,
    // and a single redo has to restore the finished state.
    Host.Undo.UndoStep();
    EXPECT_EQ(Bands(Host.Object), before);
    EXPECT_EQ(Host.Object->Contour()->Count(), 4);
    Host.Undo.RedoStep();
    EXPECT_EQ(Bands(Host.Object), after);
  }
}

TEST_F(PanelEditorTest, UndoneMoveRecordsNothingAndKeepsAnchors) {
  auto* param = TParamFurnPanel::CreateOwned(Host.Control.DSObj.Model());
  param->MakeRectangleContour(600, 400);
  // All four anchors are set, so that the test can see whether finishing an edit keeps or releases
  // them.
  for (TParamAnchor* a : {param->AnchorLeft(), param->AnchorRight(), param->AnchorTop(), param->AnchorBottom()})
    a->SetObj(Host.Object);
  auto* e = Start(param);
  // The corner shared by elements 0 and 3 is moved in both of them, which keeps the contour closed
  // and leaves nothing but the move to undo.
  e->EditContour()->Objects(0)->AsLine().Pos1 = {10, 10};
  e->EditContour()->Objects(3)->AsLine().Pos2 = {10, 10};
  e->ContourChanged();
  e->UndoLast();
  Finish();
  // The contour ends up as it began, so finishing adds no undo step and the anchors stay attached.
  EXPECT_EQ(Host.Undo.OpCount(), 0);
  EXPECT_EQ(param->AnchorLeft()->Obj(), Host.Object);
  EXPECT_EQ(param->AnchorBottom()->Obj(), Host.Object);

  Start(param);
  DivideFirst(static_cast<TEditor*>(Host.Editor));
  Finish();
  EXPECT_EQ(Host.Undo.OpCount(), 1);
  // A real change of the outline releases the anchors.
  for (TParamAnchor* a : {param->AnchorLeft(), param->AnchorRight(), param->AnchorTop(), param->AnchorBottom()})
    EXPECT_EQ(a->Obj(), nullptr);
}

TEST_F(PanelEditorTest, UndoAndRedoInTheEditorRestoreBands) {
  AddButt(1);
  auto* e = Start();
  // The band is put straight into the element's data, so SyncElemData and ContourChanged follow to
  // make it part of a step that UndoLast can take back.
  e->ElemData(e->EditContour()->Objects(2))->Butts()->Add()->SetMaterial("Кромка 2");
  e->SyncElemData(true);
  e->ContourChanged();
  e->UndoLast();
  EXPECT_EQ(ButtCount(e, 1), 1);
  EXPECT_EQ(ButtCount(e, 2), 0);
  e->RedoLast();
  ASSERT_EQ(ButtCount(e, 2), 1);
  EXPECT_EQ(e->ElemData(e->EditContour()->Objects(2))->Butts()->Butts(0)->Material(), "Кромка 2");
}

TEST_F(PanelEditorTest, UndoAndRedoRestartARunningBandTool) {
  auto* e = Start();
  // Gives the editor a step to undo: the contour goes from four elements to five, and UndoLast
  // below returns it to four.
  DivideFirst(e);
  auto* tool = dynamic_cast<TStandInBandTool*>(e->RunSubAction(TStandInBandTool::Class()));
  ASSERT_NE(tool, nullptr);
  tool->Material = "Кромка 2";
  tool->SetFinishContourEditor(true);
  TStandInBandTool::Ended() = 0;
  TStandInBandTool::EditorFinishes() = 0;
  e->UndoLast();
  EXPECT_EQ(e->EditContour()->Count(), 4);
  EXPECT_EQ(TStandInBandTool::Ended(), 1);
  // The flag was set on the running tool, so 0 shows that the editor cleared it before ending that
  // tool. The restarted tool has it set again.
  EXPECT_EQ(TStandInBandTool::EditorFinishes(), 0);
  auto* restarted = dynamic_cast<TStandInBandTool*>(e->ChildAction());
  ASSERT_NE(restarted, nullptr);
  EXPECT_EQ(restarted->Material, "Кромка 2");
  EXPECT_TRUE(restarted->FinishContourEditor());
  e->RedoLast();
  EXPECT_EQ(e->EditContour()->Count(), 5);
  // Redo restarts the tool once more, so the pointer has to be fetched again and the earlier one
  // is no longer used.
  restarted = dynamic_cast<TStandInBandTool*>(e->ChildAction());
  ASSERT_NE(restarted, nullptr);
  EXPECT_EQ(restarted->Material, "Кромка 2");
  // A tool that does not finish the editor simply ends.
  restarted->SetFinishContourEditor(false);
  e->UndoLast();
  EXPECT_EQ(e->ChildAction(), nullptr);
}

TEST_F(PanelEditorTest, ReplaceButtKeepsOrSetsAllowanceAndClipping) {
  struct TCase {
    double Allowance;
    int32_t Clip;
    double ExpectedAllowance;
    bool ExpectedClip;
  };
  // The band starts with an allowance of 1.5 and clipping on. An allowance of 0.5 is taken over,
  // -0.5 becomes 0, and 0.0005 counts as zero and leaves 1.5. Clip value 2 switches clipping off,
  // and with 0, 1 or 3 it ends up on.
  const TCase cases[] = {
      {0.5, 0, 0.5, true}, {-0.5, 0, 0, true}, {0.0005, 0, 1.5, true},
      {0, 1, 1.5, true},   {0, 2, 1.5, false}, {0, 3, 1.5, true},
  };
  for (const TCase& tc : cases) {
    SCOPED_TRACE(testing::Message() << tc.Allowance << " / " << tc.Clip);
    TFurnButt butt;
    butt.SetMaterial("Кромка 0.4");
    butt.SetAllowance(1.5);
    butt.SetClipPanel(true);
    TIntf<IButtMaterial> mt = MakeIntf<TTempButtMaterial, IButtMaterial>("Кромка 2");
    mt->SetThickness(2);
    mt->SetAllowance(tc.Allowance);
    mt->SetClipPanel(static_cast<TButtClipMode>(tc.Clip));
    TEditor::ReplaceButt(mt.Get(), butt, Host.Object);
    EXPECT_EQ(butt.Material(), "Кромка 2");
    EXPECT_DOUBLE_EQ(butt.Allowance(), tc.ExpectedAllowance);
    EXPECT_EQ(butt.ClipPanel(), tc.ExpectedClip);
  }
  // A profile material leaves a band without profile alone.
  TFurnButt plain;
  plain.SetMaterial("Кромка 0.4");
  TIntf<IButtMaterial> profiled = MakeIntf<TTempButtMaterial, IButtMaterial>("Профиль");
  profiled->SetEdging("profile.frw");
  TEditor::ReplaceButt(profiled.Get(), plain, Host.Object);
  EXPECT_EQ(plain.Material(), "Кромка 0.4");
}

TEST_F(PanelEditorTest, ButtMaterialsListsEachMaterialOnce) {
  AddButt(0);
  AddButt(1);
  AddButt(2);
  AddButt(3, "Кромка 2", 2);
  auto* e = Start();
  TIntf<IButtMaterialBase> list = e->GetButtMaterials(false);
  // Four bands use two materials, listed in the order in which they first occur.
  ASSERT_EQ(list->MtCount(), 2);
  EXPECT_EQ(list->GetButtMaterial(0)->Name(), "Кромка 0.4");
  EXPECT_EQ(list->GetButtMaterial(1)->Name(), "Кромка 2");
}

TEST_F(PanelEditorTest, MarksFollowBandOrderAndDeleteTheirBand) {
  TMarkDrawings drawings;
  RegisterPanelEditorDrawings(&drawings);
  AddButt(0);
  AddButt(2, "Первая");
  AddButt(2, "Вторая");
  auto* e = Start();
  ASSERT_EQ(e->ButtData()->Count(), 3);
  for (const T2DElement* m : *e->ButtData())
    EXPECT_TRUE(m->IsList());
  // Mark 2 is element 2's second band, 40 mm inside the top edge.
  Host.Move({300, 360});
  T2DElement* picked = e->FindElementAtCursor();
  ASSERT_EQ(picked, e->ButtData()->Objects(2));
  e->AddToSelection(picked, false);
  // Deleting a picked mark deletes the band it stands for and not the element, so the contour
  // keeps its four sides and one mark fewer is drawn.
  Host.Key(KeyDelete);
  ASSERT_EQ(ButtCount(e, 2), 1);
  EXPECT_EQ(e->ElemData(e->EditContour()->Objects(2))->Butts()->Butts(0)->Material(), "Первая");
  EXPECT_EQ(ButtCount(e, 0), 1);
  EXPECT_EQ(e->EditContour()->Count(), 4);
  EXPECT_EQ(e->ButtData()->Count(), 2);

  // Full information replaces the marks; twice returns to them.
  const TShiftState all{ssCtrl, ssAlt, ssShift};
  Host.Key(KeyF12, all);
  EXPECT_TRUE(e->ShowFullInfo());
  EXPECT_EQ(e->ButtData()->Count(), 0);
  EXPECT_EQ(e->InfoData()->Count(), 1);
  Host.Key(KeyF12, all);
  EXPECT_FALSE(e->ShowFullInfo());
  EXPECT_EQ(e->ButtData()->Count(), 2);
  EXPECT_EQ(e->InfoData()->Count(), 0);
  // Without Alt the key does not switch the view: all three modifiers are needed.
  Host.Key(KeyF12, {ssCtrl, ssShift});
  EXPECT_FALSE(e->ShowFullInfo());
}

// An empty mark (a band its element has no room for) is neither found by
// the cursor nor part of the view's box; the marks after it still pair
// with their bands.
TEST_F(PanelEditorTest, AnEmptyMarkIsNotFoundAndTakesNoRoom) {
  TMarkDrawings drawings;
  // The first band gets an empty mark, so the second band must still be found under mark 1.
  drawings.EmptyMarks = {0};
  RegisterPanelEditorDrawings(&drawings);
  AddButt(0);
  AddButt(2, "Первая");
  auto* e = Start();
  ASSERT_EQ(e->ButtData()->Count(), 2);
  T2DPoint mn, mx, cmn, cmx;
  ASSERT_TRUE(e->GetContourGabarits(mn, mx));
  e->EditContour()->Gabarits(cmn, cmx);
  // An empty list has no extent of its own and must not pull the lower corner of the view's box
  // beyond the contour.
  EXPECT_GE(mn.x, cmn.x - 1e-9);
  EXPECT_GE(mn.y, cmn.y - 1e-9);
  Host.Move({5000, 5000});
  EXPECT_EQ(e->FindElementAtCursor(), nullptr);
  // The first band of the top edge is marked 20 mm inside it, at y = 400 - 20.
  Host.Move({300, 380});
  EXPECT_EQ(e->FindElementAtCursor(), e->ButtData()->Objects(1));
}

TEST_F(PanelEditorTest, WithoutDrawingsNoMarksButEverythingElseWorks) {
  AddButt(0);
  AddButt(2);
  auto* e = Start();
  EXPECT_EQ(e->ButtData()->Count(), 0);
  EXPECT_TRUE(e->PanelButtsExists());
  const TShiftState all{ssCtrl, ssAlt, ssShift};
  // Full information can be switched on and off even with nobody to draw it, and its list then
  // stays empty.
  Host.Key(KeyF12, all);
  EXPECT_TRUE(e->ShowFullInfo());
  EXPECT_EQ(e->InfoData()->Count(), 0);
  Host.Key(KeyF12, all);
  EXPECT_FALSE(e->ShowFullInfo());
  DivideFirst(e);
  Finish();
  // The bottom edge's band is now on its halves 3 and 4, and the top edge's band moved from 2 to
  // 1.
  EXPECT_EQ(Bands(Host.Object), (std::vector<std::string>{"Кромка 0.4@1", "Кромка 0.4@3", "Кромка 0.4@4"}));
}

TEST_F(PanelEditorTest, DegenerateElementDeletedByTheCheckMovesTheBand) {
  Host.Object->Contour()->Clear();
  Host.Object->Contour()->AddLine({0, 0}, {600, 0});
  // This side is 0.0005 long, so the check on finishing deletes it and the banded edge after it
  // moves from index 2 to 1.
  Host.Object->Contour()->AddLine({600, 0}, {600, 0.0005});
  Host.Object->Contour()->AddLine({600, 0.0005}, {600, 400});
  Host.Object->Contour()->AddLine({600, 400}, {0, 400});
  Host.Object->Contour()->AddLine({0, 400}, {0, 0});
  AddButt(2);
  Start();
  Finish();
  EXPECT_EQ(Host.Object->Contour()->Count(), 4);
  EXPECT_EQ(Bands(Host.Object), std::vector<std::string>{"Кромка 0.4@1"});
  const T2DLine& edge = Host.Object->Contour()->Objects(1)->AsLine();
  EXPECT_NEAR(edge.Pos1.x, 600, 1e-9);
  EXPECT_NEAR(edge.Pos2.y, 400, 1e-9);
  // The editor was opened and finished without any edit, yet the deletion by the check counts as a
  // change of the contour and is recorded.
  EXPECT_EQ(UndoNames(), std::vector<std::string>{TEditor::CaptionContour});
}

TEST_F(PanelEditorTest, JoinedFastenersAreDrawnInThePlaneLinesColour) {
  // A screw standing in the panel from above.
  TFastener* screw = TFastener::CreateOwned(Host.Control.DSObj.Model());
  // The screw stands 30 above the panel's plane and its hole runs 30 downwards, so it ends at
  // height 0. It is placed and measured before the panel is built and the editor opened, which
  // then lists it as a joined fastener.
  screw->Translate(300, 200, 30);
  THole* hole = screw->AddHole();
  hole->SetDirection({0, 0, -1});
  hole->SetRadius(4);
  hole->SetDepth(30);
  hole->SetDrillMode(hdmAutomatic);
  screw->ReCalcGabarits();
  screw->SizeChanged();
  Host.Object->Build();
  TEditor* e = Start();
  ASSERT_EQ(e->FastenerList()->Count(), 1);
  TDesigner3D& ds = Host.Control.DSObj;
  ds.SetGreyLinesWidth(3);
  // Taken before drawing, because the drawing has to leave the line width and the grey setting as
  // it found them.
  const double width = Host.Control.Render.LineWidth();
  const bool grey = Host.Control.Render.ForceGreyLinesColor();
  Host.Draw();
  const std::vector<std::string>& calls = Host.Control.Render.Calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "push color " + std::to_string(ds.PlaneLinesColor())), calls.end());
  // Pushes carry the colour in their text and are counted by prefix. Equal counts mean that
  // drawing leaves no colour behind on the stack.
  EXPECT_EQ(
      std::count(calls.begin(), calls.end(), "pop color"),
      std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("push color", 0) == 0; }));
  EXPECT_EQ(Host.Control.Render.ForceGreyLinesColor(), grey);
  EXPECT_EQ(Host.Control.Render.LineWidth(), width);
}

struct TPanelCheckCase {
  const char* Name;
  double Width, Height;
  double MaterialWidth;
  TFurnTextureOrientation Texture;
  double FacingWidth;
  double BentLength;
  // An empty text means that the contour is expected to pass.
  std::string Error;
};

TEST_F(PanelEditorTest, PanelCheckMeasuresAcrossTheTexture) {
  const std::string wide = "Ширина контура превышает ширину погонного материала ";
  // The tolerance is 0.001: a width of 420.0008 passes for 420 and 420.0015 does not. With a
  // horizontal texture the height is measured, so 300.5 is too much for a facing of 300, while 400
  // x 200 passes. The unrolled length 750.502 exceeds the trajectory's 750.5 by 0.002.
  const TPanelCheckCase cases[] = {
      {"within the linear material", 420.0008, 100, 420, ftoNone, 0, 0, ""},
      {"wider than the linear material", 420.0015, 100, 420, ftoNone, 0, 0, wide + "(420 мм)"},
      {"facing, horizontal texture", 100, 300.5, 0, ftoHorizontal, 300, 0, wide + "(300 мм)"},
      {"facing, horizontal texture, wide only", 400, 200, 0, ftoHorizontal, 300, 0, ""},
      {"longer than the trajectory", 750.502, 100, 0, ftoNone, 0, 750.5,
       "Длина развертки превышает длину траектории (750.5 мм)"},
      {"all digits shown", 2071, 100, 2070.125, ftoNone, 0, 0, wide + "(2070.125 мм)"},
  };
  for (const TPanelCheckCase& tc : cases) {
    SCOPED_TRACE(tc.Name);
    // A new panel per case keeps the facing or the bent contour of one case out of the next.
    TFurnPanel* panel = TFurnPanel::CreateOwned(Host.Control.DSObj.Model());
    panel->SetMaterialWidth(tc.MaterialWidth);
    panel->SetTextureOrientation(tc.Texture);
    if (tc.FacingWidth > 0) panel->Plastics()->Add()->SetMaterialWidth(tc.FacingWidth);
    if (tc.BentLength > 0) {
      T2DElemList bent;
      // A single straight line makes the length of the trajectory equal to BentLength.
      bent.AddLine({0, 0}, {tc.BentLength, 0});
      panel->SetBentContour(&bent);
    }
    T2DElemList contour;
    contour.AddRectangle(0, 0, tc.Width, tc.Height);
    TTestNotifyWindow wnd;
    const bool ok = TEditor::CheckPanelContour(panel, contour, &wnd, nullptr);
    EXPECT_EQ(ok, tc.Error.empty());
    if (tc.Error.empty()) {
      EXPECT_TRUE(wnd.Notices.empty());
    } else {
      EXPECT_EQ(wnd.Texts(), std::vector<std::string>{tc.Error});
      EXPECT_EQ(wnd.Caption, "Ошибки контура");
      // No editor is passed to the check, so its notice refers to the panel instead.
      EXPECT_NE(dynamic_cast<TActionObjectNotify*>(wnd.Notices[0].get()), nullptr);
    }
  }
}

TEST_F(PanelEditorTest, EditorChecksThePanelBeforeClosing) {
  // The outline is 600 wide with no texture direction set here, so a material width of 300 makes
  // the finish button refuse to close the editor.
  Host.Object->SetMaterialWidth(300);
  auto* e = Start();
  Host.FinishButton()->Click();
  EXPECT_FALSE(Host.EditorEnded());
  EXPECT_EQ(Wnd.Texts(), std::vector<std::string>{"Ширина контура превышает ширину погонного материала (300 мм)"});
  // True means that errors were found, and asking again gives the same answer as the refused
  // finish.
  EXPECT_TRUE(e->CheckContourErrors());
}

} // namespace
} // namespace orv::test
