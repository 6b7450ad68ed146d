// The Qt side of the 3D document window: its view control is the OpenGL
// view control (TGLControl, named "Viewer3D"), placed in the window's
// widget filling it; a QIODevice can take the document as an embedding
// host's stream; and the save dialogs of the 3D windows are Qt file
// dialogs until the 2D subsystems register their own.
#pragma once

#include <QIODevice>
#include <QWidget>

#include <memory>

#include "platform/Classes.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/qt/ChildWindow.h"
#include "view3d/qt/GLControl.h"

namespace orv {

// The OpenGL view control of a 3D window with its context-menu request.
class TChild3DGLControl : public TGLControl {
public:
  explicit TChild3DGLControl(QWidget* parent = nullptr);
  TContextPopupEvent OnContextPopup;
  // With a handler the keys go to the window rather than to the tool.
  IChild3DView::TViewKeyEvent OnKey;

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

private:
  bool WindowKey(QKeyEvent* event, bool down);
};

// TGLControl as the window's view control. The control is owned by the
// adapter until a widget takes it (Qt then frees it with the widget; the
// adapter lets go of it when that happens first).
class TChild3DGLView : public IChild3DView {
public:
  TChild3DGLView();
  ~TChild3DGLView() override;

  TChild3DGLControl* Control() const { return FControl; }

  TGLView* View() const override { return FView; }
  IActionControl* ActionControl() override { return FControl; }
  std::string Name() const override;
  void SetAction(TBaseAction* action) override;
  void SetOnFilesDrop(TDropFilesEvent handler) override;
  void SetOnContextPopup(TContextPopupEvent handler) override;
  void RayCast(bool aa, bool shadows, bool multiThread, T3DProgressEvent onProgress, int32_t width,
               int32_t height) override;
  bool AbortRendering() override;
  bool Rendering() const override;
  // Host cursor 3 (over a pointer tool) is the arrow, any other the cross.
  void SetAppCursor(int32_t number) override;
  TPoint ClientToScreen(const TPoint& p) const override;
  void SetFSAALevel(TFSAALevel level, bool software) override;
  TFSAALevel FSAALevel() const override;
  void SetOnKey(TViewKeyEvent handler) override;

private:
  TChild3DGLControl* FControl;
  TGLView* FView;
  bool FControlAlive = true;
};

// Makes the 3D windows of the process use the OpenGL view control and
// installs the Qt save dialog as the fallback of the dialog table.
void RegisterChild3DQtSide();

// The widget of a 3D window: the view control fills it.
class TChild3DWindow : public TChildWindow {
public:
  // The window must have been made with the OpenGL view control.
  explicit TChild3DWindow(TCustomChild3D* child, QWidget* parent = nullptr);
};

// The stream over an open QIODevice (writes and, where the device allows,
// reads and seeks).
class TQIODeviceStream : public TStream {
public:
  explicit TQIODeviceStream(QIODevice* device) : FDevice(device) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
  QIODevice* FDevice;
};

// The document into an embedding host's device: no preview, no history, the
// running tool left alone. A write error raises EWriteError.
void SaveToIODevice(TCustomChild3D* child, QIODevice& device);

} // namespace orv
