/*
 * Connects the drawing logic in TChild2D with Qt and with the host. The widget passes its input
 * events to the core, which draws on the image of the paint box and calls back through
 * TChild2DWindow for cursor, menu, position fields and repainting. A repaint request sets a flag,
 * the next paint event lets the core draw, and the image is then copied to the screen. The paint
 * box is replaced on a change of size or colour, and the core and the global drawing target must
 * then be moved to the new one.
 */
#include "doc2d/forms/Child2D.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include "base/OrvParams.h"
#include "doc2d/forms/FormCursorOffset.h"
#include "doc2d/forms/PropertyEditors2D.h"
#include "doc2d/qt/QtClipboard2D.h"
#include "view3d/ActionControl.h"

namespace orv {

namespace {

// Buttons other than right and middle, extra side buttons included, count as the left one.
int32_t MouseButton(Qt::MouseButton b) {
  switch (b) {
  case Qt::RightButton: return TChild2D::mbRight;
  case Qt::MiddleButton: return TChild2D::mbMiddle;
  default: return TChild2D::mbLeft;
  }
}

} // namespace

TPixel2D TWidgetPaintBox2D::ClientToScreen(const TPixel2D& p) const {
  if (!FWidget) return p;
  const QPoint s = FWidget->mapToGlobal(QPoint(p.X, p.Y));
  return {s.x(), s.y()};
}

// ---- the document window ----

TChild2DWindow::TChild2DWindow(IMainForm* form) : TCustomChild(form), FPostTarget(std::make_unique<QObject>()) {
  if (TOvParams* p = OvParams()) FColor = p->Colors().ColorFon;
  // A provisional size without a widget, so the core has something to draw on until Resize brings
  // the real one. The core gets a bare pointer, so the box must exist before it.
  FBox = std::make_unique<TWidgetPaintBox2D>(nullptr, 400, 300, FColor);
  FCore = std::make_unique<TChild2D>(this, FBox.get());
  SetName(FCore->Name());
}

TChild2DWindow::~TChild2DWindow() {
  // The order matters: without the post target, calls still queued by PostCall are dropped and
  // cannot reach a dead core. The core goes before the box it points to.
  FPostTarget.reset();
  FCore.reset();
  FBox.reset();
}

void TChild2DWindow::DoDestroy() {
  TCustomChild::DoDestroy();
  // Deferred deletion, because the call may come from within one of the widget's own event
  // handlers. With FWidget null the window's later calls skip the widget.
  if (FWidget) FWidget->deleteLater();
  FWidget = nullptr;
}

void TChild2DWindow::SetWidget(TChild2DWidget* widget) {
  FWidget = widget;
  FBox->SetWidget(widget);
}

void TChild2DWindow::Resize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  // The same size keeps the box and the drawing on it.
  if (FBox && FBox->Width() == width && FBox->Height() == height) return;
  auto box = std::make_unique<TWidgetPaintBox2D>(FWidget, width, height, FColor);
  // The core is moved to the new box while the old one still exists; the old one dies at the
  // assignment to FBox below.
  FCore->SetPaintBox(box.get());
  TGprDat& g = Gpr();
  // Must be compared before FBox changes. If the global target was the old box it has to follow,
  // or it would point to a destroyed one; if another window is current, its target is left alone.
  const bool current = g.TekPaintBox == FBox.get();
  FBox = std::move(box);
  if (current) TParCanvas::SetPaint(FBox.get());
  if (FWidget) FWidget->RequestRepaint();
}

void TChild2DWindow::DoActivate() {
  FCore->DoActivate();
}

void TChild2DWindow::SetCaption(const std::string& value) {
  TCustomChild::SetCaption(value);
  if (FWidget) FWidget->setWindowTitle(QString::fromStdString(value));
}

// Null when the main form does not implement IMainForm2D, which the callers below treat as a host
// without these features.
IMainForm2D* TChild2DWindow::Host2D() const {
  return dynamic_cast<IMainForm2D*>(MainForm());
}

void TChild2DWindow::StartPendingCommand(const std::string& className) {
  if (IMainForm2D* h = Host2D())
    h->StartCommand2D(className);
  else
    StartCommand(className);
}

void TChild2DWindow::OrtoGridChanged() {
  if (IMainForm2D* h = Host2D()) h->OrtoGridChanged2D();
}

bool TChild2DWindow::PropertiesShown() {
  IMainForm2D* h = Host2D();
  return h && h->PropertiesShown2D();
}

void TChild2DWindow::ShowProperties(bool show) {
  if (IMainForm2D* h = Host2D()) h->ShowProperties2D(show);
}

void TChild2DWindow::SetPosition(double x, double y) {
  if (!Params()) return;
  if (IDynPos* pos = Params()->GetPosEditor()) {
    pos->SetX(x);
    pos->SetY(y);
  }
}

