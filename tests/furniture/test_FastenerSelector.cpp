/*
 * Checks the path from a fastener folder on disk to the item a user picks. A cache reads model
 * files and the base of parametric groups, the selector shows a filtered and sorted tree of them,
 * and its commands change the base, save it and rebuild the tree. A watcher thread marks the cache
 * stale when the folder changes, and the next GetFastenerCache call reloads it. Dialogs are
 * answered by callbacks, and watcher reports wait in a queue until the test runs them, so the
 * timing stays in the test's hands.
 */
#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "../base/BaseTestSupport.h"
#include "FastenerFolderSupport.h"
#include "furniture/FormParamFastenerEditor.h"
#include "furniture/ParamFasteners.h"
#include "kernel/DebugLog.h"
#include "view3d/FormFastenerSelector.h"
#include "view3d/ThreadTimer.h"
#include "view3d/ThumbListView.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::TF3DContent;
using test::TFastenerFolder;
using test::TScriptedPresenter;

// The names of nodes in tree order, children indented by two spaces.
void Dump(const std::vector<TFastTreeNode>& nodes, std::vector<std::string>& out, const std::string& indent = "") {
  for (const TFastTreeNode& n : nodes) {
    out.push_back(indent + n.Item->Name());
    Dump(n.Children, out, indent + "  ");
  }
}
std::vector<std::string> Dump(const TFrmFastenerSelector& s) {
  std::vector<std::string> out;
  Dump(s.Roots(), out);
  return out;
}

// A fastener folder with its base and the selector's runner and dialogs
// played by the test.
class FastenerSelector : public ::testing::Test {
protected:
  void SetUp() override {
    // The last path is static and would carry a choice from one test into the next one's
    // preselection. The queue replaces the dispatcher so that watcher reports wait until the test
    // runs them.
    TFrmFastenerSelector::SetLastPath("");
    OldDispatcher = SetMainThreadDispatcher(&Queue);
  }
  void TearDown() override {
    // The runners are lambdas that may refer to locals of the finished test, so they are dropped.
    // The cache is freed before the dispatcher is restored, because its watcher reports through
    // Queue until it is stopped.
    SetFastenerSelectorRunner(nullptr);
    SetFastEditorRunner(nullptr);
    TFrmFastenerSelector::SetLastPath("");
    FreeFastenerCache();
    SetMainThreadDispatcher(OldDispatcher);
  }
  // Writes the base with the groups given (kind, name).
  void WriteBase(const std::vector<std::pair<TParamFastType, std::string>>& groups) {
    // Writes into the fastener folder, so tests call it before GetFastenerCache; a later write
    // would count as a change of the watched folder.
    TParamFastDB db;
    for (const auto& [kind, name] : groups)
      db.AddGroup(kind, name);
    db.SaveToFile(Folder.File(TFastenerCache::BaseFileName));
  }
  TParamFastGroup* Group(TFastenerCache* cache, const std::string& name) { return cache->ParamDB().FindGroup(name); }

  TFastenerFolder Folder;
  TMainThreadQueue Queue;
  IMainThreadDispatcher* OldDispatcher = nullptr;
  TScriptedPresenter Dialogs;
};

// ---- Number-aware ordering ----

TEST(FastenerOrdering, DigitRunsCompareByValueAndTextWithoutCase) {
  struct Case {
    const char* A;
    const char* B;
    // Expected sign for A against B. Digit runs go by value, so 9 comes before 10 whatever
    // follows, and leading zeros do not count. The numbers in the last row are too large for a
    // 64-bit integer.
    int Sign;
  } cases[] = {
      {"Шкант 6x30", "шкант 10x30", -1},
      {"Шкант 8x30", "Шкант 10x30", -1},
      {"item2", "item10", -1},
      {"Стяжка", "стяжка", 0},
      {"ЁЖ", "ёж", 0},
      {"a010", "a10", 0},
      {"a", "a1", -1},
      {"abc", "abd", -1},
      {"Б", "а", 1},
      {"x9y", "x10", -1},
      {"", "a", -1},
      {"99999999999999999999", "100000000000000000000", -1},
  };
  for (const Case& c : cases) {
    const int r = CompareLogical(c.A, c.B);
    EXPECT_EQ((r > 0) - (r < 0), c.Sign) << c.A << " vs " << c.B;
    // The swapped comparison must give the opposite sign, which sorting relies on; a tie stays 0.
    const int back = CompareLogical(c.B, c.A);
    EXPECT_EQ((back > 0) - (back < 0), -c.Sign) << c.B << " vs " << c.A;
  }
}

// ---- Captions and images ----

