// The Qt side of the drawing previews: a metafile that records into a
// QPicture, the preview registry of the file dialogs (extension -> painter
// of a preview into a QPicture), previews into images, and the screen image
// of a window rectangle as a Windows bitmap or a JPEG file.
#pragma once

#include <QImage>
#include <QPicture>
#include <functional>
#include <memory>
#include <string>

#include "doc2d/RWFiles.h"

namespace orv {

// A metafile recorded into a QPicture of the metafile's size.
class TPictureMetafile : public TMetafile2D {
public:
  void Clear() override;
  std::unique_ptr<ICanvas2D> CreateCanvas() override;
  const QPicture& Picture() const { return FPicture; }

private:
  QPicture FPicture;
};

// Paints the preview of a file into the picture; false when it cannot.
using TFilePreviewPainter = std::function<bool(const std::string& FileName, QPicture& Picture)>;
// Registers the painter of an extension (lower case, with the dot).
void RegisterFilePreview(const std::string& Extension, TFilePreviewPainter Painter);
// The painter of the file's extension (any case); empty when none.
TFilePreviewPainter FindFilePreview(const std::string& FileName);
// Registers ".ldw", ".frw", ".bmp" and ".jpg" (through the drawing
// previews) and lets the previews load JPEG pictures.
void RegisterDrawingPreviews();

// The preview of a file stretched into the image with its aspect kept and
// centred on the background colour of the settings. An image without size
// gets the picture's size; false then, as for files without a preview.
bool GetFilePreviewBMP(const std::string& FileName, QImage& Bitmap);

// The rectangle between the two drawing points of the document drawn on a
// paint box of the current one's size, saved as a Windows bitmap (".bmp")
// or JPEG (".jpg", ".jpeg"); nothing for other extensions or while
// messages are suppressed. False when nothing was saved.
bool SaveScreenImage(const std::string& FileName, TOblOkn* AOblOkn, const Pnt& Corner1, const Pnt& Corner2);

} // namespace orv
