// The preview window of the drawer wizard, "Предварительный просмотр
// ящиков": a tool window beside the main window with a 3D view of the
// drawers being edited, built into a niche of the width and height typed in
// its toolbar. The logic lives in boxes/FormBoxPreview.h; the window shows
// it and forwards its commands.
//
// Toolbar, in order: the view styles "В текстурах", "В текстурах с
// линиями", "Без невидимых", "Невидимые тонкие", "Каркас" (one exclusive
// group); in a second row "Параметры предпросмотра" (disabled until the
// first build request), "Показывать нишу" (hidden), "Ширина" and "Высота"
// with their edits ("600", "500"), "Обновить", "Сохранить модель"
// (hidden). The
// progress bar stands below the view.
//
// Threads: each build runs on a worker thread; its progress and its end
// reach the window through queued calls on the window (Qt::QueuedConnection),
// so nothing of a build arrives once the window is gone. Destroying the
// window stops and joins the running builds first.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "boxes/FormBoxPreview.h"

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QToolBar;

namespace orv {

class TControl3D;
class TXBSNode;

class TFormPreviewBox : public QWidget, private IPreviewBoxView {
public:
  // node: the "PreviewParams" node of the wizard state (nil: the defaults);
  // mainWindow: the window's parent (the application's main window). White
  // background, orthographic projection, line smoothing, 2x antialiasing,
  // camera angles 20 and -20.
  explicit TFormPreviewBox(TXBSNode* node, QWidget* mainWindow = nullptr);
  ~TFormPreviewBox() override;

  // Starts a build of the drawers of params (not owned; it must stay alive
  // until the next request) and returns at once.
  void UpdateBox(TBoxParamsCustom* params);
  // No drawer to show: the builds are let go and the view emptied.
  void ClearBox() { FLogic->ClearBox(); }
  // Called once the window was closed by its own close button (the owner
  // unticks its menu item and lets the window go).
  std::function<void()> OnClosed;
  void SaveToRoot(TXBSNode* node) const { FLogic->SaveToRoot(node); }
  void LoadFromRoot(TXBSNode* node) { FLogic->LoadFromRoot(node); }

  // Asks the owner to rebuild (OnUpdateView with the current sizes); what
  // the preview parameters dialog's "Применить" calls. Nothing without a
  // handler.
  void RequestUpdateView();
  // "Обновить": the size check, then OnUpdateView when both sizes hold.
  void ApplySizes() { FLogic->ApplySizes(); }

  // The owner's rebuild handler; it calls UpdateBox.
  void SetOnUpdateView(TNotifyEvent handler) { FLogic->OnUpdateView = std::move(handler); }
  const TNotifyEvent& OnUpdateView() const { return FLogic->OnUpdateView; }
  // The preview parameters dialog, opened by "Параметры предпросмотра"
  // after the placement was set to bsstPanPan, with the window's own setup
  // parameters, the definition of the last request (may be nil) and the
  // rebuild request for its "Применить". True asks for a rebuild. Without a
  // handler the item only sets the placement.
  std::function<bool(TBoxesSetupParams& setup, TBoxParamsCustom* box, const TNotifyEvent& updateView)>
      OnEditPreviewParams;

  TPreviewBoxLogic& Logic() const { return *FLogic; }
  TBoxesSetupParams& BoxesSetupParams() const { return FLogic->BoxesSetupParams(); }
  TBoxParamsCustom* BoxParams() const { return FLogic->BoxParams(); }
  const TBoxSetupErrorList& SetupErrorList() const { return FLogic->SetupErrorList(); }

  // ---- The parts of the window ----
  TControl3D* Control() const { return FControl; }
  QToolBar* ToolBar() const { return FToolBar; }
  // The second row: the preview parameters, the niche sizes, "Обновить",
  // "Сохранить модель".
  QToolBar* SizeBar() const { return FSizeBar; }
  // The view item of style 1..5 (BtnView1 .. BtnView5).
  QAction* BtnView(int32_t style) const { return FBtnView.at(size_t(style - 1)); }
  QAction* ItemSetupParams() const { return FItemSetupParams; }
  QAction* ItemNisheVisible() const { return FItemNisheVisible; }
  QAction* ButtonApply() const { return FButtonApply; }
  QAction* ItemSave() const { return FItemSave; }
  QLineEdit* EditWidth() const { return FEditWidth; }
  QLineEdit* EditHeight() const { return FEditHeight; }
  QProgressBar* ProgressBar() const { return FProgressBar; }
  // The messages of the last build (hidden when there are none).
  QLabel* SetupErrors() const { return FSetupErrors; }
  // The scrolled frame of the messages, at most a quarter of the window high.
  QScrollArea* SetupErrorsArea() const { return FSetupErrorsArea; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // "Параметры предпросмотра".
  void ItemSetupParamsClick();
  // "Сохранить модель": the 3D model save dialog, then the shown model.
  void ItemSaveClick();

  // ---- IPreviewBoxView ----
  std::string WidthText() const override;
  void SetWidthText(const std::string& text) override;
  std::string HeightText() const override;
  void SetHeightText(const std::string& text) override;
  bool NisheVisible() const override;
  void SetNisheVisible(bool value) override;
  void CheckViewItem(int32_t style) override;
  void SetSetupParamsEnabled(bool value) override;
  void SetProgress(int32_t position) override;
  void ShowError(const std::string& message) override;
  void ShowSetupErrors(const std::vector<std::string>& texts) override;
  TDesigner3D* Designer() const override;
  void ClearModel() override;
  void ViewAll() override;
  void PostToMainThread(std::function<void()> call) override;

  TControl3D* FControl = nullptr;
  QToolBar* FToolBar = nullptr;
  QToolBar* FSizeBar = nullptr;
  std::array<QAction*, PreviewViewStyleCount> FBtnView{};
  QAction* FItemSetupParams = nullptr;
  QAction* FItemNisheVisible = nullptr;
  QAction* FButtonApply = nullptr;
  QAction* FItemSave = nullptr;
  QLineEdit* FEditWidth = nullptr;
  QLineEdit* FEditHeight = nullptr;
  QProgressBar* FProgressBar = nullptr;
  QLabel* FSetupErrors = nullptr;
  QScrollArea* FSetupErrorsArea = nullptr;
  std::unique_ptr<TPreviewBoxLogic> FLogic;
};

} // namespace orv
