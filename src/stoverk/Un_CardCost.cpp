/*
 * Holds the state and rules of two dialogs, the formula editor and the cost item card, while
 * TModalForm runs the windows over them. The card edits its own copies of the item's texts, and
 * CopyBack moves them to the item only after OK. Class links are different: they are written at
 * once in the caller's transaction. The editor gives each variable a test value when it is built,
 * and CloseQuery evaluates the formula with these values before it lets the editor close.
 */
#include "stoverk/Un_CardCost.h"
#include "stoverk/Un_BaseErrors.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_BaseHelpers.h"
#include "stoverk/Un_CardOperation.h"
#include "stoverk/Un_Classes.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_ModalForms.h"

namespace stoverk {

using orv::TFbValue;

namespace {
// Encodes a code point as one, two or three bytes of UTF-8, so it must not be above U+FFFF.
// U+066B, for example, takes the second branch and gives the bytes D9 AB.
std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string WithoutApostrophes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\''), s.end());
  return s;
}
} // namespace

// ---- the formula editor ----

TFrmFunc::TFrmFunc(Tmdm& mdm, const std::string& costName, std::string formula, char32_t separator)
    : FCaption(orv::TranslateStr(Caption) + " \"" + costName + "\""), FVariables(mdm.tr1), FSeparator(separator) {
  EnsureStarted(mdm.tr1);
  FVariables.SetSelectSql("SELECT ID_GR, ENTRY, NAME_PARAM_1, NAME_PARAM_2, TYPE_DATA FROM PR_COSTS_PARAM_FUNC "
                          "WHERE TYPE_DATA < 6 ORDER BY ID_GR");
  FVariables.AddCalcField("VAR_TEXT", [](const TBaseDataSet& s, const TBaseDataSet::TRecord& r) -> TFbValue {
    return ValueAsString(r.Values[s.FieldIndex("NAME_PARAM_1")]) + " (" +
           ValueAsString(r.Values[s.FieldIndex("NAME_PARAM_2")]) + ")";
  });
  FVariables.Open();
  // The test values run 2.536, 5.8032, 9.72384 and so on: (2.536 + 2.3) * 1.2 = 5.8032. They are
  // positive and all differ, so a formula that divides by one variable, or by the difference of
  // two, is not refused because of a zero.
  double value = 2.536;
  for (int32_t row = 0; row < FVariables.RecordCount(); ++row) {
    FTestValues.emplace_back(orv::Trim(FVariables.AsString(row, "NAME_PARAM_1")), value);
    value = (value + 2.3) * 1.2;
  }
  FVariables.SetRecNo(FVariables.RecordCount() - 1);
  SetFormula(std::move(formula));
}

std::string TFrmFunc::SeparatorText() const {
  return Utf8Of(FSeparator);
}

void TFrmFunc::SetFormula(std::string s) {
  FFormula = std::move(s);
  FCaret = FFormula.size();
  FSelLength = 0;
}

// Keeps caret plus selection inside the text, which Insert relies on, since replace throws for a
// position past the end. In a formula of 5 bytes, SetCaret(3, 10) gives caret 3 and selection 2.
void TFrmFunc::SetCaret(size_t pos, size_t selLength) {
  FCaret = std::min(pos, FFormula.size());
  FSelLength = std::min(selLength, FFormula.size() - FCaret);
}

void TFrmFunc::Insert(const std::string& text) {
  // With nothing selected the length is 0 and the text is purely inserted.
  FFormula.replace(FCaret, FSelLength, text);
  FCaret = FFormula.size();
  FSelLength = 0;
}

bool TFrmFunc::InsertVariable(int32_t row) {
  if (row < 0 || row >= FVariables.RecordCount()) return false;
  Insert(orv::Trim(FVariables.AsString(row, "NAME_PARAM_1")));
  return true;
}

void TFrmFunc::Button(char c) {
  Insert(std::string(1, c));
}

void TFrmFunc::SeparatorButton() {
  Insert(SeparatorText());
}

void TFrmFunc::Backspace() {
  if (!FFormula.empty()) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx), so a two-byte Cyrillic letter goes in
    // one press and no half character stays behind.
    size_t n = FFormula.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(FFormula[n]) & 0xC0) == 0x80)
      --n; // the whole last character
    FFormula.erase(n);
  }
  FCaret = FFormula.size();
  FSelLength = 0;
}

TFrmFunc::TCloseResult TFrmFunc::CloseQuery() {
  SetFormula(orv::Trim(FFormula));
  // An empty formula is allowed and is not evaluated.
  if (FFormula.empty()) return TCloseResult::Ok;
  // Both "." and "," stand for the separator; the evaluator reads either.
  std::string copy = FFormula;
  // Only the copy is changed: "2,5*M1" is evaluated as "2.5*M1", while the stored formula keeps
  // its comma.
  for (char& c : copy)
    if (c == '.' || c == ',') c = '.';
  double v = 0;
  bool ok = false;
  try {
    // A result that is infinite or not a number is refused like a syntax error.
    ok = orv::CalcFormula(copy, v, 0, FTestValues) && std::isfinite(v);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    orv::TDialogs::MsgBox(orv::TranslateStr(SyntaxErrorText));
    return TCloseResult::StayOpen;
  }
  return TCloseResult::Ok;
}

