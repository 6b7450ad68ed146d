/*
 * Connects the 3D document window to Qt. TChild3DGLView passes the view's calls on to a
 * TChild3DGLControl, whose key and context-menu events return through the handlers set on it.
 * RegisterChild3DQtSide installs the factory for these views and the save dialog; TChild3DWindow
 * then places the view's control in its layout. TQIODeviceStream adapts a QIODevice to the stream
 * interface so that a document can be written to it.
 */
#include "view3d/qt/Child3DWindow.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "base/MessageDialogs.h"
#include "view3d/FileDialogHooks.h"
#include "view3d/FrameActionMng.h"
#include "view3d/qt/Child3DKeys.h"
#include "view3d/qt/QtActionSupport.h"

namespace orv {

TChild3DGLControl::TChild3DGLControl(QWidget* parent) : TGLControl(parent) {
  setObjectName("Viewer3D");
}

void TChild3DGLControl::contextMenuEvent(QContextMenuEvent* event) {
  // The handler answers true when it has dealt with the click; otherwise the base class gets the
  // event.
  if (OnContextPopup && OnContextPopup(event->pos().x(), event->pos().y()))
    event->accept();
  else
    TGLControl::contextMenuEvent(event);
}

// The result says whether the handler was given the key, not whether it used it. On false the
// caller passes the event to the base class.
bool TChild3DGLControl::WindowKey(QKeyEvent* event, bool down) {
  if (!OnKey) return false;
  uint16_t key = Child3DVirtualKey(event->key(), event->modifiers());
  if (key == 0) return false;
  // Qt lets no exception through its event dispatch.
  try {
    OnKey(key, QtShiftState(event->modifiers(), Qt::NoButton), down);
  } catch (const EActionModalExit&) {
    // The normal end of a modal wait whose tool was switched off.
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  }
  // The key was not 0 before the call, so 0 here means the handler cleared it to mark it as used.
  // Any other value leaves the event ignored, and Qt offers it to the parent widget.
  event->setAccepted(key == 0);
  return true;
}

void TChild3DGLControl::keyPressEvent(QKeyEvent* event) {
  if (!WindowKey(event, true)) TGLControl::keyPressEvent(event);
}

void TChild3DGLControl::keyReleaseEvent(QKeyEvent* event) {
  if (!WindowKey(event, false)) TGLControl::keyReleaseEvent(event);
}

TChild3DGLView::TChild3DGLView() : FControl(new TChild3DGLControl), FView(FControl->View()) {
  // Once in a window's layout, the control belongs to that window and may be deleted before this
  // view. The flag keeps the destructor from deleting it twice.
  QObject::connect(FControl, &QObject::destroyed, [this] { FControlAlive = false; });
}

TChild3DGLView::~TChild3DGLView() {
  if (FControlAlive) {
    // Without this, the delete below would call the lambda back into a view that is being
    // destroyed.
    QObject::disconnect(FControl, &QObject::destroyed, nullptr, nullptr);
    delete FControl;
  }
}

std::string TChild3DGLView::Name() const {
  return FControl->objectName().toStdString();
}

void TChild3DGLView::SetAction(TBaseAction* action) {
  FControl->SetAction(action);
}

void TChild3DGLView::SetOnFilesDrop(TDropFilesEvent handler) {
  FControl->SetOnFilesDrop(std::move(handler));
}

void TChild3DGLView::SetOnContextPopup(TContextPopupEvent handler) {
  FControl->OnContextPopup = std::move(handler);
}

void TChild3DGLView::RayCast(bool aa, bool shadows, bool multiThread, T3DProgressEvent onProgress, int32_t width,
                             int32_t height) {
  FControl->RayCast(aa, shadows, multiThread, std::move(onProgress), width, height);
}

bool TChild3DGLView::AbortRendering() {
  return FControl->AbortRendering();
}

bool TChild3DGLView::Rendering() const {
  return FControl->Rendering();
}

void TChild3DGLView::SetAppCursor(int32_t number) {
  FControl->setCursor(number == 3 ? Qt::ArrowCursor : Qt::CrossCursor);
}

TPoint TChild3DGLView::ClientToScreen(const TPoint& p) const {
  const QPoint s = FControl->mapToGlobal(QPoint(p.X, p.Y));
  return {s.x(), s.y()};
}

void TChild3DGLView::SetFSAALevel(TFSAALevel level, bool software) {
  FControl->SetFSAALevel(level);
  FControl->SetSoftwareRendering(software);
}

TFSAALevel TChild3DGLView::FSAALevel() const {
  return FControl->FSAALevel();
}

void TChild3DGLView::SetOnKey(TViewKeyEvent handler) {
  FControl->OnKey = std::move(handler);
}

namespace {

// The filter index counts from 1: 2 selects filters[1] and comes back as 2. An index out of range
// leaves the dialog's own choice, and 0 comes back if the chosen filter is not in the list. Both
// reference arguments stay unchanged when the dialog is cancelled.
bool RunQtSaveDialog(const TSaveDialogKind& kind, std::string& fileName, int32_t& filterIndex) {
  QFileDialog dialog(nullptr, QString::fromStdString(kind.Title), QString::fromStdString(kind.InitialDir));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const QStringList filters =
      QString::fromStdString(FileDialogFilterToNameFilters(kind.Filter)).split(";;", Qt::SkipEmptyParts);
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
  // The extension is expected with its leading dot, which is cut off: ".abc" gives "abc". An empty
  // one or a lone dot sets no suffix.
  if (kind.DefaultExt.size() > 1) dialog.setDefaultSuffix(QString::fromStdString(kind.DefaultExt.substr(1)));
  if (!fileName.empty()) dialog.selectFile(QString::fromStdString(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName = dialog.selectedFiles().front().toStdString();
  filterIndex = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}

} // namespace

void RegisterChild3DQtSide() {
  SetChild3DViewFactory([] { return std::make_unique<TChild3DGLView>(); });
  SetDefaultSaveDialogRunner(&RunQtSaveDialog);
}

TChild3DWindow::TChild3DWindow(TCustomChild3D* child, QWidget* parent) : TChildWindow(child, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // A view of another type adds nothing. addWidget makes the window the control's parent and so
  // its owner.
  if (auto* view = dynamic_cast<TChild3DGLView*>(child->GL())) layout->addWidget(view->Control());
}

// QIODevice reports errors as -1; callers see 0 bytes instead, so a failure looks like the end of
// the data.
int64_t TQIODeviceStream::Read(void* buffer, int64_t count) {
  const qint64 n = FDevice->read(static_cast<char*>(buffer), count);
  return n < 0 ? 0 : n;
}

int64_t TQIODeviceStream::Write(const void* buffer, int64_t count) {
  // A failed write likewise counts as 0 bytes, so only comparing the result with count reveals it.
  const qint64 n = FDevice->write(static_cast<const char*>(buffer), count);
  return n < 0 ? 0 : n;
}

// With a size of 100, an offset of -20 from soEnd gives 80. A target outside what the device can
// seek to throws EStreamError.
int64_t TQIODeviceStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t target = offset;
  if (origin == TSeekOrigin::soCurrent) target = FDevice->pos() + offset;
  if (origin == TSeekOrigin::soEnd) target = FDevice->size() + offset;
  // Checked before the sequential test, so asking for the current position with offset 0 from
  // soCurrent works on devices that cannot seek.
  if (target == FDevice->pos()) return target;
  if (FDevice->isSequential() || !FDevice->seek(target)) throw EStreamError("Stream seek error");
  return FDevice->pos();
}

// Nothing here opens the device, so the caller must pass it open for writing.
void SaveToIODevice(TCustomChild3D* child, QIODevice& device) {
  TQIODeviceStream stream(&device);
  child->SaveToIStream(stream);
}

} // namespace orv
