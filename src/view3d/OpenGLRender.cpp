/*
 * Draws a viewport's frame with fixed-function OpenGL, so an OpenGL context must be current.
 * PaintViewport sets the window area, lights and matrices, then runs DrawScene between BeginRender
 * and EndRender; DrawScene picks the passes of the draw mode and sets FMode for each. A pass walks
 * the model through the base renderer, which comes back here with matrices, colours and meshes.
 * Edges and opaque triangles met on the walk are gathered and drawn later by FlushGathered, so
 * code that changes the colour, line width or material, or draws at once, must flush first.
 * Several members mirror OpenGL state to skip needless calls and must be kept in step with it.
 */
#include "view3d/OpenGLRender.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "kernel/DebugLog.h"
#include "platform/ScopeExit.h"
#include "view3d/OpenGLRender.AviTexture.h"

namespace orv {

namespace {
// Opacity below which a surface stops writing depth.
constexpr double OpaqueLimit = 0.9;
// Share of the selection or highlight colour in a tinted colour material.
constexpr double TintShare = 0.25;
// Share of the fill colour in the lines colour over a background.
constexpr double GreyShare = 0.75;
// Ambient share of a material's colour.
constexpr double AmbientShare = 0.6;
// Lines colour over a picture background.
constexpr TColor PictureLinesColor = 0xC0C0C0;
// Cosine below which a hole is seen exactly side-on.
constexpr double SideOnLimit = 0.001;

// Red sits in the low byte and bits above the third byte are ignored: 0x0000FF gives 1, 0, 0.
void ColorToFloats(TColor c, float out[3]) {
  out[0] = (c & 0xFF) / 255.0f;
  out[1] = ((c >> 8) & 0xFF) / 255.0f;
  out[2] = ((c >> 16) & 0xFF) / 255.0f;
}

// Clamping comes before rounding, so a fraction above 1 cannot wrap round in the byte: 1.2 gives
// 255, and 0.75 gives 191.
uint8_t ScaleByte(double fraction) {
  return static_cast<uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255));
}

// Scales each channel by itself: white times 0.75 becomes 0xBFBFBF, as 191.25 rounds to 191.
TColor ScaledColor(TColor c, double f) {
  float v[3];
  ColorToFloats(c, v);
  return ScaleByte(v[0] * f) | (ScaleByte(v[1] * f) << 8) | (ScaleByte(v[2] * f) << 16);
}

// Channel by channel: black and white give 0x808080, as 127.5 rounds up to 128.
TColor MeanColor(TColor a, TColor b) {
  float u[3], v[3];
  ColorToFloats(a, u);
  ColorToFloats(b, v);
  return ScaleByte((u[0] + v[0]) / 2) | (ScaleByte((u[1] + v[1]) / 2) << 8) | (ScaleByte((u[2] + v[2]) / 2) << 16);
}

void Vertex(const TVector3d& v) {
  glVertex3d(v.x, v.y, v.z);
}

void Append(std::vector<double>& out, const TVector3d& v) {
  out.insert(out.end(), {v.x, v.y, v.z});
}

// The array pointer floats after base, which is an offset into a bound
// buffer object or a pointer into kept floats.
const void* Floats(const float* base, size_t floats) {
  // The sum is made on integers because base may be a plain offset, even zero, and not an address.
  // Three floats after offset 0 is byte 12.
  return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + floats * sizeof(float));
}

bool IsIdentity(const TMatrix4& m) {
  // Compares bytes, so a matrix holding -0.0 counts as different. That costs a needless
  // multiplication but cannot misplace anything.
  return std::memcmp(m.M, IdentityMatrix.M, sizeof m.M) == 0;
}

// Whether blending is on and would give the incoming colour itself: source
// alpha 1 over anything (the usual SRC_ALPHA, ONE_MINUS_SRC_ALPHA). Lit
// fragments take their alpha from the material (litOpaque: the opaque
// materials of gathered triangles), unlit ones from the current colour.
bool BlendChangesNothing(bool litOpaque) {
  // Blending that is already off answers false, so TNoIdleBlend does not switch it on when it
  // ends.
  if (!glIsEnabled(GL_BLEND)) return false;
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  if (src != GL_SRC_ALPHA || dst != GL_ONE_MINUS_SRC_ALPHA) return false;
  if (glIsEnabled(GL_LIGHTING)) return litOpaque;
  GLfloat c[4] = {0, 0, 0, 0};
  glGetFloatv(GL_CURRENT_COLOR, c);
  return c[3] == 1.0f;
}

// Switches blending off around a gathered call whose blending would change
// nothing (the pixels are the same, the rasteriser has less to do).
class TNoIdleBlend {
public:
  // The decision is taken once, from the state at construction, and the destructor undoes just
  // that. The blend state, lighting and current colour must therefore be set before the guard is
  // made.
  explicit TNoIdleBlend(bool litOpaque) : FOff(BlendChangesNothing(litOpaque)) {
    if (FOff) glDisable(GL_BLEND);
  }
  ~TNoIdleBlend() {
    if (FOff) glEnable(GL_BLEND);
  }
  TNoIdleBlend(const TNoIdleBlend&) = delete;
  TNoIdleBlend& operator=(const TNoIdleBlend&) = delete;

private:
  bool FOff;
};

// Ends a glBegin batch however the code inside it leaves.
class TBatch {
public:
  // OpenGL accepts few calls between glBegin and glEnd, so state changes belong before the guard
  // is made or after its scope has ended.
  explicit TBatch(GLenum mode) { glBegin(mode); }
  ~TBatch() { glEnd(); }
  TBatch(const TBatch&) = delete;
  TBatch& operator=(const TBatch&) = delete;
};

void LoadMatrix(const TMatrix4& m) {
  glLoadMatrixd(m.Data());
}
} // namespace

// The host may be null; the methods here test FControl before they use it. An exception other than
// EStreamError while the font loads still leaves the constructor.
TGLRenderer::TGLRenderer(IGLRenderHost* host) : FControl(host), FTextures(TGLTextureCache::Instance()) {
  try {
    FFont->LoadFromRes("Font3D");
  } catch (const EStreamError&) {
    // no font resource: texts stay empty
  }
}

TGLRenderer::~TGLRenderer() = default;

// ---------------------------------------------------------------------------
// Frame

