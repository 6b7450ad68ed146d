/*
 * Holds a material's surface values and draws its preview in software. A material comes from a
 * base record or from XML; its picture is scaled by Sample into an RGB buffer, which
 * InterpolateTexture reads and ColorAt combines with light, highlight and transparency for each
 * pixel of DrawPreview. The buffer depends on the path, the mirrored tiling and the size limit, so
 * the setters of these three discard it when the value changes. Stored texture names are relative
 * to a texture folder, and the path functions convert between the two forms.
 */
#include "stoverk/Un_TPMaterial.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {

namespace {

// Failures reported as orv::Exception and pictures without an area both become false; exceptions
// of other types pass through.
bool ReadBitmapFile(const std::string& fileName, orv::TBmpImage& picture) {
  try {
    const std::vector<uint8_t> bytes = orv::ReadFileBytes(fileName);
    picture = orv::ReadBmp(bytes);
    return picture.Width > 0 && picture.Height > 0;
  } catch (const orv::Exception&) {
    return false;
  }
}

TPictureLoader& Loader() {
  static TPictureLoader loader = ReadBitmapFile;
  return loader;
}

// A stored or read value as a single-precision one (out-of-range values
// become the largest one of their sign).
float Single(double v) {
  // The limits are tested first because converting a double outside the range of float is
  // undefined: 1e40 becomes FLT_MAX. A NaN fails both comparisons and stays a NaN.
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v);
}

uint8_t Byte(double c) {
  const double v = std::nearbyint(255.0 * c);
  // Written as a negation so that a NaN, for which each comparison is false, also gives 0 and
  // never reaches the cast.
  if (!(v > 0)) return 0;
  return v >= 255 ? 255 : static_cast<uint8_t>(v);
}

std::filesystem::path Normal(const std::string& s) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(s), ec);
  // Neither step needs the file to exist. If the absolute or the canonical form cannot be had, the
  // path is only tidied as text, so links in it are then not resolved.
  if (ec) p = fs::path(s);
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c.lexically_normal();
}

// The parts of a path without the empty one a trailing "/" leaves.
std::vector<std::string> Parts(const std::filesystem::path& p) {
  std::vector<std::string> out;
  for (const auto& part : p)
    if (!part.empty()) out.push_back(part.string());
  return out;
}

// Point in a quadrilateral by the even-odd rule.
bool InQuad(double x, double y, const double (&qx)[4], const double (&qy)[4]) {
  bool inside = false;
  for (int i = 0, j = 3; i < 4; j = i++) {
    // Each edge includes its lower y and excludes its upper one, so a corner shared by two edges
    // is not counted twice. A horizontal edge never passes this test, which also keeps the
    // division below from dividing by zero.
    if (((qy[i] <= y && y < qy[j]) || (qy[j] <= y && y < qy[i])) &&
        x < (qx[j] - qx[i]) * (y - qy[i]) / (qy[j] - qy[i]) + qx[i])
      inside = !inside;
  }
  return inside;
}

} // namespace

TPictureLoader SetPictureLoader(TPictureLoader loader) {
  TPictureLoader old = std::move(Loader());
  // An empty loader brings back the built-in bitmap reader, so the stored function is not empty
  // after this call.
  Loader() = loader ? std::move(loader) : TPictureLoader(ReadBitmapFile);
  return old;
}

bool LoadPicture(const std::string& fileName, orv::TBmpImage& picture) {
  picture = orv::TBmpImage();
  const TPictureLoader load = Loader();
  if (!load || !load(fileName, picture)) return false;
  // The pixel count is checked here because Sample indexes Pixels by width and height without a
  // test of its own.
  return picture.Width > 0 && picture.Height > 0 &&
         picture.Pixels.size() == static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height);
}

// ---- the bitmap ----

void TPreviewBitmap::SetSize(int32_t w, int32_t h) {
  // Negative sides become 0, and all pixels start black.
  Width = std::max(w, 0);
  Height = std::max(h, 0);
  Bits.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height) * 3, 0);
}

uint32_t TPreviewBitmap::Pixel(int32_t x, int32_t y) const {
  // Only the offset in the buffer is checked, not x itself: with Width 10, x = 10 in row 0
  // addresses the first pixel of row 1. Callers must keep x below Width.
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 3;
  return (uint32_t(Bits.at(at)) << 16) | (uint32_t(Bits.at(at + 1)) << 8) | Bits.at(at + 2);
}

