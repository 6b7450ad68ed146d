/*
 * Turns drawing and picture files into previews and saves a piece of a drawing to disk. Previews
 * are recorded through TPictureMetafile into a QPicture, which is then handed out or scaled into a
 * QImage. The registry is shared by the whole process, so RegisterDrawingPreviews has to run
 * before a lookup finds its extensions. Saving works another way: the global drawing state is
 * pointed at an off-screen box for one redraw, and the result is cropped and encoded.
 */
#include "doc2d/qt/FilePreviewQt.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <map>

#include "base/OrvParams.h"
#include "doc2d/qt/QtCanvas2D.h"
#include "draw2d/Screen2D.h"
#include "platform/BmpFile.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

// A canvas that owns the painter on the picture it records into.
class TPictureCanvas2D : public TQtCanvas2D {
public:
  // The base class is built first, so it takes the raw pointer before the parameter is moved into
  // FPainter.
  explicit TPictureCanvas2D(std::unique_ptr<QPainter> painter)
      : TQtCanvas2D(painter.get(), false), FPainter(std::move(painter)) {
    Apply();
  }
  // Ending the painter completes the picture, so the canvas must be destroyed before the picture
  // is played.
  ~TPictureCanvas2D() override { FPainter->end(); }

private:
  std::unique_ptr<QPainter> FPainter;
};

std::map<std::string, TFilePreviewPainter>& Registry() {
  static std::map<std::string, TFilePreviewPainter> registry;
  return registry;
}

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool LoadPicture(const std::string& name, TBitmap2D& bmp) {
  QImage img;
  if (!img.load(QString::fromStdString(name))) return false;
  img = img.convertToFormat(QImage::Format_RGB32);
  bmp = TBitmap2D(img.width(), img.height());
  // Format_RGB32 keeps a pixel as 0xffRRGGBB and the mask drops the top byte: 0xFF102030 is stored
  // as 0x102030.
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      bmp.Pixels()[y * img.width() + x] = row[x] & 0xFFFFFF;
  }
  return true;
}

} // namespace

void TPictureMetafile::Clear() {
  TMetafile2D::Clear();
  FPicture = QPicture();
}

// The painter records into the member FPicture, so the metafile must outlive the canvas; a second
// call drops the first recording.
std::unique_ptr<ICanvas2D> TPictureMetafile::CreateCanvas() {
  FPicture = QPicture();
  FPicture.setBoundingRect(QRect(0, 0, Width(), Height()));
  auto painter = std::make_unique<QPainter>(&FPicture);
  return std::make_unique<TPictureCanvas2D>(std::move(painter));
}

void RegisterFilePreview(const std::string& Extension, TFilePreviewPainter Painter) {
  Registry()[Lower(Extension)] = std::move(Painter);
}

TFilePreviewPainter FindFilePreview(const std::string& FileName) {
  auto it = Registry().find(Lower(ExtractFileExt(FileName)));
  return it == Registry().end() ? TFilePreviewPainter() : it->second;
}

void RegisterDrawingPreviews() {
  PictureFileLoader() = LoadPicture;
  auto painter = [](const std::string& name, QPicture& picture) {
    TPictureMetafile mf;
    if (!TRWFiles::GetFilePreviewWMF(name, mf)) return false;
    picture = mf.Picture();
    return true;
  };
  for (const char* ext : {".ldw", ".frw", ".bmp", ".jpg"})
    RegisterFilePreview(ext, painter);
}

bool GetFilePreviewBMP(const std::string& FileName, QImage& Bitmap) {
  const uint32_t fon = OvParams() ? OvParams()->Colors().ColorFon : 0xFFFFFF;
  // The background goes in before the preview is tried, so a file without one leaves a blank
  // image, not the old contents.
  if (!Bitmap.isNull()) Bitmap.fill(ToQColor(fon));
  TPictureMetafile mf;
  if (!TRWFiles::GetFilePreviewWMF(FileName, mf) || mf.Width() <= 0 || mf.Height() <= 0) return false;
  if (Bitmap.isNull()) {
    Bitmap = QImage(mf.Width(), mf.Height(), QImage::Format_RGB32);
    Bitmap.fill(ToQColor(fon));
    QPainter p(&Bitmap);
    p.drawPicture(0, 0, mf.Picture());
    return false;
  }
  const double bw = Bitmap.width(), bh = Bitmap.height();
  // The smaller scale factor is taken so that the whole picture fits: a 100 by 100 picture in a
  // 200 by 100 image gets k = 1 and a shift of (50, 0).
  const double k = bw / bh > double(mf.Width()) / mf.Height() ? bh / mf.Height() : bw / mf.Width();
  const double w = mf.Width() * k, h = mf.Height() * k;
  QPainter p(&Bitmap);
  p.translate((bw - w) / 2, (bh - h) / 2);
  p.scale(k, k);
  p.drawPicture(0, 0, mf.Picture());
  p.resetTransform();
  p.setPen(ToQColor(fon));
  p.drawLine(0, 0, 0, 1);
  return true;
}

bool SaveScreenImage(const std::string& FileName, TOblOkn* AOblOkn, const Pnt& Corner1, const Pnt& Corner2) {
  TGprDat& g = Gpr();
  if (g.NetSoobsh || !AOblOkn || !g.TekPaintBox) return false;
  const std::string ext = Lower(ExtractFileExt(FileName));
  if (ext != ".bmp" && ext != ".jpg" && ext != ".jpeg") return false;
  int32_t x1, y1, x2, y2;
  PointToPixel(Corner1.xp, Corner1.yp, x1, y1);
  PointToPixel(Corner2.xp, Corner2.yp, x2, y2);
  // The corners may come in any order and both end pixels count: (50, 80) and (10, 20) give 41 by
  // 61 pixels.
  const QRect rect = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
  TQImagePaintBox2D box(g.TekPaintBox->Width(), g.TekPaintBox->Height(), g.TekPaintBox->Color());
  {
    // The document draws through these globals, so they point at the box for this one redraw; the
    // block ends before the image is read.
    TGprGuard<ICanvas2D*> canvas(g.TekCanvas, box.Canvas());
    TGprGuard<IPaintBox2D*> paintBox(g.TekPaintBox, &box);
    TGprGuard<TOblOkn*> okn(g.TekOkn, AOblOkn);
    TGprGuard<bool> draw(g.NeRisovat, false);
    AOblOkn->DrawAll(false);
  }
  const QImage part = box.Image().copy(rect.intersected(QRect(0, 0, box.Width(), box.Height())));
  if (part.isNull()) return false;
  if (ext == ".bmp") {
    TBmpImage img;
    img.Width = part.width();
    img.Height = part.height();
    const QImage rgb = part.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
      for (int x = 0; x < rgb.width(); ++x)
        img.Pixels.push_back(row[x] & 0xFFFFFF);
    }
    const auto bytes = WriteBmp(img);
    WriteFileAtomically(FileName, bytes.data(), bytes.size());
    return true;
  }
  bool ok = false;
  // The JPEG is collected in memory because QImage saves to a QIODevice, not to a TStream; the
  // encoder's result comes back through ok.
  WriteFileAtomically(FileName, [&](TStream& out) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    ok = part.save(&buffer, "JPG");
    out.WriteBuffer(data.constData(), data.size());
  });
  return ok;
}

} // namespace orv
