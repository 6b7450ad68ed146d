// Kernel3D: the material list of a designer. A material is looked up or
// created by name; the list owns its materials. (The light list is in
// Kernel3D.Lights.h.)
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kernel/Kernel3D.Types.h"

namespace orv {

// How a surface looks; identified by its name.
class TMaterial {
public:
  explicit TMaterial(std::string name) : FMaterialName(std::move(name)) {}
  TMaterial(const TMaterial&) = delete;
  TMaterial& operator=(const TMaterial&) = delete;
  const std::string& MaterialName() const { return FMaterialName; }

private:
  std::string FMaterialName;
};

// The designer's materials by name (exact, case-sensitive); owns them.
class TMaterialList {
public:
  explicit TMaterialList(TRenderer* render) : FRender(render) {}
  TMaterialList(const TMaterialList&) = delete;
  TMaterialList& operator=(const TMaterialList&) = delete;

  TRenderer* Render() const { return FRender; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // The material of that name, created when missing; an empty name stands
  // for "Noname".
  TMaterial* AddMaterial(const std::string& name);
  bool MaterialExists(const std::string& name) const { return FItems.count(name) != 0; }

private:
  TRenderer* FRender;
  std::map<std::string, std::unique_ptr<TMaterial>> FItems;
};

} // namespace orv
