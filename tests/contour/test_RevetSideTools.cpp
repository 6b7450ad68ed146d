// The edge-band tools of the panel contour editor: applying band materials
// element by element, as single-cut runs and to the whole contour.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BodyEditorsTestSupport.h"
#include "ContourEditorTestHost.h"
#include "contour/BodyEditors.h"
#include "contour/RevetSide2DAction.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "geometry/FragmentReader.h"

namespace orv::test {
namespace {

using TEditor = TFurnPanelCustomEditor;
using TRevet = TRevetSide2DAction;

// The panel: the rectangle (0, 0)-(100, 50) (bottom, right, top, left) and
// a hole circle about (50, 25) of radius 10.
enum : int { Bottom, Right, Top, Left, Hole };

// Builds a material in memory. The single-cut flag decides whether picks are gathered into a run
// with a shared cut index, and edging names the fragment that becomes the band's profile.
TIntf<IButtMaterial> Material(const std::string& name, double thickness, bool singleCut, bool tape = false,
                              const std::string& edging = "") {
  TIntf<IButtMaterial> mt = MakeIntf<TTempButtMaterial, IButtMaterial>(name);
  mt->SetThickness(thickness);
  mt->SetSingleCut(singleCut);
  mt->SetIsTape(tape);
  mt->SetEdging(edging);
  return mt;
}

// A registered fragment reader for the test's lifetime.
class TProfileReader {
public:
  TProfileReader() {
    // The main-lines flag is ignored: these fragments are the same in both modes. A name not in
    // Files counts as unreadable.
    SetFragmentReader([this](const std::string& name, T2DElemList& out, bool) {
      auto it = Files.find(name);
      if (it == Files.end()) return false;
      it->second(out);
      return true;
    });
  }
  ~TProfileReader() { SetFragmentReader(nullptr); }
  std::map<std::string, std::function<void(T2DElemList&)>> Files;
};

// Marks as the drawing generator would give them: one nested list per band,
// a short line 8 mm inside the panel from the middle of the band's line
// (the n-th band of a line 8 mm further in), at the centre of a circle.
class TMarkDrawings : public IPanelEditorDrawings {
public:
  // The object registers itself by plain pointer, so it has to stay alive while an editor may ask
  // for marks; its destructor withdraws it.
  TMarkDrawings() { RegisterPanelEditorDrawings(this); }
  ~TMarkDrawings() override { RegisterPanelEditorDrawings(nullptr); }
  void DrawButtMarks(TFurnPanel& panel, double, bool, T2DElemList& dest) override {
    // Counts the bands met so far on each element, so that a second band of the same line gets its
    // mark at 16 instead of on top of the first.
    std::map<int32_t, int> perElem;
    for (const TFurnButt* b : *panel.Butts()) {
      const T2DElement* e = panel.Contour()->Objects(b->ElemIndex());
      T2DPoint p;
      if (e->IsCircle()) {
        p = e->AsCircle().Center;
      } else {
        const T2DLine& l = e->AsLine();
        // The direction turned left points into the panel because the outline runs
        // counter-clockwise. The bottom line runs along (100, 0), which gives (0, 100), normalized
        // (0, 1), and so the mark (50, 8).
        T2DPoint inward{-(l.Pos2.y - l.Pos1.y), l.Pos2.x - l.Pos1.x};
        inward.Normalize();
        p = MidPoint2D(l.Pos1, l.Pos2) + inward * (8.0 * ++perElem[b->ElemIndex()]);
      }
      // A list of its own for each band lets a mark be picked as a whole and keeps its position in
      // dest equal to the band's position in the panel's list.
      dest.AddNewList()->AddLine(p - T2DPoint{2, 0}, p + T2DPoint{2, 0});
    }
  }
  void DrawFullInfo(TFurnPanel&, const TList3D&, double, bool, T2DElemList&) override {}
};

// Where the marks of the first bands of the sides lie.
const T2DPoint MarkBottom{50, 8}, MarkRight{92, 25}, MarkTop{50, 42}, MarkLeft{8, 25};

// Opens a contour editor on a 100 by 50 panel with a hole and drives it through simulated moves,
// clicks and menu items. The editor works on bands of its own; the panel's list shows the result
// only after the editor has ended.
class RevetSideTest : public ::testing::Test {
protected:
  void SetUp() override {
    Host.Options.SetNotifyWnd(&Wnd);
    TFurnPanel* p = Host.Object;
    p->MakeRectangleContour(100, 50);
    // The circle is added after the four sides and so gets index 4, the value of Hole.
    p->Contour()->AddCircle(50, 25, 10);
    p->Build();
  }

