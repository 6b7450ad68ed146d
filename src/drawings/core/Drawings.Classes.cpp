#include "drawings/core/Drawings.Classes.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "kernel/Kernel3D.Object.h"

namespace orv {

std::string TDrawingCalc::FormatArtPos(const std::string& artPos) {
  const char* first = artPos.data();
  const char* last = first + artPos.size();
  if (first != last && *first == '+') ++first;
  int32_t value = 0;
  const auto r = std::from_chars(first, last, value);
  if (first == last || *first == '+' || r.ec != std::errc() || r.ptr != last) return artPos;
  char text[16];
  std::snprintf(text, sizeof text, "%.3d", static_cast<int>(value));
  return text;
}

std::string TDrawingCalc::GetObjArtPosFormat(const TObject3D* obj) {
  return obj ? FormatArtPos(obj->ArtPos()) : std::string();
}

} // namespace orv
