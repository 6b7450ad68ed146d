// The drawing maker (TDrawingMaker below; its run in Drawings.Maker.Run.cpp,
// the block specifications and the delivery list in Drawings.Maker.Blocks.cpp)
// and the specification step of a drawing run: the model becomes one table per
// material marked for the specification (parts, then sheet edge-band items
// of the material), an assembly table and a fastener table (or one
// combined table), and every table goes to each output the active
// specification settings choose:
//   ffLDW   specification sheets of the sheet maker: one sheet
//           "<spec name of Спецификации>" holding every table (drawn at the
//           end: a library entry when a library is open, else a window), or
//           with ManyFile one sheet per table, drawn and output at once;
//   ffTXT   "<TXT folder><name>.txt";
//   ffDBF   "<TXT folder><name>.dbf": the material tables in the common
//           file, the assembly and fastener tables each in a file of its
//           own with the assembly fields;
//   ffXLS   one spreadsheet per run "<spec name of Спецификации>.xls";
//   ffGOST  one ".spc" per run "<TXT folder><spec name of
//           Спецификации>.spc" holding every table, then the GOST dialog
//           on it; its sheets are captioned "<caption> Лист_k" and written
//           into the open library (closed afterwards) or kept as windows
//           carrying the sheet maker's drawing record.
// A name is TDrawingCalc::FormatSpecifName("000", text): without ManyFile
// every table is in "Спецификации" (the assembly and fastener tables too
// once a material table was written), with it each table in "Спецификации
// на <material>", "Спецификации на сборки", "Спецификации на крепеж" or
// "Спецификации на крепеж, фурнитуру, сборки". A file written earlier in
// the run is appended to; one written first in the run is started anew.
// Counts are multiplied by the products of the order (below 1: one). In
// the project-specification mode the tables go only onto the current
// sheet, which becomes the result, and no file is written.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/LibManager.h"
#include "drawings/Drawings.MainDialog.h"
#include "drawings/Drawings.Specifications.h"
#include "drawings/core/Drawings.Classes.Holes.h"
#include "drawings/core/Drawings.Params.Xml.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class ILibrary;
class T3DObjectList;
class TButtList;
class TCustomChild3D;
class TDesigner3D;
class TFurnArticle;
class TModel3D;
class TList3D;
class TObject3D;
class TDrawingMaterialList;
class TDrawingObj;
class TDrawingObjects;
class TDrawingMaker;
class TSaveToXLS;
class TCustomChild;
class TCustomDrawing;
class TUndo3D;
class TSpecifObjList;
class THoleDrilling;
struct TPSExportSource;

// A sheet the GOST specification dialog made.
class IGostSheetWindow {
public:
  virtual ~IGostSheetWindow() = default;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& value) = 0;
  // Written as a sheet file, hidden elements included.
  virtual void SaveSheet(const std::string& path) = 0;
  virtual void Close() = 0;
  // The drawing record of the window, then everything shown.
  virtual void KeepDrawingInfo(const TDrawingObj& drawingObj) = 0;
};

// The GOST specification dialog of the drafting commands.
class IGostSpecifDialog {
public:
  virtual ~IGostSpecifDialog() = default;
  // Opened on the ".spc" file (loaded when it exists); the sheets it made
  // when the user confirmed, none when cancelled.
  virtual std::vector<std::shared_ptr<IGostSheetWindow>> Run(const std::string& spcFile) = 0;
};

// The GOST dialog of the maker's specification step, registered by the
// window side; none: no GOST sheets are made. The previous one comes back.
IGostSpecifDialog* SetGostSpecifDialog(IGostSpecifDialog* dialog);
IGostSpecifDialog* GostSpecifDialog();

// What the step works on; the drawing maker fills it for its run.
struct TSpecifRunContext {
  TCustomChild3D* ModelWindow = nullptr;
  // The model whose assemblies and fasteners are listed.
  const T3DObjectList* Model = nullptr;
  TDrawingMaterialList* Materials = nullptr;
  TButtList* ButtsSpecif = nullptr;
  TSheetList* SheetMaker = nullptr;
  ILibrary* Library = nullptr; // the open library, or none
  std::function<void(int32_t percent, const std::string& text)> Progress;
  IGostSpecifDialog* GostDialog = nullptr;
};