TEST(FastenerCaptions, UnnamedHolesShowTheirSizesAndNamesFollowTheArticleSetting) {
  TOvParams params("", false);
  // The settings are global. The test installs its own, which live on the stack, and has to put
  // the old ones back before it returns.
  TOvParams* old = SetOvParams(&params);
  params.Main().DigitsCount = 3;
  TBlindHoleFastener blind;
  // Without a name a blind hole is shown as diameter x depth and a through hole by its diameter
  // alone.
  blind.d = 7;
  blind.h = 20;
  EXPECT_EQ(FastenerCaption(blind), "7x20");
  THoleFastener through;
  through.d = 8.5;
  EXPECT_EQ(FastenerCaption(through), "8.5");
  TScrewFastener screw;
  // The part after \r is the article. It is added in brackets when MaterialNameWithArticul is set
  // and dropped otherwise.
  screw.SetName("Евровинт\rE-750");
  params.Main().MaterialNameWithArticul = true;
  EXPECT_EQ(FastenerCaption(screw), "Евровинт (Артикул E-750)");
  params.Main().MaterialNameWithArticul = false;
  EXPECT_EQ(FastenerCaption(screw), "Евровинт");
  blind.SetName("Под шкант");
  EXPECT_EQ(FastenerCaption(blind), "Под шкант");
  SetOvParams(old);
}

TEST(FastenerCaptions, ImagesByDatumModeKindAndElements) {
  // A file's picture follows from its datum mode; fdmNone and fdmParallelFaces share picture 0.
  // The second value of the result comes from ExistItems and leaves the picture unchanged.
  struct FileCase {
    int32_t Mode;
    int32_t Image;
  } files[] = {{fdmNone, 0},     {fdmFace, 13},     {fdmFaceFace, 4},
               {fdmFaceButt, 5}, {fdmFaceEdge, 12}, {fdmParallelFaces, 0}};
  for (const FileCase& c : files) {
    TCacheFastFile f;
    f.FastSetupType = static_cast<TFastenerDatumMode>(c.Mode);
    EXPECT_EQ(CacheItemImage(&f), (TCacheImage{c.Image, false})) << c.Mode;
    f.ExistItems = true;
    EXPECT_EQ(CacheItemImage(&f), (TCacheImage{c.Image, true})) << c.Mode;
  }
  struct KindCase {
    TParamFastType Kind;
    int32_t Image;
  } kinds[] = {{pftScrew, 5},     {pftMiniFix, 8},     {pftPin, 7},         {pftHinge, 10},
               {pftHinge180, 10}, {pftHole, 9},        {pftBlindHole, 9},   {pftLCorner, 4},
               {pftShelfPin, 6},  {pftDblMiniFix, 12}, {pftKnobHandle, 14}, {pftCabHandle, 13}};
  for (const KindCase& c : kinds) {
    // The item below holds a plain pointer, so param has to live until the end of the turn. A
    // non-empty element list has the effect here that ExistItems has for files.
    auto param = TParamFastener::CreateNew(c.Kind);
    TCacheFastParam item;
    item.Param = param.get();
    EXPECT_EQ(CacheItemImage(&item), (TCacheImage{c.Image, false})) << c.Kind;
    param->SetElements("Шкант");
    EXPECT_EQ(CacheItemImage(&item), (TCacheImage{c.Image, true})) << c.Kind;
  }
  TCacheFastDir dir;
  TCacheFastGroup group;
  TCacheFastSection section;
  for (const TCacheFast* item : {static_cast<const TCacheFast*>(&dir), static_cast<const TCacheFast*>(&group),
                                 static_cast<const TCacheFast*>(&section)})
    EXPECT_EQ(CacheItemImage(item), (TCacheImage{1, false}));
}

// ---- Reading the folder ----

TEST_F(FastenerSelector, FileItemsTakeCodeDatumModeAndElementsFromTheHeaderOnly) {
  // The item is named after the file, Петля, while the header holds a longer name and, after \r,
  // the code. The blanks around HN-110 are trimmed. The next file shows that the extension is
  // accepted in upper case too.
  test::WriteF3D(Folder.File("Петля.f3d"), {"Петля накладная\r  HN-110  ", fdmFaceFace, false});
  test::WriteF3D(Folder.File("Ручка.F3D"), {"Ручка", fdmFace, true});
  test::WriteXmlF3D(Folder.File("Старый.f3d"), "Уголок\rU-2", "3");
  test::WriteXmlF3D(Folder.File("Кривой.f3d"), "Уголок", "три");
  test::WriteXmlF3D(Folder.File("Без режима.f3d"), "Без\rB", "");
  TFastenerFolder::WriteBytes(Folder.File("Мусор.f3d"), "not a model");
  TFastenerFolder::WriteBytes(Folder.File("readme.txt"), "text");
  TCacheFastDir dir;
  dir.LoadFolder(Folder.Dir);
  std::map<std::string, const TCacheFastFile*> items;
  for (const auto& item : dir.List())
    items[item->Name()] = dynamic_cast<const TCacheFastFile*>(item.get());
  ASSERT_EQ(items.size(), 5u); // the unparsable file and the text file are left out
  const TCacheFastFile* hinge = items.at("Петля");
  EXPECT_EQ(hinge->Path(), Folder.File("Петля.f3d"));
  EXPECT_EQ(hinge->Code, "HN-110");
  EXPECT_EQ(hinge->FastSetupType, fdmFaceFace);
  EXPECT_TRUE(hinge->ExistItems); // not marked as furniture
  const TCacheFastFile* handle = items.at("Ручка");
  EXPECT_EQ(handle->Code, "");
  EXPECT_FALSE(handle->ExistItems);
  EXPECT_EQ(items.at("Старый")->FastSetupType, fdmFaceButt);
  EXPECT_EQ(items.at("Старый")->Code, "U-2");
  EXPECT_EQ(items.at("Кривой")->FastSetupType, fdmNone); // not an integer: 0
  EXPECT_EQ(items.at("Без режима")->FastSetupType, fdmNone);
  EXPECT_EQ(items.at("Без режима")->Code, "B");
}

