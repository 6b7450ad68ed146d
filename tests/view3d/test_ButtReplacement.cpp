/*
 * Tests the table that pairs facings in use with their replacements, plus its captions, column
 * widths and key handling. The fixture tests script three collaborators: a chooser that supplies
 * the new facing, a presenter that answers message boxes, and a set of callbacks that record what
 * the table asks for and hands over. A test fills the list in use, builds the table, picks
 * replacements row by row and calls Ok, then reads the recorded calls. The list must be filled
 * before the table is built, because the class operations fetch it at once. One test leaves the
 * scripted chooser out and goes through the loaded Mebrin library.
 */
#include <gtest/gtest.h>

#include "../base/BaseTestSupport.h"
#include "ButtReplacementTestSupport.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileUtils.h"
#include "view3d/ButtReplacement.h"

namespace orv {
namespace {

using test::Facing;
using test::FacingList;

TEST(ButtReplacement, FacingCaptions) {
  struct Case {
    bool withArticle;
    std::string name;
    double thickness;
    std::string edging;
    std::string caption;
  };
  // In a name, the text after the carriage return is the article. It appears in the caption only
  // while the scope's flag is on, so "Кромка\rK-04" at 0.4 gives either "Кромка (Артикул K-04)
  // (0.4)" or "Кромка (0.4)". Thicknesses of 0 and below add no brackets.
  const Case cases[] = {
      {true, "Кант ПВХ", 0, "Профиль 1", "Кант ПВХ [кант]"},
      // An edge trim shows no thickness, even with one.
      {true, "Кант ПВХ", 2, "Профиль 1", "Кант ПВХ [кант]"},
      {true, "Кромка", 0.4, "", "Кромка (0.4)"},
      {true, "Кромка", 2, "", "Кромка (2)"},
      {true, "Кромка", 0, "", "Кромка"},
      {true, "Кромка", -1, "", "Кромка"},
      {true, "Кромка\rK-04", 0.4, "", "Кромка (Артикул K-04) (0.4)"},
      {false, "Кромка\rK-04", 0.4, "", "Кромка (0.4)"},
      {true, "Кант\rK-7", 0, "Профиль", "Кант (Артикул K-7) [кант]"},
  };
  for (const Case& c : cases) {
    // The scope is rebuilt for each case because the article flag is set in its constructor.
    test::TFakeMebrinScope scope(c.withArticle);
    TIntf<IButtMaterial> m = Facing(c.name, c.thickness, c.edging);
    EXPECT_EQ(ButtMaterialCaption(m.Get()), c.caption) << c.name << " " << c.thickness;
  }
  EXPECT_EQ(ButtMaterialCaption(nullptr), "");
}

class ButtReplacementTest : public ::testing::Test {
protected:
  // Builds the table in its selected-panels mode. The list has to be in Calls first: ForReplace
  // already runs the get handler, so facings set afterwards would not show until the next mode
  // change.
  std::unique_ptr<TButtReplacement> Make(std::vector<TIntf<IButtMaterial>> inUse) {
    Calls.InUse = FacingList(std::move(inUse));
    auto r = TButtReplacement::ForReplace(Calls.Get(), Calls.Replace(), true, Calls.Hand());
    return r;
  }

