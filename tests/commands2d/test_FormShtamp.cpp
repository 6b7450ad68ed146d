// The title-block dialog's model: the list it prepares, the preview, cell
// selection, edits stored at once, the Enter order, "Ввод", the entry list
// of a cell and the closing state.
#include <gtest/gtest.h>

#include "ShtampTestSupport.h"
#include "commands2d/FormGetMaterial.h"
#include "commands2d/FormShtamp.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {
namespace {

using TOp = TRecordingCanvas2D::TOp;

class FormShtampTest : public TShtampDialogTest {
protected:
  // The preview is created at the size the form asks for, after the base fixture has set up its
  // surroundings.
  void SetUp() override {
    TShtampDialogTest::SetUp();
    Preview = std::make_unique<TRecordingPaintBox2D>(TFormShtamp::PreviewWidth(), TFormShtamp::PreviewHeight());
  }
  void TearDown() override {
    SetGetMaterialDialog(nullptr);
    // The form refers to List and draws on Preview, so it goes first, while both still exist.
    Form.reset();
    TShtampDialogTest::TearDown();
  }
  TFormShtamp& Open() {
    // The paint box is set before activation because activation already draws the preview.
    Form = std::make_unique<TFormShtamp>(List);
    Form->SetPaintBox(Preview.get());
    Form->FormActivate();
    return *Form;
  }
  // Takes a point in the units of the title block, measured from its lower left corner, and
  // presses the mouse on the matching pixel.
  void Click(double x, double y) {
    const TPixel2D p = At(x, y);
    Form->PaintBox1MouseDown(p.X, p.Y);
  }
  // Reads the list and not the form's edits, so a check through it shows what is really stored.
  const tGrafa& Cell(int i) const { return List.Items(i)->Grafa; }

