/*
 * Drives the fastener grid editors, the hardware list editor and the model hole editor without
 * real windows: the tests type into cells and call the commands a user would trigger, then read
 * back the grid, the resulting group or the 3D model. A parametric editor takes its rows from a
 * group in Open and turns them into templates again in Accept; EditGroup wraps both around a
 * runner and changes the caller's group only when the runner returns true. The runners, the
 * hardware chooser and the dialog presenter are global hooks, so a test that installs one has to
 * put it back before its locals go away. The preview tests lend the editor a designer and count
 * the objects that turn up in its model.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "base/MessageDialogs.h"
#include "base/OrvParams.Paths.h"
#include "base/OrvUtils.h"
#include "furniture/Fasteners.h"
#include "furniture/FormFastenerEditor.h"
#include "furniture/FormFurnListEditor.h"
#include "furniture/FurnArticles.h"
#include "furniture/ParamFastenerEditors.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileUtils.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A runner that plays the user: the steps, then OK (Accept must pass) or
// cancel.
struct TScriptedRunner {
  // May stay empty; the runner then goes straight to OK or cancel.
  std::function<void(TFormParamFastEditor&)> Steps;
  bool Ok = true;
  // Counts the openings, which lets a test prove that a button really opened a nested editor.
  int Shown = 0;
  TScriptedRunner() {
    // The hook captures this, so the object must stay where it is, neither copied nor moved, for
    // as long as the runner is installed.
    SetFastEditorRunner([this](TFormParamFastEditor& e, int32_t, int32_t) {
      ++Shown;
      if (Steps) Steps(e);
      // With Ok false the && stops before Accept, which is exactly a cancel. A refused Accept also
      // comes back as false, so EditGroup then reports no change.
      return Ok && e.Accept();
    });
  }
  // Clears the hook instead of restoring an earlier one. Two runners therefore must not overlap:
  // destroying the first would also remove the second.
  ~TScriptedRunner() { SetFastEditorRunner(nullptr); }
};

// Gives a group with one complete, named screw template, which shows up as grid row 1. The
// static_cast relies on a pftScrew group creating TScrewFastener objects.
std::unique_ptr<TParamFastGroup> ScrewGroupPtr() {
  auto g = std::make_unique<TParamFastGroup>(pftScrew, "Конфирматы");
  auto* s = static_cast<TScrewFastener*>(g->AddNew());
  s->SetName("Конфирмат 7x50");
  s->d1 = 7;
  s->d2 = 5;
  s->h = 50;
  return g;
}

// Looks a column up by its caption in header row 0, matching case exactly. A miss records a
// failure without stopping the test and returns -1, which the caller then uses as a column.
int32_t Column(const TFormParamFastEditor& e, const std::string& caption) {
  for (int32_t c = 0; c < e.Grid().ColCount(); ++c)
    if (e.Grid().Cells(c, 0) == caption) return c;
  ADD_FAILURE() << "no column " << caption;
  return -1;
}

TEST(ParamFastEditor, AnEmptyGroupOpensWithOneNumberedRowAndAcceptsAsEmpty) {
  TParamFastGroup group(pftScrew, "Шурупы");
  TScrewParamEditor e;
  e.Open(group);
  EXPECT_EQ(e.Caption(), "Параметры крепежа - Шурупы");
  // Two rows are the header and one blank row to type into.
  ASSERT_EQ(e.Grid().RowCount(), 2);
  EXPECT_EQ(e.Grid().Cells(0, 1), "1");
  EXPECT_EQ(e.Grid().RowColor(1), clNone);
  // "N", D1, D2, H, name, component list
  ASSERT_EQ(e.Grid().ColCount(), 6);
  EXPECT_EQ(e.Grid().Cells(4, 0), "Наименование крепежа");
  EXPECT_EQ(e.Grid().Cells(5, 0), "Составные части");
  // A wholly blank row is skipped, so it passes although screws need a name, and no template comes
  // of it.
  EXPECT_TRUE(e.Accept());
  EXPECT_EQ(e.Group().Count(), 0);
}

TEST(ParamFastEditor, OkCopiesTheRowsBackAndCancelLeavesTheGroupUntouched) {
  auto groupPtr = ScrewGroupPtr();
  TParamFastGroup& group = *groupPtr;
  {
    // The inner scope ends this runner before the next one is constructed; otherwise its
    // destructor would clear the newer hook.
    TScriptedRunner user;
    user.Steps = [](TFormParamFastEditor& e) {
      EXPECT_EQ(e.Grid().Cells(1, 1), "7");
      EXPECT_EQ(e.Grid().Cells(4, 1), "Конфирмат 7x50");
      // Row 1 already has a name, so the new row is granted and becomes row 2.
      e.AddRowCommand();
      // Comma and point both work as the decimal sign: this becomes 4.5 and the "30.5" below
      // becomes 30.5.
      e.EditCell(1, 2, "4,5");
      e.EditCell(2, 2, "abc"); // not a number: stores 0
      e.EditCell(3, 2, "30.5");
      e.EditCell(4, 2, "Шуруп 4,5x30");
    };
    EXPECT_TRUE(TScrewParamEditor::EditGroup(group));
  }
  // The template that was there plus the typed one; its values below come from the text of row 2.
  ASSERT_EQ(group.Count(), 2);
  auto* s = static_cast<TScrewFastener*>(group.Items(1));
  EXPECT_DOUBLE_EQ(s->d1, 4.5);
  EXPECT_DOUBLE_EQ(s->d2, 0);
  EXPECT_DOUBLE_EQ(s->h, 30.5);
  EXPECT_EQ(s->Name(), "Шуруп 4,5x30");
  EXPECT_EQ(group.Name(), "Конфирматы");

  TScriptedRunner user;
  user.Ok = false;
  user.Steps = [](TFormParamFastEditor& e) {
    e.AddRowCommand();
    // Selects the original template for deletion. Had the cancelled edits leaked, one named row
    // would remain, so a count of 2 with the old first name shows that nothing was copied back.
    e.Grid().SetRow(1);
    e.DeleteRowCommand();
  };
  EXPECT_FALSE(TScrewParamEditor::EditGroup(group));
  ASSERT_EQ(group.Count(), 2);
  EXPECT_EQ(group.Items(0)->Name(), "Конфирмат 7x50");
}

TEST(ParamFastEditor, ARowWithoutARequiredNameFailsAndKeepsTheRows) {
  auto groupPtr = ScrewGroupPtr();
  TParamFastGroup& group = *groupPtr;
  TScrewParamEditor e;
  e.Open(group);
  // Header plus two rows. The second gets sizes but no name, which is what Accept has to refuse.
  e.Grid().SetRowCount(3);
  e.EditCell(1, 2, "4");
  e.EditCell(3, 2, "16");
  EXPECT_FALSE(e.Accept());
  // The refusal selects the offending row, so the user lands on what needs filling in, and the
  // typed values of both rows stay in the grid.
  EXPECT_EQ(e.SelectedRow(), 2);
  EXPECT_EQ(e.Grid().Row(), 2);
  EXPECT_EQ(e.Grid().Cells(1, 2), "4");
  EXPECT_EQ(e.Grid().Cells(1, 1), "7");

  // The hole editor allows rows without a name.
  TParamFastGroup holes(pftHole, "Отверстия");
  THoleEditor h;
  h.Open(holes);
  // Only the diameter is typed. Without a required name that is enough for a template.
  h.EditCell(1, 1, "8");
  EXPECT_TRUE(h.Accept());
  ASSERT_EQ(h.Group().Count(), 1);
  EXPECT_DOUBLE_EQ(static_cast<THoleFastener*>(h.Group().Items(0))->d, 8);
}

TEST(ParamFastEditor, AddingARowWaitsForANameWhereNamesAreRequired) {
  TParamFastGroup group(pftScrew, "Шурупы");
  TScrewParamEditor screw;
  screw.Open(group);
  // The last row has no name yet, so the command does nothing and the grid keeps its two rows.
  screw.AddRowCommand();
  EXPECT_EQ(screw.Grid().RowCount(), 2);
  screw.EditCell(4, 1, "Шуруп");
  screw.AddRowCommand();
  ASSERT_EQ(screw.Grid().RowCount(), 3);
  // The added row gets the next number in column 0 and becomes the selected one.
  EXPECT_EQ(screw.Grid().Cells(0, 2), "2");
  EXPECT_EQ(screw.Grid().Row(), 2);

  TParamFastGroup blind(pftBlindHole, "Глухие");
  TBlindHoleEditor hole;
  hole.Open(blind);
  // Hole rows need no name, so two additions onto a blank row both succeed: 2 + 2 = 4 rows.
  hole.AddRowCommand();
  hole.AddRowCommand();
  EXPECT_EQ(hole.Grid().RowCount(), 4);
  // Down arrow on the last row adds one too.
  hole.KeyDownOnLastRow();
  EXPECT_EQ(hole.Grid().RowCount(), 5);
}

TEST(ParamFastEditor, DeletingEmptiesTheOnlyRowAndRenumbersTheRest) {
  auto groupPtr = ScrewGroupPtr();
  TParamFastGroup& group = *groupPtr;
  TScrewParamEditor e;
  e.Open(group);
  // A colour is set first to show that emptying the row clears the values but not the colour.
  e.Grid().SetRowColor(1, 0x0000FF);
  e.Grid().SetRow(1);
  // The only data row is blanked rather than removed, which keeps at least one row under the
  // header for typing.
  e.DeleteRowCommand();
  ASSERT_EQ(e.Grid().RowCount(), 2);
  EXPECT_EQ(e.Grid().Cells(0, 1), "1");
  EXPECT_EQ(e.Grid().RowColor(1), 0x0000FFu) << "number and colour stay";
  EXPECT_EQ(e.Grid().Cells(1, 1), "");
  EXPECT_EQ(e.Grid().Cells(4, 1), "");

  TParamFastGroup three(pftBlindHole, "Глухие");
  for (double d : {5.0, 8.0, 10.0})
    static_cast<THoleFastener*>(three.AddNew())->d = d;
  TBlindHoleEditor b;
  b.Open(three);
  // Rows hold 5, 8 and 10. Deleting the 8 moves the 10 up to row 2, where it must take the number
  // 2, while the selection steps back to row 1.
  b.Grid().SetRow(2);
  b.DeleteRowCommand();
  ASSERT_EQ(b.Grid().RowCount(), 3);
  EXPECT_EQ(b.Grid().Row(), 1);
  EXPECT_EQ(b.Grid().Cells(0, 2), "2");
  EXPECT_EQ(b.Grid().Cells(1, 2), "10");
}

TEST(ParamFastEditor, TypingRulesFollowTheColumns) {
  TParamFastGroup screws(pftScrew, "");
  TScrewParamEditor screw;
  screw.Open(screws);
  // The columns between the number column and the name hold sizes: digits, both decimal signs and
  // control keys pass, a minus or a letter does not.
  for (int32_t c = 1; c < screw.NameColumn(); ++c) {
    EXPECT_FALSE(screw.CanType(c, 1, U'-')) << c;
    EXPECT_TRUE(screw.CanType(c, 1, U'7'));
    EXPECT_TRUE(screw.CanType(c, 1, U','));
    EXPECT_TRUE(screw.CanType(c, 1, U'.'));
    EXPECT_TRUE(screw.CanType(c, 1, 8)) << "backspace";
    EXPECT_FALSE(screw.CanType(c, 1, U'a'));
  }
  // The name column takes typing only with a component list.
  EXPECT_FALSE(screw.CanType(screw.NameColumn(), 1, U'a'));
  // A filled component cell unlocks typing in the name column; the component cell itself stays
  // closed to typing and is changed through its button.
  screw.Grid().SetCell(screw.LastColumn(), 1, "Винт\v");
  EXPECT_TRUE(screw.CanType(screw.NameColumn(), 1, U'a'));
  EXPECT_FALSE(screw.CanType(screw.LastColumn(), 1, U'a'));
  EXPECT_FALSE(screw.Grid().CanEditShow(screw.LastColumn()));

  TParamFastGroup hinges(pftHinge, "");
  THingeParamEditor hinge;
  hinge.Open(hinges);
  // Whether a minus is allowed depends on the column: Y1 may be negative, the diameter D1 may not.
  EXPECT_TRUE(hinge.CanType(Column(hinge, "Y1"), 1, U'-'));
  EXPECT_FALSE(hinge.CanType(Column(hinge, "D1"), 1, U'-'));
  EXPECT_EQ(hinge.Grid().ColWidth(Column(hinge, "D")), 40);
  EXPECT_EQ(hinge.Grid().ColWidth(Column(hinge, "H3")), 40);

  TParamFastGroup minifixes(pftMiniFix, "");
  TMiniFixParamEditor minifix;
  minifix.Open(minifixes);
  // H1 has to accept a minus because a negative value asks for a through hole, as the column's own
  // hint says further down.
  EXPECT_TRUE(minifix.CanType(Column(minifix, "H1"), 1, U'-'));
  EXPECT_TRUE(minifix.CanType(Column(minifix, "A"), 1, U'-'));
  EXPECT_FALSE(minifix.CanType(Column(minifix, "D"), 1, U'-'));
}

TEST(ParamFastEditor, ColumnsMatchPropertiesWithoutRegardToCase) {
  TParamFastGroup group(pftMiniFix, "Эксцентрики");
  auto* m = static_cast<TMiniFixFastener*>(group.AddNew());
  m->SetName("Minifix 15");
  // The column headed X shows and stores this field, so the 34 must appear there and the typed 24
  // must come back here.
  m->x2 = 34;
  m->D = 15, m->H = 34, m->D2 = 8, m->Y = 9.5, m->H2 = 11, m->D1 = 5, m->H1 = 10;
  ASSERT_TRUE(m->IsValid());
  TMiniFixParamEditor e;
  e.Open(group);
  int32_t x = Column(e, "X");
  EXPECT_EQ(e.Grid().Cells(x, 1), "34");
  e.EditCell(x, 1, "24");
  ASSERT_TRUE(e.Accept());
  EXPECT_DOUBLE_EQ(static_cast<TMiniFixFastener*>(e.Group().Items(0))->x2, 24);
  // The hint of the column shows on a click.
  e.CellClick(Column(e, "H1"), 1);
  EXPECT_EQ(e.HintText(), "При H1 < 0 формируется сквозное отверстие");
  e.CellClick(Column(e, "D"), 1);
  EXPECT_EQ(e.HintText(), "При D = 0 соответствующие отверстия не формируются");
}

TEST(ParamFastEditor, HeaderClicksSortAscendingThenDescending) {
  TParamFastGroup group(pftBlindHole, "Глухие");
  TBlindHoleEditor e;
  e.Open(group);
  // Five rows are the header and four data rows, of which the last stays blank.
  e.Grid().SetRowCount(5); // an empty row sorts last
  e.Grid().SetCell(1, 1, "35.0005");
  e.Grid().SetCell(1, 2, "26");
  e.Grid().SetCell(1, 3, "35");
  auto column = [&] {
    std::vector<std::string> v;
    for (int32_t r = 1; r < e.Grid().RowCount(); ++r)
      v.push_back(e.Grid().Cells(1, r));
    return v;
  };
  e.HeaderClick(1);
  // 35.0005 and 35 differ by 0.0005, which counts as equal, so they keep the order in which they
  // stood.
  EXPECT_EQ(column(), (std::vector<std::string>{"26", "35.0005", "35", ""})) << "the 35s are equal";
  e.HeaderClick(1);
  // The descending order is not the ascending one reversed: the two equal values again keep their
  // order.
  EXPECT_EQ(column(), (std::vector<std::string>{"", "35.0005", "35", "26"})) << "an empty cell is the largest";

  // After another column was sorted: ascending, ascending, descending.
  e.HeaderClick(2);
  // The value is the index of the column sorted last. The next header click depends on it.
  EXPECT_EQ(e.LastSortedRow(), 2);
  // In the fresh editor the second click on column 1 already turned the order round; after a sort
  // by another column it takes a third.
  e.HeaderClick(1);
  EXPECT_EQ(column().front(), "26");
  e.HeaderClick(1);
  EXPECT_EQ(column().front(), "26");
  e.HeaderClick(1);
  EXPECT_EQ(column().front(), "");
}

TEST(ParamStringGrid, TheComponentColumnSortsAlphabetically) {
  TParamStringGrid grid(3, 5);
  // Chosen so that a plain comparison of character codes would fail: it would put "Ёрш" before
  // "Винт" and the lower-case "ель" after both. The expected order ignores case and sorts "Ёрш"
  // among the words with Е.
  const char* names[] = {"шкант", "Ёрш", "Винт", "ель"};
  for (int32_t r = 1; r <= 4; ++r)
    grid.SetCell(2, r, names[r - 1]);
  grid.Sort(2, false);
  EXPECT_EQ(grid.Cells(2, 1), "Винт");
  EXPECT_EQ(grid.Cells(2, 2), "ель");
  EXPECT_EQ(grid.Cells(2, 3), "Ёрш");
  EXPECT_EQ(grid.Cells(2, 4), "шкант");
  // AddRow fills an empty last row, else appends.
  TParamStringGrid g(2, 2);
  // The grid starts with a header and one blank row, so the first call fills row 1 and the second
  // appends row 2; the return value is the row used.
  EXPECT_EQ(g.AddRow({"a", "b"}), 1);
  EXPECT_EQ(g.AddRow({"c"}), 2);
  EXPECT_TRUE(g.IsRowEmpty(0));
  EXPECT_FALSE(g.IsRowEmpty(2));
  g.Clear();
  // Clear removes the data rows but leaves the header row.
  EXPECT_EQ(g.RowCount(), 1);
}

TEST(ParamFastEditor, LCornerPlatesAreEditedAsHoleGroups) {
  TParamFastGroup group(pftLCorner, "Уголки");
  auto* corner = static_cast<TLCornerFastener*>(group.AddNew());
  corner->SetName("Уголок");
  // A corner template has two nested hole groups, one per plate. Only the first gets a hole, so
  // the second can be filled through the editor.
  static_cast<THoleFastener*>(corner->Plane1Holes().AddNew())->d = 5;
  TLCornerParamEditor e;
  e.Open(group);
  EXPECT_TRUE(e.HasEditButton(1));
  EXPECT_EQ(e.DisplayText(1, 1), "Изменить...");
  // The grid cell carries the plate's holes as an attached object, while its text is just the
  // button caption.
  auto* cell = dynamic_cast<TGroupCellObject*>(e.Grid().Objects(1, 1));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->Group.Count(), 1);

  // The plate editor: no names, a hidden component column, height 250.
  TScriptedRunner user;
  // The nested plate editor goes through the same runner hook, so this script plays the user of
  // the inner window while the outer editor is driven directly.
  user.Steps = [](TFormParamFastEditor& plate) {
    EXPECT_EQ(plate.Grid().ColWidth(plate.LastColumn()), 0);
    EXPECT_EQ(plate.WindowHeight(), 250);
    EXPECT_TRUE(plate.CanType(1, 1, U'-'));
    // Row 1 stays blank and the diameter goes into row 2. Accept drops the blank row, which is why
    // the second plate ends up with one hole and not two.
    plate.AddRowCommand();
    plate.EditCell(3, 2, "6");
  };
  // EditButtonClick gets only a column, so the row has to be selected first.
  e.Grid().SetRow(1);
  e.EditButtonClick(2); // the second plate, empty so far
  EXPECT_EQ(user.Shown, 1);
  ASSERT_TRUE(e.Accept());
  auto* result = static_cast<TLCornerFastener*>(e.Group().Items(0));
  EXPECT_EQ(result->Plane1Holes().Count(), 1);
  ASSERT_EQ(result->Plane2Holes().Count(), 1);
  EXPECT_DOUBLE_EQ(static_cast<THoleFastener*>(result->Plane2Holes().Items(0))->d, 6);
}

// The colour dialog answers through the presenter.
class TColorPresenter : public TDialogPresenter {
public:
  uint32_t Answer = 0x00FF00;
  // Returning true plays the user pressing OK with the colour in Answer.
  bool ChooseColor(uint32_t& color) override {
    color = Answer;
    return true;
  }
};

TEST(ParamFastEditor, RowColoursAreChosenAndRemoved) {
  TColorPresenter presenter;
  // SetPresenter hands back the previous presenter, which has to be reinstalled at the end because
  // this one is a local object.
  IDialogPresenter* old = TDialogs::SetPresenter(&presenter);
  auto groupPtr = ScrewGroupPtr();
  TParamFastGroup& group = *groupPtr;
  TScrewParamEditor e;
  e.Open(group);
  EXPECT_FALSE(e.CanRemoveColor());
  // A click on the number column opens the colour dialog for that row.
  e.CellClick(0, 1);
  EXPECT_EQ(e.Grid().RowColor(1), 0x00FF00u);
  EXPECT_TRUE(e.CanRemoveColor());
  ASSERT_TRUE(e.Accept());
  // The row colour becomes part of the template when the rows are accepted.
  EXPECT_EQ(e.Group().Items(0)->Color(), 0x00FF00u);
  e.RemoveColorCommand();
  EXPECT_EQ(e.Grid().RowColor(1), clNone);
  TDialogs::SetPresenter(old);
}

// Counts matches in a whole object tree. A list is tested itself and then searched, so a matching
// list counts along with its matching contents.
int32_t CountOf(const T3DObjectList* list, const std::function<bool(TObject3D*)>& pred) {
  int32_t n = 0;
  for (int32_t i = 0; i < list->Count(); ++i) {
    if (pred(list->Objects(i))) ++n;
    if (auto* sub = dynamic_cast<T3DObjectList*>(list->Objects(i))) n += CountOf(sub, pred);
  }
  return n;
}

// Finds the first fastener directly under the model without searching nested lists, and returns
// null when there is none.
TFastener* PreviewFastener(TDesigner3D& ds) {
  for (int32_t i = 0; i < ds.Model()->Count(); ++i)
    if (auto* f = dynamic_cast<TFastener*>(ds.Model()->Objects(i))) return f;
  return nullptr;
}

TEST(ParamFastEditorPreview, AValidRowBuildsTheDrilledFastenerWithACylinderPerHole) {
  TDesigner3D ds;
  auto groupPtr = ScrewGroupPtr();
  TParamFastGroup& group = *groupPtr;
  TScrewParamEditor e;
  e.SetPreviewDesigner(&ds);
  e.Open(group);
  // True means the model was rebuilt. A second call on an unchanged row returns false.
  EXPECT_TRUE(e.UpdatePreview());
  EXPECT_TRUE(e.PreviewVisible());
  TFastener* f = PreviewFastener(ds);
  ASSERT_NE(f, nullptr);
  int32_t holes = static_cast<int32_t>(f->Holes().size());
  EXPECT_GT(holes, 0);
  int32_t cylinders = CountOf(ds.Model(), [](TObject3D* o) { return dynamic_cast<TExtrusionBody*>(o) != nullptr; });
  // One extrusion body per hole: the preview draws the drilled holes as solids of their own.
  EXPECT_EQ(cylinders, holes);
  EXPECT_EQ(CountOf(ds.Model(), [](TObject3D* o) { return dynamic_cast<TModelLimits*>(o) != nullptr; }), 1);
  TMaterial* test = ds.MtList()->Find("Test");
  ASSERT_NE(test, nullptr);
  EXPECT_TRUE(test->ColorUse());
  EXPECT_EQ(test->DiffuseColor(), 0x808080u);
  EXPECT_FLOAT_EQ(test->ShinessValue(), 25);
  EXPECT_FLOAT_EQ(test->BrightValue(), 0.8f);
  // The same row again rebuilds nothing; an edit does.
  EXPECT_FALSE(e.UpdatePreview());
  EXPECT_EQ(e.Group().Count(), 1) << "the preview's template is not kept";
  // SetCell changes the grid without refreshing the preview, so the explicit call has to notice by
  // itself that the depth differs from the row it last built.
  e.Grid().SetCell(3, 1, "40");
  EXPECT_TRUE(e.UpdatePreview());
}

TEST(ParamFastEditorPreview, KindsAreTurnedAsTheyAreMounted) {
  // Axis is the axis of the expected half turn and Y the expected height of the fastener in the
  // preview.
  struct TCase {
    TParamFastType Kind;
    TVector3d Axis;
    double Y;
  };
  for (const TCase& c :
       {TCase{pftMiniFix, {1, 0, 0}, -16}, TCase{pftShelfPin, {1, 0, 0}, -16}, TCase{pftHinge180, {0, 0, 1}, 0}}) {
    SCOPED_TRACE(c.Kind);
    TDesigner3D ds;
    std::unique_ptr<TParamFastener> t = TParamFastener::CreateNew(c.Kind);
    // Fills in just enough sizes for the kind at hand to be valid; BuildPreviewModel is tested on
    // the template directly, with no editor around it.
    if (auto* m = dynamic_cast<TMiniFixFastener*>(t.get())) {
      m->D = 15, m->H = 13, m->Y = 9.5, m->D1 = 8, m->H1 = 34, m->x2 = 34;
    } else if (auto* s = dynamic_cast<TShelfPinFastener*>(t.get())) {
      s->d = 5, s->h = 10;
    } else if (auto* h = dynamic_cast<TCustomHingeFastener*>(t.get())) {
      h->D = 35, h->H = 12, h->Y = 22.5, h->D1 = 5, h->H1 = 10, h->X1 = 24;
    }
    ASSERT_TRUE(t->IsValid());
    TFormParamFastEditor::BuildPreviewModel(*t, &ds);
    TFastener* f = PreviewFastener(ds);
    ASSERT_NE(f, nullptr);
    // The matrix works on row vectors: x, y and z pick rows 0 to 2, and the translation is left
    // out because only the direction matters.
    TMatrix4 m = f->LocalMatrix();
    // A half turn about the axis keeps it and flips the other two.
    TVector3d other = c.Axis.x != 0 ? TVector3d{0, 1, 0} : TVector3d{1, 0, 0};
    TVector3d turned{other.x * m.M[0][0] + other.y * m.M[1][0] + other.z * m.M[2][0],
                     other.x * m.M[0][1] + other.y * m.M[1][1] + other.z * m.M[2][1],
                     other.x * m.M[0][2] + other.y * m.M[1][2] + other.z * m.M[2][2]};
    EXPECT_NEAR(turned.x, -other.x, 1e-9);
    EXPECT_NEAR(turned.y, -other.y, 1e-9);
    EXPECT_NEAR(f->Position().y, c.Y, 1e-9);
    // BuildPreviewModel writes the preview's panel thickness of 16 into the template it is given,
    // also as the through depth.
    EXPECT_NEAR(t->Thickness1(), 16, 1e-12);
    EXPECT_NEAR(t->DefaultThroughDepth(), 16, 1e-12);
  }
}

TEST(ParamFastEditorPreview, HolesGetNoLimitsAndInvalidRowsHideThePreview) {
  TDesigner3D ds;
  TParamFastGroup group(pftHole, "Сквозные");
  static_cast<THoleFastener*>(group.AddNew())->d = 8;
  THoleEditor e;
  e.SetPreviewDesigner(&ds);
  e.Open(group);
  ASSERT_TRUE(e.UpdatePreview());
  // Hole templates are previewed without a datum, and no limits object is added for them.
  EXPECT_EQ(PreviewFastener(ds)->DatumMode(), fdmNone);
  EXPECT_EQ(CountOf(ds.Model(), [](TObject3D* o) { return dynamic_cast<TModelLimits*>(o) != nullptr; }), 0);
  // EditCell refreshes the preview on its own. A zero diameter makes the template invalid, so the
  // message replaces the picture without any call to UpdatePreview.
  e.EditCell(1, 1, "0");
  EXPECT_FALSE(e.PreviewVisible());
  EXPECT_EQ(e.PreviewMessage(), "Не заданы параметры");
}

TEST(FurnListEditor, RowsTextFilesAndWidths) {
  TFrmFurnListEditor e;
  EXPECT_EQ(e.Grid().Cells(0, 0), "Наименование");
  EXPECT_EQ(e.Grid().Cells(1, 0), "Артикул");
  EXPECT_EQ(e.Grid().ColWidth(0), 250);
  // An entry is a name and an article joined by \r. Without the \r the article cell stays empty.
  e.Load({"Стяжка\rMF-15", "Шкант 8x30"});
  EXPECT_EQ(e.Grid().Cells(0, 1), "Стяжка");
  EXPECT_EQ(e.Grid().Cells(1, 1), "MF-15");
  EXPECT_EQ(e.Grid().Cells(1, 2), "");

  fs::path dir = fs::temp_directory_path() / "orv_furnlist_test";
  fs::create_directories(dir);
  std::string file = (dir / "list.txt").string();
  e.SaveTextFile(file);
  std::vector<uint8_t> bytes = ReadFileBytes(file);
  EXPECT_EQ(DecodeTextFile(bytes), "Стяжка (Артикул MF-15)\r\n") << "a row without an article is not written";
  std::vector<std::string> list;
  e.WriteBack(list);
  EXPECT_EQ(list, (std::vector<std::string>{"Стяжка\rMF-15", "Шкант 8x30"})) << "but kept in the list";

  {
    std::ofstream out(file, std::ios::binary);
    // Mixes both line endings and adds a line without an article, which must be read as a bare
    // name.
    out << "Стяжка (Артикул MF-15)\r\nШкант 8x30\n";
  }
  TFrmFurnListEditor o;
  o.OpenTextFile(file);
  // Opening a file appends to the rows already there, so a second reading doubles the list.
  o.OpenTextFile(file);
  o.WriteBack(list);
  // The list still held two entries from before; exactly four now show that WriteBack replaces its
  // contents.
  EXPECT_EQ(list, (std::vector<std::string>{"Стяжка\rMF-15", "Шкант 8x30", "Стяжка\rMF-15", "Шкант 8x30"}));
  EXPECT_THROW(o.OpenTextFile((dir / "missing.txt").string()), Exception);
  // Four data rows and the header: a failed opening must not cost the user what is already loaded.
  EXPECT_EQ(o.Grid().RowCount(), 5) << "the rows stay";

  o.Resize(401);
  // The width is split in whole pixels: 401 / 2 gives 200 for both columns.
  EXPECT_EQ(o.Grid().ColWidth(0), 200);
  EXPECT_EQ(o.Grid().ColWidth(1), 200);
  o.Grid().SetRow(1);
  o.DeleteCommand();
  EXPECT_EQ(o.Grid().RowCount(), 4);
  fs::remove_all(dir);
}

TEST(FurnListEditor, TextFilesInWindows1251AreReadAsRussian) {
  // These bytes do not form valid UTF-8, so the decoder has to fall back to the Russian code page.
  // The cases below cover UTF-8 with a byte order mark, which must be stripped, and without one.
  std::string cp1251 = "\xD8\xEA\xE0\xED\xF2"; // "Шкант"
  EXPECT_EQ(DecodeTextFile(std::vector<uint8_t>(cp1251.begin(), cp1251.end())), "Шкант");
  std::string bom = "\xEF\xBB\xBFШкант";
  EXPECT_EQ(DecodeTextFile(std::vector<uint8_t>(bom.begin(), bom.end())), "Шкант");
  std::string utf8 = "Шкант";
  EXPECT_EQ(DecodeTextFile(std::vector<uint8_t>(utf8.begin(), utf8.end())), "Шкант");
}

TEST(FurnListEditor, EditGoesThroughTheWindowAndCancelKeepsTheList) {
  std::vector<std::string> list{"Стяжка\rMF-15"};
  // The chooser returns name and article in the same \r form the list uses, so the result can go
  // into the list unchanged.
  SetHardwareChooser([] { return std::string("Шкант\r8x30"); });
  SetFurnListEditorRunner([](TFrmFurnListEditor& e) {
    e.AddCommand();
    return true;
  });
  EXPECT_TRUE(TFrmFurnListEditor::Edit(list));
  EXPECT_EQ(list, (std::vector<std::string>{"Стяжка\rMF-15", "Шкант\r8x30"}));
  SetFurnListEditorRunner([](TFrmFurnListEditor& e) {
    e.Grid().SetRow(1);
    e.DeleteCommand();
    // Returning false is a cancel, so the row deleted just before must still be in the caller's
    // list.
    return false;
  });
  EXPECT_FALSE(TFrmFurnListEditor::Edit(list));
  EXPECT_EQ(list.size(), 2u);
  SetFurnListEditorRunner(nullptr);
  SetHardwareChooser(nullptr);
}

TEST(ParamFastEditor, TheComponentAndNameButtons) {
  SetHardwareChooser([] { return std::string("Винт\rV-4"); });
  SetFurnListEditorRunner([](TFrmFurnListEditor& e) {
    // A stored name ends up in the component list closed by \v, whereas the hardware chosen for
    // the name column uses \r before its article.
    e.AddStoredName("Шайба");
    return true;
  });
  auto groupPtr = ScrewGroupPtr();
  TParamFastGroup& group = *groupPtr;
  TScrewParamEditor e;
  e.Open(group);
  e.EditButtonClick(e.NameColumn());
  EXPECT_EQ(e.Grid().Cells(e.NameColumn(), 1), "Винт\rV-4");
  e.EditButtonClick(e.LastColumn());
  EXPECT_EQ(e.Grid().Cells(e.LastColumn(), 1), "Шайба\v");
  // The cell shows the button caption; the actual list is read with Cells.
  EXPECT_EQ(e.DisplayText(e.LastColumn(), 1), "Изменить...");
  ASSERT_TRUE(e.Accept());
  EXPECT_EQ(e.Group().Items(0)->Elements(), "Шайба\v");
  SetFurnListEditorRunner(nullptr);
  SetHardwareChooser(nullptr);
}

TEST(FastenerHoleEditor, TheGridFollowsTheHolesOfTheModel) {
  TDesigner3D ds;
  // The hole belongs to the model, which is where the editor finds it.
  TFastenerHole* hole = TFastenerHole::CreateOwned(ds.Model());
  hole->Hole().SetDiameter(5);
  hole->Hole().SetDepth(12);
  TFrmFastenerEditor e;
  e.Open(&ds, nullptr);
  ASSERT_EQ(e.Grid().RowCount(), 2);
  EXPECT_EQ(e.Grid().Cells(0, 1), "5");
  EXPECT_EQ(e.Grid().Cells(1, 1), "12");
  for (const char* typed : {"4,5", "4.5"}) {
    // Each edit goes straight to the hole in the model, with no separate OK.
    e.EditCell(0, 1, typed);
    EXPECT_DOUBLE_EQ(hole->Hole().Diameter(), 4.5) << typed;
  }
  e.EditCell(1, 1, "x");
  EXPECT_DOUBLE_EQ(hole->Hole().Depth(), 12) << "not a number keeps the value";
  EXPECT_FALSE(TFrmFastenerEditor::CanType(U'a'));
  EXPECT_TRUE(TFrmFastenerEditor::CanType(U','));
  // Clicking a grid row selects its hole in the model.
  e.CellClick(1, 1);
  EXPECT_TRUE(hole->Selected());

  TDesigner3D empty;
  TFrmFastenerEditor none;
  none.Open(&empty, nullptr);
  // A model without holes still gives the header and one blank row. ApplyGrid must cope with that
  // row although no hole stands behind it.
  EXPECT_EQ(none.Grid().RowCount(), 2);
  EXPECT_TRUE(none.Grid().IsRowEmpty(1));
  none.ApplyGrid();
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Without a chooser of its own the editors ask the materials library beside
// the program: the tests' stand-in.
TEST(HardwareChooser, AsksTheMaterialsLibrary) {
  TOvFolders::SetProgramFolder("");
  ReleaseMebrinDll();
  TDynamicLibrary module;
  // The test loads the same library file that the chooser will load. The system keeps one copy per
  // process, so the choice set here is the one the chooser sees.
  module.Load(ProgramFolder() + LibraryFileName("Mebrin"));
  // The exported function is reached by name, so nothing checks this signature at compile time; it
  // has to match the library's.
  auto setChoice = reinterpret_cast<void (*)(const char*)>(module.Procedure("StandInSetHardwareChoice"));
  setChoice("Винт\rV-4");
  EXPECT_EQ(ChooseHardware(), "Винт\rV-4");
  TFrmFurnListEditor list;
  list.AddCommand();
  EXPECT_EQ(list.Grid().Cells(0, 1), "Винт");
  EXPECT_EQ(list.Grid().Cells(1, 1), "V-4");
  setChoice("");
  list.AddCommand();
  EXPECT_EQ(list.Grid().RowCount(), 2) << "nothing chosen, nothing added";
  ReleaseMebrinDll();
}

} // namespace
} // namespace orv