  test::TFakeMebrinScope Module;
  test::TScriptedPresenter Dialogs;
  test::TReplaceCalls Calls;
};

TEST_F(ButtReplacementTest, NoFacingsGiveTheHeaderAloneAndTwoEmptyLists) {
  for (bool selected : {true, false}) {
    // Fresh counters for the second pass, otherwise ReplaceCount would reach 2 and the check for
    // one call would fail.
    Calls = test::TReplaceCalls();
    auto r = Make({});
    if (!selected) r->SetMode(brmAll);
    EXPECT_EQ(r->RowCount(), 1);
    EXPECT_EQ(r->FixedRows(), 0);
    EXPECT_EQ(r->Cell(0, 0), "Текущий материал");
    EXPECT_EQ(r->Cell(1, 0), "Новый материал");
    EXPECT_FALSE(r->EditorVisible());
    EXPECT_FALSE(r->ChooseNewMaterial());
    EXPECT_TRUE(Module.Chooser().Calls.empty());
    r->Ok();
    // The replace handler runs even when there is nothing to replace; it then receives two empty
    // lists.
    EXPECT_EQ(Calls.ReplaceCount, 1);
    EXPECT_EQ(Calls.Selected, selected);
    EXPECT_TRUE(Calls.Old.empty());
    EXPECT_TRUE(Calls.New.empty());
    EXPECT_EQ(Calls.HandCount, 0);
  }
  // A get handler that answers no list at all counts as no facings.
  Calls.InUse.Reset();
  // Built directly, the table has not asked for its list yet; the SetMode call below is what runs
  // the get handler.
  TButtReplacement r(Calls.Get(), Calls.Replace(), nullptr);
  r.SetMode(brmAll);
  EXPECT_EQ(r.RowCount(), 1);
  r.Ok();
  EXPECT_TRUE(Calls.Old.empty());
}

TEST_F(ButtReplacementTest, ThicknessChangeIsConfirmed) {
  struct Case {
    double oldThickness;
    std::string oldEdging;
    double newThickness;
    std::string newEdging;
    bool asked;
  };
  // The question depends on the size of the thickness difference: 0.4 to 0.4009 differs by 0.0009
  // and passes silently, while 0.4 to 0.401 differs by 0.001 and is asked.
  const Case cases[] = {
      {0.45, "", 1, "", true},
      {0.4, "", 2, "", true},
      {0.4, "", 0.4009, "", false},
      {0.4, "", 0.4, "", false},
      // The first difference that counts, on both sides.
      {0.4, "", 0.401, "", true},
      {0.4009, "", 0.4, "", false},
      // An edge trim on either side is taken without the question.
      {0.45, "Профиль", 1, "", false},
      {0.45, "", 1, "Профиль", false},
  };
  for (const Case& c : cases) {
    // Both answers are tried for every case. Where no question is due, even "Нет" must leave the
    // choice accepted.
    for (const char* answer : {"Нет", "Да"}) {
      Dialogs.Shown.clear();
      Dialogs.Press = answer;
      auto r = Make({Facing("Кромка", c.oldThickness, c.oldEdging)});
      Module.Chooser().Answer = Facing("Новая", c.newThickness, c.newEdging);
      const bool taken = r->ChooseNewMaterial();
      ASSERT_EQ(Dialogs.Shown.size(), c.asked ? 1u : 0u) << c.oldThickness << " " << c.newThickness;
      // For 0.45 to 1 with "Нет" one dialog is shown and the choice is refused, so the new
      // material stays null, the cell stays empty and there is nothing to cancel. With "Да" all of
      // these turn round.
      const bool accepted = !c.asked || std::string(answer) == "Да";
      EXPECT_EQ(taken, accepted);
      EXPECT_EQ(r->NewMaterial(0) != nullptr, accepted);
      EXPECT_EQ(r->Cell(1, 1).empty(), !accepted);
      EXPECT_EQ(r->CancelMaterialVisible(), accepted);
    }
  }
  // The text of the question.
  Dialogs.Shown.clear();
  Dialogs.Press = "Нет";
  auto r = Make({Facing("Кромка", 0.45)});
  Module.Chooser().Answer = Facing("Новая", 1);
  EXPECT_FALSE(r->ChooseNewMaterial());
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0].pszContent, "Толщина нового материала = 1\r\nТолщина заменяемого = 0.45\r\nПродолжить?");
  EXPECT_EQ(Dialogs.Shown[0].pszWindowTitle, "Предупреждение");
  EXPECT_EQ(r->Cell(1, 1), "");
}

TEST_F(ButtReplacementTest, ChoiceAsksTheModuleOnTheRightTab) {
  auto r = Make({Facing("Кромка", 0.4), Facing("Кант ПВХ", 0, "Профиль")});
  // Nothing chosen: the row stays as it is.
  EXPECT_FALSE(r->ChooseNewMaterial());
  // Grid rows count the header as row 0, so row 2 is the second facing, while NewMaterial counts
  // facings from 0.
  r->SetRow(2);
  Module.Chooser().Answer = Facing("Кант белый", 0, "Профиль 2");
  EXPECT_TRUE(r->ChooseNewMaterial());
  // One pair for each time the chooser was asked, including the first, which chose nothing. The
  // second flag follows the edging of the facing being replaced: false for the plain one in row 1,
  // true for the edge trim in row 2.
  const std::vector<std::pair<bool, bool>> expected = {{false, false}, {false, true}};
  EXPECT_EQ(Module.Chooser().Calls, expected);
  EXPECT_EQ(r->Cell(1, 2), "Кант белый [кант]");
  EXPECT_EQ(r->Cell(1, 1), "");
  // The header row is no data row: no choice there.
  r->SetRow(0);
  EXPECT_FALSE(r->EditorVisible());
  EXPECT_FALSE(r->ChooseNewMaterial());
  EXPECT_EQ(Module.Chooser().Calls.size(), 2u);
}

