/*
 * Checks the column layouts used for drawing tables: their built-in columns, the counting of
 * visible and spanned columns, the width rules and the XML form. Most tests fill a layout with its
 * defaults through Made, and the load tests then merge stored "Item" nodes over those defaults.
 * Results are read back by index, by kind or as a list of captions. The tests share no state, as
 * each builds its own layouts and keeps its documents in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawings/core/Drawings.Params.Formats.h"
#include "formats/NativeXml.h"

using namespace orv;

namespace {

// Lists the original captions in index order, hidden columns included, so one comparison checks
// both membership and order. A changed ShortCaption has no effect on it.
std::vector<std::string> Captions(const TOutInfoFormat& f) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < f.Count(); ++i)
    out.push_back(f.Item(i)->CaptionOrig());
  return out;
}

// Writes the pairs as child nodes in the order given. A key left out of the list has no node at
// all, which is how the merge tests model a stored item that is only partly filled.
TXmlNode AddItem(TXmlNode format, std::initializer_list<std::pair<const char*, const char*>> values) {
  TXmlNode item = format.NodeNew("Item");
  for (const auto& [k, v] : values)
    item.NodeNew(k).SetValueAsString(v);
  return item;
}

// Init is a step apart from construction, and the tests expect the default columns only after it.
template <class F> std::unique_ptr<F> Made() {
  auto f = std::make_unique<F>();
  f->Init();
  return f;
}

} // namespace

TEST(DrawingsParamsFormats, ColumnNames) {
  EXPECT_EQ(OutInfoColumnTypeName(ctNumber), "ctNumber");
  EXPECT_EQ(OutInfoColumnTypeName(octOblicovkaLLWW), "octOblicovkaLLWW");
  EXPECT_EQ(OutInfoColumnTypeName(pctThickness), "pctThickness");
  // Casting from 0 upward needs the enum values to run without gaps. Two kinds sharing one name
  // would fail here, since a lookup by name can return only one of them.
  for (int32_t i = 0; i < OutInfoColumnTypeCount; ++i) {
    const auto c = static_cast<TOutInfoColumnType>(i);
    EXPECT_EQ(OutInfoColumnTypeByName(OutInfoColumnTypeName(c)), c);
  }
  // Two prefixed names lead to the same kind. The lookup is also case-sensitive: "octname" finds
  // nothing although "octName" is a stored name.
  EXPECT_EQ(OutInfoColumnTypeByName("octDescription"), ctDescription);
  EXPECT_EQ(OutInfoColumnTypeByName("actDescription"), ctDescription);
  EXPECT_FALSE(OutInfoColumnTypeByName("octname").has_value());
  EXPECT_FALSE(OutInfoColumnTypeByName("").has_value());
}

TEST(DrawingsParamsFormats, DefaultLayouts) {
  auto panel = Made<TOutInfoFormatPanel>();
  ASSERT_EQ(panel->Count(), 23);
  EXPECT_EQ(panel->Item(0)->Column(), ctNumber);
  // The number column takes index 0 but is hidden, so the first visible item is Item(1).
  EXPECT_FALSE(panel->Item(0)->Visible);
  EXPECT_EQ(panel->Item(12)->CaptionOrig(), "Артикул[L1]");
  EXPECT_EQ(panel->Item(20)->CaptionOrig(), "Облицовка[LLWW]");
  EXPECT_EQ(panel->Item(22)->Column(), ctDescription);
  for (int32_t i = 0; i < panel->Count(); ++i)
    EXPECT_EQ(panel->Item(i)->Index, i);
  // Grid columns are counted here, not items: 12 visible items give 15 columns because an item may
  // span several. "Заготовка" answers for both grid columns 3 and 4.
  EXPECT_EQ(panel->VisibleColCount(), 15);
  EXPECT_EQ(panel->MaxRowCount(), 2);
  EXPECT_EQ(panel->VisibleColItem(2)->CaptionOrig(), "Кол-во");
  EXPECT_EQ(panel->VisibleColItem(3)->CaptionOrig(), "Заготовка");
  EXPECT_EQ(panel->VisibleColItem(4)->CaptionOrig(), "Заготовка");
  EXPECT_EQ(panel->VisibleColItem(5)->CaptionOrig(), "Деталь без облиц.");

  EXPECT_EQ(Captions(*Made<TOutInfoFormatAssembly>()),
            (std::vector<std::string>{"№", "Поз.", "Наименование", "Код детали", "Артикул", "Кол-во", "Примечание"}));
  auto gost = Made<TOutInfoFormatGOST>();
  EXPECT_EQ(Captions(*gost),
            (std::vector<std::string>{"Ф-т", "Зона", "Поз.", "Обозначение", "Наименование", "Кол-во", "Примеч."}));
  EXPECT_EQ(gost->Item(1)->Column(), gctNil);
  EXPECT_EQ(gost->VisibleCount(), 7);
  auto specButts = Made<TOutInfoFormatSpecifButts>();
  ASSERT_EQ(specButts->Count(), 10);
  EXPECT_EQ(specButts->VisibleCount(), 7);
  EXPECT_EQ(specButts->Item(9)->Column(), ctDescription);
  EXPECT_EQ(Captions(*Made<TOutInfoFormatPlastics>()),
            (std::vector<std::string>{"Поз.", "Материал", "Артикул", "Толщина"}));
}

TEST(DrawingsParamsFormats, EmptyColumnsAndGridColumns) {
  auto panel = Made<TOutInfoFormatPanel>();
  // An empty column leaves the count but keeps its grid position. The count drops from 15 to 14,
  // yet index 9 is still this column and index 14 is still the last one.
  panel->ItemByCaption("Паз")->isEmpty = true;
  EXPECT_EQ(panel->VisibleColCount(), 14);
  EXPECT_EQ(panel->VisibleColItem(9)->CaptionOrig(), "Паз");
  EXPECT_EQ(panel->VisibleColItem(14)->CaptionOrig(), "Примечание");
  EXPECT_EQ(panel->VisibleColItem(15), nullptr);
  EXPECT_EQ(panel->VisibleColItem(-1), nullptr);
  // VisibleItem counts a spanning item once, so its indexes run from 0 to 11 where the grid
  // indexes run to 14. Past the end both lookups return null.
  EXPECT_EQ(panel->VisibleItem(0)->CaptionOrig(), "Поз.");
  EXPECT_EQ(panel->VisibleItem(11)->CaptionOrig(), "Примечание");
  EXPECT_EQ(panel->VisibleItem(12), nullptr);
}

TEST(DrawingsParamsFormats, ButtsWidthsAndPreview) {
  auto butts = Made<TOutInfoFormatButts>();
  EXPECT_EQ(butts->VisibleCount(), 5);
  EXPECT_EQ(butts->ItemByCaption("Наименование облиц.")->WidthCol(), 65);
  EXPECT_EQ(butts->ItemByColumn(bctCutIndex)->Width(), 14);
  butts->SetPreviewParams(dmPreview);
  EXPECT_EQ(butts->Item(0)->Width(), 65);
  // Applied to the same object after the preview mode, so the zero widths must replace the 65 set
  // just before.
  butts->SetPreviewParams(dmContourEditor);
  for (int32_t i = 0; i < butts->Count(); ++i)
    EXPECT_EQ(butts->Item(i)->Width(), 0) << i;
  EXPECT_EQ(TOutInfoFormat::GetAutoWidth(40, true), 40);
  EXPECT_EQ(TOutInfoFormat::GetAutoWidth(40, false), 0);
}

TEST(DrawingsParamsFormats, ItemWidthCopyAndActions) {
  TOutInfoFormatItem item;
  item.SetWidth(-5);
  EXPECT_EQ(item.Width(), 0);
  item.SetWidth(40);
  // WidthCol shares the width among the spanned columns: 40 over 2 gives 20.
  item.ColCount = 2;
  EXPECT_EQ(item.WidthCol(), 20);
  item.SetCaptionOrig("Заготовка");
  // Caption falls back to the original text as long as ShortCaption is empty.
  EXPECT_EQ(item.Caption(), "Заготовка");
  item.ShortCaption = "Заг.";
  EXPECT_EQ(item.Caption(), "Заг.");
  item.SetColFormat(TOutInfoFormatItem::cfFloat);
  item.isEmpty = true;
  item.Index = 8;
  // A copy takes the captions, width, column span and index. The column format and the empty mark
  // are not carried over and come back as cfNone and false.
  auto copy = item.CreateCopy();
  EXPECT_EQ(copy->Caption(), "Заг.");
  EXPECT_EQ(copy->WidthCol(), 20);
  EXPECT_EQ(copy->Index, 8);
  EXPECT_EQ(copy->ColFormat(), TOutInfoFormatItem::cfNone);
  EXPECT_FALSE(copy->isEmpty);

  auto assembly = Made<TOutInfoFormatAssembly>();
  std::vector<std::string> seen;
  // The callback gets visible items only, numbered by their own count from 0. "Поз." is Item(1) in
  // the layout but arrives with number 0.
  assembly->DoAction([&](TOutInfoFormatItem* i, int32_t n) { seen.push_back(std::to_string(n) + i->Caption()); });
  EXPECT_EQ(seen, (std::vector<std::string>{"0Поз.", "1Наименование", "2Кол-во", "3Примечание"}));

  TOutInfoFormat f;
  f.AddNew()->SetCaptionOrig("a");
  f.AddNew()->SetCaptionOrig("b");
  // The number column goes in at the front, so the later items must be renumbered: "b" moves from
  // index 1 to 2.
  f.AddNumberColumn(true);
  EXPECT_EQ(Captions(f), (std::vector<std::string>{"№", "a", "b"}));
  EXPECT_EQ(f.Item(2)->Index, 2);
  EXPECT_TRUE(f.Item(0)->Visible);
  f.DeleteNumberColumn();
  EXPECT_EQ(Captions(f), (std::vector<std::string>{"a", "b"}));
  TOutInfoFormat g;
  g.Assign(*assembly);
  EXPECT_EQ(Captions(g), Captions(*assembly));
  EXPECT_EQ(g.MaxRowCount(), 1);
}

TEST(DrawingsParamsFormats, SavedForm) {
  auto assembly = Made<TOutInfoFormatAssembly>();
  assembly->Item(2)->ShortCaption = "Изделие";
  assembly->Item(5)->SetWidth(12.5);
  TNativeXml doc("root");
  TXmlNode node = doc.Root().NodeNew("OutInfoFormatAssembly");
  // SaveTo has to clear the node first. The 8 children expected below are the version and 7 items,
  // with no room for this one.
  node.NodeNew("Stale");
  assembly->SaveTo(node);
  ASSERT_EQ(node.NodeCount(), 8);
  EXPECT_EQ(node.Nodes(0).Name(), "FormatVersion");
  EXPECT_EQ(node.Nodes(0).ValueAsString(), "2");
  // The version node comes first, so Item(i) is stored at node i + 1: node 3 is Item(2),
  // "Наименование".
  TXmlNode item = node.Nodes(3);
  std::vector<std::string> texts;
  for (const TXmlNode& c : item.Children())
    texts.push_back(c.Name() + "=" + c.ValueAsString());
  EXPECT_EQ(texts,
            (std::vector<std::string>{"UID=actName", "ShortCaption=Изделие", "Visible=Y", "isHideEmpty=N", "Width=0"}));
  EXPECT_EQ(node.Nodes(6).ReadString("Width"), "12.5");
  EXPECT_EQ(node.Nodes(1).ReadString("Visible"), "N");

  auto reread = Made<TOutInfoFormatAssembly>();
  reread->LoadFrom(node);
  EXPECT_EQ(reread->Item(2)->Caption(), "Изделие");
  EXPECT_EQ(reread->Item(5)->Width(), 12.5);
  EXPECT_FALSE(reread->Item(0)->Visible);
}

TEST(DrawingsParamsFormats, MergeKeepsDefaultPositionsOfMissingColumns) {
  TNativeXml doc("root");
  TXmlNode node = doc.Root();
  node.NodeNew("FormatVersion").SetValueAsString("2");
  AddItem(node, {{"UID", "actName"}, {"ShortCaption", "Изделие"}, {"Visible", "N"}});
  AddItem(node, {{"UID", "actCount"}, {"Width", "25"}});
  auto f = Made<TOutInfoFormatAssembly>();
  f->LoadFrom(node);
  // The stored pair comes first as name, count. The missing columns are then inserted at default
  // indexes 0, 1, 3, 4 and 6, which moves the count back to 5.
  EXPECT_EQ(Captions(*f),
            (std::vector<std::string>{"№", "Поз.", "Наименование", "Код детали", "Артикул", "Кол-во", "Примечание"}));
  TOutInfoFormatItem* name = f->ItemByColumn(actName);
  EXPECT_FALSE(name->Visible);
  EXPECT_EQ(name->Caption(), "Изделие");
  EXPECT_EQ(name->CaptionOrig(), "Наименование");
  EXPECT_EQ(f->ItemByColumn(actCount)->Width(), 25);
  EXPECT_EQ(f->ItemByColumn(actCount)->Index, 5);
  EXPECT_TRUE(f->ItemByColumn(actPosition)->Visible);
}

TEST(DrawingsParamsFormats, MergeReordersByKindAndIgnoresStrangers) {
  TNativeXml doc("root");
  TXmlNode node = doc.Root();
  node.NodeNew("FormatVersion").SetValueAsString("2");
  AddItem(node, {{"UID", "octName"}});
  // An item with an unknown UID and one with no UID are both skipped, so their "N" hides nothing.
  AddItem(node, {{"UID", "noSuchColumn"}, {"Visible", "N"}});
  AddItem(node, {{"Visible", "N"}});
  AddItem(node, {{"UID", "octPosition"}, {"isHideEmpty", "Y"}});
  AddItem(node, {{"UID", "octName"}, {"Visible", "N"}});
  AddItem(node, {{"UID", "octDescription"}, {"ShortCaption", "Прим."}});
  auto f = Made<TOutInfoFormatPanel>();
  f->LoadFrom(node);
  ASSERT_EQ(f->Count(), 23);
  EXPECT_EQ(f->Item(0)->Column(), ctNumber);
  EXPECT_EQ(f->Item(1)->Column(), octName);
  EXPECT_EQ(f->Item(2)->Column(), octPosition);
  EXPECT_TRUE(f->Item(2)->isHideEmpty);
  EXPECT_TRUE(f->Item(1)->Visible); // the second "octName" found no column left
  // The columns the file did not name go back to their default indexes,
  // which pushes the stored note column to the end again.
  EXPECT_EQ(f->Item(3)->Column(), octDetail);
  EXPECT_EQ(f->Item(4)->Column(), octMaterial);
  EXPECT_EQ(f->Item(21)->Column(), octOrient);
  EXPECT_EQ(f->Item(22)->Column(), ctDescription);
  EXPECT_EQ(f->Item(22)->Caption(), "Прим.");
  // Nothing hidden by the unknown items.
  EXPECT_EQ(f->VisibleCount(), 12);
  EXPECT_EQ(f->VisibleColCount(), 15);

  // Two stored items of one kind take the two default columns of that kind.
  TNativeXml gdoc("root");
  TXmlNode g = gdoc.Root();
  g.NodeNew("FormatVersion").SetValueAsString("2");
  // Matching goes in stored order and uses up each column once: "A" lands on the first gctNil
  // column and "B" on the second, "Зона".
  AddItem(g, {{"UID", "gctNil"}, {"ShortCaption", "A"}});
  AddItem(g, {{"UID", "gctNil"}, {"ShortCaption", "B"}});
  auto gost = Made<TOutInfoFormatGOST>();
  gost->LoadFrom(g);
  EXPECT_EQ(gost->Item(0)->Caption(), "A");
  EXPECT_EQ(gost->Item(1)->Caption(), "B");
  EXPECT_EQ(gost->Item(1)->CaptionOrig(), "Зона");
}

TEST(DrawingsParamsFormats, VersionOneMatchesCaptions) {
  TNativeXml doc("root");
  TXmlNode node = doc.Root();
  node.NodeNew("FormatVersion").SetValueAsString("1");
  // Version 1 goes by caption and ignores the UID: the width belongs to "Кол-во", and the column
  // actName stays visible.
  AddItem(node, {{"Caption", "Кол-во"}, {"Width", "-3"}, {"UID", "actName"}});
  AddItem(node, {{"Caption", ""}, {"Visible", "N"}});
  AddItem(node, {{"UID", "actPosition"}, {"Visible", "N"}});
  AddItem(node, {{"Caption", "Поз."}, {"Visible", "N"}});
  auto f = Made<TOutInfoFormatAssembly>();
  // A width other than 0 is set beforehand, so the 0 read later can only come from the stored -3.
  f->ItemByColumn(actCount)->SetWidth(30);
  f->LoadFrom(node);
  EXPECT_EQ(f->ItemByColumn(actCount)->Width(), 0);
  EXPECT_TRUE(f->ItemByColumn(actName)->Visible);
  EXPECT_FALSE(f->ItemByColumn(actPosition)->Visible);
  // The stored order first, the others put back at their default indexes.
  EXPECT_EQ(Captions(*f),
            (std::vector<std::string>{"№", "Кол-во", "Наименование", "Код детали", "Артикул", "Поз.", "Примечание"}));
}

TEST(DrawingsParamsFormats, NoVersionLeavesTheDefaults) {
  for (const char* version : {"", "0", "-1", "x"}) {
    TNativeXml doc("root");
    // The empty entry stands for a document with no version node. The others are present but give
    // no positive number.
    if (*version) doc.Root().NodeNew("FormatVersion").SetValueAsString(version);
    // Both UID and caption are filled in, so either way of matching would hide the column if the
    // item were read.
    AddItem(doc.Root(), {{"UID", "actName"}, {"Caption", "Наименование"}, {"Visible", "N"}});
    auto f = Made<TOutInfoFormatAssembly>();
    f->LoadFrom(doc.Root());
    EXPECT_TRUE(f->ItemByColumn(actName)->Visible) << version;
  }
}
