// "Параметры с модели": the catalogue of model parameters, a tree of
// groups with the parameters of the focused group, and the editors of the
// user's own parameters behind its "Правка" menu; and "Параметр с модели -
// \"Отверстия\"", the hole diameters of the user.
//
// System groups the windows rely on: 3 hardware counts, 9 holes with 10
// (general), 11 (through), 12 (blind) and 13 (edge holes), 14 grooves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

inline constexpr int32_t GroupParHardware = 3;
inline constexpr int32_t GroupParHoles = 9;
inline constexpr int32_t GroupParHolesCommon = 10;
inline constexpr int32_t GroupParGrooves = 14;

class TFrmParModel {
public:
  static constexpr const char* Caption = "Параметры с модели";
  static constexpr const char* SubGroupsText = "В группе показывать все параметры подгрупп";
  // The hardware-count editor of the "Правка" menu (true when it changed
  // something); the window library registers it. Returns the previous one.
  using TEditor = std::function<bool(Tmdm& mdm)>;
  static TEditor SetHardwareEditor(TEditor editor);

  // Groups (ID_GRPM, NAME_GROUP, ENTRY, USER_GROUP by ID_GRPM) and the
  // parameters (ID_PM, ID_GRPM, ID_MS, NAME_PAR, VALUE_PAR, NAME_MEAS and
  // ALl_NAME) in mdm.tr1; the sub-group toggle starts on.
  TFrmParModel(Tmdm& mdm, bool pickMode = false);
  ~TFrmParModel();
  TFrmParModel(const TFrmParModel&) = delete;
  TFrmParModel& operator=(const TFrmParModel&) = delete;

  TBaseDataSet& Groups() { return FGroups; }
  TBaseDataSet& Params() { return FParams; }
  bool PickMode() const { return FPickMode; }
  bool ShowSubGroups() const { return FSubGroups; }
  // Flips the toggle and reads the list again.
  void ToggleSubGroups();
  // In pick mode true: the window closes as OK.
  bool DoubleClickParam() const { return FPickMode; }

  // The three "Правка" items: each holds the lock of its group (3, 9, 14)
  // while its editor is open; a group locked by another connection shows
  // the locked message and opens nothing. True when the editor changed
  // something (groups and parameters are read again then).
  bool EditHardware();
  bool EditHoles();
  bool EditGrooves();

  // The focused parameter (0 and 0 without one).
  int32_t FocusedParam() const;
  int32_t FocusedMeasure() const;

  static bool ShowForm(Tmdm& mdm);
  // Pick mode: true after OK, with the focused parameter's ids (0 and 0
  // when none was focused).
  static bool GetIDParam(Tmdm& mdm, int32_t& idPm, int32_t& idMs);

private:
  bool RunLocked(int32_t group, const std::function<bool()>& editor);
  void BuildParams();
  Tmdm& FMdm;
  bool FPickMode;
  bool FSubGroups = true;
  TBaseDataSet FGroups, FParams;
};

// The hole diameters: the tree of groups 9, 11, 12 and 13 and the user
// parameters (USER_PAR 1) of the focused one. Changes go at once into
// mdm.tr2; OK commits, anything else rolls back.
class TFrmPMHole {
public:
  static constexpr const char* Caption = "Параметр с модели - \"Отверстия\"";
  // The counting text of group 11, 12 or 13 ("" for others).
  static std::string CountingText(int32_t group);

  explicit TFrmPMHole(Tmdm& mdm);
  ~TFrmPMHole();
  TFrmPMHole(const TFrmPMHole&) = delete;
  TFrmPMHole& operator=(const TFrmPMHole&) = delete;

  TBaseDataSet& Groups() { return FGroups; }
  TBaseDataSet& Holes() { return FHoles; }
  int32_t FocusedGroup() const;

  bool Add();
  bool Rename();
  bool Delete();

  // OK commits (retaining); a database error is shown and the answer is
  // false (the window stays open). Cancel rolls back (retaining).
  bool CloseOk();
  void Cancel();

  // Spelled as the callers know it: true when closed with OK.
  static bool ShowFrom(Tmdm& mdm);

private:
  bool DiameterShown(const std::string& text) const;
  Tmdm& FMdm;
  TBaseDataSet FGroups, FHoles;
  bool FClosed = false;
};

} // namespace stoverk