void TGLRenderer::BeginRender(TViewport3D* view) {
  TRenderer::BeginRender(view);
  FBuffers.BeginFrame();
  FDrawCalls = 0;
  FNotHandedOn = 0;
  // Forgetting the bound texture makes the first textured material of the frame bind again,
  // whatever was bound since the last frame.
  FActiveTexture = 0;
  // ApplyMaterial sets the flag again on each texture it uses; EndRender unloads those whose flag
  // is still false.
  for (TGLTexture* t : FTextures->List())
    t->FTempUseFlag = false;
  // Forced grey lines take their colour from the background so that they stand out from it a
  // little: a white fill gives 0xBFBFBF. Without a background the lines colour stays as it was.
  if (FForceGreyLinesColor && FControl && FControl->Background()) {
    const TGLBackground* bg = FControl->Background();
    switch (bg->Mode()) {
    case bmFillColor: FLinesColor = ScaledColor(bg->Color(), GreyShare); break;
    case bmInterpolateColor: FLinesColor = ScaledColor(MeanColor(bg->Color(), bg->TopColor()), GreyShare); break;
    case bmPicture: FLinesColor = PictureLinesColor; break;
    }
  }
}

// Unload keeps the texture in the cache's list, so the list can be walked while unloading. A frame
// that fails does not come here, and its unused textures stay loaded until a later frame
// completes.
void TGLRenderer::EndRender() {
  SpecularLightModel(true);
  TRenderer::EndRender();
  for (TGLTexture* t : FTextures->List())
    if (!t->FTempUseFlag) t->Unload();
  FBuffers.EndFrame();
}

// FNeedDraw folds repeated requests into one Invalidate: until it is cleared, further calls return
// at once.
void TGLRenderer::RequestRedraw() {
  if (FNeedDraw) return;
  FDraftRender = true;
  if (FControl) FControl->Invalidate();
  FNeedDraw = true;
}

// Without a window handle the model is still walked for the active viewport. DrawScene leaves
// FRendering false, so on this walk Gathered just calls through and DrawMesh and the other
// primitives return without drawing.
void TGLRenderer::Update() {
  TRenderer::Update();
  if (FControl && FControl->HandleAllocated()) {
    FControl->Repaint();
  } else if (FDS && FDS->ActiveViewport()) {
    BeginRender(FDS->ActiveViewport());
    DrawModel();
    DrawTempArea();
  }
}

// Edges gathered so far belong to the old width and must be drawn before it changes.
void TGLRenderer::SetLineWidth(double value) {
  FlushGathered();
  TRenderer::SetLineWidth(value);
  glLineWidth(static_cast<GLfloat>(value));
}

// Returns false when drawing throws a std::exception. The failure goes to the log once, not with
// every repaint: the same text is not written again until a frame has succeeded, which clears
// FLastFailure, or another failure has come between.
bool TGLRenderer::PaintViewport(TViewport3D* view, bool boundary, bool drawAxes, double axesOffset) {
  try {
    // The view's sides are fractions of the window: with a width of 800, Left 0.5 and Width 0.5
    // give x = 400 and 400 pixels. Bottom is used for y because OpenGL counts from the lower edge.
    // Without FDS the area is empty.
    const int32_t w = FDS ? FDS->Width() : 0, h = FDS ? FDS->Height() : 0;
    const GLint x = static_cast<GLint>(std::lround(view->Left() * w));
    const GLint y = static_cast<GLint>(std::lround(view->Bottom() * h));
    const GLsizei vw = static_cast<GLsizei>(std::lround(view->Width() * w));
    const GLsizei vh = static_cast<GLsizei>(std::lround(view->Height() * h));
    glViewport(x, y, vw, vh);
    glScissor(x, y, vw, vh);
    // The viewport does not limit glClear, but the scissor does; it keeps clears, such as the
    // stencil clear for the boundaries, inside this view.
    glEnable(GL_SCISSOR_TEST);
    BeginRender(view);
    if (FControl && FControl->Background()) FControl->Background()->Draw(view);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // OpenGL transforms a light's position by the modelview matrix current at the glLight call.
    // The lights are therefore set under identity, before the camera matrix is loaded; after it,
    // they would be transformed by the camera too.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (FDS) ApplyLighting(FDS->LightList());
    glMatrixMode(GL_PROJECTION);
    LoadMatrix(FProjectionMatrix);
    glMatrixMode(GL_MODELVIEW);
    LoadMatrix(FModelViewMatrix);
    if (FDS) SetLineWidth(FDS->LinesWidth());
    DrawScene(boundary, drawAxes, axesOffset);
    EndRender();
    glDisable(GL_SCISSOR_TEST);
    FLastFailure.clear();
    return true;
  } catch (const std::exception& e) {
    // The failure may have come before or after DrawScene's own clean-up, so the scissor test and
    // light model are put back here as well.
    glDisable(GL_SCISSOR_TEST);
    SpecularLightModel(true);
    const std::string text = std::string("Drawing failed: ") + e.what();
    if (text != FLastFailure) {
      if (FDS)
        FDS->GLWriteLog(text);
      else
        WriteDebugLog(text);
      FLastFailure = text;
    }
    return false;
  }
}

// ---------------------------------------------------------------------------
// Scene

void TGLRenderer::SetCurrentColor(TColor color, double alpha) {
  // Sets the colour of unlit drawing and does not flush. While geometry is being gathered, the
  // caller must flush first, as PushObjectColor does.
  float c[3];
  ColorToFloats(color, c);
  glColor4f(c[0], c[1], c[2], static_cast<GLfloat>(alpha));
}

// Undoes the depth lock that ApplyMaterial or SetColor sets for a translucent surface. It must run
// before the next surface, or opaque triangles would leave no depth and things behind them would
// show through.
void TGLRenderer::RestoreDepthMask() {
  if (FRestoreDepthMask) {
    glDepthMask(GL_TRUE);
    FRestoreDepthMask = false;
  }
}

// FGL_Texture mirrors the OpenGL switch, so repeated requests cost nothing. Code that calls
// glEnable or glDisable for GL_TEXTURE_2D directly would break the mirror; DrawScene reads the
// real state at its start for that reason.
void TGLRenderer::SetTextureEnabled(bool value) {
  if (value == FGL_Texture) return;
  FGL_Texture = value;
  if (value)
    glEnable(GL_TEXTURE_2D);
  else
    glDisable(GL_TEXTURE_2D);
}

void TGLRenderer::FillState() {
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
}

// With alpha false the lines change the colours but leave the alpha channel of the frame as the
// earlier passes wrote it.
void TGLRenderer::LineState(bool alpha) {
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  // Claiming that texturing is on gets the next call past its early return, so glDisable is really
  // issued even if the mirror was out of step.
  FGL_Texture = true;
  SetTextureEnabled(false);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, alpha ? GL_TRUE : GL_FALSE);
}

// Lays down depth without colour. The offset pushes the surfaces slightly back, so edges lying
// exactly on them pass the depth test later. The caller must switch the offset off, and LineState
// opens the colour mask again.
void TGLRenderer::DepthOnlyState() {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
}

