// The drawing-creation dialog ("Создание чертежей и таблиц") without its
// window: the order data, the title block, the name templates, the named
// settings sets and the closing rules. The window (drawings/forms/
// OrvDrawingsMain) shows this state and forwards the user's actions here;
// the settings pages, the small dialogs and the layout designer are reached
// through the interfaces below, each with a plain stand-in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"

namespace orv {

class TAlignModelsPanel;
class TButtList;
class TDrawingMaterialList;
class TFastenerList;
class TModel3D;
struct TBlockSpecNode;

// What the dialog needs of the drawing maker that opens it.
class IDrawingsMainMaker {
public:
  virtual ~IDrawingsMainMaker() = default;
  // The estimate data text of the model's document and its replacement.
  virtual std::string EstimateData() const = 0;
  virtual void SetEstimateData(const std::string& text) = 0;
  // The article of the run (order, product, product code).
  virtual TDrawingRunArticle& FurnInfo() = 0;
  // The materials of the model with their drawing and specification flags.
  virtual TDrawingMaterialList& Materials() = 0;
  // Points the maker's fastener and edge-band filters at the set.
  virtual void SetActiveParams(TCreateDrawingsParamsSet* set) = 0;
  // Marks every edge band of the drawing and specification lists.
  virtual void CheckAllButts() = 0;
  // The lists the pages' frames show (nil: the frame stays empty).
  virtual TFastenerList* Fasteners() { return nullptr; }
  virtual TButtList* ButtsDrawing() { return nullptr; }
  virtual TButtList* ButtsSpecif() { return nullptr; }
  // The model whose blocks and layers get specifications of their own, and
  // where the block tree hands them on OK.
  virtual const TModel3D* Model() { return nullptr; }
  virtual void SetBlockModels(std::vector<TBlockSpecNode> blocks) { (void)blocks; }
  // The materials' flags kept in the document's article data: read before
  // the output-type dialog, stored after its OK.
  virtual void LoadParams() {}
  virtual void SaveParams() {}
};

// The settings pages "Чертеж", "Сборочный чертеж" and "Спецификация".
class IDrawingsMainPages {
public:
  virtual ~IDrawingsMainPages() = default;
  virtual void LoadDrawingPages(TCreateDrawingsParamsSet& set) = 0;
  virtual void LoadAssemblyPage(TCreateDrawingsParamsSet& set) = 0;
  virtual void LoadSpecifPages(TCreateDrawingsParamsSet& set) = 0;
  virtual void LoadBasePicture(TCreateDrawingsParamsSet& set) = 0;
  // canClose is cleared when the pages refuse the values (blank contour).
  virtual void SaveDrawingPages(TCreateDrawingsParamsSet& set, bool& canClose) = 0;
  virtual void SaveAssemblyPage(TCreateDrawingsParamsSet& set) = 0;
  virtual void SaveSpecifPages(TCreateDrawingsParamsSet& set) = 0;
  // The scale controls of "Общие"; enabling them runs the automatic-scale
  // rule again.
  virtual void SetScaleControlsEnabled(bool enabled) = 0;
  // The assembly-drawing choice of selected panels.
  virtual void SetAssemblySelectedEnabled(bool enabled) = 0;
  // The block tree of "Слои и блоки" hands its blocks to the maker.
  virtual void FillModelList(IDrawingsMainMaker& maker) = 0;
};

// Pages that show nothing: they keep only what they were told.
class TDrawingsMainPagesStandIn : public IDrawingsMainPages {
public:
  void LoadDrawingPages(TCreateDrawingsParamsSet&) override { ++Loads; }
  void LoadAssemblyPage(TCreateDrawingsParamsSet&) override {}
  void LoadSpecifPages(TCreateDrawingsParamsSet&) override {}
  void LoadBasePicture(TCreateDrawingsParamsSet&) override {}
  void SaveDrawingPages(TCreateDrawingsParamsSet&, bool&) override { ++Saves; }
  void SaveAssemblyPage(TCreateDrawingsParamsSet&) override {}
  void SaveSpecifPages(TCreateDrawingsParamsSet&) override {}
  void SetScaleControlsEnabled(bool enabled) override { ScaleControlsEnabled = enabled; }
  void SetAssemblySelectedEnabled(bool enabled) override { AssemblySelectedEnabled = enabled; }
  void FillModelList(IDrawingsMainMaker&) override {}

