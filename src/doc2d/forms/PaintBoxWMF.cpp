/*
 * Draws one graphic, a recorded picture or a bitmap, at the place and scale worked out by a
 * geometry object. FKind tells which member holds the graphic, and setting one kind empties the
 * other. Sizes reach the geometry through SyncSizes; wheel and mouse events are turned into its
 * own types, and its answers decide whether the box repaints, fits the picture or opens the menu.
 */
#include "doc2d/forms/PaintBoxWMF.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace orv {

namespace {

TBoxPoint ToBox(QPoint p) {
  return {p.x(), p.y()};
}

} // namespace

TPaintBoxWMF::TPaintBoxWMF(QWidget* parent) : QWidget(parent) {
  // Only the paint step draws: no background is erased before it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
}

// A change of kind drops the old graphic and starts an empty picture. If the box already holds a
// picture, that one is returned with its content and its recorded size, even when the control has
// since been resized.
QPicture& TPaintBoxWMF::WMF() {
  if (FKind != TKind::Picture) {
    FKind = TKind::Picture;
    FImage = QImage();
    FPicture = QPicture();
    FPictureSize = size();
    SyncSizes();
  }
  return FPicture;
}

QImage& TPaintBoxWMF::BMP() {
  if (FKind != TKind::Bitmap) {
    FKind = TKind::Bitmap;
    FPicture = QPicture();
    // A QImage with a zero side is null and cannot be painted on, hence at least 1 by 1.
    FImage = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    FImage.fill(Qt::white);
    SyncSizes();
  }
  return FImage;
}

// Does not repaint; the caller follows with ShowAll, which fits the new graphic and asks for the
// update. SetImage works the same way.
void TPaintBoxWMF::SetPicture(const QPicture& picture, QSize size) {
  FKind = TKind::Picture;
  FImage = QImage();
  FPicture = picture;
  FPictureSize = size;
  SyncSizes();
}

void TPaintBoxWMF::SetImage(const QImage& image) {
  FKind = TKind::Bitmap;
  FPicture = QPicture();
  FImage = image;
  SyncSizes();
}

void TPaintBoxWMF::ClearImage() {
  FKind = TKind::None;
  FPicture = QPicture();
  FImage = QImage();
  FPictureSize = QSize();
  SyncSizes();
  update();
}

QSize TPaintBoxWMF::PictureSize() const {
  switch (FKind) {
  case TKind::Picture: return FPictureSize;
  case TKind::Bitmap: return FImage.size();
  default: return QSize(0, 0);
  }
}

bool TPaintBoxWMF::HasGraphic() const {
  const QSize s = PictureSize();
  return FKind != TKind::None && s.width() > 0 && s.height() > 0;
}

void TPaintBoxWMF::SyncSizes() {
  FGeometry.SetControlSize(width(), height());
  const QSize s = PictureSize();
  FGeometry.SetPictureSize(s.width(), s.height());
}

void TPaintBoxWMF::ShowAll() {
  SyncSizes();
  FGeometry.ShowAll();
  update();
}

void TPaintBoxWMF::ZoomAt(QPoint p, double z) {
  FGeometry.ZoomAt(ToBox(p), z);
  update();
}

void TPaintBoxWMF::paintEvent(QPaintEvent* e) {
  QPainter painter(this);
  // The widget is marked opaque, so Qt does not clear it; the whole exposed area has to be filled
  // even when there is no graphic.
  painter.fillRect(e->rect(), Qt::white);
  int32_t left = 0, top = 0, w = 0, h = 0;
  if (!HasGraphic() || !FGeometry.PictureRect(left, top, w, h)) return;
  const QRect target(left, top, w, h);
  if (FKind == TKind::Bitmap) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, FImage);
  } else {
    painter.translate(left, top);
    // Maps recorded coordinates to the target: a picture 300 wide shown 150 wide is scaled by 0.5.
    // HasGraphic has already ruled out a zero divisor.
    painter.scale(static_cast<double>(w) / FPictureSize.width(), static_cast<double>(h) / FPictureSize.height());
    painter.drawPicture(0, 0, FPicture);
  }
}

void TPaintBoxWMF::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ShowAll();
}

void TPaintBoxWMF::wheelEvent(QWheelEvent* e) {
  SyncSizes();
  if (!FGeometry.Wheel(e->angleDelta().y(), ToBox(e->position().toPoint()))) {
    // An ignored wheel event goes on to the parent widget, which can then use it.
    e->ignore();
    return;
  }
  update();
  e->accept();
}

void TPaintBoxWMF::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  FGeometry.MouseDown(ToBox(e->position().toPoint()));
}

void TPaintBoxWMF::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  TBoxMouseState s;
  s.Left = e->buttons() & Qt::LeftButton;
  s.Right = e->buttons() & Qt::RightButton;
  // Any button other than left and right counts as middle, extra side buttons included.
  s.Middle = (e->buttons() & ~(Qt::LeftButton | Qt::RightButton)) != 0;
  s.Modifier = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
  if (FGeometry.MouseMove(ToBox(e->position().toPoint()), s)) update();
}

void TPaintBoxWMF::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  TBoxButton button = TBoxButton::Left;
  if (e->button() == Qt::RightButton)
    button = TBoxButton::Right;
  else if (e->button() == Qt::MiddleButton)
    button = TBoxButton::Middle;
  const QPoint p = e->position().toPoint();
  // The geometry is told whether a menu is set. Popup must be its answer just when one is, as the
  // pointer is then used without a further test.
  switch (FGeometry.MouseUp(button, ToBox(p), FPopupMenuMain != nullptr)) {
  case TBoxRelease::ShowAll: ShowAll(); break;
  case TBoxRelease::Popup: FPopupMenuMain->popup(mapToGlobal(p)); break;
  case TBoxRelease::None: break;
  }
}

} // namespace orv
