// The viewer's main window TFrmViewer: one 3D view of one model with the
// main toolbar, the parameter toolbar and the commands that open, save,
// print, ray-trace and light the model. Beside it the viewer's 3D control
// (whole top-level objects selected, the two menu buttons of the parameter
// panel's popup menu), its parameter panel and its default action.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "contour/DynToolParameters.h"
#include "formats/NativeXml.h"
#include "quelvin/ViewerActionOptions.h"
#include "quelvin/ViewerCommands.h"
#include "quelvin/ViewerDefaultAction.h"
#include "view3d/SelectionActions.h"
#include "view3d/qt/Control3D.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;

class QFileDialog;

namespace orv {
class TMaterial;
class TOpenMainDlg;
class TOvParamsHolder;
class TSettingsNotice;
} // namespace orv

namespace orv::quelvin {

class TDynTBXParameters;
class TMtForm;
class TDynTBXPos;

class TViewerControl3D : public TControl3D, public IViewerOptionsSource {
public:
  explicit TViewerControl3D(QWidget* parent = nullptr);
  ~TViewerControl3D() override;

  // The viewer's options for the default action.
  TActionOptions* ViewerActionOptions() const override { return FViewerOptions.get(); }

  // The viewer's options, which its actions use.
  std::unique_ptr<TActionOptions> CreateActionOptions() override;
  // Refreshes the two menu buttons and shows the panel's popup menu at the
  // client point; true.
  bool ShowContextMenu(int32_t x, int32_t y) override;
  // Releases the two buttons, keeps the panel and, for a viewer panel,
  // adds "Отменить" and above it "Снять выделение".
  void SetParams(IDynParameters* value) override;
  // "Отменить" enabled exactly while another action than TDefaultAction
  // runs, "Снять выделение" exactly while it runs.
  void UpdateMenuItems();

  TViewerActionOptions* ViewerOptions() const { return FViewerOptions.get(); }
  // Through the viewer's options.
  void SetViewerProjection(TProjection3d value);
  TProjection3d ViewerProjection() const;
  IDynButton* MenuCancel() const { return FMenuCancel; }
  IDynButton* MenuClearSelection() const { return FMenuClearSelection; }

protected:
  // The arrow keys go to the running action, never to a shortcut.
  bool event(QEvent* event) override;

private:
  void ReleaseButtons();

  std::unique_ptr<TViewerActionOptions> FViewerOptions;
  IDynToolParameters* FViewerParams = nullptr;
  IDynButton* FMenuCancel = nullptr;
  IDynButton* FMenuClearSelection = nullptr;
};

class TFrmViewer : public QMainWindow {
public:
  // The start-up steps of the window; a non-empty firstParam is read as a
  // model document (no dispatch by extension).
  explicit TFrmViewer(const std::string& firstParam = std::string(), QWidget* parent = nullptr);
  ~TFrmViewer() override;

  TViewerControl3D* Control() const { return FControl; }
  TDynTBXParameters* ParamIntf() const { return FParamIntf.get(); }
  const std::string& LastFileName() const { return FLastFileName; }
  TViewerSaveChoice& SaveChoice() { return FSaveChoice; }
  const TViewerMaterials& Materials() const { return FMaterials; }

  TMtForm* MtForm() const { return FMtForm; }

  // ---- Commands ----
  // Open with the file the open dialog returned.
  void OpenChosenFile(const std::string& fileName);
  // Where the save dialog starts.
  TViewerSaveStart SaveStart() const { return SaveDialogStart(FLastFileName); }
  // Save to the name the save dialog returned, with the filter index
  // chosen (1-based).
  void SaveChosenFile(const std::string& fileName, int32_t filterIndex);
  void CreateLight();
  // Rebuilds the light items of "Источники света".
  void RebuildLightMenu();
  // The check marks and enabled states.
  void UpdateActions();
  // Copies the settings object into the view.
  void UpdateSettings();
  void SaveWindowSize(TXmlNode node) const;
  void LoadWindowSize(TXmlNode node);

  // ---- Designed parts ----
  QToolBar* MainToolBar = nullptr;
  QToolBar* ParamToolBar = nullptr;
  QLineEdit* edX = nullptr;
  QLineEdit* edY = nullptr;
  QLineEdit* edZ = nullptr;
  QAction *aOpen = nullptr, *aSave = nullptr, *aPrint = nullptr, *aViewAll = nullptr;
  QAction *aViewFront = nullptr, *aViewLeft = nullptr, *aViewRight = nullptr, *aViewTop = nullptr;
  QAction *aViewIsometric = nullptr, *aViewPerspective = nullptr;
  QAction *aRenderLines = nullptr, *aRenderHiddenLinesGray = nullptr, *aRenderVisibleLines = nullptr;
  QAction *aRenderTexture = nullptr, *aRenderTextureLines = nullptr;
  QAction *aRender = nullptr, *aMove = nullptr, *aRotate = nullptr, *aMtEditor = nullptr;
  QAction *miEnableLighting = nullptr, *miCreateLight = nullptr, *miMaterialEdges = nullptr;
  QMenu* ViewportMenu = nullptr;
  QMenu* LightMenu = nullptr;
  QMenu* EdgesMenu = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void CreateActions();
  void CreateParamToolBar();
  QAction* AddAction(const char* name, const char* caption, void (TFrmViewer::*handler)());
  // Runs a command; an error that leaves it goes to the error box.
  void Run(const std::function<void()>& command);
  void OpenExecute();
  void SaveExecute();
  void PrintExecute();
  void RenderExecute();
  // Start the precise move and rotate tools.
  void MoveExecute();
  void RotateExecute();
  // Creates the material editor at the first use and shows it modeless.
  void MtEditorExecute();
  // The editor's replacement request: asks for the new name and renames
  // the material in the model.
  void MatReplaceQuery(TMaterial* mt);
  // The readers of the open command; false (the model kept) when the file
  // could not be read, which the user has been told.
  bool OpenDrawing(const std::string& fileName);
  bool OpenMesh(const std::string& fileName);
  // "Ошибка чтения файла %s: %s" with the reader's reason.
  static void ReportReadError(const std::string& fileName, const std::string& reason);
  void SetDrawMode(int mode);
  void SetEdgesColor(TColor color);

  std::unique_ptr<TOvParamsHolder> FSettings;
  std::unique_ptr<TDynTBXPos> FDynPos;
  std::unique_ptr<TDynTBXParameters> FParamIntf;
  TOpenMainDlg* FOpenDialog3D = nullptr;
  TMtForm* FMtForm = nullptr;
  TViewerControl3D* FControl = nullptr;
  TSettingsNotice* FNotice = nullptr;
  TViewerMaterials FMaterials;
  TViewerSaveChoice FSaveChoice;
  std::string FLastFileName;
  std::vector<QAction*> FLightItems;
  bool FShown = false;
  bool FTreeViewer = false;
};

// A "text|pattern|text|pattern" filter as Qt name filters.
QStringList QtNameFilters(const std::string& filter);
// Hides the dialog's completion lists whenever it closes.
void HideCompletionsOnClose(QFileDialog* dialog);

} // namespace orv::quelvin
