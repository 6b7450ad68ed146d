// Writing a model as a ".b3d" document without a window: the part of the
// 3D control's save that needs no renderer, shared by the control and the
// drawing converter.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace orv {

class TStream;
class T3DObjectList;
class TDesigner3D;
class TFurnArticle;
class TXBS3DFile;

// How a ".b3d" document is read: the file object to read it with (a plain
// TXBS3DFile when empty) and what runs once it is read.
struct TModelDocumentHooks {
  std::function<std::unique_ptr<TXBS3DFile>()> MakeFile;
  std::function<void(TXBS3DFile&)> AfterLoad;
  // Runs once the whole file has been read and unpacked, before anything of
  // it goes into dest: a reader that replaces a shown model clears it here,
  // so that a file that cannot be read leaves the model as it was.
  std::function<void()> BeforeLoad;
};

// Reads a ".b3d" document or an XML model document into dest, a list of
// the designer's: the article, the objects, the estimate text (empty when
// the document holds none) and the article's datum mode into the model's
// limits. With own set (dest is the designer's model) the stored
// identifiers are kept and the camera is read. A damaged document raises
// its read error; what was read before it stays in dest. The article is
// read only after BeforeLoad.
std::string LoadModelDocument(TStream& stream, TDesigner3D& ds, T3DObjectList* dest, TFurnArticle& article, bool own,
                              const TModelDocumentHooks& hooks = {});

// Writes into a file whose header is written: the article, the estimate
// data (when not empty), for an article with a datum mode the trial
// conversion into hardware ("FurnList"), the model's objects (only the
// selected ones, in world coordinates, when selection is set) and the
// camera. The model is rebuilt as it was after the trial conversion, also
// when that raises.
void WriteModelDocument(TXBS3DFile& file, TDesigner3D& ds, TFurnArticle& article, const std::string& estimateData,
                        bool selection);

// Writes the model as a compressed XML model document ("OV80" and one zlib
// stream): the root "Document" (version 8) with "Article", "Estimate" and
// "Model". Estimate data that is not empty must be an XML document: a root
// named "Estimate" (as the reader hands it out) gives "Estimate" its
// content, any other root is put under "Estimate". Text that does not parse
// raises EXmlError before anything is written to the stream.
void WriteXmlModelDocument(TStream& stream, TDesigner3D& ds, const TFurnArticle& article,
                           const std::string& estimateData);

} // namespace orv
