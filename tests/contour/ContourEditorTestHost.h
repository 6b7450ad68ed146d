// A host for the contour editor and its tools without a window: a designer
// with the recording renderer, one panel in identity placement, the action
// options with a settings store, the model's undo history, a parameter
// panel that notes its items (typed values with their mark, clicks, menu
// items) and yes/no answers given through the message service. Events are
// given as points of the editor's working frame; the view is set so that
// half millimetres fall on whole pixels.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../kernel/KernelTestObjects.h"
#include "../support/ToolPanelTestSupport.h"
#include "../view3d/ActionTestSupport.h"
#include "base/MessageDialogs.h"
#include "contour/ContourEditor.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "view3d/ActionDataStorage.h"
#include "view3d/ActionOptions.h"
#include "view3d/UndoRedo3D.h"

namespace orv::test {

// ---- Yes/no answers through the message service ----

class TScriptedAnswers : public TDialogPresenter {
public:
  TScriptedAnswers() { FOld = TDialogs::SetPresenter(this); }
  ~TScriptedAnswers() override { TDialogs::SetPresenter(FOld); }
  HRESULT ExecuteTaskDialog(const TTaskDialogConfig& c, int32_t& button, int32_t& radio, bool& checked) override {
    Shown.push_back(c.pszContent.empty() ? c.pszMainInstruction : c.pszContent);
    button = Answers.empty() ? mrNo : Answers.front();
    if (!Answers.empty()) Answers.pop_front();
    radio = 0;
    checked = false;
    return S_OK;
  }
  std::deque<int32_t> Answers;
  std::vector<std::string> Shown;

private:
  IDialogPresenter* FOld = nullptr;
};

// ---- The view control ----

class TEditorTestControl : public IActionControl {
public:
  TRecordingRenderer Render{true};
  TDesigner3D DSObj{&Render};
  std::deque<std::function<void()>> Queue;
  int Repaints = 0;
  TPoint Pointer{0, 0};

  TDesigner3D* Designer() const override { return const_cast<TDesigner3D*>(&DSObj); }
  void PostCall(std::function<void()> call) override { Queue.push_back(std::move(call)); }
  void HandleMessage() override {
    if (Queue.empty()) {
      FTerminated = true;
      return;
    }
    auto call = std::move(Queue.front());
    Queue.pop_front();
    call();
  }
  bool Terminated() const override { return FTerminated; }
  uint32_t DoubleClickTime() const override { return 500; }
  void Repaint() override { ++Repaints; }
  void SetArrowCursor() override {}
  bool HandleAllocated() const override { return true; }
  TPoint CursorPos() const override { return Pointer; }
  void SetCursorPos(const TPoint& p) override { Pointer = p; }
  bool CursorInClientArea() const override { return true; }
  void FocusControl() override {}
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  bool DrawFromBitmap() const override { return false; }
  void SetDrawFromBitmap(bool) override {}
  bool AbortRendering() override { return false; }
  void RunQueue() {
    while (!Queue.empty()) {
      auto call = std::move(Queue.front());
      Queue.pop_front();
      call();
    }
  }

private:
  bool FTerminated = false;
};

// ---- The host ----

class TContourEditorTestHost {
public:
  static constexpr int32_t WindowWidth = 800;
  static constexpr int32_t WindowHeight = 600;

  TFakeTicksScope Ticks;
  TEditorTestControl Control;
  TActionDataStorage Storage;
  TActionOptions Options{&Control.DSObj, &Storage};
  TUndo3D Undo{&Control.DSObj};
  TTestToolPanel Panel;
  TScriptedAnswers Answers;
  TFurnPanel* Object = nullptr;
  TContourEditorAction* Editor = nullptr;

  TContourEditorTestHost() {
    TDesigner3D& ds = Control.DSObj;
    ds.SetAnimateTime(0);
    ds.SetWindowSize(WindowWidth, WindowHeight);
    ds.SetPerspective(false);
    ds.SetDrawMode(dmLines);
    Options.SetGridEnabled(false);
    Object = TFurnPanel::CreateOwned(ds.Model());
    Object->SetThickness(16);
  }
  ~TContourEditorTestHost() { Free(); }

  TTestDynButton* FinishButton() const { return Panel.Button("Закончить редактирование"); }
  TTestDynButton* CancelItem() const { return Panel.MenuItem("Отменить редактирование"); }

  // Gives the panel the contour (object coordinates) and builds it.
  void SetContour(const std::function<void(T2DElemList&)>& fill) {
    Object->Contour()->Clear();
    fill(*Object->Contour());
    Object->Build();
  }

  // Starts the editor of class T and edits the panel's contour. The view
  // then shows half a millimetre per pixel, the working origin on a pixel.
  template <class T = TContourEditorAction> T* Start(bool edit = true) {
    auto* e = static_cast<T*>(T::Class().Create(&Control, &Panel, &Options, &Undo));
    Editor = e;
    WatchEnd();
    Storage.LoadAction(e);
    if (edit) {
      e->SetAnimateCamera(false);
      e->Edit(Object, Object->Contour());
      SetScale(0.5);
    }
    return e;
  }
  void Free() {
    if (!Editor) return;
    Storage.SaveAction(Editor);
    TBaseAction::Free(Editor);
    Editor = nullptr;
  }