void TPreviewBitmap::SetPixel(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 3;
  Bits.at(at) = r;
  Bits.at(at + 1) = g;
  Bits.at(at + 2) = b;
}

void TPreviewBitmap::Fill(uint32_t rgb) {
  for (size_t i = 0; i + 2 < Bits.size(); i += 3) {
    Bits[i] = static_cast<uint8_t>(rgb >> 16);
    Bits[i + 1] = static_cast<uint8_t>(rgb >> 8);
    Bits[i + 2] = static_cast<uint8_t>(rgb);
  }
}

// ---- paths ----

std::string TexturePathTail(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return "";
  const std::vector<std::string> p = Parts(Normal(path)), f = Parts(Normal(folder));
  // Whole path parts are compared, not characters, so "/texture/a.bmp" is not taken to lie in
  // "/tex", while "/tex/wood/oak.bmp" gives "wood/oak.bmp". The folder itself has no tail and
  // gives "".
  if (p.size() <= f.size() || !std::equal(f.begin(), f.end(), p.begin())) return "";
  std::string tail;
  for (size_t i = f.size(); i < p.size(); ++i) {
    if (!tail.empty()) tail += '/';
    tail += p[i];
  }
  return tail;
}

// ---- the material ----

TTPMaterial::TTPMaterial(const std::string& name) : FName(name) {
  InitMaterial();
}

TTPMaterial::TTPMaterial(const TBaseTexture& param, const std::string& pathTexture) {
  InitMaterial();
  FTransparent = Single(param.TransparentValue());
  FShiness = Single(param.ShinessValue());
  FMirror = Single(param.MirrorValue());
  FAmbientLight = Single(param.AmbientLight());
  FBright = Single(param.BrightValue());
  FTexDX = Single(param.OffsetDX());
  FTexDY = Single(param.OffsetDY());
  FTexSX = Single(param.DimensX());
  FTexSY = Single(param.DimensY());
  FAngle = Single(param.Angle());
  FRetry = param.Retry();
  FStretch = param.Stretch();
  FDiffuseColor = param.Color();
  FColorUse = true;
  if (!param.NameTexture().empty()) {
    // The two strings are joined as they are, so pathTexture must end with its separator. If the
    // file does not exist, the material falls back to its plain colour with no path.
    FPath = pathTexture + param.NameTexture();
    FColorUse = false;
    if (!orv::FileExists(FPath)) {
      FPath.clear();
      FColorUse = true;
    }
  }
}

void TTPMaterial::InitMaterial() {
  FAmbientLight = 0.5f;
  FMirror = 0;
  FTransparent = 0;
  FShiness = 64;
  FBright = 0.7f;
  FTexDX = FTexDY = 0;
  FTexSX = FTexSY = 1000;
  FAngle = 0;
  FMaxImageSize = DefaultMaxImageSize;
  FRetry = FStretch = false;
  FColorUse = false;
  FDiffuseColor = DefaultColor;
  FPath.clear();
  FreePixelsData();
}

void TTPMaterial::CopyToBaseTexture(TBaseTexture& param, const std::string& pathTexture) const {
  param.SetTransparentValue(FTransparent);
  param.SetShinessValue(FShiness);
  param.SetMirrorValue(FMirror);
  param.SetAmbientLight(FAmbientLight);
  param.SetBrightValue(FBright);
  param.SetOffsetDX(FTexDX);
  param.SetOffsetDY(FTexDY);
  param.SetDimensX(FTexSX);
  param.SetDimensY(FTexSY);
  param.SetAngle(FAngle);
  param.SetRetry(FRetry);
  param.SetStretch(FStretch);
  param.SetHasColor(FColorUse);
  param.SetColor(FDiffuseColor);
  const std::string tail = TexturePathTail(FPath, pathTexture);
  // A picture outside the texture folder cannot be stored as a relative name, so the record is
  // switched to colour, overriding the flag set above.
  if (tail.empty()) param.SetHasColor(true);
  param.SetNameTexture(tail);
}

