// Stored entry lists: reading and writing back in the encoding read, the
// three parts of an entry, the editing commands, and list names that stay
// inside the text-data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "../doc2d/LdwTestSupport.h"
#include "base/OrvParams.h"
#include "commands2d/FormGetMaterial.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Copies the string byte for byte, so an escape such as "\xEF" stays one byte and a Cyrillic
// literal gives its UTF-8 bytes.
std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  return ReadFileBytes(path);
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// code under test reads it. Binary mode keeps "\r\n" as written.
void Write(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The file decoded by python3's codec, as UTF-8 ("?" when python3 fails).
std::string DecodedByPython(const std::string& path, const std::string& codec) {
  // The path and the codec reach the script through sys.argv. It writes to stdout.buffer, so
  // neither the locale nor a line-end translation can change the bytes compared.
  const std::string cmd = "python3 -c \"import sys; sys.stdout.buffer.write(open(sys.argv[1], 'rb').read()"
                          ".decode(sys.argv[2]).encode('utf-8'))\" '" +
                          path + "' " + codec;
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
      out.append(buf, n);
    // A bad decode ends python3 with a non-zero code. Returning "?" then makes the comparison fail
    // clearly instead of passing on partial output.
    if (pclose(p) != 0) return "?";
  }
  return out;
}

class EntryListTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test has its own folder, named after it. The text-data folder lies one level below, so
    // a list placed at "../x.stm" still lands in the folder of the test.
    Txt = FreshFolder("entry_list_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) +
          "txt/";
    fs::create_directories(Txt);
    FParams = std::make_unique<TOvParams>("", false);
    // The parameters must be installed before the path is set and EntryListFolder() is asked. The
    // earlier object is kept in FOld for TearDown.
    FOld = SetOvParams(FParams.get());
    FParams->Paths().TXT.SetPath(Txt);
    // A fatal failure in SetUp skips the test body, so no test goes on to write lists into some
    // other folder.
    ASSERT_EQ(EntryListFolder(), Txt);
  }
  void TearDown() override {
    // The stored handler captures this fixture, so it is removed before the fixture goes. The old
    // parameters are put back while FParams still exists, which leaves no global pointer to a
    // deleted object.
    SetGetMaterialDialog(nullptr);
    SetOvParams(FOld);
  }
  // The dialog: runs the script on the model, answers OK unless cancel.
  void Dialog(std::function<void(TFormGetMaterial&)> script, bool ok = true) {
    // The title, items and hint are copied before the script runs, so they show what the dialog
    // was given and not what the script left. The script is captured by value because the handler
    // outlives this call.
    SetGetMaterialDialog([script, ok, this](TFormGetMaterial& f) {
      Shown = f.Zagolovok;
      ShownItems = f.Items;
      ShowPanel = f.ShowPanel;
      if (script) script(f);
      if (ok) f.Choose();
      return ok;
    });
  }
  // Each field carries one value into ChooseFromList and another out of it; see Choose.
  struct TResult {
    std::string a, b, c;
    bool flag;
  };
  TResult Choose(const std::string& title, bool hint = true) {
    // In go the title, the extension, the file filter and the hint switch. Out come the three
    // parts of the chosen entry and whether it was accepted: "Материал", ".stm", the filter and
    // true turn into "Сталь 45", "ГОСТ 1050", "" and true.
    TResult r{title, ".stm", "Данные для штампа (*.stm)|*.stm", hint};
    ChooseFromList(r.a, r.b, r.c, r.flag);
    return r;
  }

  std::string Txt;
  // These three hold what the last run of the dialog was given.
  std::string Shown;
  std::vector<std::string> ShownItems;
  bool ShowPanel = false;

private:
  std::unique_ptr<TOvParams> FParams;
  TOvParams* FOld = nullptr;
};

