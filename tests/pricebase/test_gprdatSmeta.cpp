/*
 * These tests build estimates, write them as binary records and read them back, also feeding the
 * reader hand-made byte streams in layouts 60 and 61 and an older form. Two helpers carry them:
 * Record turns an estimate into framed bytes, and Read loads from a chosen offset into a new
 * object. Comparing bytes, not just fields, shows that a round trip loses nothing. The price-base
 * context and the entries hook are shared by all tests, so the fixture resets the context around
 * each one, and a test that swaps the hook must put it back.
 */
#include <gtest/gtest.h>

#include "PriceBaseTestSupport.h"
#include "draw2d/Typebuf.Smeta.h"
#include "platform/Exceptions.h"
#include "pricebase/PriceBaseStartup.h"
#include "pricebase/gprdatCena.h"
#include "pricebase/gprdatSmeta.h"

namespace orv {
namespace {

using test::Bytes;

class SmetaRecord : public ::testing::Test {
protected:
  // The reset comes before the start-up, because reading a record leaves its layout number in the
  // shared context.
  void SetUp() override {
    PriceCtx().Reset();
    StartUpPriceBase();
  }
  void TearDown() override { PriceCtx().Reset(); }

  static std::unique_ptr<TSmeta> Sample() {
    auto s = std::make_unique<TSmeta>();
    s->KolZak = 2;
    s->ImjZak = "З-12";
    s->ImjIzd = "Шкаф-купе";
    auto m = std::make_unique<TZapisMaterial>();
    m->imj = "ЛДСП";
    m->Kol = 3;
    // A new material already has its ParamM elements, so they are set by index without adding; the
    // round trip finds 4 of them. The glue entry nests one level deeper, in SoputM.
    m->ParamM[0].znar = 16;
    m->ParamM[1].znas = "0.4";
    auto glue = std::make_unique<TZapisMaterial>();
    glue->imj = "Клей";
    glue->Kol = 0.1;
    m->SoputM.Add(std::move(glue));
    s->Material.push_back(std::move(m));
    auto o = std::make_unique<TZapisOperacij>();
    o->imj = "Кромление";
    o->imjM = "ЛДСП";
    o->Kol = 4;
    s->Operacij.push_back(std::move(o));
    return s;
  }

  // The result includes the six framing bytes, so it is passed to Read with a skip of 6, while
  // bodies built by hand use 0.
  static std::vector<uint8_t> Record(const TSmeta& s) {
    TMemoryStream m;
    TOvStreamWrapper w(&m);
    s.WriteRecord(w);
    return m.Bytes();
  }

  // Reads the body after the six bytes of framing.
  static std::unique_ptr<TSmeta> Read(const std::vector<uint8_t>& bytes, size_t skip, int32_t* left = nullptr) {
    TMemoryStream m(bytes);
    m.SetPosition(static_cast<int64_t>(skip));
    TOvStreamWrapper r(&m);
    auto s = std::make_unique<TSmeta>();
    LoadSmetaRecord(r, *s);
    // What remains unread; 0 proves that the reader used up the whole record, which matching
    // fields alone would not show.
    if (left) *left = static_cast<int32_t>(m.Size() - m.Position());
    return s;
  }
};

TEST_F(SmetaRecord, RecordWithEntriesHasItsSizeAndReadsBackWhole) {
  auto s = Sample();
  const auto bytes = Record(*s);
  EXPECT_EQ(bytes.size(), 3756u);
  EXPECT_EQ(bytes[0], 23);
  auto back = Read(bytes, 6);
  EXPECT_EQ(Record(*back), bytes);
  EXPECT_EQ(back->KolZak, 2);
  EXPECT_EQ(back->ImjIzd, "Шкаф-купе");
  ASSERT_EQ(back->Material.size(), 1u);
  auto* m = dynamic_cast<TZapisMaterial*>(back->Material[0].get());
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->SoputM.Count(), 1);
  EXPECT_EQ(m->SoputM[0]->imj, "Клей");
  EXPECT_DOUBLE_EQ(m->SoputM[0]->Kol, 0.1);
  ASSERT_EQ(m->ParamM.Count(), 4);
  EXPECT_EQ(m->ParamM[0].znar, 16);
  EXPECT_EQ(m->ParamM[1].znas, "0.4");
  ASSERT_EQ(back->Operacij.size(), 1u);
  EXPECT_EQ(back->Operacij[0]->imjM, "ЛДСП");
  EXPECT_TRUE(back->DopZatrat.empty());

