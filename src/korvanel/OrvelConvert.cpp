#include "korvanel/OrvelConvert.h"

#include <functional>
#include <memory>

#include "base/LibManager.h"
#include "doc2d/OrvelToFurn.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ModelDocument.h"

namespace orv {

void SaveModelDocument(TStream& stream, TDesigner3D& ds, TFurnArticle& article, const std::string& estimateData) {
  TXBS3DFile file(&ds);
  file.WriteHeader();
  WriteModelDocument(file, ds, article, estimateData, false);
  file.SaveToStream(stream);
}

namespace {

// Reads the source as a sheet, else as a fragment, converts it into a
// designer of its own and hands the document writer to write; false when
// the source is neither.
bool Convert(const std::function<bool(TOblOkn*)>& readSheet, const std::function<bool(TOblBufer*)>& readFragment,
             const std::function<void(const std::function<void(TStream&)>&)>& write) {
  if (!Gpr().WydBufer || !Gpr().SpisMarkerov) InitTypebuf();
  TDesigner3D ds;
  auto article = TFurnArticle::Create(&ds);
  std::string estimate;
  TLDWImporter importer;
  // The new drawing is the current 2D document while the source is read
  // and converted (a fragment is read into the buffer on it); it stops
  // being current when it is freed.
  std::unique_ptr<TOblOkn> drawing = NewOknObl();
  bool read = false;
  try {
    read = readSheet(drawing.get());
  } catch (const Exception&) {
    read = false;
  }
  if (read) {
    importer.Convert(*drawing, ds.Model());
    estimate = importer.EstimateData();
    article->SetName(drawing->SaveNameIzdelie);
    article->SetOrderName(drawing->SaveNameZakaz);
    article->SetCode(drawing->SaveKodIsdelie);
  } else {
    TOblBufer buffer(1000);
    try {
      read = readFragment(&buffer);
    } catch (const Exception&) {
      read = false;
    }
    if (!read) return false;
    importer.Convert(buffer, ds.Model());
  }
  write([&](TStream& stream) { SaveModelDocument(stream, ds, *article, estimate); });
  return true;
}

} // namespace

int32_t ConvertDrawingFile(const std::string& srcFileName, const std::string& dstFileName) {
  const bool done =
      Convert([&](TOblOkn* d) { return TRWFiles::ReadLDWFromFile(srcFileName, d); },
              [&](TOblBufer* b) { return TRWFiles::ReadFrgFromFile(srcFileName, b); },
              [&](const std::function<void(TStream&)>& save) { GetLibManager().WriteFile(dstFileName, save); });
  return done ? ConvertDone : ConvertNotADrawing;
}

int32_t ConvertDrawingStream(TStream& src, TStream& dst) {
  const int64_t start = src.Position();
  const bool done = Convert(
      [&](TOblOkn* d) {
        src.SetPosition(start);
        return TRWFiles::ReadLDWFromStream(src, d);
      },
      [&](TOblBufer* b) {
        src.SetPosition(start);
        return TRWFiles::ReadFrgFromStream(src, b);
      },
      [&](const std::function<void(TStream&)>& save) { save(dst); });
  return done ? ConvertDone : ConvertNotADrawing;
}

} // namespace orv
