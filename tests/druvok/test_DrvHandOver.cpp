// The parameter forms of a hand-over on a recording opener, the "/T" list
// file and which listed files may be deleted.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "druvok/DrvHandOver.h"
#include "platform/CodePages.h"

namespace orv::druvok {
namespace {

namespace fs = std::filesystem;

// One call to OpenFile with its arguments. The defaulted comparison covers all three fields, which
// lets a test compare a whole sequence of calls at once.
struct TOpened {
  std::string File, Name;
  bool AllAtOnce;
  bool operator==(const TOpened&) const = default;
};

// Found by GoogleTest through the argument's namespace, so a failed comparison prints the calls
// readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const TOpened& o) {
  return os << "{" << o.File << ", " << o.Name << ", " << o.AllAtOnce << "}";
}

// Takes the place of the real opener: it notes which files were requested and counts the other
// calls, without opening anything. Answer is false by default, so a test that wants the sheets
// arranged has to set it.
class TRecordingHost : public IDrvHandOverHost {
public:
  std::vector<TOpened> Opened;
  std::vector<std::string> Unreadable; // files the opener fails on
  int Asked = 0, Arranged = 0, Rebuilt = 0, Refreshed = 0;
  bool Answer = false;

  bool OpenFile(const std::string& file, const std::string& name, bool allAtOnce) override {
    // Recorded before the outcome is decided, so files that fail to open appear in Opened too.
    Opened.push_back({file, name, allAtOnce});
    for (const std::string& u : Unreadable)
      if (u == file) return false;
    return true;
  }
  bool AskEachOnSheet() override {
    ++Asked;
    return Answer;
  }
  void ArrangeEachOnSheet(bool) override { ++Arranged; }
  void RebuildGrid() override { ++Rebuilt; }
  void RefreshCommands() override { ++Refreshed; }
};

// A temporary folder standing for the system's one, a private folder of
// this user under it, and a folder of the user's own documents.
class DrvHandOverTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A writable array is needed because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/drvhandover-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    FTemp = pattern;
    FPrivate = FTemp / "print-1";
    fs::create_directories(FPrivate);
    // Sets the mode explicitly, whatever the process's umask is, since sheets in a folder that
    // others may write must not be deleted.
    fs::permissions(FPrivate, fs::perms::owner_all, fs::perm_options::replace);
    // Two levels below FTemp. Lists in FTemp or directly in print-1 may lead to deletion, lists in
    // this folder may not.
    FDocs = FTemp / "home" / "docs";
    fs::create_directories(FDocs);
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed clean-up cannot abort the test
    // run.
    std::error_code ec;
    fs::remove_all(FTemp, ec);
  }
  static std::string Touch(const fs::path& p) {
    // The temporary stream is closed at the end of the statement, so the file is complete when its
    // path is returned.
    std::ofstream(p) << "sheet";
    return p.string();
  }
  static std::string WriteList(const fs::path& p, const std::string& text) {
    // Binary mode, because the tests choose the line ends themselves.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // Relative parameters are resolved against folder, and FTemp is handed in as the system's
  // temporary folder. FHost keeps adding up over several calls until a test replaces it.
  TDrvHandOverResult Receive(const std::vector<std::string>& params, const fs::path& folder) {
    return ReceiveHandOver(params, folder.string(), FHost, FTemp.string());
  }

  fs::path FTemp, FPrivate, FDocs;
  TRecordingHost FHost;
};

TEST_F(DrvHandOverTest, TheParameterForms) {
  Touch(FDocs / "plan.ldw");
  Touch(FDocs / "b.ldw");
  Touch(FDocs / "c.ldw");
  const std::string plan = (FDocs / "plan.ldw").string(), b = (FDocs / "b.ldw").string(),
                    c = (FDocs / "c.ldw").string();
  struct TCase {
    const char* What;
    std::vector<std::string> Params;
    std::vector<TOpened> Opened;
    int Asked;
  };
  // A second parameter is the sheet's name unless it is exactly /R, which opens all at once. If it
  // also names an existing file, it does both: b.ldw is opened under the name c.ldw, then c.ldw
  // itself is opened, and with two files the question is asked once.
  const TCase cases[] = {
      {"nothing", {}, {}, 0},
      {"one file", {"plan.ldw"}, {{plan, "", false}}, 0},
      {"a file and a name", {"plan.ldw", "Шкаф 1"}, {{plan, "Шкаф 1", false}}, 0},
      {"a file and /R", {"b.ldw", "/R"}, {{b, "", true}}, 0},
      {"a switch is case-sensitive", {"b.ldw", "/r"}, {{b, "/r", false}}, 0},
      {"a file and an existing file", {"b.ldw", "c.ldw"}, {{b, "c.ldw", false}, {c, "", false}}, 1},
      {"a missing file", {"missing.ldw"}, {}, 0},
      {"*.esk", {"*.esk"}, {}, 0},
      {"an absolute path", {plan}, {{plan, "", false}}, 0},
  };
  for (const TCase& k : cases) {
    FHost = TRecordingHost();
    Receive(k.Params, FDocs);
    EXPECT_EQ(FHost.Opened, k.Opened) << k.What;
    EXPECT_EQ(FHost.Asked, k.Asked) << k.What;
    // The commands are refreshed exactly once per hand-over, even when nothing was opened.
    EXPECT_EQ(FHost.Refreshed, 1) << k.What;
  }
}