TEST_F(EntryListTest, ChosenEntryAndTheListWrittenBackInTheEncodingRead) {
  // The text that all three encodings below must decode to, and must still decode to after the
  // rewrite.
  const std::string utf8 = "Сталь 45|ГОСТ 1050\r\nДуб\r\n";
  struct TCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* codec;
  };
  std::vector<uint8_t> cp1251 = {0xD1, 0xF2, 0xE0, 0xEB, 0xFC, ' ',  '4',  '5',  '|',  0xC3, 0xCE, 0xD1, 0xD2,
                                 ' ',  '1',  '0',  '5',  '0',  '\r', '\n', 0xC4, 0xF3, 0xE1, '\r', '\n'};
  std::vector<uint8_t> withBom = {0xEF, 0xBB, 0xBF};
  withBom.insert(withBom.end(), utf8.begin(), utf8.end());
  std::vector<uint8_t> utf16 = {0xFF, 0xFE};
  // The low byte goes first, to match the mark FF FE. All these characters fit one 16-bit unit:
  // U+0421 is stored as 21 04.
  for (char16_t c : std::u16string(u"Сталь 45|ГОСТ 1050\r\nДуб\r\n")) {
    utf16.push_back(static_cast<uint8_t>(c & 0xFF));
    utf16.push_back(static_cast<uint8_t>(c >> 8));
  }
  for (const TCase& c : {TCase{"cp1251", cp1251, "cp1251"}, TCase{"utf-8 bom", withBom, "utf-8-sig"},
                         TCase{"utf-16 bom", utf16, "utf-16"}}) {
    SCOPED_TRACE(c.name);
    const std::string path = Txt + "Материал.stm";
    // The cases share one path, so each replaces the file of the one before, and the encoding has
    // to be found anew from the bytes.
    Write(path, c.bytes);
    Dialog(nullptr);
    TResult r = Choose("Материал");
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.a, "Сталь 45");
    EXPECT_EQ(r.b, "ГОСТ 1050");
    EXPECT_EQ(r.c, "");
    EXPECT_EQ(Shown, "Материал");
    EXPECT_TRUE(ShowPanel);
    EXPECT_EQ(ShownItems, (std::vector<std::string>{"Сталь 45|ГОСТ 1050", "Дуб"}));
    // OK writes the list back even when nothing was edited, so equal bytes mean that mark,
    // encoding and line ends all survived. The python3 check does not depend on the decoder under
    // test.
    EXPECT_EQ(FileBytes(path), c.bytes);
    EXPECT_EQ(DecodedByPython(path, c.codec), utf8);
  }
}

TEST_F(EntryListTest, OkOnAnEmptyListMakesAnEmptyFileAndCancelWritesNothing) {
  Dialog(nullptr, false);
  // The list file does not exist yet: that counts as an empty list, not an error. After a cancel
  // the title, extension and filter passed in are replaced by empty strings.
  TResult cancelled = Choose("Материал", false);
  EXPECT_FALSE(cancelled.flag);
  EXPECT_EQ(cancelled.a + cancelled.b + cancelled.c, "");
  EXPECT_FALSE(ShowPanel);
  EXPECT_FALSE(fs::exists(Txt + "Материал.stm"));

  Dialog(nullptr);
  TResult r = Choose("Материал");
  EXPECT_TRUE(r.flag);
  EXPECT_EQ(r.a + r.b + r.c, "");
  ASSERT_TRUE(fs::exists(Txt + "Материал.stm"));
  // With no lines there is nothing to end, so not even a single CrLf is written.
  EXPECT_EQ(fs::file_size(Txt + "Материал.stm"), 0u);

  // Without a dialog nothing is chosen.
  SetGetMaterialDialog(nullptr);
  EXPECT_FALSE(Choose("Материал").flag);
}

TEST_F(EntryListTest, EditedListIsWrittenInCp1251WithCrLf) {
  // An insert goes before the selected entry, so "Ель", typed second, stands first in the file and
  // is the one chosen. Its fourth part is kept in the file but not returned.
  Dialog([](TFormGetMaterial& f) {
    f.InsertEntry();
    f.EndEdit("Сосна");
    f.InsertEntry();
    f.EndEdit("Ель|хвойная|3|4");
  });
  TResult r = Choose("Дерево");
  EXPECT_EQ(r.a, "Ель");
  EXPECT_EQ(r.b, "хвойная");
  EXPECT_EQ(r.c, "3");
  EXPECT_EQ(DecodedByPython(Txt + "Дерево.stm", "cp1251"), "Ель|хвойная|3|4\r\nСосна\r\n");
}