  // Adds to the panel's own list, so it has to be called before Start for the editor to take the
  // band over. A cut index of -1 means that the band belongs to no run.
  TFurnButt* AddButt(int32_t elem, const std::string& material = "Кромка 0.4", int32_t cutIndex = -1,
                     double thickness = 0.4) {
    TFurnButt* b = Host.Object->Butts()->Add();
    b->SetElemIndex(elem);
    b->SetMaterial(material);
    b->SetThickness(thickness);
    b->SetCutIndex(cutIndex);
    return b;
  }
  TEditor* Start() {
    // Animation is switched off before the panel is opened, and the scale is set afterwards, so
    // all picks, some only 0.5 away from a line, are made at the same scale.
    auto* e = Host.Start<TEditor>(false);
    e->SetAnimateCamera(false);
    e->EditPanel(Host.Object);
    Host.SetScale(0.5);
    return e;
  }
  // The handler is what the menu item for the band parameters calls. An action of another type is
  // reported here and comes back as null.
  TRevet* Revet(const TIntf<IButtMaterial>& mt, IDynClickPredicate handler = nullptr) {
    auto* tool = dynamic_cast<TRevet*>(Editor()->RevetSide(mt, std::move(handler)));
    EXPECT_NE(tool, nullptr);
    return tool;
  }
  TEditor* Editor() const { return static_cast<TEditor*>(Host.Editor); }
  // Reads the bands attached to the element in the editor's contour, not those of the panel, so
  // changes are visible before the editor ends.
  TFurnButtList* Butts(int elem) const { return Editor()->ElemData(Editor()->EditContour()->Objects(elem))->Butts(); }
  // "material/cut index" of every band of the element.
  std::vector<std::string> Bands(int elem) const {
    std::vector<std::string> r;
    for (const TFurnButt* b : *Butts(elem))
      r.push_back(b->Material() + "/" + std::to_string(b->CutIndex()));
    return r;
  }
  // The absolute count includes what opening the editor recorded, so the tests compare
  // differences.
  int Snapshots() const { return Editor()->EditContour()->HistoryCount(); }
  TTestDynButton* Item(const std::string& caption) const { return Host.Panel.MenuItem(caption); }
  // The host's shortcut: it reaches the menu item only while it is enabled.
  void Shortcut(const std::string& keys, const std::string& caption) {
    TTestDynButton* item = Item(caption);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ShortCut, keys);
    if (item->Enabled) item->Click();
  }
  // Moves the pointer without clicking and returns the contour's own element, so the result can be
  // compared with Elem by address; null means that nothing is offered there.
  const T2DElement* Offered(const T2DPoint& p) {
    Host.ToolMove(p);
    return Host.Tool<TRevet>()->OriginalElem();
  }
  const T2DElement* Elem(int i) const { return Editor()->EditContour()->Objects(i); }
  // A click that may end the editor.
  void EndingClick(const T2DPoint& p) {
    Host.ToolMove(p);
    Host.Down(p);
    // The press may already have ended the editor, and then there is nothing left to receive the
    // release.
    if (Host.Editor) Host.Up(p);
  }

