// The settings pages of the drawing-creation dialog without their windows:
// every control of "Чертеж", "Сборочный чертеж" and "Спецификация" as a
// value (a check, an item index or a text), its enabling rules and how it
// maps onto the active settings set. The window builds one widget a row of
// PageControls() and shows the values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drawings/Drawings.MainDialog.Frames.h"
#include "drawings/Drawings.MainDialog.h"

namespace orv {

class TAlignModelsPanel;

enum TPageControlKind : uint8_t {
  pckCheck,    // a check box (or a toggle button of the view group)
  pckChoice,   // a radio group: the item index
  pckLineType, // an owner-drawn list of line types: the item index
  pckEdit,     // a text
};

// The key filters of the number edits.
enum TPageKeyFilter : uint8_t { pkfNone, pkfDigits, pkfDigitsOneSeparator, pkfDigitsSeparator };

// The controls, page by page in the order of the tables.
enum TPageCtl : int32_t {
  // "Общие"
  pcAutoMstb,
  pcMstb,
  // "Чертеж"
  pcSecondView,
  pcFirstViewMirror,
  pcAllowRotate,
  pcContourBlank,
  pcContourLineType,
  pcPanelBentTopView,
  pcTexturDirection,
  // "Размеры"
  pcGabaritSize,
  pcDrawFastSizes,
  pcFastSizeType,
  pcFastImmediate,
  pcFastOtKromki,
  pcAutoArrange,
  pcHoleGroup,
  pcHelpSize,
  pcHelpStar,
  // "Отверстия"
  pcHolesFRG,
  pcHolesFRGTable,
  pcHoleDeleteDuplicates,
  pcHoleSpecznaks,
  pcCountSym,
  pcAxisLength,
  pcHolesInfo,
  pcHoleAxis,
  // "Размеры до отверстий"
  pcDrawUnChecked,
  // "Таблица отверстий"
  pcTableHoles,
  pcTableHolesGroup,
  pcTableHolesNumbers,
  pcTableHolesSort,
  // "Пазы"
  pcCutsSpecznak,
  pcCutsFragments,
  pcCutsView,
  // "Облицовка"
  pcButtsDrawType,
  pcButtsLineType,
  pcPlasticsTable,
  // "Таблицы операций"
  pcTableOper,
  pcTableOperTextSize,
  // "Второй лист"
  pcNextHolesFRG,
  pcNextTableHoles,
  pcNextCuts,
  pcNextButts,
  pcNextTableOper,
  pcNextPlastics,
  pcNextPanelBent,
  // "Сборочный чертеж"
  pcAsmCreate,
  pcAsmForAll,
  pcViewFront,
  pcViewBack,
  pcViewLeft,
  pcViewRight,
  pcViewTop,
  pcViewBottom,
  pcViewStandart,
  // "Спецификация" / "Главная"
  pcFfLDW,
  pcFfTXT,
  pcFfDBF,
  pcFfGOST,
  pcAddGOSTMater,
  pcFfXML,
  pcFfXLS,
  pcXLSOneSheet,
  pcManyFile,
  pcForAssembly,
  pcForFastener,
  pcTablesInBlocks,
  pcForAsmFast,
  pcSplitMaterial,
  // "Сортировка"
  pcSortType,
  pcSortAssembly,
  // "Слои и блоки"
  pcModelBlocks,
  pcHierarchyBlock,
  pcSeparatorBlocks,
  // "Дополнительно"
  pcPlasticRotate,
  PageCtlCount
};

struct TPageControlInfo {
  TPageCtl Id;
  const char* Page;    // the inner page (or outer page) caption
  const char* Caption; // the control's caption
  TPageControlKind Kind;
  std::vector<const char*> Items; // of a choice
  TPageKeyFilter Filter = pkfNone;
  int32_t MaxLength = 0;
};
const std::vector<TPageControlInfo>& PageControls();

// The captioned groups of the pages: the controls First..Last (in the
// order of the tables) sit in one group box.
struct TPageGroupInfo {
  TPageCtl First, Last;
  const char* Caption;
};
const std::vector<TPageGroupInfo>& PageGroups();

// The line types a line-type list offers: item i draws and stores type i + 1.
constexpr int32_t PageLineTypeCount = 9;

struct TPageValue {
  bool Checked = false;
  int32_t Index = 0;
  std::string Text;
  bool Enabled = true;
};

class TDrawingsPages : public IDrawingsMainPages {
public:
  // The dialog's working copy of the panel-sheet layouts (not owned).
  explicit TDrawingsPages(TAlignModelsPanel& alignModels) : FAlignModels(alignModels) {}