// Draws the marked things last and without depth test, so they show through bodies in front. It
// relies on the polygon mode and disabled lighting left by LineState and on a non-null FDS. The
// depth test stays off afterwards; each mode of DrawScene sets its own.
void TGLRenderer::SelectionTail() {
  glDisable(GL_DEPTH_TEST);
  SetCurrentColor(FDS->SelectionLinesColor());
  FMode = rmLines;
  DrawSelection();
  DrawSelectedMaterialEdges();
  SetCurrentColor(FDS->HighlightedColor());
  DrawHighlighted();
}

void TGLRenderer::DrawScene(bool boundary, bool drawAxes, double axesOffset) {
  FRendering = true;
  FBoundaryList.clear();
  FAddToBoundary = false;
  // However the drawing ends, primitives stop and depth writes come back.
  TFinally done([this] {
    RestoreDepthMask();
    SpecularLightModel(true);
    FAddToBoundary = false;
    FRendering = false;
  });
  SetCurrentColor(FLinesColor);
  if (!FDS) return;
  TModelDrawMode mode = FDrawMode;
  // Forced grey lines have no hidden-line form: both hidden-line modes fall back to plain lines.
  if (FForceGreyLinesColor && (mode == dmVisibleLine || mode == dmVisibleAndHideLine)) mode = dmLines;
  FGL_Texture = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
  switch (mode) {
  case dmShade:
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    FillState();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    FMode = rmFill;
    DrawModel();
    DrawTempArea();
    LineState(true);
    // DrawMesh does nothing in this mode, so the second walk adds just what objects draw through
    // the other primitives.
    FMode = rmLinesFill;
    DrawModel();
    DrawTempArea();
    SelectionTail();
    break;
  case dmLines:
    glDisable(GL_DEPTH_TEST);
    LineState(true);
    SetCurrentColor(FLinesColor);
    FMode = rmLines;
    // While this is set, DrawMesh collects the lists whose boundary is wanted;
    // DrawBoundariesStencil needs the list complete, so it comes after the walk.
    FAddToBoundary = boundary;
    DrawTempArea();
    DrawModel();
    if (drawAxes) DrawAxesForHoles(axesOffset);
    FAddToBoundary = false;
    if (boundary) DrawBoundariesStencil(clNone, false);
    SelectionTail();
    break;
  case dmVisibleLine:
    glEnable(GL_DEPTH_TEST);
    DepthOnlyState();
    FillState();
    FMode = rmFill;
    // Boundaries are collected in the fill pass alone. If the flag stayed set for the line pass,
    // the same lists would be entered twice and outlined twice.
    FAddToBoundary = boundary;
    DrawModel();
    DrawTempArea();
    FAddToBoundary = false;
    glDisable(GL_POLYGON_OFFSET_FILL);
    LineState(true);
    SetCurrentColor(FLinesColor);
    FMode = rmLines;
    DrawModel();
    DrawTempArea();
    if (drawAxes) DrawAxesForHoles(axesOffset);
    if (boundary) DrawBoundariesStencil(clNone, true);
    SelectionTail();
    break;
  // Three steps: all edges in grey without depth test, then the bodies as depth only, then the
  // edges again in the lines colour against that depth. Visible edges cover their grey copies, and
  // hidden ones stay grey.
  case dmVisibleAndHideLine: {
    glDisable(GL_DEPTH_TEST);
    LineState(false);
    SetLineWidth(FDS->GreyLinesWidth());
    SetCurrentColor(FDS->GreyLinesColor());
    FMode = rmLines;
    FAddToBoundary = boundary;
    {
      const bool grey = FForceGreyLinesColor;
      // The flag is forced for this walk alone and comes back even when the walk throws; otherwise
      // the next frame would fall back to plain lines.
      TFinally restore([this, grey] { FForceGreyLinesColor = grey; });
      FForceGreyLinesColor = true;
      DrawModel();
    }
    FAddToBoundary = false;
    if (boundary) DrawBoundariesStencil(FDS->GreyLinesColor(), false);
    DrawTempArea();
    SetLineWidth(FDS->LinesWidth());
    glEnable(GL_DEPTH_TEST);
    DepthOnlyState();
    FillState();
    FMode = rmFill;
    DrawModel();
    DrawTempArea();
    glDisable(GL_POLYGON_OFFSET_FILL);
    LineState(true);
    SetCurrentColor(FLinesColor);
    FMode = rmLines;
    DrawModel();
    if (boundary) DrawBoundariesStencil(clNone, true);
    DrawTempArea();
    SelectionTail();
    break;
  }
  case dmShadeAndLines:
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    FillState();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The shaded surfaces are pushed back a little so that the edges drawn over them in the next
    // pass are not swallowed by their own faces.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    FMode = rmFill;
    DrawModel();
    DrawTempArea();
    glDisable(GL_POLYGON_OFFSET_FILL);
    LineState(false);
    SetCurrentColor(FLinesColor);
    FMode = rmLines;
    DrawModel();
    DrawTempArea();
    SelectionTail();
    break;
  }
}

// ---------------------------------------------------------------------------
// Primitives

std::unique_ptr<TCustomTexture> TGLRenderer::AddTexture(const std::string& fileName, bool tile) {
  return FTextures->Load(fileName, tile);
}

// Flushing first keeps the drawing order. Points are taken in pairs and a last odd one is dropped:
// five points give two lines.
void TGLRenderer::DrawLines(const TVectorList& lines) {
  if (!FRendering) return;
  FlushGathered();
  ++FDrawCalls;
  TBatch batch(GL_LINES);
  for (int32_t i = 0; i + 1 < lines.Count(); i += 2) {
    Vertex(lines.GetItem(i));
    Vertex(lines.GetItem(i + 1));
  }
}

void TGLRenderer::DrawPoint(const TVector3d& point, double size) {
  if (!FRendering) return;
  FlushGathered();
  ++FDrawCalls;
  GLfloat previous = 1;
  glGetFloatv(GL_POINT_SIZE, &previous);
  glPointSize(static_cast<GLfloat>(size));
  {
    // The inner block ends the batch before the point size is put back, as glPointSize is not
    // accepted between glBegin and glEnd.
    TBatch batch(GL_POINTS);
    Vertex(point);
  }
  glPointSize(previous);
}

void TGLRenderer::DrawLines(const TVector2fList& lines) {
  if (!FRendering) return;
  FlushGathered();
  ++FDrawCalls;
  TBatch batch(GL_LINES);
  for (int32_t i = 0; i + 1 < lines.Count(); i += 2) {
    const TVector2f a = lines.GetItem(i), b = lines.GetItem(i + 1);
    glVertex2f(a.x, a.y);
    glVertex2f(b.x, b.y);
  }
}

