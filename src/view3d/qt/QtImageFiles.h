// QtImageFiles: the image-file reader of textures and backgrounds through
// QImageReader (every format the Qt image plugins know).
#pragma once

#include <string>

#include "view3d/OpenGLRender.Textures.h"

namespace orv {

// The file as a 24-bit picture; false when Qt cannot read it.
bool ReadImageFileQt(const std::string& fileName, TGLBitmap& bitmap);
// Installs ReadImageFileQt as the reader of texture pictures.
void RegisterQtImageReader();

} // namespace orv
