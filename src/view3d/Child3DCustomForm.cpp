/*
 * Runs the life of one 3D document window: building it around a view, starting, opening,
 * importing, saving and autosaving the document, and handling dropped files and rendering. The
 * view owns the scene data, so FDS and FModel are pointers into FGL and end with it. NewFile is
 * the common reset: each way of opening a document passes through it before filling the article,
 * model and estimate text. Saving gathers the same parts into a document and writes them out.
 * FContentChanged and FNeedAutoSave follow unsaved work; the undo history raises both, so code
 * that resets them does so after touching the history.
 */
#include "view3d/Child3DCustomForm.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "base/LibManager.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "base/OrvUtils.h"
#include "formats/NativeXml.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "kernel/Kernel3D.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/ZStreams.h"
#include "view3d/ActionOptions.h"
#include "view3d/Control3D.Logic.h"
#include "view3d/FileDialogHooks.h"
#include "view3d/FrameActionMng.h"
#include "view3d/UndoRedo3D.h"

namespace orv {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Autosave file names

std::string AutosaveNameComponent(const std::string& caption) {
  // The caption becomes a single file name: separators, colons and control bytes turn into
  // underscores, so "a/b:c" gives "a_b_c". Bytes of 0x80 and above are kept, which leaves UTF-8
  // letters whole.
  std::string name = caption;
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) c = '_';
  }
  // "." and ".." name folders, so they give an empty string, which callers take as "no name".
  if (name.empty() || name == "." || name == "..") return std::string();
  return name;
}

// Tells whether path lies strictly below folder. For the folder /a/auto, /a/auto/x.b3d gives the
// relative path "x.b3d" and passes, /a/x.b3d gives "../x.b3d" and fails, and the folder itself
// gives "." and fails. Empty arguments and file system errors also give false.
bool PathInsideFolder(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.empty()) return false;
  std::error_code ec;
  // weakly_canonical resolves links and ".." but accepts a path whose end does not exist yet, as
  // an autosave file does before its first write.
  const fs::path base = fs::weakly_canonical(fs::absolute(fs::u8path(folder), ec), ec);
  if (ec) return false;
  const fs::path target = fs::weakly_canonical(fs::absolute(fs::u8path(path), ec), ec);
  if (ec) return false;
  const fs::path rel = target.lexically_relative(base);
  if (rel.empty() || rel == ".") return false;
  const std::string first = rel.begin()->string();
  return first != ".." && !rel.is_absolute();
}

std::string AutosaveFileName(const std::string& folder, int32_t uid, const std::string& caption,
                             const std::string& defaultExt) {
  std::string name = AutosaveNameComponent(caption);
  if (name.empty()) return std::string();
  if (fs::u8path(name).extension().empty()) name += defaultExt;
  // The parts are joined as plain text, so folder must end with a separator. Folder "/tmp/", uid
  // 7, caption "Desk" and extension ".b3d" give "/tmp/AutoSave7_Desk.b3d". The uid keeps windows
  // with equal captions apart.
  const std::string result = folder + "AutoSave" + std::to_string(uid) + "_" + name;
  // An empty folder fails this check too, so without an autosave path the result is empty and
  // MakeAutosave writes nothing.
  return PathInsideFolder(folder, result) ? result : std::string();
}

bool RemoveAutosaveFile(const std::string& folder, const std::string& path) {
  if (!PathInsideFolder(folder, path)) return false;
  std::error_code ec;
  // The error code form does not throw for a file system error; a file that is absent or cannot be
  // removed just gives false.
  return fs::remove(fs::u8path(path), ec);
}

// ---------------------------------------------------------------------------
// The view factory

