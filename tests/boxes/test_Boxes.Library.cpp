/*
 * Saves drawer libraries to files, loads them back and compares the results, and pins the rules
 * for names, kinds and the active index. The fixture gives a file test its own temporary
 * directory, and small helpers reduce nodes, libraries and drawers to strings so that whole states
 * compare in one expectation. A typical test fills a TBoxesLibrary in memory or writes a document
 * by hand, loads the file into a second library and checks count, names, active index and the
 * changed flag. Later tests cover refused files, the importer for the older extension and a save
 * that fails part of the way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Classes.h"
#include "formats/XBSFormat.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ChildNames(const TXBSNode* node) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < node->Count(); ++i)
    names.push_back(node->Nodes(i)->Name());
  return names;
}

std::vector<std::string> Names(const TBoxesLibrary& lib) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < lib.Count(); ++i)
    names.push_back(lib.Items(i).FName);
  return names;
}

// Two drawers have equal images when SaveTo writes the same content for both, so a round trip can
// be checked without listing the fields of a kind.
std::string Image(const TBoxParamsCustom& box) {
  TXBSDoc doc;
  box.SaveTo(&doc);
  return doc.DataString();
}

class LibraryFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The running test's name is part of the path, so tests of this fixture do not share files.
    // Clearing the directory first matters after a run that stopped before TearDown; remove_all
    // accepts a directory that does not exist.
    FDir = fs::temp_directory_path() /
           ("orv_library_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  std::string Path(const std::string& name) const { return (FDir / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the caller loads the file. Binary mode keeps line ends as given.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path FDir;
};

TEST_F(LibraryFiles, AllFourKindsReadBackEqualFromAnUncompressedDocument) {
  TBoxesLibrary lib;
  const char* kinds[] = {"StandartBox", "SysBox", "KorobBox", "BoardBox"};
  for (int i = 0; i < 4; ++i) {
    // Inserting at Count() appends. The names b0 to b3 are already in sorted order, so the sort
    // done on saving leaves the Korob drawer at index 2.
    TBoxParamsCustom& box = lib.InsertBox(lib.Count(), TBoxesLibrary::GetNodeBoxClass(kinds[i]));
    box.FName = std::string("b") + char('0' + i);
  }
  // InsertBox sets this height to its default of 100, so 77 can only come back if the value was
  // really stored and read.
  dynamic_cast<TBoxParamsKorob&>(lib.Items(2)).FSideHeight = 77;
  lib.SaveToFile(Path("lib.bbb"));

  TXBSDoc doc;
  doc.LoadFromFile(Path("lib.bbb"));
  EXPECT_FALSE(doc.Compress());
  EXPECT_EQ(doc.Name(), "BoxesLibrary");
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"StandartBox", "SysBox", "KorobBox", "BoardBox"}));

  TBoxesLibrary read;
  // Set before loading, so that the check below shows the load clearing the flag.
  read.SetIsChanged(true);
  ASSERT_TRUE(read.LoadFromFile(Path("lib.bbb")));
  EXPECT_FALSE(read.IsChanged());
  ASSERT_EQ(read.Count(), 4);
  EXPECT_DOUBLE_EQ(dynamic_cast<TBoxParamsKorob&>(read.Items(2)).FSideHeight, 77);
  // Saved again and read again, every drawer keeps every stored value.
  read.SaveToFile(Path("again.bbb"));
  TBoxesLibrary again;
  ASSERT_TRUE(again.LoadFromFile(Path("again.bbb")));
  ASSERT_EQ(again.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(TBoxesLibrary::GetBoxNodeName(read.Items(i)), kinds[i]);
    EXPECT_EQ(read.Items(i).FName, lib.Items(i).FName);
    EXPECT_EQ(Image(again.Items(i)), Image(read.Items(i))) << kinds[i];
  }
  EXPECT_EQ(read.GetActiveIndex(), 0);
}

// Saving sorts the library in memory as well as the file. By code unit "Z" (0x5A) precedes "a"
// (0x61), both precede the Cyrillic letters, and "Полка" precedes "Полка1" as its prefix. The
// active drawer "ящик" starts at index 0 and ends at 4, and the stored index must be the one after
// sorting.
TEST_F(LibraryFiles, DrawersAreSortedByUtf16CodeUnitsAndTheActiveOneFollows) {
  TBoxesLibrary lib;
  for (const char* name : {"ящик", "Zeta", "Полка", "alpha", "Полка1"})
    lib.NewStandartBox().FName = name;
  lib.SetActiveIndex(0);
  lib.SaveToFile(Path("s.bbb"));
  const std::vector<std::string> sorted{"Zeta", "alpha", "Полка", "Полка1", "ящик"};
  EXPECT_EQ(Names(lib), sorted);
  EXPECT_EQ(lib.GetActiveIndex(), 4);

  TXBSDoc doc;
  doc.LoadFromFile(Path("s.bbb"));
  ASSERT_NE(doc.FindNode("ActiveIndex"), nullptr);
  EXPECT_EQ(doc.FindNode("ActiveIndex")->AsInteger(), 4);

  TBoxesLibrary read;
  ASSERT_TRUE(read.LoadFromFile(Path("s.bbb")));
  EXPECT_EQ(Names(read), sorted);
  ASSERT_NE(read.GetActiveItem(), nullptr);
  EXPECT_EQ(read.GetActiveItem()->FName, "ящик");
}

// With the first drawer active no ActiveIndex node is written, so the children are just the two
// drawers. After loading an empty library the raw index is -1 while GetActiveIndex answers 0, so a
// 0 does not prove that a drawer exists; GetActiveItem must be checked for null.
TEST_F(LibraryFiles, FirstActiveIsNotWrittenAndAnEmptyLibraryHasNoChildren) {
  TBoxesLibrary lib;
  lib.NewBoardBox().FName = "a";
  lib.NewBoardBox().FName = "b";
  TXBSDoc doc("BoxesLibrary");
  lib.SaveToRoot(&doc);
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"BoardBox", "BoardBox"}));

  TBoxesLibrary empty;
  empty.SaveToFile(Path("e.bbb"));
  TXBSDoc e;
  e.LoadFromFile(Path("e.bbb"));
  EXPECT_EQ(e.Count(), 0);
  TBoxesLibrary read;
  ASSERT_TRUE(read.LoadFromFile(Path("e.bbb")));
  EXPECT_EQ(read.ActiveIndexValue(), -1);
  EXPECT_EQ(read.GetActiveItem(), nullptr);
  EXPECT_EQ(read.GetActiveIndex(), 0);
}

// The plain name is tried first, then 1, 2 and so on until one is free. In the first case the
// plain name, 1 and 2 are taken in differing case, which gives 3; in the second only 1 is taken,
// so the plain name is still free.
TEST(BoxesLibrary, InsertBoxGivesAUniqueNameWithoutRegardToCase) {
  struct Case {
    std::vector<std::string> present;
    std::string expected;
  } cases[] = {
      {{"новый ящик", "Новый ящик1", "НОВЫЙ ЯЩИК2"}, "Новый ящик3"},
      {{"Новый ящик1"}, "Новый ящик"},
      {{"Новый ящик", "Новый ящик1"}, "Новый ящик2"},
  };
  for (const Case& c : cases) {
    TBoxesLibrary lib;
    for (const std::string& name : c.present)
      lib.NewStandartBox().FName = name;
    TBoxParamsCustom& box = lib.InsertBox(100, TBoxesLibrary::GetNodeBoxClass("SysBox"));
    EXPECT_EQ(box.FName, c.expected);
    EXPECT_EQ(&lib.Items(lib.Count() - 1), &box); // beyond the end: appended
    EXPECT_NE(dynamic_cast<TBoxParamsSys*>(&box), nullptr);
  }
  TBoxesLibrary lib;
  lib.NewStandartBox().FName = "x";
  TBoxParamsCustom& first = lib.InsertBox(0, TBoxesLibrary::GetNodeBoxClass("KorobBox"));
  EXPECT_EQ(&lib.Items(0), &first);
  EXPECT_DOUBLE_EQ(dynamic_cast<TBoxParamsKorob&>(first).FSideHeight, 100); // defaults applied
  // NewKorobBox leaves the height at 0, where InsertBox fills in the defaults; the two ways of
  // adding a drawer are not interchangeable.
  EXPECT_DOUBLE_EQ(dynamic_cast<TBoxParamsKorob&>(lib.NewKorobBox()).FSideHeight, 0);
}

TEST(BoxesLibrary, FindBoxByNameLowersCyrillicToo) {
  TBoxesLibrary lib;
  lib.NewStandartBox().FName = "полка";
  lib.NewStandartBox().FName = "ящик";
  ASSERT_NE(lib.FindBoxByName("ЯЩИК"), nullptr);
  EXPECT_EQ(lib.FindBoxByName("ЯЩИК")->FName, "ящик");
  EXPECT_EQ(lib.FindBoxByName("ящик1"), nullptr);
}

TEST(BoxesLibrary, KindNamesBothWays) {
  for (const char* name : {"StandartBox", "SysBox", "KorobBox", "BoardBox"}) {
    auto kind = TBoxesLibrary::GetNodeBoxClass(name);
    ASSERT_TRUE(kind) << name;
    EXPECT_EQ(TBoxesLibrary::GetBoxNodeName(*kind()), name);
  }
  // Kind names are matched with regard to case, unlike drawer names. "Box" is what a plain base
  // object is called, but it does not lead back to a kind.
  EXPECT_FALSE(TBoxesLibrary::GetNodeBoxClass("sysbox"));
  EXPECT_FALSE(TBoxesLibrary::GetNodeBoxClass("Box"));
  TBoxParamsCustom plain;
  EXPECT_EQ(TBoxesLibrary::GetBoxNodeName(plain), "Box");
}

// The unknown "Door" child is passed over, so two drawers remain. The stored 5 survives as the raw
// value, and GetActiveIndex turns it into 0 because it lies outside the list.
TEST(BoxesLibrary, AStoredActiveIndexOutsideTheListIsKeptUntilAsked) {
  TXBSDoc doc("BoxesLibrary");
  doc.NodeNew("ActiveIndex")->SetAsInteger(5);
  TBoxParamsBoard board;
  board.SetDefaults();
  board.SaveTo(doc.NodeNew("BoardBox"));
  doc.NodeNew("Door");
  board.SaveTo(doc.NodeNew("BoardBox"));
  TBoxesLibrary lib;
  lib.LoadFromRoot(&doc);
  EXPECT_EQ(lib.Count(), 2);
  EXPECT_EQ(lib.ActiveIndexValue(), 5);
  EXPECT_EQ(lib.GetActiveIndex(), 0);
}

// The same load call accepts XML text under the library extension. "Door" is skipped here too, and
// index 1 then falls on the Korob drawer, the second one kept.
TEST_F(LibraryFiles, AnXmlLibraryUnderAnyCaseOfItsExtension) {
  Write("k.BBB", "<?xml version=\"1.0\"?><BoxesLibrary><ActiveIndex>1</ActiveIndex>"
                 "<BoardBox><Name>Полка</Name></BoardBox><Door/>"
                 "<KorobBox><Name>Короб</Name><SideHeight>90</SideHeight></KorobBox></BoxesLibrary>");
  TBoxesLibrary lib;
  lib.SetIsChanged(true);
  ASSERT_TRUE(lib.LoadFromFile(Path("k.BBB")));
  EXPECT_FALSE(lib.IsChanged());
  ASSERT_EQ(lib.Count(), 2);
  EXPECT_NE(dynamic_cast<TBoxParamsBoard*>(&lib.Items(0)), nullptr);
  auto* korob = dynamic_cast<TBoxParamsKorob*>(&lib.Items(1));
  ASSERT_NE(korob, nullptr);
  EXPECT_DOUBLE_EQ(korob->FSideHeight, 90);
  EXPECT_EQ(lib.GetActiveIndex(), 1);
}

// The document must still load with its one drawer, so the reference to the other file is left
// unexpanded and is no reason to refuse the library.
TEST_F(LibraryFiles, TheXmlReadingExpandsNoOutsideEntity) {
  Write("secret.txt", "SECRET");
  Write("x.bbb", "<?xml version=\"1.0\"?><!DOCTYPE BoxesLibrary [<!ENTITY xxe SYSTEM \"file://" + Path("secret.txt") +
                     "\">]><BoxesLibrary><BoardBox><Name>a&xxe;</Name></BoardBox></BoxesLibrary>");
  TBoxesLibrary lib;
  ASSERT_TRUE(lib.LoadFromFile(Path("x.bbb")));
  ASSERT_EQ(lib.Count(), 1);
  EXPECT_EQ(lib.Items(0).FName.find("SECRET"), std::string::npos);
}

TEST_F(LibraryFiles, UnreadableFilesGiveFalse) {
  TBoxesLibrary source;
  source.NewStandartBox().FName = "a";
  source.NewSysBox().FName = "b";
  source.SaveToFile(Path("full.bbb"));
  const std::string bytes = Read("full.bbb");
  Write("cut.bbb", bytes.substr(0, bytes.size() / 2));
  // These are the complete bytes of a readable library, so only the extension can cause the
  // refusal. That refusal must also leave the changed flag as it was.
  Write("lib.txt", bytes);

  TBoxesLibrary lib;
  EXPECT_FALSE(lib.LoadFromFile(Path("cut.bbb")));
  EXPECT_FALSE(lib.IsChanged());

  lib.SetIsChanged(true);
  EXPECT_FALSE(lib.LoadFromFile(Path("lib.txt")));
  EXPECT_EQ(lib.Count(), 0);
  EXPECT_TRUE(lib.IsChanged());
  EXPECT_FALSE(lib.LoadFromFile(Path("missing.bbb")));
  EXPECT_EQ(lib.Count(), 0);
}

// A file passes if its root is BoxesLibrary, even when empty, or if a drawer stands directly under
// another root. In setup.bbb the BoardBox is one level deeper, inside BoxParams, so it does not
// count.
TEST_F(LibraryFiles, ADocumentOfAnotherKindWithoutDrawersIsNoLibrary) {
  TBoxesLibrary().SaveToFile(Path("empty.bbb"));
  TXBSDoc state("Tessalorn");
  state.WriteString("RecentFiles", "a.bbb");
  state.SaveToFile(Path("state.bbb"));
  TXBSDoc other("Something");
  other.NodeNew("BoardBox")->WriteString("Name", "kept");
  other.SaveToFile(Path("other.bbb"));
  Write("setup.bbb", "<?xml version=\"1.0\"?><BoxesSetup><BoxParams><BoardBox/></BoxParams></BoxesSetup>");
  Write("emptyxml.bbb", "<?xml version=\"1.0\"?><BoxesLibrary/>");
  const struct {
    const char* File;
    bool Read;
    int32_t Count;
  } table[] = {{"empty.bbb", true, 0},
               {"state.bbb", false, 0},
               {"other.bbb", true, 1}, // drawers are read under any root
               {"setup.bbb", false, 0},
               {"emptyxml.bbb", true, 0}};
  for (const auto& row : table) {
    TBoxesLibrary lib;
    EXPECT_EQ(lib.LoadFromFile(Path(row.File)), row.Read) << row.File;
    EXPECT_EQ(lib.Count(), row.Count) << row.File;
  }
}

TEST_F(LibraryFiles, AnOlderLibraryGoesToTheImporterAndIsMarkedChanged) {
  Write("old.bb", "x");
  TBoxesLibrary lib;
  // No importer is set yet, so the load throws, and the changed flag is already set by then.
  EXPECT_THROW(lib.LoadFromFile(Path("old.bb")), EStreamError);
  EXPECT_TRUE(lib.IsChanged());
  SetBoxLibraryImporter([](const std::string&, TBoxesLibrary& l) {
    l.NewBoardBox().FName = "imported";
    // An index of 7 that the importer leaves behind is replaced by 0 after the import.
    l.SetActiveIndex(7);
    return true;
  });
  lib.SetIsChanged(false);
  EXPECT_TRUE(lib.LoadFromFile(Path("old.bb")));
  // The importer is shared by the whole process, so it is taken out again before other tests run.
  SetBoxLibraryImporter(nullptr);
  EXPECT_EQ(lib.Count(), 1);
  EXPECT_EQ(lib.ActiveIndexValue(), 0);
  EXPECT_TRUE(lib.IsChanged());
}

// A drawer whose writing fails half-way.
class TFailingBox : public TXBSClass<TFailingBox, TBoxParamsBoard> {
public:
  // The base writes its values first, so the exception comes when the document is already partly
  // filled.
  void SaveTo(TXBSNode* node) const override {
    TBoxParamsBoard::SaveTo(node);
    throw EWriteError();
  }
};

TEST_F(LibraryFiles, AFailedSaveLeavesThePreviousLibrary) {
  TBoxesLibrary lib;
  lib.NewStandartBox().FName = "a";
  lib.SaveToFile(Path("lib.bbb"));
  const std::string before = Read("lib.bbb");
  lib.Add(std::make_unique<TFailingBox>());
  lib.Items(1).FName = "b";
  EXPECT_THROW(lib.SaveToFile(Path("lib.bbb")), EWriteError);
  EXPECT_EQ(Read("lib.bbb"), before);
  // One directory entry means that the failed save left no extra file beside the old library.
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);
}

} // namespace
} // namespace orv