  int32_t Loads = 0, Saves = 0;
  bool ScaleControlsEnabled = false;
  bool AssemblySelectedEnabled = false;
};

// The small dialogs the main dialog opens.
class IDrawingsSmallDialogs {
public:
  virtual ~IDrawingsSmallDialogs() = default;
  // Which materials get drawings and specification rows; false: cancelled.
  virtual bool ShowOutputInfo(IDrawingsMainMaker& maker) = 0;
  // The title-block signatures; developer in and out. False: cancelled.
  virtual bool ShowShtampOptions(TCrDrawingShtamp& shtamp, std::string& developer) = 0;
  // The user title block's fragment and zone.
  virtual bool ShowUserShtamp(TCrDrawingShtamp& shtamp) = 0;
};

// The output-type dialog accepts; the others change nothing.
class TDrawingsSmallDialogsStandIn : public IDrawingsSmallDialogs {
public:
  bool ShowOutputInfo(IDrawingsMainMaker&) override { return true; }
  bool ShowShtampOptions(TCrDrawingShtamp&, std::string&) override { return false; }
  bool ShowUserShtamp(TCrDrawingShtamp&) override { return false; }
};

// The drawing layout designer over the panel-sheet layouts.
class IDrawingLayoutDesigner {
public:
  virtual ~IDrawingLayoutDesigner() = default;
  virtual bool ShowEditorList(TAlignModelsPanel& models) = 0;
};

class TDrawingLayoutDesignerStandIn : public IDrawingLayoutDesigner {
public:
  bool ShowEditorList(TAlignModelsPanel&) override { return false; }
};

// The radio buttons of "Штамп" in order.
constexpr int32_t DrawingsMainShtampCount = 4;
// The name-template rows.
enum TDrawingsTemplateRow : int32_t { trDrawing, trSpecif, trAssembly, trStamp, trLibrary };
constexpr int32_t DrawingsTemplateRowCount = 5;
constexpr int32_t DrawingsMainHelpTopic = 521;
// The longest estimate data text read; a longer one counts as unreadable.
constexpr size_t MaxEstimateDataSize = 16u << 20;

// The estimate data text's node, as the dialog reads and writes it.
// A text that does not parse (or is too long) gives an empty node.
struct TEstimateOrder {
  // "OrderCount" of the child "Order"; def without it.
  static int32_t ReadOrderCount(const std::string& estimateData, int32_t def = 1);
  // The node renamed "Estimate" with "Order" holding "OrderName" and
  // "OrderCount"; the other contents kept.
  static std::string WriteOrder(const std::string& estimateData, const std::string& orderName, int32_t orderCount);
};

// The text and caret after a placeholder replaced the selection (or went
// in at the caret). Positions count characters, not bytes.
struct TTemplateEdit {
  std::string Text;
  int32_t Caret = 0;
};
TTemplateEdit InsertPlaceholder(const std::string& text, int32_t selStart, int32_t selLength,
                                const std::string& placeholder);

class TDrawingsMain {
public:
  // What a file dialog for ".pdrw" files is asked; true with the path.
  using TFileChooser = std::function<bool(std::string& fileName)>;

  // The creation steps that are no window's: the set list and caption, the
  // selection rule of "Создавать чертежи" (enabled only while the settings'
  // MakeForSelected says the model has a selection) and the loading of the
  // controls.
  // alignModels: the panel-sheet layouts' working copy when the window
  // keeps it; nil makes one of the dialog's own.
  TDrawingsMain(IDrawingsMainMaker& maker, IDrawingsMainPages& pages, IDrawingsSmallDialogs& dialogs,
                TAlignModelsPanel* alignModels = nullptr);
  ~TDrawingsMain();
  TDrawingsMain(const TDrawingsMain&) = delete;
  TDrawingsMain& operator=(const TDrawingsMain&) = delete;

  // Called after every change of the state the window shows.
  std::function<void()> OnChanged;
  // The save and open dialogs of settings files.
  TFileChooser ChooseSaveFile, ChooseOpenFile;

  static std::string FileDialogTitle();  // "Введите имя файла настроек", translated
  static std::string FileDialogFilter(); // "Файлы настроек выпуска чертежей(*.pdrw)|*.pdrw"