namespace {

// Only ever counts up, so a window number is not used twice in a run, and WindowCount gives the
// windows created so far, not those still open.
std::atomic<int32_t> GWindow3DCounter{0};

TChild3DViewFactory& ViewFactory() {
  // Being local to the function, the factory is constructed at first use and can be set during
  // static initialisation elsewhere.
  static TChild3DViewFactory factory;
  return factory;
}

std::unique_ptr<IChild3DView> MakeView() {
  if (ViewFactory()) {
    std::unique_ptr<IChild3DView> view = ViewFactory()();
    // A factory may return null; the plain view then stands in, so MakeView never gives null.
    if (view) return view;
  }
  return std::make_unique<TPlainChild3DView>();
}

// The estimate element as the text of a document of its own; empty when
// the element holds nothing.
std::string XmlEstimateText(TXmlNode node) {
  if (!node || (node.NodeCount() == 0 && node.ValueAsString().empty())) return std::string();
  TNativeXml doc;
  doc.SetRootName("Estimate");
  doc.Root().Assign(node);
  return doc.WriteToString();
}

std::string LowerExt(const std::string& fileName) {
  return AnsiLowerCase(ExtractFileExt(fileName));
}

std::string NameWithoutExt(const std::string& fileName) {
  return ChangeFileExt(ExtractFileName(fileName), "");
}

// A copy of every material of src into dest: a material of the same name
// is overwritten, a missing one added.
void CopyMaterials(const TMaterialList& src, TMaterialList& dest) {
  // Copying a list into itself would change it while the loop walks over it.
  if (&src == &dest) return;
  for (TMaterial* mt : src.Materials())
    dest.AddCopy(mt);
}

} // namespace

// Hands back the factory that was set before, so a caller can put it back later. Setting an empty
// one makes MakeView use the plain view again.
TChild3DViewFactory SetChild3DViewFactory(TChild3DViewFactory factory) {
  TChild3DViewFactory old = std::move(ViewFactory());
  ViewFactory() = std::move(factory);
  return old;
}

// ---------------------------------------------------------------------------
// Construction and destruction

int32_t TCustomChild3D::WindowCount() {
  return GWindow3DCounter.load();
}

TCustomChild3D::TCustomChild3D(IMainForm* form) : TCustomChild3D(form, nullptr) {}

TCustomChild3D::TCustomChild3D(IMainForm* form, std::unique_ptr<IChild3DView> view) : TCustomChild(form) {
  RegisterPersistentClasses();
  FWindowNumber = ++GWindow3DCounter;
  SetName("Window3D_" + std::to_string(FWindowNumber));

  // A view passed in is taken over. FDS and FModel are then read out of it, so they must not be
  // used after FGL is reset.
  FGL = view ? std::move(view) : MakeView();
  FDS = FGL->View()->DS();
  FModel = FDS->Model();

  FDS->SetAngleX(20);
  FDS->SetAngleY(-20);
  FDS->SetDrawMode(dmShadeAndLines);
  if (TOvParams* params = OvParams()) {
    TRenderer* render = FGL->View()->Render();
    render->SetDrawNullMaterialAsDefault(params->GLPar().DrawNullMaterialAsDefault);
    // The change goes through a local copy that takes over the name and settings of the renderer's
    // null material, so only the diffuse colour differs when it is handed back.
    TMaterial nullMaterial(render->NullMaterial()->MaterialName());
    nullMaterial.Assign(render->NullMaterial());
    nullMaterial.SetDiffuseColor(params->GLPar().NullMaterialColor);
    render->SetNullMaterial(&nullMaterial);
  }

  // The order matters: CreateTools hooks into FUndo, and the tool started by NewFile is given both
  // the history and the options.
  FUndo = std::make_unique<TUndo3D>(FDS);
  CreateTools();

  TMaterialList* materials = FDS->MtList();
  TMaterial* selected = materials->AddMaterial(SelectedPlaneMaterial);
  selected->SetColorUse(true);
  selected->SetDiffuseColor(0xFF0000);
  selected->SetTransparentValue(0.5f);
  TMaterial* fasteners = materials->AddMaterial(FastenersMaterial);
  fasteners->SetColorUse(true);
  fasteners->SetDiffuseColor(0x808080);
  fasteners->SetShinessValue(15);
  fasteners->SetBrightValue(1);

  // NewFile writes the name, datum mode and furniture flag into the article, so the article must
  // exist first.
  FArticle = TFurnArticle::CreateID(FDS, ArticleObjectID);
  NewFile(false);
  SetDefaultAction();
}

void TCustomChild3D::AfterConstruction() {
  // The callback holds a bare this; the destructor clears it before the window's members go.
  FGL->SetOnFilesDrop([this](const std::vector<std::string>& files) { FilesDropped(files); });
  TCustomChild::AfterConstruction();
}