enum TSpecifTableKind : uint8_t { stkParts = 0, stkButts = 1, stkAssembly = 2 };

class TDrawingMakerSpecif {
public:
  explicit TDrawingMakerSpecif(TSpecifRunContext& context);
  ~TDrawingMakerSpecif();
  TDrawingMakerSpecif(const TDrawingMakerSpecif&) = delete;
  TDrawingMakerSpecif& operator=(const TDrawingMakerSpecif&) = delete;

  // The step (see the top of this file); an exception of a table reaches
  // the caller after the run's writers and lists are freed.
  void MakeSpecifications(const TDrawingObjects& objects);
  // The sheet the last tables went onto: the run's result.
  TSpecificSheet* CurItem() const { return FCurItem; }
  const TIntf<ISpecificSheet>& CurSheet() const { return FCurSheet; }

  // The name of a text: FormatSpecifName with the number "000".
  static std::string SpecName(const std::string& text);

  void AddTableToSheet(TSpecifTableKind kind, const std::string& name, TSpecificTable& table, TSpecifObjList& list);
  void WriteSpecTxt(TSpecifTableKind kind, const std::string& name, TSpecificTable& table, TSpecifObjList& list);
  void WriteSpecXls(TSpecifTableKind kind, TSpecificTable& table, TSpecifObjList& list);
  void WriteSpecDbf(TSpecifTableKind kind, const std::string& name, TSpecificTable& table, TSpecifObjList& list);
  void WriteSpecGost(TSpecifTableKind kind, TSpecificTable& table, TSpecifObjList& list);
  void MakeGostSheets(const std::string& spcFile);
  // Only with ffXML: the partner export of the model window into
  // "<TXT folder><spec name of Спецификации>.xml".
  void ExportPartnerXml(THoleDrilling* drilling);
  void ExportPartnerXml(const TPSExportSource& source, THoleDrilling* drilling);

private:
  void MaterialTables(const TDrawingObjects& objects);
  void MakeMaterialTable(const std::string& tableName, const std::string& material, TTypeSpecificTable type,
                         TSpecifObjList& list);
  void AssemblyTables();
  void MakeAssemblyTable(const std::string& ownName, const std::string& caption, TSpecifObjList& positioned,
                         TSpecifObjList& other);
  void WriteTable(TSpecifTableKind kind, const std::string& fileName, TSpecificTable& table, TSpecifObjList& list);
  std::unique_ptr<TSpecificTable> NewTable(const std::string& caption, TTypeSpecificTable type) const;
  bool Chosen(TSpecifFileFormat format) const;
  // Whether the path was written before in the run; it counts as written
  // from now on.
  bool Appending(const std::string& path);
  std::string Folder() const;
  bool ProjectMode() const;
  bool ManyFile() const;
  bool ModelBlocks() const;

  TSpecifRunContext& FContext;
  TSpecificSheet* FCurItem = nullptr;
  TIntf<ISpecificSheet> FCurSheet;
  bool FTextAppend = false;
  std::string FGostPath;
  std::set<std::string> FWritten;
  std::unique_ptr<TSaveToXLS> FXls;
};

// One block of the model for the block specifications: the objects of a
// furniture block or layer, its name, its overall size as text and the
// block containing it (none for the root, named after the article).
class TBlockModel {
public:
  TBlockModel(std::string name, TBlockModel* parent);
  ~TBlockModel();
  TBlockModel(const TBlockModel&) = delete;
  TBlockModel& operator=(const TBlockModel&) = delete;

  // The objects (not owned); nil after FreeModel.
  TList3D* Model() const { return FModel.get(); }
  void Add(TObject3D* obj);
  // Every object of the other block (when it has a list).
  void Add(const TBlockModel& block);
  // The translated "%f x %f x %f мм", two decimals with a point whatever
  // the locale.
  void SetBlockSize(double x, double y, double z);
  void FreeModel();
  std::unique_ptr<TBlockModel> MakeCopy() const;
  // The names from the root down to this block joined by SeparatorBlocks
  // of the specification settings, which is kept as Separator.
  std::string GetCaption();

