// The settings interface of the kernel library (IOrvelInterface) for the
// sibling libraries: the configured folders, the fragment dialog, drawing
// previews, the edge-groove chooser and the conversion of drawings.
//
// All interface objects share one library-wide settings object for
// SettingsFolder() + "Settings.xml". It is made on first use and never
// saved; every method but the preview and the conversions reloads it, so
// each call sees the settings as they are on disk.
#pragma once

#include <memory>
#include <string>

#include "base/OrvParams.h"
#include "base/OrvelConnection.h"

namespace orv {

class TOrvelImpl : public TRefCountedImpl<IOrvelInterface> {
public:
  IPathInterface* GetPathInterface() override;
  IPathInterface* GetPaths() override;
  bool SelectFileFRW(std::string& fileName) override;
  std::unique_ptr<TBmpImage> GetFilePreview(const std::string& fileName, int32_t width, int32_t height) override;
  std::string ChooseEdgeCut() override;
  int32_t ConvertDrawingFile(const std::string& srcFileName, const std::string& dstFileName) override;
  int32_t ConvertDrawingStream(TStream& src, TStream& dst) override;
};

// The start-up of the library's own program parts (the 3D classes, the 2D
// documents, the drawing previews), run once by the first InitOrvel.
void StartUpOrvelLibrary();

// A new TOrvelImpl with one reference for the caller.
IOrvelInterface* NewOrvelInterface();

// The library-wide settings object, made when missing and then reloaded.
TOvParams& OrvelSettings();
// Frees the library-wide settings object (the library's unload; tests that
// move the settings folder).
void ResetOrvelSettings();

} // namespace orv
