// The work of the estimate window ("Расчет стоимости"), without the window:
// the library-wide lists and data modules, the preparation of a run, the
// three modes (the host's model, saved estimate files, the products of a
// project), the completion of estimates, the priced-model call, the rows
// of the file grid, and the window's commands that need no other window.
//
// The lists (estimates, material correspondences, projects, user tools)
// and the data modules live for one window, or after a priced-model call
// until the release. Position 0 of the estimates list is the combined
// estimate of the loaded files; positions 1 onward one estimate per file.
// In model mode only position 0 is used.
//
// Messages go through the message service, translated; with messages off
// (the priced-model call) nothing is asked or shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "estimate/CreateProject.h"
#include "estimate/Un_ComputeParam.h"
#include "estimate/Un_DMEst.h"
#include "estimate/Un_EstLookups.h"
#include "estimate/Un_EstSettings.h"
#include "estimate/Un_TasksUser.h"
#include "estimate/Un_TypeEstimateData.h"
#include "estimate/Un_TypeIntfEst.h"
#include "stoverk/Un_MainDM.h"

namespace estimate {

enum class TModeEstimate : uint8_t { meEstimate, meFileEstimate, meFileProject };

// One row of the file grid.
struct TEstimateGridRow {
  int32_t ID = 0; // the estimate's position in the list
  std::string FileName;
  int32_t Count = 0;
  double SumPrice = 0; // rounded to the price digits
};

class TEstimates {
public:
  TEstimates();
  ~TEstimates();
  TEstimates(const TEstimates&) = delete;
  TEstimates& operator=(const TEstimates&) = delete;

  TOptionEstimate& Options() { return FOptions; }
  stoverk::Tmdm* Mdm() const { return FMdm.get(); }
  TdmEst* DmEst() const { return FDmEst.get(); }
  TListEstimate* ListEstimate() const { return FList.get(); }
  TListMaterCorresp* ListMatCor() const { return FListMatCor.get(); }
  TListProjects* ListProjects() const { return FListProjects.get(); }
  TListTasksUser* Tasks() const { return FTasks.get(); }
  // The settings folder + "EstimateSettings.xml".
  const std::string& SettingsFile() const { return FSettingsFile; }
  std::string CorrespFile() const;

  // ---- the run ----
  // The data modules when absent; the connection settings (language,
  // settings folder, handle, "BaseSettings.xml"); the estimate settings
  // file and its options, with the host service's sheet maker and folders.
  void Prepare(const TVariableRunEst& run);
  // Connects the base (its messages shown by the connection).
  bool ConnectBase();
  void FreeDataModules();
  // The lists as the window's creation makes them, and their freeing.
  void CreateLists();
  void FreeLists();
  bool ListsCreated() const { return FList != nullptr; }
  // The release of the timer: the lists, then the data modules.
  void Release();
  // The window's start: the model stream, project file and host service
  // of the run record; model mode.
  void BeginWindow(const TVariableRunEst& run);
  void EndWindow();

  // The total of the run record's model without a window; 0 without a
  // base.
  double GetPriceModel3D(TVariableRunEst& run);

  // ---- modes ----
  TModeEstimate Mode() const { return FMode; }
  // Model mode's start (the estimates cleared, the model loaded).
  void StartModelMode();
  // The model stream into the current estimate, completed; the stream
  // rewound. False when there is none or it cannot be read. With reuse a
  // memory stream of the same bytes as the last one loaded with reuse is
  // not read, built and drilled again: the model kept from then is walked.
  bool LoadModelStream(bool messages, bool reuse = false);
  void CompleteEstimates(bool messages);
  // "Открыть файл сметы" with the files chosen.
  void OpenEstimateFiles(const std::vector<std::string>& files);
  bool LoadEstimateFile(const std::string& fileName, int32_t count);
  // The run's project file (the window's project message).
  void StartProjectMode();
  // "Открыть проект": the host's project dialog; false when cancelled or
  // without a host service.
  bool OpenProject();
  void LoadProject();
  bool LoadProjectItem(const TItemProject& item);