  const std::string& Name() const { return FName; }
  TBlockModel* Parent() const { return FParent; }
  const std::string& Separator() const { return FSeparator; }
  const std::string& BlockSize() const { return FBlockSize; }
  bool Checked() const { return FVisible; }
  void SetChecked(bool value) { FVisible = value; }

private:
  std::unique_ptr<TList3D> FModel;
  std::string FName;
  std::string FBlockSize;
  bool FVisible = true;
  TBlockModel* FParent = nullptr;
  std::string FSeparator = "_";
};

using TBlockModelList = std::vector<std::unique_ptr<TBlockModel>>;

// How the delivery list reads a project's model file into a designer of
// its own; the error of a file that does not read passes on.
using TModelFileReader = std::function<void(const std::string& fileName, TDesigner3D& ds, TFurnArticle& article)>;
// The default reads ".b3d" and XML model documents; nil puts it back.
TModelFileReader SetModelFileReader(TModelFileReader reader);

// What the re-creation dialog works on.
struct TReplaceWindowsData {
  TDrawingObjects* DrawingObjects = nullptr;
  int32_t ModelId = 0;
  bool AssemblyExist = false;
  bool AssemblyReplace = true;
};

// The windows of a drawing run; the forms side fills it. The host itself
// is told through its side interface (DrawingsHost) that a run starts and
// ends, and opens the library of the run (IMainForm::OpenFile). The
// drawing-creation dialog is the one RunDrawingsMain shows.
// The stand-ins answer OK, show nothing and report no cancel.
class IDrawingMakerWindows {
public:
  virtual ~IDrawingMakerWindows() = default;
  // The panels comparison of every kind; false: cancelled.
  virtual bool PanelsCompare(THoleDrilling& drilling, TModel3D* model, TUndo3D* undo) = 0;
  // The re-creation dialog; false: cancelled.
  virtual bool ReplaceWindows(TReplaceWindowsData& data) = 0;
  // The save dialog of the library (kind SBLNDr, no overwrite prompt).
  virtual bool LibraryFileDialog(std::string& fileName) = 0;
  // The progress window of a run into a library; Progress answers whether
  // the user pressed Cancel.
  virtual void ShowProgress(const std::string& caption) = 0;
  virtual bool Progress(const std::string& text, double percent) = 0;
  virtual void FreeProgress() = 0;
  // Disabling, enabling and focusing the host's main window.
  virtual void EnableMainForm(bool enable) = 0;
  virtual void ShowModelWindow(TCustomChild3D* child) = 0;
};

// Nil puts the stand-ins back; the previous one comes back.
IDrawingMakerWindows* SetDrawingMakerWindows(IDrawingMakerWindows* windows);
IDrawingMakerWindows& DrawingMakerWindows();

// A drawing made on a drawing object.
using TDrawingFactory = std::function<std::unique_ptr<TCustomDrawing>(TDrawingObj* drawingObj)>;
// Registers the factory for the objects of the class and its descendants;
// a later registration of a class comes before the earlier ones, until it
// is unregistered (the latest registration of the class goes). The
// registry starts with the kinds of this library: panels, spheres and the
// custom bodies (extrusions, rotation and trajectory bodies, pyramids, CSG
// operations).
void RegisterDrawingClass(T3DObjectClass objectClass, TDrawingFactory factory);
void UnregisterDrawingClass(T3DObjectClass objectClass);

// The drawing maker: the run state over one model window.
class TDrawingMaker {
public:
  TDrawingMaker();
  ~TDrawingMaker();
  TDrawingMaker(const TDrawingMaker&) = delete;
  TDrawingMaker& operator=(const TDrawingMaker&) = delete;

