// FileFormatX3D: the 3D model document container. It registers every
// persistent model class with its stream identifier and XML name, which
// must happen before any document is read, and holds the XML variant of the
// model document.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "kernel/XBS3D.h"
#include "kernel/Xml3D.h"
#include "view3d/GLControl.Pictures.h"

namespace orv {

// Registers the persistent model classes in the order of the stored formats
// (the order decides which tags a class is written with). Documents holding
// objects of a class are readable only after it has run. Programs run it at
// start through StartUp() (view3d/Startup.h); calling it again does nothing.
// The rows of the table are in FileFormatX3D.cpp.
void RegisterPersistentClasses();

namespace FileFormatX3D {

// The XML variant of the model document: root "Document" with
// "VersionMajor" and "VersionMinor" 8, then "Thumbnail", "Article",
// "Estimate", "FurnList", "Model", and "Camera", "Lights" and "Undo" where a
// writer adds them. Making one registers the persistent classes.
class TXml3D : public orv::TXml3D {
public:
  explicit TXml3D(TDesigner3D* ds);

  // Prepares a new document: compressed, values equal to their defaults
  // omitted, compact text, the root and its nodes in their order.
  void WriteHeader();

  // The file is replaced only once the whole document has been written.
  void SaveToFile(const std::string& fileName) override;
  // A file that cannot be read leaves an empty document and raises the read
  // error (EZDecompressionError for corrupt compressed data, EXmlError for
  // malformed XML).
  void LoadFromFile(const std::string& fileName) override;
  using orv::TXml3D::GetXMLString;
  // The XML text of the file, unpacked when it is compressed.
  std::string GetXMLString(const std::string& fileName);

  // Elements of the document, created when missing.
  TXmlNode ThumbnailNode() { return Root().NodeFindOrCreate("Thumbnail"); }
  TXmlNode ArticleNode() { return Root().NodeFindOrCreate("Article"); }
  TXmlNode EstimateNode() { return Root().NodeFindOrCreate("Estimate"); }
  TXmlNode FurnListNode() { return FurnNode(); }
  TXmlNode UndoNode() { return Root().NodeFindOrCreate("Undo"); }
  TXmlNode LightsNode() { return Root().NodeFindOrCreate("Lights"); }
  // The object elements of "Lights"/"Objs" read into the designer's active
  // root.
  void LoadLights(TDesigner3D* ds);
  // Created only when asked; else a null node when missing.
  TXmlNode CameraNode(bool create);
};

} // namespace FileFormatX3D

class TFastener;
class TXBS3DFile;

// The magics of the four leading bytes, as read little-endian.
constexpr uint32_t X3DMagicOV85 = 0x3538564F; // "OV85": header and document
constexpr uint32_t X3DMagicOVFL = 0x4C46564F; // "OVFL": document only
constexpr uint32_t X3DMagicOFE2 = 0x3245464F; // "OFE2": exchange document

// Makes the document object for a designer (a host's own descendant).
using TXBS3DFileClass = std::function<std::unique_ptr<TXBS3DFile>(TDesigner3D* ds)>;

// The 3D document file (".b3d", ".f3d", ".fr3d", ".b3dt", ".f3dt"): the
// magic "OV85", an uncompressed header document "Header" ("Version" 8,
// "Thumbnail" PNG data, "Article") that can be read alone, then the main
// document "Document" (this object), compressed to the end of the file
// after its flag byte. An "OVFL" file has no header document.
class TXBS3DFile : public TXBS3D {
public:
  explicit TXBS3DFile(TDesigner3D* ds);
  ~TXBS3DFile() override;

  uint32_t FileHeader() const { return FFileHeader; }
  void SetFileHeader(uint32_t value) { FFileHeader = value; }
  TXBS3D& Header() const { return *FHeader; }
  bool LoadHeaderOnly() const { return FLoadHeaderOnly; }
  void SetLoadHeaderOnly(bool value) { FLoadHeaderOnly = value; }

  // The version numbers 8 in both documents.
  void WriteVersion();
  // Prepares an empty container for writing: compressed, root "Document",
  // the versions, then header "Thumbnail" and "Article", and "Estimate",
  // "FurnList", "Model" in this order.
  void WriteHeader();

