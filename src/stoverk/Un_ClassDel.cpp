/*
 * Shows the class links of one item in a dataset, removes them on request and reports the classes
 * that remain. ShowForm sets a save point in the caller's transaction, builds the form, runs it as
 * a modal window, and then either reads the results or rolls back to the save point. Each removal
 * goes to the database at once, so the save point is what lets Cancel bring the links back.
 * Nothing here commits; that is left to the caller.
 */
#include "stoverk/Un_ClassDel.h"

#include "stoverk/Un_BaseProcedures.h"
#include "stoverk/Un_ModalForms.h"

namespace stoverk {

namespace {
// The output-form kinds share the class and group tables of the plain kinds and differ in the link
// table: btCosts and btTabOutFormCosts both end in CLASS_COSTS. The last number is what ShowForm
// passes to PR_TABLE_LINK_CLASS as TYPE_TABLE.
const TClassLinkTables LinkTables[] = {
    {TBaseTable::btMaterial, "LINK_MATERIAL_CLASS", "ID_LMC", "ID_M", "ID_CM", "CLASS_MATERIAL", "GROUP_CLASS_MAT",
     "ID_GRCM", 1},
    {TBaseTable::btOperation, "LINK_OPERATION_CLASS", "ID_LOC", "ID_O", "ID_CO", "CLASS_OPERATION", "GROUP_CLASS_OPER",
     "ID_GRCO", 2},
    {TBaseTable::btCosts, "LINK_COSTS_CLASS", "ID_LCC", "ID_C", "ID_CC", "CLASS_COSTS", "GROUP_CLASS_COSTS", "ID_GRCC",
     3},
    {TBaseTable::btTabOutFormMaterial, "LINK_OUT_FORM_MAT_CLASS", "ID_LOFM", "ID_TOF", "ID_CM", "CLASS_MATERIAL",
     "GROUP_CLASS_MAT", "ID_GRCM", 4},
    {TBaseTable::btTabOutFormOperation, "LINK_OUT_FORM_OPER_CLASS", "ID_LOFO", "ID_TOF", "ID_CO", "CLASS_OPERATION",
     "GROUP_CLASS_OPER", "ID_GRCO", 5},
    {TBaseTable::btTabOutFormCosts, "LINK_OUT_FORM_COSTS_CLASS", "ID_LOFC", "ID_TOF", "ID_CC", "CLASS_COSTS",
     "GROUP_CLASS_COSTS", "ID_GRCC", 6},
};
} // namespace

// The result refers to a static array, so a form may keep the reference in FTables for its whole
// life.
const TClassLinkTables& ClassLinkTables(TBaseTable kind) {
  for (const auto& t : LinkTables)
    if (t.Kind == kind) return t;
  throw orv::EFbError("No class links for this kind of table");
}

TFrmClassDel::TFrmClassDel(TBaseTable kind, int32_t id, orv::TFbTransaction& t)
    : FTables(ClassLinkTables(kind)), FLinks(t) {
  const std::string lt = FTables.LinkTable, cc = FTables.ClassColumn, ct = FTables.ClassTable,
                    gt = FTables.ClassGroupTable, gk = FTables.ClassGroupKey;
  // Table and column names can't be bound as parameters, so they are joined in from the constant
  // table; the item id is bound to the "?". CODE joins the group's label and the class's number:
  // "FA" and 1 give "FA1".
  FLinks.SetSelectSql("SELECT L." + std::string(FTables.LinkKey) + " AS ID_L, L." + FTables.ItemColumn + " AS ID, L." +
                      cc + " AS ID_C, C.NAME_CLASS, CAST(G.LABEL_CLASS || C.CUR_NUM_REC AS " +
                      "VARCHAR(16)) AS CODE FROM " + lt + " L JOIN " + ct + " C ON C." + cc + " = L." + cc + " JOIN " +
                      gt + " G ON G." + gk + " = C." + gk + " WHERE L." + FTables.ItemColumn +
                      " = ? ORDER BY G.CUR_NUM_REC, C.CUR_NUM_REC");
  FLinks.SetParams({int64_t(id)});
  FLinks.SetUpdateTable(lt, "ID_L", FTables.LinkKey);
  // No column is listed for writing, because this window only deletes rows.
  FLinks.SetUpdateFields({});
  FLinks.Open();
}

bool TFrmClassDel::DeleteLink() {
  if (FLinks.IsEmpty()) return false;
  FLinks.Delete(FLinks.RecNo());
  FLinks.ApplyUpdates();
  return true;
}

bool TFrmClassDel::DeleteAll() {
  // The count is taken before the loop, since it shrinks with each deletion. It also bounds the
  // loop if a row should stay in the dataset.
  const int32_t n = FLinks.RecordCount();
  for (int32_t i = 0; i < n && !FLinks.IsEmpty(); ++i) {
    FLinks.Delete(FLinks.RecNo());
    FLinks.ApplyUpdates();
  }
  return n > 0;
}

bool TFrmClassDel::ShowForm(TBaseTable kind, int32_t id, orv::TFbTransaction& t, std::string& classes,
                            TListIDClass& listId) {
  EnsureStarted(t);
  t.SetSavePoint(SavePointClassDel);
  bool ok = false;
  try {
    TFrmClassDel form(kind, id, t);
    ok = TModalForm<TFrmClassDel>::Execute(form);
    if (ok) {
      // The procedure runs in the same transaction, after the deletions were applied, so its
      // result already reflects them. Without a result row, classes becomes empty.
      TProcedureCall call(t, proc::PR_TABLE_LINK_CLASS);
      call.Arg("TYPE_TABLE", int64_t(form.FTables.LinkKind)).Arg("ID", int64_t(id));
      call.Execute();
      classes = call.Next() ? call.Query().AsString("RES") : std::string();
      call.Query().Close();
      listId.clear();
      auto& links = form.Links();
      for (int32_t row = 0; row < links.RecordCount(); ++row)
        listId.push_back(static_cast<int32_t>(links.AsInteger(row, "ID_C")));
    }
  } catch (...) {
    // The form was local to the try block, so its dataset is already destroyed when the rollback
    // runs.
    t.RollbackToSavePoint(SavePointClassDel);
    throw;
  }
  if (!ok) t.RollbackToSavePoint(SavePointClassDel);
  return ok;
}

} // namespace stoverk
