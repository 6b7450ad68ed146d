// Control3D: the self-contained, embeddable 3D view. Beside the OpenGL view
// it owns an undo history, the options and settings store of its tools, a
// furniture article and the running tool, and it opens and saves its model
// as a 3D document (".b3d") from files or streams.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "view3d/Control3D.Logic.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/FrameActionMng.h"
#include "view3d/qt/GLControl.h"

namespace orv {

class TActionDataStorage;
class TActionOptions;
class TFurnArticle;
class TUndo3D;

// The tool the control runs when no other one does; it adds nothing.
class TControl3DDefaultAction : public TBaseAction {
  ORV_ACTION_CLASS(TControl3DDefaultAction)
public:
  using TBaseAction::TBaseAction;
};

class TControl3D : public TGLControl {
public:
  // Model accuracy 0.1, no line smoothing, no coordinate glyph, options
  // with MiddleButtonChangeView and without grid, a fill-colour background
  // and the default tool running.
  explicit TControl3D(QWidget* parent = nullptr);
  ~TControl3D() override;

  // ---- Tools ----
  // Starts a tool of the class (nil: none). A tool that cannot be made
  // leaves the default tool running and the error passes on.
  virtual void SetActionClass(const TActionClass* value);
  void SetDefaultAction();
  const TActionClass* ActionClass() const { return FCurAction ? &FCurAction->ActionClass() : nullptr; }
  TBaseAction* CurAction() const { return FCurAction; }
  const TActionClass* DefaultActionClass() const { return FDefaultActionClass; }
  void SetDefaultActionClass(const TActionClass* value) { FDefaultActionClass = value; }

  // ---- Documents ----
  // Reads a ".b3d" (or XML model) document into dest; objects keep their
  // stored identifiers only when dest is the control's model. False on any
  // error (dest may then hold the objects read before it).
  bool LoadStream(TStream& stream, T3DObjectList* dest);
  // Replaces the model by the document. The model is cleared only once the
  // whole file has been read, so a file that cannot be read (missing, cut
  // short, not a model at all) leaves the shown model as it was; false then,
  // with the reader's reason in reason when given.
  bool OpenStream(TStream& stream, std::string* reason = nullptr);
  // The same from a file (it may be a member of a furniture library).
  bool OpenFile(const std::string& fileName, std::string* reason = nullptr);
  // The model (or with selection the selected objects in global
  // placement) as a ".b3d" document. A model whose article has a datum mode
  // describes hardware: its definition is added to "FurnList".
  void SaveStream(TStream& stream, bool selection);
  // The file is replaced only once the whole document has been written.
  void SaveFile(const std::string& fileName);
  // Empties the model and its temporary area and restarts the identifiers.
  void ClearModel();
  void ViewAll();
  static void ConfigureViewports(TDesigner3D* ds, TViewportConfigMode mode) { orv::ConfigureViewports(ds, mode); }

  // ---- Properties ----
  bool WriteThumbnail() const { return FWriteThumbnail; }
  void SetWriteThumbnail(bool value) { FWriteThumbnail = value; }
  TProjection3d Projection() const;
  void SetProjection(TProjection3d value);
  TActionOptions* ActionOptions() const { return FActionOptions.get(); }
  IDynParameters* Params() const { return FParams; }
  virtual void SetParams(IDynParameters* value) { FParams = value; }
  const TXBS3DFileClass& DefaultReaderWriter() const { return FDefaultReaderWriter; }
  void SetDefaultReaderWriter(TXBS3DFileClass value) { FDefaultReaderWriter = std::move(value); }
  TUndo3D* Undo() const { return FUndo.get(); }
  const std::string& EstimateData() const { return FEstimateData; }
  void SetEstimateData(const std::string& value) { FEstimateData = value; }
  TFurnArticle* Article() const { return FArticle.get(); }
  bool FurnitureModel() const { return FFurnitureModel; }
  TActionDataStorage* Storage() const { return FStorage.get(); }

  // ---- Hooks ----
  virtual std::unique_ptr<TActionOptions> CreateActionOptions();
  virtual std::unique_ptr<TXBS3DFile> CreateFileObject();
  // Sends a context-menu event with the client position to the control.
  virtual bool ShowContextMenu(int32_t x, int32_t y);
  virtual void BeforeSaveFile(TXBS3DFile* file) {}
  virtual void AfterLoadFile(TXBS3DFile* file) {}

private:
  // Reads the document into dest; beforeLoad runs once the file is read in
  // full. Raises the reader's error.
  void ReadDocument(TStream& stream, T3DObjectList* dest, std::function<void()> beforeLoad);
  void ActionFinished(TBaseAction* action);
  void FreeCurAction();

  std::unique_ptr<TActionDataStorage> FStorage;
  std::unique_ptr<TActionOptions> FActionOptions;
  std::string FEstimateData;
  std::unique_ptr<TFurnArticle> FArticle;
  bool FFurnitureModel = false;
  TBaseAction* FCurAction = nullptr;
  const TActionClass* FDefaultActionClass = &TControl3DDefaultAction::Class();
  IDynParameters* FParams = nullptr;
  bool FWriteThumbnail = true;
  std::unique_ptr<TUndo3D> FUndo;
  TXBS3DFileClass FDefaultReaderWriter;
};

// Installs the QImage decoder of document thumbnails.
void RegisterQtThumbnailDecoder();

} // namespace orv
