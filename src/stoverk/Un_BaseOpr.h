// "База операций": the state and the commands of the operations base
// window: the tree of operation groups (operations with a material under
// root 1, with the product under root 2), the operations of the focused
// group, the attendant panes of the focused group or operation with their
// copy buffer, the settings kept in "BaseSettings.xml"
// ("Table_Operation"), the read-only mode and the notice of other users'
// changes. The rules are those of the materials window (Un_BaseMat.h): a
// lock before a change, the change event after it, the loop check after
// moves and pastes, a new operation made in the card's transaction under
// the save point "SavePointCardOper".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_BaseWindowCommon.h"
#include "stoverk/Un_CardOperation.h"
#include "stoverk/Un_ClassDel.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {

class TBaseOption;

inline constexpr const char* SavePointCardOper = "SavePointCardOper";

// The operation card is shown through TModalForm<TVarCallCardOperation>
// (Un_CardOperation); true when it closed with a change. UpdateNorm: the
// card asks that the new output norm go to every attendant row of the
// operation.

// A pick of a price class (CLASS_PRICE_OPER) or a series-coefficient group
// (GROUP_COEF_SERIA) for a group-wide assignment (shown through
// TModalForm<TOperationValuePick>); true with Id chosen.
struct TOperationValuePick {
  enum TKind { PriceClass, SeriesGroup } Kind = PriceClass;
  int32_t Id = 0;
  Tmdm* Mdm = nullptr; // the connection the chooser reads
};

struct TBaseOprSettings : TAttendWindowSettings {
  std::map<std::string, int32_t> OperationColumns;
  // Every value is written (so a sort on the first column comes back); the
  // other elements of the file are kept.
  void Load(const std::string& fileName);
  void Save(const std::string& fileName) const;
};

class TFrmBaseOpr : public TAttendWindowCore {
public:
  static constexpr const char* Caption = "База операций";
  static const std::vector<std::string>& OperationColumnFields();

  TFrmBaseOpr(Tmdm& mdm, TBaseOption& options, Tdm* dm = nullptr);
  ~TFrmBaseOpr() override;

  // Groups(): ID_GRO, NAME_GROUP, ENTRY, TYPE_GROUP.
  TBaseDataSet& Operations() { return FItems; }
  int32_t FocusedOperation() const { return FocusedItem(); }
  bool CanAddOperation() const { return FocusedGroup() > 2; }

  TBaseOprSettings& Settings() { return FSettings; }
  void LoadSettings();
  void SaveSettings();
  std::string StaticText() const override;

  void SetViewRecord(bool subgroups);
  void SetSortSubGroup(bool keep) { FSettings.SortSubGroup = keep; }
  void SetSort(int32_t column, int32_t order);
  void ApplyFilter() override;
  void GroupChanged() override;
  std::vector<std::string> OperationInfo();

  bool AddGroup();
  bool EditGroup();
  bool MoveGroup();
  bool SetGroupSeries();
  bool ClearGroupSeries();
  bool SetGroupPriceClass();
  bool PasteToGroup() override;
  bool AddOperation();
  bool CopyOperation();
  bool EditOperation();
  bool DeleteOperations();
  bool MoveOperations();
  bool PasteToOperations();
  // "Параметры с модели" (no refresh), "Стоимости нормо-часа" (a change
  // refreshes the operations and is posted), "Группы коэффициентов
  // серийности" (a change refreshes the operations).
  bool ShowModelParams();
  bool ShowHourPrices();
  bool ShowSeriesGroups();

private:
  void BuildOperationsQuery();
  std::unique_ptr<TBaseOperation> ReadOperation(int32_t row) const;
  void WriteOperation(int32_t row, const TBaseOperation& o);
  int32_t NewPlaceholder(int32_t group);
  bool RunCard(TBaseOperation& o, bool rename, bool* updateNorm = nullptr);
  bool GroupWide(TOperationValuePick::TKind kind);

  TBaseOprSettings FSettings;
};

} // namespace stoverk
