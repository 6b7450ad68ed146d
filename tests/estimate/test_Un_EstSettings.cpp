/*
 * Checks how the estimate options travel between a settings XML file and memory, and how they
 * reach the host's interfaces. A test writes a small XML text, loads or saves it through
 * TOptionEstimate, then reads the getters or has a Python script print the saved file, so that the
 * writer is also judged by a second parser. Two small host objects note the table-block flag and
 * supply fixed paths. Each test works in a directory named after it, so files of one test do not
 * reach another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "estimate/Un_EstSettings.h"
#include "stoverk/Un_BaseHelpers.h"
#include "support/EstimateTestSupport.h"

namespace estimate {
namespace {

using test::PyXml;
using test::ReadText;
using test::WriteText;

// A host's sheet maker that notes what it is told.
class TRecordingSheetMaker : public orv::TRefCountedImpl<orv::ISheetMaker> {
public:
  // Values passed to SetTablesInBlocks, oldest first, so a test can check both what was told and
  // how many times.
  std::vector<bool> Calls;
  bool QueryInterface(const char* iid, void** out) override {
    // The ids are compared as text, because two equal literals need not share an address. Both
    // accepted ids answer with the same ISheetMaker pointer.
    if (std::string(iid) == orv::ISheetMaker::IID || std::string(iid) == orv::IOrvQueryable::IID) {
      // The pointer handed out carries a reference of its own, which the receiver has to release.
      AddRef();
      *out = static_cast<orv::ISheetMaker*>(this);
      return true;
    }
    *out = nullptr;
    return false;
  }
  bool GetTablesInBlocks() override { return !Calls.empty() && Calls.back(); }
  void SetTablesInBlocks(bool value) override { Calls.push_back(value); }
  void NewSheet(const char*, orv::ISpecificSheet** sheet) override { *sheet = nullptr; }
};

// Fills in the estimate and order paths; the other getters leave the caller's string as it was.
class TFixedPaths : public orv::IPathInterface {
public:
  void GetPathB3D(std::string&) override {}
  void GetPathBLF(std::string&) override {}
  void GetPathPRK(std::string&) override {}
  void GetPathRaskr(std::string&) override {}
  void GetPathOrders(std::string& p) override { p = "/orders/"; }
  void GetPathCMT(std::string& p) override { p = "/est/"; }
  void GetPathFRW(std::string&) override {}
  void GetPathTEXTUR(std::string&) override {}
  void GetPathObrAndZag(std::string&) override {}
};

class EstSettings : public ::testing::Test {
protected:
  std::string Dir = orv::test::FreshTestDir(std::string("estimate/settings/") +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Built from Dir, so it must stay declared after it: members are initialised in declaration
  // order.
  std::string File = Dir + "/EstimateSettings.xml";
};

TEST_F(EstSettings, OptionsAreReadInEveryValueFormAndTheSheetMakerIsTold) {
  // The true forms are yes, Y and TRUE, the false ones n and F, which covers both letter cases and
  // both short and full words.
  WriteText(File, "<Settings><Options><Decimal_Price>3</Decimal_Price><Decimal_Count>4</Decimal_Count>"
                  "<Material_Round>yes</Material_Round><Operation_Round>1</Operation_Round>"
                  "<Visible_Corresp>Y</Visible_Corresp><Comment>n</Comment><TableBlock>TRUE</TableBlock>"
                  "<Compare_name>F</Compare_name></Options></Settings>");
  TOptionEstimate o;
  auto maker = orv::MakeIntf<TRecordingSheetMaker>();
  o.SetSheetMaker(orv::TIntf<orv::IOrvQueryable>(maker.Get()));
  maker->AddRef(); // the reference the settings hold
  o.LoadFromXml(File);
  EXPECT_EQ(o.DigitsPrice(), 3);
  EXPECT_EQ(o.DigitsCount(), 4);
  EXPECT_TRUE(o.HasMatAftRound());
  EXPECT_FALSE(o.HasOprAftRound()) << "\"1\" is no Boolean text";
  EXPECT_TRUE(o.NoCorrespMat());
  EXPECT_FALSE(o.HasComment());
  EXPECT_TRUE(o.IsTableBlock());
  EXPECT_FALSE(o.CompareByName());
  // A single entry means that loading passed the flag on exactly once; the size check further down
  // starts from this count.
  EXPECT_EQ(maker->Calls, std::vector<bool>{true});

  o.NullInterface();
  // With the interfaces let go, the setter must not add a second entry to Calls.
  o.SetIsTableBlock(false);
  EXPECT_EQ(maker->Calls.size(), 1u) << "released";
  // No path maker has been set yet, so the path comes back empty instead of failing.
  EXPECT_EQ(o.PathEST(), "");
  o.SetPathMaker(std::make_shared<TFixedPaths>());
  EXPECT_EQ(o.PathEST(), "/est/");
  EXPECT_EQ(o.PathORD(), "/orders/");
}

TEST_F(EstSettings, SavingReplacesOptionsAndKeepsTheOtherChildren) {
  // Options sits between two other children and holds a tag the settings do not write. After
  // saving, Old must be gone, while the neighbours keep their places around Options and the nested
  // TaskName keeps its text.
  WriteText(File, "<Settings><TablesOutForm><T>1</T></TablesOutForm><Options><Old>1</Old></Options>"
                  "<ListCustomTask><CustomTask><TaskName>a</TaskName></CustomTask></ListCustomTask></Settings>");
  TOptionEstimate o;
  o.SetDigitsPrice(5);
  o.SetHasOprAftRound(true);
  o.SetCompareByName(true);
  // Hides the note column; the script finds it as the last material column, with type 12 and state
  // 0.
  o.ColumnsOutMat().SetVisible(TColumnType::ctNote, false);
  o.SaveToXml(File);
  const std::string out = PyXml(File, "print(root.tag, [c.tag for c in root])\n"
                                      "o = root.find('Options')\n"
                                      "print([c.tag for c in o])\n"
                                      "print([o.find(n).text for n in ('Decimal_Price', 'Decimal_Count', "
                                      "'Material_Round', 'Operation_Round', 'Compare_name')])\n"
                                      "print(root.find('ListCustomTask/CustomTask/TaskName').text)\n"
                                      "m = o.find('ColumnsOutMaterial')\n"
                                      "print(len(m), m[-1].find('Type').text, m[-1].find('State').text)");
  // Decimal_Count was never set here, so its default 6 is written, and Material_Round goes out as
  // N in the same way. In the last line, 9 is the number of material columns.
  EXPECT_EQ(out, "Settings ['TablesOutForm', 'Options', 'ListCustomTask']\n"
                 "['Decimal_Price', 'Decimal_Count', 'Material_Round', 'Operation_Round', 'Visible_Corresp', "
                 "'Comment', 'TableBlock', 'Compare_name', 'ColumnsOutMaterial', 'ColumnsOutOperation', "
                 "'ColumnsOutCost']\n"
                 "['5', '6', 'N', 'Y', 'Y']\n"
                 "a\n"
                 "9 12 0\n");

  TOptionEstimate back;
  back.LoadFromXml(File);
  EXPECT_EQ(back.DigitsPrice(), 5);
  EXPECT_TRUE(back.HasOprAftRound());
  EXPECT_TRUE(back.CompareByName());
  EXPECT_FALSE(back.ColumnsOutMat().ItemVisible(TColumnType::ctNote));
}

TEST_F(EstSettings, MissingFilesAndMissingOptionsGiveTheDefaults) {
  TOptionEstimate o;
  // A missing file is no error, unlike a malformed one: the call returns and the defaults stand.
  o.LoadFromXml(Dir + "/none.xml");
  EXPECT_EQ(o.DigitsPrice(), 2);
  EXPECT_EQ(o.DigitsCount(), 6);
  EXPECT_FALSE(o.HasMatAftRound() || o.HasOprAftRound() || o.NoCorrespMat() || o.HasComment() || o.IsTableBlock() ||
               o.CompareByName());
  WriteText(File, "<Settings><Other/></Settings>");
  o.LoadFromXml(File);
  EXPECT_EQ(o.DigitsPrice(), 2);
  EXPECT_EQ(o.DigitsCount(), 6);

  // Saving to a path with no file creates the Settings root as well as Options.
  const std::string made = Dir + "/new.xml";
  o.SaveToXml(made);
  EXPECT_EQ(PyXml(made, "print(root.tag, root.find('Options/Decimal_Count').text)"), "Settings 6\n");
}

// The range is 1 to 10: 300 and 11 come down to 10, 0 and -5 go up to 1, and both ends are kept.
// Text that is no number, such as abc, gives the default 2 and not a limit.
TEST_F(EstSettings, StoredPrecisionsAreKeptInTheWindowsRange) {
  struct Case {
    const char* text;
    int digits;
  };
  for (const Case& c :
       {Case{"300", 10}, Case{"11", 10}, Case{"10", 10}, Case{"1", 1}, Case{"0", 1}, Case{"-5", 1}, Case{"abc", 2}}) {
    WriteText(File,
              std::string("<Settings><Options><Decimal_Price>") + c.text + "</Decimal_Price></Options></Settings>");
    // A fresh object per case, so a value left from the case before cannot pass for the one just
    // read.
    TOptionEstimate o;
    o.LoadFromXml(File);
    EXPECT_EQ(o.DigitsPrice(), c.digits) << c.text;
    EXPECT_NO_THROW(stoverk::FormatRounded(o.DigitsPrice(), 1234.5678)) << c.text;
  }
}

TEST_F(EstSettings, AFileThatIsNoXmlRaisesAndChangesNothing) {
  WriteText(File, "<Settings><Options><Decimal_Price>4</Decimal_Price></Options></Settings>");
  TOptionEstimate o;
  o.LoadFromXml(File);
  // The closing tags of Options and Settings are missing, so parsing fails although a readable 7
  // comes first. The price staying at 4 shows that the 7 was not taken over.
  WriteText(File, "<Settings><Options><Decimal_Price>7</Decimal_Price>");
  EXPECT_THROW(o.LoadFromXml(File), orv::EXmlError);
  EXPECT_EQ(o.DigitsPrice(), 4);
  o.SaveToXml(File);
  EXPECT_EQ(PyXml(File, "print(root.find('Options/Decimal_Price').text)"), "4\n") << "a broken file is written anew";
}

TEST_F(EstSettings, CopyTakesValuesAndColumnsButNotTheInterfaces) {
  TOptionEstimate a;
  a.SetDigitsCount(3);
  a.SetHasComment(true);
  a.SetIsTableBlock(true);
  a.ColumnsOutCost().SetVisible(TColumnType::ctNote, false);
  a.SetPathMaker(std::make_shared<TFixedPaths>());
  auto b = a.CopyCreation();
  EXPECT_EQ(b->DigitsCount(), 3);
  EXPECT_TRUE(b->HasComment());
  EXPECT_TRUE(b->IsTableBlock());
  EXPECT_FALSE(b->ColumnsOutCost().ItemVisible(TColumnType::ctNote));
  EXPECT_EQ(b->PathEST(), "");
  // Showing the column again in the source must not reach the copy, as it would if both shared one
  // column list.
  a.ColumnsOutCost().SetVisible(TColumnType::ctNote, true);
  EXPECT_FALSE(b->ColumnsOutCost().ItemVisible(TColumnType::ctNote));
}

} // namespace
} // namespace estimate
