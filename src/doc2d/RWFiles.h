// The one entry point through which drawings are opened, saved and
// previewed: sheets (".ldw") into documents, fragments (".frw") into
// layers, from files or streams; sheets and fragments out of documents and
// layers; previews of sheets, fragments and pictures into metafiles.
//
// Reading copies the whole source into memory, suppresses screen drawing
// and collects its error in TekSoobsh ("Ошибка в структуре файла"). A sheet
// is read into a fresh document that replaces the drawing of the target
// only when the read succeeded, so a damaged file leaves the open document
// as it was. Every save goes through an atomic file writer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "doc2d/LdwFile.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

class T2DElemList;

// The output of a preview or snapshot: a picture of Width x Height units
// that drawing goes into through a canvas.
class TMetafile2D {
public:
  virtual ~TMetafile2D() = default;
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  virtual void SetSize(int32_t width, int32_t height) {
    FWidth = width;
    FHeight = height;
  }
  // Empties the picture and its size.
  virtual void Clear() { FWidth = FHeight = 0; }
  // A canvas over the picture at its present size; what is drawn stays in
  // the picture when the canvas is freed.
  virtual std::unique_ptr<ICanvas2D> CreateCanvas() = 0;

private:
  int32_t FWidth = 0, FHeight = 0;
};

// The rescaling of a list after a change of the drawing scale from the old
// scale to TekMstb (the dimensions code fills it; nothing by default).
std::function<void(TOblBufer*, double)>& ChangeElemsMstbHook();
void ChangeElemsMstb(TOblBufer* list, double oldScale);

// Loads a picture file (".bmp", ".jpg") for previews; the default reads
// Windows bitmaps only, the Qt side adds JPEG.
std::function<bool(const std::string&, TBitmap2D&)>& PictureFileLoader();

// The longer side of a preview in metafile units.
constexpr int32_t PreviewSize = 2000;

class TRWFiles {
public:
  // Reading; all answer success.
  static bool ReadLDWFromFile(const std::string& FileName, TOblOkn* AOknObl);
  static bool ReadLDWFromStream(TStream& Stream, TOblOkn* AOblOkn);
  static bool ReadLDWFromFileEx(TOblOkn* AOblOkn, const std::string& FileName, bool Preview);
  static bool ReadLDWFromReader(TStream& Source, TOblOkn* AOblOkn, bool Preview);
  static bool ReadFrgFromFileMstb(const std::string& FileName, TOblBufer* AOblBufer, double& mm);
  static bool ReadFrgFromStreamMstb(TStream& Stream, TOblBufer* AOblBufer, double& mm);
  static bool ReadFrgFromStream(TStream& Stream, TOblBufer* AOblBufer);
  static bool ReadFrgFromReader(TStream& Source, TOblBufer* AOblBufer, double& mm);
  // Inserts a fragment file into the selection buffer (the list given).
  static bool ReadFrgFromFile(const std::string& FileName, TOblBufer* AOblBufer);
  // The record stream from the position, without a head (6-byte headers).
  static bool ReadOblFromStream(TStream& Stream, TOblBufer* AOblBufer);
  // The record loop over the whole reader with a drop layer of its own.
  // Furniture is set when a panel, assembly or furniture record was read.
  static void ReadDataFromStream(TOvStreamWrapper& Stream, TOblBufer* OblRead, bool NotDrawVspom, bool daiLDW,
                                 TOblOkn* Document, bool Wide, bool* CutShort = nullptr, bool* Furniture = nullptr);

  // Writing.
  static void WriteOblToFile(TOblOkn* AOblOkn, const std::string& FileName, bool SaveHideElems);
  static void WriteOblToStream(TOblOkn* AOblOkn, TStream& Stream, bool SaveHideElems);
  static void WriteFrgToFile(TOblBufer* AOblBufer, const std::string& FileName);
  static void WriteFrgToStream(TOblBufer* AOblBufer, TStream& Stream);

  // Previews and pictures.
  static bool GetFilePreviewWMF(const std::string& FileName, TMetafile2D& MetaFile);
  static void DrawOblOknToWMF(TOblOkn* AOblOkn, TMetafile2D& MetaFile);
  static void DrawOblBuferToWMF(TOblBufer* AOblBufer, TMetafile2D& MetaFile);
  static void DrawContourToWMF(const T2DElemList& AContour, TMetafile2D& MetaFile);
  // The whole current document for panning; xt, yt in and out in pixels.
  static void SaveScreenToWMF(TMetafile2D& AMetaFile, int32_t& xt, int32_t& yt);
  // The whole current document as a placeable Windows metafile file.
  static void SaveScreenToWMF(const std::string& FileName);

  // With drawing suppressed, every layer of the layer table rescaled from
  // the old scale.
  static void RescaleAllLayers(double OldScale);
};

} // namespace orv
