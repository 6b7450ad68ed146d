/*
 * Shows the picture of a render, reports its progress and lets the user save or print it. The
 * renderer writes pixels into FBitmap through IRenderWindow, and painting, saving and printing all
 * take their copy from Image(). FRendering decides what closing does: while it is set the window
 * is only hidden, because the renderer still holds it; otherwise the window deletes itself.
 */
#include "view3d/forms/RenderForm.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "platform/FileUtils.h"
#include "view3d/forms/FormPrint.h"

namespace orv {

namespace {

class TPaintBox : public QWidget {
public:
  explicit TPaintBox(TRenderForm* form) : FForm(form) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Image() converts the whole picture for each paint event, however small the exposed area.
    p.drawImage(0, 0, FForm->Image());
  }

private:
  TRenderForm* FForm;
};

constexpr int32_t PanelHeight = 26;

} // namespace

TRenderForm::TRenderForm(int32_t w, int32_t h) : QWidget(nullptr), FBitmap(w, h) {
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  // Deletion is left to N3Click and Free. Deleting on close would pull the window from under a
  // running render.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(QString::fromStdString(TranslateStr("Тонирование")));
  setMinimumSize(100, 100);

  ScrollBox = new QScrollArea;
  PaintBox = new TPaintBox(this);
  PaintBox->setFixedSize(FBitmap.Width(), FBitmap.Height());
  PaintBox->setAttribute(Qt::WA_OpaquePaintEvent, false);
  ScrollBox->setWidget(PaintBox);
  ScrollBox->setWidgetResizable(false);

  auto* panel = new QWidget;
  panel->setFixedHeight(PanelHeight);
  auto* pl = new QHBoxLayout(panel);
  pl->setContentsMargins(0, 0, 0, 0);
  ProgressBar = new QProgressBar;
  ProgressBar->setRange(0, 100);
  BtnSave = new QToolButton;
  BtnSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  BtnPrint = new QToolButton;
  BtnPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  for (QToolButton* b : {BtnSave, BtnPrint})
    b->setFixedSize(35, PanelHeight);
  pl->addWidget(ProgressBar, 1);
  pl->addWidget(BtnSave);
  pl->addWidget(BtnPrint);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(0);
  layout->addWidget(ScrollBox, 1);
  layout->addWidget(panel);

  // The frame around the scroll box's picture: margins, the panel and the
  // scroll box's own frame.
  const int32_t frame = 2 * ScrollBox->frameWidth();
  // 10 is the left and right (or top and bottom) layout margin of 5 each. With a scroll box frame
  // of 1, frame is 2, frameW 12 and frameH 10 + 26 + 2 = 38.
  const int32_t frameW = 10 + frame, frameH = 10 + PanelHeight + frame;
  // Used only when there is no primary screen.
  QRect desktop(0, 0, 1024, 768);
  if (QScreen* screen = QGuiApplication::primaryScreen()) desktop = screen->availableGeometry();
  int32_t width = 0, height = 0;
  TRenderPicture::WindowSize(FBitmap.Width(), FBitmap.Height(), desktop.width(), desktop.height(), frameW, frameH,
                             width, height);
  resize(width, height);
  // The window cannot grow beyond its picture.
  setMaximumSize(std::max(FBitmap.Width() + frameW + 4, 100), std::max(FBitmap.Height() + frameH + 4, 100));
  move(desktop.center() - QPoint(width / 2, height / 2));

  // Must be stored before the first Progress call, which replaces the window title with one built
  // from this caption.
  FOriginalCaption = windowTitle().toStdString();
  Progress(0);
  connect(BtnSave, &QToolButton::clicked, this, [this] { BtnSaveClick(); });
  connect(BtnPrint, &QToolButton::clicked, this, [this] { BtnPrintClick(); });
}

TRenderForm::~TRenderForm() = default;

void TRenderForm::Progress(double value) {
  ProgressBar->setValue(TRenderPicture::ProgressPosition(value));
  setWindowTitle(QString::fromStdString(TRenderPicture::ProgressCaption(FOriginalCaption, value)));
}

void TRenderForm::RepaintPicture() {
  // repaint() paints before it returns, so the picture advances even while the render keeps the
  // event loop from running.
  PaintBox->repaint();
}

// The bitmap stores blue first and Format_RGB888 red first, so the outer bytes are swapped: 10,
// 20, 30 becomes 30, 20, 10. Rows are fetched one by one because QImage pads each to a multiple of
// 4 bytes: a width of 5 needs 15 bytes but takes 16.
QImage TRenderForm::Image() const {
  QImage image(FBitmap.Width(), FBitmap.Height(), QImage::Format_RGB888);
  for (int32_t r = 0; r < FBitmap.Height(); ++r) {
    const uint8_t* src = FBitmap.ScanLine(r);
    uint8_t* dst = image.scanLine(r);
    for (int32_t x = 0; x < FBitmap.Width(); ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  return image;
}

bool TRenderForm::SavePicture(const std::string& fileName) {
  const TRenderFileKind kind = RenderFileKindOf(fileName);
  if (kind == rfkUnknown) {
    TDialogs::MsgBox(TranslateStr("Неподдерживаемое расширение"));
    return false;
  }
  // The picture is encoded in memory first, so a failed encoding throws before the target file is
  // touched.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!Image().save(&buffer, kind == rfkJPEG ? "JPG" : "BMP"))
    throw EWriteError("The picture could not be encoded: " + fileName);
  WriteFileAtomically(fileName, bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

void TRenderForm::BtnSaveClick() {
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets one that SavePicture accepts.
  dialog.setDefaultSuffix(QStringLiteral("jpg"));
  dialog.setNameFilters({QStringLiteral("JPEG Image File (*.jpg *.jpeg)"), QStringLiteral("Bitmaps (*.bmp)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SavePicture(dialog.selectedFiles().front().toStdString());
}

void TRenderForm::BtnPrintClick() {
  TFormPrint::Print(Image(), this);
}

// Clearing FRendering also tells the renderer, through Rendering(), that the window was closed.
// deleteLater is used because this runs inside closeEvent, while Qt is still working with the
// widget.
void TRenderForm::N3Click() {
  if (FRendering) {
    FRendering = false;
    hide();
  } else
    deleteLater();
}

void TRenderForm::closeEvent(QCloseEvent* event) {
  N3Click();
  event->accept();
}

void TRenderForm::keyReleaseEvent(QKeyEvent* event) {
  // close() leads through closeEvent to N3Click, so Escape follows the same rules as the window's
  // close button.
  if (event->key() == Qt::Key_Escape)
    close();
  else
    QWidget::keyReleaseEvent(event);
}

void RegisterRenderWindow() {
  SetRenderWindowFactory([](int32_t w, int32_t h) -> IRenderWindow* { return new TRenderForm(w, h); });
}

} // namespace orv
