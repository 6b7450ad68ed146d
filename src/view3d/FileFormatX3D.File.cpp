// The 3D document file container: the magic, the header document and the
// compressed main document, and the class operations that read hardware,
// fragments and thumbnails straight from a file.
#include <algorithm>
#include <mutex>

#include "base/LibManager.h"
#include "formats/NativeXml.Objects.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/Plane3DObjects.h"

namespace orv {

namespace {

constexpr int32_t FileVersion = 8;
// A thumbnail of this many bytes or fewer is taken as none.
constexpr int64_t MinThumbnailSize = 100;

std::mutex& DecoderMutex() {
  static std::mutex m;
  return m;
}

TPNGDecoder& Decoder() {
  static TPNGDecoder decoder;
  return decoder;
}

// Reads up to four bytes and moves back; 0 when fewer were there.
uint32_t PeekMagic(TStream& stream) {
  // The position is put back, so whichever reader is chosen afterwards starts at the magic itself.
  // The bytes are joined lowest first: 01 02 03 04 gives 0x04030201.
  const int64_t pos = stream.Position();
  uint8_t b[4] = {};
  const int64_t n = stream.Read(b, 4);
  stream.SetPosition(pos);
  if (n != 4) return 0;
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Frees every model-limits object and auxiliary line of the list at any
// depth, each list walked from its last object to its first.
void RemoveConstructionObjects(T3DObjectList* list) {
  // Going backwards keeps the indices still to visit valid when an object leaves the list.
  for (int32_t i = list->Count() - 1; i >= 0; --i) {
    TObject3D* obj = list->Objects(i);
    if (obj->InheritsFrom(&TModelLimits::ClassInfo) || obj->InheritsFrom(&TAuxLine3D::ClassInfo)) {
      // The object is gone after this, so the loop must move on before the cast below touches it.
      delete obj;
      continue;
    }
    if (auto* sub = dynamic_cast<T3DObjectList*>(obj)) RemoveConstructionObjects(sub);
  }
}

// The hardware of an XML model document: the first element of "FurnList".
std::unique_ptr<TFastener> LoadXmlFastener(TStream& stream, TDesigner3D* ds) {
  // Serves files without the binary magic. An absent or empty "FurnList" raises E3DError, so the
  // result is not null.
  FileFormatX3D::TXml3D xml(ds);
  xml.LoadFromStream(stream);
  TXmlNode furn = xml.Root().NodeByName("FurnList");
  if (!furn || furn.NodeCount() == 0) throw E3DError("Furniture not found");
  TXmlNode def = furn.Nodes(0);
  auto fastener = TFastener::Create(ds);
  fastener->LoadFurniture(def, true);
  fastener->SetName(def.ReadString("Name"));
  return fastener;
}

// The counterpart of LoadXmlFastener for a binary document that is already loaded; the name is
// read apart from the definition in both.
std::unique_ptr<TFastener> FastenerOfFurnList(TXBS3DFile& file, TDesigner3D* ds) {
  TXBSNode* furn = file.FurnListNode();
  if (furn->Count() == 0) throw E3DError("Furniture not found");
  TXBSNode* def = furn->Nodes(0);
  auto fastener = TFastener::Create(ds);
  fastener->LoadFurnitureXBS(def, true);
  fastener->SetName(def->ReadString("Name"));
  return fastener;
}

// A stored version number; 0 when missing or not a number.
int32_t StoredVersion(const TXBSNode* node) {
  if (!node) return 0;
  // A malformed number counts as version 0 and does not abort the load of the whole file.
  try {
    return node->AsInteger();
  } catch (const EConvertError&) {
    return 0;
  }
}

} // namespace

// ---- TXBS3DFile ----

TXBS3DFile::TXBS3DFile(TDesigner3D* ds) : TXBS3D(ds), FHeader(std::make_unique<TXBS3D>(ds, "Header")) {
  RegisterPersistentClasses();
  SetVersion(FileVersion);
  FHeader->FindOrCreate("Version")->SetAsInteger(FileVersion);
  FindOrCreate("VersionMajor")->SetAsInteger(FileVersion);
  FindOrCreate("VersionMinor")->SetAsInteger(FileVersion);
}

TXBS3DFile::~TXBS3DFile() {
  FHeader.reset();
}

// Repeats what the constructor sets, because a load replaces the version with the stored one: a
// document read as version 7 is marked 8 again before it is written.
void TXBS3DFile::WriteVersion() {
  FHeader->FindOrCreate("Version")->SetAsInteger(FileVersion);
  FHeader->SetVersion(FileVersion);
  SetVersion(FileVersion);
  FindOrCreate("VersionMajor")->SetAsInteger(FileVersion);
  FindOrCreate("VersionMinor")->SetAsInteger(FileVersion);
}

// The node accessors are called for their effect alone, their results being dropped. SaveToStream
// does not call this, so the compression, name and version must be set beforehand.
void TXBS3DFile::WriteHeader() {
  SetCompress(true);
  SetName("Document");
  WriteVersion();
  ThumbnailNode();
  ArticleNode();
  EstimateNode();
  FurnListNode();
  ModelNode();
}

void TXBS3DFile::SaveToStream(TStream& stream) {
  // Written in memory order, which on a little-endian machine is the order PeekMagic puts
  // together.
  const uint32_t magic = X3DMagicOV85;
  stream.WriteBuffer(&magic, 4);
  // Neither document carries a password; a failed read may have left the
  // reader's marker in one, which would scramble the names written now.
  FHeader->SetPassword(std::string());
  SetPassword(std::string());
  // Only the header is forced to be uncompressed; the main document keeps the setting it has,
  // which WriteHeader turns on.
  FHeader->SetCompress(false);
  FHeader->SaveToStream(stream);
  TXBS3D::SaveToStream(stream);
}

void TXBS3DFile::LoadFromStream(TStream& stream) {
  uint32_t magic = 0;
  stream.ReadBuffer(&magic, 4);
  if (magic != X3DMagicOV85 && magic != X3DMagicOVFL) throw EReadError("Invalid XBS file header");
  FFileHeader = magic;
  // A file with X3DMagicOVFL has no header document: the main document follows the magic directly.
  if (magic != X3DMagicOVFL) {
    FHeader->LoadFromStream(stream);
    // Set before the main document is read, so that the header's version is in force meanwhile;
    // "VersionMinor" of the main document replaces it at the end.
    SetVersion(StoredVersion(FHeader->FindNode("Version")));
  }
  // With X3DMagicOVFL nothing but the magic has been read at this point, so a header-only load
  // finds no thumbnail.
  if (FLoadHeaderOnly) return;
  TXBS3D::LoadFromStream(stream);
  SetVersion(StoredVersion(FindNode("VersionMinor")));
}

void TXBS3DFile::SaveToFile(const std::string& fileName) {
  GetLibManager().WriteFile(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TXBS3DFile::LoadFromFile(const std::string& fileName) {
  auto stream = GetLibManager().OpenFileStream(fileName, fmOpenRead);
  LoadFromStream(*stream);
}

bool TXBS3DFile::CheckHeader(TStream& stream) {
  return PeekMagic(stream) == X3DMagicOV85;
}

// X3DMagicOFE2 is recognised here although LoadFromStream refuses it; this keeps such a file from
// being tried as XML.
bool TXBS3DFile::CheckAnyHeader(TStream& stream) {
  const uint32_t magic = PeekMagic(stream);
  return magic == X3DMagicOV85 || magic == X3DMagicOVFL || magic == X3DMagicOFE2;
}

std::unique_ptr<TFastener> TXBS3DFile::LoadFastener(const std::string& fileName, TDesigner3D* ds) {
  auto stream = GetLibManager().OpenFileStream(fileName, fmOpenRead);
  if (!CheckHeader(*stream)) return LoadXmlFastener(*stream, ds);
  TXBS3DFile file(ds);
  file.LoadFromStream(*stream);
  return FastenerOfFurnList(file, ds);
}

// Answers a TFastener for an XML file, or for a binary one whose article is furniture and whose
// list has an entry; any other binary file becomes a TFurnBlock holding the objects of its model.
std::unique_ptr<TObject3D> TXBS3DFile::LoadFastenerOrFragement(TStream& stream, TDesigner3D* ds) {
  auto article = TFurnArticle::Create(ds);
  if (!CheckHeader(stream)) return LoadXmlFastener(stream, ds);
  TXBS3DFile file(ds);
  file.SetLayerReplacementClass(&TFurnBlock::ClassInfo);
  file.LoadFromStream(stream);
  article->LoadFromXBS(file.ArticleNode());
  // The count is tested as well, so an article marked as furniture with an empty list falls
  // through to the block instead of raising "Furniture not found".
  if (article->Furniture() && file.FurnListNode()->Count() > 0) return FastenerOfFurnList(file, ds);
  auto block = TFurnBlock::Create(ds);
  block->SetName(article->NameWithCode());
  block->SetDatumMode(article->DatumMode());
  file.LoadList(file.ModelNode(), block.get());
  // Has to follow LoadList, which fills the block; model limits and auxiliary lines serve the
  // source document and are not wanted in an inserted fragment.
  RemoveConstructionObjects(block.get());
  return block;
}

std::unique_ptr<TObject3D> TXBS3DFile::LoadFastenerOrFragement(const std::string& fileName, TDesigner3D* ds) {
  auto stream = GetLibManager().OpenFileStream(fileName, fmOpenRead);
  return LoadFastenerOrFragement(*stream, ds);
}

bool TXBS3DFile::LoadThumbnail(const std::string& fileName, TPictureBitmap& bitmap) {
  auto stream = GetLibManager().OpenFileStream(fileName, fmOpenRead);
  return LoadThumbnailStream(*stream, bitmap);
}

// Without a known magic the stream is parsed as XML and the picture taken from its root; otherwise
// the header document alone is read. Both ways end in DecodeThumbnailPNG, and the caught stream,
// XML and list errors count as no thumbnail.
bool TXBS3DFile::LoadThumbnailStream(TStream& stream, TPictureBitmap& bitmap) {
  if (!CheckAnyHeader(stream)) {
    std::vector<uint8_t> png;
    try {
      FileFormatX3D::TXml3D xml(nullptr);
      xml.LoadFromStream(stream);
      TXmlNode thumb = xml.Root().NodeByName("Thumbnail");
      if (!thumb || !XmlValueAsBinary(thumb, png)) return false;
    } catch (const EStreamError&) {
      return false;
    } catch (const EXmlError&) {
      return false;
    }
    return DecodeThumbnailPNG(png, bitmap);
  }
  TXBS3DFile file(nullptr);
  // Stops the load before the main document, so a large model costs no more than its header.
  file.SetLoadHeaderOnly(true);
  try {
    file.LoadFromStream(stream);
  } catch (const EStreamError&) {
    return false;
  } catch (const EListError&) {
    return false;
  }
  const TXBSNode* thumb = file.Header().FindNode("Thumbnail");
  // A picture of 100 bytes counts as none, one of 101 goes on to the decoder. The XML branch has
  // no such limit.
  if (!thumb || thumb->DataSize() <= MinThumbnailSize) return false;
  return DecodeThumbnailPNG(thumb->Data(), bitmap);
}

// ---- Thumbnail pictures ----

void SetPNGDecoder(TPNGDecoder decoder) {
  std::lock_guard lock(DecoderMutex());
  Decoder() = std::move(decoder);
}

// Reads the size from the first bytes without decoding. The 8-byte signature, 4-byte chunk length
// and 4-byte "IHDR" put the width at offset 16 and the height at 20, hence the 24 bytes required.
bool PNGImageSize(const std::vector<uint8_t>& png, int32_t& width, int32_t& height) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Signature, then the first chunk: length, "IHDR", width, height.
  if (png.size() < 24 || !std::equal(signature, signature + 8, png.begin())) return false;
  if (png[12] != 'I' || png[13] != 'H' || png[14] != 'D' || png[15] != 'R') return false;
  auto be32 = [&](size_t at) {
    return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | uint32_t(png[at + 3]);
  };
  // Big-endian, as PNG stores numbers: 00 00 00 30 is 48. Values above 0x7FFFFFFF would turn
  // negative in the cast and are refused; zero passes and is left to the caller.
  const uint32_t w = be32(16), h = be32(20);
  if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

bool DecodeThumbnailPNG(const std::vector<uint8_t>& png, TPictureBitmap& bitmap) {
  int32_t width = 0, height = 0;
  if (!PNGImageSize(png, width, height)) return false;
  // Tested before decoding, so a small file that declares a huge picture does not make the decoder
  // allocate it.
  if (width <= 0 || height <= 0 || width > MaxThumbnailSide || height > MaxThumbnailSide) return false;
  TPNGDecoder decoder;
  {
    // The decoder is copied under the lock and run outside it, so a slow picture does not hold up
    // SetPNGDecoder or other threads.
    std::lock_guard lock(DecoderMutex());
    decoder = Decoder();
  }
  if (!decoder) return false;
  // Decoded into a local picture, so bitmap stays untouched on failure.
  TPictureBitmap picture;
  if (!decoder(png, picture) || picture.Width <= 0 || picture.Height <= 0) return false;
  bitmap = std::move(picture);
  return true;
}

// Takes the nearest source pixel without smoothing: 48 pixels stretched to 96 make x = 5 read
// column 5 * 48 / 96 = 2. Target pixels outside the bitmap are skipped one by one, so left and top
// may be negative. The products are 64-bit, so large sizes do not overflow.
void StretchDraw(const TPictureBitmap& src, TPictureBitmap& target, int32_t left, int32_t top, int32_t width,
                 int32_t height) {
  if (src.Width <= 0 || src.Height <= 0 || width <= 0 || height <= 0) return;
  for (int32_t y = 0; y < height; ++y) {
    const int32_t ty = top + y;
    if (ty < 0 || ty >= target.Height) continue;
    const int32_t sy = static_cast<int32_t>(int64_t(y) * src.Height / height);
    const uint8_t* srow = src.ScanLine(sy);
    uint8_t* trow = target.ScanLine(ty);
    for (int32_t x = 0; x < width; ++x) {
      const int32_t tx = left + x;
      if (tx < 0 || tx >= target.Width) continue;
      const int32_t sx = static_cast<int32_t>(int64_t(x) * src.Width / width);
      std::copy_n(srow + sx * 3, 3, trow + tx * 3);
    }
  }
}

bool LoadThumbnailToBitmap(const std::string& fileName, TPictureBitmap& bitmap) {
  TPictureBitmap thumb;
  try {
    if (!TXBS3DFile::LoadThumbnail(fileName, thumb)) return false;
  } catch (const Exception&) {
    return false; // a missing or unreadable file shows no preview
  }
  // A target without a size takes over the thumbnail at its own size; true is kept for a picture
  // drawn into an existing target.
  if (bitmap.Width <= 0 || bitmap.Height <= 0) {
    bitmap = std::move(thumb);
    return false;
  }
  // Fits the thumbnail inside the target with its proportions kept. A 48 x 48 picture in a 200 x
  // 100 target compares 9600 > 4800, so the height rules: h = 100, w = 48 * 100 / 48 = 100. The
  // divisors are not zero, as DecodeThumbnailPNG refuses empty pictures.
  int32_t w, h;
  // Compared as tw / sw > th / sh, without rounding.
  if (int64_t(bitmap.Width) * thumb.Height > int64_t(bitmap.Height) * thumb.Width) {
    h = bitmap.Height;
    w = static_cast<int32_t>(int64_t(thumb.Width) * bitmap.Height / thumb.Height);
  } else {
    w = bitmap.Width;
    h = static_cast<int32_t>(int64_t(thumb.Height) * bitmap.Width / thumb.Width);
  }
  // Centred, in that example at left 50 and top 0; the margins keep what the bitmap held before.
  StretchDraw(thumb, bitmap, (bitmap.Width - w) / 2, (bitmap.Height - h) / 2, w, h);
  return true;
}

} // namespace orv
