// A sheet read gives its elements from element storage: the same elements,
// field by field, as the document that was written, the same bytes written
// back, and the same again after the read document is edited (elements
// deleted, moved, added, changed) and saved.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "Doc2DTestSupport.h"
#include "LdwTestSupport.h"
#include "doc2d/LdwFile.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Razmer.h"
#include "draw2d/Typebuf.Store.h"
#include "draw2d/Typebuf.Structures.h"
#include "platform/FileUtils.h"

namespace orv::test {
namespace {

// The element writes itself through SaveToFile into a memory stream, so two elements can be
// compared by their saved form. The take-out test also uses this to keep what an element looked
// like before its document is destroyed.
std::vector<uint8_t> Stored(TElement* e) {
  TMemoryStream m;
  TOvStreamWrapper w(&m);
  e->SaveToFile(w);
  return m.Bytes();
}

void ExpectSamePnt(const Pnt& a, const Pnt& b) {
  EXPECT_EQ(a.xp, b.xp);
  EXPECT_EQ(a.yp, b.yp);
}

// Declared ahead because the two comparisons call each other: a list compares its elements, and an
// element with an inner layer compares that layer as a list.
void ExpectSameList(TOblBufer& a, TOblBufer& b);

// Compares the base fields, then the saved bytes, then what the element holds inside. The type
// check must come first and must be an ASSERT: it leaves this function on a mismatch, and the
// static_casts of b below are valid because both types are equal.
void ExpectSameElement(TElement& a, TElement& b) {
  ASSERT_EQ(typeid(a), typeid(b));
  EXPECT_EQ(a.nom, b.nom);
  EXPECT_EQ(a.ColorEl.Color, b.ColorEl.Color);
  EXPECT_EQ(a.ColorEl.PoSloy, b.ColorEl.PoSloy);
  EXPECT_EQ(a.widim, b.widim);
  EXPECT_EQ(a.jrk, b.jrk);
  EXPECT_EQ(a.tipl, b.tipl);
  EXPECT_EQ(a.tipns, b.tipns);
  EXPECT_EQ(a.tipks, b.tipks);
  EXPECT_EQ(a.tolst, b.tolst);
  EXPECT_EQ(a.MasKromka.size(), b.MasKromka.size());
  EXPECT_EQ(a.Paz, b.Paz);
  EXPECT_EQ(a.TMPAdres, b.TMPAdres);
  EXPECT_EQ(a.adresEl, b.adresEl);
  EXPECT_EQ(a.TmpNotWidim, b.TmpNotWidim);
  EXPECT_EQ(a.EditEl, b.EditEl);
  EXPECT_EQ(a.inkont, b.inkont);
  EXPECT_EQ(a.KromVid, b.KromVid);
  EXPECT_EQ(a.KromRis, b.KromRis);
  // Brings in the data of kinds that have no branch of their own below, as far as SaveToFile
  // writes it.
  EXPECT_EQ(Stored(&a), Stored(&b));
  if (auto* l = dynamic_cast<TLin*>(&a)) ExpectSamePnt(l->tc, static_cast<TLin&>(b).tc);
  if (auto* d = dynamic_cast<TDug*>(&a)) ExpectSamePnt(d->tc, static_cast<TDug&>(b).tc);
  if (auto* o = dynamic_cast<TOkr*>(&a)) {
    auto& p = static_cast<TOkr&>(b);
    ExpectSamePnt(o->T1, p.T1), ExpectSamePnt(o->t2, p.t2), ExpectSamePnt(o->t3, p.t3), ExpectSamePnt(o->t4, p.t4);
  }
  // Either both elements have an inner layer or neither has. Without the ASSERT, a missing layer
  // in b would be dereferenced as null.
  TOblBufer* ia = a.InnerLayer();
  TOblBufer* ib = b.InnerLayer();
  ASSERT_EQ(ia == nullptr, ib == nullptr);
  if (ia) ExpectSameList(*ia, *ib);
}

void ExpectSameList(TOblBufer& a, TOblBufer& b) {
  EXPECT_EQ(a.ImjS, b.ImjS);
  EXPECT_EQ(a.Nomsl, b.Nomsl);
  EXPECT_EQ(a.Color, b.Color);
  EXPECT_EQ(a.SostS, b.SostS);
  EXPECT_EQ(a.ActivSl, b.ActivSl);
  // Fatal, because the loop indexes b with the count of a.
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i));
    ExpectSameElement(*a.Items(i), *b.Items(i));
    // Each element must point back at the list that holds it, here b itself and not the list it is
    // compared with. The check is left out when a is a scratch list.
    if (!a.IsScratch()) EXPECT_EQ(b.Items(i)->AdresObl, &b);
  }
}

