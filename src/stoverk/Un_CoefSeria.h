// "Группы коэффициентов серийности": the named groups of series
// coefficients and their quantity ranges, and "Коэффициент серийности", the
// dialog of one range. A range holds the batch counts From..To (both
// included) with the coefficient at each end; the dialog lets only
// 1 <= From < To leave.
//
// Changes are written into the connection's update transaction as they are
// made (a deleted group when the window closes) and committed by OK; any
// other close rolls them back.
#pragma once

#include <cstdint>
#include <string>

#include "base/FiltrKlawChisla.h"
#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

// The general number format: up to 15 significant digits, no trailing
// zeros, the separator given.
std::string FloatToStrGeneral(double value, char32_t separator = orv::kDecimalSeparator);

inline constexpr const char* IntervalFromZeroText = "Интервал серийности не может начинаться с нуля";
inline constexpr const char* IntervalBadText = "Некорректно задан интервал серийности";

// The range dialog.
class TFrmCardCoef {
public:
  static constexpr const char* Caption = "Коэффициент серийности";
  // The fields in their Enter order, then the OK button.
  enum TField { fIntervalFrom, fIntervalTo, fCoefFrom, fCoefTo, fOk };
  enum class TCloseResult { Ok, StayOpen };

  TFrmCardCoef(int32_t valueOt, int32_t valueDo, double sCoef, double eCoef,
               char32_t separator = orv::kDecimalSeparator);

  const std::string& Text(TField f) const { return FText[f]; }
  void SetText(TField f, std::string s) { FText[f] = std::move(s); }
  // The key the field passes on (0: dropped): the digits, backspace and
  // Enter; the coefficient fields also the decimal separator.
  char32_t FilterKey(TField f, char32_t key) const;
  // Where Enter moves the focus from f.
  static TField NextField(TField f) { return f == fOk ? fOk : static_cast<TField>(f + 1); }
  // Leaving a field whose text is no valid number puts "1" there.
  void Leave(TField f);
  // Every close but Cancel: the two refusals (shown) keep the dialog open
  // with the focus on "Интервал (От)".
  TCloseResult CloseQuery();
  TField Focus() const { return FFocus; }

  int32_t ValueOt() const;
  int32_t ValueDo() const;
  double SCoef() const;
  double ECoef() const;

  // True when OK changed a value; the changed ones are written back.
  static bool ShowForm(int32_t& valueOt, int32_t& valueDo, double& eCoef, double& sCoef);

private:
  std::string FText[4];
  char32_t FSeparator;
  TField FFocus = fIntervalFrom;
};

class TFrmCoeffCoef {
public:
  static constexpr const char* Caption = "Группы коэффициентов серийности";

  // Groups (ID_GCS, NAME_GROUP by NAME_GROUP) and the focused group's
  // ranges (ID_CS, ID_GCS, INTERVAL_START, INTERVAL_END, COEFFIC,
  // COEFFIC_END by ID_CS) in mdm.tr2.
  TFrmCoeffCoef(Tmdm& mdm, bool pickMode = false);
  ~TFrmCoeffCoef();
  TFrmCoeffCoef(const TFrmCoeffCoef&) = delete;
  TFrmCoeffCoef& operator=(const TFrmCoeffCoef&) = delete;

  TBaseDataSet& Groups() { return FGroups; }
  TBaseDataSet& Ranges() { return FRanges; }
  bool PickMode() const { return FPickMode; }
  bool UpdatesGrCoef() const { return FUpdatesGrCoef; }
  bool UpdatesCoef() const { return FUpdatesCoef; }

  bool AddGroup();
  bool RenameGroup();
  bool DeleteGroup();
  bool AddRange();
  bool EditRange();
  bool DeleteRange();
  // In pick mode true: the window closes as OK.
  bool DoubleClickGroup() const { return FPickMode; }

  // OK: writes what is cached and commits (retaining). A database error is
  // shown and the answer is false: the window stays open with its edits.
  bool CloseOk();
  // Any other close: rolled back (retaining) when something changed.
  void Cancel();
  int32_t ChosenId() const { return FChosenId; }

  // True after OK when something changed (in pick mode after any OK).
  static bool ShowForm(Tmdm& mdm);
  // Pick mode: true when OK chose a group.
  static bool GetID(Tmdm& mdm, int32_t& idGcs);

private:
  static bool Run(Tmdm& mdm, bool pick, int32_t* chosen, bool* changed);
  bool GroupNameShown(const std::string& name) const;
  void WriteRanges();
  Tmdm& FMdm;
  bool FPickMode;
  TBaseDataSet FGroups, FRanges;
  bool FUpdatesGrCoef = false, FUpdatesCoef = false;
  bool FClosed = false;
  int32_t FChosenId = 0;
};

} // namespace stoverk