void TCustomChild3D::DoDestroy() {
  TCustomChild::DoDestroy();
  TOvParams* params = OvParams();
  // With the option off, the autosave file outlives the window.
  if (params && params->Main().DeleteAutoSaveFiles) DeleteAutoSaveFile();
}

TCustomChild3D::~TCustomChild3D() {
  // Teardown runs against the dependencies. Rendering stops and the view's callbacks are cleared
  // first. The tool goes while the history and options it was given still exist, FreeTools unhooks
  // the history before it is freed, and the view goes last because the scene data belongs to it.
  if (FGL) {
    FGL->AbortRendering();
    FGL->SetOnFilesDrop(nullptr);
    FGL->SetOnContextPopup(nullptr);
  }
  SetActionClass(nullptr);
  FreeTools();
  FUndo.reset();
  FActionOptions.reset();
  FArticle.reset();
  FGL.reset();
}

// ---------------------------------------------------------------------------
// Properties

void TCustomChild3D::SetEstimateData(const std::string& value) {
  // Setting the same text again does not mark the document as changed.
  if (value == FEstimateData) return;
  FEstimateData = value;
  FContentChanged = true;
}

bool TCustomChild3D::GetContentChanged() const {
  // Pending changes in the history count as well, even before they have raised the flag.
  return FContentChanged || (FUndo && FUndo->IsTherePendingChanges());
}

bool TCustomChild3D::CanBeSaved() const {
  // A normal save cancels the running tool through CancelCurAction, so a tool that refuses to be
  // cancelled blocks saving.
  return !FCurAction || FCurAction->CanCancel();
}

std::string TCustomChild3D::GetDefaultExt() const {
  // A furniture document gets ".f3d" when its article has a datum mode and ".fr3d" when that mode
  // is fdmNone; a plain model gets ".b3d".
  if (FFurnitureModel) return FArticle->DatumMode() != fdmNone ? ".f3d" : ".fr3d";
  return ".b3d";
}

void TCustomChild3D::GetMaterialBase(TIntf<IMebrinerialBase>& base) {
  GetMebrinerialBase(base);
}

// ---------------------------------------------------------------------------
// Activation: the common material list

void TCustomChild3D::DoActivate() {
  TCustomChild::DoActivate();
  if (IMainForm* host = MainForm()) {
    // The host's list carries materials between windows: it is copied in on activation and written
    // back by DoDeactivate. Materials match by name and the incoming copy wins; nothing is removed
    // on either side.
    if (TMaterialList* common = host->GetMaterialList()) CopyMaterials(*common, *FDS->MtList());
    host->StateChanged();
  }
}

void TCustomChild3D::DoDeactivate() {
  TCustomChild::DoDeactivate();
  if (IMainForm* host = MainForm())
    if (TMaterialList* common = host->GetMaterialList()) CopyMaterials(*FDS->MtList(), *common);
}

// ---------------------------------------------------------------------------
// New documents

void TCustomChild3D::NewFile(bool furniture) {
  // The running tool is ended before the model is cleared, so it cannot go on working with objects
  // that are about to vanish.
  SetDefaultAction();
  FUndo->New();
  FModel->Clear();
  FModel->Temp()->Clear();
  FDS->UIDGen()->ResetCounter();

  FEstimateData.clear();
  FArticle->SetFurniture(furniture);
  FFurnitureModel = furniture;
  if (furniture) {
    FArticle->SetDatumMode(fdmFaceFace);
    FArticle->SetName(TranslateFmt("Фурнитура%d", {FWindowNumber}));
    FUndo->SetStartName(TranslateStr("Новая фурнитура"));
  } else {
    FArticle->SetDatumMode(fdmNone);
    FArticle->SetName(TranslateFmt("Модель%d", {FWindowNumber}));
    FUndo->SetStartName(TranslateStr("Новая модель"));
  }
  SetCaption(FArticle->Name());
  FDS->ViewAll(-1, false);
  FDS->UIDGen()->IncCounter(99);
  // The history is started a second time after the setup, so steps recorded while naming and
  // arranging the empty document do not stay in it.
  FUndo->New();

  // Cleared after the last call on the history, because the hook set in CreateTools raises both
  // flags on every change.
  FContentChanged = false;
  FNeedAutoSave = false;
  InvalidateModelState();
}

