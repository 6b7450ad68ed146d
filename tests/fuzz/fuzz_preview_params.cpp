// Feeds arbitrary bytes as an XBS document to the reader of the drawer
// preview's wizard state ("PreviewParams": sizes, view style, niche item,
// the preview's setup parameters). Every failure must be one of the suite's
// exceptions; a node that was read writes back the five keys in their
// order, and the written node reads back to the same state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "boxes/Boxes.Params.h"
#include "boxes/FormBoxPreview.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "view3d/Startup.h"

namespace {

// A window that shows nothing; no build is ever started.
class TQuietView : public orv::IPreviewBoxView {
public:
  std::string WidthText() const override { return Width; }
  void SetWidthText(const std::string& text) override { Width = text; }
  std::string HeightText() const override { return Height; }
  void SetHeightText(const std::string& text) override { Height = text; }
  bool NisheVisible() const override { return Nishe; }
  void SetNisheVisible(bool value) override { Nishe = value; }
  void CheckViewItem(int32_t style) override {
    if (style < 1 || style > orv::PreviewViewStyleCount) std::abort();
  }
  void SetSetupParamsEnabled(bool) override {}
  void SetProgress(int32_t) override {}
  void ShowError(const std::string&) override {}
  orv::TDesigner3D* Designer() const override { return const_cast<orv::TDesigner3D*>(&DS); }
  void ClearModel() override {}
  void ViewAll() override {}
  void PostToMainThread(std::function<void()>) override { std::abort(); }

  std::string Width, Height;
  bool Nishe = false;
  orv::TDesigner3D DS;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    orv::StartUp();
    return true;
  }();
  (void)started;
  orv::TXBSDoc doc;
  try {
    doc.SetDataString(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const orv::Exception&) {
    return 0;
  }
  TQuietView view;
  orv::TPreviewBoxLogic logic(view);
  try {
    logic.LoadFromRoot(&doc);
  } catch (const orv::Exception&) {
    return 0;
  }
  logic.ApplySizes();
  if (logic.Width() != 0 && !(logic.Width() >= orv::PreviewMinSize)) std::abort();
  if (logic.Height() != 0 && !(logic.Height() >= orv::PreviewMinSize)) std::abort();

  orv::TXBSDoc saved;
  logic.SaveToRoot(&saved);
  static const char* const names[] = {"Width", "Height", "ViewStyle", "NisheVisible", "BoxesSetupParams"};
  if (saved.Count() != 5) std::abort();
  for (int32_t i = 0; i < 5; ++i)
    if (saved.Nodes(i)->Name() != names[i]) std::abort();

  TQuietView again;
  orv::TPreviewBoxLogic reread(again);
  reread.LoadFromRoot(&saved);
  reread.ApplySizes();
  if (reread.Width() != logic.Width() || reread.Height() != logic.Height()) std::abort();
  if (reread.ViewIndex() != logic.ViewIndex() || again.Nishe != view.Nishe) std::abort();
  if (reread.BoxesSetupParams().FBoxCount != logic.BoxesSetupParams().FBoxCount) std::abort();
  return 0;
}
