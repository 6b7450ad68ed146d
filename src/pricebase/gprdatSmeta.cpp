/*
 * Converts the three estimate lists of a TSmeta (materials, operations, extra costs) between a
 * stream and price base records. Current layouts build one record per stored entry and let that
 * record read its own block, whereas the old layout is gathered in temporary kits that merge
 * entries of the same name before they are handed over. Saving uses layout 61 only and wraps
 * entries of other classes in a temporary record. Reading and saving must keep the same list
 * order, since nothing in the stream names a list.
 */
#include "pricebase/gprdatSmeta.h"

#include <cmath>

#include "pricebase/gprdatCena.Files.h"
#include "pricebase/gprdatCena.h"

namespace orv {

namespace {

constexpr int32_t OldMaterialSize = 256 + 256 + 4 * 8;
constexpr int32_t OldOperationSize = 256 + 256 + 4 + 3 * 8;
// The smallest group is a name and a zero count, 260 bytes; its items are checked separately once
// their own count is known.
constexpr int32_t OldGroupMinSize = 256 + 4;

int32_t ReadCount(TOvStreamWrapper& s, int64_t elemSize) {
  const int32_t n = s.ReadInteger();
  s.Stream()->CheckCount(n, elemSize);
  return n;
}

struct OldMaterial {
  std::string imj, EdIz;
  double Kol, KolHand, Cena, Kf;
};

OldMaterial ReadOldMaterial(TOvStreamWrapper& s) {
  OldMaterial m;
  m.imj = s.ReadShortString();
  m.EdIz = s.ReadShortString();
  m.Kol = s.ReadDouble();
  m.KolHand = s.ReadDouble();
  m.Cena = s.ReadDouble();
  m.Kf = s.ReadDouble();
  return m;
}

// One operation group of the old layout; into nil reads and drops it.
void ReadOldGroup(TOvStreamWrapper& s, TKomplektOperacij* into) {
  const std::string group = s.ReadShortString();
  const int32_t n = ReadCount(s, OldOperationSize);
  for (int32_t i = 0; i < n; ++i) {
    const std::string imj = s.ReadShortString();
    const std::string ed = s.ReadShortString();
    const int32_t param = s.ReadInteger();
    const double kol = s.ReadDouble();
    const double hand = s.ReadDouble();
    const double rate = s.ReadDouble();
    // Skipping comes only after all six fields are read, so a dropped group still leaves the
    // stream at the next one.
    if (!into) continue;
    // The stored rate is in units per hour; the entry keeps hours a unit.
    const double cena = std::fabs(rate) < 1e-4 ? 0.0 : 1.0 / rate;
    // A rate of 4 units per hour is stored as 0.25 hours; a rate of 0.00005 counts as zero and
    // gives 0, not 20000. An operation already in the kit gains the quantities instead of a second
    // entry.
    into->AddNO(group, imj, ed, param, kol, hand, cena);
  }
}

// Ownership passes in order to the end of the target, behind whatever it already holds.
template <class T, class Base>
void MoveInto(std::vector<std::unique_ptr<T>>& from, std::vector<std::unique_ptr<Base>>& to) {
  for (auto& e : from)
    to.push_back(std::move(e));
  from.clear();
}

} // namespace

void SmetaLoadFile(TSmeta& S, TOvStreamWrapper& Stream) {
  S.KolZak = Stream.ReadInteger();
  S.ImjZak = Stream.ReadShortString();
  S.ImjIzd = Stream.ReadShortString();
  S.Kf = Stream.ReadDouble();
  // The layout must be set in the price context before this call.
  SmetaLoadLists(S, Stream, PriceCtx().Layout);
}

// The layout also goes into the shared context and stays there after the return. Entries are
// appended; the lists of S are not cleared first.
void SmetaLoadLists(TSmeta& S, TOvStreamWrapper& Stream, int32_t layout) {
  PriceCtx().Layout = layout;
  const int32_t materialSize = 4 + (layout == 60 ? MaterialFields60Size : MaterialFields61Size);
  const int32_t operationSize = 4 + (layout == 60 ? OperationFields60Size : OperationFields61Size);
  const int32_t nm = ReadCount(Stream, materialSize);
  for (int32_t i = 0; i < nm; ++i) {
    (void)Stream.ReadInteger();
    // The kind just read is dropped: the list being filled decides the class, and the block
    // loaders start after the kind.
    auto m = std::make_unique<TZapisMaterial>();
    if (layout == 60)
      m->LoadFile(Stream);
    else
      m->LoadFile61(Stream);
    S.Material.push_back(std::move(m));
  }
  for (auto* list : {&S.Operacij, &S.DopZatrat}) {
    const int32_t no = ReadCount(Stream, operationSize);
    for (int32_t i = 0; i < no; ++i) {
      (void)Stream.ReadInteger();
      auto o = std::make_unique<TZapisOperacij>();
      if (layout == 60)
        o->LoadFile(Stream);
      else
        o->LoadFile61(Stream);
      list->push_back(std::move(o));
    }
  }
}

void SmetaLoadFileOld(TSmeta& S, TOvStreamWrapper& Stream) {
  S.KolZak = Stream.ReadInteger();
  S.ImjZak = Stream.ReadShortString();
  S.ImjIzd = Stream.ReadShortString();
  S.Kf = Stream.ReadDouble();
  // All six counts precede the first item, so they are kept until their section is reached.
  int32_t counts[6];
  for (int32_t& c : counts)
    c = Stream.ReadInteger();
  TKomplektMaterial material;
  TKomplektOperacij operacij;
  Stream.Stream()->CheckCount(counts[0], OldMaterialSize);
  for (int32_t i = 0; i < counts[0]; ++i) {
    const OldMaterial m = ReadOldMaterial(Stream);
    // The code is empty, so items merge by name: two of 2 and 3 become one of 5.
    material.AddNM(m.imj, {}, m.EdIz, m.Kol, m.KolHand, m.Cena, m.Kf);
  }
  // Both lists feed one kit, so an operation found in each ends up as one entry; DopZatrat gets
  // nothing from this layout.
  for (int32_t list = 1; list <= 2; ++list) {
    Stream.Stream()->CheckCount(counts[list], OldGroupMinSize);
    for (int32_t i = 0; i < counts[list]; ++i)
      ReadOldGroup(Stream, &operacij);
  }
  Stream.Stream()->CheckCount(counts[3], OldMaterialSize);
  for (int32_t i = 0; i < counts[3]; ++i)
    (void)ReadOldMaterial(Stream);
  for (int32_t list = 4; list <= 5; ++list) {
    Stream.Stream()->CheckCount(counts[list], OldGroupMinSize);
    for (int32_t i = 0; i < counts[list]; ++i)
      ReadOldGroup(Stream, nullptr);
  }
  // S receives its entries only once every section, skipped ones included, has been read.
  MoveInto(material.Items, S.Material);
  MoveInto(operacij.Items, S.Operacij);
}

void SmetaSaveLists(TOvStreamWrapper& Stream, const TSmeta& S) {
  Stream.WriteInteger(static_cast<int32_t>(S.Material.size()));
  for (const auto& e : S.Material) {
    // The lists hold base data pointers, so the class is tested at run time; a real record writes
    // its own attendant lists and parameters too.
    if (auto* m = dynamic_cast<const TZapisMaterial*>(e.get())) {
      m->SaveFile(Stream);
      continue;
    }
    TZapisMaterial m;
    m.imj = e->imj, m.kod = e->kod, m.kodG = e->kodG, m.EdIz = e->EdIz, m.FF = e->FF;
    m.Cena = e->Cena, m.Kol = e->Kol, m.KolHand = e->KolHand, m.Kf = e->Kf;
    m.SaveFile(Stream);
  }
  for (const auto* list : {&S.Operacij, &S.DopZatrat}) {
    Stream.WriteInteger(static_cast<int32_t>(list->size()));
    for (const auto& e : *list) {
      if (auto* o = dynamic_cast<const TZapisOperacij*>(e.get())) {
        o->SaveFile(Stream);
        continue;
      }
      // ParamPanel is not copied and keeps its default of -1.
      TZapisOperacij o;
      o.imj = e->imj, o.kod = e->kod, o.imjM = e->imjM, o.kodG = e->kodG, o.EdIz = e->EdIz, o.FF = e->FF;
      o.Cena = e->Cena, o.Kol = e->Kol, o.KolHand = e->KolHand;
      o.SaveFile(Stream);
    }
  }
}

} // namespace orv
