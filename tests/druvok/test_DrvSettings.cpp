// The settings file Druvok80.ini: defaults, widths out of range, decimal
// commas, folders that do not exist, the two encodings read, the text form
// of reals written and a read-back by another INI reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DrvTestSupport.h"
#include "druvok/DrvSettings.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv::druvok {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder with a "prog" folder inside. That one stands for the
// program's folder and must exist, as it is what missing paths fall back to.
class DrvSettingsTest : public test::DrvTest {
protected:
  void SetUp() override {
    test::DrvTest::SetUp();
    // mkdtemp writes the final name over the X characters, so the pattern has to be an array that
    // can be changed.
    char pattern[] = "/tmp/drvsettings-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    FDir = pattern;
    FProg = (FDir / "prog").string();
    fs::create_directories(FProg);
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code the removal does not throw, so a failed clean-up does not break the test.
    fs::remove_all(FDir, ec);
    test::DrvTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string f = (FDir / name).string();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // path is returned. Binary mode keeps the line ends as given.
    std::ofstream(f, std::ios::binary) << bytes;
    return f;
  }
  static std::string Read(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  TDrvSettings Parse(const std::string& text) {
    // The check for existing folders is passed in as a function, the same one that the tests
    // loading a file use.
    return ParseDrvSettings(std::vector<uint8_t>(text.begin(), text.end()), FProg, DirectoryExists);
  }

  fs::path FDir;
  std::string FProg;
};

TEST_F(DrvSettingsTest, AMissingFileGivesTheDefaults) {
  const TDrvSettings s = LoadDrvSettings((FDir / "none.ini").string(), FProg, DirectoryExists);
  EXPECT_EQ(s.Printer, 0);
  EXPECT_FALSE(s.Album);
  EXPECT_DOUBLE_EQ(s.ThickLine, 0.3);
  EXPECT_DOUBLE_EQ(s.ThinLine, 0.1);
  EXPECT_DOUBLE_EQ(s.OneLine, 0.1);
  EXPECT_EQ(s.FirstNumber, 1);
  EXPECT_EQ(s.NumberFont, "Arial");
  EXPECT_EQ(s.NumberFontSize, 8);
  EXPECT_EQ(s.NumberTemplate, "Лист %1 Всего листов %2");
  EXPECT_EQ(s.Filter, 1);
  EXPECT_EQ(s.Language, 1049);
  EXPECT_EQ(s.SheetsDir, FProg);
  // The default is given even though this folder was not created: without a file the paths are not
  // checked. The schemes folder likewise stays empty instead of taking the sheets folder.
  EXPECT_EQ(s.FontsDir, FProg + "/BSF/");
  EXPECT_EQ(s.SchemesDir, "");
}

TEST_F(DrvSettingsTest, LineWidthsOutsideTheOpenRangeOrNoNumberGiveTheirDefaults) {
  struct TCase {
    const char* Text;
    double Thick;
  };
  // Both ends of the range are excluded, so 0 and 100 give the default 0.3 while 0,001 and 99,99
  // are kept. A comma and a point both work as the decimal sign, but two commas make no number.
  // The last but one is the form the program writes, with its leading space.
  const TCase cases[] = {
      {"0", 0.3},     {"-0,5", 0.3},  {"100", 0.3}, {"99,99", 99.99}, {"0,001", 0.001},
      {"0,45", 0.45}, {"0.45", 0.45}, {"abc", 0.3}, {"", 0.3},        {" 4.50000000000000E-0001", 0.45},
      {"1,5,2", 0.3},
  };
  for (const TCase& c : cases) {
    const TDrvSettings s = Parse(std::string("[Принтер]\r\nТолстая_линия=") + c.Text + "\r\n");
    EXPECT_DOUBLE_EQ(s.ThickLine, c.Thick) << c.Text;
  }
  // Each width falls back by itself, so two bad values do not spoil the good one next to them.
  const TDrvSettings s = Parse("[Принтер]\r\nТонкая_линия=100\r\nОбщая_линия=abc\r\nТолстая_линия=0,45\r\n");
  EXPECT_DOUBLE_EQ(s.ThinLine, 0.1);
  EXPECT_DOUBLE_EQ(s.OneLine, 0.1);
  EXPECT_DOUBLE_EQ(s.ThickLine, 0.45);
}

TEST_F(DrvSettingsTest, FoldersThatDoNotExistFallBackAndTheCurrentFolderStays) {
  const std::string frag = (FDir / "frag").string();
  fs::create_directories(frag);
  // Testing whether a folder exists must not change into it.
  const fs::path before = fs::current_path();
  const TDrvSettings s = Parse("[Пути]\r\nЛисты=" + (FDir / "gone").string() + "\r\nФрагменты=" + frag +
                               "\r\nФайлы шрифтов=relative-name\r\nФайлы схем=\r\n");
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_EQ(s.SheetsDir, FProg);
  EXPECT_EQ(s.FragmentsDir, frag);
  // A folder named but not found gives the program folder itself, not the "/BSF/" folder below it
  // that applies without a file.
  EXPECT_EQ(s.FontsDir, FProg);
  EXPECT_EQ(s.SchemesDir, s.SheetsDir);
  // The schemes fall back to the sheets folder, whatever that is.
  const TDrvSettings t = Parse("[Пути]\r\nЛисты=" + frag + "\r\nФайлы схем=" + (FDir / "gone").string() + "\r\n");
  EXPECT_EQ(t.SchemesDir, frag);
}

TEST_F(DrvSettingsTest, ReadsUtf8AndWindows1251Files) {
  const std::string body = "[Принтер]\r\nШрифт номера=Тахома\r\nАльбом=1\r\n";
  // UTF-8 without a mark, UTF-8 with one, and Windows-1251 must all give the same text.
  for (const std::string& bytes : {body, "\xEF\xBB\xBF" + body, Utf8ToAnsi(body)}) {
    const TDrvSettings s = Parse(bytes);
    EXPECT_EQ(s.NumberFont, "Тахома");
    EXPECT_TRUE(s.Album);
  }
}

TEST_F(DrvSettingsTest, WritesEveryKeyAsUtf8KeepingOtherSectionsAndRealsInTheExtendedForm) {
  // The file starts in Windows-1251 with a section and a key the program does not know, to see
  // that saving converts them and does not drop them.
  const std::string file = Write("Druvok80.ini", Utf8ToAnsi("[Другое]\r\nКлюч=значение\r\n[Принтер]\r\nЯзык=1033\r\n"));
  TDrvSettings s = LoadDrvSettings(file, FProg, DirectoryExists);
  EXPECT_EQ(s.Language, 1033);
  s.ThickLine = 0.45;
  s.NumberTemplate = "Лист %1 из %2";
  SaveDrvSettings(file, s);
  const std::string bytes = Read(file);
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
  // The values are written with a point, 14 decimals and a four-digit exponent. The thin line was
  // not changed, so its default is written out too.
  EXPECT_NE(bytes.find("Толстая_линия= 4.50000000000000E-0001\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Тонкая_линия= 1.00000000000000E-0001\r\n"), std::string::npos);
  // The literal is UTF-8, so finding it shows that the foreign key was converted along with the
  // rest.
  EXPECT_NE(bytes.find("Ключ=значение\r\n"), std::string::npos);
  const TDrvSettings back = LoadDrvSettings(file, FProg, DirectoryExists);
  EXPECT_DOUBLE_EQ(back.ThickLine, 0.45);
  EXPECT_EQ(back.NumberTemplate, "Лист %1 из %2");
  EXPECT_EQ(back.Language, 1033);
}

TEST_F(DrvSettingsTest, AnotherIniReaderReadsTheWrittenFile) {
  // The test needs python3 and is skipped, not failed, where it cannot be run.
  if (std::system("python3 -c 'import configparser' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const std::string file = (FDir / "Druvok80.ini").string();
  TDrvSettings s = DefaultDrvSettings(FProg);
  s.ThickLine = 0.45;
  s.Album = true;
  s.MarginLeft = 1500;
  SaveDrvSettings(file, s);
  // The script turns interpolation off because the "%1" in the number template would be taken as a
  // reference, and keeps the case of the keys. The encoding "utf-8-sig" drops the mark at the
  // start of the file.
  const std::string script = Write("read.py", R"(import configparser, sys
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
c.read(sys.argv[1], encoding="utf-8-sig")
p, w = c["Принтер"], c["Пути"]
print(float(p["Толстая_линия"]), p["Альбом"], p["Левое поле"], p["Шаблон номера"], w["Листы"], len(p), len(w))
)");
  const std::string cmd = "python3 " + script + " " + file;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe))
    out += buf;
  // Closing the pipe gives the script's exit status, so an error inside it is told apart from a
  // wrong value.
  EXPECT_EQ(::pclose(pipe), 0) << out;
  // The last two numbers are the keys in the two sections, 22 and 6; a key added to the settings
  // changes them.
  EXPECT_EQ(out, "0.45 1 1500 Лист %1 Всего листов %2 " + FProg + " 22 6\n");
}

TEST(DrvSettingsUtf8, TellsValidUtf8) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  EXPECT_TRUE(IsValidUtf8("Листы"));
  // A sequence of four bytes, U+1F600, beyond the range that three bytes can hold.
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("\xCB\xE8\xF1\xF2\xFB")); // "Листы" in Windows-1251
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));             // overlong zero
  EXPECT_FALSE(IsValidUtf8("\xD0"));                 // cut sequence
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));     // beyond U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));         // a surrogate
  EXPECT_TRUE(IsValidUtf8("\xED\x9F\xBF"));          // U+D7FF, just below
}

} // namespace
} // namespace orv::druvok
