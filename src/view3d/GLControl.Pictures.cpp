/*
 * Turns what a view shows into 24-bit bitmaps and encodes them as BMP, PNG or, through an
 * installed encoder, JPEG. PrepareImage paints one frame and reads it back into FPixMap;
 * DrawPictureToBitmap flips and reorders that map into a bitmap; SavePicture and MakePreview build
 * on these two. Bitmap mode stays on after a capture, and ordinary paints then show the stored map
 * until SetDrawFromBitmap(false) or SetViewport frees it. While the mode is on, PrepareImage
 * returns at once, so a new frame needs the mode switched off first.
 */
#include "view3d/GLControl.Pictures.h"

#include <GL/gl.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "platform/FileUtils.h"
#include "platform/ScopeExit.h"
#include "view3d/GLControl.View.h"
#include "view3d/Plane3DObjects.h"

namespace orv {

namespace {
// The static is built on first use, so an encoder can be installed even during another unit's
// static initialisation. It starts empty, and EncodeJPEG throws until SetJPEGEncoder fills it.
TJPEGEncoder& JPEGEncoder() {
  static TJPEGEncoder encoder;
  return encoder;
}
// The article of a hardware model stands for furniture when it is marked
// so or places its hardware by a datum mode.
bool IsFurnitureArticle(const TObject3D* obj) {
  // An object of another class, or a null pointer, makes the cast yield null, and the answer is
  // then false.
  const auto* article = dynamic_cast<const TFurnArticle*>(obj);
  return article && (article->Furniture() || article->DatumMode() != fdmNone);
}
// Holds the built-in test from the first call on; the reference lets SetFurnitureArticleTest
// replace it in place.
TFurnitureArticleTest& ArticleTest() {
  static TFurnitureArticleTest test = IsFurnitureArticle;
  return test;
}

void PutLE16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Lowest byte first, as BMP needs: 54 becomes 36 00 00 00 in hex. PutBE32 gives 00 00 00 36 for
// PNG.
void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 3; i >= 0; --i)
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// A PNG chunk is length, four-letter type, data and CRC. The length counts the data alone, while
// the CRC covers type and data, which is why start is taken after the length has been written.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBE32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBE32(out, static_cast<uint32_t>(crc));
}

} // namespace

// ---------------------------------------------------------------------------
// Bitmaps and their files

void TPictureBitmap::SetSize(int32_t width, int32_t height) {
  // Negative sizes become 0, giving an empty picture. The assign also clears earlier content, so
  // every call leaves the picture black.
  Width = std::max(width, 0);
  Height = std::max(height, 0);
  Pixels.assign(static_cast<size_t>(Width) * Height * 3, 0);
}

uint32_t TPictureBitmap::Pixel(int32_t x, int32_t y) const {
  const uint8_t* p = ScanLine(y) + static_cast<size_t>(x) * 3;
  // The bytes lie blue, green, red, so 10 20 30 in hex gives 0x102030, with red 0x30 in the low
  // byte. The coordinates are not checked; callers must stay inside the picture.
  return p[2] | (p[1] << 8) | (p[0] << 16);
}

TPictureBitmap TPictureBitmap::Crop(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  // Right and bottom are clamped against the already clamped left and top, so the size can't go
  // negative. In a picture 100 wide, left 120 and right 50 both become 100 and the result is
  // empty.
  left = std::clamp(left, 0, Width);
  right = std::clamp(right, left, Width);
  top = std::clamp(top, 0, Height);
  bottom = std::clamp(bottom, top, Height);
  TPictureBitmap out;
  out.SetSize(right - left, bottom - top);
  for (int32_t y = 0; y < out.Height; ++y)
    std::copy_n(ScanLine(top + y) + static_cast<size_t>(left) * 3, static_cast<size_t>(out.Width) * 3, out.ScanLine(y));
  return out;
}