TEST_F(EntryListTest, EntryParts) {
  struct TCase {
    std::string entry;
    std::array<std::string, 3> parts;
  };
  // Parts beyond the third are dropped and missing ones are empty. An empty part between two bars
  // keeps its place, so "А||В" gives "В" as the third part, not the second.
  for (const TCase& c : {TCase{"А|Б|В", {"А", "Б", "В"}}, TCase{"А|Б|В|Г", {"А", "Б", "В"}},
                         TCase{"А|Б|В|", {"А", "Б", "В"}}, TCase{"Дуб", {"Дуб", "", ""}}, TCase{"А||В", {"А", "", "В"}},
                         TCase{"|", {"", "", ""}}, TCase{"", {"", "", ""}}, TCase{"А|Б", {"А", "Б", ""}}}) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(SplitEntry(c.entry), c.parts);
  }
}

TEST_F(EntryListTest, LinesOfAnyEndingAndCutFiles) {
  struct TCase {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A line end closes a line and does not open another: "a\r\n" is one line, "\r\n\r\n" two empty
  // ones. A mark cut to two bytes is read as cp1251 text. The UTF-16 case needs its length of 5
  // because of the zero byte inside; its last byte is half a unit and is dropped. Its literal is
  // split so that "a" is not taken as a digit of \xFE.
  for (const TCase& c : {TCase{"", {}}, TCase{"a", {"a"}}, TCase{"a\r\n", {"a"}}, TCase{"a\nb", {"a", "b"}},
                         TCase{"a\rb\r", {"a", "b"}}, TCase{"\r\n\r\n", {"", ""}}, TCase{"a\r\n\nb", {"a", "", "b"}},
                         TCase{"\xEF\xBB\xBF", {}}, TCase{"\xEF\xBB", {"\xD0\xBF\xC2\xBB"}},
                         TCase{std::string("\xFF\xFE"
                                           "a\0b",
                                           5),
                               {"a"}}}) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ParseEntryList(Bytes(c.bytes)).Lines, c.lines);
  }
  // Big-endian UTF-16 keeps its mark and order on writing.
  const std::vector<uint8_t> be = {0xFE, 0xFF, 0x04, 0x14, 0x00, '\r', 0x00, '\n'};
  TEntryListText t = ParseEntryList(be);
  EXPECT_EQ(t.Encoding, TEntryListEncoding::Utf16BE);
  EXPECT_EQ(t.Lines, std::vector<std::string>{"Д"});
  EXPECT_EQ(EntryListBytes(t), be);
  // A list read without line ends is written with them.
  EXPECT_EQ(EntryListBytes(ParseEntryList(Bytes("a\nb"))), Bytes("a\r\nb\r\n"));
}

