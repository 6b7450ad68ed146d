// "Параметр с модели - \"Количество фурнитуры\"": the user's hardware
// quantity parameters (model parameters below group 3) and their groups,
// edited in the connection's update transaction and kept only by OK; also
// the chooser of one parameter for the material card.
#pragma once

#include <cstdint>
#include <string>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

class TFrmPMMat {
public:
  static constexpr const char* Caption = "Параметр с модели - \"Количество фурнитуры\"";
  static constexpr const char* ParamName = "Количество материала";
  explicit TFrmPMMat(Tmdm& mdm);

  // ID_GRPM, NAME_GROUP, ENTRY, USER_GROUP of group 3 and its subtree.
  TBaseDataSet& Groups() { return FGroups; }
  // ID_PM, ID_GRPM, ID_MS, NAME_PAR, VALUE_PAR, NAME_MEAS of the focused
  // group's subtree, by NAME_PAR.
  TBaseDataSet& Params() { return FParams; }
  bool UserGroup() const;

  bool AddGroup();
  bool RenameGroup();
  bool DeleteGroup();
  bool AddParam();
  bool DeleteParam();

  // OK: commits (retaining); true when a parameter is shown. Otherwise
  // rolls back (retaining); false.
  static bool ShowForm(Tmdm& mdm);
  // The chooser: the focused parameter's key and "NAME_PAR VALUE_PAR".
  static bool GetParam(Tmdm& mdm, int32_t& idParam, std::string& nameParam);

private:
  bool Run(int32_t* id, std::string* name);
  bool GroupNameShown(const std::string& name) const;
  Tmdm& FMdm;
  TBaseDataSet FGroups, FParams;
};

} // namespace stoverk