// ---------------------------------------------------------------------------
// Opening

bool TCustomChild3D::LoadFromFile(const std::string& fileName) {
  // Failures are reported here and become false; exceptions derived from std::exception do not
  // reach the caller. Files other than ".ldw" go to LoadFrom, which tells the formats apart by
  // content.
  bool result = false;
  try {
    if (LowerExt(fileName) != ".ldw") {
      LoadFrom(fileName);
      ShowAllObjects();
      // A damaged document opened as far as it could be read keeps no file
      // name: saving it asks for one, so the damaged file stays as it was.
      SetFileName(FRecovered ? std::string() : fileName);
      SetCaption(ExtractFileName(fileName));
      result = true;
    } else {
      // An imported drawing sets only the caption, without its extension; the drawing's path is
      // not taken as the document's file name.
      result = ImportLDW(fileName);
      SetCaption(NameWithoutExt(fileName));
    }
    if (result)
      if (TOvParams* params = OvParams()) params->Main().AddFileToList(fileName);
  } catch (const EReadError& e) {
    TDialogs::MessageDlg(TranslateFmt("Ошибка в структуре файла %s", {e.Message()}), mtError, {mbOK});
    result = false;
  } catch (const std::exception& e) {
    TDialogs::MessageDlg(TranslateFmt("Ошибка чтения файла %s: %s", {fileName, std::string(e.what())}), mtError,
                         {mbOK});
    result = false;
  }
  return result;
}

// The file is parsed into a separate document before NewFile clears the window, so a file that
// cannot be opened or parsed leaves the current document in place. The exception is a damaged
// binary file, whose readable part is kept.
void TCustomChild3D::LoadFrom(const std::string& fileName) {
  FRecovered = false;
  std::unique_ptr<TStream> stream = GetLibManager().OpenFileStream(fileName, fmOpenRead);
  const std::string ext = LowerExt(fileName);
  const bool furniture = ext == ".f3d" || ext == ".f3dt";
  // The header decides between the binary format and XML. The extension only says whether the
  // document starts as furniture.
  if (TXBS3DFile::CheckHeader(*stream)) {
    TXBS3DFile doc(FDS);
    doc.SetRestoreID(true);
    try {
      doc.LoadFromStream(*stream);
    } catch (const EStreamError& e) {
      TDialogs::MessageDlg(TranslateFmt("Файл %s поврежден. %s", {fileName, e.Message()}), mtInformation, {mbOK});
      FRecovered = true;
    }
    NewFile(furniture);
    doc.SetIgnoreUnknownObjects(true);
    doc.SetLayerReplacementClass(&TFurnBlock::ClassInfo);
    doc.SetReplaceNonRootLayersOnly(true);
    LoadFromXBS(&doc);
    if (!doc.UnknownObjectInfo().empty())
      TDialogs::MessageDlg(TranslateFmt("Ошибка чтения файла. %s", {doc.UnknownObjectInfo()}), mtInformation, {mbOK});
  } else {
    FileFormatX3D::TXml3D doc(FDS);
    doc.SetRestoreID(true);
    doc.LoadFromStream(*stream);
    NewFile(furniture);
    LoadFromXml(&doc);
  }
  // The article read from the file can overrule the extension: a ".b3d" file whose article has a
  // datum mode is treated as furniture from here on.
  if (FArticle->DatumMode() != fdmNone) FFurnitureModel = true;

  FModel->Build();
  // Loading may have raised the flag through the history, so it is set outright: a file read in
  // full counts as unchanged, a recovered one as unsaved.
  FContentChanged = FRecovered;
  InvalidateModelState();
  FNeedAutoSave = false;
  SetDefaultAction();
  FDS->ViewAll(-1, false);
}

