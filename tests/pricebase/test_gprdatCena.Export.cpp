/*
 * Checks three exports of a price base: the goods table and the price list as DBF files, and the
 * warehouse goods file as raw bytes. The DBF files are read back by an outside reader, so the
 * writer is not checked against itself. The warehouse export asks questions while it runs;
 * SkladFile answers them from a list through a temporary dialog presenter and returns the bytes
 * written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "../support/FileTestSupport.h"
#include "../support/NotingDialogPresenter.h"
#include "PriceBaseTestSupport.h"
#include "formats/DbfIII.h"
#include "platform/DateTime.h"
#include "pricebase/gprdatCena.Export.h"

namespace orv {
namespace {

class PriceExport : public ::testing::Test {
protected:
  void SetUp() override { PriceCtx().Reset(); }
  void TearDown() override { PriceCtx().Reset(); }
};

TZapisMaterial* AddRecord(TGruppa& g, const std::string& name, const std::string& kod, const std::string& unit,
                          double price) {
  auto m = std::make_unique<TZapisMaterial>();
  m->imj = name, m->kod = kod, m->EdIz = unit, m->Cena = price;
  // The group owns the record from here on; the returned pointer lives only as long as the record
  // stays in the group.
  return static_cast<TZapisMaterial*>(g.AddZapis(std::move(m)));
}

// Debian's python3 with python3-dbfread, one line per record.
std::string DbfreadDump(const std::string& path) {
  // The path goes to the shell without quotes, so it must hold no blanks. Error output joins the
  // result, so a failing reader shows its message in the failed comparison.
  return test::RunCommand("/usr/bin/python3 -c 'import sys, dbfread\n"
                          "for r in dbfread.DBF(sys.argv[1], encoding=\"cp866\"):\n"
                          "    print(\"|\".join(str(v) for v in r.values()))' " +
                          path + " 2>&1");
}

TEST_F(PriceExport, GoodsTableAndPriceListRows) {
  TBaza b(1);
  b.AddNewGruppa("Плиты");
  TGruppa* plity = b.Groups[0].get();
  AddRecord(*plity, "Шуруп", "4567", "шт", 7.77777);
  TGruppa* ldsp = plity->AddGruppaInGruppa("ЛДСП");
  // A set group code comes out padded with zeros to eight digits, "00000012". "Плиты" keeps the
  // code the base gave it, so the test builds that expected text from kodG.
  ldsp->kodG = 12;
  // Ten characters do not fit ITEMCODE: the goods table keeps "ABCDEFGH", while the wider column
  // of the price list holds the full code.
  AddRecord(*ldsp, "ДСП 16", "ABCDEFGHIJ", "кв.м", 12.3456);
  // The blanks around the code are dropped before padding: "  123 " becomes "00000123".
  AddRecord(*plity, "Кромка", "  123 ", "м", 1);

  TDbfIII t;
  t.AddDescriptor("ITEMCODE", 'C', 8, 0);
  t.AddDescriptor("ITEMNAME", 'C', 80, 0);
  t.AddDescriptor("GRP_CODE", 'C', 8, 0);
  t.AddDescriptor("GRP_NAME", 'C', 80, 0);
  t.AddDescriptor("UNITNAME", 'C', 20, 0);
  t.AddDescriptor("PRICE", 'N', 12, 3);
  b.SaveDBF(t);
  const std::string dir = test::FreshFolder("export");
  ASSERT_TRUE(t.SaveToFile(dir + "goods.dbf"));
  // The sub-group stands first in its parent: its record comes first.
  const std::string g = std::to_string(plity->kodG);
  EXPECT_EQ(DbfreadDump(dir + "goods.dbf"), "ABCDEFGH|ДСП 16|00000012|Плиты/ЛДСП|кв.м|12.346\n"
                                            "00004567|Шуруп|" +
                                                std::string(8 - g.size(), '0') + g +
                                                "|Плиты|шт|7.778\n"
                                                "00000123|Кромка|" +
                                                std::string(8 - g.size(), '0') + g + "|Плиты|м|1.0\n");

  TDbfIII c;
  c.AddDescriptor("DDDD", 'D', 8, 0);
  c.AddDescriptor("KKKK", 'C', 20, 0);
  c.AddDescriptor("IIII", 'C', 40, 0);
  c.AddDescriptor("CCCC", 'N', 14, 3);
  b.SaveDBFCena(c);
  ASSERT_TRUE(c.SaveToFile(dir + "prices.dbf"));
  const std::string out = DbfreadDump(dir + "prices.dbf");
  // The price list carries prices times 100: 12.3456 becomes 1234.56, and 7.77777 becomes 777.777.
  // Its codes are not padded with zeros.
  EXPECT_NE(out.find("|ABCDEFGHIJ|ДСП 16|1234.56\n"), std::string::npos) << out;
  EXPECT_NE(out.find("|4567|Шуруп|777.777\n"), std::string::npos) << out;
  const std::string today = out.substr(0, 10);
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(std::floor(c.ReadFieldData("DDDD", 1)), std::floor(Now())) << today;
}

// "Склад 1": "Плиты" with "ДСП" (code "77", unit "кв.м").
std::vector<uint8_t> SkladFile(TBaza& b, std::vector<int32_t> answers) {
  struct TAnswers : TDialogPresenter {
    std::vector<int32_t> A;
    std::vector<std::string> Captions, Texts;
    HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
      Captions.push_back(c.pszWindowTitle);
      Texts.push_back(c.pszContent.empty() ? c.pszMainInstruction : c.pszContent);
      // Once the list of answers is used up, each further question gets mrNo.
      button = A.empty() ? mrNo : A.front();
      if (!A.empty()) A.erase(A.begin());
      radio = 0, checked = false;
      return S_OK;
    }
  } p;
  p.A = std::move(answers);
  // The presenter is a local object, so the earlier one must be back in place before this function
  // returns.
  IDialogPresenter* old = TDialogs::SetPresenter(&p);
  TMemoryStream m;
  TOvStreamWrapper w(&m);
  b.SaveFileSklad(w);
  TDialogs::SetPresenter(old);
  for (const std::string& c : p.Captions)
    EXPECT_EQ(c, "Вопрос");
  EXPECT_EQ(p.Texts[0], "Код товара на складе вводится вручную?");
  if (p.Texts.size() > 1) EXPECT_EQ(p.Texts[1], "Поставить соответсвующий код автоматически и в ОРВЕЛе?");
  return m.Bytes();
}

std::vector<uint8_t> Hex(std::initializer_list<int> v) {
  return std::vector<uint8_t>(v.begin(), v.end());
}

TEST_F(PriceExport, WarehouseGoodsFileBytes) {
  TBaza b(1);
  b.ImjSklada = "Склад 1";
  b.AddNewGruppa("Плиты");
  TZapisMaterial* dsp = AddRecord(*b.Groups[0], "ДСП", "77", "кв.м", 5);
  std::vector<uint8_t> f = SkladFile(b, {mrYes});
  // The header takes 1102 bytes, the group 19, the record 180 and the closing zeros 28, which
  // makes 1329.
  ASSERT_EQ(f.size(), 1329u);
  // Captures f by reference, so after each new export it reads the newest file.
  auto at = [&](size_t pos, size_t n) { return std::vector<uint8_t>(f.begin() + pos, f.begin() + pos + n); };
  EXPECT_EQ(at(0, 14), Hex({13, 0xCE, 0xD0, 0xC2, 0xC5, 0xCB, 0x2D, 0xC1, 0xD0, 0xC5, 0xCD, 0xD2, 0xC0, 0xCC}));
  EXPECT_EQ(at(256, 8), Hex({7, 0xD1, 0xEA, 0xEB, 0xE0, 0xE4, 0x20, 0x31}));
  EXPECT_EQ(at(512, 4), Hex({3, '1', '.', '2'}));
  EXPECT_EQ(at(1064, 3), Hex({1, 0, 1})); // codes by hand
  double day = 0;
  // Offset 1067 is not aligned for a double, hence the copy.
  std::memcpy(&day, f.data() + 1067, 8);
  EXPECT_EQ(day, std::floor(Now()));
  EXPECT_EQ(at(1083, 19), Hex({1, 0, 0, 0, 2, 0, 0, 0, 1, '1', 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // A text is stored as its length plus one, a length byte, the characters and a zero: "Плиты"
  // gives 6, 5, five letters and 0.
  EXPECT_EQ(at(1102, 19), Hex({1, 0, 0, 0, 6, 0, 0, 0, 5, 0xCF, 0xEB, 0xE8, 0xF2, 0xFB, 0, 1, 0, 0, 0}));
  EXPECT_EQ(at(1121, 21), Hex({2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 3, 0xC4, 0xD1, 0xCF, 0}));
  EXPECT_EQ(at(1152, 8), Hex({3, 0, 0, 0, 2, '7', '7', 0})); // the code
  EXPECT_EQ(at(1301, 28), std::vector<uint8_t>(28, 0));
  EXPECT_EQ(dsp->kod, "77");

  // Automatic codes, written back into the base; again the same numbers.
  f = SkladFile(b, {mrNo, mrYes});
  // One byte less than before, because the code "1" is one character shorter than "77".
  ASSERT_EQ(f.size(), 1328u);
  // This byte was 0 with codes entered by hand and is 1 with automatic codes.
  EXPECT_EQ(f[1065], 1);
  EXPECT_EQ(at(1152, 7), Hex({2, 0, 0, 0, 1, '1', 0}));
  EXPECT_EQ(dsp->kod, "1");
  AddRecord(*b.Groups[0], "МДФ", "x", "кв.м", 5);
  SkladFile(b, {mrNo, mrYes});
  EXPECT_EQ(dsp->kod, "1");
  // Numbers are given in the order of the records, starting from 1, and replace a code already
  // there: "x" becomes "2".
  EXPECT_EQ(AsMaterial(b.Groups[0]->Structur[1].get())->kod, "2");
  // Automatic codes without write-back keep the base's codes.
  f = SkladFile(b, {mrNo, mrNo});
  EXPECT_EQ(f[1065], 1);

  // An empty base: the header and the closing zeros.
  TBaza empty(1);
  empty.ImjSklada = "Склад 1";
  f = SkladFile(empty, {mrYes});
  EXPECT_EQ(f.size(), 1102u + 28u);
}

} // namespace
} // namespace orv