  // Scales the camera to mmPerPixel and puts the working origin on the
  // window's middle pixel.
  void SetScale(double mmPerPixel) {
    TDesigner3D& ds = Control.DSObj;
    TCamera3D* camera = ds.Camera();
    camera->SetScale(camera->Scale() * ds.MillimetersInPixel() / mmPerPixel);
    const T2DPoint o = Editor->WorkingToScreen({0, 0});
    camera->SetMoveX(camera->MoveX() + (WindowWidth / 2 + 0.5 - o.x));
    camera->SetMoveY(camera->MoveY() - (WindowHeight / 2 + 0.5 - o.y));
    Editor->CameraChanged();
  }

  // The pixel of a working-frame point (a pixel's ray passes its middle).
  TPoint Pixel(const T2DPoint& p) const {
    const T2DPoint s = Editor->WorkingToScreen(p);
    return {int32_t(std::lround(s.x - 0.5)), int32_t(std::lround(s.y - 0.5))};
  }

  // ---- Events at working-frame points ----
  // The framework skips a move to the pixel the pointer is on: the host
  // then first moves it one pixel aside.
  void Move(const T2DPoint& p, TShiftState shift = {}) {
    const TPoint s = Pixel(p);
    if (Editor->MousePos().X == s.X && Editor->MousePos().Y == s.Y)
      Editor->OnMouseMoveEvent(&Control, shift, s.X + 1, s.Y);
    Control.Pointer = s;
    Editor->OnMouseMoveEvent(&Control, shift, s.X, s.Y);
  }
  void Down(const T2DPoint& p, TShiftState shift = {}) {
    const TPoint s = Pixel(p);
    shift.Include(ssLeft);
    Editor->OnMouseDownEvent(&Control, mbLeft, shift, s.X, s.Y);
  }
  void Up(const T2DPoint& p, TShiftState shift = {}) {
    const TPoint s = Pixel(p);
    Editor->OnMouseUpEvent(&Control, mbLeft, shift, s.X, s.Y);
    FakeTicks() += 2000; // no double click with the next one
  }
  void Click(const T2DPoint& p, TShiftState shift = {}) {
    Move(p, shift);
    Down(p, shift);
    Up(p, shift);
  }
  void Drag(const T2DPoint& from, const T2DPoint& to, TShiftState shift = {}) {
    Move(from, shift);
    Down(from, shift);
    TShiftState held = shift;
    held.Include(ssLeft);
    Move(MidPoint2D(from, to), held);
    Move(to, held);
    Up(to, shift);
  }
  // A key pressed and released; the key after the press.
  uint16_t Key(uint16_t key, TShiftState shift = {}) {
    uint16_t k = key;
    Editor->OnKeyDown(&Control, k, shift);
    const uint16_t after = k;
    k = key;
    if (Editor) Editor->OnKeyUp(&Control, k, shift);
    return after;
  }
  // One frame drawn: the editor's drawing over the model.
  void Draw() {
    Control.Render.Calls.clear();
    Editor->AfterDrawModel(&Control.Render);
  }
  // ---- Tools ----
  // Every action (the tools too) reads its settings from the store when it
  // starts and writes them when it ends, as the 3D window does.
  void HookStorage() {
    Options.AfterActionCreation = [this](TBaseAction* a) { Storage.LoadAction(a); };
    Options.BeforeActionDestruction = [this](TBaseAction* a) { Storage.SaveAction(a); };
  }
  // The running tool of class T; nil when none runs or it is of another
  // class.
  template <class T> T* Tool() const { return Editor ? dynamic_cast<T*>(Editor->ChildAction()) : nullptr; }
  // A move that reaches the running tool even when its pointer already is
  // on that pixel (the framework skips a move to the same pixel).
  void ToolMove(const T2DPoint& p, TShiftState shift = {}) {
    const TPoint s = Pixel(p);
    TBaseAction* active = Editor->ActiveAction();
    if (active->PrevMousePos().X == s.X && active->PrevMousePos().Y == s.Y)
      Editor->OnMouseMoveEvent(&Control, shift, s.X + 1, s.Y);
    Move(p, shift);
  }
  void ToolClick(const T2DPoint& p, TShiftState shift = {}) {
    ToolMove(p, shift);
    Down(p, shift);
    Up(p, shift);
  }

  // The running editor is gone (finished or cancelled).
  bool EditorEnded() {
    Control.RunQueue();
    return Editor == nullptr || FEnded;
  }
  // Watches the editor's end: freeing it clears Editor.
  void WatchEnd() {
    Editor->SetOnFinish([this](TBaseAction* a) {
      FEnded = true;
      Storage.SaveAction(a);
      TBaseAction::Free(a);
      Editor = nullptr;
    });
  }

private:
  bool FEnded = false;
};

} // namespace orv::test
