/*
 * Checks the symbol lists that pair fastener holes and panel grooves with drawing fragments. The
 * lists are filled by hand, from a model in memory or from hardware files written by the helpers
 * here, and are then searched, saved to XML, read back and compared. Hole symbols sit in groups
 * named after their fastener, and each hole points back to its group, whose name serves when the
 * hole has no short name of its own. Two further parameter groups, for the assembly scheme and the
 * fastener table, are checked for the defaults they take on loading and for their written form.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../furniture/FastenerFolderSupport.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "view3d/FileFormatX3D.h"

using namespace orv;

namespace {

// Filled by position in the tests: {5, 12, true} is a blind hole of diameter 5 and depth 12, so
// the order of the fields matters.
struct THoleSpec {
  double Diameter, Depth;
  bool Blind;
};

// The fastener is created as owned by the model of ds, so callers do not delete the pointer and
// use it only while ds lives. Holes are added in the order of the list, and the tests rely on that
// order when they index the symbols.
TFastener* AddFastener(TDesigner3D& ds, const std::string& name, std::initializer_list<THoleSpec> holes) {
  TFastener* f = TFastener::CreateOwned(ds.Model());
  f->SetName(name);
  for (const THoleSpec& h : holes) {
    THole* hole = f->AddHole();
    hole->SetDiameter(h.Diameter);
    hole->SetDepth(h.Depth);
    hole->SetDrillMode(h.Blind ? hdmBlind : hdmThrough);
  }
  return f;
}

// Takes direct children only, in document order. A child that holds nothing but nested elements
// shows as a bare name, such as "HoleSymbol=".
std::vector<std::string> ChildTexts(TXmlNode node) {
  std::vector<std::string> out;
  for (const TXmlNode& c : node.Children())
    out.push_back(c.Name() + "=" + c.ValueAsString());
  return out;
}

// A hardware model file with one fastener of that name and holes.
void WriteFastenerFile(const std::string& fileName, const std::string& name, std::initializer_list<THoleSpec> holes) {
  TDesigner3D src;
  TXBS3DFile file(&src);
  file.WriteHeader();
  auto article = TFurnArticle::Create(&src);
  article->SetName(name);
  article->SetDatumMode(fdmFace);
  article->SetFurniture(true);
  article->SaveToXBS(file.ArticleNode());
  TFastener* f = AddFastener(src, name, holes);
  // SaveObj needs a node to write to, but the fastener must not appear twice in the file. The
  // scratch node is therefore deleted before SaveList writes the whole model.
  TXBSNode* temp = file.NodeNew("temp");
  file.SaveObj(f, temp);
  temp->Delete();
  file.SaveList(src.Model(), file.ModelNode());
  file.SaveToFile(fileName);
}

} // namespace

TEST(DrawingsParamsSymbols, HoleSymbolTextForms) {
  TOvFastSymbol group;
  TOvHoleSymbol* hole = group.Add();
  // Reals are written with eight significant digits and no leading zero, so 2/3 becomes .66666667
  // and 0.00025 becomes 2.5E-4.
  hole->Diameter = 2.0 / 3.0;
  hole->Depth = 0.00025;
  hole->Blind = true;
  hole->BackFragment = "back.frw";
  TNativeXml doc("HoleSymbol");
  // SaveTo adds to the element without clearing it, so this child must still come first. Unset
  // fragments are left out, while an empty ShortName is written all the same.
  doc.Root().NodeNew("Stale");
  hole->SaveTo(doc.Root());
  EXPECT_EQ(ChildTexts(doc.Root()), (std::vector<std::string>{"Stale=", "Diameter=.66666667", "Depth=2.5E-4", "Blind=Y",
                                                              "BackFragment=back.frw", "ShortName="}));

  // Blind read by its first letter; other texts give the default (false).
  struct {
    const char* text;
    bool blind;
  } cases[] = {{"t", true}, {"Yes", true}, {"No", false}, {"0", false}, {"", false}};
  for (const auto& c : cases) {
    TNativeXml in("HoleSymbol");
    in.Root().NodeNew("Blind").SetValueAsString(c.text);
    TOvHoleSymbol s;
    // Starts from the opposite value, so a LoadFrom that left the field untouched would fail the
    // check.
    s.Blind = !c.blind;
    s.LoadFrom(in.Root());
    EXPECT_EQ(s.Blind, c.blind) << c.text;
  }

  // Assign goes through the text form and keeps the parent.
  TOvFastSymbol other;
  TOvHoleSymbol* copy = other.Add();
  hole->SetInModel(true);
  copy->Assign(*hole);
  EXPECT_EQ(copy->Parent, &other);
  // The copy holds the rounded text value and not 2/3 itself: Assign loses the digits beyond the
  // eighth.
  EXPECT_EQ(copy->Diameter, 0.66666667);
  EXPECT_EQ(copy->Depth, 0.00025);
  EXPECT_TRUE(copy->Blind);
  EXPECT_EQ(copy->BackFragment, "back.frw");
  EXPECT_TRUE(copy->InModel());
}

TEST(DrawingsParamsSymbols, FindHoleTolerancesAndBlindDepth) {
  TOvFastSymbols symbols;
  TOvFastSymbol* group = symbols.Add();
  group->Name = "Конфирмат 7x50";
  TOvHoleSymbol* blind = group->Add();
  // Both sizes are slightly off on purpose. A search for 5 x 12 differs by 0.0008 and 0.0005 and
  // still finds the hole, while depth 12.002 (0.0025 away) and diameter 5.0018 (0.001 away) do
  // not.
  blind->Diameter = 5.0008;
  blind->Depth = 11.9995;
  blind->Blind = true;
  TOvHoleSymbol* through = group->Add();
  through->Diameter = 7;
  through->Depth = 50;

  EXPECT_EQ(symbols.FindHole("Конфирмат 7x50", 5, 12, true), blind);
  EXPECT_EQ(symbols.FindHole("Конфирмат 7x50", 5, 12.002, true), nullptr);
  EXPECT_EQ(symbols.FindHole("Конфирмат 7x50", 5.0018, 12, true), nullptr);
  EXPECT_EQ(symbols.FindHole("Конфирмат 7x50", 5, 12, false), nullptr);
  // Depth is ignored for a through hole: 16 finds the symbol of depth 50. The blind flag must
  // still agree, and the name is compared with case, so "7X50" finds nothing.
  EXPECT_EQ(symbols.FindHole("Конфирмат 7x50", 7, 16, false), through);
  EXPECT_EQ(symbols.FindHole("Конфирмат 7X50", 7, 16, false), nullptr);
  EXPECT_EQ(symbols.FindHole("Конфирмат 7x50", 7, 16, true), nullptr);
  // CompareSymbols is stricter than FindHole. It compares depth for through holes as well, so 16
  // against 50 fails, while 50.0009 is within the tolerance.
  TOvHoleSymbol probe;
  probe.Diameter = 7;
  probe.Depth = 16;
  EXPECT_FALSE(probe.CompareSymbols(*through));
  probe.Depth = 50.0009;
  EXPECT_TRUE(probe.CompareSymbols(*through));
  probe.Blind = true;
  EXPECT_FALSE(probe.CompareSymbols(*through));

  // A later group of the same name is searched too.
  TOvFastSymbol* second = symbols.Add();
  second->Name = "Конфирмат 7x50";
  TOvHoleSymbol* eight = second->Add();
  eight->Diameter = 8;
  // The first group of that name has no hole of diameter 8, so the search must go on to the
  // second. FindFast, in contrast, stops at the first group and needs the whole name.
  EXPECT_EQ(symbols.FindHole("Конфирмат 7x50", 8, 0, false), eight);
  EXPECT_EQ(symbols.FindFast("Конфирмат 7x50"), group);
  EXPECT_EQ(symbols.FindFast("Конфирмат"), nullptr);
}

TEST(DrawingsParamsSymbols, AddFastenerAddsEachHoleOnce) {
  TDesigner3D ds;
  // The 5 x 12 blind hole is listed twice, so three holes must give two symbols. Adding the same
  // fastener again returns the existing group and leaves it unchanged.
  TFastener* f = AddFastener(ds, "Конфирмат 7x50", {{5, 12, true}, {5, 12, true}, {7, 50, false}});
  TOvFastSymbols symbols;
  TOvFastSymbol* group = symbols.AddFastener(*f);
  EXPECT_EQ(symbols.AddFastener(*f), group);
  ASSERT_EQ(symbols.Count(), 1);
  ASSERT_EQ(group->Count(), 2);
  EXPECT_TRUE(group->Items(0)->Blind);
  EXPECT_EQ(group->Items(0)->Depth, 12);
  EXPECT_FALSE(group->Items(1)->Blind);
  EXPECT_EQ(group->Items(1)->Parent, group);
  // A blind hole of another depth is another symbol; a through one of
  // another depth is not.
  TFastener* g = AddFastener(ds, "Конфирмат 7x50", {{5, 13, true}, {7, 40, false}});
  symbols.AddFastener(*g);
  EXPECT_EQ(group->Count(), 3);
}

TEST(DrawingsParamsSymbols, ShortNames) {
  // Only the text before the carriage return counts, with outer spaces trimmed. The count is in
  // letters, not UTF-8 bytes, and the dot is added only when something was cut: "Шкант" stays
  // whole at 5 and becomes "Шкан." at 4. A count of 0 leaves just the dot.
  struct {
    const char* name;
    bool dot;
    int32_t count;
    const char* result;
  } cases[] = {
      {"Минификс\rMF-15", false, 5, "Миниф"},
      {"Минификс\rMF-15", true, 5, "Миниф."},
      {"Шкант", true, 5, "Шкант"},
      {"Шкант", true, 4, "Шкан."},
      {"Евровинт 7x50", false, 3, "Евр"},
      {"Евровинт 7x50", true, 3, "Евр."},
      {"Евр", true, 3, "Евр"},
      {"  Петля \rP-1", true, 10, "Петля"},
      {"Шкант", true, 0, "."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TOvHoleSymbol::GetShortNameExt(c.name, c.dot, c.count), c.result) << c.name << " " << c.count;

  TOvFastSymbol group;
  group.Name = "Минификс\rMF-15";
  TOvHoleSymbol* hole = group.Add();
  // With no ShortName of its own, the hole derives one from the name of its group, without a dot.
  EXPECT_EQ(hole->GetShortName(5), "Миниф");
  EXPECT_TRUE(hole->IsEmpty(5));
  hole->ShortName = "Миниф";
  EXPECT_TRUE(hole->IsEmpty(5));
  // A short name equal to the derived one counts as no setting. At 5 letters "Миниф" is what the
  // group name gives anyway; at 4 it would give "Мини", so the same text becomes a real setting.
  EXPECT_FALSE(hole->IsEmpty(4));
  // A name set by hand is returned whole; the limit of 4 does not shorten it.
  EXPECT_EQ(hole->GetShortName(4), "Миниф");
  hole->ShortName.clear();
  // One fragment is enough to make the hole, and with it the group, non-empty. A group without
  // holes is empty.
  hole->TorecFragment = "t.frw";
  EXPECT_FALSE(hole->IsEmpty(5));
  EXPECT_FALSE(group.IsEmpty(5));
  hole->TorecFragment.clear();
  EXPECT_TRUE(group.IsEmpty(5));
  EXPECT_TRUE(TOvFastSymbol().IsEmpty(5));
}

TEST(DrawingsParamsSymbols, ListsWriteAndReadBack) {
  TOvFastSymbols symbols;
  TOvFastSymbol* group = symbols.Add();
  group->Name = "Петля";
  group->FragmentFileName = "hinge.frw";
  TOvHoleSymbol* a = group->Add();
  a->Diameter = 35;
  a->Depth = 12.5;
  a->Blind = true;
  a->FrontFragment = "f.frw";
  a->ShortName = "П";
  group->Add()->Diameter = 8;
  // A group with no holes is still written, so the saved root has two children.
  symbols.Add()->Name = "Пустой";

  TNativeXml doc("FastSymbols");
  symbols.SaveTo(doc.Root());
  ASSERT_EQ(doc.Root().NodeCount(), 2);
  TXmlNode g = doc.Root().Nodes(0);
  EXPECT_EQ(g.Name(), "FastSymbol");
  EXPECT_EQ(ChildTexts(g),
            (std::vector<std::string>{"Name=Петля", "FragmentFileName=hinge.frw", "HoleSymbol=", "HoleSymbol="}));
  EXPECT_EQ(ChildTexts(g.Nodes(3)), (std::vector<std::string>{"Diameter=8", "Depth=0", "Blind=N", "ShortName="}));

  // Groups are read whatever their name; within a group only "HoleSymbol".
  doc.Root().Nodes(1).SetName("Other");
  // This stray element has a Diameter but the wrong name, so the reread group must still have two
  // holes and not three.
  g.NodeNew("Junk").NodeNew("Diameter").SetValueAsString("3");
  TOvFastSymbols reread;
  // Loading replaces the contents of the list; if "old" survived, the count would be 3.
  reread.Add()->Name = "old";
  reread.LoadFrom(doc.Root());
  ASSERT_EQ(reread.Count(), 2);
  EXPECT_EQ(reread.Items(1)->Name, "Пустой");
  ASSERT_EQ(reread.Items(0)->Count(), 2);
  EXPECT_EQ(reread.Items(0)->Items(0)->FrontFragment, "f.frw");
  EXPECT_EQ(reread.Items(0)->Items(0)->Depth, 12.5);
  EXPECT_EQ(reread.Items(0)->Items(0)->Parent, reread.Items(0));

  // Assign of the lists copies through the text form, with the flags.
  group->SetInModel(true);
  a->SetInModel(true);
  TOvFastSymbols copy;
  copy.Assign(symbols);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_TRUE(copy.Items(0)->InModel());
  EXPECT_TRUE(copy.Items(0)->Items(0)->InModel());
  // Flagging a group does not flag its holes: the second hole was never marked and stays so in the
  // copy.
  EXPECT_FALSE(copy.Items(0)->Items(1)->InModel());
  EXPECT_EQ(copy.Items(0)->FragmentFileName, "hinge.frw");
  // Clearing works differently from setting: it passes from the group down to its holes.
  copy.Items(0)->SetInModel(false);
  EXPECT_FALSE(copy.Items(0)->Items(0)->InModel());
}

TEST(DrawingsParamsSymbols, GrooveSymbols) {
  TOvCutSymbols cuts;
  TOvCutSymbol* paz = cuts.Add();
  paz->Name = "Паз 4x8";
  paz->Fragment = "paz48.frw";
  // This groove has no fragment, so SaveTo leaves it out, and after the reread FindSymbol gives
  // nullptr for it.
  cuts.Add()->Name = "Четверть";
  TNativeXml doc("CutSymbols");
  cuts.SaveTo(doc.Root());
  ASSERT_EQ(doc.Root().NodeCount(), 1);
  EXPECT_EQ(doc.Root().Nodes(0).Name(), "HoleSymbol");
  EXPECT_EQ(ChildTexts(doc.Root().Nodes(0)), (std::vector<std::string>{"Name=Паз 4x8", "Fragment=paz48.frw"}));
  // Elements are read whatever their name. A groove without a Fragment is accepted on reading and
  // gets an empty one.
  doc.Root().NodeNew("Any").NodeNew("Name").SetValueAsString("Фальц");
  TOvCutSymbols reread;
  reread.LoadFrom(doc.Root());
  ASSERT_EQ(reread.Count(), 2);
  EXPECT_EQ(reread.FindSymbol("Фальц")->Fragment, "");
  EXPECT_EQ(reread.FindSymbol("Паз 4x8")->Fragment, "paz48.frw");
  EXPECT_EQ(reread.FindSymbol("Четверть"), nullptr);

  TDesigner3D ds;
  TFurnPanel* p = TFurnPanel::CreateOwned(ds.Model());
  p->Cuts()->Add()->SetName("Паз 4x8");
  p->Cuts()->Add()->SetName("Четверть");
  TFurnPanel* q = TFurnPanel::CreateOwned(ds.Model());
  q->Cuts()->Add()->SetName("Четверть");
  // The model has three cuts under two names. "Паз 4x8" is already listed and keeps its fragment,
  // and "Четверть", found on both panels, is added once, so the list grows from two to three.
  reread.AddCuts(ds.Model());
  ASSERT_EQ(reread.Count(), 3);
  EXPECT_EQ(reread.Items(2)->Name, "Четверть");
  EXPECT_EQ(reread.FindSymbol("Паз 4x8")->Fragment, "paz48.frw");
}

TEST(DrawingsParamsSymbols, ImportFromModelMarksGroups) {
  TOvFastSymbols symbols;
  TOvFastSymbol* old = symbols.Add();
  old->Name = "Шкант";
  old->Add()->SetInModel(true);
  old->SetInModel(true);

  TDesigner3D empty;
  // An import first clears the marks of groups and holes. Symbols absent from the model stay in
  // the list, only unmarked.
  symbols.ImportHolesFromFasteners(empty.Model());
  EXPECT_FALSE(old->InModel());
  EXPECT_FALSE(old->Items(0)->InModel());

  TDesigner3D ds;
  AddFastener(ds, "Конфирмат 7x50", {{5, 12, true}, {7, 50, false}});
  AddFastener(ds, "Конфирмат 7x50", {{5, 12, true}});
  // Two fasteners of one name share a group, and their common 5 x 12 hole gives one symbol.
  // "Шкант" keeps its place at index 0 without a mark.
  symbols.ImportHolesFromFasteners(ds.Model());
  ASSERT_EQ(symbols.Count(), 2);
  EXPECT_FALSE(symbols.Items(0)->InModel());
  EXPECT_TRUE(symbols.Items(1)->InModel());
  ASSERT_EQ(symbols.Items(1)->Count(), 2);
  EXPECT_TRUE(symbols.Items(1)->Items(1)->InModel());
}

TEST(DrawingsParamsSymbols, ImportFromFastenerFolderSkipsDamagedFiles) {
  test::TFastenerFolder folder;
  std::filesystem::create_directories(folder.File("sub"));
  WriteFastenerFile(folder.File("sub/minifix.f3d"), "Минификс", {{15, 13, true}});
  WriteFastenerFile(folder.File("confirmat.f3d"), "Конфирмат 7x50", {{5, 12, true}, {7, 50, false}});
  // A file whose header reads but whose model does not.
  WriteFastenerFile(folder.File("damaged.f3d"), "Сломанный", {{8, 30, true}});
  std::string bytes = test::TFastenerFolder::ReadBytes(folder.File("damaged.f3d"));
  // Cutting off the end leaves the start of the file intact, so the failure comes only when the
  // model is read.
  bytes.resize(bytes.size() - 40);
  test::TFastenerFolder::WriteBytes(folder.File("damaged.f3d"), bytes);
  // A file that is no hardware model at all.
  test::TFastenerFolder::WriteBytes(folder.File("junk.f3d"), "not a model");

  TOvFastSymbols symbols;
  // The call takes no path. It reads the folder set up by the fixture object, so that object has
  // to outlive the import.
  symbols.ImportHolesFromFastDB();
  ASSERT_EQ(symbols.Count(), 2);
  // The file in the subfolder comes before the one in the top folder. Neither bad file stops the
  // import or leaves a group behind.
  EXPECT_EQ(symbols.Items(0)->Name, "Минификс");
  EXPECT_EQ(symbols.Items(1)->Name, "Конфирмат 7x50");
  EXPECT_EQ(symbols.Items(1)->Count(), 2);
}

TEST(DrawingsParamsSymbols, SchemeAndFastenerTableGroups) {
  TSchemeAssemblyParams scheme;
  EXPECT_EQ(scheme.SpreadX, 0);
  EXPECT_EQ(scheme.FastFilter().ObjName(), "Fastener");
  EXPECT_EQ(scheme.FastFilter().DefFilter(), "Гвоздь*");
  TNativeXml doc("SchemeAssembly");
  // The defaults come from loading, not from construction: SpreadX is 0 until an element without
  // settings is read and then 0.5. The default mask enters the filter in the same way.
  scheme.LoadFrom(doc.Root());
  EXPECT_EQ(scheme.SpreadX, 0.5);
  EXPECT_EQ(scheme.SpreadY, 0.3);
  EXPECT_EQ(scheme.SpreadZ, 1);
  EXPECT_TRUE(scheme.MoveExpandedBlocks);
  EXPECT_TRUE(scheme.DrawLinkLines);
  EXPECT_TRUE(scheme.SaveInLines);
  EXPECT_TRUE(scheme.MakeFastTable);
  EXPECT_FALSE(scheme.SaveInLinesAllInOne());
  EXPECT_EQ(scheme.FastFilter().Exceptions().Items(), (std::vector<std::string>{"Гвоздь*"}));

  scheme.SchemeForBlocks = true;
  // Type 1 is what turns SaveInLinesAllInOne from false to true, with SaveInLines already on by
  // default.
  scheme.SaveInLinesType = 1;
  scheme.SpreadY = 0.25;
  scheme.FastFilter().UserChecked().Add("Гвоздь 1.6x25");
  scheme.SaveTo(doc.Root());
  std::vector<std::string> names;
  for (const TXmlNode& c : doc.Root().Children())
    names.push_back(c.Name());
  // The order of the children is part of the written form. The filter sits in an element of its
  // own, so its lists do not mix with the scheme's settings.
  EXPECT_EQ(names, (std::vector<std::string>{"SchemeForBlocks", "SaveToLibrary", "SpreadX", "SpreadY", "SpreadZ",
                                             "MoveBlocks", "MoveExpandedBlocks", "DrawLinkLines", "FastFilter",
                                             "SaveInLines", "SaveInLinesType", "MakeFastTable", "ModelViewParams"}));
  EXPECT_EQ(doc.Root().ReadString("SpreadY"), ".25");
  EXPECT_EQ(doc.Root().NodeByName("FastFilter").NodeByName("FastenersUserChecked").NodeCount(), 1);
  TSchemeAssemblyParams reread;
  reread.LoadFrom(doc.Root());
  EXPECT_TRUE(reread.DisablePositionsInBlocks());
  EXPECT_TRUE(reread.SaveInLinesAllInOne());
  EXPECT_EQ(reread.SpreadY, 0.25);
  // Names in the filter lists are matched without case, for Cyrillic and Latin letters alike.
  EXPECT_TRUE(reread.FastFilter().UserChecked().Contains("гвоздь 1.6X25"));

  TFastenerTableParams table;
  EXPECT_EQ(table.CellWidth, 0);
  // A null node is accepted and gives the default cell of 30 x 30, where a new object has 0.
  table.LoadFrom(TXmlNode());
  EXPECT_EQ(table.CellWidth, 30);
  EXPECT_EQ(table.CellHeight, 30);
  table.CellWidth = 22.5;
  TNativeXml t("FastenerTable");
  table.SaveTo(t.Root());
  EXPECT_EQ(ChildTexts(t.Root()), (std::vector<std::string>{"CellWidth=22.5", "CellHeight=30"}));
}

TEST(DrawingsParamsSymbols, ImportFromFastenerFolderBuildsTemplates) {
  test::TFastenerFolder folder;
  test::TFastenerFolder::WriteBytes(folder.File("Fasteners.config"),
                                    "<?xml version=\"1.0\"?><Fasteners><Group Class=\"2\" Name=\"Стяжки\">"
                                    "<Fastener><Name>Минификс</Name><Color>$000000FF</Color><D>8</D><H>34</H>"
                                    "<Y>9.5</Y></Fastener></Group></Fasteners>");
  WriteFastenerFile(folder.File("confirmat.f3d"), "Конфирмат 7x50", {{5, 12, true}, {7, 50, false}});
  TOvFastSymbols symbols;
  symbols.ImportHolesFromFastDB();
  ASSERT_EQ(symbols.Count(), 2);
  // The templates' section comes first in the cache.
  EXPECT_NE(symbols.Items(0)->Name.find("Минификс"), std::string::npos) << symbols.Items(0)->Name;
  EXPECT_GT(symbols.Items(0)->Count(), 0);
  EXPECT_EQ(symbols.Items(1)->Name, "Конфирмат 7x50");
  // A second import adds nothing new.
  symbols.ImportHolesFromFastDB();
  EXPECT_EQ(symbols.Count(), 2);
  EXPECT_EQ(symbols.Items(1)->Count(), 2);
}