std::vector<uint8_t> EncodeBMP(const TPictureBitmap& bm) {
  // Rounds the row up to a multiple of four bytes: 5 pixels are 15 bytes, stored as 16, and 4
  // pixels stay at 12. A 5 x 2 picture thus has 32 data bytes and a file size of 86, the 54 being
  // a 14-byte file header plus a 40-byte info header.
  const uint32_t rowSize = (static_cast<uint32_t>(bm.Width) * 3 + 3) & ~3u;
  const uint32_t dataSize = rowSize * static_cast<uint32_t>(bm.Height);
  std::vector<uint8_t> out;
  out.reserve(54 + dataSize);
  out.push_back('B');
  out.push_back('M');
  PutLE32(out, 54 + dataSize);
  PutLE32(out, 0);
  PutLE32(out, 54);
  PutLE32(out, 40);
  PutLE32(out, static_cast<uint32_t>(bm.Width));
  PutLE32(out, static_cast<uint32_t>(bm.Height));
  PutLE16(out, 1);
  PutLE16(out, 24);
  PutLE32(out, 0); // no compression
  PutLE32(out, dataSize);
  PutLE32(out, 3780); // 96 dpi
  PutLE32(out, 3780);
  PutLE32(out, 0);
  PutLE32(out, 0);
  // A positive height in the header declares bottom-up rows, so the last row goes out first.
  // Pixels already have BMP's byte order and are copied unchanged.
  for (int32_t y = bm.Height - 1; y >= 0; --y) {
    const uint8_t* row = bm.ScanLine(y);
    out.insert(out.end(), row, row + static_cast<size_t>(bm.Width) * 3);
    out.insert(out.end(), rowSize - static_cast<uint32_t>(bm.Width) * 3, 0);
  }
  return out;
}

std::vector<uint8_t> EncodePNG(const TPictureBitmap& bm) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(bm.Width * 3 + 1) * bm.Height);
  for (int32_t y = 0; y < bm.Height; ++y) {
    // Every PNG row starts with a filter byte, so a row 2 pixels wide takes 7 bytes in raw.
    raw.push_back(0); // no filter
    const uint8_t* row = bm.ScanLine(y);
    for (int32_t x = 0; x < bm.Width; ++x) {
      // PNG wants red first, so the blue, green, red bytes are written in reverse.
      raw.push_back(row[x * 3 + 2]);
      raw.push_back(row[x * 3 + 1]);
      raw.push_back(row[x * 3]);
    }
  }
  // packedSize goes in as the buffer's capacity and comes back as the length used. The resize
  // after compress cuts off the unused tail, which would otherwise end up in the IDAT chunk.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
    throw EWriteError("Stream write error");
  packed.resize(packedSize);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBE32(header, static_cast<uint32_t>(bm.Width));
  PutBE32(header, static_cast<uint32_t>(bm.Height));
  // The last three bytes select deflate, the standard filter set and no interlacing. With width
  // and height this makes the 13 bytes IHDR must have.
  header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

void SetJPEGEncoder(TJPEGEncoder encoder) {
  JPEGEncoder() = std::move(encoder);
}

std::vector<uint8_t> EncodeJPEG(const TPictureBitmap& bitmap) {
  if (!JPEGEncoder()) throw EWriteError("No JPEG encoder is available");
  return JPEGEncoder()(bitmap);
}

TPictureKind PictureKindOf(std::string& fileName) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII letters.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext.empty()) {
    fileName += ".jpg";
    return pkJPEG;
  }
  if (ext == ".jpg" || ext == ".jpeg") return pkJPEG;
  if (ext == ".bmp") return pkBMP;
  return pkUnknown;
}

void SetFurnitureArticleTest(TFurnitureArticleTest test) {
  // An empty function brings the built-in test back instead of leaving none, so ArticleTest stays
  // callable.
  ArticleTest() = test ? std::move(test) : TFurnitureArticleTest(IsFurnitureArticle);
}