TEST_F(EntryListTest, EditingCommands) {
  TFormGetMaterial f;
  // Insert into an empty list adds one entry and edits it.
  f.InsertEntry();
  EXPECT_EQ(f.Items.size(), 1u);
  EXPECT_EQ(f.EditIndex, 0);
  // The tools are off while an entry is being edited; EndEdit turns them on again.
  EXPECT_FALSE(f.ToolsEnabled());
  // Inserting again while the only entry is empty edits that entry.
  f.EndEdit("");
  EXPECT_TRUE(f.ToolsEnabled());
  f.InsertEntry();
  EXPECT_EQ(f.Items.size(), 1u);
  EXPECT_EQ(f.EditIndex, 0);
  f.EndEdit("в");
  // Insert goes before the selected entry.
  f.InsertEntry();
  f.EndEdit("А");
  EXPECT_EQ(f.Items, (std::vector<std::string>{"А", "в"}));
  f.ItemIndex = 1;
  f.InsertEntry();
  f.EndEdit("б");
  EXPECT_EQ(f.Items, (std::vector<std::string>{"А", "б", "в"}));
  // The new entry takes the place of the selected one, which moves down: "б" is now at 1 and "в"
  // at 2.
  EXPECT_EQ(f.ItemIndex, 1);

  // Moves swap with the neighbour, which stays selected; nothing at the ends.
  f.ItemIndex = 0;
  f.MoveUp();
  EXPECT_EQ(f.Items, (std::vector<std::string>{"А", "б", "в"}));
  f.MoveDown();
  EXPECT_EQ(f.Items, (std::vector<std::string>{"б", "А", "в"}));
  // The index follows the moved entry: "А" went from 0 to 1 and is still selected, so repeated
  // moves carry the same entry along.
  EXPECT_EQ(f.ItemIndex, 1);
  f.ItemIndex = 2;
  f.MoveDown();
  EXPECT_EQ(f.ItemIndex, 2);
  f.MoveUp();
  EXPECT_EQ(f.Items, (std::vector<std::string>{"б", "в", "А"}));
  EXPECT_EQ(f.ItemIndex, 1);

  // Sorting ignores case; a comparator of the caller decides when given.
  f.Items = {"б", "А", "в"};
  f.ItemIndex = 0;
  f.Sort(nullptr);
  EXPECT_EQ(f.Items, (std::vector<std::string>{"А", "б", "в"}));
  EXPECT_EQ(f.ItemIndex, 1); // "б" stays selected
  // The comparator tells whether its first argument goes before the second, so ">" gives
  // descending order.
  f.Sort([](const std::string& a, const std::string& b) { return a > b; });
  EXPECT_EQ(f.Items, (std::vector<std::string>{"в", "б", "А"}));

  // Delete keeps the position, or takes the new last one.
  f.ItemIndex = 1;
  // Deleting at 1 of three entries leaves the index at 1, now on "А". The next delete would leave
  // it past the end, so it drops to 0, and the last one gives -1 for an empty list.
  f.DeleteEntry();
  EXPECT_EQ(f.Items, (std::vector<std::string>{"в", "А"}));
  EXPECT_EQ(f.ItemIndex, 1);
  f.DeleteEntry();
  EXPECT_EQ(f.ItemIndex, 0);
  f.DeleteEntry();
  EXPECT_TRUE(f.Items.empty());
  EXPECT_EQ(f.ItemIndex, -1);
  f.DeleteEntry(); // nothing to delete

  // Editing an empty list adds the entry being edited.
  f.StartEdit();
  EXPECT_EQ(f.Items.size(), 1u);
  f.EndEdit("Бук");
  EXPECT_EQ(f.Items, std::vector<std::string>{"Бук"});
  f.StartEdit();
  EXPECT_EQ(f.EditText, "Бук");
}

TEST_F(EntryListTest, OpenedFileGivesTheTitleWithoutItsTrailingExtension) {
  const std::string elsewhere = FreshFolder("entry_list_other");
  Write(elsewhere + "a.stmx.stm", Bytes("\xEF\xBB\xBFОдин\r\nДва\r\n"));
  Dialog([&](TFormGetMaterial& f) {
    // Opening a file replaces the title, and the title decides which file OK writes.
    f.OpenFile(elsewhere + "a.stmx.stm");
    EXPECT_EQ(f.Zagolovok, "a.stmx");
    EXPECT_EQ(f.ItemIndex, 0);
    f.ItemIndex = 1;
  });
  TResult r = Choose("Материал");
  EXPECT_EQ(r.a, "Два");
  // Written into the text-data folder under the opened file's name.
  EXPECT_TRUE(fs::exists(Txt + "a.stmx.stm"));
  // This name would result if the first ".stm" were cut from "a.stmx.stm" instead of the trailing
  // one: "ax.stm" plus ".stm".
  EXPECT_FALSE(fs::exists(Txt + "ax.stm.stm"));
  EXPECT_FALSE(fs::exists(Txt + "Материал.stm"));
  EXPECT_EQ(FileBytes(Txt + "a.stmx.stm"), FileBytes(elsewhere + "a.stmx.stm"));

  struct TCase {
    const char* file;
    const char* title;
  };
  // The extension starts at the last dot of the file name itself, so the dot in the folder "/x.y/"
  // does not count, and ".stm" alone leaves an empty title.
  for (TCase c : {TCase{"/x/a.stmx.stm", "a.stmx"}, TCase{"/x/Дуб.txt", "Дуб"}, TCase{"/x/noext", "noext"},
                  TCase{"/x.y/z", "z"}, TCase{"/x/.stm", ""}})
    EXPECT_EQ(EntryListTitleOfFile(c.file), c.title) << c.file;
}

