// What the materials library asks of the materials base: a material by its
// name and article, the sheet data of a material, and its texture row. The
// base sits behind IMebrinBase so that the lists and the interface object
// can work on a double; TMdmMebrinBase is the real one on a data module.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace stoverk {
class Tmdm;
}

namespace mebrin {

// What the base says of one material.
struct TInfoMaterial {
  double Thickness = 0, MaxWidth = 0, MaxHeight = 0, OverHang = 0, Price = 0;
  bool IsAvailable = true;
  std::string Sign, GroupName, ProfileEdge, GrooveName;
};

// One PARAM_TEXTURE row: PARAM_1 .. PARAM_14 (Params[0] is PARAM_1) and
// the texture file name relative to the textures folder.
struct TTextureRow {
  std::array<double, 14> Params{};
  std::string NameTexture;
};
// The settings a new texture starts with.
TTextureRow DefaultTextureRow();

class IMebrinBase {
public:
  virtual ~IMebrinBase() = default;
  // The first material with that name (and article when it is not empty).
  virtual bool FindMaterial(const std::string& name, const std::string& article, int32_t& idM, int32_t& idGroup) = 0;
  // Fills info of the first such material; false when there is none.
  virtual bool ReadInfo(const std::string& name, const std::string& article, TInfoMaterial& info) = 0;
  virtual bool ReadTexture(int32_t idM, TTextureRow& row) = 0;
  virtual void WriteTexture(int32_t idM, const TTextureRow& row) = 0;
};

// The base on a connected data module (which it does not own).
class TMdmMebrinBase : public IMebrinBase {
public:
  explicit TMdmMebrinBase(stoverk::Tmdm& mdm) : FMdm(mdm) {}
  bool FindMaterial(const std::string& name, const std::string& article, int32_t& idM, int32_t& idGroup) override;
  bool ReadInfo(const std::string& name, const std::string& article, TInfoMaterial& info) override;
  bool ReadTexture(int32_t idM, TTextureRow& row) override;
  void WriteTexture(int32_t idM, const TTextureRow& row) override;

private:
  stoverk::Tmdm& FMdm;
};

// ---- the texture-parameter XML ----

// The "Params" document of a row; Texture is the textures folder followed
// by the row's name (empty when the name is).
std::string TextureParamsToXml(const TTextureRow& row, const std::string& folderTexture);
// The row a "Params" text describes: missing values 0, false or empty,
// ambient light 0.5. The texture name is what follows the textures folder
// when the path starts with it, else empty. Raises orv::EXmlError for a
// text that is no XML.
TTextureRow TextureParamsFromXml(const std::string& xml, const std::string& folderTexture);
// The part of path below folder; empty when folder is empty or the path
// does not lie in it.
std::string TextureNameInFolder(const std::string& path, const std::string& folder);

} // namespace mebrin
