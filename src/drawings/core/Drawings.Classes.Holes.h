// Drilled holes in drawings: their check marks and captions, grouping by
// diameter, depth, fastener and kind, the hole legend, moving holes into a
// panel's coordinates, the fasteners of a model with their hole entries,
// and groups of holes that share one text.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawings/core/Drawings.Classes.h"
#include "furniture/HoleDrilling.h"

namespace orv {

class TCreateDrawingsParamsObjFilter;
class TCustomItemDrawer;
class TFastener;
class TFurnPanel;
class THole;
class TModel3D;

// Tag 0: marked (drawn with dimensions); -1: not.
bool IsHoleChecked(const THole& hole);
void SetHoleChecked(THole& hole, bool value);
// "<fastener> [D=<diameter>x<depth>]" (the depth for blind holes only),
// numbers as dimension texts write them.
std::string HoleCaption(const THole& hole, const std::string& fastName);

// Called once for every non-empty group; the group owns nothing and is
// gone when the call returns.
using TGroupHolesAction = std::function<void(TDrillHoleList& group)>;

void GroupBy_Diam(const TDrillHoleList& list, const TGroupHolesAction& action);
void GroupBy_Depth(const TDrillHoleList& list, const TGroupHolesAction& action);
void GroupBy_Fast(const TDrillHoleList& list, const TGroupHolesAction& action,
                  const std::vector<std::string>* fastenerNames);
// Through, front, back and edge holes, in this order.
void GroupByHoleTypeAction(const TDrillHoleList& list, const TGroupHolesAction& action);
void GroupBy_Diam_Depth(const TDrillHoleList& list, const TGroupHolesAction& action);
void GroupBy_Diam_Depth_Type(const TDrillHoleList& list, const TGroupHolesAction& action);
void GroupBy_Diam_Depth_Fast(const TDrillHoleList& list, const TGroupHolesAction& action,
                             const std::vector<std::string>* fastenerNames);
void GroupBy_Diam_Depth_Fast_Type(const TDrillHoleList& list, const TGroupHolesAction& action,
                                  const std::vector<std::string>* fastenerNames);
// No hole of the list is marked (by its fastener's own hole).
bool AllHolesUnchecked(const TDrillHoleList& list);

// The hole legend of a drawing, kept by the hole tables.
class IHoleLegendTable {
public:
  virtual ~IHoleLegendTable() = default;
  // A row of the fragment file, the short name and the kind (0 front,
  // 1 back, 2 through, 3 edge); its drawer, or nil when an equal row is
  // there already (which then counts the hole).
  virtual TCustomItemDrawer* AddRow(const std::string& fragment, const std::string& shortName, int32_t kind) = 0;
};

// Rows for the holes that have a symbol fragment on the side they are seen
// from, each with its fragment drawn in a block; a row's fragment is the
// file the stored name stands for (SymbolFragmentFile).
void FillHolesFRGTable(const TDrillHoleList& list, IHoleLegendTable& table, bool onlyBlind);
// Into the panel's own coordinates.
void TransformHolesToPanel(TDrillHoleList& list, const TFurnPanel& panel);

struct TFastHole {
  bool Checked = false;
  std::string FullName;  // with the fastener's name
  std::string ShortName; // without it
};

// The distinct holes of one fastener name.
class TFastHoles {
public:
  explicit TFastHoles(std::string fastName) : FFastName(std::move(fastName)) {}
  const std::string& FastName() const { return FFastName; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TFastHole* GetItem(int32_t index) const { return FItems.at(size_t(index)).get(); }
  // Nil when an entry of that caption is there already.
  TFastHole* AddNew(const THole& hole);
  bool FindFastHole(const std::string& fullHoleName) const;

private:
  std::string FFastName;
  std::vector<std::unique_ptr<TFastHole>> FItems;
};

// The fasteners of a model with their hole entries, by name.
class TFastenerList {
public:
  explicit TFastenerList(bool ownsObjects = false) : FOwnsObjects(ownsObjects) {}
  ~TFastenerList();
  TFastenerList(const TFastenerList&) = delete;
  TFastenerList& operator=(const TFastenerList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TFastener* Items(int32_t index) const { return FItems.at(size_t(index)); }
  // The names, sorted, once each.
  std::vector<std::string> FastNames() const;
  TFastHoles* FastHoles(const std::string& name) const;
  const TCreateDrawingsParamsObjFilter* FastFilter() const { return FFastFilter; }
  void SetFastFilter(const TCreateDrawingsParamsObjFilter* filter) { FFastFilter = filter; }

  void Clear();
  void AddFastener(TFastener* fast);
  void AddFasteners(const TModel3D* model);
  void SortList();
  // Unmarks the holes whose full name the filter leaves out.
  void UnCheckAllHoles();
  bool IsFastNameExcluded(const std::string& name) const;

private:
  std::vector<TFastener*> FItems;
  std::map<std::string, std::unique_ptr<TFastHoles>> FFastNames;
  const TCreateDrawingsParamsObjFilter* FFastFilter = nullptr;
  bool FOwnsObjects;
};

// Groups of holes that get a common text; the groups own no holes.
class TTextedHolesList {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TDrillHoleList* Items(int32_t index) const { return FItems.at(size_t(index)).get(); }
  // A group of the marked holes of the list.
  TDrillHoleList* AddHolesGroup(const TDrillHoleList& holes);

private:
  std::vector<std::unique_ptr<TDrillHoleList>> FItems;
};

} // namespace orv