void TCustomChild3D::LoadFromXBS(TXBS3DFile* doc) {
  FArticle->LoadFromXBS(doc->ArticleNode());
  doc->LoadList(doc->ModelNode(), FModel);
  try {
    // A node named "Undo" takes precedence; UndoNode is the fallback.
    if (TXBSNode* undo = doc->FindNode("Undo"))
      FUndo->LoadFrom(undo);
    else
      FUndo->LoadFrom(doc->UndoNode());
  } catch (const Exception&) {
    // The history of a damaged document is dropped; the model is what
    // matters.
    if (!FRecovered) throw;
  }
  const std::vector<uint8_t>& bytes = doc->EstimateNode()->Data();
  FEstimateData.assign(bytes.begin(), bytes.end());
  // A saved camera implies one viewport, so the layout is set to single before the camera is read.
  // This mirrors SaveToXBSDoc, which writes either the camera or the set of viewports.
  if (TXBSNode* camera = doc->CameraNode(false)) {
    ConfigureViewports(FDS, vcmSingle);
    FDS->Camera()->LoadFromXBS(camera);
  } else if (TXBSNode* view = doc->ViewNode(false)) {
    FDS->LoadViewports(view);
  }
}

// The XML form brings lights but no undo history, so the history stays as NewFile left it.
void TCustomChild3D::LoadFromXml(FileFormatX3D::TXml3D* doc) {
  FArticle->LoadFromXml(doc->ArticleNode());
  doc->LoadList(doc->ModelNode(), FModel);
  doc->LoadLights(FDS);
  FEstimateData = XmlEstimateText(doc->Root().NodeByName("Estimate"));
  if (TXmlNode camera = doc->CameraNode(false)) FDS->Camera()->LoadFromXml(camera);
}

// ---------------------------------------------------------------------------
// Legacy drawings

bool TCustomChild3D::ImportLDW(const std::string& fileName) {
  IDrawingImporter* importer = DrawingImporter();
  if (!importer) throw EDrawingImportError(TranslateStr("Импорт чертежей недоступен"));
  std::unique_ptr<IDrawingDocument> doc = importer->NewDocument();
  // The importer holds a bare pointer to doc, which dies with this method. The former document is
  // therefore put back on both the normal and the throwing path.
  IDrawingDocument* previous = importer->SetCurrentDocument(doc.get());
  bool result;
  try {
    result = importer->ReadLDWFromFile(fileName, doc.get());
    if (result && doc->IsModel()) result = ImportFromObl(doc.get());
  } catch (...) {
    importer->SetCurrentDocument(previous);
    throw;
  }
  importer->SetCurrentDocument(previous);
  return result;
}

bool TCustomChild3D::ImportFromObl(IDrawingDocument* doc) {
  NewFile(false);
  TModelLimits* limits = TModelLimits::CreateOwned(FModel);
  limits->SetName(TranslateStr("Габаритная рамка"));
  auto takeNames = [&] {
    FArticle->SetName(doc->ProductName());
    FArticle->SetCode(doc->ProductCode());
    FArticle->SetOrderName(doc->OrderName());
  };
  takeNames();
  limits->SetWidth(doc->OverallSize(0));
  limits->SetHeight(doc->OverallSize(1));
  limits->SetDepth(doc->OverallSize(2));
  limits->SetGridSize(doc->OverallSize(3));
  limits->SetVisible(doc->FrameVisible());
  FEstimateData = doc->ConvertFurniture(FDS, FModel);
  // The names are taken once more after ConvertFurniture, so the article ends with the drawing's
  // names whatever the conversion did to them.
  takeNames();
  FModel->Build();
  FDS->ViewAll(-1, false);
  // NewFile cleared both flags; an import exists in no file of this format yet, so it counts as
  // unsaved and due for autosave.
  FContentChanged = true;
  InvalidateModelState();
  FNeedAutoSave = true;
  return true;
}

// ---------------------------------------------------------------------------
// Saving

bool TCustomChild3D::ExecuteSaveDialog(std::string& fileName) {
  // The orv:: prefix reaches the free function; without it the name would find this method.
  return orv::ExecuteSaveDialog(FFurnitureModel ? SaveDialogHardware : SaveDialogModel, fileName, 1);
}

void TCustomChild3D::DeleteAutoSaveFile() {
  if (FAutoSaveFile.empty()) return;
  // If the document itself was saved under the autosave name, the file is the user's work: it is
  // only forgotten, not deleted.
  if (FAutoSaveFile != FileName()) {
    TOvParams* params = OvParams();
    const std::string folder = params ? params->Paths().AutoSavePath() : std::string();
    // Without parameters the folder is empty, and RemoveAutosaveFile then refuses to delete.
    RemoveAutosaveFile(folder, FAutoSaveFile);
  }
  FAutoSaveFile.clear();
}

