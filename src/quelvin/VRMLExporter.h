// VRMLExporter: the model of a designer as a VRML 2.0 scene (".wrl"), UTF-8
// without a byte-order mark, lines ending in CR LF, two-space indentation.
// One Transform per visible object (hidden objects are left out with all
// they hold), an IndexedFaceSet shape per triangle list of a mesh that has
// a material of its own and one more for the mesh's other lists. A material
// not shown in its colour is textured as the view shows it: its picture, or
// where that cannot be read the renderer's default picture, or the built-in
// one, copied into the folder "<scene>_Textures" beside the scene.
//
// Numbers are written like "%.15g" in the C locale whatever the process's
// locale. Node names are transliterated from Cyrillic and made valid VRML
// names: white space and the characters VRML forbids in names become "_",
// a name beginning with a digit, "+" or "-" gets a leading "_", an empty
// name is "Noname", and a repeated name gets "_2", "_3" and so on.
#pragma once

#include <set>
#include <string>

#include "kernel/Kernel3D.h"

namespace orv {
class TMaterial;
class TTriangleList;
} // namespace orv

namespace orv::quelvin {

class TVRMLExporter {
public:
  // Nothing is written until ExportScene; the scene file is then replaced as
  // a whole (a failure raises EFCreateError and keeps an older file).
  explicit TVRMLExporter(std::string fileName);

  // Objects of exactly this class are written without their content.
  void IgnoreClass(T3DObjectClass cls) { FIgnoredClasses.insert(cls); }

  // The whole model of the designer.
  void ExportScene(TDesigner3D* ds);

  // The node name of an object name after transliteration and repair
  // (without the numbering of repeated names).
  static std::string SafeName(const std::string& name);
  // A real as "%.15g" writes it in the C locale.
  static std::string FormatNumber(double value);
  // The file name with everything but letters, digits and "-._~"
  // percent-encoded byte by byte.
  static std::string EncodeUrlName(const std::string& fileName);
  // "<scene path without extension>_Textures".
  static std::string TextureFolder(const std::string& sceneFile);
  // The file the built-in picture is written to when a textured material
  // has no readable picture and the renderer no default one.
  static constexpr const char* BuiltInTextureName = "DefTexture.bmp";

private:
  void Line(const std::string& indent, const std::string& text);
  void WriteObject(const TObject3D* obj, const std::string& indent);
  void WriteMesh(const TTriMesh* mesh, const std::string& indent);
  void WriteShape(const TMaterial* material, const std::vector<const TTriangleList*>& lists, const std::string& indent);
  void WriteTexture(const TMaterial* material, const std::string& indent);
  std::string UniqueName(const std::string& name);

  std::string FFileName;
  std::string FText;
  std::set<T3DObjectClass> FIgnoredClasses;
  std::set<std::string> FUsedNames;
};

} // namespace orv::quelvin