// Sorted by name alone, А would come before Петли; the folder is at index 0 because folders go
// first. The inner folder shows that loading descends more than one level.
TEST_F(FastenerSelector, FoldersComeBeforeFilesAndNestedFoldersLoadRecursively) {
  fs::create_directories(Folder.Dir + "Петли/Накладные");
  test::WriteF3D(Folder.File("Петли/Накладные/П1.f3d"), {"П1", fdmFace, true});
  test::WriteF3D(Folder.File("А.f3d"), {"А", fdmFace, true});
  TCacheFastDir dir;
  dir.LoadFolder(Folder.Dir);
  ASSERT_EQ(dir.List().size(), 2u);
  auto* sub = dynamic_cast<TCacheFastDir*>(dir.List()[0].get());
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->Name(), "Петли");
  ASSERT_EQ(sub->List().size(), 1u);
  auto* inner = dynamic_cast<TCacheFastDir*>(sub->List()[0].get());
  ASSERT_TRUE(inner);
  ASSERT_EQ(inner->List().size(), 1u);
  EXPECT_EQ(inner->List()[0]->Name(), "П1");
  EXPECT_EQ(dir.List()[1]->Name(), "А");
}

TEST_F(FastenerSelector, AFileThatCannotBeOpenedIsSkippedAndLogged) {
  const std::string log = Folder.File("debug.log");
  TFastenerFolder::WriteBytes(log, "");
  StartDebugLog(log);
  test::WriteF3D(Folder.File("Хороший.f3d"), {"Хороший", fdmFace, true});
  // A name that lists as a model file but cannot be opened.
  fs::create_symlink(Folder.File("нет такого"), Folder.File("Битый.f3d"));
  // The folder is read inside this call, so the log has to be open around it and finished before
  // its text is read back.
  TFastenerCache* cache = GetFastenerCache();
  FinishDebugLog();
  ASSERT_EQ(cache->FreeForm()->List().size(), 1u);
  EXPECT_EQ(cache->FreeForm()->List()[0]->Name(), "Хороший");
  const std::string text = TFastenerFolder::ReadBytes(log);
  EXPECT_NE(text.find("Fastener file skipped"), std::string::npos) << text;
  EXPECT_NE(text.find(".f3d"), std::string::npos) << text;
}

// ---- Visibility ----

TEST_F(FastenerSelector, FiltersDecideWhatTheTreeShows) {
  WriteBase({{pftPin, "Шканты"}, {pftScrew, "Евровинты"}, {pftHinge, "Петли"}});
  {
    TParamFastDB db;
    db.LoadFromFile(Folder.File(TFastenerCache::BaseFileName));
    // Added out of order; the tree below lists 6, 8 and 10 by number, not as text.
    for (const char* n : {"шкант 10x30", "Шкант 6x30", "Шкант 8x30"})
      db.FindGroup("Шканты")->AddNew()->SetName(n);
    db.FindGroup("Евровинты")->AddNew()->SetName("Евровинт 7x50");
    db.Flush();
  }
  fs::create_directories(Folder.Dir + "Пустая");
  fs::create_directories(Folder.Dir + "Ручки");
  test::WriteF3D(Folder.File("Ручки/Скоба.f3d"), {"Скоба", fdmFace, true});
  test::WriteF3D(Folder.File("Вне фильтра.f3d"), {"В", 9, true});
  test::WriteF3D(Folder.File("Режим 7.f3d"), {"Семь", 7, true});
  TFastenerCache* cache = GetFastenerCache();

  // Everything: the empty hinge group shows, the empty folder and the file
  // with datum mode 9 do not.
  TFrmFastenerSelector all(cache, FastFilterAll, ParamFastFilterAll, "", false);
  // The tree sorts by name without regard to the sort of item: the file Режим 7 stands before the
  // folder Ручки, though the cache's own list has folders first. Groups are sorted as well, while
  // the base holds Шканты first.
  EXPECT_EQ(Dump(all), (std::vector<std::string>{"Параметрические", "  Евровинты", "    Евровинт 7x50", "  Петли",
                                                 "  Шканты", "    Шкант 6x30", "    Шкант 8x30", "    шкант 10x30",
                                                 "Произвольные", "  Режим 7", "  Ручки", "    Скоба"}));
  // No template kinds: neither templates nor groups, so no section.
  TFrmFastenerSelector files(cache, FastFilterAll, 0, "", false);
  EXPECT_EQ(Dump(files), (std::vector<std::string>{"Произвольные", "  Режим 7", "  Ручки", "    Скоба"}));
  // Only hinges: the empty group alone; no file kinds: no second section.
  TFrmFastenerSelector hinges(cache, 0, ParamFastFilterOf(pftHinge), "", false);
  EXPECT_EQ(Dump(hinges), (std::vector<std::string>{"Параметрические", "  Петли"}));
  // Files on a face only: the subfolder shows for its one file.
  TFrmFastenerSelector face(cache, FastFilterOf(fdmFace), 0, "", false);
  EXPECT_EQ(Dump(face), (std::vector<std::string>{"Произвольные", "  Ручки", "    Скоба"}));
  EXPECT_TRUE(face.Roots()[0].Expanded);
  EXPECT_TRUE(face.Roots()[0].Children[0].HasButton);
  EXPECT_FALSE(face.Roots()[0].Children[0].Children[0].HasButton);
  // The folder has four entries, of which two pass the filter, so index 5 is past the end and
  // gives null.
  EXPECT_EQ(cache->FreeForm()->GetVisibleItem(5, FastFilterAll, 0), nullptr);
}

