#include "stoverk/Un_HourPrice.h"
#include "stoverk/Un_BaseErrors.h"

#include <algorithm>
#include <exception>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"

namespace stoverk {

namespace {
constexpr const char* PricePrompt = "Введите стоимость нормо-часа";
constexpr const char* SavePointHourPrice = "SavePointHourPrice";
} // namespace

TFrmHourPrice::TFrmHourPrice(Tmdm& mdm, bool pickMode) : FMdm(mdm), FPickMode(pickMode), FPrices(mdm.tr2) {
  EnsureStarted(mdm.tr2);
  FPrices.SetSelectSql("SELECT ID_CP, CUR_NUM_REC, PRICE_HOUR_NORM FROM CLASS_PRICE_OPER ORDER BY ID_CP");
  FPrices.SetUpdateTable("CLASS_PRICE_OPER", "ID_CP", "", "GEN_CLASS_PRICE_OPER_ID");
  FPrices.Open();
}

TFrmHourPrice::~TFrmHourPrice() {
  if (!FClosed) {
    try {
      Cancel();
    } catch (...) {
    }
  }
}

bool TFrmHourPrice::CostShown(double cost) const {
  for (int32_t row = 0; row < FPrices.RecordCount(); ++row)
    if (FPrices.AsDouble(row, "PRICE_HOUR_NORM") == cost) return true;
  return false;
}

bool TFrmHourPrice::Add() {
  FChosenId = 0;
  TInputValue value = 0.0;
  if (!ShowInputBox("Добавить", PricePrompt, TTypeVariant::tvDouble, value)) return false;
  const double cost = std::get<double>(value);
  if (CostShown(cost)) return false;
  int64_t highest = 0;
  for (int32_t row = 0; row < FPrices.RecordCount(); ++row)
    highest = std::max(highest, FPrices.AsInteger(row, "CUR_NUM_REC"));
  const int32_t row = FPrices.Append();
  FPrices.SetValue(row, "CUR_NUM_REC", highest + 1);
  FPrices.SetValue(row, "PRICE_HOUR_NORM", cost);
  return true;
}

bool TFrmHourPrice::Edit() {
  FChosenId = 0;
  if (FPrices.RecNo() < 0) return false;
  TInputValue value = FPrices.AsDouble(FPrices.RecNo(), "PRICE_HOUR_NORM");
  if (!ShowInputBox("Редактирование", PricePrompt, TTypeVariant::tvDouble, value)) return false;
  const double cost = std::get<double>(value);
  if (CostShown(cost)) return false;
  FPrices.SetValue(FPrices.RecNo(), "PRICE_HOUR_NORM", cost);
  return true;
}

bool TFrmHourPrice::Delete() {
  FChosenId = 0;
  const int32_t row = FPrices.RecNo();
  if (row < 0) return false;
  if (FPrices.AsInteger(row, "ID_CP") == 1) {
    orv::TDialogs::MsgBox(orv::TranslateStr("Удаление данного элемента запрещено"));
    return false;
  }
  const std::string question = orv::TranslateStr("Удалить тариф \"") + FPrices.AsString(row, "CUR_NUM_REC") + "\"?";
  if (!orv::TDialogs::MsgDlgYesNo(question, orv::mtConfirmation)) return false;
  FPrices.Delete(row);
  return true;
}

bool TFrmHourPrice::DoubleClick() {
  if (FPickMode) return true;
  Edit();
  return false;
}

bool TFrmHourPrice::CloseOk() {
  if (FPrices.UpdatesPending()) {
    orv::TFbTransaction& t = FMdm.tr2;
    try {
      EnsureStarted(t);
      t.SetSavePoint(SavePointHourPrice);
      try {
        FPrices.ApplyUpdates();
        t.CommitRetaining();
      } catch (...) {
        // Undo what part of the cache was written: it is all still cached.
        try {
          t.RollbackToSavePoint(SavePointHourPrice);
        } catch (...) {
        }
        throw;
      }
    } catch (const std::exception& e) {
      orv::TDialogs::ErrBox(BaseErrorText(e));
      return false;
    }
    FWritten = true;
  }
  if (FPickMode && FPrices.RecNo() >= 0) FChosenId = static_cast<int32_t>(FPrices.FieldAsInteger("ID_CP"));
  FClosed = true;
  return true;
}

void TFrmHourPrice::Cancel() {
  FClosed = true;
  if (FPrices.UpdatesPending()) FPrices.CancelUpdates();
}

bool TFrmHourPrice::Run(Tmdm& mdm, bool pick, int32_t* chosen) {
  TFrmHourPrice form(mdm, pick);
  if (!TModalForm<TFrmHourPrice>::Execute(form)) {
    form.Cancel();
    return false;
  }
  if (!form.FClosed && !form.CloseOk()) { // a runner that skipped the close test
    form.Cancel();
    return false;
  }
  if (chosen) *chosen = form.FChosenId;
  return pick || form.FWritten;
}

bool TFrmHourPrice::ShowForm(Tmdm& mdm) {
  return Run(mdm, false, nullptr);
}

bool TFrmHourPrice::GetIDHour(Tmdm& mdm, int32_t& idCp) {
  int32_t chosen = 0;
  if (!Run(mdm, true, &chosen)) return false;
  idCp = chosen;
  return true;
}

} // namespace stoverk
