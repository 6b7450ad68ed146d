// "Статья затрат": the card of one cost item, and "Формула расчета статьи
// затрат", the editor of its formula. A formula is arithmetic (numbers,
// the four operators, brackets) over the variables the base offers: the
// class and class-group totals of materials and operations ("M1", "GM1",
// "O2", ...) and the output-form table totals ("TM1", "GTO3", ...). The
// editor accepts a formula only when it evaluates to a finite number with
// every variable set to a test value; the estimate evaluates the stored
// text with the same evaluator.
#pragma once

#include <cstdint>
#include <string>

#include "base/FiltrKlawChisla.h"
#include "base/FormulaEval.h"
#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_ClassDel.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {

inline constexpr const char* CostExistsText = "Статья затрат с таким наименованием уже существует";
inline constexpr const char* SyntaxErrorText = "Синтаксическая ошибка";

// The record handed to the cost card (through TModalForm<TVarCallCardCost>,
// whose runner is ShowCostCard once RegisterCostCard ran): true when the
// card changed a field.
struct TVarCallCardCost {
  orv::TFbTransaction* Transaction = nullptr; // the caller's card transaction
  TBaseCosts* Cost = nullptr;
  TListIDClass* ClassIds = nullptr; // receives the classes added in the card
  bool Rename = false;
  Tmdm* Mdm = nullptr; // the connection the card reads
};

class TFrmFunc {
public:
  static constexpr const char* Caption = "Формула расчета статьи затрат";
  enum class TCloseResult { Ok, StayOpen };

  // Reads the variables (PR_COSTS_PARAM_FUNC rows with TYPE_DATA below 6,
  // by ID_GR: ID_GR, ENTRY, NAME_PARAM_1, NAME_PARAM_2, TYPE_DATA and the
  // shown text VAR_TEXT) in mdm.tr1 and gives them their test values.
  TFrmFunc(Tmdm& mdm, const std::string& costName, std::string formula, char32_t separator = orv::kDecimalSeparator);

  std::string FormCaption() const { return FCaption; }
  TBaseDataSet& Variables() { return FVariables; }
  const orv::TFormulaVariables& TestValues() const { return FTestValues; }
  // The text of the separator button.
  std::string SeparatorText() const;

  const std::string& Formula() const { return FFormula; }
  void SetFormula(std::string s);
  // The caret and the selection, as byte offsets into the formula.
  size_t Caret() const { return FCaret; }
  void SetCaret(size_t pos, size_t selLength = 0);

  // A double-click on a variable: its name replaces the selection at the
  // caret; the caret goes to the end.
  bool InsertVariable(int32_t row);
  // "0"-"9", "+", "-", "*", "/", "(", ")": the character at the caret; the
  // separator button: the separator; the caret goes to the end.
  void Button(char c);
  void SeparatorButton();
  // "Backspace": the last character of the formula, wherever the caret is.
  void Backspace();

  // OK: trims the formula; a formula that does not evaluate shows
  // "Синтаксическая ошибка" and keeps the editor open.
  TCloseResult CloseQuery();

  // True when OK changed the formula, which then receives the trimmed text.
  static bool EditCostFormula(Tmdm& mdm, const std::string& costName, std::string& formula);

private:
  void Insert(const std::string& text);
  std::string FCaption;
  TBaseDataSet FVariables;
  orv::TFormulaVariables FTestValues;
  char32_t FSeparator;
  std::string FFormula;
  size_t FCaret = 0, FSelLength = 0;
};

bool EditCostFormula(Tmdm& mdm, const std::string& costName, std::string& formula);

class TFrmCost {
public:
  static constexpr const char* Caption = "Статья затрат";
  enum class TCloseResult { Ok, Cancel, StayOpen };

  TFrmCost(Tmdm& mdm, const TBaseCosts& cost, TListIDClass& listId, orv::TFbTransaction* t, bool rename);

  bool ModeRename() const { return FBolRename; }
  const std::string& NameCost() const { return FNameCost; }
  int32_t ID_C() const { return FID_C; }
  TListIDClass& ListID() { return FListID; }

  const std::string& Name() const { return FName; }
  void SetName(std::string s) { FName = std::move(s); }
  const std::string& Article() const { return FArticle; }
  void SetArticle(std::string s) { FArticle = std::move(s); }
  const std::string& Formula() const { return FFormula; }
  const std::string& ClassText() const { return FClasses; }

  bool AddFormula();
  void DeleteFormula() { FFormula.clear(); }
  bool AddClass();
  bool DeleteClass();
  void LeaveName();
  void LeaveArticle();
  TCloseResult CloseQuery();
  bool FocusOnName() const { return FFocusName; }

  // Copies the card back; true when a text changed.
  bool CopyBack(TBaseCosts& cost) const;

private:
  Tmdm& FMdm;
  orv::TFbTransaction* FTransaction;
  bool FBolRename;
  std::string FNameCost;
  int32_t FID_C;
  TListIDClass& FListID;
  std::string FName, FArticle, FFormula, FClasses;
  bool FFocusName = true;
};

// Shows the card for cost; true when a field of cost changed.
bool ShowCostCard(Tmdm& mdm, TBaseCosts& cost, TListIDClass& listId, orv::TFbTransaction* t, bool rename);
// Makes ShowCostCard the runner of TModalForm<TVarCallCardCost> (the call
// must carry Mdm and Cost).
void RegisterCostCard();

} // namespace stoverk