// ---- Groups ----

TEST_F(FastenerSelector, NewGroupNamesAreProposedFromTheKindsDefault) {
  WriteBase({{pftPin, "Евровинты"}, {pftHole, "евровинты1"}, {pftMiniFix, "Стяжки"}});
  TFastenerCache* cache = GetFastenerCache();
  // The default name is taken by a pin group and the form with 1 by a hole group in lower case.
  // Both block the proposal, so names are compared across kinds and without case, and 2 is the
  // first free number.
  EXPECT_EQ(TFrmFastenerSelector::ProposeGroupName(cache->ParamDB(), pftScrew), "Евровинты2");
  EXPECT_EQ(TFrmFastenerSelector::ProposeGroupName(cache->ParamDB(), pftHinge180), "Крепеж");
  EXPECT_EQ(TFrmFastenerSelector::ProposeGroupName(cache->ParamDB(), pftPin), "Шканты");
  ASSERT_EQ(TFrmFastenerSelector::NewGroupItems().size(), 12u);
  for (const auto& item : TFrmFastenerSelector::NewGroupItems())
    if (item.Kind != pftHinge180) EXPECT_STREQ(item.Caption, item.DefaultName);

  // Two pin groups in a row: the default name, then with 1.
  TFrmFastenerSelector s(cache, FastFilterAll, ParamFastFilterAll, "", false);
  std::vector<std::string> proposed;
  Dialogs.Input = [&](TInputQuery& q) {
    proposed.push_back(q.Text());
    return q.Accept();
  };
  EXPECT_TRUE(s.NewGroup(pftPin));
  EXPECT_TRUE(s.NewGroup(pftPin));
  EXPECT_EQ(proposed, (std::vector<std::string>{"Шканты", "Шканты1"}));
  EXPECT_EQ(Group(cache, "Шканты1")->FastType(), pftPin);
}

// Counts tree rebuilds and reads the base back from disk after the commands, so a change has to
// reach both. Refused or cancelled commands leave the rebuild count and the groups alone.
TEST_F(FastenerSelector, AnExistingNameIsRefusedAndChangesSaveTheBaseAndRebuildTheTree) {
  WriteBase({{pftMiniFix, "Стяжки"}, {pftPin, "Шканты"}});
  TFastenerCache* cache = GetFastenerCache();
  TFrmFastenerSelector s(cache, FastFilterAll, ParamFastFilterAll, "", false);
  int rebuilt = 0;
  s.OnTreeChanged = [&] { ++rebuilt; };
  const std::string base = Folder.File(TFastenerCache::BaseFileName);
  auto savedGroups = [&] {
    TParamFastDB db;
    db.LoadFromFile(base);
    std::vector<std::string> names;
    for (int32_t i = 0; i < db.Count(); ++i)
      names.push_back(db.Items(i)->Name());
    return names;
  };

  std::string answer = "СТЯЖКИ";
  // Reads answer by reference, so a later assignment changes what the user types in the next
  // dialog.
  Dialogs.Input = [&](TInputQuery& q) {
    q.SetText(answer);
    return q.Accept();
  };
  EXPECT_FALSE(s.NewGroup(pftMiniFix));
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0].pszContent, "Группа СТЯЖКИ уже существует");
  EXPECT_EQ(cache->ParamDB().Count(), 2);
  EXPECT_EQ(rebuilt, 0);

  answer = "Стяжки двойные";
  EXPECT_TRUE(s.NewGroup(pftDblMiniFix));
  EXPECT_EQ(savedGroups(), (std::vector<std::string>{"Стяжки", "Шканты", "Стяжки двойные"}));
  EXPECT_EQ(rebuilt, 1);
  EXPECT_NE(s.FindPath("Стяжки двойные"), nullptr);

  // Renaming to another group's name is accepted.
  s.Select(cache->Standart()->List()[1].get());
  ASSERT_TRUE(s.RenameGroupEnabled());
  answer = "Стяжки";
  EXPECT_TRUE(s.RenameGroup());
  // The cache's list follows the order of the base and not that of the sorted tree, so index 1 was
  // the former Шканты.
  EXPECT_EQ(savedGroups(), (std::vector<std::string>{"Стяжки", "Стяжки", "Стяжки двойные"}));
  EXPECT_EQ(rebuilt, 2);

  // Deleting asks first; "No" keeps the group.
  s.Select(cache->Standart()->List()[0].get());
  Dialogs.Press = "Нет";
  EXPECT_FALSE(s.DeleteGroup());
  EXPECT_EQ(Dialogs.Shown.back().pszContent, "Удалить группу Стяжки");
  EXPECT_EQ(cache->ParamDB().Count(), 3);
  Dialogs.Press = "Да";
  EXPECT_TRUE(s.DeleteGroup());
  EXPECT_EQ(savedGroups(), (std::vector<std::string>{"Стяжки", "Стяжки двойные"}));
  // Two groups were called Стяжки before the deletion. The pin kind now at index 0 shows that the
  // selected group was removed, not one looked up by its name.
  EXPECT_EQ(cache->ParamDB().Items(0)->FastType(), pftPin); // the renamed one stayed
  EXPECT_EQ(rebuilt, 3);
  EXPECT_EQ(s.Selected(), nullptr);
}

