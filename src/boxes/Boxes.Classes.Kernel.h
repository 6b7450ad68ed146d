// Boxes.Classes.Kernel: the plain side of the small services the drawer
// parameter pages share: numeric properties of a parameter object by name
// (an explicit table the object's page builds, no run-time reflection) and
// the fastener chooser the pages call, which the program registers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class TParamFastener;

// The template kinds a fastener chooser offers: bit n for kind n.
using TBoxFastFilter = uint16_t;
constexpr TBoxFastFilter BoxFastFilterOf(int32_t kind) {
  return static_cast<TBoxFastFilter>(1u << kind);
}

// The named floating-point properties of one object: each name reads and
// writes one field.
class TFloatProperties {
public:
  using TGetter = std::function<double()>;
  using TSetter = std::function<void(double)>;

  void Add(const std::string& name, TGetter get, TSetter set);
  // A field of the object itself.
  void Add(const std::string& name, double* field);
  bool Has(const std::string& name) const;
  // 0 for a name the table lacks (reading), nothing for writing.
  double Get(const std::string& name) const;
  void Set(const std::string& name, double value) const;

private:
  struct TEntry {
    std::string Name;
    TGetter Get;
    TSetter Set;
  };
  const TEntry* Find(const std::string& name) const;
  std::vector<TEntry> FItems;
};

// One property of an object as a grid row: the property's name in the
// object's table and the caption shown.
class TPropValue {
public:
  TPropValue(std::string propName, std::string gridName, const TFloatProperties* obj = nullptr)
      : PropName(std::move(propName)), GridName(std::move(gridName)), Obj(obj) {}

  double Value() const { return Obj ? Obj->Get(PropName) : 0; }
  void SetValue(double value) const {
    if (Obj) Obj->Set(PropName, value);
  }

  std::string PropName;
  std::string GridName;
  const TFloatProperties* Obj = nullptr; // not owned
};

// Lets the user choose a parametric fastener template: the current one is
// preselected by its path with a trailing separator and its name (empty:
// nothing preselected); the chosen template's copy, nil when cancelled.
using TBoxFastChooser = std::function<std::unique_ptr<TParamFastener>(
    const std::string& caption, const std::string& active, TBoxFastFilter filter)>;
// Registers the chooser (the program registers the fastener selector);
// returns the previous one. Without one every choice is cancelled.
TBoxFastChooser SetBoxFastChooser(TBoxFastChooser chooser);

// The chooser's preselection text of a template (nil: "").
std::string BoxFastActiveName(const TParamFastener* fast);
// Through the registered chooser with the caption "Выбор фурнитуры".
std::unique_ptr<TParamFastener> SelectBoxFast(const TParamFastener* fast, TBoxFastFilter filter);

// The name a hole template is listed under: its name, for an unnamed hole
// its diameter ("d"), for an unnamed blind hole "dxh".
std::string BoxHoleCaption(const TParamFastener& fast);

} // namespace orv