TEST_F(ButtReplacementTest, HandModeDisablesTheTableAndRunsTheHandProcedure) {
  auto r = Make({Facing("Кромка", 0.4), Facing("Кромка 2", 2)});
  Module.Chooser().Answer = Facing("Новая", 0.4);
  ASSERT_TRUE(r->ChooseNewMaterial());
  EXPECT_TRUE(r->TableEnabled());
  // Changing the mode drops the replacements chosen so far, so the one picked above must be gone.
  r->SetMode(brmBySelect);
  EXPECT_FALSE(r->TableEnabled());
  EXPECT_EQ(r->NewMaterial(0), nullptr);
  EXPECT_EQ(r->Cell(1, 1), "");
  EXPECT_FALSE(r->ChooseNewMaterial());
  // Still the single call from before the mode change: with the table disabled the chooser is not
  // even asked.
  EXPECT_EQ(Module.Chooser().Calls.size(), 1u);
  r->Ok();
  EXPECT_EQ(Calls.HandCount, 1);
  EXPECT_EQ(Calls.ReplaceCount, 0);
  // Without a hand procedure OK does nothing in that mode.
  TButtReplacement bare(Calls.Get(), Calls.Replace(), nullptr);
  bare.SetMode(brmBySelect);
  bare.Ok();
  EXPECT_EQ(Calls.ReplaceCount, 0);
  // The list is fetched for every mode change, for the selected panels in
  // the first mode only.
  const std::vector<bool> gets = {true, false, false};
  EXPECT_EQ(Calls.GetCalls, gets);
}

// Compares two facings property by property, so that a copy missing any one of these is caught.
void ExpectSameFacing(IButtMaterial* a, IButtMaterial* b) {
  EXPECT_EQ(a->Name(), b->Name());
  EXPECT_EQ(a->GetThickness(), b->GetThickness());
  EXPECT_EQ(a->GetWidth(), b->GetWidth());
  EXPECT_EQ(a->GetIsTape(), b->GetIsTape());
  EXPECT_EQ(a->GetSign(), b->GetSign());
  EXPECT_EQ(a->GetOverhung(), b->GetOverhung());
  EXPECT_EQ(a->GetClipPanel(), b->GetClipPanel());
  EXPECT_EQ(a->GetAllowance(), b->GetAllowance());
  EXPECT_EQ(a->GetSingleCut(), b->GetSingleCut());
  EXPECT_EQ(a->GetEdging(), b->GetEdging());
  EXPECT_EQ(a->GetCutName(), b->GetCutName());
}

// Gives the facing values derived from salt, so that facings of equal name and thickness can be
// told apart. Salt 3 gives width 23, no tape, sign "S3", overhung 1.5, clipping, allowance 4.5 and
// a single cut.
TIntf<IButtMaterial> FullFacing(const std::string& name, double thickness, int salt) {
  TIntf<IButtMaterial> m = Facing(name, thickness);
  m->SetWidth(20 + salt);
  m->SetIsTape(salt % 2 == 0);
  m->SetSign("S" + std::to_string(salt));
  m->SetOverhung(0.5 * salt);
  m->SetClipPanel(salt % 2 ? bcmClip : bcmNotClip);
  m->SetAllowance(1.5 + salt);
  m->SetSingleCut(salt % 2 != 0);
  m->SetCutName("Рез " + std::to_string(salt));
  return m;
}

