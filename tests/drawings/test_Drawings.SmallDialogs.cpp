// The small drawing-creation dialogs: what they take in and write back.
#include <gtest/gtest.h>

#include "drawings/Drawings.SmallDialogs.h"
#include "drawings/core/Drawings.Params.Settings.h"

namespace orv {
namespace {

TEST(ShtampOptionsDialog, TakesTheDeveloperInAndOut) {
  TCrDrawingShtamp shtamp;
  shtamp.ValFirm = "Старая";
  TShtampOptionsDialog d(shtamp, "Иванов");
  EXPECT_EQ(d.Razrab, "Иванов");
  EXPECT_EQ(d.Firm, "Старая");
  d.Razrab = "Петров";
  d.Firm = "Мебель-М";
  std::string razrab = "Иванов";
  // Accept writes to two places: the firm goes into the stamp the constructor was given, the
  // developer into the string passed here. That is why the test keeps a separate razrab and does
  // not look for it in the stamp.
  d.Accept(razrab);
  EXPECT_EQ(razrab, "Петров");
  EXPECT_EQ(shtamp.ValFirm, "Мебель-М");
  // Not accepted: nothing changes.
  TShtampOptionsDialog cancelled(shtamp, razrab);
  cancelled.Firm = "Другая";
  EXPECT_EQ(shtamp.ValFirm, "Мебель-М");
}

TEST(UserShtampDialog, ANonNumberKeepsTheStoredCorner) {
  TCrDrawingShtamp shtamp;
  shtamp.Gab1 = {30, 70};
  shtamp.Gab2 = {195, 270};
  shtamp.UserFileName = "old.frw";
  TUserShtampDialog d(shtamp);
  EXPECT_EQ(d.X2, "195");
  // The four corner texts are judged one by one. X1 is empty and Y1 is "-5", so 30 and 70 stay. X2
  // parses, so 195 becomes 200, and the untouched Y2 gives back its 270.
  d.X1.clear();
  d.X2 = "200";
  d.Y1 = "-5"; // no sign passes the key filter: kept
  // The callback stands in for the file dialog: it writes the chosen name into its argument and
  // returns whether a choice was made.
  d.ChooseFile = [](std::string& f) {
    f = "stamp.frw";
    return true;
  };
  d.ChooseFragment();
  d.Accept();
  EXPECT_EQ(shtamp.Gab1.X, 30);
  EXPECT_EQ(shtamp.Gab1.Y, 70);
  EXPECT_EQ(shtamp.Gab2.X, 200);
  EXPECT_EQ(shtamp.Gab2.Y, 270);
  EXPECT_EQ(shtamp.UserFileName, "stamp.frw");
  // A false answer is a cancelled choice, so FileName must keep the name from the earlier call.
  d.ChooseFile = [](std::string&) { return false; };
  d.ChooseFragment();
  EXPECT_EQ(d.FileName, "stamp.frw");
}

TEST(SelectBaseDialog, StoresTheBaseAndTheSymmetricValue) {
  TCreateDrawingsParamsDrawing drawing;
  drawing.CurrentBase = btFrontTopRight;
  TSelectBaseDialog d(drawing);
  // Nomer is the ordinal of the base type, while the resource names count from 1: ordinal 7 asks
  // for DrawingBase8.
  EXPECT_EQ(d.Nomer, 7);
  EXPECT_EQ(TSelectBaseDialog::BaseResourceName(TBaseType(d.Nomer)), "DrawingBase8");
  EXPECT_EQ(TSelectBaseDialog::BaseResourceName(btBackBottomLeft), "DrawingBase1");
  d.Basing = sbtValue;
  EXPECT_TRUE(d.ValueEnabled());
  d.Basing = sbtCenter;
  EXPECT_FALSE(d.ValueEnabled());
  d.Value = "12,5";
  d.Nomer = 2;
  d.Accept();
  EXPECT_EQ(drawing.SymmetrBaseType, sbtCenter);
  EXPECT_EQ(drawing.SymmetrBaseValue, 12.5); // stored though the edit was disabled
  EXPECT_EQ(drawing.CurrentBase, btBackTopLeft);
  // A text that is no number is stored as 0 here, unlike the stamp corners, which keep their old
  // value.
  d.Value = "x";
  d.Accept();
  EXPECT_EQ(drawing.SymmetrBaseValue, 0);
}

} // namespace
} // namespace orv

#include "drawgen/Drawings.Kernel.h"