void TGLRenderer::DrawTriangles(const TTriangleList& triangles) {
  if (!FRendering || triangles.Count() == 0) return;
  FlushGathered();
  ++FDrawCalls;
  // One call from arrays of the list's vertices, normals and texture
  // coordinates; afterwards the current normal and texture coordinate are
  // the last corner's, as vertex by vertex.
  FVertices.clear();
  // The arrays are members so that their memory is reused from call to call.
  FNormals.clear();
  FTexCoords.clear();
  const T3DTriangle* t = nullptr;
  for (int32_t i = 0; i < triangles.Count(); ++i) {
    t = triangles.Triangles(i);
    Append(FVertices, t->Vertex1);
    Append(FVertices, t->Vertex2);
    Append(FVertices, t->Vertex3);
    Append(FNormals, t->Normal1);
    Append(FNormals, t->Normal2);
    Append(FNormals, t->Normal3);
    FTexCoords.insert(FTexCoords.end(),
                      {t->TexCoord1.x, t->TexCoord1.y, t->TexCoord2.x, t->TexCoord2.y, t->TexCoord3.x, t->TexCoord3.y});
  }
  // Saves the array switches and pointers so that this call leaves none behind. The pointers set
  // below are plain memory addresses, which requires that no vertex buffer object is bound;
  // DrawEdgeArray and DrawFillArray unbind theirs for that reason.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_DOUBLE, 0, FVertices.data());
  glNormalPointer(GL_DOUBLE, 0, FNormals.data());
  glTexCoordPointer(2, GL_FLOAT, 0, FTexCoords.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(FVertices.size() / 3));
  glPopClientAttrib();
  glNormal3d(t->Normal3.x, t->Normal3.y, t->Normal3.z);
  glTexCoord2f(t->TexCoord3.x, t->TexCoord3.y);
}

// Keeps a borrowed pointer that must stay valid until the boundaries are drawn; DrawScene empties
// the list at the start of each scene.
void TGLRenderer::CollectBoundary(TTriangleList* list) {
  if (FAddToBoundary && list->AdvBoundary()) FBoundaryList.push_back(list);
}

void TGLRenderer::DrawEdgeArray(const TGLArrays& arrays) {
  if (arrays.Indices.Size() < 2) return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, arrays.Vertices.Bind());
  DrawElements(GL_LINES, 2, arrays.Indices);
  arrays.Indices.Unbind();
  arrays.Vertices.Unbind();
  glPopClientAttrib();
}

// Draws the indices in parts when fences are available and a part size is set, handing work on
// after each full part. With a part of 1000 and 7500 triangle indices the calls take 3000, 3000
// and 1500; the last 500 triangles count towards the next call's part. Part lengths are multiples
// of perPrimitive, so no primitive is split. With no indices the loop does not run.
void TGLRenderer::DrawElements(uint32_t mode, size_t perPrimitive, const TGLIndexBuffer& indices) {
  const uint32_t* base = indices.Bind();
  const size_t count = indices.Size();
  const bool handOn = FPartPrimitives > 0 && FBuffers.Fences();
  const size_t part = handOn ? static_cast<size_t>(FPartPrimitives) * perPrimitive : count;
  for (size_t first = 0; first < count; first += part) {
    const size_t n = std::min(part, count - first);
    // An offset into the bound buffer object, or a pointer into the kept
    // indices.
    const void* at = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + first * sizeof(uint32_t));
    glDrawElements(mode, static_cast<GLsizei>(n), GL_UNSIGNED_INT, at);
    ++FDrawCalls;
    if (!handOn) continue;
    // Smaller calls are handed on together once they make a part.
    FNotHandedOn += static_cast<int64_t>(n / perPrimitive);
    if (FNotHandedOn >= FPartPrimitives) {
      FBuffers.HandOn();
      FNotHandedOn = 0;
    }
  }
}

void TGLRenderer::DrawFillArray(const TGLArrays& arrays) {
  if (arrays.Indices.Size() < 3) return;
  // Position, normal and texture coordinate are interleaved per vertex, at floats 0, 3 and 6. A
  // change of this layout must be made together with the code that fills the buffers.
  constexpr GLsizei stride = FillStride * sizeof(float);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  const float* base = arrays.Vertices.Bind();
  glVertexPointer(3, GL_FLOAT, stride, Floats(base, 0));
  glNormalPointer(GL_FLOAT, stride, Floats(base, 3));
  glTexCoordPointer(2, GL_FLOAT, stride, Floats(base, 6));
  DrawElements(GL_TRIANGLES, 3, arrays.Indices);
  arrays.Indices.Unbind();
  arrays.Vertices.Unbind();
  glPopClientAttrib();
}

// Decides what may be gathered. Opaque triangles can be drawn in another order because the depth
// test settles them; blended ones cannot. A transparency of 0.05 is not opaque here, though
// ApplyMaterial still lets it write depth. A null material counts as opaque.
bool TGLRenderer::Opaque(const TMaterial* mt) {
  return !mt || 1.0f - mt->TransparentValue() >= 1.0f;
}

// Runs a walk with gathering on and draws what it collected. A nested call joins the gathering
// already under way, and outside DrawScene the walk runs plainly.
template <class F> void TGLRenderer::Gathered(const F& fn) {
  if (FGathering > 0 || !FRendering) {
    fn();
    return;
  }
  // Gathered geometry is drawn after the matrix stack has moved on, so the starting matrix is
  // kept. Placements begin again at identity, relative to it, and the caller's stacks are swapped
  // back at the end.
  glGetDoublev(GL_MODELVIEW_MATRIX, &FGatherBase.M[0][0]);
  std::vector<TMatrix4> placements{IdentityMatrix};
  std::vector<bool> identities{true};
  placements.swap(FPlacements);
  identities.swap(FIdentities);
  ++FGathering;
  // This discards whatever is still gathered, so both ways out flush before it runs.
  TFinally restore([&] {
    --FGathering;
    FEdgeRun.clear();
    FFillGroupsUsed = 0;
    FPlacements.swap(placements);
    FIdentities.swap(identities);
  });
  try {
    fn();
  } catch (...) {
    // What was drawn before the failure stays drawn.
    FlushGathered();
    throw;
  }
  FlushGathered();
}

void TGLRenderer::DrawModel() {
  Gathered([this] { TRenderer::DrawModel(); });
}

void TGLRenderer::DrawTempArea() {
  Gathered([this] { TRenderer::DrawTempArea(); });
}

void TGLRenderer::DrawSelection() {
  Gathered([this] { TRenderer::DrawSelection(); });
}

void TGLRenderer::DrawHighlighted() {
  Gathered([this] { TRenderer::DrawHighlighted(); });
}