bool TChild2DWindow::GetPosition(double& x, double& y) {
  // On false x and y are left as the caller set them.
  if (!Params()) return false;
  IDynPos* pos = Params()->GetPosEditor();
  if (!pos) return false;
  x = pos->GetX();
  y = pos->GetY();
  return true;
}

void TChild2DWindow::SetPrecision(int32_t digits) {
  if (Params()) Params()->SetPrecision(digits);
}

void TChild2DWindow::PopupAt(int32_t x, int32_t y) {
  if (Params()) {
    Params()->PopupAt(x, y);
    return;
  }
  // Without the host's panel the window shows its items itself.
  QMenu menu(FWidget);
  for (const auto& item : FCore->PopupItems()) {
    if (item->Kind == TPopupItem2D::PanelButton || item->Kind == TPopupItem2D::PanelSeparator) continue;
    // Separators are handled before the Visible test, so they appear even when the items around
    // them are hidden.
    if (item->Kind == TPopupItem2D::ContextSeparator) {
      menu.addSeparator();
      continue;
    }
    if (!item->Visible) continue;
    QAction* a = menu.addAction(QString::fromStdString(item->Text()));
    a->setEnabled(item->Enabled);
    if (item->Kind == TPopupItem2D::ContextCheckItem) {
      a->setCheckable(true);
      a->setChecked(item->Checked);
    }
    // A bare pointer is enough as long as the core keeps its items while the menu is open; the
    // menu is local and exec blocks until it closes.
    TPopupItem2D* raw = item.get();
    QObject::connect(a, &QAction::triggered, [raw] { raw->Click(); });
  }
  // QMenu takes a global position, so x and y are screen coordinates here.
  menu.exec(QPoint(x, y));
}

void TChild2DWindow::PostCall(std::function<void()> call) {
  // Runs the call from the event loop after the current handler has returned. FPostTarget is the
  // timer's context object: once it is destroyed, the call is not made.
  QTimer::singleShot(0, FPostTarget.get(), std::move(call));
}

void TChild2DWindow::Invalidate() {
  if (FWidget) FWidget->RequestRepaint();
}

void TChild2DWindow::SetWindowColor(uint32_t color) {
  if (color == FColor) return;
  FColor = color;
  if (FBox) {
    const int32_t w = FBox->Width(), h = FBox->Height();
    // A box takes its background at construction, so a new colour needs a new box of the same
    // size, swapped in as in Resize.
    auto box = std::make_unique<TWidgetPaintBox2D>(FWidget, w, h, FColor);
    FCore->SetPaintBox(box.get());
    const bool current = Gpr().TekPaintBox == FBox.get();
    FBox = std::move(box);
    if (current) TParCanvas::SetPaint(FBox.get());
  }
  if (FWidget) FWidget->RequestRepaint();
}

void TChild2DWindow::FocusWindow() {
  if (FWidget && FWidget->isVisible()) FWidget->setFocus();
}

void TChild2DWindow::SetCursorKind(uint8_t kind) {
  if (!FWidget) return;
  FWidget->setCursor(kind == 5 ? Qt::ClosedHandCursor : kind == 3 ? Qt::CrossCursor : Qt::ArrowCursor);
}

void TChild2DWindow::ShowPicture(TMetafile2D* picture, int32_t x, int32_t y) {
  (void)picture;
  // The picture is not drawn: the widget shifts its own copy of the image instead, which spares a
  // redraw at each step of the pan.
  if (FWidget) FWidget->ShowPan(x, y);
}

bool TChild2DWindow::AskOffset(bool polar, double& a, double& b) {
  TFormCursorOffset form(polar, FWidget);
  // The dialog is modal; when it is cancelled a and b keep their values.
  if (form.exec() != QDialog::Accepted) return false;
  a = form.Rules().ResultFirst();
  b = form.Rules().ResultSecond();
  return true;
}

// ---- the widget ----

TChild2DWidget::TChild2DWidget(TChild2DWindow* child, QWidget* parent) : TChildWindow(child, parent), FWindow(child) {
  // Qt then does not clear the background first, which avoids flicker; paintEvent must cover the
  // whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking Qt sends move events just while a button is down, and the core would not see
  // the free cursor.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  FWindow->SetWidget(this);
  setWindowTitle(QString::fromStdString(child->Caption()));
}

TChild2DWidget::~TChild2DWidget() {
  // After DoDestroy, or when another widget has taken over, the window no longer points here and
  // its connection must not be cut.
  if (FWindow && FWindow->Widget() == this) FWindow->SetWidget(nullptr);
}

void TChild2DWidget::ShowPan(int32_t x, int32_t y) {
  if (!FPanning) {
    // Copied once at the first step. Later calls replace the offset, so x and y are the whole
    // distance from the start of the pan, not the last step.
    FPanImage = FWindow->Box()->Image().copy();
    FPanning = true;
  }
  FPanOffset = QPoint(x, y);
  update();
}