// Climbs from each object's own class through its parents and compares names, so the caller needs
// no declaration of the class it looks for.
TObject3D* FindObjectOfClass(TModel3D* model, const std::string& className) {
  for (TObject3D* obj : T3DRecursiveEnumerator(model))
    for (const TObject3DClass* c = obj->ClassType(); c; c = c->ClassParent())
      if (className == c->ClassName()) return obj;
  return nullptr;
}

bool ModelArticleIsFurniture(TModel3D* model) {
  if (!ArticleTest()) return false;
  for (TObject3D* obj : T3DRecursiveEnumerator(model))
    for (const TObject3DClass* c = obj->ClassType(); c; c = c->ClassParent())
      if (std::string("TFurnArticle") == c->ClassName()) {
        // A rejected article ends only the climb through its class parents; the search goes on
        // with the next object. One accepted article is enough.
        if (ArticleTest()(obj)) return true;
        break;
      }
  return false;
}

// ---------------------------------------------------------------------------
// Bitmap mode

void TGLView::SetDrawFromBitmap(bool value) {
  // Setting the same value again neither clears nor resizes an existing map.
  if (value == FDrawFromBitmap) return;
  FDrawFromBitmap = value;
  // The new map is black, three bytes per pixel: 800 x 600 takes 1,440,000 bytes. Swapping with an
  // empty vector releases the memory, which clear() would not guarantee.
  if (value)
    FPixMap.assign(static_cast<size_t>(std::max(FDesigner->Width(), 0)) * std::max(FDesigner->Height(), 0) * 3, 0);
  else
    std::vector<uint8_t>().swap(FPixMap);
}

void TGLView::PrepareImage() {
  // An existing map is kept as it is, so a picture written into it by other means can be saved
  // without being painted over.
  if (FDrawFromBitmap) return;
  // Drops the selection so that the frame shows none. It isn't restored here; MakePreview saves
  // and restores it around the call.
  Model()->UnSelectAll(nullptr);
  FHost->Invalidate();
  const bool lights = FDrawLights, axes = FDesigner->CoordinateSystemVisible();
  FDrawLights = false;
  FDesigner->SetCoordinateSystemVisible(false);
  // Runs also when the paint throws. FCapturing must go back to false, or later paints in bitmap
  // mode would draw the model instead of the map.
  TFinally restore([&] {
    FDrawLights = lights;
    FDesigner->SetCoordinateSystemVisible(axes);
    FCapturing = false;
  });
  SetDrawFromBitmap(true);
  FCapturing = true; // the pixel map exists, but the model is drawn
  PaintView(true);
}

void TGLView::DrawFromPixMap() {
  const int32_t w = FDesigner->Width(), h = FDesigner->Height();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  // With both matrices set to identity, (-1, -1) is the lower left corner of the viewport, where
  // the map's first row belongs.
  glRasterPos2d(-1, -1);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  // A map of another size is not drawn, since glDrawPixels would read past its end or shear the
  // rows.
  if (FPixMap.size() == static_cast<size_t>(w) * h * 3 && w > 0 && h > 0) {
    // Rows are packed without padding. With OpenGL's default alignment of 4, a width of 5 would be
    // read in steps of 16 bytes instead of 15.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_BYTE, FPixMap.data());
  }
}