void TTPMaterial::LoadFromXml(const orv::TXmlNode& node) {
  FColorUse = node.ReadBool("UseColor");
  FDiffuseColor = static_cast<int32_t>(node.ReadInt64("Color"));
  FTransparent = Single(node.ReadFloat("Transparency"));
  FMirror = Single(node.ReadFloat("Reflection"));
  FShiness = Single(node.ReadFloat("Shiness"));
  FBright = Single(node.ReadFloat("Brightness"));
  // The path and the tiling go through their setters because a change of either makes the loaded
  // pixels obsolete; the other values do not influence the buffer.
  SetPath(node.ReadString("Texture"));
  SetRetry(node.ReadBool("TexRetry"));
  FStretch = node.ReadBool("TexStretch");
  FTexDX = Single(node.ReadFloat("TexDx"));
  FTexDY = Single(node.ReadFloat("TexDy"));
  FTexSX = Single(node.ReadFloat("TexSx"));
  FTexSY = Single(node.ReadFloat("TexSy"));
  FAngle = Single(node.ReadFloat("Angle"));
}

void TTPMaterial::SetPath(const std::string& v) {
  if (v != FPath) FreePixelsData();
  FPath = v;
}

void TTPMaterial::SetRetry(bool v) {
  if (v != FRetry) FreePixelsData();
  FRetry = v;
}

void TTPMaterial::SetMaxImageSize(int32_t v) {
  if (v < 1) throw orv::ERangeError();
  if (v != FMaxImageSize) FreePixelsData();
  FMaxImageSize = v;
}

// Gives the largest power of two not above n, raised to at least 4 and then cut to FMaxImageSize.
// For n = 300 the loop doubles while p <= 150 and ends at 256. Comparing with n / 2 keeps the
// doubling from overflowing. The limit is applied last, so it wins over the 4 and is returned as
// it stands even if it is no power of two.
int32_t TTPMaterial::SampleSide(int32_t n) const {
  if (n < 1) throw orv::ERangeError();
  int32_t p = 1;
  while (p <= n / 2)
    p *= 2;
  return std::min(std::max(p, 4), FMaxImageSize);
}

bool TTPMaterial::Sample(TSample& out) {
  orv::TBmpImage pic;
  if (!FPath.empty() && orv::FileExists(FPath) && !LoadPicture(FPath, pic)) {
    // A file that exists but cannot be read loses its path, so later calls do not try it again.
    FPath.clear();
    return false;
  }
  const int32_t w = pic.Width, h = pic.Height;
  // A missing picture has no sides: a range error here.
  const int32_t W = FRetry ? SampleSide(2 * w) : SampleSide(w);
  const int32_t H = FRetry ? SampleSide(2 * h) : SampleSide(h);
  out.Width = W;
  out.Height = H;
  out.Pixels.assign(static_cast<size_t>(W) * static_cast<size_t>(H) * 3, 0);
  // Nearest-pixel stretching; with mirrored tiling each quarter holds the
  // picture, the right and lower ones mirrored, so that the pixel at x
  // equals the one at W - 1 - x (and likewise for y).
  const int32_t qw = FRetry ? std::max(W / 2, 1) : W, qh = FRetry ? std::max(H / 2, 1) : H;
  auto source = [](int32_t t, int32_t full, int32_t quarter, int32_t side, bool mirrored) {
    int32_t q = t;
    // Folds the second half back onto the first. A picture 300 wide gets W = 512 and quarters of
    // 256: x = 511 reads the same source column as x = 0, and x = 256 the same as x = 255, which
    // is 255 * 300 / 256 = 298.
    if (mirrored && t >= quarter) q = full - 1 - t;
    // Needed when a size limit makes the side odd: with 5 and quarters of 2, t = 2 folds onto
    // itself and is pulled back to 1.
    q = std::clamp(q, 0, quarter - 1);
    return static_cast<int32_t>(static_cast<int64_t>(q) * side / quarter);
  };
  for (int32_t y = 0; y < H; ++y) {
    const int32_t sy = source(y, H, qh, h, FRetry);
    for (int32_t x = 0; x < W; ++x) {
      const int32_t sx = source(x, W, qw, w, FRetry);
      const uint32_t c = pic.Pixels[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)];
      uint8_t* d = &out.Pixels[(static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 3];
      d[0] = static_cast<uint8_t>(c >> 16);
      d[1] = static_cast<uint8_t>(c >> 8);
      d[2] = static_cast<uint8_t>(c);
    }
  }
  return true;
}