namespace orv {
namespace {

// Reads the names in the order the dialog shows at the moment, so one helper serves sorted,
// restored and moved rows.
std::vector<std::string> Names(const TOutputInfoDialog& d) {
  std::vector<std::string> r;
  for (int32_t i = 0; i < d.Count(); ++i)
    r.push_back(d.Name(i));
  return r;
}

TEST(OutputInfoDialog, SortsFlagsAndWritesBackOnlyOnOk) {
  TMaterials list;
  for (const char* n : {"Фанера", "ДСП", "МДФ", "дуб"})
    list.AddName(n);
  TOutputInfoDialog d(list);
  EXPECT_EQ(d.Header(0), "Материал");
  // NextSort steps through a cycle of three: ascending, descending, then the order the list came
  // in. The comparison is by character code, which puts the lower-case "дуб" after the capitals.
  d.NextSort();
  EXPECT_EQ(d.Header(0), "Материал (По возрастанию)");
  EXPECT_EQ(Names(d), (std::vector<std::string>{"ДСП", "МДФ", "Фанера", "дуб"}));
  d.NextSort();
  EXPECT_EQ(d.Header(0), "Материал (По убыванию)");
  EXPECT_EQ(Names(d), (std::vector<std::string>{"дуб", "Фанера", "МДФ", "ДСП"}));
  d.SetAll(1, false);
  EXPECT_FALSE(d.All(1));
  // Rows are addressed as displayed. In descending order row 1 is "Фанера", so the flag lands on
  // that material and is found at row 0 once the order is restored. One ticked row out of four is
  // enough for All(1) to answer true.
  d.ToggleFlag(1, 1);
  EXPECT_TRUE(d.All(1));
  d.NextSort(); // back to the maker's order with the flags kept
  EXPECT_EQ(d.Header(0), "Материал");
  EXPECT_EQ(Names(d), (std::vector<std::string>{"Фанера", "ДСП", "МДФ", "дуб"}));
  EXPECT_TRUE(d.Flag(0, 1));
  EXPECT_FALSE(d.Flag(1, 1));
  d.MoveRow(3, 0);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"дуб", "Фанера", "ДСП", "МДФ"}));

  // Not accepted: the maker's list, order and flags, as it was.
  for (const auto& m : list)
    EXPECT_TRUE(m->Drawing) << m->Name;
  // The dialog sorts, moves and flags its own rows. Until Accept the list still starts with
  // "Фанера", although the dialog already shows "дуб" first.
  EXPECT_EQ(list[0]->Name, "Фанера");
  d.Accept();
  EXPECT_EQ(list[0]->Name, "дуб");
  EXPECT_FALSE(list[0]->Drawing);
  EXPECT_TRUE(list[1]->Drawing);
  EXPECT_EQ(list.Count(), 4);
}

} // namespace
} // namespace orv

#include "../base/BaseTestSupport.h"
#include "drawings/core/Drawings.Params.h"

namespace orv {
namespace {

TEST(ListMstbDialog, RecalculatesChecksAndStoresSorted) {
  test::TScriptedPresenter boxes;
  TMstbList list;
  list.Clear();
  TListMstbDialog d(list);
  ASSERT_EQ(d.Rows.size(), 1u); // an empty list shows one empty row
  d.Koef = "240";
  d.Rows = {{"600", "1"}, {"800", "1"}, {"1200", "1"}, {"abc", "0.7"}, {"0", "0.5"}};
  // Recalc divides the coefficient by the gabarit: 240 / 600 = 0.4, 240 / 800 = 0.3, 240 / 1200 =
  // 0.2. A gabarit that does not parse keeps the scale typed beside it.
  EXPECT_TRUE(d.Recalc());
  EXPECT_EQ(d.Rows[0].Mstb, "0.4");
  EXPECT_EQ(d.Rows[1].Mstb, "0.3");
  EXPECT_EQ(d.Rows[2].Mstb, "0.2");
  EXPECT_EQ(d.Rows[3].Mstb, "0.7");
  EXPECT_EQ(d.Rows[4].Mstb, "0.5"); // a gabarit of 0 is left alone

  // Each set of rows must be refused with exactly one message and leave the list empty. In the
  // second set a single bad row is enough to hold back the good one.
  struct Case {
    std::vector<TListMstbDialog::TRow> rows;
    std::string box;
  } refused[] = {
      {{{"600", ""}}, "Не все поля таблицы заполнены"},
      {{{"600", "0.4"}, {"0", "0.5"}}, "Масштаб и габарит должны быть больше нуля"},
      {{{"600", "0"}}, "Масштаб и габарит должны быть больше нуля"},
  };
  for (const Case& c : refused) {
    boxes.Shown.clear();
    d.Rows = c.rows;
    EXPECT_FALSE(d.Accept());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].pszContent, c.box);
    EXPECT_EQ(list.Count(), 0);
  }
  // The rows go in with the larger gabarit first and must be stored in ascending order of MaxGab.
  d.Rows = {{"1200", "0.2"}, {"600", "0.4"}};
  EXPECT_TRUE(d.Accept());
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0).MaxGab, 600);
  EXPECT_EQ(list.Items(1).MaxGab, 1200);
  EXPECT_EQ(list.Koef(), 240);

  boxes.Shown.clear();
  // The rows are still the valid pair accepted above, so the coefficient alone causes both
  // refusals.
  d.Koef = "x";
  EXPECT_FALSE(d.Recalc());
  EXPECT_FALSE(d.Accept());
  EXPECT_EQ(boxes.Shown.back().pszContent, "Введите значение коэффициента");

  d.Rows = {{"600", "0.4"}};
  // Deleting the last remaining row leaves an empty one in its place, so the table does not run
  // out of rows.
  d.DeleteRow();
  ASSERT_EQ(d.Rows.size(), 1u);
  EXPECT_TRUE(d.Rows[0].MaxGab.empty());
  d.Reset();
  EXPECT_EQ(d.Rows.size(), 29u);
  EXPECT_EQ(d.Koef, "300");
}

} // namespace
} // namespace orv

