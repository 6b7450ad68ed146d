// The parameter record of a legacy fastener kind: the kind, its parameter
// values and its name, as the fastener files of the older program carry
// them and the fasteners of 2D drawings take them over. The rest of the
// legacy fastener import is in furniture/OrvFastenerImport.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace orv {

// The number of values a record of the legacy fastener kind holds: 12 for
// corner brackets (1) and door hinges (10), 4 for euro screws, dowels,
// screws and nails (2, 4, 5, 6), 3 for shelf supports (3), 7 for cam
// connectors (7), 2 for holes (8, 9) and any unknown kind, 6 for connectors
// of the Blum kind (11), 1 for piano hinges (12), 5 for double connectors
// (13).
inline int32_t LegacyFastenerValueCount(int32_t kind) {
  switch (kind) {
  case 1:
  case 10:
    return 12;
  case 2:
  case 4:
  case 5:
  case 6:
    return 4;
  case 3:
    return 3;
  case 7:
    return 7;
  case 11:
    return 6;
  case 12:
    return 1;
  case 13:
    return 5;
  default:
    return 2;
  }
}

class TParamKrepej {
public:
  // A record of kind 0 with no values yet.
  TParamKrepej() = default;
  // An empty name and code, then SetMasParam(kind).
  explicit TParamKrepej(int32_t kind) { SetMasParam(kind); }

  std::string imj;      // name
  std::string kod;      // article code
  double DlOsi = 2.0;   // axis length
  int32_t TipKr = 0;    // fastener kind
  int32_t IndKr = 0;    // index
  int32_t MasCount = 0; // number of parameter values in MasParam
  std::vector<double> MasParam;

  // Axis length 2.0, the kind, and the kind's number of values, all 0.
  void SetMasParam(int32_t kind) {
    DlOsi = 2.0;
    TipKr = kind;
    MasCount = LegacyFastenerValueCount(kind);
    MasParam.assign(static_cast<size_t>(MasCount), 0.0);
  }
  // Sets the values and MasCount together.
  void SetParams(std::vector<double> values) {
    MasParam = std::move(values);
    MasCount = static_cast<int32_t>(MasParam.size());
  }
  // Value `index`; ERangeError ("Range check error") outside the values.
  double Value(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= MasParam.size()) throw ERangeError();
    return MasParam[static_cast<size_t>(index)];
  }
  // NK becomes a new record with the same kind, name, code, axis length,
  // index and values.
  void CopyIn(std::unique_ptr<TParamKrepej>& NK) const { NK = std::make_unique<TParamKrepej>(*this); }
  // Records are not written back to legacy files.
  void SaveToFile() const {}
};

} // namespace orv
