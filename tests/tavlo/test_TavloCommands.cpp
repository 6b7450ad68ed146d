// The command texts a host hands over, the grid filter they set, the
// hand-over log and the settings file, on the plain state of the window
// with the print action recording the walk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../base/BaseTestSupport.h"
#include "platform/CodePages.h"
#include "tavlo/TavloMain.h"
#include "tavlo/TavloText.h"

namespace orv::tavlo {
namespace {

namespace fs = std::filesystem;

// LoadDataBytes takes the raw bytes of a file, so the UTF-8 literals of this source are first
// turned into the ANSI code page.
std::vector<uint8_t> Ansi(const std::string& utf8) {
  const std::string a = Utf8ToAnsi(utf8);
  return std::vector<uint8_t>(a.begin(), a.end());
}

// Binary mode keeps every "\r" and "\n" as it stands in the file; the log test compares exact line
// ends. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture replaces the three window actions with recorders: each print adds one entry to
// Prints, each requested template its path, each termination one count. The tests feed command
// texts to M and then compare these records.
class TavloCommands : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FDir = fs::path(ORV_TEST_OUTPUT_DIR) / "tavlo_commands" / info->name();
    // Each test has a folder of its own name and clears it first, so a log or settings file left
    // by an earlier run cannot change the result. A folder that is not there yet is no error here.
    fs::remove_all(FDir);
    fs::create_directories(FDir / "exe");
    fs::create_directories(FDir / "appdata");
    // The second folder is passed with a closing "/", the first without.
    // SettingsComeBackAfterARestart builds its second window with the same two strings, so both
    // windows work on the same files.
    M = std::make_unique<TTavloMain>((FDir / "exe").string(), (FDir / "appdata").string() + "/");
    // One print gives one list of N values, one per label. The list is stored even when the walk
    // yields nothing, so Prints.size() counts the prints and not the labels.
    M->OnPrint = [this] {
      std::vector<std::string> labels;
      M->ForEachLabel([&](int32_t r) { labels.push_back(M->Params().ParamByName("N")->GetRecordValue(r)); });
      Prints.push_back(labels);
    };
    // Accepts the path without looking at the disk, so a test can name a template that need not
    // exist.
    M->OnLoadTemplate = [this](const std::string& p) {
      Templates.push_back(p);
      return true;
    };
    M->OnTerminate = [this] { ++Terminations; };
  }
  // Three records: N = A, B, C, with materials and lengths.
  void LoadThree() { M->LoadDataBytes(Ansi("N\tМатериал\tДлина\r\nA\tДСП\t600\r\nB\tМДФ\t0\r\nC\tДВП\t400\r\n")); }
  std::string WriteData(const std::string& name, const std::string& text) {
    const std::string file = (FDir / name).string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before its path is returned. The folder part of the name must already
    // exist.
    std::ofstream(file, std::ios::binary) << Utf8ToAnsi(text);
    return file;
  }
  std::vector<std::string> Visible() {
    std::vector<std::string> n;
    // DisplayRows gives record indexes in display order with the filtered records left out, so the
    // result shows filter and order together.
    for (int32_t r : M->Grid().DisplayRows())
      n.push_back(M->Params().ParamByName("N")->GetRecordValue(r));
    return n;
  }

  fs::path FDir;
  std::unique_ptr<TTavloMain> M;
  std::vector<std::vector<std::string>> Prints;
  std::vector<std::string> Templates;
  int Terminations = 0;
};

using V = std::vector<std::string>;

// Start counts from 1 on the three records. Start 4 lies beyond them and falls back to 0, the
// whole grid; "2,0" and "3,zz" keep their start and run to the end. "/N=2" has no comma and sets
// no range at all, and "2,1;junk" still reads as 2,1.
TEST_F(TavloCommands, RangesAndTheirResetBeyondTheGrid) {
  LoadThree();
  struct TCase {
    const char* Text;
    V Labels;
    int32_t Start;
  } cases[] = {
      {"/N=4,1\r", {"A", "B", "C"}, 0}, {"/N=2,0\r", {"B", "C"}, 2},
      {"/N=2\r", {"A", "B", "C"}, 0},   {"/PRINT_RANGE=1,2\r", {"A", "B"}, 1},
      {"/N=x,y\r", {"A", "B", "C"}, 0}, {"/PRINT_RANGE=2,1;junk\r", {"B"}, 2},
      {"/N=3,zz\r", {"C"}, 3},          {"xx/N=2,1yy\r", {"A", "B", "C"}, 0},
  };
  for (const TCase& c : cases) {
    Prints.clear();
    // The range is state of the window and outlives a command text, so it is cleared before each
    // case; otherwise a case could inherit the start of the one before.
    M->NumStart = M->CountPrint = 0;
    M->ProcessCommandText(c.Text);
    // An ASSERT, because Prints[0] is read next and would be out of bounds if no print had run.
    ASSERT_EQ(Prints.size(), 1u) << c.Text;
    EXPECT_EQ(Prints[0], c.Labels) << c.Text;
    EXPECT_EQ(M->NumStart, c.Start) << c.Text;
  }
}