// Returns whether anything was drawn; DrawMesh then knows that the current material has been
// replaced. Edges and triangles are not pending together, because DrawMesh flushes one kind before
// it gathers the other.
bool TGLRenderer::FlushGathered() {
  if (FEdgeRun.empty() && FFillGroupsUsed == 0) return false;
  // Gathered geometry is in the coordinates where gathering began.
  glPushMatrix();
  TFinally pop([] { glPopMatrix(); });
  glLoadMatrixd(FGatherBase.Data());
  if (!FEdgeRun.empty()) {
    TNoIdleBlend blend(false);
    // A single part is drawn from its own kept arrays with its matrix multiplied in. Several parts
    // are joined by FBuffers.Run, which receives each part's matrix, so here the base matrix alone
    // applies.
    if (FEdgeRun.size() == 1) {
      const TGLRunPart& part = FEdgeRun.front();
      if (!part.Identity) glMultMatrixd(part.Matrix.Data());
      DrawEdgeArray(part.Geometry->Edges);
    } else {
      DrawEdgeArray(FBuffers.Run(FEdgeRun, false));
    }
  }
  FEdgeRun.clear();
  if (FFillGroupsUsed == 0) return true;
  TNoIdleBlend blend(true);
  for (size_t i = 0; i < FFillGroupsUsed; ++i) {
    const TFillGroup& group = FFillGroups[i];
    ApplyMaterial(group.Material, group.State);
    if (group.Textured) {
      glMatrixMode(GL_TEXTURE);
      LoadMatrix(group.TextureMatrix);
      glMatrixMode(GL_MODELVIEW);
    }
    if (group.Parts.size() == 1) {
      const TGLRunPart& part = group.Parts.front();
      // Each group needs the base matrix again, so a part's own placement is undone after drawing.
      glPushMatrix();
      if (!part.Identity) glMultMatrixd(part.Matrix.Data());
      DrawFillArray(part.Geometry->Fill);
      glPopMatrix();
    } else {
      DrawFillArray(FBuffers.Run(group.Parts, true));
    }
  }
  // The groups stay allocated and are refilled by the next gathering; entries from FFillGroupsUsed
  // on are leftovers.
  FFillGroupsUsed = 0;
  // The texture matrix, normal and texture coordinate the last list drawn
  // in turn would have left.
  glMatrixMode(GL_TEXTURE);
  LoadMatrix(FLastGatheredTexture);
  // The mode must be modelview on return, since the glPopMatrix set up at the top acts on the
  // current stack.
  glMatrixMode(GL_MODELVIEW);
  glNormal3d(FLastGatheredNormal.x, FLastGatheredNormal.y, FLastGatheredNormal.z);
  glTexCoord2f(FLastGatheredTexCoord.x, FLastGatheredTexCoord.y);
  return true;
}

// Draws one mesh for the current pass. While gathering, edges and opaque triangles are only noted
// with their placement; other triangles are drawn at once, after a flush, so they blend over what
// came before them.
void TGLRenderer::DrawMesh(const TTriMesh* mesh) {
  if (!FRendering || !mesh) return;
  switch (FMode) {
  case rmLines: {
    // The body's edges: gathered with the bodies before and after it, or in
    // one call per list.
    if (FGathering > 0 && FFillGroupsUsed > 0) FlushGathered();
    for (int32_t i = 0; i < mesh->TriListsCount(); ++i) {
      TTriangleList* list = mesh->GetTriList(i);
      CollectBoundary(list);
      const TGLListGeometry& g = FBuffers.Edges(*list);
      if (g.EdgeIndices.empty()) continue;
      if (FGathering > 0)
        FEdgeRun.push_back({list, list->ChangeCount(), &g, CurrentPlacement(), CurrentIsIdentity()});
      else
        DrawEdgeArray(g.Edges);
    }
    break;
  }
  case rmFill: {
    TMaterial* previous = nullptr;
    bool first = true;
    for (int32_t i = 0; i < mesh->TriListsCount(); ++i) {
      TTriangleList* list = mesh->GetTriList(i);
      CollectBoundary(list);
      TMaterial* mt = list->Material();
      // A list without a material takes the mesh's or the null material, depending on the flag.
      // The result may still be null, which ApplyMaterial handles.
      if (!mt) mt = FDrawNullMaterialAsDefault ? mesh->Material() : FNullMaterial.get();
      const TGLListGeometry& g = FBuffers.Fill(*list);
      if (FGathering > 0 && Opaque(mt)) {
        // Drawn with the other opaque triangles of its material.
        if (!FEdgeRun.empty()) FlushGathered();
        // A later flush will set other materials, so the next list drawn directly must apply its
        // own, even when it equals previous.
        first = true;
        if (g.FillIndices.empty()) continue;
        const TRenderObjectState state = State();
        const bool textured = mt && !mt->ColorUse();
        const TMatrix4& texture = list->TextureMatrix().Matrix;
        TFillGroup* group = nullptr;
        // Lists share a group when material, selection state and, for pictures, texture matrix
        // agree. Two lists of one plain colour join despite different texture matrices; with a
        // picture they would not.
        for (size_t k = 0; k < FFillGroupsUsed && !group; ++k) {
          TFillGroup& candidate = FFillGroups[k];
          if (candidate.Material == mt && candidate.State == state &&
              (!textured || std::memcmp(candidate.TextureMatrix.M, texture.M, sizeof texture.M) == 0))
            group = &candidate;
        }
        if (!group) {
          // Reuses a group left from an earlier gathering before adding one, and clears its old
          // parts.
          if (FFillGroupsUsed == FFillGroups.size()) FFillGroups.emplace_back();
          group = &FFillGroups[FFillGroupsUsed++];
          group->Material = mt;
          group->State = state;
          group->Textured = textured;
          group->TextureMatrix = texture;
          group->Parts.clear();
        }
        group->Parts.push_back({list, list->ChangeCount(), &g, CurrentPlacement(), CurrentIsIdentity()});
        FLastGatheredTexture = texture;
        FLastGatheredNormal = g.LastNormal;
        FLastGatheredTexCoord = g.LastTexCoord;
        continue;
      }
      // A translucent list must come after everything gathered so far. If the flush drew
      // something, the material in force is no longer the one remembered in previous.
      if (FlushGathered()) first = true;
      if (first || mt != previous) ApplyMaterial(mt, State());
      first = false;
      previous = mt;
      glMatrixMode(GL_TEXTURE);
      LoadMatrix(list->TextureMatrix().Matrix);
      glMatrixMode(GL_MODELVIEW);
      // An empty list stops here, after its texture matrix has been loaded.
      if (g.FillIndices.empty()) continue;
      DrawFillArray(g.Fill);
      glNormal3d(g.LastNormal.x, g.LastNormal.y, g.LastNormal.z);
      glTexCoord2f(g.LastTexCoord.x, g.LastTexCoord.y);
    }
    break;
  }
  case rmLinesFill: break;
  }
}

