#include "kernel/Kernel3D.Materials.h"

namespace orv {

TMaterial* TMaterialList::AddMaterial(const std::string& name) {
  const std::string key = name.empty() ? "Noname" : name;
  auto& slot = FItems[key];
  if (!slot) slot = std::make_unique<TMaterial>(key);
  return slot.get();
}

} // namespace orv
