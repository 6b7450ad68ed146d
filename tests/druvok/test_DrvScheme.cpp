// Layout schemes: both forms written, read back here and by Python, the
// older headerless form, skipped entries and refused files.
#include "druvok/DrvScheme.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DrvTestSupport.h"
#include "LayoutTestSupport.h"
#include "LdwBytes.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvTexts.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv::druvok {
namespace {

namespace fs = std::filesystem;
using test::DrvTest;

// Returns what the command prints. If the pipe cannot be opened the result is empty, and a failing
// script shows up as a text that differs from the expected one.
std::string RunCommand(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buf[512];
  while (pipe && fgets(buf, sizeof buf, pipe.get()))
    out += buf;
  return out;
}

// Messages from the layout are collected in Errors, so a test can check both which ones came and
// that none did.
class Scheme : public DrvTest {
protected:
  TDrvLayout L;
  std::string Dir;
  std::vector<std::string> Errors;
  void SetUp() override {
    DrvTest::SetUp();
    Dir = test::LayoutTestDir("druvok_scheme");
    L.ShowError = [this](const std::string& t) { Errors.push_back(t); };
  }
  // Writes a sheet holding one square of the given side and returns its path.
  std::string Sheet(const std::string& name, double side) {
    test::TLdwBytes f(81);
    std::vector<double> h(10, 0.0);
    h[5] = 1;
    h[6] = 5;
    f.Head(false, h);
    f.Square(0, 0, side);
    return test::WriteBytes(Dir + name, f.B);
  }
  // Three images, the second deleted; the others placed by hand.
  void ThreeImagesSecondDeleted() {
    for (const char* n : {"a.ldw", "b.ldw", "c.ldw"})
      ASSERT_TRUE(L.OpenFile(Sheet(n, 40)));
    L.MakeCurrent(1);
    L.DeleteCurrentImage(true);
    // A deleted image keeps its place in the list, so "c.ldw" is still number 2 after "b.ldw" has
    // gone.
    L.MakeCurrent(0);
    // The two offsets come in the opposite order to the record: 30, 20 is stored as 20, 30.
    L.SetPlacement(true, 30, 20, 0.25, 2);
    L.MakeCurrent(2);
    L.SetPlacement(true, 7.5, 300, 0, 0.5);
  }
  // Name, scale, angle and offset of the images that are not deleted.
  std::vector<std::string> Images() const {
    // Numbers are turned into text with six decimals, which is how closely two layouts are
    // compared.
    std::vector<std::string> out;
    for (const TIzo& z : L.MasIzo)
      if (!z.Deleted())
        out.push_back(fs::path(z.ImjIzo).filename().string() + " " + std::to_string(z.Mstb) + " " +
                      std::to_string(z.Ugol) + " " + std::to_string(z.SmX) + " " + std::to_string(z.SmY));
    return out;
  }
};

TEST_F(Scheme, BothFormsHoldTheImagesLeftAndLoadBack) {
  ThreeImagesSecondDeleted();
  const std::vector<std::string> before = Images();
  ASSERT_EQ(before.size(), 2u);

  // The name given ends in the other form's extension on purpose; the form wins and the extension
  // is replaced.
  const std::string sxm = SaveScheme(L, Dir + "layout.sxt", TSchemeForm::Binary, false);
  EXPECT_EQ(fs::path(sxm).extension(), ".sxm") << "the extension of the form";
  // A header of 256 bytes and two records of 296 give 848, so the deleted image takes no room.
  EXPECT_EQ(fs::file_size(sxm), 848u);
  // Python reads the records at their offsets.
  const std::string py =
      RunCommand("python3 -c \"import struct,sys\nb=open(sys.argv[1],'rb').read()\n"
                 "print(b[1:b[0]+1].decode())\nfor i in range(2):\n r=b[256+296*i:256+296*(i+1)]\n"
                 " print(r[1:r[0]+1].decode('cp1251').split('/')[-1], *struct.unpack('<4d2i', r[256:296]))\" " +
                 sxm);
  // A record is a length byte with the name in Windows-1251, filling 256 bytes, then four doubles
  // and two 32-bit integers: 256 + 32 + 8 = 296.
  EXPECT_EQ(py, "SXM1\na.ldw 2.0 0.25 20.0 30.0 0 0\nc.ldw 0.5 0.0 300.0 7.5 0 0\n");

  const std::string sxt = SaveScheme(L, Dir + "layout.sxm", TSchemeForm::Text, true);
  EXPECT_EQ(fs::path(sxt).extension(), ".sxt");
  const std::string text =
      RunCommand("python3 -c \"import configparser,sys\nc=configparser.ConfigParser()\n"
                 "c.optionxform=str\nc.read_string(open(sys.argv[1],'rb').read().decode('cp1251'))\n"
                 "print(c['Параметры листа']['Схема'], c['Параметры листа']['Ориентация'])\n"
                 "print(sorted(k for k in c['Данные'] if k.startswith('Путь')))\n"
                 "t=open(sys.argv[1],'rb').read().decode('cp1251').splitlines()\n"
                 "print([l for l in t if l.startswith('Масштаб_1=')][0])\nprint(t[:6])\" " +
                 sxt);
  // The paths are numbered 1 and 2 without a gap for the deleted image. Reals have a leading
  // space, 14 decimals and a four-digit exponent. The landscape flag changes the orientation line
  // and leaves the sizes at 210 and 297.
  EXPECT_EQ(text, "SXT1 альбомная\n['Путь_1', 'Путь_2']\nМасштаб_1= 2.00000000000000E+0000\n"
                  "['[Параметры листа]', 'Схема=SXT1', 'Размеры листа по Х=210', 'Размеры листа по У=297', "
                  "'Ориентация=альбомная', '[Данные]']\n");

  for (const std::string& file : {sxm, sxt}) {
    SCOPED_TRACE(file);
    L.DeleteAll();
    ASSERT_TRUE(LoadScheme(L, file));
    EXPECT_EQ(Images(), before);
    // Loading a scheme starts a new history, so nothing before it can be undone or redone.
    EXPECT_TRUE(L.MasOtkat.Steps.empty());
    EXPECT_TRUE(L.MasVozwrat.Steps.empty());
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Scheme, TheHeaderlessFormIsReadByItsExtension) {
  ThreeImagesSecondDeleted();
  const std::vector<std::string> before = Images();
  std::vector<uint8_t> cur = SchemeBytes(L, TSchemeForm::Binary, false), old;
  // An old record is the first 288 bytes of a present one, without the two integers at the end.
  // Leaving out the header as well gives 2 × 288 = 576 bytes.
  for (size_t i = 0; i < 2; ++i) {
    const auto r = cur.begin() + static_cast<std::ptrdiff_t>(SchemeHeaderBytes + i * SchemeRecordBytes);
    old.insert(old.end(), r, r + static_cast<std::ptrdiff_t>(OldSchemeRecordBytes));
  }
  ASSERT_EQ(old.size(), 576u);
  std::vector<TSchemeEntry> entries;
  // Without a header nothing in the bytes marks them as a scheme, so the file's extension decides.
  EXPECT_FALSE(ParseScheme(old, "old.dat", entries)) << "no header, no .sxm";
  const std::string file = test::WriteBytes(Dir + "old.sxm", old);
  L.DeleteAll();
  ASSERT_TRUE(LoadScheme(L, file));
  EXPECT_EQ(Images(), before);
  // A record cut short at the end is not taken.
  old.resize(old.size() - 10);
  // 566 bytes hold one record of 288 and 278 bytes of the next. The whole one is taken and the
  // parse still succeeds.
  ASSERT_TRUE(ParseScheme(old, "old.sxm", entries));
  EXPECT_EQ(entries.size(), 1u);
}

TEST_F(Scheme, MissingFilesAndDosSheetsAreSkippedWithoutAMessage) {
  std::vector<uint8_t> b(SchemeHeaderBytes, 0);
  // The mark is a length byte followed by its characters, like the names in the records.
  b[0] = 4;
  std::memcpy(&b[1], "SXM1", 4);
  // Appends a record with a name and a scale and leaves its other values at zero. The start is
  // kept as an index because resize may move the buffer. The length must fit in one byte.
  auto record = [&](const std::string& name, double scale) {
    const size_t at = b.size();
    b.resize(at + SchemeRecordBytes, 0);
    b[at] = static_cast<uint8_t>(name.size());
    std::memcpy(&b[at + 1], name.data(), name.size());
    std::memcpy(&b[at + 256], &scale, 8);
  };
  record(Dir + "gone.ldw", 1);
  const std::string dos = test::WriteBytes(Dir + "sheet.ldr", {0x08, 0, 0, 4, 6, 0, 0, 0, 0, 0, 0, 99});
  record(dos, 1);
  record(Sheet("here.ldw", 30), 3);
  // A scale that is not a number makes its entry unusable although the sheet itself exists.
  const double nan = std::nan("");
  record(Sheet("nan.ldw", 30), nan);
  ASSERT_TRUE(LoadScheme(L, test::WriteBytes(Dir + "mixed.sxm", b)));
  EXPECT_TRUE(Errors.empty());
  // Of the four entries one is left. The load still counts as done, in contrast to a file refused
  // as a whole.
  ASSERT_EQ(L.ImageCount(), 1);
  EXPECT_EQ(L.MasIzo[0].ImjIzo, Dir + "here.ldw");
  EXPECT_EQ(L.MasIzo[0].Mstb, 3);
}

TEST_F(Scheme, ARefusedFileLeavesTheLayoutAndItsHistory) {
  ThreeImagesSecondDeleted();
  const std::vector<std::string> before = Images();
  const size_t steps = L.MasOtkat.Steps.size();
  // Without steps in the history, the later check that their number is unchanged would prove
  // nothing.
  ASSERT_GT(steps, 0u);
  // The first has no sections at all, the second has the right sections but the mark SXT2 instead
  // of SXT1, and the third stands for a file that does not exist.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"noise.sxt", "just some text\n"},
      {"unmarked.sxt", "[Параметры листа]\r\nСхема=SXT2\r\n[Данные]\r\nПуть_1=a.ldw\r\n"},
      {"missing.sxm", ""},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    Errors.clear();
    const std::string file = Dir + name;
    if (name != "missing.sxm") test::WriteBytes(file, std::vector<uint8_t>(content.begin(), content.end()));
    EXPECT_FALSE(LoadScheme(L, name == "noise.sxt" || name == "unmarked.sxt" ? file : Dir + "none.sxm"));
    // A missing file and a malformed one give the same single message.
    EXPECT_EQ(Errors, std::vector<std::string>{"Ошибка в структуре файла."});
    EXPECT_EQ(Images(), before);
    EXPECT_EQ(L.MasOtkat.Steps.size(), steps);
  }
  // A text scheme read with a comma and the angle of a quarter turn.
  const std::string t =
      "[Параметры листа]\r\nСхема=SXT1\r\n[Данные]\r\nПуть_1=" + Dir + "a.ldw\r\nУгол_1=1,5707963267948966\r\n";
  // Text schemes are read as Windows-1251, so the UTF-8 literal is converted before it is written.
  const std::vector<uint8_t> ansi = [&] {
    const std::string a = Utf8ToAnsi(t);
    return std::vector<uint8_t>(a.begin(), a.end());
  }();
  // The sheet "a.ldw" is there because the helper at the start of the test wrote it.
  ASSERT_TRUE(LoadScheme(L, test::WriteBytes(Dir + "turned.sxt", ansi)));
  ASSERT_EQ(L.ImageCount(), 1);
  EXPECT_DOUBLE_EQ(L.MasIzo[0].Ugol, 1.5707963267948966);
  // The text has no scale for the image, and a missing scale means 1.
  EXPECT_EQ(L.MasIzo[0].Mstb, 1);
}

} // namespace
} // namespace orv::druvok