void TGLRenderer::SetMaterial(TMaterial* mt) {
  FlushGathered();
  ApplyMaterial(mt, State());
}

// Puts a material into OpenGL at once. It does not flush, because FlushGathered itself calls it;
// outside callers go through SetMaterial. The state is passed in since a gathered list is drawn
// after the walk has left its object.
void TGLRenderer::ApplyMaterial(TMaterial* mt, TRenderObjectState state) {
  RestoreDepthMask();
  if (!mt) {
    SpecularLightModel(true);
    const GLfloat red[4] = {1, 0, 0, 1};
    glMaterialf(GL_FRONT, GL_SHININESS, 0);
    glMaterialfv(GL_FRONT, GL_AMBIENT, red);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
    glMaterialfv(GL_FRONT, GL_SPECULAR, red);
    return;
  }
  SpecularLightModel(mt->BrightValue() != 0);
  const float a = 1.0f - mt->TransparentValue();
  // A clearly translucent surface must not hide what is drawn behind it later: transparency 0.5
  // leaves alpha 0.5 and stops depth writes, while 0.05 leaves 0.95 and keeps them.
  if (a < OpaqueLimit) {
    glDepthMask(GL_FALSE);
    FRestoreDepthMask = true;
  }
  glMaterialf(GL_FRONT, GL_SHININESS, mt->ShinessValue());
  const GLfloat specular[4] = {mt->BrightValue(), mt->BrightValue(), mt->BrightValue(), 1};
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  if (mt->ColorUse()) {
    SetTextureEnabled(false);
    float d[3];
    ColorToFloats(mt->DiffuseColor(), d);
    // Moves the colour a quarter of the way to the mark colour: a channel of 0 with a mark of 1
    // becomes 0.25. Highlighting wins over selection, and the selected material is tinted even on
    // objects in the normal state.
    if (state != rosNormal || mt == FSelectedMaterial) {
      float s[3];
      ColorToFloats(state == rosHighlighted ? FHighlightedColor : FSelectionColor, s);
      for (int i = 0; i < 3; ++i)
        d[i] = d[i] + (s[i] - d[i]) * static_cast<float>(TintShare);
    }
    const GLfloat diffuse[4] = {d[0], d[1], d[2], a};
    const GLfloat ambient[4] = {d[0] * 0.6f, d[1] * 0.6f, d[2] * 0.6f, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    return;
  }
  // A picture material has no colour of its own: it is lit white, or fully in the mark colour when
  // highlighted or selected.
  float d[3] = {1, 1, 1};
  if (state == rosHighlighted)
    ColorToFloats(FHighlightedColor, d);
  else if (state == rosSelected || mt == FSelectedMaterial)
    ColorToFloats(FSelectionColor, d);
  const GLfloat diffuse[4] = {d[0], d[1], d[2], a};
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  SetTextureEnabled(true);
  // The adapter is made at the first use and then belongs to the material, so the cache is not
  // searched again for it.
  if (!mt->TextureObject()) mt->SetTextureObject(AddTexture(mt->Path(), mt->Retry()));
  if (auto* adapter = dynamic_cast<TGLTextureAdapter*>(mt->TextureObject())) {
    TGLTexture* texture = adapter->Texture();
    // Without this mark EndRender would unload the texture and the next frame would have to read
    // the file again.
    texture->FTempUseFlag = true;
    if (!texture->IsLoaded()) texture->Reload();
    // Neighbouring materials with the same texture skip the bind. Code that binds another texture
    // in between must keep FActiveTexture in step.
    if (texture->GLID() != FActiveTexture) {
      glBindTexture(GL_TEXTURE_2D, texture->GLID());
      ++FBindCount;
      FActiveTexture = texture->GLID();
    }
    // A video uploads its frame due now into the bound texture.
    if (texture->IsVideo()) static_cast<TGLAviTexture*>(texture)->AVIUpdateFrame();
  }
  const GLfloat ambient[4] = {static_cast<GLfloat>(AmbientShare), static_cast<GLfloat>(AmbientShare),
                              static_cast<GLfloat>(AmbientShare), 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
}

// Sets both the material and the current colour, so the result is the same colour source for lit
// and unlit drawing. A transparency of 0.3 gives alpha 0.7 and holds depth writes back until
// RestoreDepthMask.
void TGLRenderer::SetColor(TColor color, double trasparency) {
  FlushGathered();
  RestoreDepthMask();
  SetTextureEnabled(false);
  const double a = 1 - trasparency;
  float c[3];
  ColorToFloats(color, c);
  const GLfloat v[4] = {c[0], c[1], c[2], static_cast<GLfloat>(a)};
  SpecularLightModel(true);
  glMaterialf(GL_FRONT, GL_SHININESS, 0);
  glMaterialfv(GL_FRONT, GL_AMBIENT, v);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, v);
  glMaterialfv(GL_FRONT, GL_SPECULAR, v);
  glColor4fv(v);
  if (a < OpaqueLimit) {
    glDepthMask(GL_FALSE);
    FRestoreDepthMask = true;
  }
}

// Prepares the picture from the file again and does not read it back from OpenGL, so the texture
// need not be loaded. A null material goes in as an empty file name without tiling. The result is
// true in every case.
bool TGLRenderer::GetTextureData(TMaterial* mt, int32_t& width, int32_t& height, std::vector<uint8_t>& data) {
  TGLBitmap bm;
  TGLTexture::GetTextureBitmap(mt ? mt->Path() : std::string(), FTextures->DefaultTexture(), mt && mt->Retry(), bm);
  width = bm.Width;
  height = bm.Height;
  data = TGLTexture::GetBMPData(bm);
  return true;
}

// Moves the OpenGL stack and the placement stacks together, so each call needs its PopMatrix. No
// flush is needed, because gathered parts carry their own placement.
void TGLRenderer::PushMatrix(const TMatrix4& matrix) {
  glPushMatrix();
  glMultMatrixd(matrix.Data());
  // The matrix first, then the placement around it.
  FPlacements.push_back(MatrixMultiply(FPlacements.back(), matrix));
  // Stays true only while all matrices pushed so far are identity; a matrix followed by its
  // inverse still counts as a real placement.
  FIdentities.push_back(FIdentities.back() && IsIdentity(matrix));
}

void TGLRenderer::PopMatrix() {
  glPopMatrix();
  // The bottom entry stays, because PushMatrix and the gathering read back() without a test.
  if (FPlacements.size() > 1) {
    FPlacements.pop_back();
    FIdentities.pop_back();
  }
}

void TGLRenderer::PushObjectColor(TColor color) {
  // Edges gathered before this take the current colour when they are drawn, so they must go out
  // before it changes.
  FlushGathered();
  glPushAttrib(GL_CURRENT_BIT);
  SetCurrentColor(color);
}

void TGLRenderer::PopObjectColor() {
  // Edges gathered under the object's colour are drawn while it still holds. The attribute group
  // also brings back the current normal and texture coordinate.
  FlushGathered();
  glPopAttrib();
}

// ---------------------------------------------------------------------------
// Options and lights

void TGLRenderer::SetDefaultOptions() {
  glDisable(GL_POINT_SMOOTH);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Rows are packed without padding: under the default alignment of 4, a row of 5 RGB pixels, 15
  // bytes, would be taken as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLfloat none[4] = {0, 0, 0, 0};
  glMaterialfv(GL_FRONT, GL_EMISSION, none);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  // Separate specular colour belongs to OpenGL from 1.2 on: "1.1" fails, "1.4" and "2.0" pass. A
  // version that cannot be read counts as too old.
  FSeparateSpecular =
      version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 1 || (major == 1 && minor >= 2));
  if (FSeparateSpecular) glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  // Until these are set SpecularLightModel does nothing; from here on FSpecularModelSet mirrors
  // the light model just chosen.
  FDefaultLightModel = true;
  FSpecularModelSet = true;
}

