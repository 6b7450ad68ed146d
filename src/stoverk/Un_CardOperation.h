// "Операция": the card of one operation of the price base. The caller
// writes the operation itself; the card writes only the class links, in
// the caller's card transaction, which the caller commits with the
// operation or rolls back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stoverk/Un_ClassDel.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {

inline constexpr const char* OperationExistsText = "Операция с таким наименованием уже существует";
inline constexpr const char* ClassUpdateErrorText = "Ошибка при обновлении класса:";

// The record handed to the operation card (through
// TModalForm<TVarCallCardOperation>, whose runner is ShowOperationCard
// once RegisterOperationCard ran): true when the card changed a field.
struct TVarCallCardOperation {
  orv::TFbTransaction* Transaction = nullptr; // the caller's card transaction
  TBaseOperation* Operation = nullptr;
  TListIDClass* ClassIds = nullptr; // receives the classes added in the card
  bool Rename = false;              // an existing operation is edited
  bool UpdateNorm = false;          // out: the new norm goes to every attendant row
  Tmdm* Mdm = nullptr;              // the connection the card reads
};

class TFrmOper {
public:
  static constexpr const char* Caption = "Операция";
  static constexpr const char* UpdateNormText =
      "Обновить параметр \"Норма выработки\" для этой операции, присвоенной всем материалам и операциям";
  enum class TCloseResult { Ok, Cancel, StayOpen };

  // Reads the price classes, the measures, and fills the fields from the
  // operation.
  TFrmOper(Tmdm& mdm, const TBaseOperation& op, TVarCallCardOperation& call);

  bool ModeRename() const { return FBolRename; }
  const std::string& NameOperation() const { return FNameOperation; }
  int32_t ID_PM() const { return FID_PM; }
  int32_t ID_GCS() const { return FID_GCS; }
  int32_t ID_O() const { return FID_O; }
  TListIDClass& ListID() { return *FListID; }

  // ---- fields ----
  const std::string& Name() const { return FName; }
  void SetName(std::string s) { FName = std::move(s); }
  const std::string& Article() const { return FArticle; }
  void SetArticle(std::string s) { FArticle = std::move(s); }
  const std::string& ClassText() const { return FClasses; }
  const std::string& ParamText() const { return FParamText; }
  const std::string& SeriesText() const { return FSeriesText; }
  // "Норма выработки", "0.######".
  std::string NormText() const;
  double Norm() const { return FNorm; }
  // "Единица измерения": an empty first item, then every measure.
  const std::vector<std::string>& MeasureItems() const { return FMeasureNames; }
  int32_t MeasureIndex() const { return FMeasureIndex; }
  void SetMeasureIndex(int32_t i) { FMeasureIndex = i; }
  bool MeasureEnabled() const { return FID_PM < 1; }
  // "Тариф": the class numbers.
  const std::vector<std::string>& PriceItems() const { return FPriceNumbers; }
  int32_t PriceIndex() const { return FPriceIndex; }
  void SetPriceIndex(int32_t i) { FPriceIndex = i; }
  bool UpdateNormChecked() const { return FUpdateNorm; }
  void SetUpdateNormChecked(bool v) { FUpdateNorm = v; }
  // "Способ округления объема работ": 0 "Не округлять", 1 "Всегда
  // округлять в большую сторону до целого". Setting it counts as the
  // user's choice, even of the item already shown.
  int32_t RoundIndex() const { return FRoundIndex; }
  void SetRoundIndex(int32_t i) {
    FRoundIndex = i;
    FRoundChosen = true;
  }

  // ---- buttons ----
  bool AddParam();
  void DeleteParam();
  bool AddSeries();
  void DeleteSeries();
  bool EditNorm();
  bool AddClass();
  bool DeleteClass();

  // Leaving the name or the article trims it.
  void LeaveName();
  void LeaveArticle();
  // Every close but Cancel. A blank name shows "Введите значение" and keeps
  // the card open with the focus on the name.
  TCloseResult CloseQuery();
  bool FocusOnName() const { return FFocusName; }

  // Copies the card back into op; true when a field changed. UpdateNorm of
  // the call follows the check box when the norm changed.
  bool CopyBack(TBaseOperation& op, TVarCallCardOperation& call) const;

private:
  std::string ParamTextOf(int32_t idPm) const;
  void SelectMeasure(int32_t idMs);
  Tmdm& FMdm;
  orv::TFbTransaction* FTransaction;
  bool FBolRename;
  std::string FNameOperation;
  int32_t FID_PM, FID_GCS, FID_O;
  TListIDClass* FListID;
  TListIDClass FOwnList;
  std::string FName, FArticle, FClasses, FParamText, FSeriesText;
  double FNorm;
  std::vector<int32_t> FMeasureIds;
  std::vector<std::string> FMeasureNames;
  int32_t FMeasureIndex = 0;
  std::vector<int32_t> FPriceIds;
  std::vector<std::string> FPriceNumbers;
  int32_t FPriceIndex = 0;
  bool FUpdateNorm = false;
  int32_t FRoundIndex = 0;
  bool FRoundChosen = false;
  bool FFocusName = true;
};

// Shows the card for op; true when at least one field of op changed.
bool ShowOperationCard(Tmdm& mdm, TBaseOperation& op, TVarCallCardOperation& call);
// Makes ShowOperationCard the runner of TModalForm<TVarCallCardOperation>
// (the call must carry Mdm and Operation).
void RegisterOperationCard();

} // namespace stoverk
