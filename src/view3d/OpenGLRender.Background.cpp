/*
 * Paints a viewport's backdrop as a flat colour, a vertical blend of two colours or a repeated
 * picture. The setters keep the picture's path in the material only while picture mode is on, and
 * Draw hands that material to the renderer. After a blend or a picture, depth test, lighting and
 * culling stay off and the matrices stay identity, so later drawing must set its own state.
 */
#include "view3d/OpenGLRender.Background.h"

#include <GL/gl.h>

#include "kernel/Kernel3D.h"
#include "view3d/OpenGLRender.h"

namespace orv {

namespace {
// Red sits in the low byte: 0x0000FF is pure red.
void GLColor(TColor c) {
  glColor3ub(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// With both matrices identity, vertices are given directly in the -1 ... 1 range.
void IdentityMatrices() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
} // namespace

TGLBackground::TGLBackground(TGLRenderer* render) : FRender(render), FMt(std::make_unique<TMaterial>("")) {}

TGLBackground::~TGLBackground() = default;

void TGLBackground::SetMode(TGLBackgroundMode value) {
  FMode = value;
  if (value == bmPicture) {
    if (FMt->Path() != FImage) FMt->SetPath(FImage);
  } else {
    FMt->SetPath("");
  }
}

// Running SetMode again passes the new path to the material; in other modes it is only remembered.
void TGLBackground::SetImage(const std::string& value) {
  FImage = value;
  if (FMode == bmPicture) SetMode(bmPicture);
}

void TGLBackground::AssignTo(TGLBackground* dest) const {
  if (!dest) throw EConvertError("Cannot assign a TGLBackground to a nil object");
  dest->SetMode(FMode);
  dest->SetColor(FColor);
  dest->SetTopColor(FTopColor);
  dest->SetImage(FImage);
  dest->SetImageWidth(FImageWidth);
  dest->SetImageHeight(FImageHeight);
}

void TGLBackground::Draw(TViewport3D* view) {
  TGLBackgroundMode mode = FMode;
  // Equal colours need no blend, so a plain clear does; FMode itself is unchanged.
  if (mode == bmInterpolateColor && FColor == FTopColor) mode = bmFillColor;
  // glClear skips the depth buffer while depth writes are masked off.
  glDepthMask(GL_TRUE);
  // Maps 0 ... 1 to -1 ... 1: 0.25 becomes -0.5.
  const double left = view->Left() * 2 - 1, right = view->Right() * 2 - 1;
  const double bottom = view->Bottom() * 2 - 1, top = view->Top() * 2 - 1;
  switch (mode) {
  case bmFillColor:
    glClearColor((FColor & 0xFF) / 255.0f, ((FColor >> 8) & 0xFF) / 255.0f, ((FColor >> 16) & 0xFF) / 255.0f, 0);
    glClear(view->DrawMode() == dmLines ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    break;
  case bmInterpolateColor:
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    IdentityMatrices();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_QUADS);
    GLColor(FColor);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    GLColor(FTopColor);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
    break;
  case bmPicture: {
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    IdentityMatrices();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    if (FRender) FRender->SetMaterial(FMt.get());
    // Enabled again so that the quad is textured whatever state SetMaterial leaves.
    glEnable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    int32_t texWidth = 0, texHeight = 0;
    if (auto* adapter = dynamic_cast<TGLTextureAdapter*>(FMt->TextureObject())) {
      texWidth = adapter->Texture()->ImageWidth();
      texHeight = adapter->Texture()->ImageHeight();
    }
    // Number of repeats along one side. Negative stretches the picture once, positive is the tile
    // size in pixels (800 pixels with tile 200 give 4), and zero uses the texture's own size, or
    // one repeat when that is unknown.
    auto factor = [](int32_t tile, int32_t pixels, int32_t texture) {
      if (tile < 0) return 1.0;
      if (tile > 0) return double(pixels) / tile;
      return texture > 0 ? double(pixels) / texture : 1.0;
    };
    const double sx = factor(FImageWidth, view->WWidth(), texWidth);
    const double sy = factor(FImageHeight, view->WHeight(), texHeight);
    // Texture row 0 lies at the top edge, so partial tiles are cut at the right and bottom.
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex2d(-1, 1);
    glTexCoord2d(sx, 0);
    glVertex2d(1, 1);
    glTexCoord2d(sx, sy);
    glVertex2d(1, -1);
    glTexCoord2d(0, sy);
    glVertex2d(-1, -1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
    break;
  }
  }
}

} // namespace orv