  TModel3D* Model() const { return FModel; }
  void SetModel(TModel3D* value) { FModel = value; }
  TFurnArticle* Article() const { return FArticle; }
  void SetArticle(TFurnArticle* value) { FArticle = value; }
  TFurnArticle* FurnInfo() const { return FArticle; }
  TBlockModelList& ModelList() { return FModelList; }
  TDrawingMaterialList& Materials() { return *FMaterials; }
  TButtList& ButtsDrawing() { return *FButtsDrawing; }
  TButtList& ButtsSpecif() { return *FButtsSpecif; }
  TFastenerList& Fasteners() { return *FFasteners; }
  TDrawingObjects& DrawingObjects() { return *FDrawingObjects; }
  TSheetList& SheetMaker() { return *FSheetMaker; }
  TSpecificSheet* CurItem() const { return FCurItem; }
  const TIntf<ISpecificSheet>& CurSheet() const { return FCurSheet; }
  TCustomChild3D* Child3D() const { return FChild3D; }
  // Also the model and the article of the window.
  void SetChild3D(TCustomChild3D* value);
  THoleDrilling& HoleDrilling() { return *FHoleDrilling; }
  const std::vector<std::string>& DrawingsNotFitInShtamp() const { return FDrawingsNotFitInShtamp; }
  bool Cancelled() const { return FCancel; }
  // The fastener filter of the set's advanced drawing parameters into the
  // fastener list, its edge-band filter into the drawing band list, the
  // specification's edge-band filter into the specification band list.
  void SetActiveParams(TCreateDrawingsParamsSet* set);
  // The maker as the drawing-creation dialog sees it. The article the
  // dialog edits is the run's; confirmed, it goes back into the model's
  // article (TakeDialogArticle).
  IDrawingsMainMaker& DialogSide() { return *FDialogSide; }
  void TakeDialogArticle();
  // The factory for an object; empty for the classes without a drawing.
  static TDrawingFactory GetDrawingObjClass(const TObject3D* obj);

  // The whole run (see the .cpp); an exception reaches the caller after
  // the closing steps of the stage reached.
  void MakeDrawings();
  // Whether to go on; closes the windows to be made again.
  bool CheckExistingDrawings();
  void OpenDrawingsLibrary();
  void SaveModelToLibrary();
  void MakeAssemblyDrawing();
  void MakeObjectDrawings();
  void DoProgress(const std::string& text, double percent);
  // The drawing and specification flags of the materials in use, kept in
  // the article's extra information under "Drawings"/"Materials";
  // SaveParams first records the undo step "Редактирование параметров".
  void LoadParams();
  void SaveParams();

  // Where ffLDW sheets go; none: windows.
  ILibrary* DrawingsLibrary() const { return FDrawingsLibrary; }
  void SetDrawingsLibrary(ILibrary* value) { FDrawingsLibrary = value; }

  // The specification of the model alone: the tables of every drawn
  // object onto the current sheet, which comes back (none when nothing
  // was made). The working copies are dropped on every path.
  TSpecificSheet* MakeSpecificsForProject();

  // Every block's tables headed with its caption and size, to the chosen
  // outputs (see the .cpp). Names that would repeat within the call get
  // " (2)", " (3)", ...
  void MakeBlockSpecifications(TBlockModelList& blocks);

  // The delivery list of a project: each file's parts and assembly tables,
  // in file order, to "<project>_Комплектовочная ведомость" as text,
  // spreadsheet and sheet window. The lists must be of one length and not
  // empty, and every file must read and give a sheet: else EReadError
  // (a file that does not read: "Ошибка чтения файла %s: %s") before
  // anything is written. The settings end in dmDefault on every path, and
  // the global maker is freed.
  static void MakeDeliveryList(const std::string& projectName, const std::string& order,
                               const std::vector<std::string>& files, const std::vector<std::string>& filesName,
                               const std::vector<int32_t>& countFile, bool isDrawMaterial);

private:
  void MakeSpecifications(TDrawingObjects& objects);
  void WriteBlockTables(TSpecificSheet& sheet, const std::string& caption, int32_t index, const std::string& blockSize,
                        TSaveToXLS*& xls, std::unique_ptr<TSaveToXLS>& ownXls);
  void AddHierarchyTable(TBlockModelList& blocks, int32_t j);
  void FinishSheet(TSpecificSheet& sheet);