  // ---- what the window shows ----
  TEstimate* Current() const { return FList ? FList->EstimateCurrent() : nullptr; }
  std::vector<TEstimateGridRow> GridRows() const;
  bool HasRows() const;
  // Whether the combined estimate is shown (else the focused file's).
  bool ViewAll() const { return FModeViewEst; }
  // "Смета текущего файла" (the row's estimate) and "Общая смета
  // загруженных файлов".
  void ShowFileEstimate(int32_t row);
  void ShowAllEstimate();
  // Moving the focus in the grid.
  void FocusRow(int32_t row);
  // "Пересчитать смету" is enabled.
  bool CanRecalcEstimates() const;
  bool CountEditable() const { return FMode == TModeEstimate::meEstimate; }
  double Rounded(double value) const;
  // The change of the base was heard and no recalculation followed.
  bool BaseChanged() const { return FBaseChanged; }
  const std::string& SaveEst() const { return FSaveEst; }
  orv::TStream* Model3D() const { return FModel3D; }
  const std::string& ProjectFileName() const { return FProjectFileName; }
  void SetProjectFileName(const std::string& v) { FProjectFileName = v; }

  // What the window does on a change of the state it shows, and on the
  // base change notice.
  std::function<void()> OnRefresh;
  std::function<void()> OnBaseChanged;
  // The correspondence window (none: the unknown materials stay).
  TMaterCorrespChooser CorrespChooser;

  // ---- commands ----
  // Header edits (tags 1 to 4): the trimmed text into the current estimate.
  void SetHeaderText(int32_t tag, const std::string& text);
  // The order count edit on exit; the text it then shows.
  std::string SetOrderCountText(const std::string& text);
  // The series coefficient: "Ручное задание" or the automatic one, and the
  // edit on exit (the text it then shows).
  bool HandCoef() const { return FHandCoef; }
  void SetHandCoefMode(bool hand);
  const std::string& CoefText() const { return FCoefText; }
  std::string SetCoefText(const std::string& text);
  // "Пересчитать смету".
  void RecalcEstimates();
  // A count edited in the grid: whole numbers above 0 only; false (the old
  // count stays) otherwise.
  bool SetFileCount(int32_t row, const std::string& text);
  // "Удалить файл" / "Удалить все файлы", after their questions.
  bool DeleteFile(int32_t row);
  bool DeleteAllFiles();
  // Toolbar tags 1 and 3, after their questions.
  bool NullingHandCount();
  bool ClearCurrentData();
  // Toolbar tag 4: the ".est" file of the current estimate.
  void SaveEstimateAs(const std::string& fileName) const;
  // "Записать смету в модель": the text kept for the host.
  void WriteEstimateToModel();
  // The close box or "Отмена": false when the user keeps the window.
  bool CanCancel() const;
  // "Пересчитать стоимость", after its question.
  bool RecalculateAfterBaseChange();
  // "Экспорт в XML".
  void ExportOrderXml(const std::string& fileName) const;
  // "Сохранить таблицы материалов смет загруженных файлов": one landscape
  // sheet of the host with the materials table of every loaded file (a
  // table that holds nothing deleted again), drawn. False without the
  // host's sheet maker.
  bool HasSheetMaker() const;
  bool SaveMaterialTablesOfFiles();
  // A price table window closed: the current estimate computed again
  // after a change, else the rounding modes applied again; the combined
  // estimate recomputed in file and project modes unless it is shown.
  void PriceTableClosed(bool changed);
  // The options confirmed: tasks saved, rounding and comments re-applied.
  void OptionsChanged();
  // The base change notice (no effect without a window).
  void EventUpdateEstimate();
  bool WindowOpen() const { return FWindowOpen; }

private:
  // A model read, built and drilled, with the bytes it was read from.
  struct TLoadedModel;
  bool LoadModelInto(orv::TStream& stream, TEstimate& est, bool messages, bool reuse = false);
  void LoadBaseData();
  void RefreshView();
  void ApplyCoefToFiles();

  TOptionEstimate FOptions;
  std::unique_ptr<stoverk::Tmdm> FMdm;
  std::unique_ptr<TdmEst> FDmEst;
  std::unique_ptr<TEstimateLookups> FLookups;
  std::unique_ptr<TListEstimate> FList;
  std::unique_ptr<TListMaterCorresp> FListMatCor;
  std::unique_ptr<TListProjects> FListProjects;
  std::unique_ptr<TListTasksUser> FTasks;
  std::string FSettingsFile;

  orv::TStream* FModel3D = nullptr;
  // The model of the last priced-model call; freed with the data modules.
  std::unique_ptr<TLoadedModel> FPricedModel;
  std::string FProjectFileName;
  std::string FSaveEst;
  TModeEstimate FMode = TModeEstimate::meEstimate;
  bool FModeViewEst = true;
  bool FHandCoef = true;
  std::string FCoefText = "1";
  bool FBaseChanged = false;
  bool FWindowOpen = false;
  int32_t FFocusedRow = 0;
  orv::TIntf<orv::IOrvelEstimateInterface> FOrvelMaker;
};

// The library-wide estimate work (created on first use).
TEstimates& Estimates();

} // namespace estimate
