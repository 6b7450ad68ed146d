/*
 * Writes small cell files into a program folder made for each test and checks how TListStamp loads
 * them by kind, rereads them after a change and reports short or missing ones. The fixture sets
 * the folder first and then installs its own parameters, and teardown undoes both. Further tests
 * check the byte layout of a single cell record, copying between lists, and the generated files of
 * the real program folder, which must exist before that test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "Doc2DTestSupport.h"
#include "LdwTestSupport.h"
#include "base/OrvParams.h"
#include "doc2d/ListStamp.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

// Cell i is recognisable by its text and its rectangle: number 2 spans 2 to 12 in x, which is what
// the tests look for after loading.
std::vector<uint8_t> CellBytes(int n) {
  TMemoryStream m;
  TOvStreamWrapper w(&m);
  for (int i = 0; i < n; ++i) {
    tGrafa g;
    g.Gr = {static_cast<int16_t>(i), 0, static_cast<int16_t>(i + 10), 5};
    g.s[0] = "Ячейка " + std::to_string(i);
    g.SaveTo(w);
  }
  return m.Bytes();
}

void WriteBytes(const std::string& name, const std::vector<uint8_t>& b) {
  WriteFileAtomically(name, b.data(), b.size());
}

// Settings whose program folder is a fresh folder of the test.
class TListStampTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    Dir = FreshFolder("stamp_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    TOvFolders::SetProgramFolder(Dir);
    FParams = std::make_unique<TOvParams>("", false);
    FOld = SetOvParams(FParams.get());
  }
  void TearDown() override {
    // The previous parameters go back before FParams is destroyed; otherwise the global pointer
    // would refer to a deleted object.
    SetOvParams(FOld);
    FParams.reset();
    TOvFolders::SetProgramFolder("");
    TDoc2DTest::TearDown();
  }
  // The files hold different numbers of cells, 1, 2 and 3 by default, so Count() alone tells which
  // file a kind was read from.
  void AllFiles(int cells1t = 3) {
    WriteBytes(Dir + "Stampl1.dat", CellBytes(1));
    WriteBytes(Dir + "Stampl2.dat", CellBytes(2));
    WriteBytes(Dir + "Stampl1t.dat", CellBytes(cells1t));
  }
  std::string Dir;

private:
  std::unique_ptr<TOvParams> FParams;
  TOvParams* FOld = nullptr;
};

TEST_F(TListStampTest, InitStReadsTheCellFileOfTheKind) {
  AllFiles();
  // A record takes 181 bytes whatever its texts, so three make 543.
  EXPECT_EQ(std::filesystem::file_size(Dir + "Stampl1t.dat"), 543u);
  TListStamp list(1);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.NomerStamp, 1);
  ASSERT_TRUE(list.InitSt(3));
  EXPECT_EQ(list.ims, "Машиностроительный для текстовых документов первый лист");
  EXPECT_EQ(list.NomerStamp, 3);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(2)->Grafa.s[0], "Ячейка 2");
  EXPECT_EQ(list.Items(2)->Grafa.Gr.Right, 12);
  // Kind 4: the file of kind 2, the name of the text documents.
  ASSERT_TRUE(list.InitSt(4));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.NomerStamp, 4);
  EXPECT_EQ(list.ims, "Машиностроительный для текстовых документов второй лист");
}

TEST_F(TListStampTest, ShortCellFileAppendsWhatItCanThenRaises) {
  AllFiles();
  auto bytes = CellBytes(3);
  // 400 bytes hold two whole records (362) and 38 bytes of the third, so two cells are appended
  // before the read fails.
  bytes.resize(400);
  WriteBytes(Dir + "Stampl1t.dat", bytes);
  TListStamp list(1);
  EXPECT_THROW(list.InitSt(3), EReadError);
  EXPECT_EQ(list.Count(), 2);
}

// The cells of a file read before come again as they were; a file that
// changed since (even to the same size) is read again, a damaged one
// still raises after its good cells.
TEST_F(TListStampTest, ACellFileIsReadAgainOnlyWhenItChanged) {
  AllFiles();
  TListStamp list(1);
  ASSERT_TRUE(list.InitSt(3));
  ASSERT_EQ(list.Count(), 3);
  ASSERT_TRUE(list.InitSt(3));
  EXPECT_EQ(list.Count(), 3) << "not appended twice";
  EXPECT_EQ(list.Items(1)->Grafa.s[0], "Ячейка 1");

  auto bytes = CellBytes(3);
  std::vector<uint8_t> changed = bytes;
  TMemoryStream m;
  TOvStreamWrapper w(&m);
  tGrafa g;
  g.Gr = {7, 1, 9, 4};
  g.s[0] = "Новая";
  g.SaveTo(w);
  // Overwrites the second record only, which leaves the file size as it was.
  std::copy(m.Bytes().begin(), m.Bytes().end(), changed.begin() + tGrafa::RecordSize);
  const auto before = std::filesystem::last_write_time(Dir + "Stampl1t.dat");
  WriteBytes(Dir + "Stampl1t.dat", changed);
  // The size is unchanged and a quick rewrite could get the same time stamp, so the time is moved
  // on explicitly to make the change visible.
  std::filesystem::last_write_time(Dir + "Stampl1t.dat", before + std::chrono::seconds(2));
  ASSERT_TRUE(list.InitSt(3));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(1)->Grafa.s[0], "Новая");
  EXPECT_EQ(list.Items(1)->Grafa.Gr.Left, 7);

  bytes.resize(400);
  WriteBytes(Dir + "Stampl1t.dat", bytes);
  std::filesystem::last_write_time(Dir + "Stampl1t.dat", before + std::chrono::seconds(4));
  EXPECT_THROW(list.InitSt(3), EReadError);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_THROW(list.InitSt(3), EReadError) << "a damaged file is not kept";
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(TListStampTest, MissingCellFileGivesFalseAndAnEmptyList) {
  AllFiles();
  std::filesystem::remove(Dir + "Stampl1t.dat");
  TListStamp list(1);
  EXPECT_EQ(list.Count(), 0);
  // The removed file belongs to kind 3, yet kind 1 fails too although its own Stampl1.dat is still
  // there.
  EXPECT_FALSE(list.InitSt(1));
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(TListStampTest, CellFieldsCutToTheirWidths) {
  tGrafa g;
  g.fics_txt = "1234567890123456789012345";
  g.s[1] = std::string(45, 'x');
  TMemoryStream m;
  TOvStreamWrapper w(&m);
  g.SaveTo(w);
  ASSERT_EQ(m.Size(), 181);
  // A text is stored as a length byte and a field of fixed width: 0x14 is 20, followed by the
  // characters at 38 to 57. The 45 characters of s[1] are cut to 40, the length at byte 99.
  EXPECT_EQ(m.Bytes()[37], 0x14);
  EXPECT_EQ(std::string(m.Bytes().begin() + 38, m.Bytes().begin() + 58), "12345678901234567890");
  EXPECT_EQ(m.Bytes()[99], 40);
  m.SetPosition(0);
  tGrafa back;
  back.LoadFrom(w);
  EXPECT_EQ(back.fics_txt, "12345678901234567890");
  EXPECT_EQ(back.s[1], std::string(40, 'x'));
}

TEST_F(TListStampTest, SetNomAndCopy) {
  AllFiles();
  TListStamp a(2);
  a.SetNom("Мой штамп");
  EXPECT_EQ(a.NomerStamp, 0);
  EXPECT_EQ(a.ims, "Мой штамп");
  // SetNom has reset the number to 0, so it is set again to give the copy something to carry over.
  // TopStamp is not copied, and the one cell of b is replaced, not added to.
  a.NomerStamp = 2;
  a.Nomf = 3;
  a.TopStamp = 7;
  TListStamp b(1);
  CopyListStamp(a, b);
  EXPECT_EQ(b.NomerStamp, 2);
  EXPECT_EQ(b.Nomf, 3);
  EXPECT_EQ(b.TopStamp, 0);
  ASSERT_EQ(b.Count(), 2);
  EXPECT_EQ(b.Items(1)->Grafa.s[0], "Ячейка 1");
}

TEST_F(TListStampTest, GeneratedCellFilesOfTheProgramFolder) {
  const std::string dir = std::string(ORV_TEST_OUTPUT_DIR) + "/../apps/tessalorn8/";
  TOvFolders::SetProgramFolder(dir);
  TOvParams params("", false);
  TOvParams* old = SetOvParams(&params);
  for (int kind = 1; kind <= 4; ++kind) {
    SCOPED_TRACE(kind);
    TListStamp list(kind);
    EXPECT_EQ(list.NomerStamp, kind);
    EXPECT_GT(list.Count(), 10);
    for (int i = 0; i < list.Count(); ++i) {
      const trectb& r = list.Items(i)->Grafa.Gr;
      EXPECT_LT(r.Left, r.Right);
      EXPECT_LT(r.Top, r.Bottom);
      EXPECT_LE(r.Right, 185);
    }
  }
  // The fixture's parameters must be back before the local ones go out of scope. The checks above
  // are EXPECTs, so a failed one still reaches this line.
  SetOvParams(old);
}

} // namespace
} // namespace orv::test