// Walks views, then layers, checking the counts before going down, so that an index valid in a is
// valid in b too.
void ExpectSameDocument(const TOblOkn& a, const TOblOkn& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t v = 0; v < a.Count(); ++v) {
    ASSERT_EQ(a.Items(v)->Count(), b.Items(v)->Count()) << "view " << v;
    for (int32_t l = 0; l < a.Items(v)->Count(); ++l) {
      SCOPED_TRACE("view " + std::to_string(v) + " layer " + std::to_string(l));
      ExpectSameList(*a.Items(v)->Items(l), *b.Items(v)->Items(l));
    }
  }
}

// Every element read lies in element storage, inner ones too.
int32_t CountFromStore(const TOblBufer& list) {
  int32_t n = 0;
  for (int32_t i = 0; i < list.Count(); ++i) {
    EXPECT_TRUE(ElementFromStore(list.Items(i))) << i;
    // Counts the element even if the check above failed, so the result is the number of elements
    // walked, inner ones included, and a wrong origin shows as a failed expectation.
    ++n;
    if (const TOblBufer* inner = list.Items(i)->InnerLayer()) n += CountFromStore(*inner);
  }
  return n;
}

// Writes with the hidden flag set, so elements marked TmpNotWidim are written too and take part in
// the comparisons.
std::vector<uint8_t> SheetBytes(TOblOkn* doc) {
  TMemoryStream out;
  TRWFiles::WriteOblToStream(doc, out, true);
  return out.Bytes();
}

// Fill receives a fresh document and adds its elements. The cases are shared by several tests, so
// Fill must give the same document on each call.
struct TSheetCase {
  const char* Name;
  std::function<void(TOblOkn&)> Fill;
};

// Fills a layer with twelve elements of different kinds, and gives those that hold an inner list
// something to hold. The order matters to other tests: index 2, the circle, is the one taken out
// of a read sheet and the one Edit moves to another layer.
void OneOfEach(TOblBufer* l) {
  NewLin(l, TPColor{0xFF, false}, 1, 0, 0, -1, LIN{1, 2, 103, 4});
  NewLin(l, TPColor{0, true}, 8, 1, 2, 0.7, LIN{3, 5, 7, 50});
  NewOkr(l, TPColor{0x123456, false}, 2, -1, OKR{20, 21, 5.5});
  DUGA d;
  d.ORN = 1;
  // The first two points lie at distance 9 from the third, (1, 1), so they fit one circle about
  // it: a quarter arc.
  d.SetPl1({10, 1});
  d.SetPl2({1, 10});
  d.SetPl3({1, 1});
  NewDug(l, TPColor{0x40, false}, 3, 1, 2, -1, d);
  NewTextEl(l, TPColor{0x112233, false}, 75, 0, 5, 1, 1, 0, Pnt{1, 2}, "Фасад");
  TStrih* h = NewStrih(l, TPColor{0x55, false}, 2, 3, 45);
  NewRect(h->Structur.get(), TPColor{}, 10, Pnt{1, 2}, Pnt{11, 13});
  TSpecznak* sp = NewSpecznak(l, 3, Pnt{5, 6});
  NewLin(sp->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN{5, 6, 8, 9});
  TBlock* b = NewBlock(l, "Ручка", false);
  NewOkr(b->Structur.get(), TPColor{}, 1, -1, OKR{50, 51, 2});
  TBlokTxt* bt = NewBlokTxt(l, Pnt{1, 60}, Pnt{40, 80}, 7);
  NewTextEl(bt->Structur.get(), TPColor{}, 75, 0, 3.5, 1, 1, 0, Pnt{1, 70}, "Строка");
  // A text block takes the colour of its last line when it is read.
  bt->ColorEl = bt->Structur->Last()->ColorEl;
  // ExpectSameList compares the colour of a list as well, so the inner list has to follow the
  // colour just given to the text block.
  bt->Structur->Color = bt->ColorEl.Color;
  const double x[3] = {1, 10, 20}, y[3] = {2, 5, 1};
  TSplain* s = NewSplain(l, TPColor{}, 1, 1, 3, x, y);
  NewLin(s->Structur.get(), TPColor{}, 1, 0, 0, -1, LIN{1, 2, 10, 5});
  TRazmer* r = NewRazmer(l);
  SetParamRazmer(r, 1, 0, false, 0, 0, "", 100, 0, 0, "", "", "");
  NewLin(r->Structur.get(), TPColor{}, 2, 0, 0, -1, LIN{1, -5, 101, -5});
  TBitmap2D bmp(2, 3, 0x00FF00);
  NewRastr(l, Pnt{-10, -9}, bmp, 1, 1);
}