TEST_F(TavloCommands, ConsecutiveTextsCombine) {
  const std::string data = WriteData("five.tvl", "N\r\nA\r\nB\r\nC\r\nD\r\nE\r\n");
  // One text carries four parameters, each closed by "\r". The print needs the data of the first
  // one: start 3 and count 2 on A to E give C and D.
  M->ProcessCommandText("/DATAFILE=" + data + "\r/SHABLONFILE=/t/label.tv\r/SILENT\r/PRINT_RANGE=3,2\r");
  EXPECT_EQ(M->DataFile(), data);
  EXPECT_EQ(Templates, V{"/t/label.tv"});
  EXPECT_TRUE(M->SilentMode);
  // Each /PRINT_NEXT moves the start on by one and prints a single record, whatever the count of
  // the first range was: from start 3 it goes to 4 (D), then to 5 (E).
  M->ProcessCommandText("/PRINT_NEXT\r");
  M->ProcessCommandText("/PRINT_NEXT\r");
  ASSERT_EQ(Prints.size(), 3u);
  EXPECT_EQ(Prints[0], (V{"C", "D"}));
  EXPECT_EQ(Prints[1], (V{"D"}));
  EXPECT_EQ(Prints[2], (V{"E"}));
  // Beyond the records the print covers the whole grid.
  M->ProcessCommandText("/PRINT_NEXT\r");
  // The start would now be 6 with only five records, so it is set back to 0.
  EXPECT_EQ(M->NumStart, 0);
  EXPECT_EQ(Prints.back(), (V{"A", "B", "C", "D", "E"}));
}

TEST_F(TavloCommands, StopsAtABareNAndEndsAfterTheLastParameter) {
  LoadThree();
  // "/N=" without a value ends the reading at once: /CLOSE behind it is not reached, and the range
  // 1,1 given before it is not printed either.
  M->ProcessCommandText("/PRINT_RANGE=1,1\r/N=\r/CLOSE\r");
  EXPECT_TRUE(Prints.empty());
  EXPECT_EQ(Terminations, 0);
  // Termination is asked while reading; the print still runs at the end.
  M->ProcessCommandText("/SILENT\r/CLOSE\r/PRINT_RANGE=2,1\r");
  EXPECT_EQ(Terminations, 1);
  ASSERT_EQ(Prints.size(), 1u);
  EXPECT_EQ(Prints[0], V{"B"});
  // A rest after the last "\r" is one more parameter, read once.
  M->ProcessCommandText("/STOP");
  // /STOP asks for termination just as /CLOSE does, which takes the counter from 1 to 2.
  EXPECT_EQ(Terminations, 2);
  M->ProcessCommandText("/N=1,1\r/N=3,1");
  // Of two ranges in one text the later one decides the last print: 3,1 gives C, although no "\r"
  // closes it.
  EXPECT_EQ(Prints.back(), V{"C"});
  // Texts without a print switch print nothing.
  Prints.clear();
  M->ProcessCommandText("/START\r/NOMOVE_DATA\r");
  EXPECT_TRUE(Prints.empty());
  EXPECT_EQ(Templates.back(), (FDir / "exe" / "TavliShab.tv").string());
  EXPECT_FALSE(M->MoveData());
}

TEST_F(TavloCommands, JLoadsFromTheProgramFolderOrAFullPathAndGoesSilent) {
  WriteData("exe/bare.tvl", "N\r\nA\r\n");
  // A bare name is looked up in the program folder, not in the current directory of the process;
  // the full path further down is used as it is.
  M->ProcessCommandText("/J=bare.tvl\r");
  EXPECT_EQ(M->DataFile(), (FDir / "exe" / "bare.tvl").string());
  EXPECT_TRUE(M->SilentMode);
  const std::string full = WriteData("full.tvl", "N\r\nB\r\nC\r\n");
  M->ProcessCommandText("/J=" + full + "\r");
  EXPECT_EQ(M->DataFile(), full);
  EXPECT_EQ(M->Grid().RecordCount(), 2);
  // A file that does not exist is ignored.
  M->ProcessCommandText("/DATAFILE=" + (FDir / "none.tvl").string() + "\r");
  EXPECT_EQ(M->DataFile(), full);
}