TEST_F(DrvHandOverTest, ARMissingFileStillGoesToTheOpeningRoadWhichReportsIt) {
  // Without /R a missing file is dropped before the opener is called; with /R the opener receives
  // it anyway.
  Receive({"gone.ldw", "/R"}, FDocs);
  ASSERT_EQ(FHost.Opened.size(), 1u);
  EXPECT_EQ(FHost.Opened[0], (TOpened{(FDocs / "gone.ldw").string(), "", true}));
  EXPECT_EQ(FHost.Rebuilt + FHost.Arranged, 0);
}

TEST_F(DrvHandOverTest, StartParamsTakeTheFirstFileAndTheKeyOnlyOfExactlyTwo) {
  TDrvStartParams p = CaptureStartParams({"plan.ldw", "/T"}, "/work");
  EXPECT_EQ(p.ParamFile, "/work/plan.ldw");
  EXPECT_EQ(p.ParamKey, "/T");
  EXPECT_EQ(p.FilterIndex, 0);
  // With three parameters the second is not taken as a key, so the key stays empty.
  p = CaptureStartParams({"a.ldw", "b", "c"}, "/work");
  EXPECT_EQ(p.ParamKey, "");
  // A mask is no file to open: it leaves the file empty and selects a filter instead.
  p = CaptureStartParams({"*.esk"}, "/work");
  EXPECT_EQ(p.ParamFile, "");
  EXPECT_EQ(p.FilterIndex, 7);
  p = CaptureStartParams({}, "/work");
  EXPECT_EQ(p.ParamFile, "");
}

TEST_F(DrvHandOverTest, APrintListOpensItsFilesAsksOnceAndDeletesOnlyTheReadTemporarySheets) {
  const std::string f1 = Touch(FPrivate / "OrvelPrintFile1.ldw");
  const std::string f2 = Touch(FPrivate / "OrvelPrintFile2.ldw");
  const std::string f3 = (FPrivate / "OrvelPrintFile3.ldw").string(); // missing
  const std::string f4 = Touch(FPrivate / "OrvelPrintFile4.ldw");     // not readable as a sheet
  const std::string plan = Touch(FDocs / "plan.ldw");
  const std::string list = WriteList(FPrivate / "OrvelPrintFiles.txt",
                                     f1 + "\r\n" + f2 + "\r\n" + f3 + "\r\n" + f4 + "\r\n" + plan + "\r\n");
  // This file exists and has a temporary sheet's name, but opening it fails, so it must be kept:
  // its contents have not been taken over.
  FHost.Unreadable = {f4};
  FHost.Answer = true;
  const TDrvHandOverResult r = Receive({list, "/T"}, FDocs);
  EXPECT_EQ(FHost.Asked, 1);
  EXPECT_EQ(FHost.Arranged, 1);
  EXPECT_EQ(FHost.Rebuilt, 0);
  // Files of the list take their paths as names, not the switch.
  EXPECT_EQ(FHost.Opened, (std::vector<TOpened>{{f1, "", false}, {f2, "", false}, {f4, "", false}, {plan, "", false}}));
  // Deletion needs both a successful opening and a temporary sheet's name and place; plan.ldw was
  // opened too, but is the user's document.
  EXPECT_EQ(r.Deleted, (std::vector<std::string>{f1, f2}));
  EXPECT_FALSE(fs::exists(f1));
  EXPECT_FALSE(fs::exists(f2));
  EXPECT_TRUE(fs::exists(f4));
  EXPECT_TRUE(fs::exists(plan));
  EXPECT_TRUE(fs::exists(list));
}

TEST_F(DrvHandOverTest, AListAnsweredNoRebuildsTheGridAndAMissingListOpensNothing) {
  const std::string f1 = Touch(FPrivate / "OrvelPrintFile1.ldw");
  const std::string f2 = Touch(FPrivate / "OrvelPrintFile2.ldw");
  // The last line has no line end and must still count as a file.
  const std::string list = WriteList(FPrivate / "OrvelPrintFiles.txt", f1 + "\n" + f2);
  Receive({list, "/T"}, FDocs);
  EXPECT_EQ(FHost.Asked, 1);
  EXPECT_EQ(FHost.Rebuilt, 1);
  EXPECT_EQ(FHost.Opened.size(), 2u);

  // Starts a new count, so the zeros below belong to the missing list alone.
  FHost = TRecordingHost();
  Receive({(FPrivate / "none.txt").string(), "/T"}, FDocs);
  EXPECT_TRUE(FHost.Opened.empty());
  EXPECT_EQ(FHost.Asked, 0);
}

