// GLControl.Pictures: the pictures a view makes of itself. The view keeps a
// pixel map (rows from the bottom of the view upwards, each pixel red,
// green, blue: the OpenGL read order) while it is in bitmap mode, copies it
// into 24-bit bitmaps, and writes those as BMP, JPEG and PNG data. The
// operations on the view itself are members of TGLView (GLControl.View.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv {

class TModel3D;
class TObject3D;

// A 24-bit picture, rows from the top, each pixel blue, green, red (the
// byte order of Windows bitmaps).
struct TPictureBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;
  void SetSize(int32_t width, int32_t height);
  uint8_t* ScanLine(int32_t row) { return Pixels.data() + static_cast<size_t>(row) * Width * 3; }
  const uint8_t* ScanLine(int32_t row) const { return Pixels.data() + static_cast<size_t>(row) * Width * 3; }
  // The pixel as a colour value (red in the low byte).
  uint32_t Pixel(int32_t x, int32_t y) const;
  // The rectangle [left, right) x [top, bottom) as a new picture.
  TPictureBitmap Crop(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
};

// The picture as a 24-bit BMP file image (rows bottom-up, padded to four
// bytes).
std::vector<uint8_t> EncodeBMP(const TPictureBitmap& bitmap);
// The picture as an 8-bit RGB PNG image.
std::vector<uint8_t> EncodePNG(const TPictureBitmap& bitmap);

// The JPEG encoder (the window library installs one, with the image
// library's default quality). Without one, JPEG pictures raise an error.
using TJPEGEncoder = std::function<std::vector<uint8_t>(const TPictureBitmap& bitmap)>;
void SetJPEGEncoder(TJPEGEncoder encoder);
std::vector<uint8_t> EncodeJPEG(const TPictureBitmap& bitmap);

// The picture kinds a file name asks for: no extension and ".jpg" or
// ".jpeg" (any case) are JPEG, ".bmp" is BMP, anything else unknown. With
// no extension the name gains ".jpg".
enum TPictureKind : uint8_t { pkUnknown, pkJPEG, pkBMP };
TPictureKind PictureKindOf(std::string& fileName);

// Whether a model stands for a piece of furniture, for the size of its
// preview: the model holds an article (an object of the class
// "TFurnArticle" or one derived from it) for which the installed test
// answers true (its Furniture flag is set or its datum mode is not none).
// The article unit installs the test; without one the answer is false.
using TFurnitureArticleTest = std::function<bool(const TObject3D* article)>;
void SetFurnitureArticleTest(TFurnitureArticleTest test);
bool ModelArticleIsFurniture(TModel3D* model);
// The first object of the model whose class is the named class or derives
// from it; nil when none.
TObject3D* FindObjectOfClass(TModel3D* model, const std::string& className);

} // namespace orv
