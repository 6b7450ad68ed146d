/*
 * Checks the XML store that keeps action settings and named string lists between sessions. Each
 * action's settings live in an element named after its class, and each list in an element of its
 * own name, all under the root ActionData. A store built with a file name loads that file at once
 * and saves to it when destroyed, which is why many tests put the store in an inner block and look
 * at the file afterwards. Problems are reported through dialogs, which a scripted presenter
 * records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../base/BaseTestSupport.h"
#include "../support/FileTestSupport.h"
#include "ActionTestSupport.h"
#include "view3d/ActionDataStorage.h"
#include "view3d/FrameActionMng.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// An action whose settings are one value, or nothing when it is empty.
class TSettingsAction : public TBaseAction {
  ORV_ACTION_CLASS(TSettingsAction)

public:
  using TBaseAction::TBaseAction;
  std::string Value;
  void SaveSettings(TXmlNode node) override {
    if (!Value.empty()) node.WriteString("Value", Value);
  }
  void LoadSettings(TXmlNode node) override { Value = node.ReadString("Value"); }
};

std::string ReadText(const std::string& path) {
  // Binary mode keeps the bytes as they are, so a damaged file can be compared exactly.
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ActionDataStorageTest : public ::testing::Test {
protected:
  // A folder of the test's own: ctest runs the tests side by side.
  void SetUp() override {
    Dir = test::FreshTestDir(std::string("ActionDataStorage/") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    File = Dir + "/ActionData.xml";
  }
  std::string Dir;
  std::string File;
  test::TFakeActionControl Control;
  // Takes the address of a member of Control, so Control has to be declared, and thus constructed,
  // first.
  TActionOptions Options{&Control.DSObj};
};

TEST_F(ActionDataStorageTest, MissingFileGivesAnEmptyStore) {
  test::TScriptedPresenter dialogs;
  TActionDataStorage store(File);
  EXPECT_EQ(store.GetRootNode().Name(), "ActionData");
  EXPECT_EQ(store.GetRootNode().NodeCount(), 0);
  // A missing file is an ordinary first start: no failure flag and no dialog.
  EXPECT_FALSE(store.LoadFailed());
  EXPECT_TRUE(dialogs.Shown.empty());
}

TEST_F(ActionDataStorageTest, ForeignRootIsRenamedAndKeepsItsChildren) {
  WriteText(File, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Settings><TSettingsAction><Value>7</Value>"
                  "</TSettingsAction><Names>b\na</Names></Settings>");
  TActionDataStorage store;
  store.LoadFromFile(File);
  EXPECT_FALSE(store.LoadFailed());
  TXmlNode root = store.GetRootNode();
  EXPECT_EQ(root.Name(), "ActionData");
  ASSERT_EQ(root.NodeCount(), 2);
  EXPECT_EQ(root.Nodes(0).Name(), "TSettingsAction");
  EXPECT_EQ(root.Nodes(1).Name(), "Names");

  // The new action starts with an empty Value, so the 7 checked below can only come from the
  // renamed root's child.
  TBaseAction* action = TSettingsAction::Class().Create(&Control, nullptr, &Options, nullptr);
  store.LoadAction(action);
  EXPECT_EQ(static_cast<TSettingsAction*>(action)->Value, "7");
  TBaseAction::Free(action);
}

TEST_F(ActionDataStorageTest, ActionWithoutSettingsLeavesNoElement) {
  TActionDataStorage store;
  auto* action = static_cast<TSettingsAction*>(TSettingsAction::Class().Create(&Control, nullptr, &Options, nullptr));
  store.SaveAction(action);
  // A node that does not exist tests as false, so this proves that saving an empty action left
  // nothing behind.
  EXPECT_FALSE(store.NodeByName("TSettingsAction", false));
  action->Value = "x";
  store.SaveAction(action);
  ASSERT_TRUE(store.NodeByName("TSettingsAction", false));
  EXPECT_EQ(store.NodeByName("TSettingsAction", false).ReadString("Value"), "x");
  // Saving again replaces the content; clearing the value removes the
  // element again.
  action->Value.clear();
  store.SaveAction(action);
  EXPECT_FALSE(store.NodeByName("TSettingsAction", false));
  TBaseAction::Free(action);
}

TEST_F(ActionDataStorageTest, NamedListKeepsOneOfEachLineSortedInTheFile) {
  {
    TActionDataStorage store(File);
    TActionDataStorageList* list = store.GetStringList("RecentNames");
    // The same name returns the same list object, and names differ by case, as XML element names
    // do.
    EXPECT_EQ(store.GetStringList("RecentNames"), list);
    EXPECT_NE(store.GetStringList("recentnames"), list);
    list->Add("Полка");
    list->Add("Дверь");
    list->Add("Полка");
    // Three adds, but the second \"Полка\" is dropped.
    EXPECT_EQ(list->Count(), 2);
    store.SaveToFile(File);
    // Saving is what puts the list into its element, as lines joined by a line feed. The lines
    // come out sorted, \"Дверь\" before \"Полка\", although they were added the other way round.
    EXPECT_EQ(store.NodeByName("RecentNames", false).ValueAsString(), "Дверь\nПолка");
  }
  const std::string text = ReadText(File);
  EXPECT_NE(text.find("\n  <RecentNames>"), std::string::npos) << text; // readable form
  TActionDataStorage again(File);
  TActionDataStorageList* list = again.GetStringList("RecentNames");
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Strings(0), "Дверь");
  EXPECT_EQ(list->Strings(1), "Полка");
}

// An unreadable settings file is kept: the user is told once, and the
// settings of the session go to a new file only after the old one has been
// moved aside.
TEST_F(ActionDataStorageTest, UnreadableFileIsNeverSavedOver) {
  // Breaks off inside a closing tag, so the text cannot be parsed although its beginning looks
  // right.
  const std::string damaged = "<?xml version=\"1.0\"?><ActionData><TSettingsAction><Value>7</Val";
  WriteText(File, damaged);
  test::TScriptedPresenter dialogs;
  {
    TActionDataStorage store(File);
    EXPECT_TRUE(store.LoadFailed());
    EXPECT_EQ(store.GetRootNode().Name(), "ActionData");
    EXPECT_EQ(store.GetRootNode().NodeCount(), 0);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_NE(dialogs.Shown[0].pszContent.find(File), std::string::npos);
    // Adding to a list changes only memory; the damaged file stays in place until the store is
    // destroyed at the end of this block.
    store.GetStringList("Names")->Add("new");
    EXPECT_EQ(ReadText(File), damaged);
  }
  // Still one dialog: moving the old file to .bak and writing the new one succeeded, so there was
  // nothing more to tell.
  EXPECT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_EQ(ReadText(File + ".bak"), damaged);
  TActionDataStorage reread(File);
  EXPECT_FALSE(reread.LoadFailed());
  EXPECT_EQ(reread.GetStringList("Names")->Text(), "new");
}

TEST_F(ActionDataStorageTest, UnreadableFileStaysWhenItCannotBeMovedAside) {
  WriteText(File, "not xml at all");
  // A folder in the backup's place makes the move fail.
  fs::create_directories(File + ".bak/keep");
  test::TScriptedPresenter dialogs;
  {
    TActionDataStorage store(File);
    // This entry is given up: with no backup possible, keeping the unreadable file counts for more
    // than the settings of the session.
    store.GetStringList("Names")->Add("lost");
  }
  EXPECT_EQ(ReadText(File), "not xml at all");
  EXPECT_EQ(dialogs.Shown.size(), 2u); // the failed load and the kept file
}

TEST_F(ActionDataStorageTest, FailedSaveAtTheEndIsReported) {
  test::TScriptedPresenter dialogs;
  // The parent folder does not exist. Loading treats that as a missing file and stays silent, so
  // the single dialog comes from the save in the destructor.
  const std::string unreachable = Dir + "/no such folder/ActionData.xml";
  { TActionDataStorage store(unreachable); }
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_NE(dialogs.Shown[0].pszContent.find(unreachable), std::string::npos);
}

TEST_F(ActionDataStorageTest, SavesGoThroughATemporaryFile) {
  WriteText(File, "<ActionData><Old>1</Old></ActionData>");
  TActionDataStorage store(File);
  store.GetStringList("Names")->Add("n");
  ASSERT_TRUE(store.Save());
  EXPECT_NE(ReadText(File).find("<Names>n</Names>"), std::string::npos);
  // Content the session never touched has to survive the rewrite next to the new list.
  EXPECT_NE(ReadText(File).find("<Old>1</Old>"), std::string::npos);
  // After a successful save no temporary file may be left beside the real one.
  for (const auto& entry : fs::directory_iterator(Dir))
    EXPECT_EQ(entry.path().filename().string().find(".saving"), std::string::npos) << entry.path();
}

} // namespace
} // namespace orv
