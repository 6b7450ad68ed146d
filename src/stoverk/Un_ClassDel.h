// "Входящие классы": the classes linked to one material, operation, cost
// item or output-form table, and the removal of links. It works in the
// caller's transaction under the save point "SavePointClassDel", so that
// the caller's Cancel also undoes the removals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

using TListIDClass = std::vector<int32_t>;

inline constexpr const char* SavePointClassDel = "SavePointClassDel";

// The link table of an item kind (its key, item and class columns) and the
// class tables behind it.
struct TClassLinkTables {
  TBaseTable Kind;
  const char* LinkTable;
  const char* LinkKey;
  const char* ItemColumn;
  const char* ClassColumn;
  const char* ClassTable;
  const char* ClassGroupTable;
  const char* ClassGroupKey;
  int32_t LinkKind;
};
// The tables of btMaterial, btOperation, btCosts and btTabOutFormMaterial
// to btTabOutFormCosts; EFbError for others.
const TClassLinkTables& ClassLinkTables(TBaseTable kind);

class TFrmClassDel {
public:
  static constexpr const char* Caption = "Входящие классы";
  // The links (ID_L, ID, ID_C, NAME_CLASS, CODE) of item id, read and
  // written in t.
  TFrmClassDel(TBaseTable kind, int32_t id, orv::TFbTransaction& t);

  TBaseDataSet& Links() { return FLinks; }
  // "Удалить": the focused link; "Удалить все": every link shown.
  bool DeleteLink();
  bool DeleteAll();

  // Starts t when needed and sets the save point; shows the window. OK:
  // classes receives the item's remaining class codes (PR_TABLE_LINK_CLASS)
  // and listId the class of every remaining link; true. Otherwise the
  // removals are rolled back to the save point; false.
  static bool ShowForm(TBaseTable kind, int32_t id, orv::TFbTransaction& t, std::string& classes, TListIDClass& listId);

private:
  const TClassLinkTables& FTables;
  TBaseDataSet FLinks;
};

} // namespace stoverk