// Switches to the simpler light model for materials without a specular part, and only when
// FPlainLightModel allows it. Calls that ask for the model already set return early. Code that
// finishes drawing asks for true, so the default model is what it leaves.
void TGLRenderer::SpecularLightModel(bool specular) {
  // Without a specular part the lit colour is emission + ambient + diffuse
  // in either model: the specular colour added to it is zero, and where the
  // viewer is only decides the specular highlight.
  if (!FDefaultLightModel || (!specular && !FPlainLightModel)) specular = true;
  if (specular == FSpecularModelSet || !FDefaultLightModel) return;
  FSpecularModelSet = specular;
  if (FSeparateSpecular)
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, specular ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, specular ? 1 : 0);
}

void TGLRenderer::ResetColors() {
  SpecularLightModel(true);
  const GLfloat white[4] = {1, 1, 1, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT, white);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
  glMaterialfv(GL_FRONT, GL_SPECULAR, white);
  glMaterialf(GL_FRONT, GL_SHININESS, 0);
  glNormal3f(0, 0, 0);
}

void TGLRenderer::ApplyLighting(TLightSourceList* lights) {
  SpecularLightModel(true);
  glEnable(GL_LIGHTING);
  // Eight lights is the least OpenGL provides, and the value stands if the query gives nothing.
  GLint n = 8;
  glGetIntegerv(GL_MAX_LIGHTS, &n);
  const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 0};
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  GLint used = 0;
  if (lights && lights->EnableLighting())
    for (int32_t i = 0; i < lights->Count() && used < n; ++i) {
      TLightSource* source = lights->Light(i);
      if (!source->Visible()) continue;
      SetupLight(source, GL_LIGHT0 + used);
      ++used;
    }
  // With lighting disabled, or no visible light, the scene would be nearly black, so one default
  // light takes over.
  if (used == 0) {
    SetupDefaultLight();
    return;
  }
  for (GLint i = used; i < n; ++i)
    glDisable(GL_LIGHT0 + i);
}

void TGLRenderer::SetupLight(TLightSource* source, uint32_t light) {
  glEnable(light);
  const TVector3d p = source->GPosition();
  // The last component 1 makes this a light at a place; 0 would make it a direction.
  const GLfloat position[4] = {static_cast<GLfloat>(p.x), static_cast<GLfloat>(p.y), static_cast<GLfloat>(p.z), 1};
  glLightfv(light, GL_POSITION, position);
  float c[3];
  ColorToFloats(source->Color(), c);
  const GLfloat diffuse[4] = {c[0], c[1], c[2], 1};
  glLightfv(light, GL_DIFFUSE, diffuse);
  if (source->LightStyle() == lsSpot) {
    glLightf(light, GL_SPOT_CUTOFF, static_cast<GLfloat>(source->SpotCutOff()));
    // The spot shines along its own z axis as turned by the global matrix. A zero length is left
    // as it is to avoid dividing by zero.
    TVector3d d = VectorTransformDir(TVector3d{0, 0, 1}, source->GlobalMatrix());
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len > 0) d = TVector3d{d.x / len, d.y / len, d.z / len};
    const GLfloat dir[3] = {static_cast<GLfloat>(d.x), static_cast<GLfloat>(d.y), static_cast<GLfloat>(d.z)};
    glLightfv(light, GL_SPOT_DIRECTION, dir);
    // OpenGL accepts exponents from 0 to 128: a cut-off of 45 with attenuation 2 gives 90, with
    // attenuation 4 it is held at 128.
    glLightf(light, GL_SPOT_EXPONENT,
             static_cast<GLfloat>(std::clamp(source->SpotCutOff() * source->SpotAttenuation(), 0.0, 128.0)));
  } else {
    // The slot may have held a spot in an earlier frame; 180 means no cone.
    glLightf(light, GL_SPOT_CUTOFF, 180);
    glLightf(light, GL_SPOT_EXPONENT, 0);
  }
  glLightf(light, GL_CONSTANT_ATTENUATION, static_cast<GLfloat>(source->Brightness()));
  const double dist = source->LightDistance();
  // A distance of 10 gives 0.01, so at that distance the quadratic term has grown to 1. Zero or a
  // negative distance means no such fall-off.
  glLightf(light, GL_QUADRATIC_ATTENUATION, dist > 0 ? static_cast<GLfloat>(1 / (dist * dist)) : 0.0f);
}

void TGLRenderer::SetupDefaultLight() {
  const GLfloat none[4] = {0, 0, 0, 0};
  const GLfloat white[4] = {1, 1, 1, 0};
  glMaterialfv(GL_FRONT, GL_SPECULAR, none);
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
  glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0);
  glLightfv(GL_LIGHT0, GL_AMBIENT, none);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1);
  glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0);
  glEnable(GL_LIGHT0);
  GLint n = 8;
  glGetIntegerv(GL_MAX_LIGHTS, &n);
  for (GLint i = 1; i < n; ++i)
    glDisable(GL_LIGHT0 + i);
  // The caller's matrix mode is kept and put back, as the light is placed under identity matrices
  // of its own.
  GLint matrixMode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // The last component 0 makes this a direction. Set under an identity modelview matrix, it stays
  // fixed to the viewer however the camera turns.
  const GLfloat position[4] = {0.35f, 0.35f, 1.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(static_cast<GLenum>(matrixMode));
}

// ---------------------------------------------------------------------------
// Extra passes