  // Declared before Host, so it is destroyed after it: the host's options hold a pointer to this
  // window.
  TTestNotifyWindow Wnd;
  TContourEditorTestHost Host;
};

TEST_F(RevetSideTest, SingleCutRunTakesTheNextCutIndexAndEndsOnShiftEnter) {
  // The index 2 already in use makes the next run take 3, although the band sits on the hole and
  // not on a side.
  AddButt(Hole, "Кромка 0.4", 2);
  Start();
  TRevet* tool = Revet(Material("Кромка 2", 2, true));
  EXPECT_EQ(Host.Tool<TRevet>(), tool);
  EXPECT_EQ(tool->Hint(), "Укажите элемент для облицовки кромкой");
  TTestDynButton* endCut = Item("Закончить отрез");
  TTestDynButton* params = Item("Параметры облицовки");
  TTestDynButton* all = Item("Облицевать весь контур");
  ASSERT_NE(endCut, nullptr);
  ASSERT_NE(params, nullptr);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(endCut->Kind, TTestDynButton::ikMenuTop);
  EXPECT_EQ(params->Kind, TTestDynButton::ikMenuBottom);
  EXPECT_EQ(all->Kind, TTestDynButton::ikMenuBottom);
  EXPECT_FALSE(endCut->Enabled);
  EXPECT_FALSE(endCut->Visible);
  EXPECT_FALSE(all->Enabled) << "a single-cut material is not applied to the whole contour";
  EXPECT_TRUE(params->Enabled);

  const int before = Snapshots();
  // The run grows at both ends. Right covers (100, 0) to (100, 50), top carries the end on to (0,
  // 50), and bottom carries the start back to (0, 0).
  Host.ToolClick({100, 25}); // right
  Host.ToolClick({50, 50});  // top
  Host.ToolClick({50, 0});   // bottom
  for (int side : {Right, Top, Bottom}) {
    SCOPED_TRACE(side);
    EXPECT_EQ(Bands(side), std::vector<std::string>{"Кромка 2/3"});
  }
  EXPECT_TRUE(Bands(Left).empty());
  EXPECT_EQ(Bands(Hole), std::vector<std::string>{"Кромка 0.4/2"});
  EXPECT_EQ(Snapshots() - before, 3);
  EXPECT_TRUE(SamePoint2D(tool->CutStart(), {0, 0}));
  EXPECT_TRUE(SamePoint2D(tool->CutEnd(), {0, 50}));
  EXPECT_EQ(tool->CutIndex(), 3);
  EXPECT_EQ(tool->RunElems().size(), 3u);
  EXPECT_TRUE(endCut->Enabled);
  EXPECT_TRUE(endCut->Visible);
  // While a run is open its parameters are locked; they become available again when the run ends.
  EXPECT_FALSE(params->Enabled);

  // The left side closes the run and is offered; the hole touches no end.
  EXPECT_EQ(Offered({0, 25}), Elem(Left));
  ASSERT_NE(tool->CurElem(), nullptr);
  EXPECT_TRUE(tool->CurElem()->IsLine());
  EXPECT_EQ(Offered({50, 35}), nullptr);
  EXPECT_EQ(tool->CurElem(), nullptr);
  // Nor are the run's own elements away from its free ends.
  EXPECT_EQ(Offered({50, 50.5}), nullptr);
  EXPECT_EQ(Offered({100.5, 25}), nullptr);

  // Shift+Enter ends the run; a new run takes a new index.
  Shortcut("Shift+Enter", "Закончить отрез");
  EXPECT_FALSE(endCut->Enabled);
  EXPECT_TRUE(params->Enabled);
  EXPECT_TRUE(tool->RunElems().empty());
  EXPECT_EQ(tool->CutIndex(), -1);
  // With no run open the rule that a pick must touch a free end no longer applies, so the hole is
  // offered again.
  EXPECT_EQ(Offered({50, 35}), Elem(Hole));
  Host.ToolClick({0, 25});
  EXPECT_EQ(Bands(Left), std::vector<std::string>{"Кромка 2/4"});
  // Three picks before and one after: ending a run records no snapshot of its own.
  EXPECT_EQ(Snapshots() - before, 4);
}

TEST_F(RevetSideTest, ClosedRunsCirclesAndRepeatedPicks) {
  Start();
  TRevet* tool = Revet(Material("Кромка 2", 2, true));
  TTestDynButton* endCut = Item("Закончить отрез");
  // A circle is a run of its own: one band with a new index, ended at once.
  Host.ToolClick({50, 35});
  EXPECT_EQ(Bands(Hole), std::vector<std::string>{"Кромка 2/0"});
  EXPECT_TRUE(tool->RunElems().empty());
  EXPECT_FALSE(endCut->Enabled);
  EXPECT_FALSE(endCut->Visible);

  const int before = Snapshots();
  Host.ToolClick({50, 0});
  // The run's first element is offered again, but takes no second band.
  EXPECT_EQ(Offered({50, 0.5}), Elem(Bottom));
  Host.ToolClick({50, 0.5});
  EXPECT_EQ(Bands(Bottom), std::vector<std::string>{"Кромка 2/1"});
  // The repeated pick adds neither a band nor a snapshot.
  EXPECT_EQ(Snapshots() - before, 1);
  Host.ToolClick({100, 25});
  Host.ToolClick({50, 50});
  EXPECT_TRUE(endCut->Enabled);
  // With the left side the end of the run meets its start, so the run ends by itself, without the
  // menu item.
  Host.ToolClick({0, 25});
  // The fourth side closes the run.
  for (int side : {Bottom, Right, Top, Left})
    EXPECT_EQ(Bands(side), std::vector<std::string>{"Кромка 2/1"});
  EXPECT_TRUE(tool->RunElems().empty());
  EXPECT_FALSE(endCut->Enabled);
  EXPECT_FALSE(endCut->Visible);
  EXPECT_EQ(Snapshots() - before, 4);

  // A tape material bands element by element, with no run.
  Host.Editor->FinishChild();
  Revet(Material("Кромка 0.4", 0.4, false, true));
  Host.ToolClick({50, 0});
  // The tape band is added behind the existing one instead of replacing it, and -1 shows that it
  // joined no run.
  EXPECT_EQ(Bands(Bottom), (std::vector<std::string>{"Кромка 2/1", "Кромка 0.4/-1"}));
  EXPECT_FALSE(Item("Закончить отрез")->Visible);
  EXPECT_TRUE(Item("Облицевать весь контур")->Enabled);
}

// One answer to the question about the existing bands, with the bands each side should then have
// and the number of snapshots this takes.
struct TRevetAllCase {
  const char* Name;
  int32_t Answer;
  std::vector<std::string> Bottom, Right, Top, Left;
  int Snapshots;
};

// Bottom and top start with a band. Yes replaces both and bands all five elements, giving five
// snapshots; No leaves those two alone and bands right, left and the hole, giving three.
TEST_F(RevetSideTest, RevetAllReplacesOrKeepsTheBandsButNeverDoublesOne) {
  const std::vector<std::string> tape{"Кромка 1/-1"};
  const std::vector<std::string> old{"Кромка 0.4/-1"};
  const TRevetAllCase cases[] = {
      {"yes", mrYes, tape, tape, tape, tape, 5},
      {"no", mrNo, old, tape, old, tape, 3},
  };
  for (const TRevetAllCase& tc : cases) {
    SCOPED_TRACE(tc.Name);
    // The editor of the previous round is dropped before the panel's bands are set up again, since
    // a new editor takes them over when it starts.
    Host.Free();
    Host.Object->Butts()->Clear();
    AddButt(Bottom);
    AddButt(Top);
    Start();
    Revet(Material("Кромка 1", 1, false, true));
    Host.Answers.Shown.clear();
    // The answer has to be queued before the click, because the question is asked while the click
    // is handled.
    Host.Answers.Answers = {tc.Answer};
    const int before = Snapshots();
    Item("Облицевать весь контур")->Click();
    EXPECT_EQ(Host.Answers.Shown, std::vector<std::string>{"Удалить заданную облицовку?"});
    EXPECT_EQ(Bands(Bottom), tc.Bottom);
    EXPECT_EQ(Bands(Right), tc.Right);
    EXPECT_EQ(Bands(Top), tc.Top);
    EXPECT_EQ(Bands(Left), tc.Left);
    // The hole is an element of the contour too.
    EXPECT_EQ(Bands(Hole), tape);
    EXPECT_EQ(Snapshots() - before, tc.Snapshots);
  }
  // Without bands nothing is asked.
  Host.Free();
  Host.Object->Butts()->Clear();
  Start();
  Revet(Material("Кромка 1", 1, false, true));
  Host.Answers.Shown.clear();
  Item("Облицевать весь контур")->Click();
  EXPECT_TRUE(Host.Answers.Shown.empty());
  EXPECT_EQ(Bands(Right), tape);
}

// An empty Error means that the profile is accepted; otherwise it is the text expected in the
// message window.
struct TProfileCase {
  const char* Name;
  std::function<void(T2DElemList&)> Fragment;
  std::string Error;
};

TEST_F(RevetSideTest, AnEdgingProfileMustBeOneClosedContour) {
  TProfileReader reader;
  const TProfileCase cases[] = {
      {"one open arc",
       [](T2DElemList& out) {
         out.AddArc({0, 0}, {4, 0}, {2, 0}, true);
       },
       "Контур не замкнут: элементы не соединены"},
      {"two closed loops",
       [](T2DElemList& out) {
         out.AddRectangle(0, 0, 2, 2);
         out.AddRectangle(5, 0, 7, 2);
       },
       "Слишком много контуров"},
      {"one closed loop", [](T2DElemList& out) { out.AddRectangle(0, 0, 2, 3); }, ""},
  };
  Start();
  for (const TProfileCase& tc : cases) {
    SCOPED_TRACE(tc.Name);
    // The same file name gets other content in each round, so the result also shows that the
    // fragment is read anew for each tool.
    reader.Files["kant_r3.frw"] = tc.Fragment;
    // The band of an earlier round would spoil the counts below. The editor itself stays open for
    // all cases; only the tool is replaced.
    Butts(Right)->Clear();
    Host.Editor->FinishChild();
    Revet(Material("Кант R3", 3, false, false, "kant_r3.frw"));
    Host.Answers.Shown.clear();
    Wnd.Clear();
    const int before = Snapshots();
    Host.ToolClick({100, 25});
    if (tc.Error.empty()) {
      ASSERT_EQ(Butts(Right)->Count(), 1);
      ASSERT_NE(Butts(Right)->Butts(0)->Profile(), nullptr);
      // The rectangle's four lines arrive as the band's profile.
      EXPECT_EQ(Butts(Right)->Butts(0)->Profile()->Count(), 4);
      EXPECT_TRUE(Host.Answers.Shown.empty());
      EXPECT_EQ(Snapshots() - before, 1);
      continue;
    }
    // A refusal shows in two places: the dialog names the faulty file, and the notification window
    // gives the reason. Neither a band nor a snapshot is left behind.
    EXPECT_EQ(Host.Answers.Shown, std::vector<std::string>{"Ошибка в профиле канта kant_r3.frw"});
    EXPECT_EQ(Butts(Right)->Count(), 0);
    EXPECT_EQ(Snapshots(), before);
    const std::vector<std::string> texts = Wnd.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), tc.Error), texts.end());
    EXPECT_EQ(Wnd.Caption, "Ошибки контура");
    // The whole contour is refused once, not element by element.
    Host.Answers.Shown.clear();
    Item("Облицевать весь контур")->Click();
    EXPECT_EQ(Host.Answers.Shown.size(), 1u);
    EXPECT_EQ(Snapshots(), before);
  }
}

