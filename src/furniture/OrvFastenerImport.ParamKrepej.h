// The parameter record of a legacy fastener kind: the kind, its parameter
// values and its name, as the fastener files of the older program carry
// them and the fasteners of 2D drawings take them over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

class TParamKrepej {
public:
  TParamKrepej() = default;
  // A record of the kind with no values yet.
  explicit TParamKrepej(int32_t kind) : TipKr(kind) {}

  int32_t TipKr = 0;    // fastener kind
  int32_t MasCount = 0; // number of parameter values in MasParam
  std::vector<double> MasParam;
  std::string imj; // name

  // Sets the values and MasCount together.
  void SetParams(std::vector<double> values) {
    MasParam = std::move(values);
    MasCount = static_cast<int32_t>(MasParam.size());
  }
};

} // namespace orv
