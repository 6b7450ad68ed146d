// A temporary fastener folder for the selector and cache tests: hardware
// model files written through the 3D document container (with an article
// in the header), XML model documents, and the settings object pointing
// the fastener folder at it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/OrvParams.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.h"
#include "view3d/FastenerCache.h"
#include "view3d/FileFormatX3D.h"

namespace orv::test {

struct TF3DContent {
  std::string ArticleName; // stored name: name, CR, code
  int32_t DatumMode = 1;   // fdmFace
  bool Furniture = true;   // written always
  size_t PaddingBytes = 0; // incompressible bytes in the main document
};

inline void WriteF3D(const std::string& fileName, const TF3DContent& content) {
  TDesigner3D ds;
  TXBS3DFile file(&ds);
  file.WriteHeader();
  auto article = TFurnArticle::Create(&ds);
  article->SetName(content.ArticleName);
  // A stored mode the enumeration has no value for (a file of a later
  // version) is written into the node directly.
  const bool known = content.DatumMode >= fdmNone && content.DatumMode <= fdmParallelFaces;
  article->SetDatumMode(known ? static_cast<TFastenerDatumMode>(content.DatumMode) : fdmNone);
  article->SetFurniture(content.Furniture);
  article->SaveToXBS(file.ArticleNode());
  if (!known) file.ArticleNode()->WriteInteger("DatumMode", content.DatumMode);
  if (content.PaddingBytes) {
    std::vector<uint8_t> data(content.PaddingBytes);
    uint32_t seed = 12345;
    for (uint8_t& b : data) {
      seed = seed * 134775813u + 1;
      b = static_cast<uint8_t>(seed >> 24);
    }
    file.EstimateNode()->SetData(std::move(data));
  }
  file.SaveToFile(fileName);
}

// An XML model document whose article has the name and datum mode text.
inline void WriteXmlF3D(const std::string& fileName, const std::string& name, const std::string& datumMode) {
  FileFormatX3D::TXml3D xml(nullptr);
  xml.WriteHeader();
  TXmlNode article = xml.ArticleNode();
  article.NodeNew("Name").SetValueAsString(name);
  if (!datumMode.empty()) article.NodeNew("DatumMode").SetValueAsString(datumMode);
  xml.SaveToFile(fileName);
}

// The folder (ending in "/"), the settings object using it, and a fresh
// process-wide cache around each test.
class TFastenerFolder {
public:
  TFastenerFolder() : FParams("", false) {
    static int counter = 0;
    Dir = (std::filesystem::temp_directory_path() /
           ("orv_fastfolder_" + std::to_string(::getpid()) + "_" + std::to_string(++counter)))
              .string() +
          "/";
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    FOld = SetOvParams(&FParams);
    FParams.Paths().FAST.SetRealPath(Dir);
    FreeFastenerCache();
  }
  ~TFastenerFolder() {
    FreeFastenerCache();
    SetOvParams(FOld);
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  TOvParams& Params() { return FParams; }
  std::string File(const std::string& name) const { return Dir + name; }
  static void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string Dir;

private:
  TOvParams FParams;
  TOvParams* FOld = nullptr;
};

} // namespace orv::test
