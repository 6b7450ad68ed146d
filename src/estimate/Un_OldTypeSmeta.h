// The estimate files ".cmt" of the older price base, read only.
//
// Layout (little-endian; a text field is 256 bytes: a length byte n, then
// 255 bytes of which the first n are characters in the system's ANSI code
// page; integers 32-bit signed, floats 64-bit IEEE):
//   mark (text field)       "Вариант4" or "Вариант5"
//   N1 .. N6                six counts
//   N1 + N2 operation groups: name (text field), count k, k operation records
//   N3 material records
//   N4 groups (as above), not used
//   N5 material records ("Вариант4", not used) or groups of extra costs
//      ("Вариант5")
//   N6 groups, not used
//   optional tail: factor (float), a 32-bit value not used, order count
//      (32-bit), order name, product name (text fields)
// Operation record (540 bytes): name, unit (text fields), panel parameter
// (32-bit), count, hand count, price (floats). Material record (544 bytes):
// name, unit (text fields), count, hand count, price, factor (floats).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "estimate/Un_TypeEstimateData.h"

namespace estimate {

struct TZapisMaterial {
  std::string imj, kod, kodG, EdIz, FF;
  double Cena = 0, Kol = 0, KolHand = 0, Kf = 1.0;
};

struct TZapisOperacij {
  std::string imj, kod, imjM, kodG, EdIz, FF;
  double Cena = 0, Kol = 0, KolHand = 0;
  int32_t ParamPanel = 0;
};

// An old estimate in memory.
class TSmeta {
public:
  int32_t KolZak = 1;
  std::string ImjZak, ImjIzd;
  double Kf = 1.0;
  std::vector<TZapisMaterial> Material;
  std::vector<TZapisOperacij> Operacij;
  std::vector<TZapisOperacij> DopZatrat;

  // Reads the layout; EEstimateFileError (named after fileName) on an
  // unknown mark, a count that the bytes left can't hold or a file that
  // ends early.
  void ReadFromBytes(const std::vector<uint8_t>& bytes, const std::string& fileName);
  // Fills an estimate through the estimate element (OldEstimateToXml).
  void LoadIntoEstimate(TEstimate& estimate, TListEstimate& list) const;
};

// The estimate text (root "Estimate") of an old estimate.
std::string OldEstimateToXml(const TSmeta& smeta);

// A new estimate (with the rounding switches given) from a ".cmt" file;
// any failure is one EEstimateFileError and nothing is returned.
std::unique_ptr<TEstimate> ReadOldEstimate(const std::string& fileName, TListEstimate& list, bool hasMatRnd,
                                           bool hasOprRnd);
// The same from the file's bytes.
std::unique_ptr<TEstimate> ReadOldEstimateBytes(const std::vector<uint8_t>& bytes, const std::string& fileName,
                                                TListEstimate& list, bool hasMatRnd, bool hasOprRnd);

} // namespace estimate
