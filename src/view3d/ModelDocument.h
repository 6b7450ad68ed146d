// Writing a model as a ".b3d" document without a window: the part of the
// 3D control's save that needs no renderer, shared by the control and the
// drawing converter.
#pragma once

#include <string>

namespace orv {

class TDesigner3D;
class TFurnArticle;
class TXBS3DFile;

// Writes into a file whose header is written: the article, the estimate
// data (when not empty), for an article with a datum mode the trial
// conversion into hardware ("FurnList"), the model's objects (only the
// selected ones, in world coordinates, when selection is set) and the
// camera. The model is rebuilt as it was after the trial conversion, also
// when that raises.
void WriteModelDocument(TXBS3DFile& file, TDesigner3D& ds, TFurnArticle& article, const std::string& estimateData,
                        bool selection);

} // namespace orv
