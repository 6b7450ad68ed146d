/*
 * Exercises libraries in the .bln format: compound files whose XML structure stream maps folder
 * and member names to internally named streams. The tests edit a library through its interface,
 * then check the outcome by reopening it, reading the raw compound file or calling gsf. Edits stay
 * pending beside an undo record until Save, and letting the last reference go drops them, which is
 * why several tests use nested blocks to close a library before opening it again. The manager
 * behind GetLibManager() is shared between tests, so each one must let go of its libraries before
 * it ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "../support/FileTestSupport.h"
#include "base/LibManager.h"
#include "platform/CodePages.h"
#include "platform/CompoundFile.h"
#include "platform/FileUtils.h"

using namespace orv;
using orv::test::GsfCat;
using orv::test::HaveGsf;
using orv::test::RunCommand;
namespace fs = std::filesystem;

namespace {

// Makes repeatable test data. The i / 97 term breaks the 256-byte cycle that i * 13 alone would
// have: for seed 1, byte 0 is 31, byte 1 is 44 and byte 97 is 1293 mod 256 = 13. Two different
// seeds differ at each position, because seed * 31 modulo 256 is distinct for each seed, so bytes
// read from the wrong member cannot match by chance.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i)
    v[i] = static_cast<uint8_t>(seed * 31 + i * 13 + i / 97);
  return v;
}

std::string ToText(const std::vector<uint8_t>& b) {
  return std::string(b.begin(), b.end());
}

// The stream names `gsf list` shows (the root excepted).
std::set<std::string> GsfList(const std::string& file) {
  std::set<std::string> names;
  std::string out = RunCommand("gsf list '" + file + "'");
  // Starting at the first newline skips the first line of the output. With no newline at all, pos
  // is npos and the set stays empty, so a command that printed nothing shows up as a mismatch with
  // the expected names.
  size_t pos = out.find('\n');
  while (pos != std::string::npos && pos + 1 < out.size()) {
    size_t end = out.find('\n', pos + 1);
    std::string line = out.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
    pos = end;
    if (line.size() < 2 || line[0] != 'f') continue;
    names.insert(line.substr(line.find_last_of(' ') + 1)); // internal names hold no spaces
  }
  return names;
}

class LibManagerTest : public ::testing::Test {
protected:
  // The folder name joins the suite and test names, so tests can reuse file names such as a.bln
  // without meeting each other's files.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FDir = test::FreshTestDir(fs::path("libmanager") / (std::string(info->test_suite_name()) + "." + info->name()));
  }
  // The locals of a test body are destroyed before this runs, so a library still counted here is
  // held by something other than the test's own pointers.
  void TearDown() override { EXPECT_EQ(GetLibManager().Count(), 0) << "a library was left open"; }

  std::string Path(const std::string& name) const { return FDir + "/" + name; }
  std::string Disk(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::string p = Path(name);
    WriteFileAtomically(p, bytes.data(), bytes.size());
    return p;
  }
  // Reads a whole member through a fresh read-only stream. The stream is released on return, which
  // matters because an open member stream keeps its library open.
  static std::vector<uint8_t> Member(const ILibraryPtr& lib, const std::string& path) {
    auto s = lib->GetFileStream(path, fmOpenRead);
    return s->ReadBytes(s->Size());
  }
  // Gives the tests the undo record and the compound file of the implementation. The cast is to a
  // reference, so another implementation of the interface would throw std::bad_cast instead of
  // giving a null pointer.
  static TLibrary& Impl(const ILibraryPtr& lib) { return dynamic_cast<TLibrary&>(*lib); }

  std::string FDir;
};

std::vector<std::string> Files(const ILibraryPtr& lib, const std::string& path) {
  std::vector<std::string> l;
  lib->GetFiles(path, l);
  return l;
}
std::vector<std::string> Dirs(const ILibraryPtr& lib, const std::string& path) {
  std::vector<std::string> l;
  lib->GetDirectories(path, l);
  return l;
}

} // namespace

TEST_F(LibManagerTest, NewLibraryHoldsMembersUnderInternalNamesThatGsfReads) {
  const auto cabinet = Bytes(10000, 1), corner = Bytes(700, 2);
  std::string file = Path("kitchen.bln");
  {
    ILibraryPtr lib = GetLibManager().CreateLibrary(file);
    EXPECT_EQ(lib->Structure().FilesCount(), 0);
    EXPECT_EQ(lib->Structure().Version(), 81);
    EXPECT_FALSE(lib->IsChanged());
    lib->CreateDirectory("Кухня\\Верх");
    lib->AddFile(Disk("cab.b3d", cabinet), "Кухня\\Верх\\Шкаф 600.b3d");
    TMemoryStream ms(corner);
    ms.SetPosition(ms.Size()); // copied from its start whatever the position
    lib->AddFromStream("Кухня\\Угол.frw", ms);
    EXPECT_TRUE(lib->IsChanged());
    lib->Save();
    EXPECT_FALSE(lib->IsChanged());
  }
  {
    auto cf = TCompoundFile::Open(file, false);
    auto names = cf->StreamNames();
    // Internal names are numbered in the order the members were added and keep the extension of
    // the member name, not that of the source file: the second member, added from memory as
    // Угол.frw, becomes File2.frw. The Cyrillic names live only in the structure stream.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"$$Lib_structure$$", "File1.b3d", "File2.frw"}));
    TNativeXml x;
    x.ReadFromString(ToText(cf->ReadStream("$$Lib_structure$$")));
    TXmlNode root = x.Root();
    EXPECT_EQ(x.RootName(), "FileSystem");
    EXPECT_EQ(root.ReadInteger("FilesCount"), 2);
    EXPECT_EQ(root.ReadInteger("Version"), 81);
    std::vector<TXmlNode> top;
    // FilesCount and Version are children of the root as well, so they are filtered out before the
    // folders and files are counted.
    for (TXmlNode c : root.Children())
      if (c.Name() == "Directory" || c.Name() == "File") top.push_back(c);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].Name(), "Directory");
    EXPECT_EQ(top[0].ReadString("Name"), "Кухня");
    auto kitchen = top[0].Children();
    ASSERT_EQ(kitchen.size(), 3u); // Name, Верх, Угол.frw
    EXPECT_EQ(kitchen[1].Name(), "Directory");
    EXPECT_EQ(kitchen[1].ReadString("Name"), "Верх");
    TXmlNode cab = kitchen[1].NodeByName("File");
    EXPECT_EQ(cab.ReadString("Name"), "Шкаф 600.b3d");
    EXPECT_EQ(cab.ReadString("Storage"), "File1.b3d");
    EXPECT_EQ(kitchen[2].Name(), "File");
    EXPECT_EQ(kitchen[2].ReadString("Name"), "Угол.frw");
    EXPECT_EQ(kitchen[2].ReadString("Storage"), "File2.frw");
  }
  {
    ILibraryPtr lib = GetLibManager().OpenLibrary(file, true);
    // Lookup ignores case for Cyrillic letters too, while the listing returns the name as it was
    // stored.
    EXPECT_EQ(Files(lib, "кухня\\ВЕРХ"), std::vector<std::string>{"Шкаф 600.b3d"});
    EXPECT_EQ(Member(lib, "Кухня\\Верх\\Шкаф 600.b3d"), cabinet);
    EXPECT_TRUE(GetLibManager().FileExists(file + "\\\\Кухня\\Угол.frw"));
    EXPECT_FALSE(GetLibManager().FileExists(file + "\\\\Кухня\\Нет.frw"));
  }
  // The skip comes after the checks that need no outside tool, so those still run on a machine
  // without gsf.
  if (!HaveGsf()) GTEST_SKIP() << "gsf (libgsf-bin) is not installed";
  EXPECT_EQ(GsfList(file), (std::set<std::string>{"$$Lib_structure$$", "File1.b3d", "File2.frw"}));
  EXPECT_EQ(GsfCat(file, "File1.b3d"), cabinet);
  EXPECT_EQ(GsfCat(file, "File2.frw"), corner);
}

TEST(LibPaths, SplitIntoLibraryAndInnerPath) {
  struct TCase {
    const char* Path;
    bool IsLib;
    const char* Lib;
    const char* Inner;
  };
  // The double backslash that ends the library name is the separator, but the one that opens a
  // network path is not. In the fourth case the split therefore falls after a.bln and not before
  // server. A path with no library in it gives an empty library name and comes back whole as the
  // inner path.
  const TCase cases[] = {
      {"libs/kitchen.bln\\\\Кухня\\Верх\\Шкаф 600.b3d", true, "libs/kitchen.bln", "Кухня\\Верх\\Шкаф 600.b3d"},
      {"/home/u/a.bln\\\\Шкафы\\Шкаф.ldw", true, "/home/u/a.bln", "Шкафы\\Шкаф.ldw"},
      {"\\\\server\\share\\a.bln", false, "", "\\\\server\\share\\a.bln"},
      {"\\\\server\\share\\a.bln\\\\x.ldw", true, "\\\\server\\share\\a.bln", "x.ldw"},
      {"/home/u/plain.ldw", false, "", "/home/u/plain.ldw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(IsLibraryPath(c.Path), c.IsLib);
    EXPECT_EQ(ExtractLibraryFileName(c.Path), c.Lib);
    EXPECT_EQ(ExtractLibraryInnerPath(c.Path), c.Inner);
  }
}

TEST_F(LibManagerTest, MissingPathsRaiseAndMissingPartsFindNothing) {
  ILibraryPtr lib = GetLibManager().CreateLibrary(Path("a.bln"));
  lib->CreateDirectory("A\\B");
  TMemoryStream ms(Bytes(10, 1));
  lib->AddFromStream("A\\B\\f.ldw", ms);
  // EXPECT_THROW would check only the type; the explicit catch also pins the text of the message.
  // FAIL() leaves the test at once if nothing is thrown.
  try {
    lib->ExtractFile("Кухня\\Нет.b3d", Path("out.b3d"));
    FAIL() << "no error";
  } catch (const ELibraryError& e) {
    EXPECT_STREQ(e.what(), "Неправильно указан путь в библиотеке");
  }
  // A missing intermediate folder is not passed over.
  EXPECT_FALSE(lib->Structure().GetDirectoryNode("A\\Missing\\B", false));
  EXPECT_FALSE(lib->FileExists("A\\Missing\\B\\f.ldw"));
  EXPECT_THROW(lib->DeleteFile("A\\Missing\\B\\f.ldw"), ELibraryError);
  EXPECT_THROW(lib->GetFileStream("A\\Missing\\B\\f.ldw", fmOpenRead), ELibraryError);
  EXPECT_TRUE(lib->FileExists("a\\b\\F.LDW"));
  EXPECT_THROW(Files(lib, "A\\Missing"), ELibraryError);
  EXPECT_THROW(lib->DeleteDirectory("Missing"), ELibraryError);
  EXPECT_THROW(lib->RenameFile("A\\nope.ldw", "x.ldw"), ELibraryError);
  EXPECT_THROW(lib->ExchangeObjects("A\\B\\f.ldw", "A\\nope"), ELibraryError);
  // A refused addition leaves the structure and the streams as they were.
  const int32_t count = lib->Structure().FilesCount();
  const size_t streams = Impl(lib).Storage()->StreamNames().size();
  // Two backslashes inside an inner path leave an empty part between them, which is refused. The
  // colon is refused because the extension becomes part of the stream name, and compound file
  // names cannot hold one. The counts taken just before show that no number was used up and no
  // stream was left behind, and the listing of A shows that no nameless folder was made on the
  // way.
  EXPECT_THROW(lib->CreateDirectory("A\\\\B"), ELibraryError);
  EXPECT_THROW(lib->AddFromStream("A\\\\B\\x.ldw", ms), ELibraryError);
  EXPECT_THROW(lib->AddFromStream("A\\x.bad:ext", ms), ELibraryError);
  EXPECT_THROW(lib->GetFileStream("A\\\\B\\y.ldw", fmCreate), ELibraryError);
  EXPECT_EQ(lib->Structure().FilesCount(), count);
  EXPECT_EQ(Impl(lib).Storage()->StreamNames().size(), streams);
  EXPECT_EQ(Dirs(lib, "A"), std::vector<std::string>{"B"});
  EXPECT_THROW(GetLibManager().OpenLibrary(Path("none.bln"), false), ELibraryError);
  EXPECT_THROW(GetLibManager().OpenFileStream(Path("none.bln") + "\\\\x.ldw", fmOpenRead), ELibraryError);
}

TEST_F(LibManagerTest, ManagerHandsOutTheOpenInstanceByCanonicalPath) {
  std::string file = Path("Lib.bln");
  ILibraryPtr lib = GetLibManager().CreateLibrary(file);
  // The part sub is never created here, so the path has to be reduced without that folder being on
  // disk. Getting the same pointer back matters: two instances of one file would each hold their
  // own pending changes.
  EXPECT_EQ(GetLibManager().OpenLibrary(FDir + "/./sub/../Lib.bln", false), lib);
  EXPECT_EQ(GetLibManager().FindOpenLib(file), lib);
  // File names are case-sensitive here: another case is another file.
  EXPECT_EQ(GetLibManager().FindOpenLib(Path("lib.bln")), nullptr);
  {
    // Writing through OpenFileStream into a library that is already open only makes a pending
    // change. Nothing saves it before lib.reset(), so doc.ldw is expected to be missing further
    // down. WriteFile, used for kept.ldw, does save.
    auto s = GetLibManager().OpenFileStream(file + "\\\\doc.ldw", fmCreate);
    s->WriteBuffer("abc", 3);
  }
  lib.reset();
  // The library is gone with its last reference; unsaved work with it.
  EXPECT_EQ(GetLibManager().FindOpenLib(file), nullptr);
  // A member stream keeps its library open.
  GetLibManager().WriteFile(file + "\\\\kept.ldw", [](TStream& s) { s.WriteBuffer("kept", 4); });
  auto s = GetLibManager().OpenFileStream(file + "\\\\kept.ldw", fmOpenRead);
  EXPECT_NE(GetLibManager().FindOpenLib(file), nullptr);
  EXPECT_EQ(ToText(s->ReadBytes(s->Size())), "kept");
  EXPECT_FALSE(GetLibManager().FileExists(file + "\\\\doc.ldw"));
  s.reset();
  EXPECT_EQ(GetLibManager().FindOpenLib(file), nullptr);
  EXPECT_EQ(ToText(GetLibManager().ReadFileBytes(file + "\\\\kept.ldw")), "kept");
  {
    // Bytes written after a save are kept by the next commit.
    auto w = GetLibManager().OpenFileStream(file + "\\\\late.ldw", fmCreate);
    // The save comes while the new member is still empty, so the structure already names late.ldw
    // before its four bytes are written. The stream is the last holder of the library here, and
    // the bytes must be found after it has gone.
    dynamic_cast<TLibStream&>(*w).Library()->Save();
    w->WriteBuffer("late", 4);
  }
  EXPECT_EQ(ToText(GetLibManager().ReadFileBytes(file + "\\\\late.ldw")), "late");
}

// Writes a library whose structure stream is the given XML.
static void WriteRawLibrary(const std::string& file, const std::string& xml,
                            const std::vector<std::pair<std::string, std::vector<uint8_t>>>& streams) {
  // Writes past TLibrary, so the text is stored unparsed. That lets a test plant structures the
  // library itself would not write, such as older layouts or XML that breaks off. The compound
  // file is closed on return, before the manager opens it.
  auto cf = TCompoundFile::Create(file);
  cf->WriteStream("$$Lib_structure$$", std::vector<uint8_t>(xml.begin(), xml.end()));
  for (const auto& [name, bytes] : streams)
    cf->WriteStream(name, bytes);
  cf->Commit();
}

TEST_F(LibManagerTest, OlderStructuresAreConverted) {
  std::string file = Path("old.bln");
  // There is no Version element, which marks the structure as older. On opening, x.f3d becomes
  // x.fr3d, the File without a Storage turns into a folder named Folder without its carriage
  // return, NameF is read as the name, the empty Files element goes, and the nameless folder is
  // called $$$. Only names in the structure change: the stream is still File1.f3d, and reading
  // x.fr3d must find its bytes.
  WriteRawLibrary(file,
                  "<FileSystem><FilesCount>3</FilesCount>"
                  "<File><Name>x.f3d</Name><Storage>File1.f3d</Storage></File>"
                  "<File><Name>Folder\r</Name></File>"
                  "<Directory><NameF>Old name</NameF><Files/>"
                  "<File><NameF>y.f3d</NameF><Storage>File2.f3d</Storage></File></Directory>"
                  "<Directory><File><Name>z.ldw</Name><Storage>File3.ldw</Storage></File></Directory>"
                  "</FileSystem>",
                  {{"File1.f3d", Bytes(5, 1)}, {"File2.f3d", Bytes(6, 2)}, {"File3.ldw", Bytes(7, 3)}});
  {
    ILibraryPtr lib = GetLibManager().OpenLibrary(file, false);
    EXPECT_EQ(lib->Structure().Version(), 81);
    EXPECT_EQ(Files(lib, ""), std::vector<std::string>{"x.fr3d"});
    EXPECT_EQ(Dirs(lib, ""), (std::vector<std::string>{"Folder", "Old name", "$$$"}));
    EXPECT_EQ(Files(lib, "Old name"), std::vector<std::string>{"y.fr3d"});
    EXPECT_FALSE(lib->Structure().GetDirectoryNode("Old name", false).NodeByName("Files"));
    EXPECT_EQ(Member(lib, "x.fr3d"), Bytes(5, 1));
    EXPECT_EQ(Member(lib, "$$$\\z.ldw"), Bytes(7, 3));
  }
  // Version 81 structures keep ".f3d" names.
  std::string newer = Path("new.bln");
  WriteRawLibrary(newer,
                  "<FileSystem><FilesCount>1</FilesCount><Version>81</Version>"
                  "<File><Name>x.f3d</Name><Storage>File1.f3d</Storage></File></FileSystem>",
                  {{"File1.f3d", Bytes(5, 1)}});
  ILibraryPtr lib = GetLibManager().OpenLibrary(newer, true);
  EXPECT_EQ(Files(lib, ""), std::vector<std::string>{"x.f3d"});
}

TEST_F(LibManagerTest, DamagedLibrariesRaiseLibraryErrors) {
  std::string notCf = Disk("text.bln", Bytes(2000, 4));
  try {
    GetLibManager().OpenLibrary(notCf, false);
    FAIL();
  } catch (const ELibraryError& e) {
    // rfind with start position 0 can match only at the beginning, so this tests a prefix. What
    // follows the colon is the text of the underlying error and is left open.
    EXPECT_EQ(std::string(e.what()).rfind("Не удалось открыть библиотеку " + notCf + ": ", 0), 0u) << e.what();
  }
  std::string badXml = Path("badxml.bln");
  WriteRawLibrary(badXml, "<FileSystem><Directory>", {});
  try {
    GetLibManager().OpenLibrary(badXml, false);
    FAIL();
  } catch (const ELibraryError& e) {
    EXPECT_EQ(std::string(e.what()), "Повреждена структура библиотеки \r\n " + badXml);
  }
  // The failed opening left nothing open and the file as it was.
  EXPECT_EQ(GetLibManager().Count(), 0);
  EXPECT_EQ(ToText(TCompoundFile::Open(badXml, false)->ReadStream("$$Lib_structure$$")), "<FileSystem><Directory>");
}

TEST_F(LibManagerTest, SortDirectoryByExtensionAndFoldersByName) {
  ILibraryPtr lib = GetLibManager().CreateLibrary(Path("s.bln"));
  for (const char* d : {"Я", "Б", "А"})
    lib->CreateDirectory(d);
  // The first letter of the name is the seed, so the content shows which member it belongs to
  // after the sort has moved the elements around.
  for (const char* f : {"b.ldw", "c.b3d", "a.frw", "d.ldw"}) {
    TMemoryStream ms(Bytes(3, uint8_t(f[0])));
    lib->AddFromStream(f, ms);
  }
  int notices = 0;
  lib->AddOnChangeEvent([&](const ILibraryPtr&) { ++notices; });
  // A sort may exchange many pairs, yet listeners hear of it once.
  lib->SortDirectory("", false);
  EXPECT_EQ(notices, 1);
  lib->SetLockUpdate(true);
  lib->CreateDirectory("Я\\1");
  lib->CreateDirectory("Я\\2");
  EXPECT_EQ(notices, 1);
  lib->SetLockUpdate(false); // one notice for everything while locked
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(Dirs(lib, ""), (std::vector<std::string>{"А", "Б", "Я"}));
  // Only the extensions are compared, because b.ldw and d.ldw share one and their order among
  // themselves is not fixed by this test.
  auto files = Files(lib, "");
  EXPECT_EQ(ExtractFileExt(files[0]), ".b3d");
  EXPECT_EQ(ExtractFileExt(files[1]), ".frw");
  EXPECT_EQ(ExtractFileExt(files[2]), ".ldw");
  EXPECT_EQ(ExtractFileExt(files[3]), ".ldw");
  EXPECT_EQ(Member(lib, "a.frw"), Bytes(3, 'a')); // contents travel with the names
  lib->SortDirectory("", true);
  EXPECT_EQ(Files(lib, ""), (std::vector<std::string>{"a.frw", "b.ldw", "c.b3d", "d.ldw"}));
  // Every exchange is recorded and all of them revert.
  Impl(lib).Undo().RevertChanges();
  // Nothing in this test was saved, so the revert goes back past the sorting to the empty library
  // and takes the folders with it.
  EXPECT_TRUE(Dirs(lib, "").empty());
}

namespace {

// A ".blf" file: the signature, the directory offset, the members' bytes,
// then the directory.
struct TBlfEntry {
  std::string Name;
  // Level is the depth in the tree, with 0 for the outermost folder; an entry belongs to the
  // nearest folder above it that is one level up. Kind 1 is a folder, and the import gives members
  // of kind 2 the extension .ldw.
  uint16_t Level, Kind;
  std::vector<uint8_t> Data;
  int32_t A1 = -2, A2 = -2; // -2: the data's own range
};

// Builds the image in memory: a 260-byte head, then the data, then a two-byte count and one
// 268-byte record per entry. The entries are taken by value because their ranges are filled in
// here. A dirOffset of 0 or more replaces the true directory position in the head, while the
// directory itself still follows the data.
std::vector<uint8_t> MakeBlf(std::vector<TBlfEntry> entries, int32_t dirOffset = -1) {
  std::vector<uint8_t> out(260, 0);
  std::string sig = Utf8ToAnsi("*Библиотека Чертежей ОРВЕЛ*");
  // The signature is stored with its length in front. It has 27 characters, and the copy of 27
  // bytes is right only because the ANSI form uses one byte for each; in UTF-8 the same text would
  // take 50.
  out[0] = 27;
  std::memcpy(&out[1], sig.data(), 27);
  for (auto& e : entries) {
    int32_t start = static_cast<int32_t>(out.size());
    out.insert(out.end(), e.Data.begin(), e.Data.end());
    // A1 is the offset of the first byte and A2 the offset just past the last one. The first
    // member with data starts at 260, so with 300 bytes it gets 260 and 560. The marker -2 leaves
    // other negative values, such as the -5 in a test below, free to be written as they are.
    if (e.A1 == -2) e.A1 = start;
    if (e.A2 == -2) e.A2 = static_cast<int32_t>(out.size());
  }
  int32_t d = dirOffset >= 0 ? dirOffset : static_cast<int32_t>(out.size());
  std::memcpy(&out[256], &d, 4);
  uint16_t n = static_cast<uint16_t>(entries.size());
  out.push_back(uint8_t(n));
  out.push_back(uint8_t(n >> 8));
  for (auto& e : entries) {
    uint8_t rec[268] = {};
    std::string name = Utf8ToAnsi(e.Name);
    // The length takes one byte and the level starts at 256, so a name may have at most 255 bytes
    // in its ANSI form. The fields then sit at 256, 258, 260 and 264, which makes 268 bytes in
    // all.
    rec[0] = static_cast<uint8_t>(name.size());
    std::memcpy(rec + 1, name.data(), name.size());
    std::memcpy(rec + 256, &e.Level, 2);
    std::memcpy(rec + 258, &e.Kind, 2);
    std::memcpy(rec + 260, &e.A1, 4);
    std::memcpy(rec + 264, &e.A2, 4);
    out.insert(out.end(), rec, rec + 268);
  }
  return out;
}

} // namespace

TEST_F(LibManagerTest, BlfImportBuildsFoldersAndMembers) {
  auto plan1 = Bytes(300, 1), plan2 = Bytes(500, 2), ab = Bytes(40, 3), frag = Bytes(20, 4);
  // The levels nest Кухня inside Библиотека and the four members inside Кухня. The second План
  // would collide with the first once both get .ldw, so it becomes План1.ldw. The colon in a:b is
  // replaced by an underscore, and Деталь.FRW, which already has an extension, keeps its name and
  // case.
  std::string blf = Disk("old.blf", MakeBlf({{"Библиотека", 0, 1, {}},
                                             {"Кухня", 1, 1, {}},
                                             {"План", 2, 2, plan1},
                                             {"План", 2, 2, plan2},
                                             {"a:b", 2, 2, ab},
                                             {"Деталь.FRW", 2, 3, frag}}));
  ILibraryPtr lib = GetLibManager().CreateLibrary(Path("imported.bln"));
  lib->LoadLibraryFromBLF(blf);
  EXPECT_FALSE(lib->IsChanged()); // saved
  EXPECT_EQ(Dirs(lib, ""), std::vector<std::string>{"Библиотека"});
  EXPECT_EQ(Files(lib, "Библиотека\\Кухня"),
            (std::vector<std::string>{"План.ldw", "План1.ldw", "a_b.ldw", "Деталь.FRW"}));
  EXPECT_EQ(Member(lib, "Библиотека\\Кухня\\План.ldw"), plan1);
  EXPECT_EQ(Member(lib, "Библиотека\\Кухня\\План1.ldw"), plan2);
  EXPECT_EQ(Member(lib, "Библиотека\\Кухня\\a_b.ldw"), ab);
  EXPECT_EQ(Member(lib, "Библиотека\\Кухня\\Деталь.FRW"), frag);
}

TEST_F(LibManagerTest, DamagedBlfFilesAreRefused) {
  // The good image is 260 + 100 + 2 + 2 * 268 = 898 bytes. One case points the directory at offset
  // 898, exactly the end, where not even the count can be read. Another drops the last ten bytes,
  // so the second record is incomplete. The range cases spoil one member only and leave the rest
  // of the image well formed.
  auto good = MakeBlf({{"Root", 0, 1, {}}, {"x", 1, 2, Bytes(100, 1)}});
  auto wrongFirst = good;
  wrongFirst[0] = 26;
  struct TCase {
    const char* What;
    std::vector<uint8_t> Data;
  };
  std::vector<TCase> cases = {
      {"first byte not 27", wrongFirst},
      {"directory at the end", MakeBlf({{"Root", 0, 1, {}}, {"x", 1, 2, Bytes(100, 1)}}, int32_t(good.size()))},
      {"directory beyond the end", MakeBlf({{"Root", 0, 1, {}}}, 1 << 30)},
      {"no entries", MakeBlf({})},
      {"entries cut short", std::vector<uint8_t>(good.begin(), good.end() - 10)},
      {"member ends beyond the file", MakeBlf({{"Root", 0, 1, {}}, {"x", 1, 2, Bytes(10, 1), 260, 100000}})},
      {"member starts before its end", MakeBlf({{"Root", 0, 1, {}}, {"x", 1, 2, Bytes(10, 1), 265, 262}})},
      {"negative start", MakeBlf({{"Root", 0, 1, {}}, {"x", 1, 2, Bytes(10, 1), -5, 262}})},
      {"folder named ..", MakeBlf({{"Root", 0, 1, {}}, {"..", 1, 1, {}}, {"x", 2, 2, Bytes(10, 1)}})},
      {"empty name", MakeBlf({{"Root", 0, 1, {}}, {"", 1, 2, Bytes(10, 1)}})},
  };
  // One target serves all the cases, so anything a refused import left behind would still be there
  // at the end. Root is a valid entry in most of the images; building folders before the whole
  // file had been checked would show up as a Root folder.
  ILibraryPtr lib = GetLibManager().CreateLibrary(Path("target.bln"));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].What);
    std::string blf = Disk("bad" + std::to_string(i) + ".blf", cases[i].Data);
    try {
      lib->LoadLibraryFromBLF(blf);
      ADD_FAILURE() << "no error";
    } catch (const ELibraryError& e) {
      EXPECT_EQ(std::string(e.what()), "Ошибка в структуре файла " + blf);
    }
  }
  EXPECT_TRUE(Dirs(lib, "").empty());
  EXPECT_TRUE(Files(lib, "").empty());
}

TEST_F(LibManagerTest, ReleasingUnsavedRevertsRenameAndFolderDeletion) {
  std::string file = Path("undo.bln");
  {
    ILibraryPtr lib = GetLibManager().CreateLibrary(file);
    lib->CreateDirectory("Top\\Box");
    lib->CreateDirectory("Top\\Other");
    lib->AddFile(Disk("a.ldw", Bytes(100, 1)), "Top\\Box\\a.ldw");
    lib->AddFile(Disk("b.ldw", Bytes(5000, 2)), "Top\\Box\\b.ldw");
    lib->AddFile(Disk("m.b3d", Bytes(50, 3)), "Top\\m.b3d");
    lib->Save();
  }
  {
    ILibraryPtr lib = GetLibManager().OpenLibrary(file, false);
    // None of these changes is saved. The block ends with the last reference to the library, and
    // that alone must bring back the name, the folder with both its members, and the old contents.
    lib->RenameFile("Top\\m.b3d", "renamed.b3d");
    lib->DeleteDirectory("Top\\Box");
    // Three members exist already, so this one gets the stream File4.b3d, the name looked for at
    // the end of the test.
    lib->AddFile(Disk("n.b3d", Bytes(10, 4)), "Top\\new.b3d");
    lib->CreateDirectory("Top\\Other"); // there already: reverting must keep it
    EXPECT_EQ(Files(lib, "Top"), (std::vector<std::string>{"renamed.b3d", "new.b3d"}));
    EXPECT_EQ(Dirs(lib, "Top"), std::vector<std::string>{"Other"});
  }
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, false);
  EXPECT_EQ(Files(lib, "Top"), std::vector<std::string>{"m.b3d"});
  EXPECT_EQ(Dirs(lib, "Top"), (std::vector<std::string>{"Other", "Box"})); // back as the last child
  EXPECT_EQ(Member(lib, "Top\\Box\\a.ldw"), Bytes(100, 1));
  EXPECT_EQ(Member(lib, "Top\\Box\\b.ldw"), Bytes(5000, 2));
  EXPECT_EQ(Member(lib, "Top\\m.b3d"), Bytes(50, 3));
  // The reverted addition took its stream with it.
  EXPECT_FALSE(Impl(lib).Storage()->StreamExists("File4.b3d"));
}

TEST_F(LibManagerTest, RenameThenDeleteBothRevert) {
  ILibraryPtr lib = GetLibManager().CreateLibrary(Path("rd.bln"));
  lib->CreateDirectory("F");
  TMemoryStream ms(Bytes(20, 1));
  lib->AddFromStream("F\\x.ldw", ms);
  lib->Save();
  lib->RenameFile("F\\x.ldw", "y.ldw");
  lib->DeleteFile("F\\y.ldw");
  lib->RenameDirectory("F", "G");
  // The steps build on one another, so they have to be taken back last first: G becomes F again,
  // y.ldw returns to it, and then y.ldw becomes x.ldw. The content must still be there too, so
  // deleting a member cannot destroy its stream before a save.
  Impl(lib).Undo().RevertChanges();
  EXPECT_EQ(Dirs(lib, ""), std::vector<std::string>{"F"});
  EXPECT_EQ(Files(lib, "F"), std::vector<std::string>{"x.ldw"});
  EXPECT_EQ(Member(lib, "F\\x.ldw"), Bytes(20, 1));
}

TEST_F(LibManagerTest, AddingOverAMemberIsAReplacement) {
  std::string file = Path("replace.bln");
  {
    ILibraryPtr lib = GetLibManager().CreateLibrary(file);
    lib->AddFile(Disk("v1.ldw", Bytes(6000, 1)), "doc.ldw");
    lib->Save();
  }
  {
    // Leaving this block without a save undoes the replacement. The bytes of the first version
    // therefore have to stay in the file beside the new ones for as long as the change is pending.
    ILibraryPtr lib = GetLibManager().OpenLibrary(file, false);
    lib->AddFile(Disk("v2.ldw", Bytes(3000, 2)), "doc.ldw");
    EXPECT_EQ(Files(lib, ""), std::vector<std::string>{"doc.ldw"}); // one element
    EXPECT_EQ(Member(lib, "doc.ldw"), Bytes(3000, 2));
  }
  {
    ILibraryPtr lib = GetLibManager().OpenLibrary(file, false);
    EXPECT_EQ(Member(lib, "doc.ldw"), Bytes(6000, 1)); // the old member survived the revert
    lib->AddFile(Disk("v2.ldw", Bytes(3000, 2)), "doc.ldw");
    lib->Save();
    // The old stream is freed by the save.
    EXPECT_EQ(Impl(lib).Undo().FDeleteFilesSize, 6000);
    EXPECT_EQ(Impl(lib).Storage()->StreamNames().size(), 2u);
  }
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, false);
  EXPECT_EQ(Member(lib, "doc.ldw"), Bytes(3000, 2));
}

TEST_F(LibManagerTest, SavingDeletionsCountsAndCompacts) {
  std::string file = Path("compact.bln");
  ILibraryPtr lib = GetLibManager().CreateLibrary(file);
  lib->CreateDirectory("Gone");
  lib->AddFile(Disk("a", Bytes(30000, 1)), "Gone\\a.ldw");
  lib->AddFile(Disk("b", Bytes(1234, 2)), "Gone\\b.ldw");
  lib->AddFile(Disk("c", Bytes(20000, 3)), "c.ldw");
  lib->Save();
  const auto before = fs::file_size(file);
  lib->DeleteDirectory("Gone");
  EXPECT_EQ(fs::file_size(file), before); // nothing on disk until the save
  lib->Save();
  EXPECT_EQ(Impl(lib).Undo().FDeleteFilesSize, 30000 + 1234);
  // The members held 30000 + 1234 + 20000 = 51234 bytes and only 20000 remain, so a file that is
  // still three quarters of its former size has not been compacted. The read that follows goes
  // through the same open library, which must go on working after its file was rewritten.
  EXPECT_LT(fs::file_size(file), before * 3 / 4);
  EXPECT_EQ(Member(lib, "c.ldw"), Bytes(20000, 3));
}

TEST_F(LibManagerTest, ExchangeRevertsAndReplaceKeepsThePosition) {
  ILibraryPtr lib = GetLibManager().CreateLibrary(Path("x.bln"));
  for (const char* n : {"a.ldw", "b.ldw", "c.ldw"}) {
    TMemoryStream ms(Bytes(10, uint8_t(n[0])));
    lib->AddFromStream(n, ms);
  }
  lib->Save();
  // From a, b, c the first exchange gives c, b, a and the second gives c, a, b. Undoing them in
  // the wrong order would not lead back to a, b, c.
  lib->ExchangeObjects("a.ldw", "c.ldw");
  lib->ExchangeObjects("a.ldw", "b.ldw");
  EXPECT_EQ(Files(lib, ""), (std::vector<std::string>{"c.ldw", "a.ldw", "b.ldw"}));
  Impl(lib).Undo().RevertChanges();
  EXPECT_EQ(Files(lib, ""), (std::vector<std::string>{"a.ldw", "b.ldw", "c.ldw"}));
  int notices = 0;
  lib->AddOnChangeEvent([&](const ILibraryPtr&) { ++notices; });
  // A replacement is one change to the listeners and keeps the member where it was, instead of
  // removing it and adding it at the end. The revert has to restore the old bytes at that same
  // place.
  lib->ReplaceFile(Disk("new", Bytes(77, 9)), "b.ldw");
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(Files(lib, ""), (std::vector<std::string>{"a.ldw", "b.ldw", "c.ldw"}));
  EXPECT_EQ(Member(lib, "b.ldw"), Bytes(77, 9));
  Impl(lib).Undo().RevertChanges();
  EXPECT_EQ(Files(lib, ""), (std::vector<std::string>{"a.ldw", "b.ldw", "c.ldw"}));
  EXPECT_EQ(Member(lib, "b.ldw"), Bytes(10, 'b'));
}

TEST_F(LibManagerTest, MoveToALibraryNotOpenElsewhereIsSaved) {
  std::string src = Path("src.bln"), dst = Path("dst.bln");
  // Creating the library already writes its file, and letting it go at once means that the target
  // is closed when the move starts.
  GetLibManager().CreateLibrary(dst).reset();
  ILibraryPtr lib = GetLibManager().CreateLibrary(src);
  TMemoryStream ms(Bytes(99, 5));
  lib->AddFromStream("m.ldw", ms);
  lib->Save();
  // The move opens the target itself, so no one outside could save it afterwards; the move must do
  // that. The folder Moved does not exist yet and is made on the way. The source is open here, so
  // its side of the change stays pending until the Save below.
  lib->MoveFile("m.ldw", dst + "\\\\Moved\\m.ldw", nullptr, false);
  EXPECT_FALSE(lib->FileExists("m.ldw"));
  lib->Save();
  ILibraryPtr other = GetLibManager().OpenLibrary(dst, true);
  EXPECT_EQ(Member(other, "Moved\\m.ldw"), Bytes(99, 5));
  // Within one library; an existing target is overwritten when allowed.
  TMemoryStream ms2(Bytes(5, 6));
  lib->AddFromStream("n.ldw", ms2);
  lib->AddFromStream("o.ldw", ms);
  bool asked = false;
  // The callback gets the target library and the inner path of the member that is in the way, and
  // its true allows the overwrite. The last argument true keeps the source, so n.ldw is still
  // there afterwards; the other moves pass false.
  lib->MoveFile(
      "n.ldw", "o.ldw",
      [&](const ILibraryPtr& t, const std::string& p) {
        asked = t == lib && p == "o.ldw";
        return true;
      },
      true);
  EXPECT_TRUE(asked);
  EXPECT_EQ(Member(lib, "o.ldw"), Bytes(5, 6));
  EXPECT_TRUE(lib->FileExists("n.ldw"));
  // Moved onto itself, a member stays.
  lib->MoveFile(
      "n.ldw", "N.LDW", [](const ILibraryPtr&, const std::string&) { return true; }, false);
  // N.LDW names the same member, since lookup ignores case. Overwriting the target and then
  // deleting the source would lose it altogether.
  EXPECT_EQ(Member(lib, "n.ldw"), Bytes(5, 6));
}

TEST_F(LibManagerTest, SaveToFileWritesACopyAndLeavesThisUnsaved) {
  std::string file = Path("orig.bln"), copy = Path("copy.bln");
  ILibraryPtr lib = GetLibManager().CreateLibrary(file);
  TMemoryStream ms(Bytes(5000, 1));
  lib->AddFromStream("keep.ldw", ms);
  lib->AddFromStream("drop.ldw", ms);
  lib->Save();
  lib->DeleteFile("drop.ldw");
  lib->RenameFile("keep.ldw", "kept.ldw");
  // The copy takes in the pending deletion and the new name, while the library stays tied to its
  // own file and still counts as changed. The copy is not registered with the manager as an open
  // library.
  lib->SaveToFile(copy);
  EXPECT_TRUE(lib->IsChanged());
  EXPECT_EQ(GetLibManager().FindOpenLib(copy), nullptr);
  auto cf = TCompoundFile::Open(copy, false);
  EXPECT_EQ(cf->StreamNames().size(), 2u); // the deleted member's stream is gone from the copy
  ILibraryPtr c = GetLibManager().OpenLibrary(copy, true);
  EXPECT_EQ(Files(c, ""), std::vector<std::string>{"kept.ldw"});
  EXPECT_EQ(Member(c, "kept.ldw"), Bytes(5000, 1));
  // An open library is never written over.
  const auto before = ReadFileBytes(copy);
  // The copy is open through c at this point. Writing over it would change the file under a
  // library that is still reading from it.
  EXPECT_THROW(lib->SaveToFile(copy), ELibraryError);
  EXPECT_EQ(ReadFileBytes(copy), before);
}

TEST_F(LibManagerTest, ReadOnlyLibraryRefusesSavingAndSwitchesBack) {
  std::string file = Path("ro.bln");
  GetLibManager().CreateLibrary(file).reset();
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, true);
  // ReadOnlyLib reports the state of the file, not the mode in which this instance was opened, so
  // it can be false while additions and saves are refused.
  EXPECT_FALSE(lib->ReadOnlyLib()); // the file is writable; only this opening reads
  TMemoryStream ms(Bytes(5, 1));
  EXPECT_THROW(lib->AddFromStream("a.ldw", ms), ELibraryError);
  EXPECT_THROW(lib->Save(), ELibraryError);
  EXPECT_THROW(lib->GetFileStream("b.ldw", fmCreate), ELibraryError);
  lib->SetReadOnlyLib(true);
  EXPECT_TRUE(lib->ReadOnlyLib());
  // Clearing the flag also lifts the read-only opening: the addition that was refused above now
  // succeeds on the same instance, and so does the save.
  lib->SetReadOnlyLib(false);
  EXPECT_FALSE(lib->ReadOnlyLib());
  lib->AddFromStream("a.ldw", ms);
  lib->Save();
  EXPECT_EQ(Member(lib, "a.ldw"), Bytes(5, 1));
}

TEST_F(LibManagerTest, RestoreRecoversStreamsOfALostStructure) {
  std::string damaged = Path("damaged.bln");
  {
    auto cf = TCompoundFile::Create(damaged);
    // There is no structure stream in this file, so names and folders are lost. The restored
    // members all land in the root under LibFile plus a number and the extension of their stream;
    // odd is the third and has no extension, hence LibFile3. The result is already saved when
    // RestoreLibrary returns.
    cf->WriteStream("File1.b3d", Bytes(10, 1));
    cf->WriteStream("File2.ldw", Bytes(20, 2));
    cf->WriteStream("odd", Bytes(30, 3));
    cf->Commit();
  }
  ILibraryPtr lib = GetLibManager().CreateLibrary(Path("restored.bln"));
  EXPECT_TRUE(lib->RestoreLibrary(damaged));
  EXPECT_EQ(Files(lib, ""), (std::vector<std::string>{"LibFile1.b3d", "LibFile2.ldw", "LibFile3"}));
  EXPECT_EQ(Member(lib, "LibFile2.ldw"), Bytes(20, 2));
  EXPECT_EQ(Member(lib, "LibFile3"), Bytes(30, 3));
  EXPECT_FALSE(lib->IsChanged());
}

TEST_F(LibManagerTest, ExtractionKeepsNamesInsideTheTargetFolder) {
  ILibraryPtr lib = GetLibManager().CreateLibrary(Path("e.bln"));
  lib->CreateDirectory("D\\Sub");
  TMemoryStream ms(Bytes(12, 1));
  lib->AddFromStream("D\\one.ldw", ms);
  lib->AddFromStream("D\\Sub\\two.ldw", ms);
  // The members go straight into the target folder: D itself does not appear in the path, while
  // Sub becomes a folder on disk.
  lib->ExtractFilesFromDir("D", Path("out"), true);
  EXPECT_EQ(ReadFileBytes(Path("out/one.ldw")), Bytes(12, 1));
  EXPECT_EQ(ReadFileBytes(Path("out/Sub/two.ldw")), Bytes(12, 1));

  for (const char* bad : {"..\\x", "../x", "..", ".", "a/b"}) {
    SCOPED_TRACE(bad);
    std::string out = Path("bad");
    fs::remove_all(out);
    TXmlNode dir = lib->Structure().GetDirectoryNode("D", false);
    // The element is put straight into the structure, past the checks made when a member is added.
    // Its Storage names a stream that exists, so the name alone is the reason for the refusal.
    TXmlNode f = dir.NodeNew("File");
    f.WriteString("Name", bad);
    f.WriteString("Storage", "File1.ldw");
    EXPECT_THROW(lib->ExtractFilesFromDir("D", out, false), ELibraryError);
    // From the folder bad, both ..\x and ../x would lead here, one level above the target.
    EXPECT_FALSE(fs::exists(Path("x")));
    EXPECT_FALSE(fs::exists(out + "/one.ldw")); // refused before anything was written
    // Without this the next round would fail because of the name left over from this one and prove
    // nothing about its own.
    f.Delete();
  }
  EXPECT_THROW(lib->ExtractFilesFromDir("D", "/proc/no/such/folder", false), ELibraryError);
}

TEST_F(LibManagerTest, PrintLibraryHandsTheDrawingsToThePrintProgram) {
  std::string temp = Path("tmp dir"); // a space stays inside one argument
  fs::create_directories(temp);
  std::string record = Path("args.txt");
  std::string script = Path("druvok.sh");
  {
    // The script writes one argument per line and then its working directory. It writes to a .part
    // file and renames it at the end, so the record is complete as soon as it exists, and the loop
    // below needs to wait only for its existence.
    std::string text = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + ".part'\npwd >> '" +
                       record + ".part'\nmv '" + record + ".part' '" + record + "'\n";
    WriteFileAtomically(script, text.data(), text.size());
    ::chmod(script.c_str(), 0755);
  }
  ILibraryPtr lib = GetLibManager().CreateLibrary(Path("p.bln"));
  lib->CreateDirectory("A\\B");
  TMemoryStream d1(Bytes(11, 1)), d2(Bytes(22, 2)), other(Bytes(5, 3));
  lib->AddFromStream("A\\top.ldw", d1);
  lib->AddFromStream("A\\B\\deep.LDW", d2);
  lib->AddFromStream("A\\frag.frw", other);

  // The old value is copied into a string because the pointer from getenv may become invalid once
  // setenv changes the variable. Later the pointer is only compared with null, to tell an unset
  // variable from an empty one.
  const char* oldTmp = std::getenv("TMPDIR");
  std::string saved = oldTmp ? oldTmp : "";
  ::setenv("TMPDIR", temp.c_str(), 1);
  lib->PrintLibrary(script);
  if (oldTmp)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");

  // The print program may still be running when PrintLibrary returns. The loop waits at most 200 *
  // 20 ms, which is 4 seconds, and the assertion after it reports a program that never wrote its
  // record.
  for (int i = 0; i < 200 && !fs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(record));
  std::string args = ToText(ReadFileBytes(record));
  // One private folder inside the temporary folder.
  std::vector<fs::path> folders(fs::directory_iterator(temp), fs::directory_iterator{});
  ASSERT_EQ(folders.size(), 1u);
  struct stat st;
  ASSERT_EQ(::stat(folders[0].c_str(), &st), 0);
  // Only the owner may enter the folder. The temporary folder is often shared, and the drawings
  // copied there should not be open to other users.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string folder = folders[0].string() + "/";
  std::string list = folder + "OrvelPrintFiles.txt";
  // The arguments are the path of the list, which contains a space and still arrives whole, and
  // /T. The last line is the working directory, here the test folder that holds the script and the
  // library.
  EXPECT_EQ(args, list + "\n/T\n" + fs::path(FDir).string() + "\n");
  // Subfolders first, then the folder's own files.
  EXPECT_EQ(ToText(ReadFileBytes(list)), folder + "OrvelPrintFile1.ldw\n" + folder + "OrvelPrintFile2.ldw\n");
  // deep.LDW comes first although it was added second, and its 22 bytes identify it. The extension
  // test ignores case and the copy is named .ldw. The .frw member is no drawing for this purpose,
  // so there is no third file.
  EXPECT_EQ(ReadFileBytes(folder + "OrvelPrintFile1.ldw"), Bytes(22, 2));
  EXPECT_EQ(ReadFileBytes(folder + "OrvelPrintFile2.ldw"), Bytes(11, 1));
  EXPECT_FALSE(fs::exists(folder + "OrvelPrintFile3.ldw"));
  // A print program that cannot start is reported.
  std::string noExec = Disk("noexec.sh", {'#', '!'});
  ::chmod(noExec.c_str(), 0644);
  ::setenv("TMPDIR", temp.c_str(), 1);
  // The file has no execute bit for anyone, so starting it fails even for root. EXPECT_THROW
  // catches the error, so TMPDIR is put back afterwards in either case.
  EXPECT_THROW(lib->PrintLibrary(noExec), ELibraryError);
  if (oldTmp)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

// The process saving the library dies at the file size limit while it
// writes the new file: the old library is still whole.
TEST_F(LibManagerTest, SaveKilledHalfWayLeavesTheOldLibrary) {
  std::string file = Path("killed.bln");
  {
    ILibraryPtr lib = GetLibManager().CreateLibrary(file);
    lib->AddFile(Disk("a", Bytes(300000, 1)), "a.ldw");
    lib->Save();
  }
  const auto before = ReadFileBytes(file);
  // Declared outside because the second function saves the library that the first one opened.
  ILibraryPtr writer;
  // The limit lies between the two sizes: the old file with its 300000 bytes fits under 400000,
  // while a file holding the new 600000 does not. The write that crosses the limit raises SIGXFSZ,
  // which ends the process in the middle of the save.
  int status = test::RunUnderFileSizeLimit(
      400000,
      [&] {
        writer = GetLibManager().OpenLibrary(file, false);
        writer->DeleteFile("a.ldw");
        TMemoryStream ms(Bytes(600000, 2));
        writer->AddFromStream("b.ldw", ms);
      },
      [&] { writer->Save(); });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  // Equality byte for byte means that the save does not touch the old file while it is still
  // writing.
  EXPECT_EQ(ReadFileBytes(file), before);
  ILibraryPtr lib = GetLibManager().OpenLibrary(file, false);
  EXPECT_EQ(Files(lib, ""), std::vector<std::string>{"a.ldw"});
  EXPECT_EQ(Member(lib, "a.ldw"), Bytes(300000, 1));
}

// The record of a deletion keeps an element as text; read back, it must be
// the element as it was, every value included: blanks beside elements, a
// carriage return in a value, markup characters in attributes and CDATA.
TEST(LibStructureText, AnElementComesBackFromItsTextAsItWas) {
  struct TCase {
    const char* what;
    const char* structure;
    bool convert;
    const char* value; // a value the program sets, or none
  };
  const TCase cases[] = {
      {"blanks of a nameless folder, named on conversion", "<F><Directory> </Directory></F>", true, nullptr},
      {"blanks beside elements", "<F><Directory><Name>D</Name><File/></Directory></F>", false, "\t\r\n "},
      {"blanks only", "<F><Directory>   </Directory></F>", false, nullptr},
      {"a carriage return inside a value", "<F><File><Name>a&#13;b</Name><Storage> x&#13;</Storage></File></F>", false,
       nullptr},
      {"a carriage return in the value beside elements", "<F><Directory><Name>D</Name></Directory></F>", false, "a\r"},
      {"markup in attributes", "<F><Directory><Name k=\"a&gt; &lt;b\" q='\"'>n</Name> </Directory></F>", false,
       nullptr},
      {"CDATA", "<F><Directory><Name><![CDATA[> <]]></Name> <![CDATA[ ]]></Directory></F>", false, nullptr},
      {"nothing", "<F><Directory/></F>", false, nullptr},
  };
  for (const TCase& c : cases) {
    TLibStructure s(nullptr);
    s.ReadFromString(c.structure);
    // The element is taken before the conversion, which names the nameless folder in place. The
    // same handle must then show the added Name beside the blank value.
    TXmlNode node = s.Root().Nodes(0);
    if (c.convert) s.ConvertToNewFormat(s.Root());
    if (c.value) node.SetValueAsString(c.value);
    const std::string text = TLibStructure::NodeText(node);
    // The text is read back into a separate document, so nothing can be carried over from the
    // first one except through the text. A carriage return has to be written as a character
    // reference, because an XML parser turns a bare one into a line feed.
    TNativeXml other("FileSystem");
    TXmlNode back = TLibStructure::AppendNodeText(other.Root(), text);
    EXPECT_EQ(TLibStructure::NodeText(back), text) << c.what;
    EXPECT_EQ(back.Name(), node.Name()) << c.what;
    // Equal texts alone would not be enough: a value dropped while writing would be missing from
    // both. The values are therefore also compared with the element itself.
    EXPECT_EQ(back.ValueAsString(), node.ValueAsString()) << c.what;
    // ASSERT rather than EXPECT, because the loop uses the node count of the original to index the
    // element that was read back.
    ASSERT_EQ(back.NodeCount(), node.NodeCount()) << c.what;
    for (int i = 0; i < node.NodeCount(); ++i) {
      EXPECT_EQ(back.Nodes(i).Name(), node.Nodes(i).Name()) << c.what;
      EXPECT_EQ(back.Nodes(i).ValueAsString(), node.Nodes(i).ValueAsString()) << c.what;
      EXPECT_EQ(back.Nodes(i).AttributeByName("k"), node.Nodes(i).AttributeByName("k")) << c.what;
    }
  }
}

TEST_F(LibManagerTest, UndoingTheDeletionOfAFolderWithABlankValueRestoresTheValue) {
  ILibraryPtr lib = GetLibManager().CreateLibrary(Path("blank.bln"));
  lib->CreateDirectory("Top\\Blank");
  TMemoryStream ms(Bytes(20, 1));
  lib->AddFromStream("Top\\Blank\\x.ldw", ms);
  lib->Save();
  // The value is set directly on the element after the save, so the undo record of the deletion is
  // the only place from which the blank can come back.
  lib->Structure().GetDirectoryNode("Top\\Blank", false).SetValueAsString(" ");
  lib->DeleteDirectory("Top\\Blank");
  EXPECT_EQ(Dirs(lib, "Top"), std::vector<std::string>{});
  Impl(lib).Undo().RevertChanges();
  TXmlNode back = lib->Structure().GetDirectoryNode("Top\\Blank", false);
  ASSERT_TRUE(back);
  EXPECT_EQ(back.ValueAsString(), " ");
  EXPECT_EQ(Files(lib, "Top\\Blank"), std::vector<std::string>{"x.ldw"});
  EXPECT_EQ(Member(lib, "Top\\Blank\\x.ldw"), Bytes(20, 1));
}

// Members written while the library's saves are held stay off the disk
// until the one save at the end; the file that save writes is the very file
// a save after every member gives (a replaced member and a deleted one
// among them), and a hold on another library changes nothing here.
TEST_F(LibManagerTest, HeldSavesWriteTheSameFileOnce) {
  // Runs the same edits with and without a hold on the library and returns the bytes of the
  // finished file. The hold on the other library is there in both runs, so in the run without a
  // hold of its own it must not keep the saves back.
  auto run = [&](const std::string& name, bool hold) {
    const std::string file = Path(name);
    ILibraryPtr lib = GetLibManager().CreateLibrary(file);
    lib->CreateDirectory("Комод");
    lib->Save();
    const std::vector<uint8_t> empty = ReadFileBytes(file);
    ILibraryPtr other = GetLibManager().CreateLibrary(Path("other" + name));
    // Held in optionals so that both can be let go in the middle of the function, before the final
    // save, and not only when it returns.
    std::optional<TLibManager::TSaveHold> held, elsewhere;
    if (hold) held.emplace(GetLibManager(), lib.get());
    elsewhere.emplace(GetLibManager(), other.get());
    auto write = [&](const std::string& member, uint8_t seed) {
      GetLibManager().WriteFile(file + "\\\\Комод\\" + member, [&](TStream& s) {
        // The size depends on the seed: seed 4 gives 3000 + 400 = 3400 bytes, the length expected
        // below for the replaced Лист_1.ldw. The temporary vector lives until the call is
        // finished, so the pointer stays valid.
        s.WriteBuffer(Bytes(3000 + seed * 100, seed).data(), 3000 + seed * 100);
      });
    };
    write("Комод.b3d", 1);
    write("Лист_1.ldw", 2);
    write("Лист_2.ldw", 3);
    write("Лист_1.ldw", 4); // replaced
    lib->DeleteFile("Комод\\Лист_2.ldw");
    write("Лист_3.ldw", 5);
    // One check covers both runs: with the hold the file must still be the empty library, and
    // without it the file must have changed by now.
    EXPECT_EQ(ReadFileBytes(file) == empty, hold) << name;
    held.reset();
    elsewhere.reset();
    lib->Save();
    EXPECT_EQ(ToText(GetLibManager().ReadFileBytes(file + "\\\\Комод\\Лист_1.ldw")), ToText(Bytes(3400, 4)));
    EXPECT_FALSE(lib->FileExists("Комод\\Лист_2.ldw"));
    return ReadFileBytes(file);
  };
  const std::vector<uint8_t> each = run("each.bln", false);
  const std::vector<uint8_t> once = run("once.bln", true);
  // Equal bytes mean that neither the numbering of the streams nor their layout in the file
  // depends on how many saves there were in between.
  EXPECT_EQ(once, each);
  // Once the hold is let go, the library is saved after each write again.
  const std::string file = Path("after.bln");
  ILibraryPtr lib = GetLibManager().CreateLibrary(file);
  lib->Save();
  const std::vector<uint8_t> before = ReadFileBytes(file);
  { const TLibManager::TSaveHold held(GetLibManager(), lib.get()); }
  GetLibManager().WriteFile(file + "\\\\a.ldw", [](TStream& s) { s.WriteBuffer("a", 1); });
  // WriteFile has saved the library itself, so nothing is pending although Save was not called
  // after the write.
  EXPECT_FALSE(lib->GetIsChanged());
  EXPECT_NE(ReadFileBytes(file), before);
}