  // Copy must be deep: the nested glue and a parameter are changed in the copy, and the source has
  // to keep "Клей" and 16.
  std::unique_ptr<TElement> copy;
  back->Copy(copy);
  auto* c = dynamic_cast<TSmeta*>(copy.get());
  ASSERT_NE(c, nullptr);
  auto* cm = dynamic_cast<TZapisMaterial*>(c->Material[0].get());
  ASSERT_NE(cm, nullptr);
  cm->SoputM[0]->imj = "Другой";
  cm->ParamM[0].znar = 1;
  EXPECT_EQ(m->SoputM[0]->imj, "Клей");
  EXPECT_EQ(m->ParamM[0].znar, 16);
  EXPECT_EQ(Record(*c).size(), bytes.size());

  // AllClear drops the entries but keeps the names, so DaiSm turns false while ImjIzd survives.
  c->AllClear();
  EXPECT_FALSE(c->DaiSm());
  EXPECT_EQ(c->ImjIzd, "Шкаф-купе");
}

TEST_F(SmetaRecord, Layout60AndOtherMarks) {
  // A material in layout 60 under the mark "Вариант60".
  Bytes b;
  b.T255("Вариант60").Int(1).T255("").T255("Тумба").Dbl(1).Int(1).Int(2);
  b.Text(40, "ДВП").Text(40, "").Text(10, "").Text(10, "кв.м").T255("").Dbl(50).Dbl(2).Dbl(0).Dbl(1);
  b.Int(0).Int(0).Int(0).Int(0).Int(0);
  int32_t left = -1;
  auto s = Read(b.data, 0, &left);
  EXPECT_EQ(left, 0);
  ASSERT_EQ(s->Material.size(), 1u);
  EXPECT_EQ(s->Material[0]->imj, "ДВП");
  EXPECT_EQ(PriceCtx().Layout, 60);
  // Any longer mark beginning with it reads layout-61 blocks.
  auto r = Record(*Sample());
  Bytes other;
  other.T255("Вариант60X");
  // Skips the framing and the 256 bytes of the original mark (a length byte and 255 characters),
  // so the same body follows a different mark.
  other.data.insert(other.data.end(), r.begin() + 6 + 256, r.end());
  auto s2 = Read(other.data, 0, &left);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(PriceCtx().Layout, 61);
  EXPECT_EQ(s2->Material.size(), 1u);
}

// The old form groups operations under a name, and the conversion flattens them: the group name
// "Сверление" becomes imjM of its operation. Two equal "Присадка" lines merge into one with summed
// amounts. The last number of an operation is turned into its reciprocal as the price, so 8 gives
// 1 / 8 = 0.125.
TEST_F(SmetaRecord, OldLayoutIsConverted) {
  Bytes b;
  b.T255("Смета").Int(3).T255("Заказ").T255("Изделие").Dbl(1.1);
  b.Int(1).Int(1).Int(1).Int(1).Int(0).Int(0);
  b.T255("МДФ").T255("кв.м").Dbl(0.5).Dbl(0).Dbl(200).Dbl(1.2);
  b.T255("Сверление").Int(2);
  b.T255("Присадка").T255("шт").Int(5).Dbl(10).Dbl(2).Dbl(8);
  b.T255("Присадка").T255("шт").Int(5).Dbl(0.0000004).Dbl(0).Dbl(8); // merged
  b.T255("Упаковка").Int(1);
  // The divisor 0.00005 is too close to zero to be inverted, so the price becomes 0 instead of
  // 20000.
  b.T255("Плёнка").T255("м").Int(-1).Dbl(1).Dbl(0).Dbl(0.00005);
  // This line must be read in full to keep the stream in step, yet it yields no entry: DopZatrat
  // stays empty.
  b.T255("Пропуск").T255("шт").Dbl(1).Dbl(0).Dbl(1).Dbl(1);
  b.Int(12345);
  TMemoryStream m(b.data);
  TOvStreamWrapper r(&m);
  TSmeta s;
  LoadSmetaRecord(r, s);
  EXPECT_EQ(r.ReadInteger(), 12345); // the stream stands right after the record
  EXPECT_EQ(s.KolZak, 3);
  EXPECT_EQ(s.ImjIzd, "Изделие");
  ASSERT_EQ(s.Material.size(), 1u);
  EXPECT_EQ(s.Material[0]->imj, "МДФ");
  EXPECT_EQ(s.Material[0]->Kf, 1.2);
  EXPECT_EQ(s.Material[0]->Cena, 200);
  ASSERT_EQ(s.Operacij.size(), 2u);
  const auto* p = dynamic_cast<TZapisOperacij*>(s.Operacij[0].get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->imj, "Присадка");
  EXPECT_EQ(p->imjM, "Сверление");
  EXPECT_EQ(p->Cena, 0.125);
  EXPECT_EQ(p->Kol, 10.0); // 10 + 0.0000004 rounded to 6 decimals
  EXPECT_EQ(p->KolHand, 2);
  EXPECT_EQ(p->ParamPanel, 5);
  EXPECT_EQ(s.Operacij[1]->imj, "Плёнка");
  EXPECT_EQ(s.Operacij[1]->Cena, 0);
  EXPECT_TRUE(s.DopZatrat.empty());
}

// Each case must end in EReadError, the one error a caller has to handle for damaged data, whether
// the bytes stop early or a count promises more than the stream holds.
TEST_F(SmetaRecord, DamagedRecordsRaiseTheReadError) {
  auto bytes = Record(*Sample());
  // Framing, the 780-byte header (three 256-byte strings, an integer and a double) and the
  // material count stay whole; the cut falls 500 bytes into the entry.
  bytes.resize(6 + 780 + 4 + 500); // inside the first material block
  EXPECT_THROW(Read(bytes, 6), EReadError);

  Bytes huge;
  // The count claims INT32_MAX materials with only 10 bytes behind it.
  huge.T255("Вариант601").Int(1).T255("").T255("").Dbl(1).Int(INT32_MAX);
  huge.data.insert(huge.data.end(), 10, 0);
  EXPECT_THROW(Read(huge.data, 0), EReadError);

  Bytes old;
  old.T255("").Int(1).T255("").T255("").Dbl(1).Int(0).Int(INT32_MAX).Int(0).Int(0).Int(0).Int(0);
  EXPECT_THROW(Read(old.data, 0), EReadError);
}

TEST_F(SmetaRecord, WithoutThePriceBaseEntriesAreRefusedNotDropped) {
  const auto bytes = Record(*Sample());
  const TSmetaEntriesIO saved = EstimateEntriesHook();
  // With an empty hook nothing can read or write entries, so both directions must throw rather
  // than lose them silently.
  EstimateEntriesHook() = {};
  EXPECT_THROW(Read(bytes, 6), EReadError);
  EXPECT_THROW(Record(*Sample()), EWriteError);
  // An empty estimate still reads and writes.
  TSmeta empty;
  const auto e = Record(empty);
  // Framing, header and three zero counts of 4 bytes each: 798 bytes, none of which needs the
  // hook.
  EXPECT_EQ(e.size(), 6u + 780 + 12);
  EXPECT_FALSE(Read(e, 6)->DaiSm());
  EstimateEntriesHook() = saved;
  StartUpPriceBase(); // a second start changes nothing
  EXPECT_EQ(Record(*Read(bytes, 6)), bytes);
}

TEST_F(SmetaRecord, PlainEntryDataIsWrittenAsRecords) {
  TSmeta s;
  auto m = std::make_unique<TSmetaMaterialData>();
  m->imj = "ДСП";
  m->Cena = 10;
  s.Material.push_back(std::move(m));
  auto o = std::make_unique<TSmetaOperationData>();
  o->imj = "Доставка";
  s.DopZatrat.push_back(std::move(o));
  const auto bytes = Record(s);
  // The 4 between the two entries is the zero count of Operacij, which is written even when the
  // list is empty.
  EXPECT_EQ(bytes.size(), 6u + 780 + 4 + 1050 + 4 + 4 + 1086);
  auto back = Read(bytes, 6);
  EXPECT_EQ(back->Material[0]->Cena, 10);
  EXPECT_EQ(back->DopZatrat[0]->imj, "Доставка");
}

// Stored files pin the format itself: a mistake made alike in writer and reader would pass a round
// trip but not this test.
TEST_F(SmetaRecord, GoldenRecordsReadAndWriteBack) {
  const std::string fx = std::string(ORV_FIXTURES_DIR) + "/pricebase/";
  const auto rec = test::ReadBytes(fx + "smeta_entries.rec");
  ASSERT_EQ(rec.size(), 3756u);
  int32_t left = -1;
  auto s = Read(rec, 6, &left);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(s->ImjZak, "З-12");
  EXPECT_EQ(Record(*s), rec);
  const auto old = test::ReadBytes(fx + "smeta_old.bin");
  auto o = Read(old, 0, &left);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(o->Material.size(), 1u);
  ASSERT_EQ(o->Operacij.size(), 1u);
  EXPECT_EQ(o->Operacij[0]->Cena, 0.125);
}

} // namespace
} // namespace orv
