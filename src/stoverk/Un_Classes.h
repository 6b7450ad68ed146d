// The classes of materials, operations and cost items: the window that
// edits a kind's class groups and classes (and picks one class), and the
// card of one class group.
//
// A class's code is its group's code followed by the class's running
// number ("M0", "FA1"); a group shows as its name, " (G", its code and
// number, ")". Everything done in the window stays in the connection's
// update transaction until the window closes: OK commits, anything else
// rolls back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {

// The tables of one kind of classes.
struct TClassKindTables {
  TBaseTable Kind;
  const char* Caption;
  const char* GroupTable;
  const char* GroupKey;
  const char* GroupGenerator;
  const char* ClassTable;
  const char* ClassKey;
  const char* ClassGroupColumn;
  const char* ClassGenerator;
  const char* SubGroupProcedure;
  int32_t LinkKind;
  const char* RootCode;
};
// The tables of btMaterial, btOperation or btCosts; EFbError for others.
const TClassKindTables& ClassKindTables(TBaseTable kind);

// The 12 codes no class group may take (compared exactly).
inline constexpr std::array<const char*, 12> ReservedClassCodes = {"GM",  "M",  "GO",  "O",  "GS",  "S",
                                                                   "GTM", "TM", "GTO", "TO", "GTS", "TS"};
bool IsReservedClassCode(const std::string& code);

class TFrmClasses {
public:
  // Opens the groups and the classes of the focused group in mdm.tr2
  // (started when needed). chooser: the window picks a class. With a
  // transaction of the caller (a card's, under its own save point) the
  // window works inside it under the save point "SavePointClasses" instead:
  // closing releases the save point (OK) or rolls back to it, and commits
  // nothing, so that the caller decides what is kept.
  TFrmClasses(Tmdm& mdm, TBaseTable typeClass, bool chooser = false, orv::TFbTransaction* t = nullptr);

  TBaseTable CurrentTypeClass() const { return FTypeClass; }
  // btGroupClassMaterial, btGroupClassOperation or btGroupClassCosts.
  TBaseTable TypeGroup() const;
  const TClassKindTables& Tables() const { return FTables; }
  std::string Caption() const { return FTables.Caption; }
  bool Chooser() const { return FChooser; }

  // ID_GR, NAME_GROUP, LABEL_CLASS, CUR_NUM_REC, ENTRY and the shown text
  // CODE_GROF; a tree by ENTRY.
  TBaseDataSet& Groups() { return FGroups; }
  // ID, ID_GR, NAME_CLASS, CUR_NUM_REC, LABEL_CLASS and the code ABBV of
  // the focused group's subtree, by CUR_NUM_REC.
  TBaseDataSet& Classes() { return FClasses; }
  int32_t FocusedGroup() const;

  // Enabling of the commands.
  bool CanRenameGroup() const { return FocusedGroup() > 1; }
  bool CanAddClass() const { return FocusedGroup() > 1; }
  bool HasClasses() const { return !FClasses.IsEmpty(); }

  // The commands; each answers true when it changed something.
  bool AddGroup();
  bool RenameGroup();
  bool DeleteGroup();
  bool AddClass();
  bool EditClass();
  bool DeleteClass();

  // Closes the window's work: OK commits (retaining), else rolls back
  // (retaining). Done once; the destructor rolls back when it was not.
  void Close(bool ok);
  ~TFrmClasses();
  TFrmClasses(const TFrmClasses&) = delete;
  TFrmClasses& operator=(const TFrmClasses&) = delete;

  // Editing mode: true when closed with OK (the changes committed).
  static bool ShowForm(Tmdm& mdm, TBaseTable typeClass);
  // Chooser mode: true when closed with OK while a class was shown; idClass
  // and abbv are the focused class's id and code.
  static bool GetABBV(Tmdm& mdm, TBaseTable typeClass, int32_t& idClass, std::string& abbv,
                      orv::TFbTransaction* t = nullptr);

private:
  bool ClassNameShown(const std::string& name) const;
  Tmdm& FMdm;
  orv::TFbTransaction& FTr;
  bool FOuter;
  TBaseTable FTypeClass;
  const TClassKindTables& FTables;
  bool FChooser;
  bool FClosed = false;
  TBaseDataSet FGroups;
  TBaseDataSet FClasses;
};

// "Группа классов": the name and the code of one class group.
class TFrmCardGrClass {
public:
  enum class TCloseResult { Ok, Cancel, StayOpen };
  static constexpr int32_t CodeMaxLength = 5;
  static constexpr const char* HintText =
      "Код должен содержать только заглавные символы латинского языка. Код не должен содержать следующие "
      "сочетания: GM, M, GO, O, GS, S, GTM, TM, GTO, TO, GTS, TS.";

  // The code's test reads in t (mdm.tr2 without one).
  TFrmCardGrClass(Tmdm& mdm, std::string name, std::string code, bool rename, orv::TFbTransaction* t = nullptr);

  const std::string& Name() const { return FName; }
  void SetName(std::string s) { FName = std::move(s); }
  const std::string& Code() const { return FCode; }
  // At most CodeMaxLength characters are kept.
  void SetCode(std::string s);
  bool Rename() const { return FBolRename; }
  // Leaving a field trims it.
  void LeaveName();
  void LeaveCode();
  // The code field takes "A" to "Z", backspace and Enter; others give 0.
  static char32_t FilterCodeKey(char32_t key);
  // The close test of every close but Cancel: an empty name cancels; an
  // empty code ("Введите код обозначения группы класса") or a code that is
  // taken or reserved ("Введенный код обозначения уже существует") keeps
  // the card open with the focus on the code; a rename with the code
  // unchanged closes without the test.
  TCloseResult CloseQuery();
  bool FocusOnCode() const { return FFocusCode; }
  bool ClosedOk() const { return FClosedOk; }

  // True when closed with OK and the name or the code changed; both are
  // written back then.
  static bool ShowForm(Tmdm& mdm, std::string& name, std::string& code, bool rename, orv::TFbTransaction* t = nullptr);

private:
  Tmdm& FMdm;
  orv::TFbTransaction& FTr;
  std::string FName, FCode, FGroupName, FCodeName;
  bool FBolRename;
  bool FFocusCode = false;
  bool FClosedOk = false;
};

} // namespace stoverk