TEST_F(ButtReplacementTest, OkHandsCopiesOfTheChosenPairsInRowOrder) {
  // Two facings of the same name and thickness: the lists keep both.
  std::vector<TIntf<IButtMaterial>> inUse = {FullFacing("Кромка", 0.4, 1), FullFacing("Кромка 2", 2, 2),
                                             FullFacing("Кромка", 0.4, 3)};
  auto r = Make(inUse);
  r->SetMode(brmAll);
  // Each new facing has the thickness of the one it replaces, so no confirmation interrupts the
  // choices.
  TIntf<IButtMaterial> first = FullFacing("Новая 1", 0.4, 4);
  TIntf<IButtMaterial> third = FullFacing("Новая 3", 0.4, 5);
  TIntf<IButtMaterial> second = FullFacing("Лишняя", 2, 6);
  Module.Chooser().Answer = first;
  ASSERT_TRUE(r->ChooseNewMaterial());
  r->SetRow(3);
  Module.Chooser().Answer = third;
  ASSERT_TRUE(r->ChooseNewMaterial());
  // A replacement chosen, then dropped again with "Отменить".
  r->SetRow(2);
  Module.Chooser().Answer = second;
  ASSERT_TRUE(r->ChooseNewMaterial());
  EXPECT_TRUE(r->CancelMaterialVisible());
  r->CancelMaterial();
  EXPECT_EQ(r->Cell(1, 2), "");
  EXPECT_FALSE(r->CancelMaterialVisible());

  r->Ok();
  EXPECT_EQ(Calls.ReplaceCount, 1);
  EXPECT_FALSE(Calls.Selected);
  ASSERT_EQ(Calls.Old.size(), 2u);
  ASSERT_EQ(Calls.New.size(), 2u);
  // Row 2 was cancelled, so the second pair handed over is row 3: the old facing at index 1 must
  // match inUse[2], not inUse[1].
  const IButtMaterial* originals[] = {inUse[0].Get(), inUse[2].Get(), first.Get(), third.Get()};
  IButtMaterial* copies[] = {Calls.Old[0].Get(), Calls.Old[1].Get(), Calls.New[0].Get(), Calls.New[1].Get()};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(copies[i], originals[i]) << "a copy, not the facing itself";
    ExpectSameFacing(copies[i], const_cast<IButtMaterial*>(originals[i]));
  }
  // The sign proves which facing this is, since the first one has the same name and thickness but
  // carries "S1".
  EXPECT_EQ(Calls.Old[1]->GetSign(), "S3");
  EXPECT_EQ(Calls.New[1]->Name(), "Новая 3");
}

// Without a resolver the choice goes to the materials module beside the
// program: the tests' stand-in, whose temporary lists choose nothing.
TEST(ButtReplacementModule, TheChoiceAsksTheMaterialsModule) {
  test::TScriptedPresenter dialogs;
  TOvFolders::SetProgramFolder("");
  // Drops any module already in use, so that the table resolves the library anew from the program
  // folder set above.
  ReleaseMebrinDll();
  TDynamicLibrary module;
  module.Load(ProgramFolder() + LibraryFileName("Mebrin"));
  // Procedure gives a bare address, so the cast must match the exported function's real signature;
  // the compiler cannot check it. Clearing first makes the count of one facing below hold whatever
  // ran before.
  reinterpret_cast<void (*)()>(module.Procedure("StandInClear"))();
  using TAddButt = void (*)(const char*, double);
  reinterpret_cast<TAddButt>(module.Procedure("StandInAddButtMaterial"))("Кромка модуля", 2);

  test::TReplaceCalls calls;
  calls.InUse = FacingList({Facing("Кромка", 0.4)});
  auto r = TButtReplacement::ForContourEditor(calls.Get(), calls.Replace());
  TIntf<IButtMaterialBase> base = r->MaterialBase();
  ASSERT_TRUE(base) << "the module's edge-material base";
  ASSERT_EQ(base->MtCount(), 1);
  EXPECT_EQ(base->GetButtMaterial(0)->Name(), "Кромка модуля");
  EXPECT_FALSE(r->ChooseNewMaterial());
  EXPECT_EQ(r->NewMaterial(0), nullptr);
  EXPECT_EQ(r->Cell(1, 1), "");
  EXPECT_TRUE(dialogs.Shown.empty());
  // Takes the added facing out again, so it does not stay behind in the library for later tests.
  reinterpret_cast<void (*)()>(module.Procedure("StandInClear"))();
  ReleaseMebrinDll();
}

