// Calculations shared by the drawers, tables and specification items of
// drawing generation.
#pragma once

#include <string>

namespace orv {

class TObject3D;

class TDrawingCalc {
public:
  // The article position as the drawings show it: a whole number with at
  // least three digits ("7" gives "007", "-5" gives "-005"), any other text
  // as it is.
  static std::string GetObjArtPosFormat(const TObject3D* obj);
  static std::string FormatArtPos(const std::string& artPos);
};

} // namespace orv
