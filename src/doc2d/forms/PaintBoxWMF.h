// PaintBoxWMF: the picture box of the open dialogs' preview and of the
// drawing-creation dialogs: a recorded picture (with the size it was drawn
// for) or a bitmap on a white background, with wheel zoom, panning and a
// context menu. Its zoom and offset follow TPaintBoxGeometry.
#pragma once

#include <QImage>
#include <QPicture>
#include <QWidget>

#include "doc2d/SmallControls.h"

class QMenu;

namespace orv {

class TPaintBoxWMF : public QWidget {
public:
  explicit TPaintBoxWMF(QWidget* parent = nullptr);

  // The picture to draw into: when the box holds none of this kind, a new
  // empty one the size of the control. Call ShowAll after drawing.
  QPicture& WMF();
  QImage& BMP();
  // Takes a picture drawn for the given size, or a bitmap.
  void SetPicture(const QPicture& picture, QSize size);
  void SetImage(const QImage& image);
  // Empties the box.
  void ClearImage();
  // The box holds a picture or a bitmap of positive size.
  bool HasGraphic() const;
  bool IsBitmap() const { return FKind == TKind::Bitmap; }
  QSize PictureSize() const;

  void ShowAll();
  void ZoomAt(QPoint p, double z);

  bool AllowZoom() const { return FGeometry.AllowZoom(); }
  void SetAllowZoom(bool v) { FGeometry.SetAllowZoom(v); }
  double KoefTransfocation() const { return FGeometry.KoefTransfocation(); }
  void SetKoefTransfocation(double v) { FGeometry.SetKoefTransfocation(v); }
  // The context menu (not owned).
  QMenu* PopupMenuMain() const { return FPopupMenuMain; }
  void SetPopupMenuMain(QMenu* menu) { FPopupMenuMain = menu; }

  const TPaintBoxGeometry& Geometry() const { return FGeometry; }

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  enum class TKind { None, Picture, Bitmap };
  void SyncSizes();

  TKind FKind = TKind::None;
  QPicture FPicture;
  QSize FPictureSize;
  QImage FImage;
  QMenu* FPopupMenuMain = nullptr;
  TPaintBoxGeometry FGeometry;
};

} // namespace orv
