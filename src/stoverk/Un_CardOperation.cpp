/*
 * Holds an editable copy of one operation's fields, so that the operation itself stays untouched
 * until the card is accepted. The constructor fills the copy and reads the tariff and measure
 * lists through mdm.tr1. Button handlers and setters then change only the copy, except that class
 * links go straight to the database in the caller's transaction. CloseQuery cleans and checks the
 * name, and CopyBack moves the differing fields into the operation. CopyBack takes the texts as
 * they stand, so CloseQuery has to come first.
 */
#include "stoverk/Un_CardOperation.h"
#include "stoverk/Un_BaseErrors.h"

#include <algorithm>
#include <exception>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_BaseHelpers.h"
#include "stoverk/Un_Classes.h"
#include "stoverk/Un_CoefSeria.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/Un_ParModel.h"

namespace stoverk {

namespace {
// Drops each apostrophe and joins what is left: "O'Ring" becomes "ORing".
std::string WithoutApostrophes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\''), s.end());
  return s;
}

// Gives the first column of the first row, or an empty text when no row has this id.
std::string OneText(orv::TFbTransaction& t, const std::string& sql, int64_t id) {
  EnsureStarted(t);
  orv::TFbQuery q(t, sql);
  q.Execute({id});
  return q.Next() ? q.AsString(q.FieldName(0)) : std::string();
}

bool SameNorm(double a, double b) {
  return NearlyEqual(1e-8, a, b);
}
} // namespace

// Without a ClassIds list in the call, FListID points at the card's own FOwnList. A copied card
// would then still point into the card it was copied from.
TFrmOper::TFrmOper(Tmdm& mdm, const TBaseOperation& op, TVarCallCardOperation& call)
    : FMdm(mdm), FTransaction(call.Transaction), FBolRename(call.Rename), FNameOperation(op.Name()), FID_PM(op.ID_PM()),
      FID_GCS(op.ID_GCS()), FID_O(op.ID()), FListID(call.ClassIds ? call.ClassIds : &FOwnList), FName(op.Name()),
      FArticle(op.Article()), FClasses(op.Classes()), FNorm(op.OutNorm()) {
  EnsureStarted(mdm.tr1);
  {
    orv::TFbQuery q(mdm.tr1, "SELECT ID_CP, CUR_NUM_REC FROM CLASS_PRICE_OPER ORDER BY ID_CP");
    q.Execute();
    while (q.Next()) {
      FPriceIds.push_back(static_cast<int32_t>(q.AsInteger("ID_CP")));
      FPriceNumbers.push_back(q.AsString("CUR_NUM_REC"));
    }
  }
  // The blank item goes into both lists, so that one index serves the id and the name.
  FMeasureIds.push_back(0);
  FMeasureNames.push_back("");
  {
    orv::TFbQuery q(mdm.tr1, "SELECT ID_MS, NAME_MEAS FROM MEASURE ORDER BY ID_MS");
    q.Execute();
    while (q.Next()) {
      FMeasureIds.push_back(static_cast<int32_t>(q.AsInteger("ID_MS")));
      FMeasureNames.push_back(q.AsString("NAME_MEAS"));
    }
  }
  SelectMeasure(op.ID_MS());
  const auto price = std::find(FPriceIds.begin(), FPriceIds.end(), op.ID_CP());
  // The index is a position, not an id: with ids 1, 4, 7 an ID_CP of 4 gives 1. An unknown id
  // falls back to the first item.
  FPriceIndex = price == FPriceIds.end() ? 0 : static_cast<int32_t>(price - FPriceIds.begin());
  if (FID_PM > 0) FParamText = ParamTextOf(FID_PM);
  if (FID_GCS > 0) FSeriesText = OneText(mdm.tr1, "SELECT NAME_GROUP FROM GROUP_COEF_SERIA WHERE ID_GCS = ?", FID_GCS);
  FRoundIndex = op.ModeRound() < 0 ? 1 : 0;
}

