/*
 * Builds one query per kind of group, shows the result in a modal form and hands back the focused
 * key. The queries rename their key to ID_GR and deliver the same four columns, so the form and
 * SelectGroup need not know which table was read. The type of a chosen operation group travels
 * beside the result in a file-level variable, which SelectOperationGroup reads right after its
 * SelectGroup call.
 */
#include "stoverk/Un_SelectGroup.h"

#include "stoverk/Un_ModalForms.h"

namespace stoverk {

namespace {
int32_t StoredOperationGroupType = 0;
} // namespace

std::string TFrmSelGr::GroupSql(TBaseTable kind) {
  switch (kind) {
  case TBaseTable::btGroupMaterial:
    // ENTRY is delivered a second time as TYPE_GROUP, and the costs query below gives a NULL
    // there, to keep the common column set.
    return "SELECT ID_GRM AS ID_GR, NAME_GROUP, ENTRY, ENTRY AS TYPE_GROUP FROM GROUP_MATERIAL ORDER BY ID_GRM";
  case TBaseTable::btGroupOperation:
    return "SELECT ID_GRO AS ID_GR, NAME_GROUP, ENTRY, TYPE_GROUP FROM GROUP_OPERATION ORDER BY ID_GRO";
  case TBaseTable::btGroupCosts:
    return "SELECT ID_GRC AS ID_GR, NAME_GROUP, ENTRY, CAST(NULL AS INTEGER) AS TYPE_GROUP FROM GROUP_COSTS "
           "ORDER BY ID_GRC";
  case TBaseTable::btTabOutFormMaterial:
  case TBaseTable::btTabOutFormOperation:
  case TBaseTable::btTabOutFormCosts:
    return "SELECT ID_GROF AS ID_GR, NAME_GROUP, ENTRY, TYPE_GROUP FROM GROUP_OUT_FORM WHERE TYPE_GROUP = ? "
           "ORDER BY ID_GROF";
  default: return {};
  }
}

TFrmSelGr::TFrmSelGr(Tmdm& mdm, TBaseTable kind, orv::TFbTransaction* t) : FKind(kind), FGroups(t ? *t : mdm.tr2) {
  const std::string sql = GroupSql(kind);
  if (sql.empty()) throw orv::EFbError("The group chooser has no groups of this kind");
  switch (kind) {
  case TBaseTable::btGroupMaterial: FColumnCaption = "Группа материалов"; break;
  case TBaseTable::btGroupOperation: FColumnCaption = "Группа операций"; break;
  case TBaseTable::btGroupCosts: FColumnCaption = "Группа статей затрат"; break;
  default:
    FColumnCaption = "Группа выходных форм";
    // The type is the kind's distance from btTabOutFormMaterial plus one, so that kind itself
    // gives 0 + 1 = 1. This ties the stored TYPE_GROUP values to the order of the enumeration:
    // moving its members would select other groups.
    FGroups.SetParams(
        {int64_t(static_cast<int32_t>(kind) - static_cast<int32_t>(TBaseTable::btTabOutFormMaterial) + 1)});
    break;
  }
  FGroups.SetSelectSql(sql);
  FGroups.Open();
}

bool SelectGroup(Tmdm& mdm, TBaseTable kind, int32_t& id, orv::TFbTransaction* t) {
  // Cleared before the form is built, so a cancel, an exception or a choice of another kind cannot
  // leave the type of an earlier choice behind.
  StoredOperationGroupType = 0;
  TFrmSelGr form(mdm, kind, t);
  if (!TModalForm<TFrmSelGr>::Execute(form) || form.Groups().RecNo() < 0) return false;
  id = static_cast<int32_t>(form.Groups().FieldAsInteger("ID_GR"));
  if (kind == TBaseTable::btGroupOperation)
    StoredOperationGroupType = static_cast<int32_t>(form.Groups().FieldAsInteger("TYPE_GROUP"));
  return true;
}

bool SelectOperationGroup(Tmdm& mdm, int32_t& id, int32_t& typeGroup, orv::TFbTransaction* t) {
  const bool ok = SelectGroup(mdm, TBaseTable::btGroupOperation, id, t);
  // Written on failure as well, then as 0, whereas id keeps its old value.
  typeGroup = StoredOperationGroupType;
  return ok;
}

int32_t LastOperationGroupType() {
  return StoredOperationGroupType;
}

TFrmTypeGrMat::TFrmTypeGrMat(Tmdm& mdm) : FTypes(mdm.tr2) {
  FTypes.SetSelectSql("SELECT ID_TM, NAME_TYPE FROM TYPE_MATERIAL");
  FTypes.Open();
}

bool TFrmTypeGrMat::ShowForm(Tmdm& mdm, int32_t& idTm) {
  TFrmTypeGrMat form(mdm);
  // Placed before the form runs, so the user starts on the present type.
  form.Types().Locate("ID_TM", int64_t(idTm));
  if (!TModalForm<TFrmTypeGrMat>::Execute(form) || form.Types().RecNo() < 0) return false;
  const int32_t chosen = static_cast<int32_t>(form.Types().FieldAsInteger("ID_TM"));
  // OK on the same type counts as no change, so a caller may treat true as a reason to save.
  if (chosen == idTm) return false;
  idTm = chosen;
  return true;
}

} // namespace stoverk