TEST_F(TavloCommands, FilterGroupsOfAndAndOr) {
  LoadThree();
  // The records are A (ДСП, 600), B (МДФ, 0) and C (ДВП, 400); the filters below are chosen so
  // that each leaves a different set of them.
  M->ProcessCommandText("/FILTER=Материал = ДСП OR Материал = МДФ\r");
  EXPECT_EQ(Visible(), (V{"A", "B"}));
  // The counter follows the filter: it shows the 2 visible records, not the 3 that are loaded.
  EXPECT_EQ(M->RecordsCounterText(), "Всего записей: 2");
  M->ApplyFilterText("Материал = ДСП AND Длина <> 0");
  EXPECT_EQ(Visible(), (V{"A"}));
  M->ApplyFilterText("Длина <> 0");
  EXPECT_EQ(Visible(), (V{"A", "C"}));
  // AND first, then OR: the first condition in the AND group, the others
  // in the OR root.
  M->ApplyFilterText("Материал = ДСП AND Длина = 0 OR N = C");
  // A reference into the grid's own filter, so these checks have to come before the next
  // ApplyFilterText replaces what it refers to.
  const TFilterGroup& root = M->Grid().Filter().Root;
  EXPECT_EQ(root.Op, TFilterOp::foOr);
  ASSERT_EQ(root.Groups.size(), 1u);
  EXPECT_EQ(root.Groups[0].Conditions.size(), 1u);
  EXPECT_EQ(root.Conditions.size(), 2u);
  // The tree reads (Материал = ДСП) or Длина = 0 or N = C, so A passes by its material, B by its
  // length and C by its name. With AND binding its two neighbours only C would be left.
  EXPECT_EQ(Visible(), (V{"A", "B", "C"})) << "not (ДСП and 0) or C";
  // Unknown columns and conditions without a comparison add nothing.
  M->ApplyFilterText("Цвет = синий OR просто текст");
  // With no condition left the filter is empty and shows everything; the filter set before does
  // not stay in force.
  EXPECT_EQ(Visible(), (V{"A", "B", "C"}));
  M->ApplyFilterText("материал = ДСП");
  EXPECT_EQ(Visible(), (V{"A", "B", "C"})) << "column names are compared with their case";
  // The walk prints what the filter leaves.
  M->ApplyFilterText("Материал <> ДСП");
  // Range numbers count the visible rows. A is filtered out, so row 1 is B, and the count of 5
  // ends at the last visible row.
  M->ProcessCommandText("/N=1,5\r");
  EXPECT_EQ(Prints.back(), (V{"B", "C"}));
}

TEST_F(TavloCommands, TheLogKeepsAThousandLinesInTheAnsiCodePage) {
  const std::string log = M->HandOverLogFile();
  // An empty text, or one of only spaces and "\r", is not logged, and the log file is not even
  // created for it.
  M->ProcessCommandText("");
  M->WriteHandOverLog("  \r ");
  EXPECT_FALSE(fs::exists(log));
  M->ProcessCommandText("/DATAFILE=Щит.tvl\r");
  const std::string first = ReadAll(log);
  // The closing "\r" of the command text is kept in the entry and the line's own "\r\n" follows
  // it, hence "\r\r\n".
  EXPECT_EQ(first, Utf8ToAnsi(TodayShortDate() + "  /DATAFILE=Щит.tvl\r\r\n"));
  fs::remove(log);
  // With 1001 entries the limit of 1000 is passed by one: the oldest line goes and the log begins
  // with entry 2.
  for (int i = 1; i <= 1001; ++i)
    M->WriteHandOverLog("entry " + std::to_string(i));
  const std::vector<std::string> lines = SplitLines(ReadAll(log));
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front(), TodayShortDate() + "  entry 2");
  EXPECT_EQ(lines.back(), TodayShortDate() + "  entry 1001");
}