TEST_F(DrvHandOverTest, OnlyTemporarySheetsBesideTheListInTheTemporaryFolderMayBeDeleted) {
  // The lists are empty on purpose: the answer depends on where list and file lie, not on what the
  // list says.
  const std::string list = WriteList(FPrivate / "OrvelPrintFiles.txt", "");
  const std::string tempList = WriteList(FTemp / "OrvelPrintFiles.txt", "");
  const std::string docsList = WriteList(FDocs / "OrvelPrintFiles.txt", "");
  const std::string own = Touch(FDocs / "OrvelPrintFile1.ldw");
  const fs::path open = FTemp / "open";
  fs::create_directories(open);
  // Replaces the mode, as the umask would normally have removed the write right for others.
  fs::permissions(open, fs::perms::all, fs::perm_options::replace);
  const std::string openList = WriteList(open / "OrvelPrintFiles.txt", "");
  const std::string inOpen = Touch(open / "OrvelPrintFile1.ldw");
  const fs::path link = FPrivate / "OrvelPrintFile9.ldw";
  // The link has a fitting name and lies beside the list, so its being a link is the one thing
  // that can refuse it.
  fs::create_symlink(own, link);
  struct TCase {
    std::string File, List;
    bool May;
  };
  // File numbers start at 1, so 0 is refused. The last case reaches the first case's file through
  // a detour over "..", which must be resolved before the folders are compared.
  const TCase cases[] = {
      {Touch(FPrivate / "OrvelPrintFile1.ldw"), list, true},
      {Touch(FPrivate / "OrvelPrintFile12.ldw"), list, true},
      {Touch(FTemp / "OrvelPrintFile2.ldw"), tempList, true},
      {Touch(FPrivate / "plan.ldw"), list, false},
      {Touch(FPrivate / "OrvelPrintFile0.ldw"), list, false},
      {Touch(FPrivate / "OrvelPrintFile1.frw"), list, false},
      {own, list, false},                                         // beside another list
      {own, docsList, false},                                     // a list outside the temporary folder
      {inOpen, openList, false},                                  // a folder others may write
      {link.string(), list, false},                               // a link, whatever it points at
      {(FPrivate / "OrvelPrintFile7.ldw").string(), list, false}, // missing
      {(FPrivate / ".." / "print-1" / "OrvelPrintFile1.ldw").string(), list, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MayDeleteListedFile(c.File, c.List, FTemp.string()), c.May) << c.File << " of " << c.List;
}

TEST(DrvPrintList, ReadsCrLfOrLfLinesInUtf8OrWindows1251) {
  auto parse = [](const std::string& s) { return ParsePrintList(std::vector<uint8_t>(s.begin(), s.end())); };
  using V = std::vector<std::string>;
  EXPECT_EQ(parse("a.ldw\r\nb.ldw\r\n"), (V{"a.ldw", "b.ldw"}));
  EXPECT_EQ(parse("a.ldw\nb.ldw"), (V{"a.ldw", "b.ldw"}));
  EXPECT_EQ(parse("a.ldw\n\nb.ldw\n"), (V{"a.ldw", "", "b.ldw"}));
  // A lone CR ends a line as well: CR CR LF is two line ends and yields an empty entry, and b and
  // c are separated by the CR alone.
  EXPECT_EQ(parse("a.ldw\r\r\nb.ldw\rc.ldw"), (V{"a.ldw", "", "b.ldw", "c.ldw"}));
  // The byte order mark is dropped and does not become part of the first path.
  EXPECT_EQ(parse("\xEF\xBB\xBF/tmp/Шкаф.ldw\r\n"), (V{"/tmp/Шкаф.ldw"}));
  // The Cyrillic letters in Windows-1251 do not form valid UTF-8 here, which is how the two
  // encodings can be told apart without a mark.
  EXPECT_EQ(parse(Utf8ToAnsi("/tmp/Шкаф.ldw\r\n/tmp/Стол.ldw")), (V{"/tmp/Шкаф.ldw", "/tmp/Стол.ldw"}));
  EXPECT_EQ(parse(""), V{});
}

TEST(DrvPrintList, TemporarySheetNames) {
  for (const char* yes : {"OrvelPrintFile1.ldw", "OrvelPrintFile10.ldw", "OrvelPrintFile987.ldw"})
    EXPECT_TRUE(IsPrintFileName(yes)) << yes;
  // The whole name has to match, in exact case, with a number that has no leading zero. The list's
  // own name differs from a sheet's by little more than an s and must not pass.
  for (const char* no :
       {"OrvelPrintFile.ldw", "OrvelPrintFile0.ldw", "OrvelPrintFile01.ldw", "OrvelPrintFile1.LDW",
        "orvelprintfile1.ldw", "OrvelPrintFile1a.ldw", "OrvelPrintFile1.ldw.bak", "OrvelPrintFiles.txt"})
    EXPECT_FALSE(IsPrintFileName(no)) << no;
}

} // namespace
} // namespace orv::druvok
