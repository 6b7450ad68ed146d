// "Параметр с панели - \"Пазы\"": the user's groove kinds. A kind is a
// user group under the model-parameter group 14 with three length
// parameters whose value is the kind's name (the base keeps them in step
// when the kind is renamed). Changes go at once into the connection's
// update transaction; OK commits them, anything else rolls back.
//
// The stand-alone chooser of the furniture program picks a name only: its
// window has no editing commands and writes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

class TBaseOption;

class TFrmGroove {
public:
  static constexpr const char* Caption = "Параметр с панели - \"Пазы\"";
  static constexpr const char* ShortCaption = "Пазы";

  // The kinds (ID_GRPM, NAME_GROUP, ENTRY, USER_GROUP) in mdm.tr2.
  // pickOnly: the editing commands are absent.
  TFrmGroove(Tmdm& mdm, bool pickMode = false, bool reCaption = false, bool pickOnly = false);
  ~TFrmGroove();
  TFrmGroove(const TFrmGroove&) = delete;
  TFrmGroove& operator=(const TFrmGroove&) = delete;

  std::string FormCaption() const { return FReCaption ? ShortCaption : Caption; }
  TBaseDataSet& Kinds() { return FKinds; }
  bool PickMode() const { return FPickMode; }
  bool CanEdit() const { return !FPickOnly; }
  bool ModifyData() const { return FModifyData; }
  bool ExecSQL() const { return FExecSQL; }

  // The commands (nothing in the pick-only window); true when a kind
  // changed.
  bool Add();
  bool Rename();
  bool Delete();
  bool DoubleClick() const { return FPickMode; }

  // OK: commits what was changed; a database error is shown and the answer
  // is false (the window stays open). In pick mode the focused kind is
  // chosen. Cancel rolls back what was changed.
  bool CloseOk();
  void Cancel();
  const std::string& ChosenName() const { return FChosenName; }
  int32_t ChosenId() const { return FChosenId; }

  // True after OK with changes (in pick mode after any OK).
  static bool ShowForm(Tmdm& mdm, bool reCaption);
  static bool GetNameGroove(Tmdm& mdm, std::string& namePar, bool reCaption);
  static bool GetIDGroove(Tmdm& mdm, int32_t& idPar, bool reCaption);
  // The pick-only chooser on a connection the caller holds.
  static bool PickGrooveName(Tmdm& mdm, std::string& name);

private:
  enum class TMode { Edit, Pick, PickOnly };
  static bool Run(Tmdm& mdm, TMode mode, bool reCaption, std::string* name, int32_t* id);
  bool NameShown(const std::string& name) const;
  Tmdm& FMdm;
  bool FPickMode, FReCaption, FPickOnly;
  TBaseDataSet FKinds;
  bool FModifyData = false, FExecSQL = false, FClosed = false;
  std::string FChosenName;
  int32_t FChosenId = 0;
};

} // namespace stoverk
