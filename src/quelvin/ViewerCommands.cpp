/*
 * Carries out the viewer's commands on files, materials, lights and settings, mostly as free
 * functions that get the designer or model passed in. The save dialog hangs together by position:
 * the order of the entries in the save filter determines the extension and the kind of file chosen
 * from the filter index. Materials are loaded and saved through an object that remembers how
 * loading went, and saving depends on that result.
 */
#include "quelvin/ViewerCommands.h"

#include <cmath>

#include "base/Draw2DState.h"
#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/OrvParams.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "quelvin/Falvis7Exporter.h"
#include "quelvin/MaterialReplacement3D.h"
#include "quelvin/VRMLExporter.h"
#include "view3d/ActionOptions.h"
#include "view3d/FrameActionMng.h"
#include "view3d/OpenGLRender.Background.h"
#include "view3d/OpenGLRender.h"

namespace orv::quelvin {

// Labels and masks alternate, separated by "|", and the masks of one entry by ";". An extension
// added here also needs a branch in ViewerOpenKind unless it is to open as a model document.
std::string ViewerOpenFilter() {
  return TranslateStr("Модели (*.b3d, *.f3d, *.ldw, *.falvis, *.wrl, *.wrz, *.x3d, *.x3dv, *.3ds, *.obj)") +
         "|*.b3d;*.f3d;*.ldw;*.falvis;*.wrl;*.wrz;*.x3d;*.x3dv;*.3ds;*.obj|" + TranslateStr("Модели B3D") +
         "|*.b3d;*.f3d|" + TranslateStr("Модели LDW") + "|*.ldw|" + TranslateStr("Модели Орвел-Фалвис") + "|*.falvis|" +
         TranslateStr("Модели VRML") + "|*.wrl;*.wrz;*.x3d;*.x3dv|" + TranslateStr("Модели 3DS (*.3ds)") + "|*.3ds|" +
         TranslateStr("Модели Wavefront obj (*.obj)") + "|*.obj|" + TranslateStr("Все файлы") + "|*.*";
}

std::string ViewerSaveFilter() {
  // The position of an entry, counted from 1, is the index that DefaultExtOf and KindOf switch on:
  // bmp is 2, jpg 3, wrl 4 and falvis 5. Reordering the entries means changing both switches.
  return TranslateStr("Модели (*.b3d)") + "|*.b3d|" + TranslateStr("Растровые изображения (*.bmp)") + "|*.bmp|" +
         TranslateStr("Изображения JPEG (*.jpg)") + "|*.jpg;*.jpeg|" + TranslateStr("Модели VRML (*.wrl)") + "|*.wrl|" +
         TranslateStr("Модели Орвел-Фалвис") + "|*.falvis";
}

TViewerOpenKind ViewerOpenKind(const std::string& fileName) {
  // Lower-cased so that "ROOM.WRL" counts as a mesh. An unknown extension, or none, falls through
  // to the model document.
  const std::string ext = UnicodeLowerCase(ExtractFileExt(fileName));
  if (ext == ".ldw") return TViewerOpenKind::Drawing;
  if (ext == ".falvis") return TViewerOpenKind::Exchange;
  for (const char* mesh : {".wrl", ".x3d", ".x3dv", ".3ds", ".obj", ".wrz"})
    if (ext == mesh) return TViewerOpenKind::Mesh;
  return TViewerOpenKind::ModelDocument;
}

// ---- TViewerSaveChoice ----

std::string TViewerSaveChoice::DefaultExtOf(int32_t index) {
  // Index 1 and any index outside the list give "b3d", matching the default of KindOf.
  switch (index) {
  case 2: return "bmp";
  case 3: return "jpg";
  case 4: return "wrl";
  case 5: return "falvis";
  default: return "b3d";
  }
}

void TViewerSaveChoice::FilterChosen(int32_t index) {
  // The index and the extension are set together, so CompleteName always follows the filter chosen
  // last.
  FFilterIndex = index;
  FDefaultExt = DefaultExtOf(index);
}

std::string TViewerSaveChoice::CompleteName(const std::string& fileName) const {
  // With the VRML filter "Kitchen" becomes "Kitchen.wrl", while a name that already has an
  // extension is kept even if it differs from the filter. An empty name stays empty instead of
  // turning into a bare extension.
  if (fileName.empty() || !ExtractFileExt(fileName).empty()) return fileName;
  return fileName + "." + FDefaultExt;
}

TViewerSaveKind TViewerSaveChoice::KindOf(int32_t index) {
  switch (index) {
  case 2:
  case 3: return TViewerSaveKind::Picture;
  case 4: return TViewerSaveKind::Vrml;
  case 5: return TViewerSaveKind::Exchange;
  default: return TViewerSaveKind::ModelDocument;
  }
}

TViewerSaveStart SaveDialogStart(const std::string& lastFileName) {
  if (lastFileName.empty()) return {};
  return {ExtractFilePath(lastFileName), ExtractFileName(lastFileName)};
}

// ---- Exchange document and VRML ----

void OpenExchangeDocument(TModel3D* model, const std::string& fileName, const std::function<void()>& clear) {
  TFalvisDoc doc;
  // Loading comes before clearing, so a file that raises an error here leaves the current model in
  // place.
  doc.LoadFromFile(fileName);
  // The callback is optional; calling an empty std::function would throw.
  if (clear) clear();
  doc.ImportModel(model);
  model->Build();
}

void SaveExchangeDocument(const TModel3D* model, const std::string& fileName) {
  TFalvisDoc doc;
  doc.IgnoreClass(&TModelLimits::ClassInfo);
  doc.ExportModel(model);
  doc.SaveToFile(fileName);
}

void SaveVrmlScene(TDesigner3D* ds, const std::string& fileName) {
  TVRMLExporter exporter(fileName);
  // A visible TModelLimits object still appears in the scene as a Transform without children.
  exporter.IgnoreClass(&TModelLimits::ClassInfo);
  exporter.ExportScene(ds);
}

// Works by replacement: a material with the new name is provided, then the model is switched from
// the old name to the new one. False means there was nothing to do, either because no material was
// given or because the name is unchanged.
bool RenameMaterial(TDesigner3D* ds, TMaterial* mt, const std::string& newName) {
  if (!mt || newName == mt->MaterialName()) return false;
  TMaterialList* list = ds->MtList();
  // A material that already has the new name keeps its own properties, so the rename then merges
  // the old one into it.
  if (!list->MaterialExists(newName)) list->AddMaterial(newName)->Assign(mt);
  auto oldMt = MakeIntf<TTempMebrinerials>();
  auto newMt = MakeIntf<TTempMebrinerials>();
  // The two lists correspond entry by entry, here with a single pair of old and new name.
  oldMt->Add(mt->MaterialName(), -1, -1);
  newMt->Add(newName, -1, -1);
  TMtReplace3D::ReplaceMaterials(nullptr, ds->Model(), oldMt.Get(), newMt.Get(), nullptr);
  return true;
}

// ---- Lights ----

TLightSource* AddViewerLight(TDesigner3D* ds) {
  TModel3D* model = ds->Model();
  // The middle of the bounding box, taken before the light is added: corners (0, 0, 0) and (2000,
  // 600, 800) give (1000, 300, 400).
  const TVector3d centre = (model->GMin() + model->GMax()) * 0.5;
  TLightSourceList* lights = ds->LightList();
  TLightSource* light = lights->AddLight();
  // The count already includes the new light, so the first one in an empty list gets the number 1.
  light->SetName(TranslateFmt("Лампа%d", {lights->Count()}));
  model->SetSelectedObj(light);
  light->SetGPosition(centre);
  light->SetBrightness(ViewerLightBrightness);
  light->SetLightDistance(ViewerLightDistance);
  ds->Repaint();
  return light;
}

// ---- Settings ----

void ApplyViewerSettings(TOvParams& settings, TDesigner3D* ds, TGLRenderer* renderer, TGLBackground* background,
                         TActionOptions* options, TBaseAction* action) {
  // The renderer, background, options and action may each be null and are then skipped; the
  // designer is required.
  const TOvParamsGL& gl = settings.GLPar();
  TOvParamsDrawing& drawing = settings.Drawing();
  if (renderer) renderer->SetDefaultTexture(gl.DefaultTexture);
  if (background) {
    background->SetColor(gl.BackGrColor);
    background->SetTopColor(gl.BackGrColorTop);
    background->SetMode(TGLBackgroundMode(gl.BackGrType));
    background->SetImage(gl.BackGrImage);
  }
  ds->SetLineSmooth(gl.SmoothLines);
  // The accuracy is set only when it really differs, and the action's edge is hidden first, while
  // the old accuracy still applies.
  if (std::fabs(ds->ModelAccuracy() - gl.SmoothArc) > 1e-9) {
    if (action) action->HideEdge();
    ds->SetModelAccuracy(gl.SmoothArc);
  }
  ds->SetGreyLinesColor(gl.HideLineColor);
  ds->SetSelectionColor(gl.SelectTexturColor);
  ds->SetSelectionLinesColor(gl.SelectLineColor);
  ds->SetLinesColor(Draw2D().LineTypeColors[1].Color);
  ds->SetLinesWidth(settings.Lines().WidthTolst);
  ds->SetGreyLinesWidth(settings.Lines().WidthTonk);
  if (!options) return;
  options->SetActiveColor(gl.ActiveColor);
  options->SetCaptureRectColor(gl.GripColor);
  options->SetScaleFactor(Draw2D().ZoomFactor);
  options->SetActionMode(TActionMode(gl.ActionMode));
  options->SetSelectionUsingShift(gl.SelectionUsingShift);
  options->SetAutomaticEditorProjection(gl.AutomaticEditorProjection);
  options->SetClickOnMouseUp(settings.Main().ClickOnMouseUp);
  options->SetCapturePoints(gl.CapturePoints);
  options->SetOrthoEnabled(Draw2D().Ortho);
  // The setting is in degrees and the option in radians: 45 becomes about 0.785.
  options->SetOrthoAngle(Draw2D().OrthoZone * M_PI / 180);
  options->SetMiddleButtonChangeView(gl.MiddleButtonChangeView);
  options->SetMiddleButtonInvDir(gl.MiddleButtonInvMode);
  options->SetParametrization(settings.Mebel().EnableParametrization);
  options->SetGridEnabled(drawing.ShowGrig());
  options->SetGridSize(drawing.GridStep);
  options->SetGridPointSize(drawing.GridPointSize);
  options->SetCapturePlaneColor(gl.CapturePlaneColor);
  options->SetCapturePlaneColor2(gl.CapturePlaneColor2);
  options->SetCapturePlaneTransparency(gl.CapturePlaneTransparency);
}

// ---- Materials ----

TViewerMaterials::TLoadState TViewerMaterials::Load(TMaterialList& list, const std::string& fileName) {
  // The name is stored even when the file does not exist, so that a later Save can create it
  // there.
  FFileName = fileName;
  if (!FileExists(fileName)) return FState = lsNoFile;
  bool loaded = false;
  try {
    // An exception and a false result are treated alike: both end in lsFailed, which blocks Save.
    loaded = list.LoadFromFileXml(fileName);
  } catch (const Exception&) {
    loaded = false;
  }
  return FState = loaded ? lsLoaded : lsFailed;
}

bool TViewerMaterials::Save(const TMaterialList& list) const {
  // After a failed load the list does not reflect the file, and saving it would overwrite the
  // materials still stored there. A missing file is no obstacle, as there is nothing to lose.
  if (FState == lsFailed || FState == lsNotLoaded || FFileName.empty()) return false;
  try {
    return list.SaveToFileXml(FFileName);
  } catch (const Exception&) {
    return false;
  }
}

std::string TViewerMaterials::NotSavedMessage() const {
  return TranslateFmt("Файл материалов %s не был прочитан; изменения материалов не сохранены", {FFileName});
}

} // namespace orv::quelvin