// Undo and redo restart the active tool. Although this tool is set to end the editor when it
// finishes, the restart must not do so, and material, flag and click handler have to carry over.
TEST_F(RevetSideTest, UndoAndRedoRestartTheToolThatEndsTheEditor) {
  Start();
  int paramClicks = 0;
  TRevet* tool = Revet(Material("Кромка 2", 2, false), [&](IDynControl*) { ++paramClicks; });
  IButtMaterial* mt = tool->ButtMt();
  tool->SetFinishContourEditor(true);
  Host.ToolClick({100, 25});
  ASSERT_EQ(Butts(Right)->Count(), 1);
  Item("Параметры облицовки")->Click();
  EXPECT_EQ(paramClicks, 1);

  // Undo comes first, as redo needs something to bring back. The count of parameter clicks starts
  // at 1 and rises to 2 and then 3, which proves that each restarted tool kept the handler.
  for (const bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "redo");
    if (undo)
      Editor()->UndoLast();
    else
      Editor()->RedoLast();
    EXPECT_FALSE(Host.EditorEnded());
    EXPECT_EQ(Butts(Right)->Count(), undo ? 0 : 1);
    // The tool is fetched afresh from the host, as the pointer from before belongs to the tool
    // that was replaced.
    TRevet* restarted = Host.Tool<TRevet>();
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(restarted->ButtMt(), mt);
    EXPECT_TRUE(restarted->FinishContourEditor());
    Item("Параметры облицовки")->Click();
    EXPECT_EQ(paramClicks, undo ? 2 : 3);
  }

  // Ending the tool ends the editor after the event, writing the bands.
  Host.Editor->FinishChild();
  EXPECT_TRUE(Host.EditorEnded());
  ASSERT_EQ(Host.Object->Butts()->Count(), 1);
  EXPECT_EQ(Host.Object->Butts()->Butts(0)->ElemIndex(), Right);
  EXPECT_EQ(Host.Object->Butts()->Butts(0)->Material(), "Кромка 2");
}