TEST(ButtReplacementSetUp, ClassOperationsChooseModeAndOptions) {
  test::TReplaceCalls calls;
  calls.InUse = FacingList({Facing("Кромка", 0.4)});
  auto replace = TButtReplacement::ForReplace(calls.Get(), calls.Replace(), false, calls.Hand());
  EXPECT_TRUE(replace->OptionsVisible());
  EXPECT_FALSE(replace->SelectedVisible());
  // With no panels selected the table opens in hand mode and is disabled, yet the list is still
  // fetched: two rows are the header and one facing.
  EXPECT_EQ(replace->Mode(), brmBySelect);
  EXPECT_FALSE(replace->TableEnabled());
  EXPECT_EQ(replace->RowCount(), 2);
  EXPECT_EQ(replace->Row(), 1);

  auto selected = TButtReplacement::ForReplace(calls.Get(), calls.Replace(), true, calls.Hand());
  EXPECT_TRUE(selected->SelectedVisible());
  EXPECT_EQ(selected->Mode(), brmSelected);
  EXPECT_EQ(selected->FixedRows(), 1);

  // The braces evaluate left to right, which fixes the order of the get calls checked below. The
  // loop takes references because unique_ptr cannot be copied out of the list.
  for (auto& r : {TButtReplacement::ForContourEditor(calls.Get(), calls.Replace()),
                  TButtReplacement::ForFiles(calls.Get(), calls.Replace())}) {
    EXPECT_FALSE(r->OptionsVisible());
    EXPECT_EQ(r->Mode(), brmAll);
    EXPECT_TRUE(r->TableEnabled());
  }
  const std::vector<bool> gets = {false, true, false, false};
  EXPECT_EQ(calls.GetCalls, gets);
}

TEST(ButtReplacementColumns, ShareOfTheFormWidth) {
  EXPECT_EQ(LayoutButtColumns(500, 200).Col0, 200);
  // The second column gets what is left of 98 % of the form: (0.98 - 200/500) * 500 = 290.
  // Fractions are cut off.
  EXPECT_EQ(LayoutButtColumns(500, 200).Col1, 290);
  EXPECT_EQ(LayoutButtColumns(500, 250).Col1, 240);
  EXPECT_EQ(LayoutButtColumns(333, 100).Col1, 226); // (0.98 - 100/333) * 333 = 226.34
  EXPECT_EQ(LayoutButtColumns(0, 100).Col0, 100);

  TNativeXml doc("FormData");
  TXmlNode form = doc.Root().NodeNew("TFormButtReplacement");
  // -1 means no width has been stored, which keeps it apart from a stored 0.
  EXPECT_EQ(LoadButtColumnWidth(form, 500), -1);
  SaveButtColumnWidth(form, 500, 200);
  EXPECT_EQ(form.NodeByName("Table").NodeByName("CollumnWidth").ValueAsString(), "0.4");
  EXPECT_EQ(LoadButtColumnWidth(form, 500), 200);
  // The width is kept as a share of the form, 200/500 = 0.4, so a form twice as wide gets 0.4 *
  // 1000 = 400.
  EXPECT_EQ(LoadButtColumnWidth(form, 1000), 400);
  // A stored share of 0 is a stored table all the same.
  SaveButtColumnWidth(form, 500, 0);
  EXPECT_EQ(LoadButtColumnWidth(form, 500), 0);
  // A damaged value reads as 0.
  form.NodeByName("Table").NodeByName("CollumnWidth").SetValueAsString("abc");
  EXPECT_EQ(LoadButtColumnWidth(form, 500), 0);
}

TEST(ButtReplacementKeys, CtrlEnterConfirmsEnterInTheTableChooses) {
  struct Case {
    bool enter, ctrl, shift, alt, inTable;
    TButtKeyAction action;
  };
  // Ctrl+Enter confirms inside and outside the table, and Shift does not hinder it. Choosing needs
  // a plain Enter inside the table: with Shift or Alt held it does nothing.
  const Case cases[] = {
      {true, true, false, false, false, bkaConfirm}, {true, true, false, false, true, bkaConfirm},
      {true, true, true, false, true, bkaConfirm},   {true, false, false, false, true, bkaChoose},
      {true, false, true, false, true, bkaNone},     {true, false, false, true, true, bkaNone},
      {true, false, false, false, false, bkaNone},   {false, true, false, false, true, bkaNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ButtKeyAction(c.enter, c.ctrl, c.shift, c.alt, c.inTable), c.action)
        << c.enter << c.ctrl << c.shift << c.alt << c.inTable;
}

} // namespace
} // namespace orv