// Built once and shared. Tests pick "one of each kind" as Cases()[5] and recognise the name
// "empty", so a new case belongs at the end and those names and places must stay.
const std::vector<TSheetCase>& Cases() {
  static const std::vector<TSheetCase> cases = {
      {"empty", [](TOblOkn&) {}},
      {"line",
       [](TOblOkn& d) {
         NewLin(d.Items(1)->Items(1), TPColor{7, false}, 1, 0, 0, -1, LIN{1, 2, 3, 5});
       }},
      {"circle",
       [](TOblOkn& d) {
         NewOkr(d.Items(1)->Items(1), TPColor{7, false}, 2, -1, OKR{1, 2, 3});
       }},
      {"arc",
       [](TOblOkn& d) {
         DUGA a;
         a.SetPl1({4, 1});
         a.SetPl2({1, 4});
         a.SetPl3({1, 1});
         NewDug(d.Items(1)->Items(1), TPColor{}, 1, 0, 0, -1, a);
       }},
      {"text",
       [](TOblOkn& d) {
         NewTextEl(d.Items(1)->Items(1), TPColor{}, 75, 0, 5, 1, 1, 0, Pnt{1, 2}, "абв");
       }},
      {"one of each kind", [](TOblOkn& d) { OneOfEach(d.Items(1)->Items(1)); }},
      {"views and layers",
       [](TOblOkn& d) {
         OneOfEach(d.Items(1)->Items(1));
         // A second layer, a second view and an element in view 0 make the reader switch its
         // target between records instead of filling a single layer.
         TOblBufer* l2 = d.Items(1)->AddS(2, "Оси", false);
         NewLin(l2, TPColor{}, 4, 0, 0, -1, LIN{-5, 1, 105, 2});
         TOblWid* v = d.AddWid(2);
         v->ImjW = "Разрез";
         OneOfEach(v->Items(1));
         NewOkr(d.Items(0)->Items(1), TPColor{}, 1, -1, OKR{3, 4, 1});
       }},
      {"many lines and circles",
       [](TOblOkn& d) {
         TOblBufer* l = d.Items(1)->Items(1);
         // A grid of 100 columns and 50 rows. Integer division gives the row, so i = 4999 lands at
         // x = 99, y = 49. Every fourth element is a circle, which breaks the runs of lines: 3750
         // lines and 1250 circles.
         for (int i = 0; i < 5000; ++i) {
           const double x = i % 100, y = i / 100;
           if (i % 4 == 3)
             NewOkr(l, TPColor{0xFF, false}, 2, -1, OKR{x, y, 0.4});
           else
             NewLin(l, TPColor{0xFF, false}, 1, 0, 0, -1, LIN{x, y, x + 0.5, y + 0.25});
         }
       }},
  };
  return cases;
}