bool TCustomChild3D::SaveToFile(bool saveAs, const std::string& newFile) {
  // A given newFile beats saveAs: SaveToFile(true, "b.b3d") writes without a dialog.
  // SaveToFile(true, "") asks, offering the current file name, or the article's name when there is
  // none. A cancelled dialog returns false before anything has changed.
  std::string target = newFile;
  if (!target.empty())
    saveAs = false;
  else
    target = FileName();
  const bool hadFile = !FileName().empty();
  if (saveAs || target.empty()) {
    std::string name = target.empty() ? FArticle->Name() : target;
    if (!ExecuteSaveDialog(name)) return false;
    target = name;
  }
  // A nameless article takes its name from the file, "Desk" for "Desk.b3d", but only on a first
  // save or a save under a new name.
  if (FArticle->Name().empty() && (saveAs || !hadFile)) FArticle->SetName(NameWithoutExt(target));
  TOvParams* params = OvParams();
  try {
    SaveToXBS(target, params && params->GLPar().MakePreview, params && params->GLPar().UndoSaveToFile, false);
  } catch (const EStreamError& e) {
    TDialogs::MessageDlg(TranslateFmt("Ошибка записи в файл %s", {e.Message()}), mtError, {mbOK});
    return false;
  }
  // Reached only after a successful write, so a failed save leaves the document marked as unsaved.
  FContentChanged = false;
  FNeedAutoSave = false;
  FRecovered = false;
  if (params) params->Main().AddFileToList(target);
  SetCaption(NameWithoutExt(target));
  SetFileName(target);
  // Must follow SetFileName: DeleteAutoSaveFile compares against the current file name to spare a
  // document just saved under its autosave name.
  if (params && params->Main().DeleteAutoSaveFiles) DeleteAutoSaveFile();
  return true;
}

void TCustomChild3D::SaveToXBS(const std::string& fileName, bool makePreview, bool saveUndo, bool autoSave) {
  // The document is made in full before the file (or the library member)
  // is replaced: a failure half-way leaves the previous version.
  GetLibManager().WriteFile(fileName,
                            [&](TStream& stream) { SaveToXBSStream(stream, makePreview, saveUndo, autoSave); });
}

void TCustomChild3D::CancelCurAction() {
  // A tool's unfinished work is dropped before the document is written.
  if (FCurAction && FCurAction->CanCancel() && &FCurAction->ActionClass() != DefaultActionClass()) SetDefaultAction();
}

void TCustomChild3D::SaveToXBSStream(TStream& stream, bool makePreview, bool saveUndo, bool autoSave) {
  TXBS3DFile doc(FDS);
  SaveToXBSDoc(&doc, makePreview, saveUndo, autoSave);
  doc.SaveToStream(stream);
}

void TCustomChild3D::SaveToIStream(TStream& stream) {
  // Passing true for autoSave keeps the user's tool running and skips the trial fastener; neither
  // preview nor history is written.
  SaveToXBSStream(stream, false, false, true);
}

void TCustomChild3D::SaveToXBSDoc(TXBS3DFile* doc, bool makePreview, bool saveUndo, bool autoSave) {
  // Autosave must not disturb the user, so an unfinished tool goes on.
  if (!autoSave) CancelCurAction();
  doc->WriteHeader();
  doc->SetCompress(true);
  if (makePreview) FGL->View()->WritePreview(doc->ThumbnailNode(), false, -1, -1);
  FArticle->SaveToXBS(doc->ArticleNode());
  if (!FEstimateData.empty()) doc->EstimateNode()->SetData(FEstimateData.data(), FEstimateData.size());
  // The fastener is built and written to a node that is deleted at once, so it does not stay in
  // the document. If it cannot be made, the exception ends the save at this point. Autosave skips
  // this, since CreateModelFastener rebuilds the visible model twice.
  if (FArticle->Furniture() && !autoSave) {
    std::unique_ptr<TFastener> fastener = CreateModelFastener();
    TXBSNode* temp = doc->NodeNew("temp");
    doc->SaveObj(fastener.get(), temp);
    temp->Delete();
  }
  doc->SaveList(FModel, doc->ModelNode());
  if (FDS->ViewportCount() == 1)
    FDS->Camera()->SaveToXBS(doc->CameraNode(true));
  else
    FDS->SaveViewports(doc->ViewNode(true));
  SaveToXBSData(doc);
  if (saveUndo) FUndo->SaveTo(doc->UndoNode());
}