TEST_F(RevetSideTest, CancellingTheToolThatEndsTheEditorCancelsTheEditor) {
  Start();
  TRevet* tool = Revet(Material("Кромка 2", 2, false));
  tool->SetFinishContourEditor(true);
  Host.ToolClick({100, 25});
  // Key 27 is Escape. The band was already set in the editor, but a cancelled editor writes
  // nothing back to the panel.
  Host.Key(27);
  EXPECT_TRUE(Host.EditorEnded());
  EXPECT_EQ(Host.Object->Butts()->Count(), 0);
}

// ---------------------------------------------------------------------------
// Deleting bands

class DeleteSideTest : public RevetSideTest {
protected:
  // Starts the deletion tool under whatever action is active, which may be the editor itself or
  // another tool.
  TDeleteSide2DAction* Delete() {
    auto* tool = dynamic_cast<TDeleteSide2DAction*>(Editor()->DeleteSide());
    EXPECT_NE(tool, nullptr);
    return tool;
  }
  int AllBands() const { return static_cast<int>(Editor()->ButtsInMarkOrder().size()); }
  // Being a member of the derived fixture, it is withdrawn before the host in the base is
  // destroyed.
  TMarkDrawings Drawings;
};

TEST_F(DeleteSideTest, APickedMarkDeletesItsBandWithItsRunAndTheLastEndsTheTool) {
  // These three bands share cut index 0 and so form one run; the band on the left has -1 and
  // stands alone.
  for (int side : {Right, Top, Bottom})
    AddButt(side, "Кромка 2", 0, 2);
  AddButt(Left);
  Start();
  ASSERT_EQ(Editor()->ButtData()->Count(), 4);
  TDeleteSide2DAction* tool = Delete();
  EXPECT_EQ(tool->Hint(), "Укажите спецзнак облицовки для удаления");
  ASSERT_NE(Item("Удалить всю облицовку кромки"), nullptr);
  EXPECT_EQ(Item("Удалить всю облицовку кромки")->Kind, TTestDynButton::ikMenuBottom);
  EXPECT_EQ(tool->FinishItem(), nullptr) << "directly under the editor";

  // Marks only: an edge is no mark.
  Host.ToolMove({50, 0.5});
  EXPECT_EQ(tool->OriginalElem(), nullptr);
  Host.ToolMove(MarkTop);
  // Marks follow the order of the elements and not that in which the bands were added: top was
  // added second but has mark 2.
  EXPECT_EQ(tool->OriginalElem(), Editor()->ButtData()->Objects(2));
  ASSERT_NE(tool->CurElem(), nullptr);
  EXPECT_TRUE(tool->CurElem()->IsList());

  const int before = Snapshots();
  Host.ToolClick(MarkTop);
  // The pick on one mark takes all three bands of the run, 4 - 3 = 1, in a single snapshot. The
  // remaining mark is drawn anew and the tool stays active.
  EXPECT_EQ(AllBands(), 1);
  EXPECT_EQ(Bands(Left), std::vector<std::string>{"Кромка 0.4/-1"});
  EXPECT_EQ(Snapshots() - before, 1);
  EXPECT_EQ(Editor()->ButtData()->Count(), 1);
  EXPECT_EQ(Host.Tool<TDeleteSide2DAction>(), tool);

  Host.ToolClick(MarkLeft);
  EXPECT_EQ(AllBands(), 0);
  EXPECT_EQ(Snapshots() - before, 2);
  EXPECT_EQ(Host.Tool<TDeleteSide2DAction>(), nullptr) << "no band left";
  // The tool ended itself, but the editor goes on because the tool was not told to finish it.
  EXPECT_FALSE(Host.EditorEnded());
}