  TAlignModelsPanel& AlignModelsPanel() { return *FAlignModels; }
  bool CanCloseForm() const { return FCanCloseForm; }
  const std::string& Caption() const { return FCaption; }

  // The header.
  std::string Zakaz, Izdelie, KodIzd;
  int32_t CopyCount = 1; // 1..10000
  bool SaveToLibrary = false;

  // The title block.
  TShtampType ShtampType() const { return FShtampType; }
  void SetShtampType(TShtampType value);
  bool WriteToGabarits() const { return FWriteToGabarits; }
  void SetWriteToGabarits(bool value);
  std::string Developer;
  bool WriteToGabaritsEnabled() const { return FShtampType == shtUser; }
  bool OpenFormatEnabled() const { return FShtampType == shtUser; }
  bool DeveloperEnabled() const { return FShtampType != shtNone; }
  bool ShtampFieldsEnabled() const { return FShtampType == shtA4; }
  bool ScaleControlsEnabled() const;
  // The tails of the hints of "Мебельный штамп" and "Пользовательский
  // формат" (after their design hints).
  std::string MebShtampHintTail() const;
  std::string UserShtampHintTail() const;
  // "Открыть формат" and "Настройка полей штампа".
  void OpenUserShtamp();
  void EditShtampFields();

  // "Создавать чертежи": false "на все панели", true "только на выделенные".
  bool PanelChoiceEnabled() const { return FMakeForSelected; }
  bool OnlySelected() const { return FOnlySelected; }
  void SetOnlySelected(bool value);

  // The name templates and their previews.
  const std::string& Template(int32_t row) const { return FTemplates.at(size_t(row)); }
  void SetTemplate(int32_t row, const std::string& value);
  std::string Preview(int32_t row) const;
  // The template menu: captions with their previews; its items' templates.
  static const std::array<const char*, 5>& TemplateItems();
  static std::vector<std::string> TemplateMenuCaptions();
  static const std::array<const char*, 5>& PlaceholderItems();
  static std::vector<std::string> PlaceholderMenuCaptions();
  void ChooseTemplate(int32_t row, int32_t item);
  // Returns the caret after the placeholder.
  int32_t InsertPlaceholder(int32_t row, int32_t selStart, int32_t selLength, int32_t item);

  // The sets of settings.
  const std::vector<std::string>& SetNames() const { return FSetNames; }
  int32_t SetIndex() const { return FSetIndex; }
  void ChooseSet(int32_t index);
  void AddSet();
  void DeleteSet();
  void RenameSet();
  void SaveSet();
  void LoadSet();

  // "ОК": the verdict in CanCloseForm; FocusProduct is set when the product
  // edit is to get the focus.
  void PressOk();
  bool FocusProduct = false;
  // Every attempt to close: true when the dialog may close.
  bool CloseQuery(bool modalResultOk);

  void LoadControls();
  void SaveControls(bool& canClose);

private:
  TCreateDrawingsParamsSet& Active();
  void FillSetList();
  void ApplyShtampRule();
  void Rebind();
  bool CheckNewName(const std::string& name, bool& duplicate) const;
  void Changed();

  IDrawingsMainMaker& FMaker;
  IDrawingsMainPages& FPages;
  IDrawingsSmallDialogs& FDialogs;
  std::unique_ptr<TAlignModelsPanel> FOwnAlignModels;
  TAlignModelsPanel* FAlignModels;
  bool FCanCloseForm = true;
  bool FMakeForSelected = false;
  bool FOnlySelected = false;
  TShtampType FShtampType = shtNone;
  bool FWriteToGabarits = false;
  std::array<std::string, DrawingsTemplateRowCount> FTemplates;
  std::vector<std::string> FSetNames;
  int32_t FSetIndex = 0;
  std::string FCaption;
};

} // namespace orv

namespace orv {

// The dialog the maker's run opens: true when it was closed with OK. The
// window side registers the real one; without it the run does not start.
using TDrawingsMainRunner = std::function<bool(IDrawingsMainMaker& maker)>;
TDrawingsMainRunner SetDrawingsMainRunner(TDrawingsMainRunner runner);
bool RunDrawingsMain(IDrawingsMainMaker& maker);

} // namespace orv