  void PrepareModelLists();
  void AskHiddenObjects();
  void MakeRunSpecifications();
  void RemoveNotDrawnObjects();
  static std::unique_ptr<IDrawingsMainMaker> MakeDialogSide(TDrawingMaker& maker);
  // A name not given before in the run.
  std::string UniqueName(const std::string& name);

  TCustomChild3D* FChild3D = nullptr;
  TBlockModelList FModelList;
  TModel3D* FModel = nullptr;
  TFurnArticle* FArticle = nullptr;
  std::unique_ptr<TDrawingMaterialList> FMaterials;
  std::unique_ptr<TButtList> FButtsDrawing;
  std::unique_ptr<TButtList> FButtsSpecif;
  std::unique_ptr<TFastenerList> FFasteners = std::make_unique<TFastenerList>();
  std::unique_ptr<IDrawingsMainMaker> FDialogSide = MakeDialogSide(*this);
  TSpecificSheet* FCurItem = nullptr;
  TIntf<ISpecificSheet> FCurSheet;
  ILibrary* FDrawingsLibrary = nullptr;
  std::unique_ptr<TDrawingObjects> FDrawingObjects;
  std::unique_ptr<TSheetList> FSheetMaker;
  std::unique_ptr<TDrawingObj> FSheetDrawingObj;
  std::unique_ptr<THoleDrilling> FHoleDrilling;
  std::vector<std::string> FDrawingsNotFitInShtamp;
  bool FCancel = false;
  ILibraryPtr FLibraryHeld;
  bool FNewLibrary = false;
  bool FLibIsChanged = false;
  bool FProgressShown = false;
  bool FReplaceAssembly = true;
  std::map<std::string, int32_t> FNames;
  // The objects that get a drawing in this run.
  std::vector<TDrawingObj*> FToDraw;
  // The library stage of a run, however it ends: the run's library saved
  // (not an open library changed before the run), its name kept unless the
  // run failed, the library let go, the progress window freed.
  struct TLibraryStage {
    TDrawingMaker& Maker;
    IDrawingMakerWindows& Windows;
    std::string& Library;
    ~TLibraryStage() noexcept(false);
  };

  // ---- the operations tables from the cost estimate (Drawings.Maker.Operations.cpp) ----
public:
  // Ends the estimate a run holds (FreeEstimate) when it goes out of scope.
  class TEstimateScope {
  public:
    explicit TEstimateScope(TDrawingMaker& maker) : FMaker(maker) {}
    ~TEstimateScope() noexcept(false);
    TEstimateScope(const TEstimateScope&) = delete;
    TEstimateScope& operator=(const TEstimateScope&) = delete;

  private:
    TDrawingMaker& FMaker;
  };
  // Starts the estimate library and hands it the host's service and the
  // model information; the estimate stays held only when the user confirms
  // its operations table. A missing library is named in an error box and
  // the run goes on without tables.
  void MakeOperationsTables();
  // The "ObjectList" document of the drawn solid bodies (names, UIDs,
  // counts in the order, drilled holes; the bodies at their global
  // places), compressed.
  void WriteModelInfo(TStream& stream);
  bool EstimateHeld() const { return bool(FEstimate); }
  // FreeData of the held estimate, then its release; nothing when none.
  void FreeEstimate();
  // The operations sheet of the object's position from the held estimate
  // (possibly none) into the drawing; nothing without an estimate.
  void GiveOperationTable(const TDrawingObj& obj, TCustomDrawing& drawing);

private:
  TIntf<IOrvUnknown> FEstimate; // an IEstimate
  // ---- end of the operations tables ----
};

// The article of the name templates for a run on the article.
void FillDrawingRunArticle(const TFurnArticle* article);

// The process-wide maker, made on first use.
TDrawingMaker* DrawingMaker();
void FreeDrawingMaker();

} // namespace orv