void TGLView::DrawPictureToBitmap(TPictureBitmap& bitmap) {
  PrepareImage();
  const int32_t w = FDesigner->Width(), h = FDesigner->Height();
  if (bitmap.Width < 1 || bitmap.Height < 1)
    bitmap.SetSize(w, h);
  else if (bitmap.Pixels.size() != static_cast<size_t>(bitmap.Width) * bitmap.Height * 3)
    bitmap.SetSize(bitmap.Width, bitmap.Height);
  // Only the part both have: the pixel map is exactly of the view's size.
  const int32_t cw = std::min(w, bitmap.Width), ch = std::min(h, bitmap.Height);
  if (FPixMap.size() != static_cast<size_t>(w) * h * 3) return;
  // Map rows run upwards and bitmap rows downwards, so both pictures meet at the lower left
  // corner. With a view 200 high and a bitmap 300 high, map rows 0 to 199 land in bitmap rows 299
  // to 100. Red and blue change places on the way.
  for (int32_t r = 0; r < ch; ++r) {
    const uint8_t* src = FPixMap.data() + static_cast<size_t>(r) * w * 3;
    uint8_t* dst = bitmap.ScanLine(bitmap.Height - 1 - r);
    for (int32_t x = 0; x < cw; ++x) {
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
}

void TGLView::MakePreview(TPictureBitmap& bitmap, bool defaultSettings, bool selectionOnly) {
  TDesigner3D* ds = FDesigner.get();
  TModel3D* model = Model();
  TViewport3D* view = ds->ActiveViewport();
  // 1. What is restored.
  const TGLBackgroundMode bgMode = FBackground->Mode();
  const TColor bgColor = FBackground->Color();
  const TModelDrawMode drawMode = ds->DrawMode();
  TList3D hidden;
  ds->SaveVisibility(hidden);
  TUIDList selection;
  model->SaveSelection(selection);
  // A copy is needed because the viewport's own camera is changed in place below.
  TCamera3D camera(view);
  camera.Assign(*view->Camera());
  const int32_t width = FHost->ClientWidth(), height = FHost->ClientHeight();
  bool resized = false;
  // PaintView swaps buffers only at lock level 0 or less, so the lock keeps the preview frame off
  // the window.
  FRender->LockUpdate();
  TFinally restore([&] {
    FRender->UnLockUpdate();
    view->Camera()->Assign(camera);
    ds->SetDrawMode(drawMode);
    ds->RestoreVisibility(hidden);
    model->RestoreSelection(selection);
    FBackground->SetMode(bgMode);
    FBackground->SetColor(bgColor);
    SetDrawFromBitmap(false);
    // resized is captured by reference and set before the first size call, so a resize that fails
    // halfway is undone too.
    if (resized) {
      FHost->SetClientSize(width, height);
      if (ds->Width() != width || ds->Height() != height) SetViewport(width, height);
    }
  });
  // 2. The standard picture.
  if (defaultSettings) {
    for (TObject3D* obj : T3DRecursiveEnumerator(model, &TAuxLine3D::ClassInfo))
      obj->SetVisible(false);
    if (TObject3D* limits = FindObjectOfClass(model, "TModelLimits")) limits->SetVisible(false);
    view->Camera()->SetAngleX(20);
    view->Camera()->SetAngleY(-20);
    FBackground->SetMode(bmFillColor);
    FBackground->SetColor(0xFFFFFF);
    if (bitmap.Width >= 1 && bitmap.Height >= 1 && (bitmap.Width != width || bitmap.Height != height)) {
      resized = true;
      FHost->SetClientSize(bitmap.Width, bitmap.Height);
      // Covers a host whose SetClientSize has not yet passed the new size on to the designer. The
      // capture below reads the designer's size.
      if (ds->Width() != bitmap.Width || ds->Height() != bitmap.Height) SetViewport(bitmap.Width, bitmap.Height);
    }
    ds->SetDrawMode(dmShadeAndLines);
    // Comes after the resize and the new angles, because the fit depends on both.
    ds->ViewAll(-1, false);
  } else {
    // Without the standard settings the caller's size and content are discarded and the bitmap
    // takes the view's size.
    bitmap.SetSize(ds->Width(), ds->Height());
  }
  // 3. Only the selection.
  if (selectionOnly)
    for (int32_t i = 0; i < model->Count(); ++i) {
      // Reads the selection, so this loop has to run before UnSelectAll below.
      TObject3D* obj = model->Objects(i);
      if (obj->Visible() && !obj->Selected()) obj->SetVisible(false);
    }
  // 4. The capture.
  model->UnSelectAll(nullptr);
  PrepareImage();
  // Its own PrepareImage call returns at once because bitmap mode is already on; the map captured
  // just above is copied.
  DrawPictureToBitmap(bitmap);
}

void TGLView::WritePreview(TXBSNode* node, bool selectionOnly, int32_t width, int32_t height) {
  TPictureBitmap bitmap;
  if (width <= 0 || height <= 0) {
    const int32_t size = ModelArticleIsFurniture(Model()) ? 128 : 256;
    bitmap.SetSize(size, size);
    FDesigner->ViewAll(-1, false);
  } else {
    bitmap.SetSize(width, height);
  }
  // The bitmap has a size by now, so MakePreview brings the view to that size before capturing.
  MakePreview(bitmap, true, selectionOnly);
  const std::vector<uint8_t> png = EncodePNG(bitmap);
  TXBSDataStream stream(node);
  stream.Write(png.data(), static_cast<int64_t>(png.size()));
}

bool TGLView::SavePicture(const std::string& fileName, bool truncat) {
  // While the map is still being filled there is no complete picture to save.
  if (FRendering) return false;
  std::string name = fileName;
  // May append ".jpg" to name, so from here on name is the file to write, not fileName.
  const TPictureKind kind = PictureKindOf(name);
  if (kind == pkUnknown) {
    TDialogs::MsgBox(TranslateStr("Неподдерживаемое расширение"));
    return false;
  }
  const int32_t width = FHost->ClientWidth(), height = FHost->ClientHeight();
  int32_t left = 0, top = 0, right = width - 1, bottom = height - 1;
  if (truncat) {
    TPoint min, max;
    FDesigner->CalculateGabaritsInPixels(min, max);
    const TRect& offset = FDesigner->ActiveViewport()->ViewOffset();
    left = min.X - offset.Left;
    top = min.Y - offset.Bottom;
    right = max.X + offset.Right;
    bottom = max.Y + offset.Top;
  }
  // An edge outside the window falls back to the window's own edge: in a window 800 wide, left -12
  // becomes 0 and right 1050 becomes 799.
  if (left < 0 || left >= width) left = 0;
  if (top < 0 || top >= height) top = 0;
  if (right < 0 || right >= width) right = width - 1;
  if (bottom < 0 || bottom >= height) bottom = height - 1;
  TPictureBitmap picture;
  DrawPictureToBitmap(picture);
  if (truncat) picture = picture.Crop(left, top, right, bottom);
  const std::vector<uint8_t> data = kind == pkBMP ? EncodeBMP(picture) : EncodeJPEG(picture);
  WriteFileAtomically(name, data.data(), data.size());
  return true;
}

uint32_t TGLView::GetPixel(int32_t x, int32_t y) const {
  const int32_t w = FDesigner->Width(), h = FDesigner->Height();
  // 255 is also the value of a pure red pixel, so a caller can't tell the two apart by the answer
  // alone.
  if (FPixMap.empty() || x < 0 || y < 0 || x >= w || y >= h) return 255;
  // Three bytes per pixel, rows without padding: x 2, y 1 in a map 10 wide starts at byte 36.
  const uint8_t* p = FPixMap.data() + (static_cast<size_t>(x) + static_cast<size_t>(y) * w) * 3;
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

void TGLView::SetPixel(int32_t x, int32_t y, uint32_t value) {
  const int32_t w = FDesigner->Width(), h = FDesigner->Height();
  if (FPixMap.empty() || x < 0 || y < 0 || x >= w || y >= h) return;
  uint8_t* p = FPixMap.data() + (static_cast<size_t>(x) + static_cast<size_t>(y) * w) * 3;
  // Red comes from the low byte, as in GetPixel; bits above the lowest 24 are dropped. No repaint
  // is requested.
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
}

void TGLView::FillLine(int32_t y, uint32_t color) {
  const int32_t w = FDesigner->Width(), h = FDesigner->Height();
  if (FPixMap.empty() || y < 0 || y >= h) return;
  for (int32_t x = 0; x < w; ++x)
    SetPixel(x, y, color);
}

} // namespace orv
