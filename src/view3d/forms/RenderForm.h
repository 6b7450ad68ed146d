// The render window "Тонирование": the picture of a render at another size
// than the view's, in a scroll box, with the progress in its caption and
// progress bar, and buttons to save it (JPEG or BMP) and print it. It
// outlives the render: at the end it stays open with the finished picture;
// closed during the render it is only hidden and freed at the render's end.
#pragma once

#include <QWidget>
#include <string>

#include "view3d/RayCastScene.h"
#include "view3d/RenderFormLogic.h"

class QProgressBar;
class QScrollArea;
class QToolButton;

namespace orv {

class TRenderForm : public QWidget, public IRenderWindow {
public:
  TRenderForm(int32_t w, int32_t h);
  ~TRenderForm() override;

  // ---- IRenderWindow ----
  void SetColor(int32_t x, int32_t y, uint32_t color) override { FBitmap.SetColor(x, y, color); }
  uint32_t GetColor(int32_t x, int32_t y) const override { return FBitmap.GetColor(x, y); }
  void Progress(double value) override;
  void RepaintPicture() override;
  bool Rendering() const override { return FRendering; }
  void SetRendering(bool value) override { FRendering = value; }
  void ShowWindow() override { show(); }
  void Free() override { delete this; }

  const TRenderPicture& Bitmap() const { return FBitmap; }
  // The picture as an image (24 bits).
  QImage Image() const;
  // Saves as the extension says (".jpg", ".jpeg" or ".bmp" in any case)
  // through a temporary file renamed over the target; any other extension
  // shows "Неподдерживаемое расширение", writes nothing and answers false.
  bool SavePicture(const std::string& fileName);
  // The save dialog, then SavePicture.
  void BtnSaveClick();
  // The print dialog for the picture.
  void BtnPrintClick();
  // Closing: during a render only hides (and clears Rendering); otherwise
  // frees the window through a posted call.
  void N3Click();

  QProgressBar* ProgressBar = nullptr;
  QToolButton* BtnSave = nullptr;
  QToolButton* BtnPrint = nullptr;
  QScrollArea* ScrollBox = nullptr;
  QWidget* PaintBox = nullptr;
  const std::string& OriginalCaption() const { return FOriginalCaption; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

private:
  TRenderPicture FBitmap;
  std::string FOriginalCaption;
  bool FRendering = false;
};

// Makes the ray tracer open TRenderForm for renders of another size than
// the view's.
void RegisterRenderWindow();

} // namespace orv
