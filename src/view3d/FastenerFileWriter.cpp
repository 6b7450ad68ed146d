/*
 * Builds a fastener model in an off-screen view, draws a small picture of it and saves both in one
 * XML document. The OpenGL context comes from a process-wide maker, which has to be set with
 * SetFastenerThumbnailContext before the first write. A missing or too small context throws,
 * whereas a model maker that returns no article gives false and no file is written.
 */
#include "view3d/FastenerFileWriter.h"

#include <GL/gl.h>

#include "formats/NativeXml.Objects.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include <mutex>

#include "base/Localization.h"
#include "platform/ScopeExit.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/GLControl.View.h"
#include "view3d/OpenGLRender.AviTexture.h"

namespace orv {

namespace {

constexpr int32_t ThumbnailSize = 48;
constexpr int32_t ModelDocumentVersion = 8;

// This and the maker below are built on first use, so they can be reached even during static
// initialization.
std::mutex& ContextMutex() {
  static std::mutex mutex;
  return mutex;
}

TGLContextMaker& ContextMaker() {
  static TGLContextMaker maker;
  return maker;
}

[[noreturn]] void NoContext() {
  throw EOpenGLError(TranslateStr("Нет контекста OpenGL для эскиза модели крепежа"));
}

// The window of the view: the thumbnail's context, drawn at the
// thumbnail's size.
class TThumbnailViewHost : public IGLViewHost {
public:
  // Owns the context, which therefore lives as long as the host.
  explicit TThumbnailViewHost(std::unique_ptr<IGLContext> context) : FContext(std::move(context)) {}
  bool RCAvailable() const override { return true; }
  bool MakeCurrent() override { return FContext->MakeCurrent(); }
  void Invalidate() override {}
  void Repaint() override {}
  bool HandleAllocated() const override { return true; }
  int32_t ClientWidth() const override { return ThumbnailSize; }
  int32_t ClientHeight() const override { return ThumbnailSize; }
  void SetClientSize(int32_t, int32_t) override {}

private:
  std::unique_ptr<IGLContext> FContext;
};

} // namespace

bool WriteFastenerModelFile(const TFastenerModelMaker& make, const std::string& destFile) {
  // The maker is copied under the lock and called outside it, so a maker that itself calls
  // SetFastenerThumbnailContext doesn't deadlock.
  TGLContextMaker maker;
  {
    std::lock_guard lock(ContextMutex());
    maker = ContextMaker();
  }
  if (!maker) NoContext();
  std::unique_ptr<IGLContext> context = maker(ThumbnailSize, ThumbnailSize);
  // A larger context will do; only a smaller one is refused.
  if (!context || context->Width() < ThumbnailSize || context->Height() < ThumbnailSize) NoContext();
  TThumbnailViewHost host(std::move(context));
  if (!host.MakeCurrent()) NoContext();
  TGLView view(&host);
  // Declared after host and view, so it runs before their destructors on every way out, also on a
  // throw or the early return. The context is made current again because the model maker or the
  // drawing may have switched it.
  TFinally release([&] {
    host.MakeCurrent();
    view.Render()->RCDeleting();
    // The software context must not go with drawing still queued.
    glFinish();
  });
  view.Render()->SetDefaultOptions();
  view.SetViewport(ThumbnailSize, ThumbnailSize);
  TDesigner3D* ds = view.DS();

  std::unique_ptr<TFurnArticle> article = make(ds);
  if (!article) return false;

  TCamera3D* camera = ds->Camera();
  camera->SetAngleX(20);
  camera->SetAngleY(-20);
  camera->SetPerspective(false);
  view.Background()->SetMode(bmFillColor);
  view.Background()->SetColor(0xFFFFFF);
  ds->SetDrawMode(dmShadeAndLines);
  ds->SetModelAccuracy(0.7);
  // The geometry is built before ViewAll fits it and the picture is drawn.
  ds->Model()->Build();

  FileFormatX3D::TXml3D xml(ds);
  TNativeXml& doc = xml.Doc();
  doc.Clear();
  doc.SetRootName("Document");
  xml.SetCompress(false);
  doc.SetWriteOnDefault(false);
  doc.SetXmlFormat(TXmlFormat::xfCompact);
  // Fetched after Clear and SetRootName, so that the node belongs to the new tree.
  TXmlNode root = xml.Root();
  root.WriteInteger("VersionMajor", ModelDocumentVersion);
  root.WriteInteger("VersionMinor", ModelDocumentVersion);

  ds->ViewAll(-1, false);
  TPictureBitmap bitmap;
  bitmap.SetSize(ThumbnailSize, ThumbnailSize);
  view.DrawPictureToBitmap(bitmap);
  view.SetDrawFromBitmap(false);
  const std::vector<uint8_t> png = EncodePNG(bitmap);
  XmlSetValueAsBinary(root.NodeNew("Thumbnail"), png.data(), png.size());

  article->SaveToXml(root.NodeNew("Article"));
  root.NodeNew("FurnList");
  xml.SaveList(ds->Model(), root.NodeNew("Model"));
  xml.SaveToFile(destFile);
  return true;
}

// Returns the former maker so that the caller can put it back. With an empty maker, later writes
// throw EOpenGLError.
TGLContextMaker SetFastenerThumbnailContext(TGLContextMaker maker) {
  std::lock_guard lock(ContextMutex());
  TGLContextMaker old = std::move(ContextMaker());
  ContextMaker() = std::move(maker);
  return old;
}

void RegisterFastenerFileWriter() {
  SetFastenerFileWriter(&WriteFastenerModelFile);
}

} // namespace orv