TEST_F(DeleteSideTest, DeleteAllAsksFirstAndIsOneSnapshot) {
  AddButt(Bottom);
  AddButt(Top, "Кромка 2");
  AddButt(Hole);
  Start();
  Delete();
  const int before = Snapshots();
  // With No, bands, history and tool all stay as they were, so the same item can be clicked again
  // below.
  Host.Answers.Answers = {mrNo};
  Item("Удалить всю облицовку кромки")->Click();
  EXPECT_EQ(Host.Answers.Shown, std::vector<std::string>{"Удалить всю облицовку кромки?"});
  EXPECT_EQ(AllBands(), 3);
  EXPECT_EQ(Snapshots(), before);
  ASSERT_NE(Host.Tool<TDeleteSide2DAction>(), nullptr);

  Host.Answers.Answers = {mrYes};
  Item("Удалить всю облицовку кромки")->Click();
  EXPECT_EQ(AllBands(), 0);
  // Three bands go in one step, so a single undo step covers them all.
  EXPECT_EQ(Snapshots() - before, 1);
  EXPECT_EQ(Host.Tool<TDeleteSide2DAction>(), nullptr);
  EXPECT_FALSE(Host.EditorEnded());
}

TEST_F(DeleteSideTest, UnderAnotherToolItFinishesBackIntoIt) {
  AddButt(Bottom);
  AddButt(Top);
  Start();
  TRevet* revet = Revet(Material("Кромка 1", 1, false, true));
  TDeleteSide2DAction* tool = Delete();
  EXPECT_EQ(tool->OwnerAction(), revet);
  EXPECT_EQ(Editor()->ActiveAction(), tool);
  // Under another tool the item for finishing exists, since there is a tool to go back to;
  // directly under the editor it does not.
  ASSERT_NE(tool->FinishItem(), nullptr);
  EXPECT_EQ(Item("Закончить удаление облицовки")->Kind, TTestDynButton::ikMenuTop);
  Host.ToolClick(MarkBottom);
  EXPECT_EQ(Bands(Bottom), std::vector<std::string>{});
  Item("Закончить удаление облицовки")->Click();
  EXPECT_EQ(Editor()->ActiveAction(), revet);
  // The item leaves the menu together with its tool.
  EXPECT_EQ(Item("Закончить удаление облицовки"), nullptr);
  // The band tool goes on where it was.
  Host.ToolClick({50, 0});
  EXPECT_EQ(Bands(Bottom), std::vector<std::string>{"Кромка 1/-1"});
}

