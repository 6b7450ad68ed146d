/*
 * Serves the settings, dialogs, previews and conversions that sibling libraries call through one
 * interface. The interface objects hold no state of their own: they share the settings object in
 * SettingsSlot, which OrvelSettings makes on first use and reloads on each call.
 * StartUpOrvelLibrary prepares the program parts, and the drawing conversions are passed on to the
 * free functions of the same names.
 */
#include "korvanel/forms/OrvelImpl.h"

#include <QApplication>
#include <QImage>
#include <mutex>

#include "base/FileDialogTable.h"
#include "base/FurnOptions.h"
#include "base/Localization.h"
#include "base/forms/Localization.Forms.h"
#include "contour/forms/FormCutParams.h"
#include "doc2d/Doc2DStartup.h"
#include "doc2d/qt/FilePreviewQt.h"
#include "korvanel/OrvelConvert.h"
#include "platform/FileUtils.h"
#include "pricebase/PriceBaseStartup.h"
#include "view3d/Startup.h"

namespace orv {

namespace {

std::unique_ptr<TOvParams>& SettingsSlot() {
  static std::unique_ptr<TOvParams> settings;
  return settings;
}

// The dialog of kind 6: opening a fragment.
constexpr int32_t OpenFragmentDialog = 6;

} // namespace

TOvParams& OrvelSettings() {
  std::unique_ptr<TOvParams>& slot = SettingsSlot();
  if (!slot) {
    slot = std::make_unique<TOvParams>(SettingsFolder() + "Settings.xml", false);
    // The library's own settings serve its dialogs unless the host that
    // links it has settings of its own.
    if (!OvParams()) SetOvParams(slot.get());
  }
  // Also runs right after creation, so new and existing settings take the same path. The returned
  // reference holds until ResetOrvelSettings.
  slot->Reload();
  return *slot;
}

void ResetOrvelSettings() {
  std::unique_ptr<TOvParams>& slot = SettingsSlot();
  // The global pointer is cleared before the object is freed, or it would dangle; settings that a
  // host registered itself are left in place.
  if (slot && OvParams() == slot.get()) SetOvParams(nullptr);
  slot.reset();
}

void StartUpOrvelLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    StartUp();
    StartUpDoc2D();
    // Sheets with an estimate convert with it.
    StartUpPriceBase();
    RegisterDrawingPreviews();
  });
  // The windows of this library's copy of the window library, once a
  // window application runs.
  static bool windows = false;
  // Tried again on each call until a QApplication exists, so a host that creates its application
  // after the first call still gets the forms. The cast gives null for no application or one
  // without widgets.
  if (!windows && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    RegisterQtForms();
    windows = true;
  }
}

IOrvelInterface* NewOrvelInterface() {
  auto* impl = new TOrvelImpl;
  impl->AddRef();
  return impl;
}

IPathInterface* TOrvelImpl::GetPathInterface() {
  TOvParams& params = OrvelSettings();
  return params.PathsInterface().get();
}

IPathInterface* TOrvelImpl::GetPaths() {
  return GetPathInterface();
}

bool TOrvelImpl::SelectFileFRW(std::string& fileName) {
  // Called for its effect: it makes the settings if needed and reloads them before the dialog
  // opens.
  OrvelSettings();
  return TFileDialogTable::ExecuteOpenDialog(OpenFragmentDialog, fileName, false);
}

std::unique_ptr<TBmpImage> TOrvelImpl::GetFilePreview(const std::string& fileName, int32_t width, int32_t height) {
  // The size is checked before the image is allocated, and a missing file gives null like a failed
  // preview.
  if (width <= 0 || height <= 0 || width > MaxBmpSide || height > MaxBmpSide || !FileExists(fileName)) return nullptr;
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull() || !GetFilePreviewBMP(fileName, image)) return nullptr;
  auto result = std::make_unique<TBmpImage>();
  result->Width = width;
  result->Height = height;
  result->Pixels.resize(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    // Format_RGB32 stores one 32-bit QRgb per pixel, so the row can be read directly. The mask
    // drops the top byte: 0xFF336699 becomes 0x336699.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int32_t x = 0; x < width; ++x)
      result->Pixels[static_cast<size_t>(y) * width + x] = line[x] & 0xFFFFFF;
  }
  return result;
}

std::string TOrvelImpl::ChooseEdgeCut() {
  TOvParams& params = OrvelSettings();
  // Set before the form is made, so that it opens in the configured language; an empty setting
  // keeps the current one.
  if (!params.Main().ActiveLanguage.empty()) TLocalization::SetLanguage(params.Main().ActiveLanguage);
  TCutEdgeDocument& doc = params.CutEdgeDoc();
  // Saved whatever the outcome; a document that could not be read is never
  // written over the user's file.
  auto save = [&doc] {
    if (!doc.LoadFailed()) doc.SaveToFile();
  };
  std::string name;
  try {
    // No choice returns null and leaves the name empty. The name is copied before the document is
    // saved.
    if (TCutParams* cut = TFrmCutParams::ChooseEdgeCut(doc.Cuts())) name = cut->FName;
  } catch (...) {
    save();
    throw;
  }
  save();
  return name;
}

int32_t TOrvelImpl::ConvertDrawingFile(const std::string& srcFileName, const std::string& dstFileName) {
  // The orv:: prefix is needed: without it the name would mean this method, which would call
  // itself without end.
  return orv::ConvertDrawingFile(srcFileName, dstFileName);
}

int32_t TOrvelImpl::ConvertDrawingStream(TStream& src, TStream& dst) {
  return orv::ConvertDrawingStream(src, dst);
}

} // namespace orv
