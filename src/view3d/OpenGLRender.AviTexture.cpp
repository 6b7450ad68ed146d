/*
 * Feeds decoded video frames into an OpenGL texture. Load opens the decoder through AVIOpen and
 * creates a texture name without a picture; AVIUpdateFrame later uploads into whatever texture is
 * bound at that moment, so binding must come first. The decoder, frame buffer and sizes are set
 * together by AVIOpen and dropped together by AVIClose. AVIOpen turns a playback failure into
 * false plus a stored message, while AVIUpdateFrame lets it out as an exception.
 */
#include "view3d/OpenGLRender.AviTexture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

#include "platform/TickCount.h"
#include "platform/VideoDecoder.h"

namespace orv {

namespace {
constexpr uint32_t FrameInterval = 50; // ms between uploads
constexpr int32_t MaxVideoTextureSide = 512;

int64_t ImageUploadCount = 0;
int64_t SubImageUploadCount = 0;
} // namespace

// ---------------------------------------------------------------------------
// Errors

std::string EDirectShowError::MessageOf(int32_t errorCode) {
  switch (errorCode) {
  case VideoInvalidMediaType: return "Ivalid media type";
  case VideoInvalidSubType: return "Invalid sub type";
  case VideoNeedOwner: return "Need owner";
  case VideoFileNotFound: return "File not found";
  default: break;
  }
  char buf[64];
  // The cast prints a negative code as its 32-bit pattern: -1 gives FFFFFFFF.
  std::snprintf(buf, sizeof(buf), "DirectShow function failed. Error code %X", static_cast<uint32_t>(errorCode));
  return buf;
}

EDirectShowError::EDirectShowError(int32_t errorCode) : Exception(MessageOf(errorCode)), FErrorCode(errorCode) {}

void CheckOpenGLError() {
  const GLenum first = glGetError();
  if (first == GL_NO_ERROR) return;
  // Bounded because glGetError may keep reporting errors, for instance without a current context.
  for (int i = 0; i < 6 && glGetError() != GL_NO_ERROR; ++i) {
  }
  const GLubyte* text = gluErrorString(first);
  throw EOpenGLError(text ? reinterpret_cast<const char*>(text) : "OpenGL error");
}

// ---------------------------------------------------------------------------
// TGLAviTexture

TGLAviTexture::TGLAviTexture(TGLTextureCache* owner) : TGLTexture(owner), FDecoder(std::make_unique<TVideoDecoder>()) {}

TGLAviTexture::~TGLAviTexture() {
  AVIClose();
}

// Doubles from 4 while the result still fits: 300 gives 256, 2000 stops at 512, and 3 gives 4, so
// a tiny frame is enlarged.
int32_t TGLAviTexture::TextureSide(int32_t frameSide) {
  int32_t n = 4;
  while (n < MaxVideoTextureSide && n * 2 <= frameSide)
    n *= 2;
  return n;
}

int64_t TGLAviTexture::ImageUploads() {
  return ImageUploadCount;
}

int64_t TGLAviTexture::SubImageUploads() {
  return SubImageUploadCount;
}

void TGLAviTexture::Load(const std::string& fileName, bool tile) {
  // A name left from before would be lost below.
  TGLTexture::Unload();
  FSrcFile = fileName;
  FTile = false;
  if (!AVIOpen(fileName)) return;
  CheckOpenGLError();
  GLuint id = 0;
  glGenTextures(1, &id);
  FGLID = id;
  glBindTexture(GL_TEXTURE_2D, id);
  // No mipmaps are uploaded, and the default minifying filter would need them, leaving the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  CheckOpenGLError();
}

void TGLAviTexture::Unload() {
  AVIClose();
  TGLTexture::Unload();
}

bool TGLAviTexture::AVIOpen(const std::string& path) {
  // Stands outside the try block: a pending OpenGL error leaves as EOpenGLError, with the previous
  // video still open.
  CheckOpenGLError();
  AVIClose();
  try {
    switch (FDecoder->Open(path)) {
    case TVideoOpenResult::Ok: break;
    case TVideoOpenResult::FileNotFound: throw EDirectShowError(VideoFileNotFound);
    case TVideoOpenResult::NoVideoStream: throw EDirectShowError(std::string(SNoVideoDecoders));
    case TVideoOpenResult::NoFrameSize: throw EDirectShowError(std::string(SCanNotGetVideoInfo));
    case TVideoOpenResult::CannotStart: throw EDirectShowError(std::string(SCanNotPlayGraph));
    }
    FAVIWidth = FDecoder->Width();
    FAVIHeight = FDecoder->Height();
    FAVIGLWidth = TextureSide(FAVIWidth);
    FAVIGLHeight = TextureSide(FAVIHeight);
    FDecoder->SetOutputSize(FAVIGLWidth, FAVIGLHeight);
    // Three bytes per pixel: a 300 x 200 frame becomes 256 x 128, or 98304 bytes.
    FAVIGLData.assign(static_cast<size_t>(FAVIGLWidth) * FAVIGLHeight * 3, 0);
  } catch (const EDirectShowError& e) {
    // AVIClose does not touch FOpenError, so the message set next survives the clean-up.
    AVIClose();
    FOpenError = e.Message();
    return false;
  }
  FOpenError.clear();
  FAviOpen = true;
  // Makes the next update skip the interval test and allocate texture storage for the new size.
  FFirstUpdate = true;
  FAviUpdateTime = 0;
  FPlayStart = GetTickCount();
  return true;
}

void TGLAviTexture::AVIClose() {
  FDecoder->Close();
  FAVIGLData.clear();
  FAVIGLData.shrink_to_fit();
  FAVIWidth = FAVIHeight = 0;
  FAVIGLWidth = FAVIGLHeight = 0;
  FAviOpen = false;
}

void TGLAviTexture::AVIUpdateFrame() {
  if (!FAviOpen) return;
  const uint32_t now = GetTickCount();
  if (!FFirstUpdate && TickDifference(now, FAviUpdateTime) < FrameInterval) return;
  const bool frame = FDecoder->FrameAt(TickDifference(now, FPlayStart), FAVIGLData);
  if (FDecoder->RewindFailed()) {
    // The video cannot play on: it is closed (the last picture stays) and
    // the failure reported once.
    AVIClose();
    throw EDirectShowError(std::string(SCanNotPlayGraph));
  }
  // Without a frame neither the time nor FFirstUpdate changes, so the next call asks the decoder
  // again.
  if (!frame) return;
  // Rows carry no padding. With an alignment of 8, a 4-pixel row of 12 bytes would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The first upload allocates the storage; later ones overwrite it at the same size.
  if (FFirstUpdate) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, FAVIGLWidth, FAVIGLHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, FAVIGLData.data());
    ++ImageUploadCount;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FAVIGLWidth, FAVIGLHeight, GL_RGB, GL_UNSIGNED_BYTE, FAVIGLData.data());
    ++SubImageUploadCount;
  }
  FFirstUpdate = false;
  // The size reported is that of the scaled texture, not of the video frame.
  FImageWidth = FAVIGLWidth;
  FImageHeight = FAVIGLHeight;
  FAviUpdateTime = now;
}

} // namespace orv