namespace {
// Visits an object before its children. A hidden object hides everything below it, and null is
// skipped.
template <class F> void WalkVisible(TObject3D* obj, const F& visit) {
  if (!obj || !obj->Visible()) return;
  visit(obj);
  if (T3DObjectList* list = obj->List() ? obj->AsList() : nullptr)
    for (int32_t i = 0; i < list->Count(); ++i)
      WalkVisible(list->Objects(i), visit);
}
} // namespace

// Draws over the finished scene in the current colour. The modelview matrix must hold the camera
// alone, because each mesh's global matrix is multiplied onto it. A list without a material counts
// by its mesh's material.
void TGLRenderer::DrawSelectedMaterialEdges() {
  if (!FSelectedMaterial || !FDS || !FDS->Model()) return;
  WalkVisible(FDS->Model(), [this](TObject3D* obj) {
    TTriMesh* mesh = obj->IsMesh() ? obj->AsMesh() : nullptr;
    if (!mesh) return;
    const TMatrix4 global = mesh->GlobalMatrix();
    for (int32_t i = 0; i < mesh->TriListsCount(); ++i) {
      TTriangleList* list = mesh->GetTriList(i);
      const bool selected =
          list->Material() == FSelectedMaterial || (!list->Material() && mesh->Material() == FSelectedMaterial);
      if (!selected) continue;
      glPushMatrix();
      TFinally pop([] { glPopMatrix(); });
      glMultMatrixd(global.Data());
      const TGLListGeometry& g = FBuffers.Edges(*list);
      DrawEdgeArray(g.Edges);
    }
  });
}

void TGLRenderer::DrawAxesForHoles(double offset) {
  if (!FDS || !FDS->Model()) return;
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(2, 0x1C7F);
  TFinally stippleOff([] { glDisable(GL_LINE_STIPPLE); });
  std::vector<THoleAxis> holes;
  // Declared after stippleOff so that it is destroyed first: glEnd must come before glDisable.
  // Nothing called during the walk may change OpenGL state while the batch is open.
  TBatch batch(GL_LINES);
  WalkVisible(FDS->Model(), [&](TObject3D* obj) {
    const auto* carrier = dynamic_cast<const IHoleCarrier*>(obj);
    if (!carrier) return;
    holes.clear();
    carrier->GetHoleAxes(holes);
    const TMatrix4 global = obj->GlobalMatrix();
    for (const THoleAxis& hole : holes) {
      const TMatrix4 m = MatrixMultiply(hole.Matrix, global);
      TVector3d axis = VectorTransformDir(TVector3d{0, 0, 1}, m);
      const double len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
      if (len > 0) axis = TVector3d{axis.x / len, axis.y / len, axis.z / len};
      const double cosView = axis.x * FViewDir.x + axis.y * FViewDir.y + axis.z * FViewDir.z;
      const TVector3d origin = VectorTransform(ZeroVector, m);
      // Seen side-on, the cross in the hole's plane would shrink to a line, so it is left out.
      // Otherwise a radius of 5 with offset 2 gives four arms of length 7.
      if (std::fabs(cosView) > SideOnLimit) {
        const double r = hole.Radius + offset;
        for (const TVector3d& end :
             {TVector3d{-r, 0, 0}, TVector3d{r, 0, 0}, TVector3d{0, r, 0}, TVector3d{0, -r, 0}}) {
          Vertex(origin);
          Vertex(VectorTransform(end, m));
        }
      }
      // The axis stands out at both ends: a depth of 20 with offset 2 runs from -2 to 22.
      Vertex(VectorTransform(TVector3d{0, 0, -offset}, m));
      Vertex(VectorTransform(TVector3d{0, 0, hole.Depth + offset}, m));
    }
  });
}

// Draws a body moved on the screen by whole line widths. It sets no colour or material; the caller
// does.
void TGLRenderer::DrawShiftedBody(TTriangleList* list, double dx, double dy) {
  const double w = FDS ? FDS->LinesWidth() : 1;
  const int32_t width = FDS ? std::max<int32_t>(1, FDS->Width()) : 1;
  const int32_t height = FDS ? std::max<int32_t>(1, FDS->Height()) : 1;
  // A pan of dx, dy line widths, as the camera's pan offsets would give.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // The screen spans 2 units after projection, so a width of 800 and lines of 2 pixels make one
  // step 0.005. Multiplying the projection onto the shift keeps the step the same at any distance.
  glTranslated(2 * dx * w / width, 2 * dy * w / height, 0);
  glMultMatrixd(FProjectionMatrix.Data());
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  TFinally pop([] {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  });
  // The body's triangles from the arrays kept for it, built once for all
  // frames while its triangles stay as they are.
  LoadMatrix(FModelViewMatrix);
  // A list without an owner is drawn with its coordinates taken as those of the scene.
  if (list->Owner()) glMultMatrixd(list->Owner()->GlobalMatrix().Data());
  const TGLListGeometry& g = FBuffers.Fill(*list);
  DrawFillArray(g.Fill);
}

// Outlines each body by itself. Four shifted copies set the stencil to 1, the unshifted body sets
// it back to 0, and a rim about one line width wide remains, which is then coloured. It expects
// culling and lighting off, as LineState leaves them.
void TGLRenderer::DrawBoundariesStencil(TColor color, bool depthTest) {
  static constexpr double Shifts[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (TTriangleList* list : FBoundaryList) {
    // The line passes that follow count on line mode, so it comes back for each body, even after
    // an exception.
    TFinally cleanup([] {
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      glDisable(GL_STENCIL_TEST);
    });
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // The stencil is written only where the depth test passes, so the test must be off for the
    // whole silhouette to be marked.
    if (depthTest) glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (const auto& s : Shifts)
      DrawShiftedBody(list, s[0], s[1]);
    // Reference 0 with the replace operation wipes the mark wherever the body itself covers the
    // pixel.
    glStencilFunc(GL_ALWAYS, 0, 0);
    DrawShiftedBody(list, 0, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    // clNone stands for the owner's own colour.
    SetCurrentColor(color == clNone && list->Owner() ? list->Owner()->DrawColor() : color);
    if (depthTest) {
      glEnable(GL_DEPTH_TEST);
      // Drawing the shifted bodies again gives the rim real depth, so parts behind other bodies
      // are rejected.
      for (const auto& s : Shifts)
        DrawShiftedBody(list, s[0], s[1]);
    } else {
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      glLoadIdentity();
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      glLoadIdentity();
      // Under identity matrices this rectangle covers the whole view, and the stencil test lets
      // just the rim through.
      glRectd(-1, -1, 1, 1);
      glPopMatrix();
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
    }
  }
}

// Must run while the context is still current, since it deletes OpenGL objects. The cache entries
// stay, and ApplyMaterial reloads a texture when it is next used.
void TGLRenderer::RCDeleting() {
  FTextures->UnloadTextures();
  FBuffers.Release();
}

} // namespace orv
