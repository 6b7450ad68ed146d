// The used-materials windows' rules without widgets: what closing accepts,
// moves in the whole list, the modes' values stored on OK, cell edits and
// their questions, loading a list file, and cancel giving the list back in
// "Mebrinerials.xml".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "../support/NotingDialogPresenter.h"
#include "MebrinTestSupport.h"
#include "base/Localization.h"
#include "mebrin/Un_AddMebrin.h"
#include "mebrin/Un_TableMebrin.h"

namespace mebrin {
namespace {

using mebrin::test::PyXml;
using mebrin::test::ReadText;
using mebrin::test::WriteText;
using TMode = TUsedMaterialsWindow::TMode;

class UsedMaterialsWindow : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = orv::test::FreshTestDir(std::string("mebrin-window-") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
          "/";
  }
  // The lists file in the test's own folder. The windows write it when they close, so tests can
  // read it without saving the list themselves.
  std::string File() const { return Dir + ListFileName; }
  orv::TIntf<TListMaterialFurn> Furn() {
    return orv::MakeIntf<TListMaterialFurn>(Dir, "/tex/", "ru", nullptr, TGetMaterialInfo(), false);
  }
  orv::TIntf<TListMaterialButt> Butt() {
    return orv::MakeIntf<TListMaterialButt>(Dir, "/tex/", "ru", nullptr, TGetMaterialInfo(), false);
  }
  // Kind 2 rows show on tab 0 and kind 3 rows on tab 1. The article is made from the id, so id 1
  // gives "A1", and the second key is fixed at 1, which is why remembered rows below read {id, 1}.
  // The default width 0 suits a kind 2 row, but a kind 3 row needs a width before the sheet window
  // will close.
  static TIntBaseMaterial& Add(TListMaterial& l, int32_t id, const std::string& name, int32_t kind,
                               double thickness = 16, double width = 0) {
    TIntBaseMaterial& m = l.ListObjectMat.Add(id, 1);
    m.Name = name;
    m.Article = "A" + std::to_string(id);
    m.TypeMaterial = kind;
    m.Thickness = thickness;
    m.Width = width;
    return m;
  }
  // Gives only the rows of the current tab, in grid order. Compare it with Names, which goes
  // through the whole list: a move can change one and not the other.
  static std::vector<std::string> Shown(TUsedMaterialsWindow& w) {
    std::vector<std::string> names;
    for (int32_t r = 0; r < static_cast<int32_t>(w.Rows.size()); ++r)
      names.push_back(w.CellText(r, TUsedColumn::Name));
    return names;
  }
  static std::vector<std::string> Names(TListMaterial& l) {
    std::vector<std::string> names;
    for (int i = 0; i < l.ListObjectMat.Count(); ++i)
      names.push_back(l.ListObjectMat[i].Name);
    return names;
  }
  std::string Dir;
};

// ---- closing ----

TEST_F(UsedMaterialsWindow, TheSheetWindowRefusesNoRowAndZeroSizes) {
  orv::test::TNotingPresenter noting;
  auto list = Furn();
  Add(*list.Get(), 1, "Лист", 2, 16, 0);
  Add(*list.Get(), 2, "Рейка", 3, 16, 0);
  TUsedMaterialsWindow w(*list.Get(), TMode::SheetChoose);
  // An area row of width 0 is fine.
  EXPECT_TRUE(w.CanClose(true));
  // The linear row on this tab has width 0 too, and here that is refused.
  w.SetTab(1);
  EXPECT_FALSE(w.CanClose(true));
  list->ListObjectMat[1].Width = 40;
  // Above zero, but so small that it counts as zero: the thickness check does not compare with 0
  // exactly.
  list->ListObjectMat[1].Thickness = 0.000000005;
  EXPECT_FALSE(w.CanClose(true));
  // Cancelling skips the checks, even with a bad thickness in the focused row.
  EXPECT_TRUE(w.CanClose(false));
  list->ListObjectMat.Clear();
  // The list was emptied behind the window's back, so its rows have to be built again before it
  // can see that none is left.
  w.Fill();
  EXPECT_FALSE(w.CanClose(true));
  // Just three messages, in the order of the refusals: neither the accepted area row nor the
  // cancel said anything.
  EXPECT_EQ(noting.Shown, (std::vector<std::string>{orv::TranslateStr("Ширина материала не может быть нулевой"),
                                                    orv::TranslateStr("Толщина материала не может быть нулевой"),
                                                    orv::TranslateStr("Не выбран материал")}));
}

TEST_F(UsedMaterialsWindow, TheEdgeWindowWantsASignUnlessTheListIsEmpty) {
  orv::test::TNotingPresenter noting;
  auto list = Butt();
  Add(*list.Get(), 1, "Кромка", 2);
  // The last argument is true for the windows over an edge list; the sheet windows leave it out.
  TUsedMaterialsWindow w(*list.Get(), TMode::EdgeChoose, true);
  EXPECT_FALSE(w.CanClose(true));
  EXPECT_EQ(noting.Shown, std::vector<std::string>{orv::TranslateStr("Не задано обозначение облицовки")});
  list->ListObjectMat[0].LabelMaterial = "К";
  EXPECT_TRUE(w.CanClose(true));
  auto empty = Butt();
  TUsedMaterialsWindow e(*empty.Get(), TMode::EdgeChoose, true);
  // With no rows there is nothing that could lack a sign, so the window closes. The sheet window
  // refuses an empty list instead.
  EXPECT_TRUE(e.CanClose(true));
}

// ---- moves ----

TEST_F(UsedMaterialsWindow, MovesAreInTheWholeListAndCancelGivesItBack) {
  auto list = Furn();
  Add(*list.Get(), 1, "A", 2);
  Add(*list.Get(), 2, "L", 3);
  Add(*list.Get(), 3, "B", 2);
  // Puts the starting order on disk, to compare with the file after the cancel.
  list->SaveToFile(File());
  TUsedMaterialsWindow w(*list.Get(), TMode::SheetChange);
  ASSERT_EQ(Shown(w), (std::vector<std::string>{"A", "B"}));
  w.SetFocused(0);
  EXPECT_FALSE(w.UpEnabled);
  EXPECT_TRUE(w.DownEnabled);
  // Calling the move directly while the button is off changes nothing and does not mark the list
  // as edited.
  w.MoveUp();
  EXPECT_FALSE(w.ModeEdit);
  EXPECT_EQ(Names(*list.Get()), (std::vector<std::string>{"A", "L", "B"}));
  w.SetFocused(1);
  // The list goes from A, L, B to A, B, L. One step is one place in the whole list, hidden rows of
  // the other tab included.
  w.MoveUp();
  // B passed L: the grid looks the same, the list changed.
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(w.ModeEdit);
  EXPECT_EQ(w.CellText(w.Focused, TUsedColumn::Name), "B");
  // Now A, B, L becomes B, A, L, and the focus goes with B to row 0.
  w.MoveUp();
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(w.Focused, 0);
  // The first entry of the whole list goes no further.
  w.MoveUp();
  EXPECT_EQ(Names(*list.Get()), (std::vector<std::string>{"B", "A", "L"}));
  // A cancelled window returns an empty name, so the caller knows nothing was chosen.
  EXPECT_EQ(w.Close(false), "");
  EXPECT_EQ(Names(*list.Get()), (std::vector<std::string>{"A", "L", "B"}));
  EXPECT_EQ(PyXml(File(), "print(','.join(m.find('Name').text for m in root.find('TableMebrinerial/ListMaterial')))"),
            "A,L,B\n");
}

TEST_F(UsedMaterialsWindow, TheLastEntryOfTheListMovesNoFurtherDown) {
  auto list = Furn();
  Add(*list.Get(), 1, "A", 2);
  Add(*list.Get(), 2, "B", 2);
  TUsedMaterialsWindow w(*list.Get(), TMode::SheetChoose);
  w.SetFocused(1);
  EXPECT_FALSE(w.DownEnabled);
  // The move itself has to check the end of the list as well, since it can be called while
  // DownEnabled is false.
  w.MoveDown();
  EXPECT_EQ(Names(*list.Get()), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(w.ModeEdit);
}

// ---- the modes ----

TEST_F(UsedMaterialsWindow, TheParameterChangeModeReturnsTheClipAndAllowanceChoices) {
  struct TCase {
    int32_t Clip, Allowance;
    const char* Text;
    orv::TButtClipMode WantClip;
    double WantAllowance;
  };
  // Clip 0, 1 and 2 give none, not clipped and clipped. Allowance 2 takes the typed number, with a
  // comma or a point, and empty text as 0. Allowance 1 gives -1 and 0 gives 0, both ignoring the
  // text, which is why "7" shows up in no result.
  const TCase cases[] = {
      {1, 2, "2,5", orv::bcmNotClip, 2.5}, {1, 2, "", orv::bcmNotClip, 0},     {2, 1, "7", orv::bcmClip, -1},
      {0, 0, "7", orv::bcmNone, 0},        {0, 2, "1.25", orv::bcmNone, 1.25},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Text);
    auto list = Butt();
    Add(*list.Get(), 1, "Кромка", 2).LabelMaterial = "К";
    TUsedMaterialsWindow w(*list.Get(), TMode::EdgeParams, true);
    EXPECT_TRUE(w.ParamsShown);
    EXPECT_FALSE(w.PanelShown);
    w.ClipChoice = t.Clip;
    w.AllowanceChoice = t.Allowance;
    w.ParamAllowanceText = t.Text;
    TButtWindowParams params;
    // The choices come back through params, while the return value is the name of the focused
    // material built from its name and article.
    EXPECT_EQ(w.Close(true, &params), orv::MakeMaterialName("Кромка", "A1"));
    EXPECT_EQ(params.ClipPanel, t.WantClip);
    EXPECT_DOUBLE_EQ(params.Allowance, t.WantAllowance);
  }
}

TEST_F(UsedMaterialsWindow, ThePanelModeStoresTheListsEdgingSettings) {
  auto list = Butt();
  Add(*list.Get(), 1, "Кромка", 2).LabelMaterial = "К";
  Add(*list.Get(), 2, "Кант", 3).LabelMaterial = "Т";
  list->HasAllowance = true;
  list->Allowance = 1.5;
  TUsedMaterialsWindow w(*list.Get(), TMode::EdgePanel, true);
  EXPECT_TRUE(w.PanelShown);
  EXPECT_TRUE(w.AddAllowance);
  // The number is shown with a point, though typed numbers may use a comma.
  EXPECT_EQ(w.AllowanceText, "1.5");
  w.AddAllowance = false;
  w.SingleCut = true;
  // Tab 1 holds only "Кант", so it becomes the chosen row and ActiveItem ends as {2, 1}.
  w.SetTab(1);
  w.Close(true);
  EXPECT_FALSE(list->HasAllowance);
  EXPECT_TRUE(list->SingleCut);
  EXPECT_EQ(list->CurrentTabSet, 1);
  EXPECT_EQ(list->ActiveItem, (TActiveItem{2, 1}));
  // The test never saves this list, so the section read here was written by Close.
  EXPECT_EQ(PyXml(File(), "s = root.find('TableButtMaterial/CurrentSettings')\n"
                          "print(s.find('HasAllowance').text, s.find('SingleCut').text, s.find('CurrentTabSet').text)"),
            "N Y 1\n");
}

TEST_F(UsedMaterialsWindow, PlainChooseKeepsTheEdgingSettingsAndProfileModeShowsLinearOnly) {
  auto butt = Butt();
  Add(*butt.Get(), 1, "Кромка", 2).LabelMaterial = "К";
  butt->HasAllowance = true;
  butt->Allowance = 3;
  TUsedMaterialsWindow e(*butt.Get(), TMode::EdgeChoose, true);
  // Changed in the window but not stored: in this mode OK leaves the list's edging settings alone,
  // unlike EdgePanel.
  e.AddAllowance = false;
  e.Close(true);
  EXPECT_TRUE(butt->HasAllowance);
  EXPECT_EQ(butt->Allowance, 3);

  auto furn = Furn();
  Add(*furn.Get(), 1, "Лист", 2);
  Add(*furn.Get(), 2, "Рейка", 3, 16, 40);
  // Points to the sheet, which this mode does not show. The check after closing needs a value that
  // differs from the row picked, {2, 1}.
  furn->ActiveItem = {1, 1};
  TUsedMaterialsWindow p(*furn.Get(), TMode::SheetProfile);
  EXPECT_FALSE(p.TabsVisible);
  EXPECT_EQ(Shown(p), std::vector<std::string>{"Рейка"});
  EXPECT_EQ(p.Close(true), orv::MakeMaterialName("Рейка", "A2"));
  // The profile is handed back by name only; the list still remembers the sheet.
  EXPECT_EQ(furn->ActiveItem, (TActiveItem{1, 1}));
}

TEST_F(UsedMaterialsWindow, TheRememberedRowIsFocusedOnEachTab) {
  auto list = Furn();
  Add(*list.Get(), 1, "A", 2);
  Add(*list.Get(), 2, "B", 2);
  Add(*list.Get(), 3, "L", 3);
  // Remembers B for tab 0, so that focusing it can be told from simply focusing the first row, A.
  // Nothing is remembered for tab 1, where L is the only row.
  list->Cur_Tape = {2, 1};
  TUsedMaterialsWindow w(*list.Get(), TMode::SheetChange);
  EXPECT_EQ(w.CellText(w.Focused, TUsedColumn::Name), "B");
  w.SetTab(1);
  EXPECT_EQ(w.CellText(w.Focused, TUsedColumn::Name), "L");
  w.Close(true);
  EXPECT_EQ(list->CurrentTabSet, 1);
  // ActiveItem follows the tab open at closing, while Cur_Tape and Cur_NoTape keep one row for
  // each tab. B therefore stays remembered although the window closed on L.
  EXPECT_EQ(list->ActiveItem, (TActiveItem{3, 1}));
  EXPECT_EQ(list->Cur_Tape, (TActiveItem{2, 1}));
  EXPECT_EQ(list->Cur_NoTape, (TActiveItem{3, 1}));
}

// ---- cell edits ----

TEST_F(UsedMaterialsWindow, NumberEditsAskBeforeTheyChangeTheEntry) {
  auto list = Furn();
  Add(*list.Get(), 1, "Лист", 2, 16);
  TUsedMaterialsWindow w(*list.Get(), TMode::SheetChoose);
  {
    // This presenter answers every question with No. It lives in its own block so that it is gone
    // before the one answering Yes is set up.
    orv::test::TNotingPresenter no(orv::mrNo);
    // The return value is the text the cell should show afterwards. Text that is not a number puts
    // the old value back without a question.
    EXPECT_EQ(w.EditNumber(0, TUsedColumn::Thickness, "abc"), "16");
    EXPECT_TRUE(no.Shown.empty());
    EXPECT_EQ(w.EditNumber(0, TUsedColumn::Thickness, "18.5"), "16");
    EXPECT_EQ(no.Shown, std::vector<std::string>{orv::TranslateStr("Изменить текущую толщину материала?")});
    // Less than 1e-8 away is no change.
    EXPECT_EQ(w.EditNumber(0, TUsedColumn::Thickness, "16.000000001"), "16");
    // Still the one question from 18.5: the difference of 1e-9 asked nothing.
    EXPECT_EQ(no.Shown.size(), 1u);
    EXPECT_FALSE(w.ModeEdit);
  }
  orv::test::TNotingPresenter yes(orv::mrYes);
  EXPECT_EQ(w.EditNumber(0, TUsedColumn::Thickness, "18,5"), "18.5");
  EXPECT_DOUBLE_EQ(list->ListObjectMat[0].Thickness, 18.5);
  EXPECT_TRUE(w.ModeEdit);
  // A negative sheet size is taken as positive.
  EXPECT_EQ(w.EditNumber(0, TUsedColumn::Thickness, "-5"), "5");
  // The text is rounded for display, here from nine decimals to eight.
  EXPECT_EQ(w.EditNumber(0, TUsedColumn::Width, "0.123456789"), "0.12345679");
  EXPECT_EQ(yes.Shown.back(), orv::TranslateStr("Изменить текущую ширину материала?"));
}

TEST_F(UsedMaterialsWindow, TheSignIsTrimmedAndAskedFor) {
  auto list = Butt();
  Add(*list.Get(), 1, "Кромка", 2).LabelMaterial = "П";
  TUsedMaterialsWindow w(*list.Get(), TMode::EdgeChoose, true);
  {
    orv::test::TNotingPresenter no(orv::mrNo);
    EXPECT_EQ(w.EditLabel(0, " К1 "), "П");
    // Trimmed first and compared after that: " П " equals the sign already there, so only the edit
    // to "К1" raised a question.
    EXPECT_EQ(w.EditLabel(0, " П "), "П");
    EXPECT_EQ(no.Shown, std::vector<std::string>{orv::TranslateStr("Изменить текущее обозначение облицовки?")});
  }
  orv::test::TNotingPresenter yes(orv::mrYes);
  EXPECT_EQ(w.EditLabel(0, " К1 "), "К1");
  EXPECT_EQ(list->ListObjectMat[0].LabelMaterial, "К1");
  EXPECT_EQ(w.EditNumber(0, TUsedColumn::OverHang, "0,5"), "0.5");
  EXPECT_EQ(yes.Shown.back(), orv::TranslateStr("Изменить текущий свес облицовки?"));
  w.SetTape(0, false);
  EXPECT_FALSE(list->ListObjectMat[0].IsTape);
  // The cell shows a word for the flag; a row that is not tape reads "Лист".
  EXPECT_EQ(w.CellText(0, TUsedColumn::Tape), orv::TranslateStr("Лист"));
}

// ---- files ----

TEST_F(UsedMaterialsWindow, AListFileThatCannotBeReadLeavesTheListAsItWas) {
  orv::test::TNotingPresenter noting;
  auto list = Furn();
  Add(*list.Get(), 1, "Лист", 2);
  TUsedMaterialsWindow w(*list.Get(), TMode::SheetChange);
  // Three ways to fail: XML that breaks off, sound XML holding only the edge section, which a
  // sheet list cannot use, and no file at all. The loop variable is a std::string so that ==
  // compares text and not pointers.
  for (const std::string name : {"bad.lmt", "other.lmt", "missing.lmt"}) {
    if (name == "bad.lmt") WriteText(Dir + name, "<SettingMaterials><TableMebrin");
    if (name == "other.lmt") WriteText(Dir + name, "<SettingMaterials><TableButtMaterial/></SettingMaterials>");
    EXPECT_FALSE(w.LoadList(Dir + name)) << name;
    EXPECT_EQ(noting.Shown.back(), orv::TranslateFmt("Ошибка в структуре файла %s", {Dir + name})) << name;
    EXPECT_EQ(Names(*list.Get()), std::vector<std::string>{"Лист"});
  }
  // A failed load changes nothing, so there is nothing for a cancel to undo.
  EXPECT_FALSE(w.ModeEdit);
  // A list saved and loaded again.
  Add(*list.Get(), 2, "Плита", 2);
  w.SaveList(Dir + "two.lmt");
  // Takes "Плита" out again, so that only the load can bring it back.
  list->ListObjectMat.Delete(1);
  EXPECT_TRUE(w.LoadList(Dir + "two.lmt"));
  EXPECT_EQ(Names(*list.Get()), (std::vector<std::string>{"Лист", "Плита"}));
  EXPECT_TRUE(w.ModeEdit);
  EXPECT_EQ(ListFileFilter(false), orv::TranslateStr("Список материалов (*.lmt)") + "|*.lmt");
  EXPECT_EQ(std::string(ListFileExtension), "lmt");
}

TEST_F(UsedMaterialsWindow, TheLayoutSectionKeepsTheOtherSections) {
  auto list = Furn();
  Add(*list.Get(), 1, "Лист", 2);
  list->SaveToFile(File());
  TWindowLayout defaults;
  defaults.FormHeight = 400;
  defaults.FormWidth = 640;
  defaults.ColumnWidths = {{"ColumnName_Width", 280}, {"ColumnThink_Width", 97}};
  // The file has no layout section yet, so the defaults come back as they are.
  TWindowLayout l = ReadWindowLayout(File(), SheetLayoutSection, defaults);
  EXPECT_EQ(l.FormHeight, 400);
  EXPECT_EQ(l.ColumnWidths["ColumnName_Width"], 280);
  l.WindowState = 2;
  l.ColumnWidths["ColumnName_Width"] = 300;
  WriteWindowLayout(File(), SheetLayoutSection, l);
  // The same defaults are passed again, so 2 and 300 can only come from the file.
  const TWindowLayout back = ReadWindowLayout(File(), SheetLayoutSection, defaults);
  EXPECT_EQ(back.WindowState, 2);
  EXPECT_EQ(back.ColumnWidths.at("ColumnName_Width"), 300);
  // Writing the layout replaced its own section and left the saved list in place.
  EXPECT_EQ(PyXml(File(), "print(root.find('PositionTableMebrinerial/ColumnName_Width').text, "
                          "root.find('TableMebrinerial/ListMaterial/Material/Name').text)"),
            "300 Лист\n");
}

// Every writer of the lists file names its root "SettingMaterials": in a
// fresh file, and in one an earlier save left with the unnamed "root" (its
// sections kept); a root of the file's own stays.
TEST_F(UsedMaterialsWindow, EveryWriterGivesTheListsFileItsRootName) {
  // Each writer runs against the same three files. The section they must keep is the edge list's,
  // which none of them writes: "list" saves a sheet list.
  const std::vector<std::pair<const char*, std::function<void()>>> writers = {
      {"window layout", [&] { WriteWindowLayout(File(), SheetLayoutSection, TWindowLayout()); }},
      {"picker options", [&] { WritePickerOptions(File(), EdgePickerSection, TPickerOptions()); }},
      {"list", [&] { Furn()->SaveToFile(File()); }},
  };
  for (const auto& [name, write] : writers) {
    SCOPED_TRACE(name);
    // Removing a file that does not exist is no error, so the first round needs no special case.
    std::filesystem::remove(File());
    write();
    EXPECT_EQ(PyXml(File(), "print(root.tag)"), "SettingMaterials\n");
    WriteText(File(), "<root><TableButtMaterial><ListMaterial><Material><ID>4</ID><Name>Кромка</Name></Material>"
                      "</ListMaterial></TableButtMaterial></root>");
    write();
    EXPECT_EQ(PyXml(File(), "print(root.tag, root.find('TableButtMaterial/ListMaterial/Material/Name').text)"),
              "SettingMaterials Кромка\n");
    WriteText(File(), "<Настройки/>");
    write();
    EXPECT_EQ(PyXml(File(), "print(root.tag)"), "Настройки\n");
  }
}

TEST_F(UsedMaterialsWindow, ThePickersChangesAreUndoneByCancel) {
  auto list = Furn();
  Add(*list.Get(), 1, "Лист", 2);
  TUsedMaterialsWindow w(*list.Get(), TMode::SheetChange);
  // False from the callback means nothing was picked, and the list is not marked as edited.
  EXPECT_FALSE(w.Change([](TListMaterial&, int32_t) { return false; }));
  EXPECT_FALSE(w.ModeEdit);
  EXPECT_TRUE(w.Change([](TListMaterial& l, int32_t tab) {
    // Tab + 2 is the kind for the tab: tab 0 gives 2, so the new row shows on the open tab.
    Add(l, 5, "Новый", tab + 2);
    return true;
  }));
  EXPECT_EQ(Shown(w), (std::vector<std::string>{"Лист", "Новый"}));
  w.Close(false);
  EXPECT_EQ(Names(*list.Get()), std::vector<std::string>{"Лист"});
  // The test has not saved the list, so this file comes from the window, and it holds the list
  // from before the change.
  EXPECT_EQ(PyXml(File(), "print(len(root.find('TableMebrinerial/ListMaterial')))"), "1\n");
}

TEST_F(UsedMaterialsWindow, ARefreshTakesTheBasesValuesAndStaysAfterCancel) {
  auto list = orv::MakeIntf<TListMaterialFurn>(
      Dir, "/tex/", "ru", nullptr,
      [](const std::string& name, const std::string&, TInfoMaterial& info) {
        if (name != "Лист") return false;
        info.Thickness = 22;
        return true;
      },
      false);
  Add(*list.Get(), 1, "Лист", 2, 16);
  Add(*list.Get(), 2, "Чужой", 2, 10);
  TUsedMaterialsWindow w(*list.Get(), TMode::SheetChange);
  EXPECT_TRUE(w.Refresh());
  EXPECT_EQ(list->ListObjectMat[0].Thickness, 22);
  EXPECT_EQ(list->ListObjectMat[1].Thickness, 10);
  // A refresh does not count as an edit, which is why the cancel below keeps the 22 instead of
  // going back to 16.
  EXPECT_FALSE(w.ModeEdit);
  w.Close(false);
  EXPECT_EQ(list->ListObjectMat[0].Thickness, 22);
}

} // namespace
} // namespace mebrin