// A base that cannot be read leaves the cache with the 13 default groups. Saving those over the
// file would destroy its content, so the old bytes are moved to .bak first; the new file then has
// 13 + 1 groups.
TEST_F(FastenerSelector, SavingOverAnUnreadableBaseMovesItAsideFirst) {
  const std::string base = Folder.File(TFastenerCache::BaseFileName);
  TFastenerFolder::WriteBytes(base, "XBS? no: a damaged base");
  TFastenerCache* cache = GetFastenerCache();
  EXPECT_EQ(cache->ParamDB().Count(), 13); // the default groups
  TFrmFastenerSelector s(cache, FastFilterAll, ParamFastFilterAll, "", false);
  Dialogs.Input = [](TInputQuery& q) { return q.Accept(); };
  ASSERT_TRUE(s.NewGroup(pftPin));
  EXPECT_EQ(TFastenerFolder::ReadBytes(base + ".bak"), "XBS? no: a damaged base");
  TParamFastDB db;
  db.LoadFromFile(base);
  EXPECT_FALSE(db.LoadFailed());
  EXPECT_EQ(db.Count(), 14);
}

// ---- Selection, commands and the class operations ----

TEST_F(FastenerSelector, SelectionSetsThePathCodeTemplateAndCommands) {
  WriteBase({{pftScrew, "Евровинты"}});
  {
    TParamFastDB db;
    db.LoadFromFile(Folder.File(TFastenerCache::BaseFileName));
    db.Items(0)->AddNew()->SetName("Евровинт\rE-750");
    db.Flush();
  }
  test::WriteF3D(Folder.File("Петля.f3d"), {"Петля\rP-1", fdmFace, true});
  TFastenerCache* cache = GetFastenerCache();
  TFrmFastenerSelector s(cache, FastFilterAll, ParamFastFilterAll, "", false);
  EXPECT_FALSE(s.OkEnabled());
  auto* group = cache->Standart()->List()[0].get();
  auto* templ = static_cast<TCacheFastDir*>(group)->List()[0].get();
  auto* file = cache->FreeForm()->List()[0].get();
  struct Case {
    TCacheFast* Item;
    // A template's path is group and name joined by a backslash, without the article, which goes
    // to Code; a file's path is its full file name. Sections and groups have no path, and so
    // nothing to confirm.
    std::string Path, Code;
    // Buttons and menu entries follow separate rules. On a template, rename and delete are shown
    // in the menu but disabled, and a new group can be made though its menu entry is hidden.
    bool Template, Params, NewGroup, RenameDelete, MenuParams, MenuNew;
  } cases[] = {
      {cache->Standart(), "", "", false, false, true, false, false, true},
      {group, "", "", false, true, true, true, true, true},
      {templ, "Евровинты\\Евровинт", "E-750", true, true, true, false, true, false},
      {file, Folder.File("Петля.f3d"), "P-1", false, true, false, false, false, false},
      {nullptr, "", "", false, false, false, false, false, false},
  };
  // One selector goes through all rows, so state left by the previous selection would show; the
  // null row checks that it is cleared.
  for (const Case& c : cases) {
    s.Select(c.Item);
    EXPECT_EQ(s.ActiveFile(), c.Path);
    EXPECT_EQ(s.Code(), c.Code);
    EXPECT_EQ(s.ParamFastener() != nullptr, c.Template);
    EXPECT_EQ(s.OkEnabled(), !c.Path.empty());
    EXPECT_EQ(s.ParamsEnabled(), c.Params) << c.Path;
    EXPECT_EQ(s.NewGroupEnabled(), c.NewGroup) << c.Path;
    EXPECT_EQ(s.RenameGroupEnabled(), c.RenameDelete);
    EXPECT_EQ(s.DeleteGroupEnabled(), c.RenameDelete);
    EXPECT_EQ(s.MenuParamsVisible(), c.MenuParams);
    EXPECT_EQ(s.MenuRenameDeleteVisible(), c.MenuParams);
    EXPECT_EQ(s.MenuNewGroupVisible(), c.MenuNew);
  }
}

