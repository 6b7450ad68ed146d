// OpenGLRender.Background: TGLBackground, what a viewport of an OpenGL view
// shows behind the model: a plain colour, a vertical gradient from Color at
// the bottom to TopColor at the top, or a picture file drawn as a texture
// (stretched over the window, at its own size, or tiled at a given size).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kernel/Kernel3D.Materials.h"

namespace orv {

class TGLRenderer;
class TViewport3D;

enum TGLBackgroundMode : uint8_t { bmFillColor, bmInterpolateColor, bmPicture };

class TGLBackground {
public:
  explicit TGLBackground(TGLRenderer* render);
  ~TGLBackground();
  TGLBackground(const TGLBackground&) = delete;
  TGLBackground& operator=(const TGLBackground&) = delete;

  // Copies mode, colours, picture and tile size into dest.
  void AssignTo(TGLBackground* dest) const;
  // Paints the background of the viewport (the caller has set the GL
  // viewport and scissor to it).
  void Draw(TViewport3D* view);

  // The material carrying the picture as its texture path (owned).
  TMaterial* Mt() const { return FMt.get(); }
  TGLBackgroundMode Mode() const { return FMode; }
  // For bmPicture the material takes the picture; other modes release it.
  void SetMode(TGLBackgroundMode value);
  // The fill colour and the bottom colour of the gradient.
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  TColor TopColor() const { return FTopColor; }
  void SetTopColor(TColor value) { FTopColor = value; }
  const std::string& Image() const { return FImage; }
  void SetImage(const std::string& value);
  // Tile size in pixels: -1 stretches over the window, 0 uses the texture's
  // own size.
  int32_t ImageWidth() const { return FImageWidth; }
  void SetImageWidth(int32_t value) { FImageWidth = value; }
  int32_t ImageHeight() const { return FImageHeight; }
  void SetImageHeight(int32_t value) { FImageHeight = value; }
  TGLRenderer* Render() const { return FRender; }
  void SetRender(TGLRenderer* value) { FRender = value; }

private:
  TGLRenderer* FRender;
  TGLBackgroundMode FMode = bmInterpolateColor;
  TColor FColor = 0xFFFFFF;
  TColor FTopColor = 0xFF0000;
  std::string FImage;
  int32_t FImageWidth = -1;
  int32_t FImageHeight = -1;
  std::unique_ptr<TMaterial> FMt;
};

} // namespace orv