#include "drawings/core/Drawings.Params.Formats.h"

namespace orv {
namespace {

TEST(ColumnsOrderDialog, NamesWidthsOrderAndReset) {
  TOutInfoFormatPanel format;
  format.Init();
  ASSERT_GT(format.Count(), 2);
  TColumnsOrderDialog d(format);
  EXPECT_EQ(d.Selected, 0);
  // The column is looked up by its original caption, so the test does not depend on where Init
  // places it.
  int32_t name = -1;
  for (int32_t i = 0; i < int32_t(d.Entries.size()); ++i)
    if (d.Entries[size_t(i)].Item->CaptionOrig() == "Наименование") name = i;
  ASSERT_GE(name, 0);
  d.Select(name);
  EXPECT_EQ(d.ColumnLabel, "Наименование");
  d.Name = "Имя";
  // Edit applies the dialog's fields to the entry picked by Select.
  d.Edit();
  EXPECT_EQ(d.Entries[size_t(name)].Item->ShortCaption, "Имя");
  EXPECT_EQ(d.EntryText(name), "Имя");
  // A name equal to the original caption is stored as an empty ShortCaption, so the column counts
  // as not renamed.
  d.Name = "Наименование";
  d.Edit();
  EXPECT_TRUE(d.Entries[size_t(name)].Item->ShortCaption.empty());
  d.WidthMode = 1;
  d.Width = "35";
  d.Edit();
  EXPECT_EQ(d.Entries[size_t(name)].Item->Width(), 35);
  // Mode 0 stores a width of 0 even though the Width text still holds "35".
  d.WidthMode = 0;
  d.Edit();
  EXPECT_EQ(d.Entries[size_t(name)].Item->Width(), 0);

  const std::string first = d.EntryText(0), second = d.EntryText(1);
  d.Select(0);
  d.MoveUp(); // nothing above the first
  EXPECT_EQ(d.EntryText(0), first);
  // The selection follows the moved entry from 0 to 1. Entry 0 is now the former second one, and
  // that is the column unticked below.
  d.MoveDown();
  EXPECT_EQ(d.EntryText(0), second);
  EXPECT_EQ(d.Selected, 1);
  d.Entries[0].Checked = false;
  d.Accept();
  EXPECT_EQ(format.Item(0)->Caption(), second);
  EXPECT_FALSE(format.Item(0)->Visible);
  EXPECT_EQ(format.Item(1)->Caption(), first);

  // "Сбросить все" acts at once.
  TColumnsOrderDialog again(format);
  // There is no Accept after this call: the format itself must already have its initial order and
  // visibility back.
  again.ResetAll();
  TOutInfoFormatPanel fresh;
  fresh.Init();
  EXPECT_EQ(format.Item(0)->Caption(), first);
  EXPECT_EQ(format.Item(0)->Visible, fresh.Item(0)->Visible);
  EXPECT_EQ(again.Entries[0].Checked, fresh.Item(0)->Visible);
}

} // namespace
} // namespace orv
