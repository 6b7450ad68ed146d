/*
 * Turns the texture list of a materials XML document into TImportTexture records for the base
 * import. Both public readers parse into a document of their own, one from a file and one from
 * text, and hand it to FromDocument, which does the whole mapping. Input that fails to parse gives
 * an empty list instead of an error.
 */
#include "stoverk/Un_ImportTextures.h"

#include "formats/NativeXml.h"
#include "platform/Exceptions.h"

namespace stoverk {

namespace {

std::vector<TImportTexture> FromDocument(orv::TNativeXml& doc, const std::string& folderTexture) {
  std::vector<TImportTexture> out;
  // A document without a List node gets an empty one here, so the loop adds nothing.
  orv::TXmlNode list = doc.Root().NodeFindOrCreate("List");
  for (const orv::TXmlNode& n : list.Children()) {
    TImportTexture t;
    t.Name = n.ReadString("Name");
    if (t.Name.empty()) t.Name = "Noname";
    t.ColorUse = n.ReadBool("UseColor");
    t.DiffuseColor = static_cast<int32_t>(n.ReadInt64("Color"));
    t.Transparent = n.ReadFloat("Transparency");
    t.Mirror = n.ReadFloat("Reflection");
    t.Shiness = n.ReadFloat("Shiness");
    t.Bright = n.ReadFloat("Brightness");
    t.Path = n.ReadString("Texture");
    t.Retry = n.ReadBool("TexRetry");
    t.Stretch = n.ReadBool("TexStretch");
    t.TexDX = n.ReadFloat("TexDx");
    t.TexDY = n.ReadFloat("TexDy");
    t.TexSX = n.ReadFloat("TexSx");
    t.TexSY = n.ReadFloat("TexSy");
    t.Angle = n.ReadFloat("Angle");
    // A material that uses its colour keeps its path as read. With the folder "Tex/", the path
    // "D:/Tex/oak.jpg" gives at = 3 and becomes "oak.jpg".
    if (!t.ColorUse) {
      const size_t at = t.Path.find(folderTexture);
      if (at == std::string::npos) {
        t.ColorUse = true;
        t.Path.clear();
      } else {
        t.Path = t.Path.substr(at + folderTexture.size());
      }
    }
    out.push_back(std::move(t));
  }
  return out;
}

} // namespace

std::vector<TImportTexture> ReadImportTextures(const std::string& xml, const std::string& folderTexture) {
  orv::TNativeXml doc("Materials");
  try {
    doc.ReadFromString(xml);
  } catch (const orv::Exception&) {
    return {};
  }
  return FromDocument(doc, folderTexture);
}

std::vector<TImportTexture> LoadImportTextures(const std::string& fileName, const std::string& folderTexture) {
  orv::TNativeXml doc("Materials");
  try {
    doc.LoadFromFile(fileName);
  } catch (const orv::Exception&) {
    return {};
  }
  return FromDocument(doc, folderTexture);
}

} // namespace stoverk