void TTPMaterial::LoadPixelsData() {
  TSample s;
  // The members change only after success, so a failed read leaves the former buffer untouched.
  if (!Sample(s)) return;
  FRWidth = s.Width;
  FRHeight = s.Height;
  FRPixels = std::move(s.Pixels);
}

void TTPMaterial::FreePixelsData() {
  FRWidth = FRHeight = 0;
  FRPixels.clear();
  FRPixels.shrink_to_fit();
}

void TTPMaterial::InterpolateTexture(double u, double v, double color[3]) const {
  color[0] = color[1] = color[2] = 0;
  const int32_t W = FRWidth, H = FRHeight;
  if (W < 1 || H < 1 || FRPixels.size() < static_cast<size_t>(W) * static_cast<size_t>(H) * 3) return;
  // A NaN or infinity would make the later conversion to an integer undefined.
  if (!std::isfinite(u)) u = 0;
  if (!std::isfinite(v)) v = 0;
  // Texel centres lie at half positions, hence the 0.5. With W = 4, u = 0.5 gives x = 1.5, an
  // equal mix of texels 1 and 2; u = 0 gives -0.5, an equal mix of the last texel and the first.
  const double x = W * u - 0.5, y = H * v - 0.5;
  const double fi = std::floor(x), fj = std::floor(y);
  const double fx = x - fi, fy = y - fj;
  // Whole texels, wrapped into the picture.
  const int64_t i = static_cast<int64_t>(std::fmod(fi, W)), j = static_cast<int64_t>(std::fmod(fj, H));
  // Wraps again because i can be negative and i + 1 can reach W: the remainder keeps the sign, so
  // -1 becomes W - 1.
  auto texel = [&](int64_t a, int64_t b, int k) {
    a %= W;
    b %= H;
    if (a < 0) a += W;
    if (b < 0) b += H;
    return double(FRPixels[static_cast<size_t>((a + b * W) * 3 + k)]);
  };
  for (int k = 0; k < 3; ++k) {
    const double t0 = texel(i, j, k), t1 = texel(i + 1, j, k);
    const double b0 = texel(i, j + 1, k), b1 = texel(i + 1, j + 1, k);
    const double top = t0 + (t1 - t0) * fx, bottom = b0 + (b1 - b0) * fx;
    color[k] = (top + (bottom - top) * fy) * 0.003921569;
  }
}

