// The conversion of a 2D drawing (a sheet ".ldw" or a fragment ".frw") into
// a 3D model document (".b3d"), without a window: the drawing is converted
// into the model of a designer of its own and written as the control writes
// its documents.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Classes.h"

namespace orv {

class TDesigner3D;
class TFurnArticle;

// The conversion's results.
constexpr int32_t ConvertDone = 0;
constexpr int32_t ConvertNotADrawing = 2;

// ConvertDone, or ConvertNotADrawing when the source is neither a sheet
// nor a fragment; the target is then not written. A failure while
// converting or writing raises its error; a target file is replaced only
// once the whole document was written.
int32_t ConvertDrawingFile(const std::string& srcFileName, const std::string& dstFileName);
int32_t ConvertDrawingStream(TStream& src, TStream& dst);

// The designer's whole model as a ".b3d" document, written as the 3D
// control writes it but without a window: the header, the article, the
// estimate data (when not empty), the model's objects and the camera.
void SaveModelDocument(TStream& stream, TDesigner3D& ds, TFurnArticle& article, const std::string& estimateData);

} // namespace orv