  TPageValue& Value(TPageCtl id) { return FValues.at(size_t(id)); }
  const TPageValue& Value(TPageCtl id) const { return FValues.at(size_t(id)); }
  // The user's edits: a check box or toggle, a choice, a text. Each runs
  // the control's rules.
  void SetChecked(TPageCtl id, bool value);
  void SetIndex(TPageCtl id, int32_t value);
  void SetText(TPageCtl id, const std::string& value);
  // The "Настройка" button of the scale group and the scale label's state.
  bool MstbSetupEnabled() const { return FMstbSetupEnabled; }
  // The base picture's resource ("DrawingBase1".."DrawingBase8").
  const std::string& BasePicture() const { return FBasePicture; }
  TBaseType Base() const { return FBase; }
  // The hints composed from the specification path (description, path).
  void SetSpecifPath(const std::string& description, const std::string& path);
  std::string Hint(TPageCtl id) const;

  void LoadDrawingPages(TCreateDrawingsParamsSet& set) override;
  void LoadAssemblyPage(TCreateDrawingsParamsSet& set) override;
  void LoadSpecifPages(TCreateDrawingsParamsSet& set) override;
  void LoadBasePicture(TCreateDrawingsParamsSet& set) override;
  void SaveDrawingPages(TCreateDrawingsParamsSet& set, bool& canClose) override;
  void SaveAssemblyPage(TCreateDrawingsParamsSet& set) override;
  void SaveSpecifPages(TCreateDrawingsParamsSet& set) override;
  void SetScaleControlsEnabled(bool enabled) override;
  void SetAssemblySelectedEnabled(bool enabled) override;
  void FillModelList(IDrawingsMainMaker& maker) override;

  // The maker whose lists the frames show (not owned; may be nil).
  void SetMaker(IDrawingsMainMaker* maker) { FMaker = maker; }
  // The frames: "Сборочный чертеж", "Размеры до отверстий" and the two
  // "Видимость облицовки".
  TModelViewParamsModel& ModelView() { return FModelView; }
  TFastHolesVisibleModel& FastHoles() { return FFastHoles; }
  TButtsVisibleModel& ButtsDrawing() { return FButtsDrawing; }
  TButtsVisibleModel& ButtsSpecif() { return FButtsSpecif; }
  TBlockSpecificModel& Blocks() { return FBlocks; }

  // Called after the rules changed values or enabling.
  std::function<void()> OnChanged;

private:
  void Check(TPageCtl id, bool v) { Value(id).Checked = v; }
  void Choose(TPageCtl id, int32_t ordinal);
  void ApplyAutoMstbRule();
  void ApplyContourBlankRule();
  void ApplyFastSizesRule();
  void ApplyRules(TPageCtl id);
  void Changed() {
    if (OnChanged) OnChanged();
  }

  TAlignModelsPanel& FAlignModels;
  IDrawingsMainMaker* FMaker = nullptr;
  TModelViewParamsModel FModelView;
  TFastHolesVisibleModel FFastHoles;
  TButtsVisibleModel FButtsDrawing, FButtsSpecif;
  TBlockSpecificModel FBlocks;
  void ApplyBlocksRule();
  bool FHasFastHoles = false, FHasButtsDrawing = false, FHasButtsSpecif = false;
  std::array<TPageValue, PageCtlCount> FValues{};
  bool FScaleEnabled = true;
  bool FMstbSetupEnabled = false;
  std::string FBasePicture;
  TBaseType FBase = btBackBottomLeft;
  std::string FPathDescription, FPath;
  // Stored values the lists cannot show, kept until another item is chosen.
  TFirstViewMirror FStoredFirstViewMirror = fvmNone;
  bool FFirstViewMirrorChosen = false;
  TSpecifSortType FStoredSortAssembly = sstNone;
  bool FSortAssemblyChosen = false;
};

} // namespace orv