// Guards against storage left behind: the number of blocks is noted before the test body and must
// be the same after it. Documents and lists declared in a body are destroyed before TearDown runs,
// so any block still counted there has leaked.
class TLdwElementStoreTest : public TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    Gpr().NeRisovat = true;
    Base = ElementStoreBlocks();
  }
  void TearDown() override {
    EXPECT_EQ(ElementStoreBlocks(), Base);
    TDoc2DTest::TearDown();
  }
  // The document of a case built by the constructors (no element storage),
  // activated as a read one is.
  std::unique_ptr<TOblOkn> Built(const TSheetCase& c) {
    auto doc = NewOknObl();
    c.Fill(*doc);
    for (int32_t v = 0; v < doc->Count(); ++v)
      for (int32_t l = 0; l < doc->Items(v)->Count(); ++l)
        for (int32_t i = 0; i < doc->Items(v)->Items(l)->Count(); ++i)
          EXPECT_FALSE(ElementFromStore(doc->Items(v)->Items(l)->Items(i)));
    doc->SetTekwid(doc->Vtekwid);
    return doc;
  }
  // Both checks are needed. A read may return true and still leave a message in TekSoobsh, as it
  // does for a sheet with stray bytes at its end.
  std::unique_ptr<TOblOkn> Read(const std::vector<uint8_t>& bytes) {
    auto doc = NewOknObl();
    TMemoryStream in(bytes);
    EXPECT_TRUE(TRWFiles::ReadLDWFromStream(in, doc.get()));
    EXPECT_TRUE(Gpr().TekSoobsh.empty());
    return doc;
  }
  int64_t Base = 0;
};

TEST_F(TLdwElementStoreTest, ASheetReadGivesTheWrittenElementsAndWritesBackTheSameBytes) {
  for (const TSheetCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    auto built = Built(c);
    const auto bytes = SheetBytes(built.get());
    auto read = Read(bytes);
    ExpectSameDocument(*built, *read);
    int32_t fromStore = 0;
    for (int32_t v = 0; v < read->Count(); ++v)
      for (int32_t l = 0; l < read->Items(v)->Count(); ++l)
        fromStore += CountFromStore(*read->Items(v)->Items(l));
    // Elements come from storage exactly when the case has any: zero for "empty", more than zero
    // for the others.
    EXPECT_EQ(fromStore > 0, std::string(c.Name) != "empty");
    EXPECT_EQ(SheetBytes(read.get()), bytes);
  }
}

TEST_F(TLdwElementStoreTest, TheFixtureSheetReadsAsBeforeAndWritesBackByteForByte) {
  const auto bytes = ReadFileBytes(std::string(ORV_FIXTURES_DIR) + "/ldw/sheet81.ldw");
  auto first = Read(bytes);
  const auto again = SheetBytes(first.get());
  // Must be fatal: std::equal below gets no end for the second range and would read past it if the
  // new bytes were fewer.
  ASSERT_EQ(again.size(), bytes.size());
  // The first 246 bytes are the file head and are not compared. With a head of 80 bytes of Doubles
  // the records begin at 246, and from there on each byte must match.
  EXPECT_TRUE(std::equal(bytes.begin() + 246, bytes.end(), again.begin() + 246));
  // A second read of what was written gives the same document.
  auto second = Read(again);
  ExpectSameDocument(*first, *second);
  EXPECT_EQ(CountFromStore(*second->Items(1)->Items(1)), CountFromStore(*first->Items(1)->Items(1)));
}