void TTPMaterial::ColorAt(double x, double y, int32_t w, int32_t h, TPreviewModeTP mode, TPreviewShapeTP shape,
                          const double base[3], double out[3]) const {
  const double W = w, H = h;
  const bool texture = !FColorUse && PixelsLoaded();
  // The flat image mode ends here, without shape, light or transparency.
  if (mode == TPreviewModeTP::mpmImage) {
    if (!texture) {
      std::copy(base, base + 3, out);
    } else {
      InterpolateTexture(x / W, y / W, out);
    }
    return;
  }
  double bg;
  // Otherwise the background is four rectangles, 0.4 at the upper left and lower right and 0.2 at
  // the other two. The value is also what shines through a transparent body below.
  if (mode == TPreviewModeTP::mpmWhiteBgr)
    bg = 1.0;
  else
    bg = ((x < W / 2) != (y < H / 2)) ? 0.2 : 0.4;

  bool hit = false;
  double I = 0, u = 0.5, v = 0.5;
  if (shape == TPreviewShapeTP::mpsSphere) {
    const double cx = W / 2, cy = H / 2, R = 0.9 * std::min(W / 2, H / 2);
    const double lx = cx + 0.2 * R, ly = cy - 0.2 * R;
    if (std::hypot(x - cx, y - cy) < R) {
      hit = true;
      const double d = std::hypot(x - lx, y - ly);
      // The light is strongest a little above and to the right of the centre and falls as a
      // cosine: 1 at the light point, about 0.71 at half a radius, 0 from one radius on.
      I = d > R ? 0.0 : std::cos(d / R * std::numbers::pi / 2);
      u = x / W;
      // Divided by the width as well, so the picture is not stretched when the bitmap is not
      // square.
      v = y / W;
    }
  } else {
    // The cube is a front square with sides of 0.75 s and two slanted faces 0.25 s deep. In a 100
    // by 100 bitmap s = 90 and left = top = 5, so the front covers x from 5 to 72.5 and y from
    // 27.5 to 95. Its light falls from 1 at the bitmap's centre to about 0.51 at the lower left
    // corner.
    const double s = 0.9 * std::min(W, H), left = (W - s) / 2, top = (H - s) / 2;
    const double K = (0.25 * s) * (0.25 * s) + (left + 0.75 * s) * (left + 0.75 * s);
    const double topX[4] = {left, left + 0.75 * s, left + s, left + 0.25 * s};
    const double topY[4] = {top + 0.25 * s, top + 0.25 * s, top, top};
    const double rightX[4] = {left + 0.75 * s, left + s, left + s, left + 0.75 * s};
    const double rightY[4] = {top + 0.25 * s, top, top + 0.75 * s, top + s};
    if (left < x && x < left + 0.75 * s && top + 0.25 * s < y && y < top + s) {
      hit = true;
      I = 1 - ((x - W / 2) * (x - W / 2) + (y - H / 2) * (y - H / 2)) * 0.7 / K;
      u = (x - left) / (0.75 * s);
      v = (y - top - 0.25 * s) / (0.75 * s);
    } else if (InQuad(x, y, topX, topY)) {
      hit = true;
      I = 0.5;
      // Takes out the slant: the row's shift, 0 at the front edge and 0.25 s at the back, is
      // subtracted, so u runs from 0 to 1 in each row. The right face does the same for v with the
      // column's shift.
      u = (x - left - (top + 0.25 * s - y)) / (0.75 * s);
      v = (y - top) / (0.25 * s);
    } else if (InQuad(x, y, rightX, rightY)) {
      hit = true;
      I = 0.5;
      u = (x - left - 0.75 * s) / (0.25 * s);
      v = (y - top - 0.25 * s + (x - left - 0.75 * s)) / (0.75 * s);
    }
  }
  if (!hit) {
    out[0] = out[1] = out[2] = bg;
    return;
  }
  const double lit = I + FAmbientLight;
  double c[3];
  for (int k = 0; k < 3; ++k) {
    c[k] = lit * base[k];
    // Limits over-lit colour before the texture is multiplied in, so light alone cannot lift a
    // texel above its own value. With I = 1 and ambient 0.5, a base of 1 is cut from 1.5 to 1,
    // while 0.5 gives 0.75.
    if (lit > 1) c[k] = std::min(c[k], 1.0);
  }
  if (texture) {
    double t[3];
    InterpolateTexture(u, v, t);
    for (int k = 0; k < 3; ++k)
      c[k] *= t[k];
  }
  if (FBright > 0.001f) {
    const double spot = std::pow(I, static_cast<double>(FShiness)) * FBright;
    for (double& ck : c)
      ck = std::min(ck + spot, 1.0);
  }
  // Mixes towards the background: 0.8 over 0.4 at transparency 0.25 gives 0.7, and at 1 only the
  // background remains.
  if (FTransparent > 0.001f)
    for (double& ck : c)
      ck = ck + (bg - ck) * FTransparent;
  std::copy(c, c + 3, out);
}

void TTPMaterial::DrawPreview(TPreviewBitmap& bitmap, TPreviewModeTP mode, TPreviewShapeTP shape) {
  if (bitmap.BitsPerPixel != 24) return;
  const int32_t W = bitmap.Width, H = bitmap.Height;
  if (W < 1 || H < 1 || bitmap.Bits.size() < static_cast<size_t>(W) * static_cast<size_t>(H) * 3) return;
  bool loadedHere = false;
  try {
    // White is the neutral base for a textured material, as the texel colours are multiplied onto
    // it.
    double base[3] = {1, 1, 1};
    if (FColorUse) {
      base[0] = ColorRed(FDiffuseColor) / 255.0;
      base[1] = ColorGreen(FDiffuseColor) / 255.0;
      base[2] = ColorBlue(FDiffuseColor) / 255.0;
    } else if (!PixelsLoaded()) {
      // Noted before loading, so a buffer loaded only for this drawing is freed at the end even
      // after an exception, while one that was there already is kept.
      loadedHere = true;
      LoadPixelsData();
    }
    // These must match the circle in ColorAt, or the smoothing below would miss the sphere's rim.
    const double cx = W / 2.0, cy = H / 2.0, R = 0.9 * std::min(W / 2.0, H / 2.0);
    const bool sphere = shape == TPreviewShapeTP::mpsSphere;
    double c[3];
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        ColorAt(x, y, W, H, mode, shape, base, c);
        uint8_t b[3] = {Byte(c[0]), Byte(c[1]), Byte(c[2])};
        // Smooths the rim by averaging the pixel with four samples a quarter pixel away. If three
        // of the five give 200 and two give 51, the result is 702 / 5 = 140.
        if (sphere && mode != TPreviewModeTP::mpmImage && std::fabs(std::hypot(x - cx, y - cy) - R) < 0.5) {
          int32_t sum[3] = {b[0], b[1], b[2]};
          for (const auto& [dx, dy] : {std::pair{-0.25, -0.25}, {-0.25, 0.25}, {0.25, -0.25}, {0.25, 0.25}}) {
            ColorAt(x + dx, y + dy, W, H, mode, shape, base, c);
            for (int k = 0; k < 3; ++k)
              sum[k] += Byte(c[k]);
          }
          for (int k = 0; k < 3; ++k)
            b[k] = static_cast<uint8_t>(sum[k] / 5);
        }
        bitmap.SetPixel(x, y, b[0], b[1], b[2]);
      }
  } catch (const std::exception&) {
    // Replaces a partly drawn preview with one plain colour.
    bitmap.Fill(bitmap.BrushColor);
  }
  if (loadedHere) FreePixelsData();
}

