// The settings interface of the kernel library Korvanel, as its callers (the
// materials database, the estimate and the hardware-materials libraries)
// see it: the configured folders, the fragment dialog, drawing previews, the
// edge-groove chooser and the conversion of a drawing into a 3D model
// document. Declarations only; the kernel library implements them and hands
// out a new object from its entry point "InitOrvel".
//
// Strings are UTF-8. A preview is an owned bitmap (null when there is none).
// The folder interface is the settings' own IPathInterface
// (base/OrvParams.Paths.h); it is not reference counted and stays valid
// while the kernel library's settings object lives (as long as the library
// is loaded).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/OrvInterfaces.h"
#include "base/OrvParams.Paths.h"
#include "platform/BmpFile.h"
#include "platform/Classes.h"

namespace orv {

class IOrvelPathInterface : public IOrvUnknown {
public:
  static constexpr const char* IID = "{8E66D5F2-9B16-4638-9B6D-9B71B3FB3D11}";
  // The settings' folders; null when the settings have none.
  virtual IPathInterface* GetPathInterface() = 0;
};

class IOrvelInterface : public IOrvelPathInterface {
public:
  static constexpr const char* IID = "{87549750-69EA-49CB-AC5E-FDE8FA6C8336}";
  // The same as GetPathInterface.
  virtual IPathInterface* GetPaths() = 0;
  // The open dialog of fragments, starting from fileName; on OK the chosen
  // file is written back and the result is true; on cancel the result is
  // false and fileName is emptied.
  virtual bool SelectFileFRW(std::string& fileName) = 0;
  // The preview of a sheet, fragment or picture file at width x height;
  // null when the file does not exist or cannot be drawn.
  virtual std::unique_ptr<TBmpImage> GetFilePreview(const std::string& fileName, int32_t width, int32_t height) = 0;
  // The groove-parameter chooser of edge grooves: the chosen set's name,
  // empty when nothing was chosen.
  virtual std::string ChooseEdgeCut() = 0;
  // A sheet (.ldw) or fragment (.frw) into a 3D model document (.b3d):
  // 0 done, 2 the source is neither.
  virtual int32_t ConvertDrawingFile(const std::string& srcFileName, const std::string& dstFileName) = 0;
  virtual int32_t ConvertDrawingStream(TStream& src, TStream& dst) = 0;
};

// The kernel library's entry point: a new interface object with one
// reference held for the caller.
extern "C" {
using TInitOrvelProc = void (*)(IOrvelInterface** intf);
}

} // namespace orv