// The same edits on a read document (elements from storage) and on the
// built one (ordinary elements).
void Edit(TOblOkn& d) {
  d.Activate();
  TOblBufer* l = d.Items(1)->Items(1);
  // A fresh view has layers 0 and 1, so a count above 2 means that layer 2 is there already, as in
  // the "views and layers" case. Otherwise it is added.
  TOblBufer* l2 = d.Items(1)->Count() > 2 ? d.Items(1)->Items(2) : d.Items(1)->AddS(2, "Перенос", false);
  // Three elements are the least these steps need. From A, B, C the deletion leaves B, C, then
  // Extract(1) takes C, and B remains to be shifted and copied. Cases with fewer elements get just
  // the two additions below.
  if (l->Count() >= 3) {
    (void)l->Delete(0);          // deleted alone
    l2->Add(l->Extract(1));      // moved to another layer
    l->Items(0)->Sdwig(2.5, -1); // changed in place
    // Reported after the shift, so that the list is told about the element in its new place.
    l->ElementChanged(0);
    l->Wrobl(l->Items(l->Count() - 1)); // a copy made by editing
  }
  NewLin(l, TPColor{0x77, false}, 2, 0, 0, -1, LIN{-3, -4, 30, 40}); // added
  NewOkr(l2, TPColor{}, 1, -1, OKR{9, 8, 7});
}

TEST_F(TLdwElementStoreTest, AnEditedSheetSavesAsTheSameEditsOnOrdinaryElements) {
  for (const TSheetCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    auto built = Built(c);
    // Read from the bytes before either document is edited; otherwise the read one would start
    // with the edits already in it.
    auto read = Read(SheetBytes(built.get()));
    Edit(*built);
    Edit(*read);
    TOblBufer* l = read->Items(1)->Items(1);
    // The last element is the line that Edit added, so a new element in a read document is an
    // ordinary one, outside the storage.
    EXPECT_FALSE(ElementFromStore(l->Last()));
    ExpectSameDocument(*built, *read);
    const auto edited = SheetBytes(built.get());
    EXPECT_EQ(SheetBytes(read.get()), edited);
    // And the edited sheet reads back and writes the same again.
    auto again = Read(edited);
    EXPECT_EQ(SheetBytes(again.get()), edited);
  }
}

TEST_F(TLdwElementStoreTest, ElementsTakenOutOfAReadSheetOutliveItAndASheetReadOverAnotherFreesIt) {
  const TSheetCase& c = Cases()[5];
  auto built = Built(c);
  const auto bytes = SheetBytes(built.get());
  // Declared outside the block below, so it outlives the document its elements come from.
  TOblBufer keeper(ScratchLayerNumber);
  std::vector<uint8_t> kept;
  {
    auto read = Read(bytes);
    TOblBufer* l = read->Items(1)->Items(1);
    // The saved form is noted while the document lives, to be compared once it is gone.
    kept = Stored(l->Items(2));
    keeper.Add(l->Extract(2));
    // The structures' inner elements go with their structure.
    keeper.Add(l->Extract(l->Count() - 1));
  }
  ASSERT_EQ(keeper.Count(), 2);
  EXPECT_TRUE(ElementFromStore(keeper.Items(0)));
  EXPECT_EQ(Stored(keeper.Items(0)), kept);
  // Two extracted elements are enough to keep their storage alive after the document's end.
  // Clearing the keeper releases the last of them, and the count returns to Base.
  EXPECT_GT(ElementStoreBlocks(), Base);
  keeper.AllClear();
  EXPECT_EQ(ElementStoreBlocks(), Base);

  // A sheet opened in place of another: the previous one's storage goes.
  auto doc = NewOknObl();
  for (int i = 0; i < 3; ++i) {
    TMemoryStream in(SheetBytes(built.get()));
    ASSERT_TRUE(TRWFiles::ReadLDWFromStream(in, doc.get()));
    // One block for the sheet now held, on each pass. If the storage of the replaced sheet stayed,
    // the count would grow to Base + 2 and Base + 3. The built document adds nothing, as its
    // elements are ordinary ones.
    EXPECT_EQ(ElementStoreBlocks(), Base + 1) << i;
  }
  ExpectSameDocument(*built, *doc);
}

TEST_F(TLdwElementStoreTest, AFailedReadLeavesNoStorageBehind) {
  auto built = Built(Cases()[5]);
  auto bytes = SheetBytes(built.get());
  // An unknown record type at the end refuses the whole read.
  bytes.insert(bytes.end(), {0xFE, 0x7F, 0, 0, 0, 0});
  auto doc = NewOknObl();
  TMemoryStream in(bytes);
  EXPECT_FALSE(TRWFiles::ReadLDWFromStream(in, doc.get()));
  // The good records before the bad one must not reach the document either, and their storage must
  // be released while the document still exists.
  EXPECT_EQ(doc->Items(1)->Items(1)->Count(), 0);
  EXPECT_EQ(ElementStoreBlocks(), Base);
}