TEST_F(FastenerSelector, ParamsEditsTheGroupOfTheKindAndSavesTheBase) {
  WriteBase({{pftPin, "Шканты"}});
  TFastenerCache* cache = GetFastenerCache();
  TFrmFastenerSelector s(cache, FastFilterAll, ParamFastFilterAll, "", false);
  std::vector<TParamFastType> shown;
  bool ok = false;
  // Plays the editor dialog: while ok is false it is cancelled, afterwards it adds a row and
  // accepts. The kind is recorded before that decision, so a cancelled run is seen as well.
  SetFastEditorRunner([&](TFormParamFastEditor& e, int32_t, int32_t) {
    shown.push_back(e.Kind());
    if (!ok) return false;
    e.AddRowCommand();
    return e.Accept();
  });
  s.Select(cache->Standart()->List()[0].get());
  // A double click on a group (no item path) runs the parameters.
  EXPECT_FALSE(s.DoubleClick());
  EXPECT_EQ(shown, (std::vector<TParamFastType>{pftPin}));
  EXPECT_EQ(cache->ParamDB().Items(0)->SelectedIndex(), -1);
  EXPECT_EQ(cache->ParamDB().Items(0)->Count(), 0);
  ok = true;
  EXPECT_TRUE(s.Params());
  TParamFastDB db;
  db.LoadFromFile(Folder.File(TFastenerCache::BaseFileName));
  // Three places must agree after OK: the saved base, the group in memory and the cached list that
  // feeds the tree.
  EXPECT_EQ(db.Items(0)->Count(), cache->ParamDB().Items(0)->Count());
  EXPECT_EQ(static_cast<TCacheFastDir*>(cache->Standart()->List()[0].get())->List().size(),
            size_t(cache->ParamDB().Items(0)->Count()));
}

TEST_F(FastenerSelector, CancelEmptiesThePathAndConfirmRemembersItForTheNextOpening) {
  test::WriteF3D(Folder.File("Первый.f3d"), {"Первый\rA-1", fdmFace, true});
  test::WriteF3D(Folder.File("Второй.f3d"), {"Второй\rA-2", fdmFace, true});
  std::string pick;
  std::string preselected;
  bool confirm = false;
  // Plays the selector dialog. The path is noted before Select, so it shows what the selector
  // chose by itself, and confirming works just when OK is enabled.
  SetFastenerSelectorRunner([&](TFrmFastenerSelector& s) {
    preselected = s.ActiveFile();
    if (!pick.empty()) s.Select(const_cast<TCacheFast*>(s.FindPath(pick)->Item));
    return confirm && s.OkEnabled();
  });
  std::string active = "что-то", code = "старый код";
  // A recognisable non-null address that is compared but not dereferenced. It shows that
  // cancelling leaves the template pointer untouched, as it does the code, while the path is
  // emptied.
  TParamFastener* param = reinterpret_cast<TParamFastener*>(&active);
  EXPECT_FALSE(TFrmFastenerSelector::ChooseFastener(active, code, param, FastFilterAll, ParamFastFilterAll, nullptr));
  EXPECT_EQ(active, "");
  EXPECT_EQ(code, "старый код");
  EXPECT_EQ(param, reinterpret_cast<TParamFastener*>(&active));

  pick = Folder.File("Второй.f3d");
  confirm = true;
  ASSERT_TRUE(TFrmFastenerSelector::ChooseFastenerFile(active, code, FastFilterAll, nullptr));
  EXPECT_EQ(active, pick);
  EXPECT_EQ(code, "A-2");
  EXPECT_EQ(TFrmFastenerSelector::LastPath(), pick);

  // The next opening preselects it.
  pick.clear();
  std::string again;
  // The string again is empty and the runner selects nothing now, so the choice has to come from
  // the path remembered by the confirmed run.
  ASSERT_TRUE(TFrmFastenerSelector::ChooseFastenerFile(again, code, FastFilterAll, nullptr));
  EXPECT_EQ(preselected, Folder.File("Второй.f3d"));
  EXPECT_EQ(again, Folder.File("Второй.f3d"));
  // Templates only: nothing to choose among files, nil when cancelled.
  confirm = false;
  EXPECT_EQ(TFrmFastenerSelector::ChooseParamFastener(ParamFastFilterAll), nullptr);
}

