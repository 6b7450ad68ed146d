// VideoDecoder: the frames of a video file, for animated textures. The
// first video stream of the file is demultiplexed and decoded on demand in
// the caller's thread (the decoder library may run threads of its own), and
// each frame is scaled into an RGB picture of a size the caller chooses.
// The video loops: at the end of the stream it is rewound to the start and
// its playing time goes on.
//
// The writers at the end make short clips (a solid colour per frame, or
// silence without picture); the tests use them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

// Why a video could not be opened.
enum class TVideoOpenResult : uint8_t {
  Ok,
  FileNotFound,  // no file of that name
  NoVideoStream, // not a media file, no video stream, or no decoder for it
  NoFrameSize,   // the video stream has no frame size
  CannotStart    // the decoder could not be started
};

class TVideoDecoder {
public:
  TVideoDecoder();
  ~TVideoDecoder();
  TVideoDecoder(const TVideoDecoder&) = delete;
  TVideoDecoder& operator=(const TVideoDecoder&) = delete;

  // Closes the current file, then opens this one.
  TVideoOpenResult Open(const std::string& fileName);
  void Close();
  bool IsOpen() const;

  // Frame size of the video stream (0 while closed).
  int32_t Width() const;
  int32_t Height() const;
  // Size of the pictures FrameAt writes; the frame size until set.
  void SetOutputSize(int32_t width, int32_t height);
  int32_t OutputWidth() const;
  int32_t OutputHeight() const;

  // The frame shown at this playing time (milliseconds since the start of
  // playing, looping included) as RGB bytes, top row first, 3 bytes per
  // pixel, OutputWidth × OutputHeight. Frames whose time has passed are
  // decoded and dropped; a time before the first frame gives the first
  // frame. False when the video is closed or has no frame at all.
  bool FrameAt(int64_t playTime, std::vector<uint8_t>& rgb);
  // How often the stream was rewound since opening.
  int32_t LoopCount() const;
  // The end of the stream was reached and it could not be rewound: the
  // last frame stays.
  bool RewindFailed() const;

private:
  struct TState;
  std::unique_ptr<TState> FState;
};

// An RGB colour of a written clip.
struct TClipColor {
  uint8_t R = 0, G = 0, B = 0;
};

// Writes an MPEG-4 video in an AVI file (the container follows the file's
// extension): one frame per colour, each frame filled with it, at the given
// frame rate. False when the file cannot be written.
bool WriteVideoClip(const std::string& fileName, int32_t width, int32_t height, int32_t framesPerSecond,
                    const std::vector<TClipColor>& frameColors);
// Writes a file with one audio stream of silence and no video.
bool WriteAudioClip(const std::string& fileName, int32_t milliseconds);

} // namespace orv