// The trim removes the joining space when the name or the value is empty.
std::string TFrmOper::ParamTextOf(int32_t idPm) const {
  EnsureStarted(FMdm.tr1);
  orv::TFbQuery q(FMdm.tr1, "SELECT NAME_PAR, VALUE_PAR FROM PARAM_MODEL WHERE ID_PM = ?");
  q.Execute({int64_t(idPm)});
  if (!q.Next()) return "";
  return orv::Trim(q.AsString("NAME_PAR") + " " + q.AsString("VALUE_PAR"));
}

// The search starts at 1 to skip the blank item; an id that is not in the list leaves the blank
// item selected.
void TFrmOper::SelectMeasure(int32_t idMs) {
  FMeasureIndex = 0;
  for (size_t i = 1; i < FMeasureIds.size(); ++i)
    if (FMeasureIds[i] == idMs) {
      FMeasureIndex = static_cast<int32_t>(i);
      return;
    }
}

std::string TFrmOper::NormText() const {
  return FormatDecimals(FNorm, 6);
}

bool TFrmOper::AddParam() {
  int32_t idPm = 0, idMs = 0;
  if (!TFrmParModel::GetIDParam(FMdm, idPm, idMs) || idPm < 1) return false;
  FParamText = ParamTextOf(idPm);
  // The parameter brings its own measure, and MeasureEnabled turns false while FID_PM is 1 or
  // more.
  SelectMeasure(idMs);
  FID_PM = idPm;
  return true;
}

void TFrmOper::DeleteParam() {
  FParamText.clear();
  FID_PM = 0;
  // The measure came with the parameter, so it is cleared with it and can be chosen by hand again.
  FMeasureIndex = 0;
}

bool TFrmOper::AddSeries() {
  int32_t id = 0;
  if (!TFrmCoeffCoef::GetID(FMdm, id)) return false;
  FSeriesText = OneText(FMdm.tr1, "SELECT NAME_GROUP FROM GROUP_COEF_SERIA WHERE ID_GCS = ?", id);
  FID_GCS = id;
  return true;
}

void TFrmOper::DeleteSeries() {
  FSeriesText.clear();
  FID_GCS = 0;
}

bool TFrmOper::EditNorm() {
  // The dialog edits a local value, so a refused dialog leaves FNorm as it was.
  double v = FNorm;
  if (!TFrmNormOut::ShowForm(v, "", FName)) return false;
  FNorm = v;
  return true;
}

bool TFrmOper::AddClass() {
  if (!FTransaction) return false;
  int32_t idClass = 0;
  std::string abbv;
  if (!TFrmClasses::GetABBV(FMdm, TBaseTable::btOperation, idClass, abbv, FTransaction)) return false;
  // An abbreviation that overlaps the classes already shown is refused before the text, the id
  // list or the database changes.
  if (ClassCodesOverlap(abbv, FClasses, false)) return false;
  FClasses = orv::Trim(FClasses + " " + abbv);
  FListID->push_back(idClass);
  try {
    LinkClass(FMdm, TBaseTable::btOperation, FID_O, idClass, FTransaction);
  } catch (const std::exception& e) {
    orv::TDialogs::ErrBox(orv::TranslateStr(ClassUpdateErrorText) + "\n" + BaseErrorText(e));
  }
  return true;
}

bool TFrmOper::DeleteClass() {
  if (!FTransaction) return false;
  // The form works on a copy of the class text, which is taken over only when it reports success.
  std::string classes = FClasses;
  if (!TFrmClassDel::ShowForm(TBaseTable::btOperation, FID_O, *FTransaction, classes, *FListID)) return false;
  FClasses = classes;
  return true;
}

void TFrmOper::LeaveName() {
  FName = orv::Trim(FName);
}

void TFrmOper::LeaveArticle() {
  FArticle = orv::Trim(FArticle);
}