void TChild2DWidget::paintEvent(QPaintEvent* e) {
  (void)e;
  QPainter p(this);
  if (FPanning) {
    // The shifted image leaves strips of the widget bare; they get the window colour.
    p.fillRect(rect(), ToQColor(FWindow->WindowColor()));
    p.drawImage(FPanOffset, FPanImage);
    return;
  }
  if (FRepaint) {
    // Cleared before Paint, so a repaint requested while painting stays pending for the next
    // event.
    FRepaint = false;
    FWindow->Core().Paint();
  }
  p.drawImage(0, 0, FWindow->Box()->Image());
}

void TChild2DWidget::resizeEvent(QResizeEvent* e) {
  TChildWindow::resizeEvent(e);
  FWindow->Resize(width(), height());
  // Set here as well, because Resize returns without a request when the size is unchanged.
  FRepaint = true;
}

// Qt includes the button in the buttons of its own press event but not in those of its release, so
// on release the core learns of it from the button argument alone.
TShiftState2D TChild2DWidget::ShiftState(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  TShiftState2D s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift2D;
  if (m & Qt::AltModifier) s |= ssAlt2D;
  if (m & Qt::ControlModifier) s |= ssCtrl2D;
  if (b & Qt::LeftButton) s |= ssLeft2D;
  if (b & Qt::RightButton) s |= ssRight2D;
  if (b & Qt::MiddleButton) s |= ssMiddle2D;
  return s;
}

int32_t TChild2DWidget::KeyCode(int key, Qt::KeyboardModifiers m) {
  // Plus, minus and asterisk also exist on the main keyboard, and the keypad modifier tells them
  // apart: the keypad asterisk is VK_MULTIPLY2D, the other one 0.
  const bool keypad = m & Qt::KeypadModifier;
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter: return VK_RETURN2D;
  case Qt::Key_Escape: return VK_ESCAPE2D;
  case Qt::Key_Space: return VK_SPACE2D;
  case Qt::Key_Left: return VK_LEFT2D;
  case Qt::Key_Up: return VK_UP2D;
  case Qt::Key_Right: return VK_RIGHT2D;
  case Qt::Key_Down: return VK_DOWN2D;
  case Qt::Key_Delete: return VK_DELETE2D;
  case Qt::Key_Alt: return VK_MENU2D;
  case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY2D : 0;
  case Qt::Key_Plus: return keypad ? VK_ADD2D : VK_OEM_PLUS2D;
  case Qt::Key_Minus: return keypad ? VK_SUBTRACT2D : 189;
  default: return 0;
  }
}

void TChild2DWidget::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  FWindow->Core().PaintBoxMouseDown(MouseButton(e->button()), ShiftState(e->modifiers(), e->buttons()), p.x(), p.y());
  // Without FRepaint this copies the box image again and no more, so what the core drew on it
  // appears without a full redraw.
  update();
}

void TChild2DWidget::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  FWindow->Core().PaintBoxMouseMove(ShiftState(e->modifiers(), e->buttons()), p.x(), p.y());
  update();
}

void TChild2DWidget::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Remembered before the reset. The pan ends before the core handles the release, so later paint
  // events show the box image again.
  const bool panned = FPanning;
  FPanning = false;
  FPanImage = QImage();
  FWindow->Core().PaintBoxMouseUp(MouseButton(e->button()), ShiftState(e->modifiers(), e->buttons()), p.x(), p.y());
  if (panned) FRepaint = false; // the release repainted the drawing
  update();
}

void TChild2DWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  (void)e;
  FWindow->Core().PaintBoxDblClick();
  update();
}

void TChild2DWidget::wheelEvent(QWheelEvent* e) {
  // The delta is in eighths of a degree; one notch of a common wheel gives 120 or -120.
  if (FWindow->Core().DoMouseWheel(ShiftState(e->modifiers(), e->buttons()), e->angleDelta().y())) e->accept();
  update();
}

void TChild2DWidget::keyPressEvent(QKeyEvent* e) {
  int32_t key = KeyCode(e->key(), e->modifiers());
  // Keys without a code, such as letters, go straight to the base class.
  if (key == 0) {
    TChildWindow::keyPressEvent(e);
    return;
  }
  FWindow->Core().KeyDown(key, ShiftState(e->modifiers(), Qt::NoButton));
  update();
  // Tested again because the core can set key to 0 to keep it; a key left as it was goes on to the
  // base class.
  if (key != 0) TChildWindow::keyPressEvent(e);
}

void TChild2DWidget::keyReleaseEvent(QKeyEvent* e) {
  int32_t key = KeyCode(e->key(), e->modifiers());
  // Unlike a press, a release reaches the core even with code 0, and it is passed on to the base
  // class in either case.
  FWindow->Core().KeyUp(key, ShiftState(e->modifiers(), Qt::NoButton));
  TChildWindow::keyReleaseEvent(e);
}

void RegisterChild2DQtSide() {
  RegisterQtClipboard2D();
  RegisterPropertyEditors2D();
}

} // namespace orv