// Records read in place stop where the general reader would: at the count
// of the structure holding them, at a record of another kind, at a body cut
// short; and they take the type shift of the settings.
TEST_F(TLdwElementStoreTest, PrimitivesReadInPlaceStopWhereTheRecordLoopWould) {
  // Builds the same sheet with each record type raised by shift, so 100 turns the line type 1 into
  // 101. For the hatch the second argument of Rec is the number of records inside it; for the
  // primitives it is the length of the body in bytes.
  auto sheet = [](uint16_t shift) {
    TBytes f;
    f.Head(LdwMark, 81, 80, {1, 0, 0, 0, 0, 1, 5, -1});
    // A hatch of two lines, then a line, an arc and a circle of the layer.
    f.Rec(6 + shift, 2, true).U16(1).D(3).I32(0x10).U8(0).U16(45);
    f.Rec(1 + shift, 51, true).LineBody(1, 1, 2, 3, 4);
    f.Rec(1 + shift, 51, true).LineBody(1, 3, 4, 5, 7);
    // The hatch announced two records, so this third line belongs to the layer, although it
    // follows directly and has the same type.
    f.Rec(1 + shift, 51, true).LineBody(2, 10, 11, 12, 13, 0x20);
    f.Rec(3 + shift, 68, true).U16(1).U16(0).U16(0).D(-1).I32(0x30).U8(0).U8(1);
    f.D(4).D(1).D(1).D(4).D(1).D(1);
    f.Rec(2 + shift, 39, true).U16(1).D(-1).I32(0x40).U8(0).D(7).D(8).D(2.5);
    return f;
  };
  for (uint16_t shift : {0, 100}) {
    SCOPED_TRACE(shift);
    // Has to be set before the read, since it is what tells the reader how far the types are
    // shifted.
    Gpr().SdwigTipa = shift;
    auto doc = Read(sheet(shift).B);
    TOblBufer* l = doc->Items(1)->Items(1);
    ASSERT_EQ(l->Count(), 4);
    EXPECT_EQ(l->Items(0)->nom, KindStrih);
    ASSERT_EQ(l->Items(0)->InnerLayer()->Count(), 2);
    EXPECT_EQ(static_cast<TLin*>(l->Items(0)->InnerLayer()->Items(1))->Tli.yl2, 7);
    EXPECT_EQ(l->Items(1)->ColorEl.Color, 0x20u);
    EXPECT_EQ(static_cast<TLin*>(l->Items(1))->Tli.xl1, 10);
    EXPECT_EQ(l->Items(2)->nom, KindDug);
    EXPECT_EQ(static_cast<TDug*>(l->Items(2))->Tdu.ORN, 1);
    EXPECT_EQ(static_cast<TDug*>(l->Items(2))->Tdu.XD1, 4);
    EXPECT_EQ(static_cast<TOkr*>(l->Items(3))->TOk.RO, 2.5);
    // Four elements on the layer and two lines inside the hatch.
    EXPECT_EQ(CountFromStore(*l), 6);
  }
  // The setting is shared, and the unshifted sheet below would not be recognised with 100 still in
  // it.
  Gpr().SdwigTipa = 0;
  // The circle's body cut short by a byte: the read fails as before.
  auto bytes = sheet(0).B;
  // Leaves 38 of the 39 bytes the circle's head promises. A cut inside a body refuses the whole
  // read, so the elements read before it are dropped too.
  bytes.pop_back();
  auto doc = NewOknObl();
  TMemoryStream in(bytes);
  EXPECT_FALSE(TRWFiles::ReadLDWFromStream(in, doc.get()));
  EXPECT_EQ(doc->Items(1)->Items(1)->Count(), 0);
}

} // namespace
} // namespace orv::test
