/*
 * Decodes an image file through QImageReader into tightly packed RGB rows; the bitmap is changed
 * only once decoding has succeeded.
 */
#include "view3d/qt/QtImageFiles.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstring>

namespace orv {

bool ReadImageFileQt(const std::string& fileName, TGLBitmap& bitmap) {
  QImageReader reader(QString::fromStdString(fileName));
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) return false;
  image = image.convertToFormat(QImage::Format_RGB888);
  bitmap.Width = image.width();
  bitmap.Height = image.height();
  bitmap.Pixels.resize(static_cast<size_t>(bitmap.Width) * bitmap.Height * 3);
  // QImage pads rows to 4 bytes: 5 pixels fill 15 bytes but rows start 16 apart, so each is copied
  // singly.
  for (int y = 0; y < bitmap.Height; ++y)
    std::memcpy(&bitmap.Pixels[static_cast<size_t>(y) * bitmap.Width * 3], image.constScanLine(y),
                static_cast<size_t>(bitmap.Width) * 3);
  return true;
}

void RegisterQtImageReader() {
  SetImageFileReader(&ReadImageFileQt);
}

} // namespace orv
