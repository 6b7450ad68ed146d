// Old file price bases made by the tests: the three base files written by
// the price base's own writers, the class and table files by hand.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../pricebase/PriceBaseTestSupport.h"
#include "../support/FileTestSupport.h"
#include "pricebase/gprdatCena.Files.h"
#include "pricebase/gprdatCena.h"

namespace stoverk::test {

using orv::TBaza;
using orv::TGruppa;
using orv::TZapisMaterial;
using orv::TZapisOperacij;

// Name is written before Code in ClassFileBytes, and initializer lists in the tests fill the
// fields in this same order.
struct TOldClass {
  std::string Name, Code;
};
struct TOldTable {
  bool Inf = true;
  int32_t Tip = 1;
  std::string Code, Full, Short, Classes;
};

// A negative count writes the real number of classes. Any other value goes into the file as given,
// so count 5 with two classes gives a head of 5 followed by two entries.
inline orv::test::Bytes ClassFileBytes(const std::vector<TOldClass>& classes, int32_t count = -1) {
  orv::test::Bytes b;
  b.Int(count < 0 ? static_cast<int32_t>(classes.size()) : count);
  for (const TOldClass& c : classes)
    b.T255(c.Name).T255(c.Code);
  return b;
}

inline orv::test::Bytes FormFileBytes(const std::vector<TOldTable>& tables, int32_t count = -1) {
  orv::test::Bytes b;
  b.Int(count < 0 ? static_cast<int32_t>(tables.size()) : count);
  for (const TOldTable& t : tables) {
    // The flag becomes a number first, so that exactly one byte, 0 or 1, stands in front of Tip.
    const uint8_t inf = t.Inf ? 1 : 0;
    b.Raw(&inf, 1).Int(t.Tip).T255(t.Code).T255(t.Full).T255(t.Short).T255(t.Classes);
  }
  return b;
}

inline void WriteBytes(const std::string& file, const orv::test::Bytes& b) {
  // The string is built from a range, so zero bytes inside the data are kept; building it from a
  // char pointer would stop at the first one.
  orv::test::WriteText(file, std::string(b.data.begin(), b.data.end()));
}

// A material record added to g.
inline TZapisMaterial* AddMaterial(TGruppa& g, const std::string& name, const std::string& unit = {},
                                   double price = 0) {
  auto m = std::make_unique<TZapisMaterial>();
  m->imj = name;
  m->EdIz = unit;
  m->Cena = price;
  return static_cast<TZapisMaterial*>(g.AddZapis(std::move(m)));
}

// The norm is stored in Cena, the field that holds the price of a material. The record itself is
// handed over to g.
inline TZapisOperacij* AddOperation(TGruppa& g, const std::string& name, int32_t param = -1, double norm = 0) {
  auto o = std::make_unique<TZapisOperacij>();
  o->imj = name;
  o->ParamPanel = param;
  o->Cena = norm;
  return static_cast<TZapisOperacij*>(g.AddZapis(std::move(o)));
}

// The new group is taken from the end of Groups. The base owns it, so the pointer is good only
// while b keeps the group.
inline TGruppa* TopGroup(TBaza& b, const std::string& name) {
  b.AddNewGruppa(name);
  return b.Groups.back().get();
}

// An attendant material entry (by name) with its quantity.
inline void AttendMaterial(orv::TKomplektMaterial& k, const std::string& name, double kol) {
  auto m = std::make_unique<TZapisMaterial>();
  m->imj = name;
  m->Kol = kol;
  k.Add(std::move(m));
}
inline void AttendOperation(orv::TKomplektOperacij& k, const std::string& name, double cena) {
  auto o = std::make_unique<TZapisOperacij>();
  o->imj = name;
  o->Cena = cena;
  k.Add(std::move(o));
}

// A folder with the five files of an old base.
struct TOldBaseFolder {
  explicit TOldBaseFolder(const std::string& dir) : Dir(dir), M(1), O(2), Z(3) {}
  std::string Dir;
  TBaza M, O, Z;
  std::vector<TOldClass> Classes;
  bool WriteClasses = true;
  std::vector<TOldTable> Tables;

  std::string File(const char* name) const { return (std::filesystem::path(Dir) / name).string(); }
  // Writes the state at the time of the call; later changes need another Save. With WriteClasses
  // off, BazaGrupp.dat is not touched, so one already in the folder stays.
  void Save() {
    orv::SaveFileM(M, File("OrvCenaM60.dat"));
    orv::SaveFileO(O, File("OrvCenaO60.dat"));
    orv::SaveFileZ(Z, File("OrvCenaD60.dat"));
    if (WriteClasses) WriteBytes(File("BazaGrupp.dat"), ClassFileBytes(Classes));
    WriteBytes(File("BazaForm.dat"), FormFileBytes(Tables));
  }
};

} // namespace stoverk::test