TEST_F(TavloCommands, SettingsComeBackAfterARestart) {
  M->Params().SetConstantParamAsText("Цех=Сборка\r\n");
  auto c = std::make_unique<TComplexParam>("Штрих");
  c->ParamList() = {"Цех=8", "N=3"};
  c->SetReplaceChar(U'_');
  c->SetAddChar(U'0');
  c->SetIsReplaceBadChar(true);
  M->Params().AddParam(std::move(c));
  // A value other than the default: a window without usable settings has ScaleIndex 2, so a 4 can
  // only come from the file.
  M->Design().ScaleIndex = 4;
  M->Design().Width = 900;
  M->Design().ExportCSVSetting = "/t/csv.xml";
  M->WriteSettings();
  // A second window on the same folders plays the restart. It shares nothing with M but the file,
  // so WriteSettings has to run before it reads.
  TTavloMain back((FDir / "exe").string(), (FDir / "appdata").string() + "/");
  back.ReadSettings();
  ASSERT_EQ(back.Params().ConstantList().size(), 1u);
  EXPECT_EQ(back.Params().ParamByName("Цех")->GetValue(), "Сборка");
  ASSERT_EQ(back.Params().ComplexList().size(), 1u);
  const TComplexParam* b = back.Params().ComplexList()[0];
  EXPECT_EQ(b->ReplaceChar(), U'_');
  EXPECT_EQ(b->AddChar(), U'0');
  EXPECT_FALSE(b->IsReplaceBadChar()) << "not part of the settings form";
  EXPECT_EQ(b->ParamList(), (V{"Цех=8", "N=3"}));
  EXPECT_EQ(back.Design().ScaleIndex, 4);
  // Never set in this test; it shows that an untouched setting survives the round trip too.
  EXPECT_EQ(back.Design().GridStepIndex, 2);
  EXPECT_EQ(back.Design().Width, 900);
  EXPECT_EQ(back.Design().ExportCSVSetting, "/t/csv.xml");
  // The constant column is hidden, the composite's visible.
  const TGridColumn* cc = back.Grid().FindColumnByCaption("Цех");
  ASSERT_TRUE(cc);
  EXPECT_FALSE(cc->Visible);
  EXPECT_EQ(cc->Width, 18);
  const TGridColumn* bc = back.Grid().FindColumnByCaption("Штрих");
  ASSERT_TRUE(bc);
  EXPECT_TRUE(bc->Visible);
  EXPECT_EQ(bc->Width, 66);
  // No data is loaded: the count is made of the constant, the composite and the one parameter that
  // even an empty window counts.
  EXPECT_EQ(back.ParamsCounterText(), "Всего параметров: 3");
}

TEST_F(TavloCommands, AMalformedSettingsFileIsKeptAsBakWithAMessage) {
  const std::string file = M->SettingsFile();
  // The text breaks off inside a closing tag, after a complete constant, so there is something
  // that a lenient reader could pick up.
  std::ofstream(file, std::ios::binary) << "<Documents><ConstantParams>Цех=Сборка</Consta";
  // Has to exist before ReadSettings runs, since it records the message shown there.
  orv::test::TScriptedPresenter presenter;
  M->ReadSettings();
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(fs::exists(file + ".bak"));
  EXPECT_EQ(ReadAll(file + ".bak"), "<Documents><ConstantParams>Цех=Сборка</Consta");
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_NE(presenter.Shown[0].pszContent.find("TavloSettings.xml.bak"), std::string::npos);
  // Nothing is taken over from the readable beginning: Цех stands before the break, yet the list
  // stays empty and the design keeps its defaults.
  EXPECT_TRUE(M->Params().ConstantList().empty());
  EXPECT_EQ(M->Design().ScaleIndex, 2);
  // The next save writes the defaults beside the kept file.
  M->WriteSettings();
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(fs::exists(file + ".bak"));
}

// A leading space, a sign and "$" for hexadecimal are accepted; a trailing space, a letter or a
// lone sign gives the default. So does a number outside 32 bits: 2147483648 is one too large,
// while -2147483648 still fits. The default -99 is not the value of any valid case, so the two
// outcomes cannot be confused.
TEST(TavloText, IntegersAsTheRunTimeReadsThem) {
  struct TCase {
    const char* Text;
    int32_t Want;
  } cases[] = {{"12", 12},          {" 7", 7},
               {"-3", -3},          {"+4", 4},
               {"$1F", 31},         {"", -99},
               {"7 ", -99},         {"1a", -99},
               {"-", -99},          {"2147483647", 2147483647},
               {"2147483648", -99}, {"-2147483648", INT32_MIN},
               {"99999999999", -99}};
  for (const TCase& c : cases)
    EXPECT_EQ(StrToIntDef(c.Text, -99), c.Want) << c.Text;
}

} // namespace
} // namespace orv::tavlo