TEST_F(EntryListTest, ListNamesStayInsideTheTextFolder) {
  // A list beside the folder that a name with ".." would reach.
  Write(Txt + "../x.stm", Bytes("Чужой\r\n"));
  Write(Txt + "../b.stm", Bytes("Чужой\r\n"));
  for (const std::string& title :
       {std::string("..\\x"), std::string("../x"), std::string("a/b"), std::string("/tmp/abs"), std::string("c:x")}) {
    SCOPED_TRACE(title);
    Dialog([](TFormGetMaterial& f) {
      EXPECT_TRUE(f.Items.empty());
      f.InsertEntry();
      f.EndEdit("Свой");
    });
    TResult r = Choose(title);
    EXPECT_EQ(r.a, "Свой");
    const std::string inside = Txt + EntryListFileTitle(title) + ".stm";
    // The expected path is built with EntryListFileTitle, so this check is needed as well: a
    // separator left in the title would change the folder part.
    EXPECT_EQ(ExtractFilePath(inside), Txt);
    EXPECT_EQ(FileBytes(inside), Bytes("\xD1\xE2\xEE\xE9\r\n"));
    // Two titles may come down to the same file name, and the next pass expects to start from an
    // empty list.
    fs::remove(inside);
  }
  EXPECT_EQ(FileBytes(Txt + "../x.stm"), Bytes("Чужой\r\n"));
  EXPECT_EQ(FileBytes(Txt + "../b.stm"), Bytes("Чужой\r\n"));
  EXPECT_FALSE(fs::exists("/tmp/abs.stm"));

  // A name that is no file name of the folder is refused before anything
  // is read or written.
  for (const char* name : {"", ".", ".."})
    EXPECT_THROW(EntryListPath(Txt, name, ""), EEntryListName) << name;
  // The name is judged with its extension joined on, so an extension cannot lead out of the folder
  // either.
  EXPECT_THROW(EntryListPath(Txt, "", ".stm/.."), EEntryListName);
  // The title ".." alone is refused, but with ".stm" it makes "...stm", an ordinary file name.
  EXPECT_EQ(EntryListPath(Txt, "..", ".stm"), Txt + "...stm");
}

TEST_F(EntryListTest, FailedWriteKeepsTheOldList) {
  const std::string path = Txt + "Материал.stm";
  Write(path, Bytes("Дуб\r\n"));
  // The writer's temporary file cannot be made: folders stand in the place
  // of every name it tries.
  const std::string stem = Txt + ".Материал.stm.saving-" + std::to_string(getpid());
  fs::create_directories(stem);
  // The names tried are the stem itself and then the stem with -1, -2 and so on. The process id is
  // part of the stem, so it has to be the id of this process.
  for (int n = 1; n <= 1000; ++n)
    fs::create_directories(stem + "-" + std::to_string(n));
  TFormGetMaterial f;
  f.Zagolovok = "Материал";
  f.Ext = ".stm";
  f.Folder = Txt;
  // Activation loads the list from the folder, title and extension, so these are set first.
  f.FormActivate();
  f.Items.push_back("Бук");
  EXPECT_ANY_THROW(f.Confirm());
  EXPECT_EQ(FileBytes(path), Bytes("Дуб\r\n"));
}

TEST_F(EntryListTest, ButtonsStayCentredWithTheirGap) {
  for (int w : {300, 301, 600}) {
    const TGetMaterialButtons b = TFormGetMaterial::PlaceButtons(w, 75, 81);
    EXPECT_EQ(b.CancelLeft - (b.OkLeft + 75), 30);
    // For 301 the buttons and the gap take 75 + 30 + 81 = 186, and the 115 left over splits into
    // 57 and 58. An odd remainder is why a difference of 1 is allowed.
    EXPECT_LE(std::abs(b.OkLeft - (w - (b.CancelLeft + 81))), 1) << w;
  }
}

} // namespace
} // namespace orv::test
