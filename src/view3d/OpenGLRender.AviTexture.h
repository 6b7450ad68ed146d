// OpenGLRender.AviTexture: the animated texture of a material whose picture
// is a video (".avi", ".wmv", ".mpg"). Loading opens the video and makes
// an OpenGL texture of the largest power-of-two size not above the frame
// (4 ... 512 per side); whenever the renderer binds the texture the frame
// due at the playing time is decoded, scaled to that size and uploaded, at
// most once per 50 ms. The video loops. While such a texture is loaded the
// view counts as animated and its redraw timer runs.
//
// Decoding happens in the main thread when the texture is bound (frames
// whose time has passed are decoded and dropped); the decoder library may
// use threads of its own.
//
// The sound of a video is not played: Volume reads -1 and Balance
// 0x7FFFFFFF, as for a video without sound, and writing them does nothing.
// The conversions between those properties and an audio output's volume
// (hundredths of a decibel, -10000 ... 0) and balance are below for the day
// an output is added.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "view3d/OpenGLRender.Textures.h"

namespace orv {

class TVideoDecoder;

// A failure of the video playback. The code form reads "DirectShow
// function failed. Error code %x" (the code in upper-case hexadecimal),
// except for the codes with a text of their own.
class EDirectShowError : public Exception {
public:
  explicit EDirectShowError(int32_t errorCode);
  explicit EDirectShowError(const std::string& message) : Exception(message) {}
  // The code given (0 for the message form).
  int32_t ErrorCode() const { return FErrorCode; }
  static std::string MessageOf(int32_t errorCode);

private:
  int32_t FErrorCode = 0;
};

// A pending OpenGL error: the GLU text of the first one.
class EOpenGLError : public Exception {
public:
  using Exception::Exception;
};

// Raises EOpenGLError when an OpenGL error is pending; the errors queued
// behind the first (up to six) are discarded.
void CheckOpenGLError();

// Codes of the video failures.
inline constexpr int32_t VideoInvalidMediaType = static_cast<int32_t>(0x80040200);
inline constexpr int32_t VideoInvalidSubType = static_cast<int32_t>(0x80040201);
inline constexpr int32_t VideoNeedOwner = static_cast<int32_t>(0x80040202);
inline constexpr int32_t VideoFileNotFound = static_cast<int32_t>(0x80040216);

// Texts of the named video failures.
inline constexpr const char* SNoVideoDecoders = "No video decoders found";
inline constexpr const char* SCanNotGetVideoInfo = "Can not get video info";
inline constexpr const char* SCanNotPlayGraph = "Can not play graph";

// Volume 0 ... 100 from an output volume in hundredths of a decibel
// (-10000 ... 0), and back; balance -100 ... 100 from the output's
// -10000 ... 10000, and back.
inline int32_t VolumeFromAudio(int32_t audioVolume) {
  return (audioVolume + 10000) / 100;
}
inline int32_t VolumeToAudio(int32_t volume) {
  return volume * 100 - 10000;
}
inline int32_t BalanceFromAudio(int32_t audioBalance) {
  return audioBalance / 100;
}
inline int32_t BalanceToAudio(int32_t balance) {
  return balance * 100;
}
// Volume and Balance of a video without sound.
inline constexpr int32_t NoAudioVolume = -1;
inline constexpr int32_t NoAudioBalance = 0x7FFFFFFF;

class TGLAviTexture : public TGLTexture {
public:
  explicit TGLAviTexture(TGLTextureCache* owner);
  ~TGLAviTexture() override;

  // Stores the file name (the tiling flag stays false) and opens the video;
  // when that fails the texture stays without an OpenGL name, so that the
  // renderer tries again at the next use. Otherwise a texture name is made
  // with linear filtering and repeating wrap; the picture arrives with the
  // first AVIUpdateFrame. EOpenGLError for a pending OpenGL error.
  void Load(const std::string& fileName, bool tile) override;
  // Closes the video and deletes the OpenGL texture.
  void Unload() override;
  bool IsVideo() const override { return true; }

  // Opens the video (closing the one before); false, with the texture
  // closed and OpenError telling why, when it cannot be played.
  bool AVIOpen(const std::string& path);
  void AVIClose();
  // Called right after the texture is bound: uploads the frame due at the
  // playing time when 50 ms passed since the last upload (the first upload
  // after opening always happens). When the video ends and cannot be
  // rewound it is closed and EDirectShowError "Can not play graph" raised.
  void AVIUpdateFrame();

  bool AviOpen() const { return FAviOpen; }
  // The message of the last failed AVIOpen; empty after a success.
  const std::string& OpenError() const { return FOpenError; }
  int32_t AVIWidth() const { return FAVIWidth; }
  int32_t AVIHeight() const { return FAVIHeight; }
  int32_t AVIGLWidth() const { return FAVIGLWidth; }
  int32_t AVIGLHeight() const { return FAVIGLHeight; }
  // The last uploaded frame: RGB, top row first, texture size.
  const std::vector<uint8_t>& AVIGLData() const { return FAVIGLData; }

  // No sound is played: -1 and 0x7FFFFFFF; writing does nothing.
  int32_t Volume() const { return NoAudioVolume; }
  void SetVolume(int32_t value) {}
  int32_t Balance() const { return NoAudioBalance; }
  void SetBalance(int32_t value) {}

  // The texture size of a frame side: the largest power of two not above
  // it, at least 4 and at most 512.
  static int32_t TextureSide(int32_t frameSide);
  // Uploads of whole frames (glTexImage2D) and of frame updates
  // (glTexSubImage2D) since the program started, over all video textures.
  static int64_t ImageUploads();
  static int64_t SubImageUploads();

private:
  std::unique_ptr<TVideoDecoder> FDecoder;
  bool FAviOpen = false;
  bool FFirstUpdate = true;
  int32_t FAVIWidth = 0;
  int32_t FAVIHeight = 0;
  int32_t FAVIGLWidth = 0;
  int32_t FAVIGLHeight = 0;
  std::vector<uint8_t> FAVIGLData;
  uint32_t FAviUpdateTime = 0;
  uint32_t FPlayStart = 0;
  std::string FOpenError;
};

} // namespace orv