  // Children created when missing.
  TXBSNode* ThumbnailNode() { return FHeader->FindOrCreate("Thumbnail"); }
  TXBSNode* ArticleNode() { return FHeader->FindOrCreate("Article"); }
  TXBSNode* EstimateNode() { return FindOrCreate("Estimate"); }
  TXBSNode* FurnListNode() { return FurnNode(); }
  TXBSNode* UndoNode() { return FindOrCreate("Undo"); }
  TXBSNode* LightsNode() { return FindOrCreate("Lights"); }
  TXBSNode* MaterialsNode() { return FindOrCreate("Materials"); }
  // Created only when asked; else nil when missing.
  TXBSNode* CameraNode(bool create) { return create ? FindOrCreate("Camera") : FindNode("Camera"); }
  TXBSNode* ViewNode(bool create) { return create ? FindOrCreate("View") : FindNode("View"); }

  // A magic other than "OV85"/"OVFL" raises EReadError "Invalid XBS file
  // header" with the container unchanged; fewer than four bytes raise the
  // stream read error.
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;
  // Through the library manager; a plain file is replaced only once the
  // whole container has been written, a library member is written from the
  // complete buffer.
  void SaveToFile(const std::string& fileName) override;
  void LoadFromFile(const std::string& fileName) override;

  // Whether the next four bytes are "OV85" (any of "OV85", "OVFL", "OFE2");
  // the position is left where it was.
  static bool CheckHeader(TStream& stream);
  static bool CheckAnyHeader(TStream& stream);
  // The hardware of a file: the first definition of its "FurnList"
  // (E3DError "Furniture not found" when there is none).
  static std::unique_ptr<TFastener> LoadFastener(const std::string& fileName, TDesigner3D* ds);
  // An insertable object: the hardware of a file whose article is marked
  // as furniture, else the model as a block named after the article, without
  // its limits and auxiliary lines.
  static std::unique_ptr<TObject3D> LoadFastenerOrFragement(TStream& stream, TDesigner3D* ds);
  static std::unique_ptr<TObject3D> LoadFastenerOrFragement(const std::string& fileName, TDesigner3D* ds);
  // The header's PNG thumbnail (more than 100 bytes) into the bitmap; false
  // when there is none or it cannot be read, the bitmap then untouched.
  static bool LoadThumbnail(const std::string& fileName, TPictureBitmap& bitmap);
  static bool LoadThumbnailStream(TStream& stream, TPictureBitmap& bitmap);

private:
  std::unique_ptr<TXBS3D> FHeader;
  bool FLoadHeaderOnly = false;
  uint32_t FFileHeader = X3DMagicOV85;
};

// The PNG decoder of thumbnails (the window library installs one over
// QImage). Without one no thumbnail can be read.
using TPNGDecoder = std::function<bool(const std::vector<uint8_t>& png, TPictureBitmap& bitmap)>;
void SetPNGDecoder(TPNGDecoder decoder);
// Thumbnails larger than this on either side are not decoded.
constexpr int32_t MaxThumbnailSide = 4096;
// The width and height of a PNG image from its header; false when the data
// is not a PNG image.
bool PNGImageSize(const std::vector<uint8_t>& png, int32_t& width, int32_t& height);
// The picture of PNG data; false (bitmap untouched) when the data is not a
// PNG image, is larger than MaxThumbnailSide, or cannot be decoded.
bool DecodeThumbnailPNG(const std::vector<uint8_t>& png, TPictureBitmap& bitmap);

// The file's thumbnail drawn into the bitmap, stretched keeping its
// proportions and centred; an empty bitmap takes the thumbnail as it is
// (answer false). Nothing changes when the file has no thumbnail.
bool LoadThumbnailToBitmap(const std::string& fileName, TPictureBitmap& bitmap);
// The picture stretched (nearest pixel) into the rectangle of the target.
void StretchDraw(const TPictureBitmap& src, TPictureBitmap& target, int32_t left, int32_t top, int32_t width,
                 int32_t height);

} // namespace orv
