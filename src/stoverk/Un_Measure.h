// "Единицы измерения": the base's units (MEASURE) and the replacement of
// one unit by another in every material; "Замена единицы измерения", the
// small dialog that picks both units. The window works in the connection's
// update transaction: OK commits it and posts the materials' change event,
// anything else rolls it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

// The units 1 to 5 of every base: never renamed nor deleted.
inline constexpr int32_t FixedMeasureCount = 5;

class TFrmMeasure {
public:
  static constexpr const char* Caption = "Единицы измерения";
  explicit TFrmMeasure(Tmdm& mdm);
  ~TFrmMeasure(); // rolls back when not closed
  TFrmMeasure(const TFrmMeasure&) = delete;
  TFrmMeasure& operator=(const TFrmMeasure&) = delete;

  // ID_MS, NAME_MEAS by ID_MS.
  TBaseDataSet& Units() { return FUnits; }
  // A fixed unit (shown in bold).
  bool IsFixed(int32_t row) const;
  bool Changed() const { return FChanged; }

  // The commands ("Добавить", "Переименовать", "Удалить", "Заменить на");
  // true when they changed something.
  bool AddUnit();
  bool RenameUnit();
  bool DeleteUnit();
  bool ReplaceUnit();

  // OK: commits (retaining) after posting the materials' change event; the
  // answer is the change flag. Otherwise rolls back (retaining); false.
  bool Close(bool ok);

  static bool ShowForm(Tmdm& mdm);

private:
  bool NameTaken(const std::string& name) const;
  Tmdm& FMdm;
  TBaseDataSet FUnits;
  bool FChanged = false;
  bool FClosed = false;
};

class TFrmRepMes {
public:
  static constexpr const char* Caption = "Замена единицы измерения";
  TFrmRepMes(std::vector<std::string> list, int32_t source);

  const std::vector<std::string>& List() const { return FList; }
  // "Единица измерения" and "Заменить на": positions in List().
  int32_t Source() const { return FSource; }
  void SetSource(int32_t i) { FSource = i; }
  int32_t Replacement() const { return FReplacement; }
  void SetReplacement(int32_t i) { FReplacement = i; }

  // OK: source and replacement receive the chosen positions; true when they
  // differ. Cancel: both -1, false.
  static bool ShowForm(const std::vector<std::string>& list, int32_t& source, int32_t& replacement);

private:
  std::vector<std::string> FList;
  int32_t FSource;
  int32_t FReplacement = 0;
};

} // namespace stoverk
