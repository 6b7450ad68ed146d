// The estimate of a sheet (element kind 23): the product and order names,
// the order count and factor, and the lists of materials, operations and
// extra costs that the price base fills. The sheet file keeps it as record
// 23 (a head of names and numbers, then the three lists).
//
// The entries of the three lists belong to the price base; it reads and
// writes them through EstimateEntriesHook() (StartUpPriceBase() connects
// it). The lists hold the price base's full records through the data bases
// below, which is all that the sheet and its readers see of them. Until the
// price base is connected an estimate record with entries (or of the old
// layout, which only the price base knows) is refused with the stream's
// read error, and writing one raises the write error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/Typebuf.h"

namespace orv {

// The name and code of an estimate entry: one base of the entry data
// below and of the price base's elements, so that a price base record that
// is also an estimate entry holds them once.
class TSmetaEntryName {
public:
  virtual ~TSmetaEntryName() = default;
  std::string imj, kod;
};

// What the sheet and its readers see of a material of an estimate. The
// price base's material record derives from it and carries the rest.
class TSmetaMaterialData : public virtual TSmetaEntryName {
public:
  std::string kodG, EdIz, FF;
  double Cena = 0, Kol = 0, KolHand = 0, Kf = 1;

  // A deep copy of the same class.
  virtual std::unique_ptr<TSmetaMaterialData> Clone() const;
};

// What the sheet and its readers see of an operation or extra cost.
class TSmetaOperationData : public virtual TSmetaEntryName {
public:
  std::string imjM, kodG, EdIz, FF;
  double Cena = 0, Kol = 0, KolHand = 0;

  virtual std::unique_ptr<TSmetaOperationData> Clone() const;
};

class TSmeta;

// The layout of a stored estimate: 60 ("Вариант60"), 61 (a longer mark
// beginning with it), 0 for the old layout.
struct TSmetaEntriesIO {
  // Reads the three lists (the counts come first) after the head of the
  // layout, or for the old layout the whole body after the mark.
  std::function<void(TOvStreamWrapper&, TSmeta&, int32_t layout)> Load;
  // Writes the three lists, each as an Integer count and its records.
  std::function<void(TOvStreamWrapper&, const TSmeta&)> Save;
};
TSmetaEntriesIO& EstimateEntriesHook();

class TSmeta : public TElement {
public:
  std::string ImjIzd, ImjZak;
  int32_t KolZak = 1;
  double Kf = 1;
  std::vector<std::unique_ptr<TSmetaMaterialData>> Material;
  std::vector<std::unique_ptr<TSmetaOperationData>> Operacij, DopZatrat;
  double SummaM = 0, SummaO = 0, SummaAll = 0;

  TSmeta();
  // One order, factor 1, the three lists emptied; the names stay.
  void AllClear() override;
  // It holds any material, operation or extra cost.
  bool DaiSm() const { return !Material.empty() || !Operacij.empty() || !DopZatrat.empty(); }
  void Copy(std::unique_ptr<TElement>& p1) const override;
  // Takes the order and product names of the current document first, then
  // writes record 23.
  void SaveToFile(TOvStreamWrapper& Stream) override;
  // Record 23 with the names as they are.
  void WriteRecord(TOvStreamWrapper& Stream) const;
};

// The mark of the current layout.
inline constexpr const char* SmetaMark = "Вариант601";

// Reads the body of record 23 into the estimate (see above).
void LoadSmetaRecord(TOvStreamWrapper& reader, TSmeta& smeta);
// Record 23 of a new empty estimate with the current document's names; the
// text has no effect.
void WriteEmptySmeta(TOvStreamWrapper& writer, const std::string& text);

} // namespace orv