// Averages the scaled picture into the diffuse colour, with red in the lowest byte: means of 10,
// 20 and 30 give 10 + 20 * 256 + 30 * 65536 = 1971210. It works on its own sample, leaving the
// loaded buffer and the colour flag alone.
void TTPMaterial::GetColorFromTexture() {
  TSample s;
  if (!Sample(s) || s.Pixels.empty()) return;
  uint64_t sum[3] = {0, 0, 0};
  for (size_t i = 0; i + 2 < s.Pixels.size(); i += 3)
    for (int k = 0; k < 3; ++k)
      sum[k] += s.Pixels[i + static_cast<size_t>(k)];
  const uint64_t n = s.Pixels.size() / 3;
  FDiffuseColor =
      static_cast<int32_t>(sum[0] / n) | static_cast<int32_t>(sum[1] / n) << 8 | static_cast<int32_t>(sum[2] / n) << 16;
}

// ---- the list ----

TTPMaterial& TTPMaterialList::AddMaterial(const std::string& name) {
  // Each material is allocated separately, so references handed out earlier stay valid when the
  // vector grows.
  FItems.push_back(std::make_unique<TTPMaterial>(name.empty() ? std::string("Noname") : name));
  return *FItems.back();
}

void TTPMaterialList::ReadDocument(orv::TNativeXml& doc, const std::string& folderTexture) {
  orv::TXmlNode list = doc.Root().NodeFindOrCreate("List");
  for (const orv::TXmlNode& n : list.Children()) {
    TTPMaterial& m = AddMaterial(n.ReadString("Name"));
    m.LoadFromXml(n);
    if (m.ColorUse()) continue;
    // Keeps what follows the folder text wherever it occurs in the stored path: with "Textures/",
    // "D:/Base/Textures/wood/oak.bmp" becomes "wood/oak.bmp". A path without it cannot be placed
    // here, so the material turns to its colour.
    const size_t at = m.Path().find(folderTexture);
    if (at == std::string::npos) {
      m.SetColorUse(true);
      m.SetPath("");
    } else {
      m.SetPath(m.Path().substr(at + folderTexture.size()));
    }
  }
}

bool TTPMaterialList::LoadFromFileXml(const std::string& fileName, const std::string& folderTexture) {
  orv::TNativeXml doc("Materials");
  try {
    doc.LoadFromFile(fileName);
  } catch (const orv::EStreamError&) {
    return false;
  } catch (const orv::EXmlError&) {
    return false;
  }
  // Materials are added only after the whole document was parsed, so a failed read leaves the list
  // unchanged. A successful one appends to what is already there.
  ReadDocument(doc, folderTexture);
  return true;
}

bool TTPMaterialList::LoadFromStringXml(const std::string& text, const std::string& folderTexture) {
  orv::TNativeXml doc("Materials");
  try {
    doc.ReadFromString(text);
  } catch (const orv::EXmlError&) {
    return false;
  }
  ReadDocument(doc, folderTexture);
  return true;
}

} // namespace stoverk