// Cleaning precedes the comparisons, so they see the name that will be stored. The cleaned texts
// stay in the fields even when the card remains open.
TFrmOper::TCloseResult TFrmOper::CloseQuery() {
  FFocusName = false;
  // A blank name is asked for, as the group card does; it is no cancel.
  if (orv::Trim(FName).empty()) {
    orv::TDialogs::MsgBox(orv::TranslateStr(EnterValueText));
    FFocusName = true;
    return TCloseResult::StayOpen;
  }
  FArticle = WithoutApostrophes(orv::Trim(FArticle));
  FName = WithoutApostrophes(orv::Trim(FName));
  // An edited operation would find itself in the base, so its own name skips the lookup. Case is
  // ignored: "Cut" changed to "CUT" closes at once.
  if (FBolRename && orv::AnsiUpperCase(FName) == orv::AnsiUpperCase(FNameOperation)) return TCloseResult::Ok;
  if (NameExists(FMdm, TBaseTable::btOperation, FName)) {
    orv::TDialogs::MsgBox(orv::TranslateStr(OperationExistsText));
    FFocusName = true;
    return TCloseResult::StayOpen;
  }
  return TCloseResult::Ok;
}

bool TFrmOper::CopyBack(TBaseOperation& op, TVarCallCardOperation& call) const {
  bool changed = false;
  // Calls the setter and marks the change only when the text differs.
  auto text = [&changed](const std::string& now, const std::string& old, auto set) {
    if (now != old) {
      set(now);
      changed = true;
    }
  };
  text(FName, op.Name(), [&op](const std::string& v) { op.SetName(v); });
  text(FArticle, op.Article(), [&op](const std::string& v) { op.SetArticle(v); });
  text(FClasses, op.Classes(), [&op](const std::string& v) { op.SetClasses(v); });

  // The blank item, or an index outside the list, stores 0, which means no measure.
  int32_t idMs = 0;
  if (FMeasureIndex > 0 && FMeasureIndex < static_cast<int32_t>(FMeasureNames.size())) {
    const std::string& name = FMeasureNames[FMeasureIndex];
    for (size_t i = 1; i < FMeasureNames.size(); ++i)
      if (orv::SameText(FMeasureNames[i], name)) {
        idMs = FMeasureIds[i];
        break;
      }
  }
  if (idMs != op.ID_MS()) op.SetID_MS(idMs), changed = true;

  int32_t idCp = 1;
  if (FPriceIndex > 0 && FPriceIndex < static_cast<int32_t>(FPriceNumbers.size())) {
    const std::string& number = FPriceNumbers[FPriceIndex];
    for (size_t i = 0; i < FPriceNumbers.size(); ++i)
      if (FPriceNumbers[i] == number) {
        idCp = FPriceIds[i];
        break;
      }
  }
  if (idCp != op.ID_CP()) op.SetID_CP(idCp), changed = true;
  if (FID_PM != op.ID_PM()) op.SetID_PM(FID_PM), changed = true;
  if (FID_GCS != op.ID_GCS()) op.SetID_GCS(FID_GCS), changed = true;

  if (!SameNorm(FNorm, op.OutNorm())) {
    op.SetOutNorm(FNorm);
    // Written only when the norm differs beyond the 1e-8 tolerance; otherwise the caller's
    // UpdateNorm keeps its value.
    call.UpdateNorm = FUpdateNorm;
    changed = true;
  }

  // Only the user's choice changes the rounding: a stored multiple (0.5)
  // also shows "Не округлять" and must survive an untouched card.
  if (FRoundChosen) {
    // A mode already of the chosen kind is not rewritten, so picking the same item again does not
    // count as a change.
    const int32_t kind = RoundModeKind(op.ModeRound());
    if (FRoundIndex == 0 && kind != 1) op.SetModeRound(0), changed = true;
    if (FRoundIndex == 1 && kind != 2) op.SetModeRound(-1.0), changed = true;
  }
  return changed;
}

// False covers both a card that was not accepted and one accepted without changes. Class links
// written meanwhile remain in the caller's transaction in either case.
bool ShowOperationCard(Tmdm& mdm, TBaseOperation& op, TVarCallCardOperation& call) {
  TFrmOper card(mdm, op, call);
  if (!TModalForm<TFrmOper>::Execute(card)) return false;
  return card.CopyBack(op, call);
}

void RegisterOperationCard() {
  TModalForm<TVarCallCardOperation>::SetRunner([](TVarCallCardOperation& call) {
    if (!call.Mdm || !call.Operation) return false;
    return ShowOperationCard(*call.Mdm, *call.Operation, call);
  });
}

} // namespace stoverk
