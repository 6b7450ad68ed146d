/*
 * Checks records read and written through file wrappers that accept a plain path, a path into a
 * library, or a stream owned by the caller. A library path is the library file, two backslashes,
 * then the member's path inside it. Writers to a path store their data on Commit, while a given
 * stream is written directly. Each test works in its own emptied folder, and the shared library
 * manager must have nothing open at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/LibManager.h"
#include "base/OvFileIO.h"
#include "platform/FileUtils.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

class OvFileIOTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder is named after the running test, so tests do not meet each other's files, and
    // what an earlier run left is removed first.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FDir = (fs::path(ORV_TEST_OUTPUT_DIR) / "ovfileio" / info->name()).string();
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  // Runs after the test body's locals are gone, so readers and writers have already let go of
  // their libraries when the count is taken.
  void TearDown() override { EXPECT_EQ(GetLibManager().Count(), 0) << "a library was left open"; }

  std::string Path(const std::string& name) const { return FDir + "/" + name; }

  // A record of three fields, as the older formats write them.
  static std::vector<uint8_t> Record() {
    TMemoryStream ms;
    TOvStreamWrapper w(&ms);
    w.WriteInteger(-7);
    w.WriteString10("Шкаф");
    w.WriteDouble(1.5);
    return ms.Bytes();
  }

  // Reads in the order Record writes, since the fields carry no names. The final Eof check catches
  // surplus bytes.
  static void ExpectRecord(TOvStreamWrapper& r) {
    EXPECT_EQ(r.ReadInteger(), -7);
    EXPECT_EQ(r.ReadString10(), "Шкаф");
    EXPECT_EQ(r.ReadDouble(), 1.5);
    EXPECT_TRUE(r.Eof());
  }

  // A saved library holding the record as "Кухня\a.dat".
  std::string Library() const {
    std::string file = Path("kitchen.bln");
    // The pointer is local, so the library is released on return and the caller starts with a
    // saved file that is closed.
    ILibraryPtr lib = GetLibManager().CreateLibrary(file);
    lib->CreateDirectory("Кухня");
    TMemoryStream ms(Record());
    lib->AddFromStream("Кухня\\a.dat", ms);
    lib->Save();
    return file;
  }

  // Returns the error's text, or a fixed phrase when nothing is thrown, so a missing error shows
  // up as a text mismatch. Exceptions of other types pass through.
  static std::string Message(const std::function<void()>& f) {
    try {
      f();
    } catch (const ELibraryError& e) {
      return e.what();
    }
    return "no ELibraryError";
  }

  std::string FDir;
};

} // namespace

TEST_F(OvFileIOTest, ReaderOpensALibraryMemberAndKeepsItsLibraryOpen) {
  const std::string lib = Library();
  {
    TOvFileReader r(lib + "\\\\Кухня\\a.dat");
    // The reader keeps the library open for as long as it lives; after the block the manager no
    // longer finds it.
    EXPECT_NE(GetLibManager().FindOpenLib(lib), nullptr);
    EXPECT_EQ(r.Stream()->Size(), 23);
    ExpectRecord(r);
    EXPECT_EQ(r.ReadError(), "");
    // The read error is a text kept by the reader, empty until somebody sets it.
    r.SetReadError("Ошибка формата");
    EXPECT_EQ(r.ReadError(), "Ошибка формата");
  }
  EXPECT_EQ(GetLibManager().FindOpenLib(lib), nullptr);
  // Folder and member names are found without regard to case.
  TOvFileReader again(lib + "\\\\кухня\\A.DAT");
  ExpectRecord(again);
}

TEST_F(OvFileIOTest, ReaderReportsWhatCannotBeOpened) {
  const std::string lib = Library();
  EXPECT_EQ(Message([&] { TOvFileReader r(lib + "\\\\Кухня\\b.dat"); }), "Неправильно указан путь в библиотеке");
  EXPECT_EQ(Message([&] { TOvFileReader r(lib + "\\\\Спальня\\a.dat"); }), "Неправильно указан путь в библиотеке");
  EXPECT_EQ(Message([&] { TOvFileReader r(Path("none.bln") + "\\\\a.dat"); }),
            "Библиотека " + Path("none.bln") + " не найдена");
  // A missing plain file raises a different exception type than a wrong library path, so callers
  // must expect both.
  EXPECT_THROW(TOvFileReader r(Path("none.dat")), EFOpenError);
  // A member shorter than its record reads to its end, then fails.
  TOvFileReader r(lib + "\\\\Кухня\\a.dat");
  // Of the 23 bytes only 3 are left after position 20, fewer than an integer needs.
  r.Seek(20);
  EXPECT_THROW(r.ReadInteger(), EReadError);
}

TEST_F(OvFileIOTest, ReaderOfAPlainFileOrAGivenStream) {
  const auto bytes = Record();
  WriteFileAtomically(Path("a.dat"), bytes.data(), bytes.size());
  {
    TOvFileReader r(Path("a.dat"));
    ExpectRecord(r);
  }
  TMemoryStream ms(bytes);
  {
    // The reader works on the caller's stream itself, so that stream stands at 23 afterwards and
    // is neither rewound nor emptied.
    TOvFileReader r(&ms);
    EXPECT_EQ(r.Stream(), &ms);
    ExpectRecord(r);
  }
  // The given stream is left alone.
  EXPECT_EQ(ms.Position(), 23);
  EXPECT_EQ(ms.Size(), 23);
}

TEST_F(OvFileIOTest, WriterReplacesAPlainFileOnlyOnCommit) {
  const std::string file = Path("a.dat");
  WriteFileAtomically(file, "old", 3);
  {
    TOvFileWriter w(file);
    EXPECT_TRUE(w.OwnsStream());
    w.WriteInteger(-7);
    w.WriteString10("Шкаф");
    // Destroyed without Commit (a failed write): the old file stays.
  }
  EXPECT_EQ(ReadFileBytes(file), (std::vector<uint8_t>{'o', 'l', 'd'}));
  {
    TOvFileWriter w(file);
    w.WriteInteger(-7);
    w.WriteString10("Шкаф");
    w.WriteDouble(1.5);
    // Before Commit the target still holds the three bytes of "old"; the new content is elsewhere
    // until then.
    EXPECT_EQ(ReadFileBytes(file).size(), 3u);
    w.Commit();
  }
  EXPECT_EQ(ReadFileBytes(file), Record());
  // A file that cannot be made is reported and nothing is left behind.
  TOvFileWriter bad(Path("missing/a.dat"));
  // Neither the constructor nor writing touches the target, so the missing folder is noticed only
  // by Commit, which does not create it.
  bad.WriteByte(1);
  EXPECT_THROW(bad.Commit(), EStreamError);
  EXPECT_FALSE(fs::exists(Path("missing")));
}

TEST_F(OvFileIOTest, WriterStoresALibraryMemberAndSavesTheLibrary) {
  const std::string lib = Library();
  {
    // A new member goes into an existing folder of the library; once the writer is gone the
    // library is closed again.
    TOvFileWriter w(lib + "\\\\Кухня\\b.dat");
    w.WriteAlf15("Фасад");
    w.Commit();
  }
  EXPECT_EQ(GetLibManager().FindOpenLib(lib), nullptr);
  {
    // An existing member is overwritten.
    TOvFileWriter w(lib + "\\\\Кухня\\a.dat");
    w.WriteInteger(-7);
    w.WriteString10("Шкаф");
    w.WriteDouble(1.5);
    // One byte more than the old record, so the member must grow from 23 to 24 bytes and not
    // merely be overwritten in place.
    w.WriteByte(9);
    w.Commit();
  }
  TOvFileReader b(lib + "\\\\Кухня\\b.dat");
  EXPECT_EQ(b.ReadAlf15(), "Фасад");
  EXPECT_TRUE(b.Eof());
  // Two readers now hold the same library at once; both must let go for the count in TearDown to
  // be zero.
  TOvFileReader a(lib + "\\\\Кухня\\a.dat");
  EXPECT_EQ(a.ReadInteger(), -7);
  EXPECT_EQ(a.ReadString10(), "Шкаф");
  EXPECT_EQ(a.ReadDouble(), 1.5);
  EXPECT_EQ(a.ReadByte(), 9);
  EXPECT_TRUE(a.Eof());

  // A writer adds to an existing library but does not create one: Commit fails and no file
  // appears.
  TOvFileWriter missing(Path("none.bln") + "\\\\a.dat");
  missing.WriteByte(1);
  EXPECT_THROW(missing.Commit(), ELibraryError);
  EXPECT_FALSE(fs::exists(Path("none.bln")));
}

TEST_F(OvFileIOTest, WriterOverAGivenStreamWritesStraightIntoIt) {
  TMemoryStream ms;
  {
    TOvFileWriter w(&ms);
    EXPECT_FALSE(w.OwnsStream());
    w.WriteWord(0x4241);
    w.Commit(); // nothing to do
  }
  // A word is stored low byte first, so 0x4241 gives 0x41, 0x42.
  EXPECT_EQ(ms.Bytes(), (std::vector<uint8_t>{0x41, 0x42}));
}