TEST_F(FastenerSelector, ChooseParamFastenerAnswersTheCachesTemplate) {
  WriteBase({{pftPin, "Шканты"}});
  {
    TParamFastDB db;
    db.LoadFromFile(Folder.File(TFastenerCache::BaseFileName));
    db.Items(0)->AddNew()->SetName("Шкант 8x30");
    db.Flush();
  }
  SetFastenerSelectorRunner([](TFrmFastenerSelector& s) {
    s.Select(const_cast<TCacheFast*>(s.FindPath("Шканты\\Шкант 8x30")->Item));
    return true;
  });
  std::string active;
  TParamFastener* param = TFrmFastenerSelector::ChooseParamFastener(active, ParamFastFilterOf(pftPin));
  ASSERT_NE(param, nullptr);
  // The answer is the cache's own object and not a copy, so it must not be deleted by the caller
  // or used after the cache is freed.
  EXPECT_EQ(param, GetFastenerCache()->ParamDB().Items(0)->Items(0));
  EXPECT_EQ(active, "Шканты\\Шкант 8x30");
}

// ---- The cache and its watcher ----

// Runs the queued main-thread calls until the cache is stale (or a time
// limit).
// Waits until the watcher has reported the change and then stayed quiet for
// 300 ms (one change makes several events, which a loaded machine may
// deliver late).
bool WaitStale(TMainThreadQueue& queue, TFastenerCache* cache) {
  // 200 rounds of 50 ms bound the wait at about ten seconds, so a missing event fails the test
  // instead of hanging it.
  for (int i = 0; i < 200 && !cache->NeedUpdate(); ++i)
    queue.ProcessPending(50);
  // A round that ran a call resets quiet to 0, so six empty rounds in a row are needed; i bounds
  // the loop if events keep coming.
  for (int quiet = 0, i = 0; quiet < 6 && i < 200; ++i)
    quiet = queue.ProcessPending(50) > 0 ? 0 : quiet + 1;
  return cache->NeedUpdate();
}

// Gives the watcher time to report anything pending, then runs it.
void Settle(TMainThreadQueue& queue) {
  // Unlike WaitStale this does not expect a change: with nothing pending it returns after six
  // empty rounds.
  for (int quiet = 0, i = 0; quiet < 6 && i < 200; ++i)
    quiet = queue.ProcessPending(50) > 0 ? 0 : quiet + 1;
}

