// ViewerCommands: what the viewer's window decides without a window: which
// reader a chosen file goes to, the save dialog's default extension and
// output kind, the light sources it adds, the settings it applies to the
// view, and the material library it keeps between runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kernel/Kernel3D.Types.h"

namespace orv {
class TActionOptions;
class TBaseAction;
class TDesigner3D;
class TGLBackground;
class TGLRenderer;
class TLightSource;
class TMaterial;
class TMaterialList;
class TModel3D;
class TOvParams;
} // namespace orv

namespace orv::quelvin {

// The viewer's title and the caption of its window.
inline constexpr const char* ViewerTitle = "Орвел-Квельвин 3D";

// The open dialog's filter ("text|patterns|...").
std::string ViewerOpenFilter();
// The save dialog's filter: index 1 model document, 2 BMP, 3 JPEG, 4 VRML
// scene, 5 exchange document.
std::string ViewerSaveFilter();

enum class TViewerOpenKind : uint8_t { Drawing, Exchange, Mesh, ModelDocument };
// By the file's extension in lower case: ".ldw" a drawing, ".falvis" an
// exchange document, ".wrl", ".wrz",
// ".x3d", ".x3dv", ".3ds", ".obj" a mesh, anything else a model document.
TViewerOpenKind ViewerOpenKind(const std::string& fileName);

enum class TViewerSaveKind : uint8_t { ModelDocument, Picture, Vrml, Exchange };

// The save dialog's state between two uses: the last filter chosen and the
// default extension that follows it. Before any choice the dialog shows
// filter 1 and its extension "b3d", so that a name typed without one is
// written under the extension of what is written.
class TViewerSaveChoice {
public:
  int32_t FilterIndex() const { return FFilterIndex; }
  const std::string& DefaultExt() const { return FDefaultExt; }
  // Index 2 "bmp", 3 "jpg", 4 "wrl", 5 "falvis", any other "b3d".
  void FilterChosen(int32_t index);
  static std::string DefaultExtOf(int32_t index);
  // The name with "." and the default extension when it has none.
  std::string CompleteName(const std::string& fileName) const;
  // 2 and 3 a picture, 4 a VRML scene, 5 an exchange document, any other
  // a model document.
  static TViewerSaveKind KindOf(int32_t index);

private:
  int32_t FFilterIndex = 1;
  std::string FDefaultExt = "b3d";
};

// The save dialog's start: the folder and the name part of the last file.
struct TViewerSaveStart {
  std::string Folder;
  std::string FileName;
};
TViewerSaveStart SaveDialogStart(const std::string& lastFileName);

// Reads an exchange document in full, then calls clear (which empties the
// model), imports the document into the model and builds it. A file of
// another kind raises ERangeError "Wrong falvis header", a damaged one the
// reader's EStreamError; clear has not run then and the model is as it was.
void OpenExchangeDocument(TModel3D* model, const std::string& fileName, const std::function<void()>& clear);
// The model as an exchange document (compressed, limits boxes left out).
void SaveExchangeDocument(const TModel3D* model, const std::string& fileName);
// The designer's model as a VRML scene, limits boxes left out.
void SaveVrmlScene(TDesigner3D* ds, const std::string& fileName);

// The material editor's renaming: when newName differs from the material's
// name, the material of newName is made (when missing) with all properties
// of mt, and the name is replaced in the whole model by name alone. So
// bodies, bent panels of the old kind and imported meshes take the new
// name, while panels and their facings (which have a thickness) keep the
// old one. Nothing is recorded for undo. False when nothing was done.
bool RenameMaterial(TDesigner3D* ds, TMaterial* mt, const std::string& newName);

// Adds a light source to the designer's lights, named "Лампа%d" with the
// number of lights after the addition, the only selected object, at the
// centre of the model's bounding box, brightness 1.1, distance 7000.
TLightSource* AddViewerLight(TDesigner3D* ds);
inline constexpr double ViewerLightBrightness = 1.1;
inline constexpr double ViewerLightDistance = 7000;

// The settings the viewer applies to its view (the view's own parts, such
// as the full-scene anti-aliasing, are applied by the window). The running
// action's highlighted edge is hidden before the model accuracy changes.
void ApplyViewerSettings(TOvParams& settings, TDesigner3D* ds, TGLRenderer* renderer, TGLBackground* background,
                         TActionOptions* options, TBaseAction* action);

// The designer's materials kept in "Materials.xml" between runs. A file
// that exists but does not load (damaged, unreadable) is never written
// over: the list is then not saved at close, and the caller says so once.
class TViewerMaterials {
public:
  enum TLoadState : uint8_t { lsNotLoaded, lsLoaded, lsNoFile, lsFailed };

  // Reads the file into the list and remembers how that went.
  TLoadState Load(TMaterialList& list, const std::string& fileName);
  // Writes the list (through a temporary file) unless the load failed;
  // false when nothing was written.
  bool Save(const TMaterialList& list) const;
  TLoadState State() const { return FState; }
  const std::string& FileName() const { return FFileName; }
  // The message shown when the list is not written at close.
  std::string NotSavedMessage() const;

private:
  TLoadState FState = lsNotLoaded;
  std::string FFileName;
};

} // namespace orv::quelvin