  // Declared before the form, which keeps a reference to it; members are destroyed in reverse
  // order.
  TListStamp List{0};
  std::unique_ptr<TRecordingPaintBox2D> Preview;
  std::unique_ptr<TFormShtamp> Form;
};

TEST_F(FormShtampTest, CreationLoadsForm3AndActivationClearsUnnamedCells) {
  // A form number other than 3 shows that the constructor sets it, and the 0 further down shows
  // the same for activation.
  List.NomerStamp = 1;
  TFormShtamp form(List);
  EXPECT_EQ(List.NomerStamp, 3);
  EXPECT_EQ(List.ims, "Машиностроительный для текстовых документов первый лист");
  ASSERT_EQ(List.Count(), 4);
  // The constructor only loads the cells. The leftover text in the unnamed cell stays until
  // FormActivate clears it, together with its fixed flag; the named fixed cell 2 keeps its flag.
  EXPECT_EQ(Cell(3).s[0], "мусор");
  EXPECT_EQ(form.EditstrVisible, (std::array<bool, 3>{}));
  EXPECT_FALSE(form.WwodVisible);
  EXPECT_EQ(form.SelectedCell(), -1);
  List.NomerStamp = 0;
  form.FormActivate();
  EXPECT_EQ(List.NomerStamp, 3);
  EXPECT_EQ(Cell(3).s[0], "");
  EXPECT_FALSE(Cell(3).fics);
  EXPECT_TRUE(Cell(2).fics);
  form.FormClose();
}

TEST_F(FormShtampTest, PreviewIsTrueSizeAndShowsForm2) {
  EXPECT_EQ(TFormShtamp::PreviewWidth(), 742);
  EXPECT_EQ(TFormShtamp::PreviewHeight(), 222);
  Open();
  // The form lines and the block's bottom and right edges, 1-pixel black.
  std::vector<TRecordingCanvas2D::TRecord> black;
  // The pen filter leaves out lines drawn for other purposes, since the canvas records all drawing
  // in one sequence.
  for (const auto& r : Preview->Recording().Of(TOp::Line))
    if (r.Pen == TCanvasPen2D{0, TPenMode2D::Copy, 1}) black.push_back(r);
  ASSERT_GE(black.size(), 22u);
  // Compares the ends in the order drawn, so a line recorded from its other end would not be
  // found.
  auto has = [&](TPixel2D a, TPixel2D b) {
    for (const auto& r : black)
      if (r.Points[0] == a && r.Points[1] == b) return true;
    return false;
  };
  // The scale is 4 pixels a unit and y runs upwards from pixel 221. The width 185 becomes 740, and
  // the height 40 gives 221 - 160 = 61.
  EXPECT_TRUE(has({0, 221}, {740, 221}));  // bottom edge
  EXPECT_TRUE(has({740, 221}, {740, 61})); // right edge
  EXPECT_TRUE(has({740, 61}, {0, 61}));    // top edge (185,40)-(0,40)
  EXPECT_TRUE(has({0, 161}, {260, 161}));  // thin (0,15)-(65,15)
  // The fixed label's cell is cleared; no entry cell is marked yet.
  bool labelCleared = false;
  // Pixel (482, 143) is the point (120.5, 19.5) of the block; the clearing fill of the label
  // starts there.
  for (const auto& r : Preview->Recording().Of(TOp::Fill))
    if (r.Points[0] == TPixel2D{482, 143}) labelCleared = true;
  EXPECT_TRUE(labelCleared);
  EXPECT_TRUE(Preview->Recording().Of(TOp::Rectangle).empty());
  // Nothing is drawn without cells.
  TListStamp empty{0};
  TFormShtamp none(empty);
  TRecordingPaintBox2D box(742, 222);
  // The constructor has just loaded the form's cells into the list, so clearing has to come after
  // it. Activation does not load them again.
  empty.AllClear();
  none.SetPaintBox(&box);
  none.FormActivate();
  EXPECT_TRUE(box.Recording().Records.empty());
  none.FormClose();
}

TEST_F(FormShtampTest, OneLineCellShowsOneEditAndEnterGoesToWwod) {
  TFormShtamp& f = Open();
  Click(100, 30); // "Обозначение"
  EXPECT_EQ(f.SelectedCell(), 0);
  EXPECT_EQ(f.LabelPodsk, "Обозначение");
  EXPECT_EQ(f.EditstrVisible, (std::array<bool, 3>{true, false, false}));
  EXPECT_TRUE(f.WwodVisible);
  EXPECT_TRUE(f.ListButtonVisible);
  EXPECT_EQ(f.Focus, TFormShtamp::ctEditstr1);
  // Enter goes to the next visible edit. The second and third are hidden for this cell, so the
  // focus goes straight to "Ввод".
  f.EditstrKeyPress(0);
  EXPECT_EQ(f.Focus, TFormShtamp::ctWwod);
  // Typing stores the line at once and marks the cell in blue.
  const size_t before = Preview->Recording().Of(TOp::Rectangle).size();
  f.EditstrChange(0, "ОРВ.001");
  EXPECT_EQ(Cell(0).s[0], "ОРВ.001");
  const auto frames = Preview->Recording().Of(TOp::Rectangle);
  // The larger count proves that typing itself drew a frame, so the last frame checked next is not
  // one left from the click.
  ASSERT_GT(frames.size(), before);
  EXPECT_EQ(frames.back().Pen, (TCanvasPen2D{0xFF0000, TPenMode2D::NotXor, 1}));
  // A hidden edit's change is not stored.
  f.EditstrChange(1, "скрыто");
  EXPECT_EQ(Cell(0).s[1], "");
  f.BitBtnWwodClick();
  EXPECT_EQ(f.SelectedCell(), -1);
  EXPECT_EQ(f.Editstr, (std::array<std::string, 3>{}));
  EXPECT_EQ(f.EditstrVisible, (std::array<bool, 3>{}));
  EXPECT_FALSE(f.WwodVisible || f.ListButtonVisible);
  EXPECT_EQ(f.LabelPodsk, "");
  // "Ввод" empties the edits after deselecting the cell. Had that emptying counted as typing, the
  // stored text would be lost here.
  EXPECT_EQ(Cell(0).s[0], "ОРВ.001");
}

TEST_F(FormShtampTest, ThreeLineCellAndTheEnterOrder) {
  TFormShtamp& f = Open();
  Click(90, 10); // "Наименование"
  EXPECT_EQ(f.SelectedCell(), 1);
  // The number of edits shown follows the number of lines of the cell; edit i stands for line i of
  // its text.
  EXPECT_EQ(f.EditstrVisible, (std::array<bool, 3>{true, true, true}));
  f.EditstrKeyPress(0);
  EXPECT_EQ(f.Focus, TFormShtamp::ctEditstr2);
  f.EditstrKeyPress(1);
  EXPECT_EQ(f.Focus, TFormShtamp::ctEditstr3);
  f.EditstrKeyPress(2);
  EXPECT_EQ(f.Focus, TFormShtamp::ctWwod);
  f.EditstrChange(2, "В");
  EXPECT_EQ(Cell(1).s[2], "В");
}

TEST_F(FormShtampTest, ClickingAnotherCellStoresTheEditFirst) {
  TFormShtamp& f = Open();
  Click(90, 10);
  f.EditstrChange(0, "Стол");
  f.EditstrChange(1, "письменный");
  Click(100, 30);
  EXPECT_EQ(Cell(1).s[0], "Стол");
  EXPECT_EQ(Cell(1).s[1], "письменный");
  EXPECT_EQ(f.SelectedCell(), 0);
  // The edits now show the lines of the newly selected cell, which are empty. Text left from
  // "Наименование" would otherwise end up in "Обозначение".
  EXPECT_EQ(f.Editstr[0], "");
  EXPECT_EQ(f.Editstr[1], "");
  // Outside every entry cell (and on the fixed label) nothing is selected;
  // the list button does nothing then.
  for (auto [x, y] : {std::pair{10.0, 10.0}, std::pair{127.0, 17.0}, std::pair{200.0, 50.0}}) {
    Click(x, y);
    EXPECT_EQ(f.SelectedCell(), -1) << x << "," << y;
  }
  int opened = 0;
  // Counts the openings, so that a list button that does nothing can be told from a dialog that
  // was cancelled.
  SetGetMaterialDialog([&](TFormGetMaterial&) { return ++opened, true; });
  f.SpeedButtonMaterialListClick();
  EXPECT_EQ(opened, 0);
}

TEST_F(FormShtampTest, DoubleClickTakesTheLinesFromTheCellsList) {
  TFormShtamp& f = Open();
  std::string title, ext;
  bool hint = false;
  bool choose = false;
  // The handler holds references to the locals above, so one handler serves both the cancelled and
  // the accepted runs: flipping choose is enough.
  SetGetMaterialDialog([&](TFormGetMaterial& g) {
    title = g.Zagolovok, ext = g.Ext, hint = g.ShowPanel;
    // The entries are put in by the handler, so the result does not depend on a list file.
    // ItemIndex tells Choose which entry to take.
    g.Items = {"А|Б|В"};
    g.ItemIndex = 0;
    if (choose) g.Choose();
    return choose;
  });
  Click(90, 10);
  f.EditstrChange(0, "Старое");
  // Cancelled: the edits and the cell stay.
  f.PaintBox1DblClick();
  EXPECT_EQ(title, "Наименование");
  EXPECT_EQ(ext, ".stm");
  EXPECT_TRUE(hint);
  EXPECT_EQ(f.SelectedCell(), 1);
  EXPECT_EQ(f.Editstr[0], "Старое");
  EXPECT_TRUE(f.ListButtonVisible);
  // The press that follows the double click is ignored.
  Click(100, 30);
  EXPECT_EQ(f.SelectedCell(), 1);
  choose = true;
  f.PaintBox1DblClick();
  // The chosen entry is split at its bars, one part to a line, and replaces "Старое", which had
  // been stored while typing.
  EXPECT_EQ(Cell(1).s, (std::array<std::string, 3>{"А", "Б", "В"}));
  EXPECT_EQ(f.SelectedCell(), -1);
  EXPECT_FALSE(f.ListButtonVisible || f.WwodVisible);
  // Accepting also writes the list, under the name of the cell.
  EXPECT_TRUE(std::filesystem::exists(Txt + "Наименование.stm"));
  Click(100, 30); // ignored as well
  EXPECT_EQ(f.SelectedCell(), -1);
  // One press is ignored after a double click, whether the dialog was accepted or cancelled. The
  // one before this used that up, so this press selects.
  Click(100, 30);
  EXPECT_EQ(f.SelectedCell(), 0);
  // The first cell of the list has its list like any other.
  f.SpeedButtonMaterialListClick();
  EXPECT_EQ(title, "Обозначение");
  EXPECT_EQ(Cell(0).s[0], "А");
}

TEST_F(FormShtampTest, CloseRestoresTheCanvasAndSetsTheSheet) {
  TGprDat& g = Gpr();
  // Values unlike those the preview uses, so that both the takeover on opening and the return on
  // closing can be seen.
  g.Xokno = 12, g.Yokno = 34, g.KFokno = 2, g.TekMstb = 1;
  IPaintBox2D* window = g.TekPaintBox;
  const int32_t low = g.NizOkna;
  // None of these is what the dialog sets on closing, so each check at the end shows a real
  // change.
  List.Nomf = 1, List.Kratf = 3, List.Orienf = 0, List.wsp_graf = true;
  TFormShtamp& f = Open();
  // While open, the dialog uses the global drawing state for its preview: its own paint box, zero
  // offset and scale factor 1. FormClose has to hand all of it back, or the document window would
  // go on drawing into the preview.
  EXPECT_EQ(g.TekPaintBox, Preview.get());
  EXPECT_EQ(g.Xokno, 0);
  EXPECT_EQ(g.KFokno, 1);
  f.FormClose();
  EXPECT_EQ(g.TekPaintBox, window);
  EXPECT_EQ(g.NizOkna, low);
  EXPECT_EQ(g.Xokno, 12);
  EXPECT_EQ(g.Yokno, 34);
  EXPECT_EQ(g.KFokno, 2);
  EXPECT_EQ(List.Nomf, 4);
  EXPECT_EQ(List.Kratf, 1);
  EXPECT_EQ(List.Orienf, 1);
  EXPECT_FALSE(List.wsp_graf);
}

TEST_F(FormShtampTest, ShowFormShtampWorksOnTheCurrentDocumentsList) {
  // Creating a document makes it the current one, and ShowFormShtamp takes its list from there.
  TOblOkn doc("Спецификация", 1);
  ASSERT_EQ(Gpr().TekOkn, &doc);
  auto* list = dynamic_cast<TListStamp*>(doc.ListStampOkn.get());
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(ShowFormShtamp()); // no dialog
  for (bool ok : {true, false}) {
    // Reset on each pass, since the sheet must be set after a cancel as well as after OK.
    list->Orienf = 0;
    SetShtampDialog([&](TFormShtamp& f) {
      // The dialog works on the document's own list, not on a copy.
      EXPECT_EQ(&f.List(), list);
      return ok;
    });
    EXPECT_EQ(ShowFormShtamp(), ok);
    EXPECT_EQ(list->NomerStamp, 3);
    EXPECT_EQ(list->Orienf, 1);
    EXPECT_EQ(list->Nomf, 4);
  }
  // The handler refers to locals of this test, so it must not stay installed.
  SetShtampDialog(nullptr);
}

} // namespace
} // namespace orv::test