TEST_F(FastenerSelector, TheFolderReloadsOnlyAfterAChange) {
  fs::create_directories(Folder.Dir + "Старая");
  test::WriteF3D(Folder.File("Петля.f3d"), {"Петля", fdmFace, true});
  TFastenerCache* cache = GetFastenerCache();
  ASSERT_TRUE(cache->Notify());
  // A change made before the watch is set up would go unreported, so the test waits for Ready, for
  // about a second at most.
  for (int i = 0; i < 100 && !cache->Notify()->Ready(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(cache->LoadCount(), 1);
  Settle(Queue);
  EXPECT_EQ(GetFastenerCache()->LoadCount(), 1) << "no change: the cache is reused";

  // The steps build on one another: the removed file was made by the step before it, and the last
  // file goes into the folder created just before, which checks that new subfolders are watched
  // too.
  struct Step {
    const char* What;
    std::function<void()> Change;
  } steps[] = {
      {"a changed file",
       [&] {
         test::WriteF3D(Folder.File("Петля.f3d"), {"Петля 2", fdmFace, true});
       }},
      {"a new file",
       [&] {
         test::WriteF3D(Folder.File("Ручка.f3d"), {"Ручка", fdmFace, true});
       }},
      {"a removed file", [&] { fs::remove(Folder.File("Ручка.f3d")); }},
      {"a file in an old subfolder",
       [&] {
         test::WriteF3D(Folder.File("Старая/С.f3d"), {"С", fdmFace, true});
       }},
      {"a new subfolder", [&] { fs::create_directories(Folder.Dir + "Новая"); }},
      {"a file in the new subfolder",
       [&] {
         test::WriteF3D(Folder.File("Новая/Н.f3d"), {"Н", fdmFace, true});
       }},
  };
  int loads = 1;
  for (const Step& step : steps) {
    step.Change();
    EXPECT_TRUE(WaitStale(Queue, cache)) << step.What;
    EXPECT_EQ(GetFastenerCache()->LoadCount(), ++loads) << step.What;
    // Reports still pending are run here; after the reload they must not leave the cache stale
    // again.
    Settle(Queue);
    EXPECT_FALSE(cache->NeedUpdate()) << step.What;
  }
  ASSERT_EQ(cache->FreeForm()->List().size(), 3u);
  EXPECT_EQ(cache->FreeForm()->List()[0]->Name(), "Новая");
  EXPECT_EQ(static_cast<TCacheFastDir*>(cache->FreeForm()->List()[0].get())->List().size(), 1u);
}

TEST_F(FastenerSelector, ANewFolderSettingRestartsTheWatcher) {
  TFastenerCache* cache = GetFastenerCache();
  // To be used just until the folder setting changes: the restart replaces the watcher, so the
  // checks further down ask Notify() again.
  TDirThread* first = cache->Notify();
  EXPECT_EQ(first->Directory(), Folder.Dir);
  EXPECT_TRUE(first->Subtree());
  EXPECT_EQ(first->NotifyFilter(), 83u);
  const std::string other = Folder.Dir + "Другая/";
  fs::create_directories(other);
  Folder.Params().Paths().FAST.SetRealPath(other);
  // The new path is noticed on the next call. The cache object stays the same, while its content
  // is loaded a second time.
  EXPECT_EQ(GetFastenerCache(), cache);
  EXPECT_EQ(cache->LoadCount(), 2);
  EXPECT_EQ(cache->Notify()->Directory(), other);
  EXPECT_EQ(cache->LoadedPath(), other);
}

TEST_F(FastenerSelector, DestroyingTheCacheStopsAndJoinsTheWatcher) {
  const int before = TDirThread::LiveCount();
  GetFastenerCache();
  EXPECT_EQ(TDirThread::LiveCount(), before + 1);
  // No file event comes to wake the watcher, so the stop request has to do it; the time limit
  // catches a join that waits too long. steady_clock is not moved by changes of the system time.
  const auto start = std::chrono::steady_clock::now();
  FreeFastenerCache();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(TDirThread::LiveCount(), before);
  // A change reported just before the end finds nothing to do.
  Queue.ProcessPending(0);
}

TEST_F(FastenerSelector, AMissingFolderIsReportedWithItsPathAndTriedAgain) {
  const std::string missing = Folder.Dir + "нет/";
  Folder.Params().Paths().FAST.SetRealPath(missing);
  // FAIL stands inside the try block so that a call which returns normally is reported. The
  // message carries the configured path, closing slash included.
  try {
    GetFastenerCache();
    FAIL() << "no error";
  } catch (const EFastenerFolderError& e) {
    EXPECT_EQ(std::string(e.what()), "Папка фурнитуры " + missing + " не найдена");
  }
  fs::create_directories(missing);
  test::WriteF3D(missing + "П.f3d", {"П", fdmFace, true});
  TFastenerCache* cache = GetFastenerCache();
  EXPECT_FALSE(cache->NeedUpdate());
  EXPECT_EQ(cache->FreeForm()->List().size(), 1u);
  // The folder is watched now that it exists.
  for (int i = 0; i < 100 && !cache->Notify()->Ready(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(cache->Notify()->Running());
  test::WriteF3D(missing + "Р.f3d", {"Р", fdmFace, true});
  EXPECT_TRUE(WaitStale(Queue, cache));
  EXPECT_EQ(GetFastenerCache()->FreeForm()->List().size(), 2u);
}

TEST(DirThread, FileModeReportsOnlyChangesOfThatFile) {
  TMainThreadQueue queue;
  IMainThreadDispatcher* old = SetMainThreadDispatcher(&queue);
  const fs::path dir = fs::temp_directory_path() / ("orv_dirthread_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "watched.f3d").string();
  TFastenerFolder::WriteBytes(file, "1");
  int events = 0;
  {
    // Watches the folder but reports on one file. The callback arrives through queue, so events
    // changes while the test itself is in ProcessPending and needs no lock.
    TDirThread thread(dir.string(), file, false, DirNotifyFileName | DirNotifyLastWrite | DirNotifySize,
                      [&] { ++events; });
    for (int i = 0; i < 100 && !thread.Ready(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(thread.Running());
    TFastenerFolder::WriteBytes((dir / "other.f3d").string(), "2");
    Settle(queue);
    EXPECT_EQ(events, 0);
    TFastenerFolder::WriteBytes(file, "longer");
    for (int i = 0; i < 40 && events == 0; ++i)
      queue.ProcessPending(50);
    EXPECT_EQ(events, 1);
    fs::remove(file);
    for (int i = 0; i < 40 && events == 1; ++i)
      queue.ProcessPending(50);
    EXPECT_EQ(events, 2);
  }
  // A folder that does not exist: the thread ends at once.
  TDirThread missing((dir / "nothing").string(), "", true, 83, [] {});
  // A watch that cannot be set up must end the thread instead of leaving it running; about a
  // second is allowed for that.
  for (int i = 0; i < 100 && missing.Running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(missing.Running());
  SetMainThreadDispatcher(old);
  fs::remove_all(dir);
}

TEST(DirThread, TheFilterMapsOntoInotifyEvents) {
  // Reading is not among the events for 83, so loading the folder does not make the cache stale by
  // itself. IN_CLOSE_WRITE comes once a writer closes the file, where IN_MODIFY would come during
  // the writing.
  EXPECT_EQ(DirNotifyMask(83),
            uint32_t(IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB));
  EXPECT_EQ(DirNotifyMask(DirNotifyLastAccess), uint32_t(IN_ACCESS));
  EXPECT_EQ(DirNotifyMask(0), 0u);
}

} // namespace
} // namespace orv
