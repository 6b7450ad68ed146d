// FastenerFileWriter: the writer of converted legacy fasteners as hardware
// model files, which the fastener import of the furniture library calls.
// It builds the model in a designer of an off-screen view, renders a
// 48 x 48 thumbnail (camera angles 20 and -20 degrees, parallel projection,
// a white background, shaded with lines) and writes an uncompressed compact
// XML model document: root "Document" with "VersionMajor" and
// "VersionMinor" 8, then "Thumbnail" (PNG), "Article", an empty "FurnList"
// and "Model".
//
// The thumbnail is drawn into an OpenGL context that the program provides
// through SetFastenerThumbnailContext: an off-screen context (OSMesa) in
// programs without windows, or a window's context. The view library links
// no context library of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "furniture/OrvFastenerImport.h"
#include "platform/GLContext.h"

namespace orv {

// Makes a context with a drawing surface of at least width x height pixels.
using TGLContextMaker = std::function<std::unique_ptr<IGLContext>(int32_t width, int32_t height)>;
// Installs the maker of thumbnail contexts; returns the one before.
TGLContextMaker SetFastenerThumbnailContext(TGLContextMaker maker);

// The writer itself: false when `make` gives no article (nothing written).
// Raises EOpenGLError "Нет контекста OpenGL для эскиза модели крепежа"
// when no context maker is installed or its context cannot be made
// current, and the errors of building and saving; the file is replaced only once the whole
// document has been written.
bool WriteFastenerModelFile(const TFastenerModelMaker& make, const std::string& destFile);

// Installs WriteFastenerModelFile as the fastener import's writer.
void RegisterFastenerFileWriter();

} // namespace orv