TEST_F(DeleteSideTest, TheToolThatEndsTheEditorWritesTheBandsBack) {
  AddButt(Bottom);
  AddButt(Top);
  Start();
  Delete()->SetFinishContourEditor(true);
  Host.ToolClick(MarkBottom);
  EXPECT_FALSE(Host.EditorEnded());
  // Deleting the last band ends the tool and with it the editor, so the release after the press
  // may have no receiver.
  EndingClick(MarkTop);
  EXPECT_TRUE(Host.EditorEnded());
  EXPECT_EQ(Host.Object->Butts()->Count(), 0);

  // Cancelled, it cancels the editor.
  AddButt(Bottom);
  AddButt(Top);
  Start();
  Delete()->SetFinishContourEditor(true);
  Host.ToolClick(MarkBottom);
  Host.Key(27);
  EXPECT_TRUE(Host.EditorEnded());
  // One band had been deleted in the editor, yet the panel keeps both: cancelling drops the edits.
  EXPECT_EQ(Host.Object->Butts()->Count(), 2);
}

// ---------------------------------------------------------------------------
// Replacing band materials

// The replacement dialog as the tool sees it: it lists what it is given and
// replaces Old by New (nothing when Old is empty).
class TStandInReplaceDialog {
public:
  // Registers a callback that stands for the dialog: get supplies the materials in use, and
  // replace receives two lists paired by position. Everything happens inside the call, with no
  // window.
  TStandInReplaceDialog() {
    SetReplaceButtsDialog([this](TGetMaterialsEvent get, TReplaceMaterialEvent replace) {
      ++Shown;
      Listed.clear();
      TIntf<IButtMaterialBase> inUse = get(false);
      for (int32_t i = 0; i < inUse->MtCount(); ++i) {
        TIntf<IButtMaterial> m = inUse->GetButtMaterial(i);
        // The thickness is listed in tenths as a whole number, so 0.4 appears as 4 and 2 as 20.
        Listed.push_back(m->Name() + " (" + std::to_string(int(m->GetThickness() * 10)) + ")");
      }
      if (Old.empty()) return;
      TIntf<IButtMaterialBase> oldList = MakeIntf<TTempButtMaterials, IButtMaterialBase>();
      TIntf<IButtMaterialBase> newList = MakeIntf<TTempButtMaterials, IButtMaterialBase>();
      // New is read at the same index as Old, so it needs at least as many entries. The old
      // entries carry thickness 0 and still match bands of 0.4.
      for (size_t i = 0; i < Old.size(); ++i) {
        static_cast<TTempButtMaterials*>(oldList.Get())->Add(Old[i], 0);
        static_cast<TTempButtMaterials*>(newList.Get())->Add(New[i], NewThickness);
      }
      replace(oldList.Get(), newList.Get(), false);
    });
  }
  ~TStandInReplaceDialog() { SetReplaceButtsDialog(nullptr); }
  int Shown = 0;
  std::vector<std::string> Listed;
  std::vector<std::string> Old, New;
  double NewThickness = 1;
};

class ChangeSideTest : public DeleteSideTest {
protected:
  void SetUp() override {
    DeleteSideTest::SetUp();
    SetBands();
  }
  // Clears first, so it can be called again for each round. Three sides share one material and the
  // top has another; no band belongs to a run.
  void SetBands() {
    Host.Object->Butts()->Clear();
    AddButt(Bottom);
    AddButt(Right);
    AddButt(Top, "Кромка 2", -1, 2);
    AddButt(Left);
  }
  TChangeSide2DAction* Change() {
    auto* tool = dynamic_cast<TChangeSide2DAction*>(Editor()->ChangeSide());
    EXPECT_NE(tool, nullptr);
    return tool;
  }
  TStandInReplaceDialog Dialog;
};

// The material width decides whether the check on closing passes: 50 makes it fail and 0 lets it
// pass. Closes tells whether the editor ends after the replacement.
struct TChangeCase {
  const char* Name;
  double MaterialWidth;
  bool Closes;
};

