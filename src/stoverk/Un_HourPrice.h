// "Стоимость нормо-часа": the price classes of the operations. Each class
// is a running number ("Тариф") and the cost of one standard hour; class 1
// comes with the base and cannot be deleted. The rows are kept in the data
// set's cache until the window closes with OK.
#pragma once

#include <cstdint>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

class TFrmHourPrice {
public:
  static constexpr const char* Caption = "Стоимость нормо-часа";

  // Opens ID_CP, CUR_NUM_REC, PRICE_HOUR_NORM of every class in mdm.tr2.
  TFrmHourPrice(Tmdm& mdm, bool pickMode = false);
  ~TFrmHourPrice();
  TFrmHourPrice(const TFrmHourPrice&) = delete;
  TFrmHourPrice& operator=(const TFrmHourPrice&) = delete;

  TBaseDataSet& Prices() { return FPrices; }
  bool PickMode() const { return FPickMode; }

  // The commands; true when the cache changed.
  bool Add();
  bool Edit();
  bool Delete();
  // A double-click: in pick mode true (the window closes as OK), else Edit
  // and false.
  bool DoubleClick();

  // OK: writes the cache and commits (retaining). On a database error the
  // error is shown, nothing of the cache is lost and the answer is false:
  // the window stays open. In pick mode the focused class becomes the
  // chosen one.
  bool CloseOk();
  // Any other close: the cache is dropped.
  void Cancel();
  // Something was written by CloseOk.
  bool Written() const { return FWritten; }
  int32_t ChosenId() const { return FChosenId; }

  // True after OK when there were changes (in pick mode after any OK).
  static bool ShowForm(Tmdm& mdm);
  // Pick mode: the class chosen with OK.
  static bool GetIDHour(Tmdm& mdm, int32_t& idCp);

private:
  static bool Run(Tmdm& mdm, bool pick, int32_t* chosen);
  bool CostShown(double cost) const;
  Tmdm& FMdm;
  bool FPickMode;
  TBaseDataSet FPrices;
  bool FWritten = false;
  bool FClosed = false;
  int32_t FChosenId = 0;
};

} // namespace stoverk