void TCustomChild3D::SaveToXML(const std::string& fileName, bool makePreview, bool saveUndo, bool autoSave) {
  if (!autoSave) CancelCurAction();
  FileFormatX3D::TXml3D doc(FDS);
  doc.WriteHeader();
  FArticle->SaveToXml(doc.ArticleNode());
  if (!FEstimateData.empty()) {
    TNativeXml estimate;
    // The estimate is kept as text and parsed again here; text that does not parse throws before
    // SaveToFile is reached, so nothing is written.
    estimate.ReadFromString(FEstimateData);
    TXmlNode node = doc.EstimateNode();
    node.Assign(estimate.Root());
    node.SetName(estimate.Root().Name());
  }
  if (FArticle->Furniture() && !autoSave) {
    std::unique_ptr<TFastener> fastener = CreateModelFastener();
    TXmlNode temp = doc.Root().NodeNew("temp");
    doc.SaveObj(fastener.get(), temp);
    doc.Root().NodeRemove(temp);
  }
  doc.SaveList(FModel, doc.ModelNode());
  FDS->Camera()->SaveToXml(doc.CameraNode(true));
  doc.SaveToFile(fileName);
}

bool TCustomChild3D::SaveToPicture(const std::string& fileName) {
  TPictureBitmap picture;
  FGL->View()->DrawPictureToBitmap(picture);
  // LowerExt makes ".BMP" match as well. Every other extension gives JPEG data.
  const bool bmp = LowerExt(fileName) == ".bmp";
  const std::vector<uint8_t> data = bmp ? EncodeBMP(picture) : EncodeJPEG(picture);
  WriteFileAtomically(fileName, data.data(), data.size());
  return true;
}

// ---------------------------------------------------------------------------
// Autosave

void TCustomChild3D::MakeAutosave() {
  if (!FNeedAutoSave) return;
  TOvParams* params = OvParams();
  if (!params) return;
  const std::string folder = params->Paths().AutoSavePath();
  const std::string name = AutosaveFileName(folder, UID(), Caption(), GetDefaultExt());
  if (name.empty()) return;
  // The name contains the caption, so it changes when the document is renamed. The file under the
  // old name is then removed, unless it is the document's own file.
  if (name != FAutoSaveFile) {
    if (!FAutoSaveFile.empty() && FAutoSaveFile != FileName()) RemoveAutosaveFile(folder, FAutoSaveFile);
    FAutoSaveFile = name;
  }
  SaveToXBS(name, false, true, true);
  // Cleared only after the write, so an autosave that throws stays due. FContentChanged is left
  // alone, because an autosave does not count as saving.
  FNeedAutoSave = false;
}

// ---------------------------------------------------------------------------
// The hardware of the model

std::unique_ptr<TFastener> TCustomChild3D::CreateModelFastener() {
  // Builds a fastener from the model by changing the model for a moment: the limits frame is
  // hidden and the article's build accuracy applied. Callers get the model back with its former
  // visibility and accuracy, rebuilt, also when the conversion throws.
  std::unique_ptr<TFastener> fastener = TFastener::Create(FDS);
  TObject3D* limits = FModel->FindChild(&TModelLimits::ClassInfo, true);
  const bool limitsVisible = !limits || limits->Visible();
  const double accuracy = FDS->ModelAccuracy();
  auto restore = [&] {
    if (limits) limits->SetVisible(limitsVisible);
    FDS->SetModelAccuracy(accuracy);
    FModel->Build();
  };
  try {
    if (limits) limits->SetVisible(false);
    TList3D rotated;
    const TUIDList& ids = FArticle->RotationList();
    for (int32_t i = 0; i < ids.Count(); ++i)
      if (TObject3D* obj = FDS->FindObject(ids.ID(i))) rotated.Add(obj);
    FDS->SetModelAccuracy(FArticle->BuildAccuracy());
    FModel->Build();
    FDS->Repaint();
    fastener->MakeFromModel(FModel, &rotated);
    FArticle->AssignToFastener(fastener.get());
  } catch (...) {
    restore();
    throw;
  }
  // Restoring has to wait until MakeFromModel has read the model, since it rebuilds with the
  // former accuracy.
  restore();
  return fastener;
}

