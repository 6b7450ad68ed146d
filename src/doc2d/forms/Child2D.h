// The 2D document window on the screen: TChild2DWindow is the document
// window (TCustomChild) around the window logic TChild2D, and
// TChild2DWidget the widget the host puts in its QMdiSubWindow, whose
// paint box is an image the logic draws on and the widget blits.
//
// The host may implement IMainForm2D beside IMainForm for the calls only
// the 2D window makes (starting a requested drafting command, the ortho
// and grid switch, the element-properties panel); without it a requested
// command starts at once.
#pragma once

#include <QWidget>
#include <memory>

#include "doc2d/Child2D.h"
#include "doc2d/qt/QtCanvas2D.h"
#include "view3d/ChildForm.h"
#include "view3d/qt/ChildWindow.h"

namespace orv {

class IMainForm2D {
public:
  virtual ~IMainForm2D() = default;
  // Own method 6: start the pending 2D command.
  virtual void StartCommand2D(const std::string& className) = 0;
  // Own method 7: the ortho or grid switch changed.
  virtual void OrtoGridChanged2D() = 0;
  // Own methods 26 and 27: the element-properties panel.
  virtual bool PropertiesShown2D() = 0;
  virtual void ShowProperties2D(bool show) = 0;
};

class TChild2DWidget;

// The image paint box of a widget: its pixels map to the screen through the
// widget.
class TWidgetPaintBox2D : public TQImagePaintBox2D {
public:
  TWidgetPaintBox2D(QWidget* widget, int32_t width, int32_t height, uint32_t color)
      : TQImagePaintBox2D(width, height, color), FWidget(widget) {}
  TPixel2D ClientToScreen(const TPixel2D& p) const override;
  void SetWidget(QWidget* widget) { FWidget = widget; }

private:
  QWidget* FWidget;
};

class TChild2DWindow : public TCustomChild, public IChild2DSite {
public:
  explicit TChild2DWindow(IMainForm* form);
  ~TChild2DWindow() override;

  TChild2D& Core() { return *FCore; }
  TWidgetPaintBox2D* Box() const { return FBox.get(); }
  // The widget showing the window (null before one is made).
  TChild2DWidget* Widget() const { return FWidget; }
  void SetWidget(TChild2DWidget* widget);
  // A paint box of the widget's size (the drawing is redrawn).
  void Resize(int32_t width, int32_t height);
  uint32_t WindowColor() const { return FColor; }

  // TCustomChild
  void MakePopupItems() override { FCore->MakePopupItems(); }
  bool GetContentChanged() const override { return FCore->GetContentChanged(); }
  void DoActivate() override;
  void DoDeactivate() override { FCore->DoDeactivate(); }
  void MakeAutosave() override { FCore->MakeAutosave(); }
  void PositionChanged() override {
    if (FCore) FCore->PositionChanged();
  }
  void UpdateSettings() override { FCore->UpdateSettings(); }
  void UpdateHint() override {
    if (FCore) FCore->UpdateHint();
  }
  void UpdatePopupItems() override { FCore->UpdatePopupItems(); }
  bool LoadFromFile(const std::string& fileName) override { return FCore->LoadFromFile(fileName); }
  bool SaveToFile(bool saveAs, const std::string& newFile) override { return FCore->SaveToFile(saveAs, newFile); }
  void InsertFragment() override { FCore->InsertFragment(); }
  void InsertSheet() override { FCore->InsertSheet(); }
  bool InsertFile(const std::string& fileName) override { return FCore->InsertFile(fileName); }

  // IChild2DSite
  int32_t UID() const override { return TCustomChild::UID(); }
  std::string Caption() const override { return TCustomChild::Caption(); }
  void SetCaption(const std::string& value) override;
  std::string FileName() const override { return TCustomChild::FileName(); }
  void SetFileName(const std::string& value) override { TCustomChild::SetFileName(value); }
  void BaseActivate() override { TCustomChild::DoActivate(); }
  void StartPendingCommand(const std::string& className) override;
  void OrtoGridChanged() override;
  void UpdateContent() override { TCustomChild::UpdateContent(); }
  bool PropertiesShown() override;
  void ShowProperties(bool show) override;
  void SetPosition(double x, double y) override;
  bool GetPosition(double& x, double& y) override;
  void SetPrecision(int32_t digits) override;
  void PopupAt(int32_t x, int32_t y) override;
  void PostCall(std::function<void()> call) override;
  void Invalidate() override;
  void SetWindowColor(uint32_t color) override;
  void FocusWindow() override;
  void SetCursorKind(uint8_t kind) override;
  void ShowPicture(TMetafile2D* picture, int32_t x, int32_t y) override;
  bool AskOffset(bool polar, double& a, double& b) override;

protected:
  void DoDestroy() override;

private:
  IMainForm2D* Host2D() const;
  std::unique_ptr<QObject> FPostTarget;
  std::unique_ptr<TWidgetPaintBox2D> FBox;
  std::unique_ptr<TChild2D> FCore;
  TChild2DWidget* FWidget = nullptr;
  uint32_t FColor = 0xFFFFFF;
};

// The widget of a 2D window: mouse, wheel and keys go to the window logic
// (Qt keys as the window's key codes), painting blits the paint box.
class TChild2DWidget : public TChildWindow {
public:
  explicit TChild2DWidget(TChild2DWindow* child, QWidget* parent = nullptr);
  ~TChild2DWidget() override;
  TChild2DWindow* Window2D() const { return FWindow; }
  // The whole drawing is painted again at the next paint event.
  void RequestRepaint() {
    FRepaint = true;
    update();
  }
  // While panning: the picture of the pan start shown at the offset.
  void ShowPan(int32_t x, int32_t y);

  // The window's key code of a Qt key event (0: none) and the shift state.
  static int32_t KeyCode(int key, Qt::KeyboardModifiers modifiers);
  static TShiftState2D ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

private:
  TChild2DWindow* FWindow;
  bool FRepaint = true;
  bool FPanning = false;
  QImage FPanImage;
  QPoint FPanOffset;
};

// Connects the 2D windows of the process to the system clipboard and
// registers the in-place editors of the drawing-element properties (the 2D
// step of the editors, after the 3D step's). Called after StartUpDoc2D.
void RegisterChild2DQtSide();

} // namespace orv
