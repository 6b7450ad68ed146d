// FileFormatX3D: the 3D model document container. It registers every
// persistent model class with its stream identifier and XML name, which
// must happen before any document is read, and holds the XML variant of the
// model document.
#pragma once

#include <string>

#include "formats/NativeXml.h"
#include "kernel/Xml3D.h"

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
} // namespace orv