// ---------------------------------------------------------------------------
// Estimate data

void TCustomChild3D::AssignArticleNameFromEstimate() {
  if (FEstimateData.empty()) return;
  TNativeXml doc;
  try {
    doc.ReadFromString(FEstimateData);
  } catch (const EXmlError&) {
    // Text that is not XML leaves the article as it is, without a message.
    return;
  }
  TXmlNode order = doc.Root().NodeByName("Order");
  if (!order) return;
  // The values are elements of the order; attributes are read as well.
  auto value = [&order](const std::string& key) {
    // An element that is present wins over an attribute of the same name, even when the element is
    // empty.
    return order.NodeByName(key) ? order.ReadString(key, "") : order.AttributeByName(key);
  };
  const std::string name = value("ProductName");
  const std::string code = value("ProductArticle");
  const std::string orderName = value("OrderName");
  // Equal values return before the history is touched, so no empty undo step appears and the
  // document is not marked as changed.
  if (name == FArticle->Name() && code == FArticle->Code() && orderName == FArticle->OrderName()) return;
  // The history is told before the setters run, while the article still holds the old names that
  // undo has to bring back.
  FUndo->Changing(FArticle.get(), TranslateStr("Редактирование имени изделия"));
  FArticle->SetName(name);
  FArticle->SetCode(code);
  FArticle->SetOrderName(orderName);
}

// ---------------------------------------------------------------------------
// Dropped files

void TCustomChild3D::FilesDropped(const std::vector<std::string>& files) {
  if (files.empty()) return;
  IMainForm* host = MainForm();
  // Several files are opened as documents by the host, whatever their type. Only a single file can
  // become a texture, a background or an insertion.
  if (files.size() > 1) {
    if (host)
      for (const std::string& file : files)
        host->OpenFile(file, true);
    return;
  }
  const std::string& file = files.front();
  const std::string ext = LowerExt(file);
  if (ext == ".b3d" || ext == ".ldw") {
    if (host) host->OpenFile(file, true);
    return;
  }
  static const char* const pictures[] = {".bmp", ".jpeg", ".jpg", ".gif", ".png", ".avi"};
  if (std::find(std::begin(pictures), std::end(pictures), ext) != std::end(pictures)) {
    // The drop point arrives through the cursor: the plain view's DropFiles stores it before
    // calling this handler.
    const TPoint at = FGL->ActionControl()->CursorPos();
    TRayInfo* ray = FDS->GetHitInfo(at);
    TMaterial* material = nullptr;
    if (ray && ray->Intersected()) {
      material = ray->Material();
      // A hit that reports no material falls back on the material of the mesh that was hit.
      if (!material)
        if (auto* mesh = dynamic_cast<TTriMesh*>(ray->Object3D())) material = mesh->Material();
    }
    // The picture becomes the texture of the material under the cursor, which changes everything
    // sharing that material. Dropped on empty space, it becomes the background, a program-wide
    // option, so the host has to apply it.
    if (material) {
      material->SetPath(file);
      material->SetColorUse(false);
    } else if (ray && ray->Intersected()) {
      // A hit without any material gives nothing to put the texture on.
    } else if (TOvParams* params = OvParams()) {
      params->GLPar().BackGrImage = file;
      params->GLPar().BackGrType = 2;
      if (host) host->ApplyOptions();
    }
    FDS->Repaint();
    return;
  }
  InsertFile(file);
}

// ---------------------------------------------------------------------------
// Rendering

void TCustomChild3D::Render() {
  IMainForm* host = MainForm();
  if (host) host->ShowProgress(TranslateStr("Тонирование изображения"));
  FGL->RayCast(
      true, true, true,
      [host](int32_t progress) {
        if (host) host->Progress(progress);
      },
      FDS->Width(), FDS->Height());
}

void TCustomChild3D::CancelRender() {
  FGL->AbortRendering();
  // Switches the view from the rendered bitmap back to drawing the model; the repaint then shows
  // it.
  FGL->View()->SetDrawFromBitmap(false);
  FDS->Repaint();
}

} // namespace orv
