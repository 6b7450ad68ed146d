// The attendant items of the estimate: the tree a prototype brings from the
// base, how attendants follow a product's counts and parameters, how they
// enter the lists, and how count edits and removals travel down the tree.
#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "estimate/Un_TypeEstimateData.h"

namespace estimate {

using stoverk::TTypeBaseObject;

namespace {
// Counts are sums and differences of doubles, so a count brought back to nothing may leave a tiny
// remainder. Below 1e-8 it is taken as zero.
bool Zero(double v) {
  return std::fabs(v) < 1e-8;
}
bool ZeroOrBelow(double v) {
  return std::fabs(v) < 1e-8 || v < 0;
}
} // namespace

// ---- fitting the tree to a product ----

bool TEstimateMaterial::SetCorrectAttendant(const TListParamModel& parentListParam, bool addCount, double newCount) {
  // The attendants are fitted against the parent's parameters joined with this material's own, so
  // an operation further down may take its count from either.
  TListParamModel view;
  view.AddFromList(parentListParam);
  view.AddFromList(FListParamModel);
  // FCount is the amount per unit of the parent and newCount the parent's total: 2 per unit under
  // a total of 3 gives 6. It must be set before the loop, which hands this item's total on to its
  // attendants.
  if (addCount) SetCountByAttend(FCount * newCount);
  TListEstimateObject& atts = ListAttendant();
  // The index stays put after a deletion, because the next attendant has moved into that place.
  for (int32_t i = 0; i < atts.Count();) {
    if (atts.Items(i).SetCorrectAttendant(view, true, CountTotal()))
      ++i;
    else
      atts.Delete(i);
  }
  return true;
}

// False means that the operation depends on a parameter the product does not have, and the caller
// then deletes it with its whole branch. With the parameter present, newCount is not used: 2 per
// unit and a parameter value of 1.5 give a computed count of 3. An operation without a parameter
// follows the parent's total as a material does.
bool TEstimateOperation::SetCorrectAttendant(const TListParamModel& parentListParam, bool addCount, double newCount) {
  const int32_t pm = ID_PM();
  if (pm != 0) {
    if (parentListParam.GetNumberItemParam(pm) < 0) return false;
    if (addCount) SetCountByCalcul(FCount * ParamValueAsDouble(parentListParam.GetValueParam(pm)));
  } else if (addCount) {
    SetCountByAttend(FCount * newCount);
  }
  TListEstimateObject& atts = ListAttendant();
  for (int32_t i = 0; i < atts.Count();) {
    if (atts.Items(i).SetCorrectAttendant(parentListParam, true, CountTotal()))
      ++i;
    else
      atts.Delete(i);
  }
  return true;
}

// An operation with no parameter, or with one missing from the list, keeps its counts as they are
// and is not removed.
void TEstimateOperation::SetCountOperModel(const TListParamModel& parentListParam) {
  const int32_t pm = ID_PM();
  if (pm == 0 || parentListParam.GetNumberItemParam(pm) < 0) return;
  SetCountByCalcul(FCount * ParamValueAsDouble(parentListParam.GetValueParam(pm)));
  // Needed for the attendants, which are refitted to the new total. The operation's own count is
  // assigned a second time with the same value, so nothing is added twice.
  SetCorrectAttendant(parentListParam, true, CountTotal());
}

// The operation's own group from the base becomes its parent group, whatever item brought it in.
void TEstimateOperation::SetParentData(TListParentData& parentData, IEstimateLookups* lookups) {
  FParentID_GR = ID_GR();
  FParentGroupName = parentData.GetValueParentData(TTypeBaseObject::tbOperation, FParentID_GR, lookups);
}

// ---- the prototype's tree ----

stoverk::TBaseObject* TListEstimate::ReadBaseByID(TTypeBaseObject type, int32_t id) {
  // A record is asked from the lookups only once: after that FListBaseObject holds it, and items
  // with the same type and id share it. Null when there are no lookups or they do not find the id.
  if (stoverk::TBaseObject* b = FListBaseObject.FindObjectByID(type, id)) return b;
  if (!FLookups) return nullptr;
  if (type == TTypeBaseObject::tbMaterial) {
    std::unique_ptr<stoverk::TBaseMaterial> m;
    if (FLookups->LoadBaseMaterial(m, "", "", id)) return &FListBaseObject.Add(std::move(m));
  } else if (type == TTypeBaseObject::tbOperation) {
    std::unique_ptr<stoverk::TBaseOperation> o;
    if (FLookups->LoadBaseOperation(o, "", id)) return &FListBaseObject.Add(std::move(o));
  }
  return nullptr;
}

// The base must match the type, since the casts are unchecked, and every type but material makes
// an operation. A null base is allowed and gives an item whose type reads as tbNone.
std::unique_ptr<TEstimateObject> TListEstimate::MakePrototype(TTypeBaseObject type, stoverk::TBaseObject* base) {
  if (type == TTypeBaseObject::tbMaterial)
    return std::make_unique<TEstimateMaterial>(static_cast<stoverk::TBaseMaterial*>(base));
  return std::make_unique<TEstimateOperation>(static_cast<stoverk::TBaseOperation*>(base));
}

void TListEstimate::LoadAttendants(TEstimateObject& prototype) {
  const TTypeBaseObject kind = prototype.TypeObject();
  if (!FLookups || (kind != TTypeBaseObject::tbMaterial && kind != TTypeBaseObject::tbOperation)) return;
  if (prototype.ID() < 0) return; // made up: the base has nothing for it
  // The chain holds the path from the outermost prototype down to this one. The guard below
  // removes the entry on every way out, exceptions included.
  FAttendChain.emplace_back(kind, prototype.ID());
  struct TPop {
    std::vector<std::pair<TTypeBaseObject, int32_t>>& chain;
    ~TPop() { chain.pop_back(); }
  } pop{FAttendChain};

  const std::vector<TAttendantRow> rows =
      FLookups->LoadAttendants(static_cast<int32_t>(kind), prototype.ID(), prototype.ID_GR());
  for (const TAttendantRow& row : rows) {
    const TTypeBaseObject type = row.TypeData == 1   ? TTypeBaseObject::tbMaterial
                                 : row.TypeData == 2 ? TTypeBaseObject::tbOperation
                                                     : TTypeBaseObject::tbNone;
    if (type == TTypeBaseObject::tbNone) continue;
    std::unique_ptr<TEstimateObject> copy;
    // Only an ancestor on the current path closes a loop; the same item met in two separate
    // branches is ordinary. If A brings B and B brings A, the inner A hangs under B with nothing
    // below it.
    const bool inChain =
        std::find(FAttendChain.begin(), FAttendChain.end(), std::make_pair(type, row.ID)) != FAttendChain.end();
    if (inChain) {
      // A closed chain in the base: the item is attached without its own
      // attendants, so that the expansion ends.
      copy = MakePrototype(type, ReadBaseByID(type, row.ID));
      // The flag holds back further messages once one loop has been reported.
      if (!FLoopReported) {
        FLoopReported = true;
        orv::TDialogs::ErrBox(orv::TranslateStr("Замкнутый цикл сопутствий"));
      }
    } else {
      TEstimateObject* proto = FListEsimateObject.FindObjectByID(type, row.ID);
      if (!proto) {
        std::unique_ptr<TEstimateObject> made = MakePrototype(type, ReadBaseByID(type, row.ID));
        // The item's own attendants are loaded before it is registered, so later rows copy it
        // together with its branch and need no second expansion. An item without a base record
        // returns from this call at once.
        LoadAttendants(*made);
        if (made->TypeObject() != TTypeBaseObject::tbNone) {
          proto = &FListEsimateObject.Add(std::move(made));
        } else {
          copy = std::move(made); // the object is gone from the base
        }
      }
      if (proto) copy = proto->CopyCreation(false);
    }
    copy->FTypeObj = TEstimateObject::TTypeObject::toAttendant;
    copy->FParentID_GR = row.ID_GR_PAR;
    copy->SetCount(row.Count);
    copy->FOutputNorm = row.OutNorm;
    // The row's norm was written straight into the field after SetCount had priced the item, so an
    // operation's labour and prices must be worked out again.
    copy->Reprice();
    if (row.ID_GR_PAR != 0) {
      copy->FParentGroupName = FListParentData.GetValueParentData(kind, row.ID_GR_PAR, FLookups);
    } else {
      // With no group in the row, the negated prototype id serves as the group key: attendants of
      // item 15 gather under -15 with that item's name. Operations are looked up by group and id,
      // so the same operation brought by two prototypes stays on two lines.
      copy->FParentID_GR = -prototype.ID();
      copy->FParentGroupName = prototype.Name();
    }
    // Runs last because a model operation replaces the group set just above with its own.
    if (auto* op = dynamic_cast<TEstimateOperation*>(copy.get()); op && op->IsModelOper())
      op->SetParentData(FListParentData, FLookups);
    prototype.ListAttendant().Add(std::move(copy));
  }
}

void TListEstimate::LoadModelOperations() {
  if (!FLookups) return;
  for (int32_t id : FLookups->LoadModelOperations())
    GetEstimateOperation("", id);
}

// ---- bringing items into the lists ----

void TEstimate::SetCorrectAttendant() {
  for (int32_t i = 0; i < FListObjectMat.Count(); ++i) {
    TEstimateObject& line = FListObjectMat.Items(i);
    // With addCount false the line's own count stays as it is; only its attendants are recounted
    // from its total.
    line.SetCorrectAttendant(FListParamModel, false, line.CountTotal());
  }
}

void TEstimate::FillDataListMatOper() {
  // The count is taken beforehand because attendant materials are appended to this same list. The
  // appended lines need no visit, as AddToListDataObject has already brought in their attendants.
  const int32_t n = FListObjectMat.Count();
  for (int32_t i = 0; i < n && i < FListObjectMat.Count(); ++i) {
    TEstimateObject& line = FListObjectMat.Items(i);
    for (int32_t k = 0; k < line.ListAttendant().Count(); ++k)
      AddToListDataObject(line.ListAttendant().Items(k), false);
  }
}

void TEstimate::FillDataListOperModel(TListEstimate& list) {
  TListEstimateObject& protos = list.ListEstimateObject();
  for (int32_t i = 0; i < protos.Count(); ++i) {
    auto* proto = dynamic_cast<TEstimateOperation*>(&protos.Items(i));
    if (!proto || !proto->IsModelOper()) continue;
    // The count is set on a copy, so the prototype shared by the estimates keeps its own. It has
    // to be set before the item is added, since an item with a zero total is skipped.
    std::unique_ptr<TEstimateObject> copy = proto->CopyCreation(false);
    auto& op = static_cast<TEstimateOperation&>(*copy);
    op.SetCountOperModel(FListParamModel);
    op.SetParentData(list.ListParentData(), FLookups);
    AddToListDataObject(op, false);
  }
}

void TEstimate::AddToListDataObject(TEstimateObject& item, bool isAttend) {
  // An item with no total is left out together with everything below it.
  if (Zero(item.CountTotal())) return;
  const TTypeBaseObject kind = item.TypeObject();
  if (kind == TTypeBaseObject::tbMaterial) {
    if (TEstimateObject* line = FListObjectMat.FindObjectByID(kind, item.ID()))
      line->SetCountByAttend(line->CountByAttend() + item.CountTotal());
    else
      FListObjectMat.AddCopy(item);
  } else if (kind == TTypeBaseObject::tbOperation) {
    // Materials merge by id alone, operations by parent group and id.
    TEstimateObject* line = FListObjectOpr.FindObjectByParentID(kind, item.ParentID_GR(), item.ID());
    if (!line) {
      auto& op = static_cast<TEstimateOperation&>(item);
      // Set before copying, so that the new line carries the coefficient. A line already present
      // keeps the one it has.
      op.SetCoefSeria(GetValueCoefSeria(op.ID_GCS()));
      FListObjectOpr.AddCopy(item);
    } else if (isAttend) {
      line->SetCountByAttend(line->CountByAttend() + item.CountTotal());
    } else {
      // Outside the attendant walk the two counts stay separate: a line with 2 computed and 1
      // attended, joined by an item with 3 computed, becomes 5 and 1. For an attendant the item's
      // whole total goes into the attended count.
      line->SetCountByCalcul(line->CountByCalcul() + item.CountByCalcul());
      line->SetCountByAttend(line->CountByAttend() + item.CountByAttend());
    }
  } else {
    return;
  }
  for (int32_t k = 0; k < item.ListAttendant().Count(); ++k)
    AddToListDataObject(item.ListAttendant().Items(k), true);
}

// ---- count edits ----

TListEstimateObject* TEstimate::ListOfKind(TTypeBaseObject type) {
  switch (type) {
  case TTypeBaseObject::tbMaterial: return &FListObjectMat;
  case TTypeBaseObject::tbOperation: return &FListObjectOpr;
  case TTypeBaseObject::tbCosts: return &FListObjectCost;
  default: return nullptr;
  }
}

void TEstimate::Discard(TListEstimateObject& list, TEstimateObject* line) {
  // The line is kept alive here because callers further up the recursion may still hold references
  // to it or to its attendants. The outer method empties FDiscarded when its walk is over.
  if (auto p = list.Extract(line)) FDiscarded.push_back(std::move(p));
}

// Applies a change of the parent's total to the attendant and to its line in the list, then passes
// the attendant's own change down. With delta 2 and a count of 3 per unit, both gain 6. The answer
// tells whether a line was found or created for this attendant; deeper levels do not affect it.
bool TEstimate::ChangeAttendant(TEstimateObject& a, bool removing, double delta) {
  const TTypeBaseObject kind = a.TypeObject();
  TListEstimateObject* list = ListOfKind(kind);
  if (!list || kind == TTypeBaseObject::tbCosts) return false;
  TEstimateObject* line = kind == TTypeBaseObject::tbMaterial
                              ? list->FindObjectByID(kind, a.ID())
                              : list->FindObjectByParentID(kind, a.ParentID_GR(), a.ID());
  const auto* op = dynamic_cast<const TEstimateOperation*>(&a);
  // The count of such an operation comes from a model parameter, so a change of the parent's total
  // does not alter it.
  const bool paramDriven = op && op->ID_PM() != 0;
  const double b = a.CountTotal();
  // An attendant with a zero total may have no line yet and gets one when its count starts to
  // grow. The copy is taken before the attendant changes, so the delta below reaches the new line
  // once and not twice.
  if (Zero(b) && !line && delta > 0 && !removing) line = list->AddCopy(a);
  if (!paramDriven) a.SetCountByAttend(a.CountByAttend() + delta * a.Count());
  bool answer = false;
  if (line) {
    line->SetOrderCount(FOrderCount);
    const double c = line->CountTotal();
    if (!paramDriven) line->SetCountByAttend(line->CountByAttend() + delta * a.Count());
    if (removing) {
      if (paramDriven) {
        a.SetCountByAttend(a.CountByAttend() - b * a.Count());
        line->SetCountByAttend(line->CountByAttend() - c * a.Count());
      }
      // On removal any line left with nothing goes. On a plain edit only a line marked as
      // attendant goes, and others stay with a zero count.
      if (ZeroOrBelow(line->CountTotal())) Discard(*list, line);
    } else if (ZeroOrBelow(line->CountTotal()) && line->Attendant()) {
      Discard(*list, line);
    }
    answer = true;
  }
  // Measured before a negative attended count is cut to 0, so it is the full change of the total.
  const double d = a.CountTotal() - b;
  if (a.CountByAttend() < 0) a.SetCountByAttend(0);
  // Outside removal only an increase is passed on to the deeper attendants.
  if (!removing && ZeroOrBelow(d)) return answer;
  for (int32_t k = 0; k < a.ListAttendant().Count(); ++k)
    ChangeAttendant(a.ListAttendant().Items(k), removing, d);
  return answer;
}

bool TEstimate::SetCountByAttendObject(TEstimateObject& line, double newCount) {
  if (std::fabs(newCount - line.CountByAttend()) < 1e-8) return false;
  const double t = line.CountTotal();
  line.SetCountByAttend(newCount);
  // The attendants follow the change of the line's total, so both totals must be read around the
  // setter.
  const double delta = line.CountTotal() - t;
  for (int32_t k = 0; k < line.ListAttendant().Count(); ++k)
    ChangeAttendant(line.ListAttendant().Items(k), false, delta);
  FDiscarded.clear();
  return true;
}

bool TEstimate::SetCountHandObject(TEstimateObject& line, double newCount) {
  if (std::fabs(newCount - line.CountHand()) < 1e-7) return false;
  const double t = line.CountTotal();
  line.SetCountHand(newCount);
  const double delta = line.CountTotal() - t;
  bool any = false;
  // The call stands before "|| any" on purpose: the other way round, the first true answer would
  // keep the remaining attendants from being changed.
  for (int32_t k = 0; k < line.ListAttendant().Count(); ++k)
    any = ChangeAttendant(line.ListAttendant().Items(k), false, delta) || any;
  FDiscarded.clear();
  return any;
}

bool TEstimate::NullingDataCountHand() {
  bool any = false;
  for (TListEstimateObject* list : {&FListObjectMat, &FListObjectOpr}) {
    for (int32_t i = 0; i < list->Count();) {
      TEstimateObject& line = list->Items(i);
      // Read before the edit, because the answer of SetCountHandObject speaks of the attendants'
      // lines and not of this one. Each restart leaves one non-zero hand count fewer, so the loop
      // ends.
      const bool changes = std::fabs(line.CountHand()) >= 1e-7;
      SetCountHandObject(line, 0);
      if (changes) {
        any = true;
        i = 0; // the edit may have removed lines: start again
      } else {
        ++i;
      }
    }
  }
  return any;
}

bool TEstimate::NullingDataCountByAttend() {
  bool any = false;
  for (TListEstimateObject* list : {&FListObjectMat, &FListObjectOpr}) {
    for (int32_t i = 0; i < list->Count();) {
      TEstimateObject& line = list->Items(i);
      // A line that still has a computed or hand count only loses its attended part and does not
      // affect the answer, which reports removed lines.
      if (SetCountByAttendObject(line, 0) && Zero(line.CountTotal())) {
        DeleteFromListObject(line.TypeObject(), line.ID(),
                             line.TypeObject() == TTypeBaseObject::tbMaterial ? 0 : line.ParentID_GR());
        any = true;
        i = 0;
      } else {
        ++i;
      }
    }
  }
  return any;
}

void TEstimate::DeleteFromListObject(TTypeBaseObject oType, int32_t oID, int32_t oParentID) {
  TListEstimateObject* list = nullptr;
  TEstimateObject* line = nullptr;
  if (oType == TTypeBaseObject::tbMaterial) {
    list = &FListObjectMat;
    line = list->FindObjectByID(oType, oID);
  } else if (oType == TTypeBaseObject::tbOperation) {
    list = &FListObjectOpr;
    line = list->FindObjectByParentID(oType, oParentID, oID);
  }
  if (!line) return;
  // Out of the list first: what its attendants change must not reach it.
  std::unique_ptr<TEstimateObject> held = list->Extract(line);
  const double total = held->CountTotal();
  // The attendants lose the line's whole total: with a total of 4 and 2 per unit the delta is -4
  // and an attendant's count falls by 8. The line stays owned here until the end, so its
  // attendants remain valid during the walk.
  for (int32_t k = 0; k < held->ListAttendant().Count(); ++k)
    ChangeAttendant(held->ListAttendant().Items(k), true, -total);
  FDiscarded.clear();
}

// Gives a line to attendants with a zero total, which AddToListDataObject leaves out. Count() is
// read anew at each step, so lines appended ahead of the walk are visited and their own zero
// attendants listed as well.
bool TEstimate::AddToListNullAttendant(TTypeBaseObject oType) {
  TListEstimateObject* target = ListOfKind(oType);
  if (!target || oType == TTypeBaseObject::tbCosts) return false;
  bool any = false;
  for (TListEstimateObject* list : {&FListObjectMat, &FListObjectOpr})
    for (int32_t i = 0; i < list->Count(); ++i) {
      TListEstimateObject& atts = list->Items(i).ListAttendant();
      for (int32_t k = 0; k < atts.Count(); ++k) {
        TEstimateObject& a = atts.Items(k);
        if (a.TypeObject() != oType || !Zero(a.CountTotal()) || target->ExistsObjectByID(oType, a.ID())) continue;
        target->AddCopy(a);
        any = true;
      }
    }
  return any;
}

bool TEstimate::DeleteFromListNullAttendant(TTypeBaseObject oType) {
  TListEstimateObject* list = ListOfKind(oType);
  if (!list || oType == TTypeBaseObject::tbCosts) return false;
  bool any = false;
  for (int32_t i = list->Count() - 1; i >= 0; --i) {
    TEstimateObject& line = list->Items(i);
    // The hand count is tested on its own because it can cancel the others: 5 computed and -5 by
    // hand total zero, yet the user's entry must not be lost. Walking from the back keeps the
    // remaining indexes right.
    if (Zero(line.CountTotal()) && Zero(line.CountHand()) && line.Attendant()) {
      list->Delete(i);
      any = true;
    }
  }
  return any;
}

// ---- carrying over a stored estimate ----

bool TEstimate::AddCountHandFromEstimate(TEstimate& newEst) {
  // Lines are matched by type and name, with the empty article accepting any. The items of newEst
  // are modified on the way, so it should not be reused as a faithful copy afterwards.
  bool any = false;
  TListEstimateObject& mats = newEst.FListObjectMat;
  for (int32_t i = 0; i < mats.Count(); ++i) {
    TEstimateObject& s = mats.Items(i);
    if (std::fabs(s.CountHand()) < 1e-8) continue;
    any = true;
    if (TEstimateObject* line = FListObjectMat.FindObjectByName(s.TypeObject(), s.Name(), std::string())) {
      line->SetCountHand(line->CountHand() + s.CountHand());
    } else {
      // Only the hand count is carried over. The fields are written directly, so Reprice has to
      // follow before the copy is taken.
      s.FCountByCalcul = 0;
      s.FCountByAttend = 0;
      s.Reprice();
      TEstimateObject* added = FListObjectMat.AddCopy(s);
      if (added) added->SetOrderCount(FOrderCount);
    }
  }
  TListEstimateObject& oprs = newEst.FListObjectOpr;
  for (int32_t i = 0; i < oprs.Count(); ++i) {
    TEstimateObject& s = oprs.Items(i);
    if (std::fabs(s.CountHand()) < 1e-8) continue;
    any = true;
    if (TEstimateObject* line = FListObjectOpr.FindObjectByName(s.TypeObject(), s.Name(), std::string())) {
      line->SetCountHand(line->CountHand() + s.CountHand());
    } else {
      // The hand count is cleared and set again through SetCountHandObject so that the whole of it
      // counts as a change: with 3 by hand, the operation's attendants receive a delta of 3 and
      // enter this estimate's lists.
      const double hand = s.CountHand();
      s.FCountByCalcul = 0;
      s.FCountByAttend = 0;
      s.FCountHand = 0;
      s.Reprice();
      SetCountHandObject(s, hand);
      TEstimateObject* added = FListObjectOpr.AddCopy(s);
      if (added) added->SetOrderCount(FOrderCount);
    }
  }
  return any;
}

bool TEstimate::AddNoteFromEstimate(const TEstimate& newEst) {
  bool any = false;
  const TListEstimateObject* from[] = {&newEst.FListObjectMat, &newEst.FListObjectOpr, &newEst.FListObjectCost};
  TListEstimateObject* to[] = {&FListObjectMat, &FListObjectOpr, &FListObjectCost};
  for (int l = 0; l < 3; ++l)
    for (int32_t i = 0; i < from[l]->Count(); ++i) {
      const TEstimateObject& s = from[l]->Items(i);
      // An empty note does not overwrite an existing one. The answer is true as soon as newEst has
      // a note, even if no line here takes it.
      if (s.Note().empty()) continue;
      any = true;
      if (TEstimateObject* line = to[l]->FindObjectByName(s.TypeObject(), s.Name(), std::string()))
        line->SetNote(s.Note());
    }
  return any;
}

} // namespace estimate