TEST_F(ChangeSideTest, PickedMarksHandTheirMaterialsToTheDialogAndOnlyTheirBandsChange) {
  const TChangeCase cases[] = {
      {"the check fails", 50, false},
      {"the check passes", 0, true},
  };
  for (const TChangeCase& tc : cases) {
    SCOPED_TRACE(tc.Name);
    SetBands();
    Dialog.Shown = 0;
    // Set before the editor starts, together with fresh bands, because the passing case writes its
    // result into the panel.
    Host.Object->SetMaterialWidth(tc.MaterialWidth);
    Start();
    EXPECT_TRUE(Host.FinishButton()->Visible);
    TChangeSide2DAction* tool = Change();
    EXPECT_EQ(tool->Hint(), "Укажите спецзнак замены облицовки кромки");
    EXPECT_FALSE(Host.FinishButton()->Visible);
    TTestDynButton* change = Item("Закончить");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->Kind, TTestDynButton::ikMenuTop);
    // The item appears with the first picked mark and disappears when the last pick is taken back.
    EXPECT_FALSE(change->Visible);

    // A second click takes a pick back.
    Host.ToolClick(MarkLeft);
    EXPECT_TRUE(change->Visible);
    Host.ToolClick(MarkLeft);
    EXPECT_FALSE(change->Visible);
    for (const T2DPoint& p : {MarkBottom, MarkRight, MarkTop})
      Host.ToolClick(p);
    // These are positions of marks; they equal the side numbers here because each side has exactly
    // one band.
    EXPECT_EQ(tool->SelectedMarks(), (std::vector<int32_t>{Bottom, Right, Top}));
    EXPECT_TRUE(change->Visible);
    Host.Draw();

    Dialog.Old = {"Кромка 0.4"};
    Dialog.New = {"Кромка 1"};
    const int before = Snapshots();
    change->Click();
    EXPECT_EQ(Dialog.Shown, 1);
    // Three marks were picked, but bottom and right share a material, so it is listed once.
    EXPECT_EQ(Dialog.Listed, (std::vector<std::string>{"Кромка 0.4 (4)", "Кромка 2 (20)"}));
    EXPECT_EQ(Host.EditorEnded(), tc.Closes);
    if (tc.Closes) {
      std::vector<std::string> written;
      for (const TFurnButt* b : *Host.Object->Butts())
        written.push_back(b->Material() + "@" + std::to_string(b->ElemIndex()));
      // The top was picked but its material is not in the old list, and the left matches the old
      // list but was not picked: both keep what they had.
      EXPECT_EQ(written, (std::vector<std::string>{"Кромка 1@0", "Кромка 1@1", "Кромка 2@2", "Кромка 0.4@3"}));
      // The editor is gone, so the checks below, which read its contour, do not apply to this
      // case.
      continue;
    }
    EXPECT_EQ(Bands(Bottom), std::vector<std::string>{"Кромка 1/-1"});
    EXPECT_EQ(Bands(Right), std::vector<std::string>{"Кромка 1/-1"});
    EXPECT_EQ(Bands(Top), std::vector<std::string>{"Кромка 2/-1"});
    EXPECT_EQ(Bands(Left), std::vector<std::string>{"Кромка 0.4/-1"}) << "not picked";
    EXPECT_DOUBLE_EQ(Butts(Bottom)->Butts(0)->Thickness(), 1);
    // Two bands changed in one snapshot. The failed check does not take the replacement back; it
    // keeps the editor open, with the tool still active and its picks cleared.
    EXPECT_EQ(Snapshots() - before, 1);
    EXPECT_EQ(Wnd.Texts(), std::vector<std::string>{"Ширина контура превышает ширину погонного материала (50 мм)"});
    EXPECT_EQ(Host.Tool<TChangeSide2DAction>(), tool);
    EXPECT_TRUE(tool->SelectedMarks().empty());
    EXPECT_FALSE(change->Visible);
    // Ending the tool gives the editor its finish buttons back.
    Host.Editor->FinishChild();
    EXPECT_TRUE(Host.FinishButton()->Visible);
    Host.Free();
  }
}

TEST_F(ChangeSideTest, EscapeCancelsTheEditorAndWithoutADialogNothingHappens) {
  // Withdraws the dialog the fixture registered; its destructor clears the registration once more,
  // which changes nothing.
  SetReplaceButtsDialog(nullptr);
  Start();
  Change();
  Host.ToolClick(MarkBottom);
  const int before = Snapshots();
  Item("Закончить")->Click();
  EXPECT_EQ(Snapshots(), before);
  EXPECT_FALSE(Host.EditorEnded());
  // Escape in this tool ends the editor without SetFinishContourEditor having been called, unlike
  // in the tests of the other two tools.
  Host.Key(27);
  EXPECT_TRUE(Host.EditorEnded());
}

} // namespace
} // namespace orv::test