bool TFrmFunc::EditCostFormula(Tmdm& mdm, const std::string& costName, std::string& formula) {
  TFrmFunc form(mdm, costName, formula);
  if (!TModalForm<TFrmFunc>::Execute(form)) return false;
  // OK on an unchanged text reports false, so the caller sees no change.
  if (form.Formula() == formula) return false;
  formula = form.Formula();
  return true;
}

bool EditCostFormula(Tmdm& mdm, const std::string& costName, std::string& formula) {
  return TFrmFunc::EditCostFormula(mdm, costName, formula);
}

// ---- the cost item card ----

TFrmCost::TFrmCost(Tmdm& mdm, const TBaseCosts& cost, TListIDClass& listId, orv::TFbTransaction* t, bool rename)
    : FMdm(mdm), FTransaction(t), FBolRename(rename), FNameCost(cost.Name()), FID_C(cost.ID()), FListID(listId),
      FName(cost.Name()), FArticle(cost.Article()), FFormula(cost.Func()), FClasses(cost.Classes()) {}

bool TFrmCost::AddFormula() {
  std::string f = FFormula;
  if (!EditCostFormula(FMdm, FName, f)) return false;
  FFormula = f;
  return true;
}

bool TFrmCost::AddClass() {
  // The link is written at once, so without a transaction no class can be added or deleted.
  if (!FTransaction) return false;
  int32_t idClass = 0;
  std::string abbv;
  if (!TFrmClasses::GetABBV(FMdm, TBaseTable::btCosts, idClass, abbv, FTransaction)) return false;
  // A class whose code overlaps those already in the card is not added.
  if (ClassCodesOverlap(abbv, FClasses, false)) return false;
  FClasses = orv::Trim(FClasses + " " + abbv);
  FListID.push_back(idClass);
  try {
    LinkClass(FMdm, TBaseTable::btCosts, FID_C, idClass, FTransaction);
  } catch (const std::exception& e) {
    orv::TDialogs::ErrBox(orv::TranslateStr(ClassUpdateErrorText) + "\n" + BaseErrorText(e));
  }
  return true;
}

bool TFrmCost::DeleteClass() {
  if (!FTransaction) return false;
  std::string classes = FClasses;
  // The dialog works on a copy of the codes, which the card takes over only when it reports
  // success.
  if (!TFrmClassDel::ShowForm(TBaseTable::btCosts, FID_C, *FTransaction, classes, FListID)) return false;
  FClasses = classes;
  return true;
}

void TFrmCost::LeaveName() {
  FName = orv::Trim(FName);
}

void TFrmCost::LeaveArticle() {
  FArticle = orv::Trim(FArticle);
}

TFrmCost::TCloseResult TFrmCost::CloseQuery() {
  FFocusName = false;
  // A blank name closes the card as cancelled, without a message.
  if (orv::Trim(FName).empty()) return TCloseResult::Cancel;
  FArticle = WithoutApostrophes(orv::Trim(FArticle));
  FName = WithoutApostrophes(orv::Trim(FName));
  // In rename mode a name that differs only in case is accepted before the lookup, which gets no
  // id to leave out and would meet the item's own row.
  if (FBolRename && orv::AnsiUpperCase(FName) == orv::AnsiUpperCase(FNameCost)) return TCloseResult::Ok;
  if (NameExists(FMdm, TBaseTable::btCosts, FName)) {
    orv::TDialogs::MsgBox(orv::TranslateStr(CostExistsText));
    FFocusName = true;
    return TCloseResult::StayOpen;
  }
  return TCloseResult::Ok;
}

// Sets only the texts that differ, so the result is true exactly when a setter was called.
bool TFrmCost::CopyBack(TBaseCosts& cost) const {
  bool changed = false;
  if (FName != cost.Name()) cost.SetName(FName), changed = true;
  if (FArticle != cost.Article()) cost.SetArticle(FArticle), changed = true;
  if (FClasses != cost.Classes()) cost.SetClasses(FClasses), changed = true;
  if (FFormula != cost.Func()) cost.SetFunc(FFormula), changed = true;
  return changed;
}

bool ShowCostCard(Tmdm& mdm, TBaseCosts& cost, TListIDClass& listId, orv::TFbTransaction* t, bool rename) {
  TFrmCost card(mdm, cost, listId, t, rename);
  // Cancel leaves the item's texts alone, but classes linked or removed in the card are already in
  // the transaction and in listId; undoing them is up to the caller.
  if (!TModalForm<TFrmCost>::Execute(card)) return false;
  return card.CopyBack(cost);
}

void RegisterCostCard() {
  TModalForm<TVarCallCardCost>::SetRunner([](TVarCallCardCost& call) {
    if (!call.Mdm || !call.Cost) return false;
    // Stands in when the caller passes no list; the ids gathered in it are lost when the call
    // ends.
    TListIDClass own;
    return ShowCostCard(*call.Mdm, *call.Cost, call.ClassIds ? *call.ClassIds : own, call.Transaction, call.Rename);
  });
}

} // namespace stoverk
