// Kernel3D: materials and the material list of a designer (the light list
// is in Kernel3D.Lights.h).
//
// A material says how a surface looks: a diffuse colour, or a texture image
// laid over the surface with an offset, a size, a rotation and tiling, plus
// the transparency, reflection, shininess and brightness values of the
// renderers. Every designer owns one material list, a dictionary of
// materials by name (exact, case-sensitive); meshes and triangle lists hold
// plain references into it.
//
// The tagged material file ("Materials"):
//   WriteString "Materials", WriteInteger version (2), WriteInteger count,
//   then per material WriteString name, WriteBegin, the record, WriteEnd.
// The record: WriteBool ColorUse; WriteInteger DiffuseColor; WriteString
// Path; WriteDouble AmbientLight, TransparentValue, MirrorValue,
// ShinessValue, BrightValue; WriteBool Retry, Stretch; WriteDouble TexDX,
// TexDY, TexSX, TexDY (the first version's fourth texture value repeats the
// vertical offset), Angle; from version 2 on WriteDouble TexSY. Readers of
// the first version pass over the appended value, since every record is
// skipped up to its end marker.
//
// Keys of the XBS and XML forms (AmbientLight is in neither): "UseColor",
// "Color", "Transparency", "Reflection", "Shiness", "Brightness",
// "Texture", "TexRetry", "TexStretch", "TexDx", "TexDy", "TexSx", "TexSy",
// "Angle".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "kernel/Kernel3D.Types.h"

namespace orv {

class TExStream;
class TXBSNode;

// The base of the renderer's texture objects. The sound properties are for
// video textures; still images keep the base values.
class TCustomTexture {
public:
  TCustomTexture() = default;
  virtual ~TCustomTexture() = default;
  TCustomTexture(const TCustomTexture&) = delete;
  TCustomTexture& operator=(const TCustomTexture&) = delete;

  virtual int32_t GetVolume() const { return -1; }
  virtual void SetVolume(int32_t value) {}
  virtual int32_t GetBalance() const { return 2147483647; }
  virtual void SetBalance(int32_t value) {}
  int32_t Volume() const { return GetVolume(); }
  int32_t Balance() const { return GetBalance(); }
};

// How a surface looks; identified by its name. The cached texture belongs to
// the current Path, Retry and ColorUse: changing any of them frees it, and
// the renderer loads a new one the next time the material is set.
class TMaterial {
public:
  // Default green colour of a new material.
  static constexpr TColor DefaultColor = 65280;
  // Default size of one texture image on the surface, in model units.
  static constexpr float DefaultTexSize = 1000;

  explicit TMaterial(std::string name);
  ~TMaterial();
  TMaterial(const TMaterial&) = delete;
  TMaterial& operator=(const TMaterial&) = delete;

  // The defaults of a new material; frees a cached texture.
  void SetDefaults();
  // Everything except the name and the cached texture.
  void Assign(const TMaterial* src);

  // The tagged record (see the top of this file); fileVersion is the version
  // of the material file being read.
  void SaveTo(TExStream& stream) const;
  void LoadFrom(TExStream& stream, int32_t fileVersion);
  void SaveToXBS(TXBSNode* node) const;
  void LoadFromXBS(const TXBSNode* node);
  void SaveToXml(TXmlNode node) const;
  void LoadFromXml(TXmlNode node);

  const std::string& MaterialName() const { return FName; }
  TColor DiffuseColor() const { return FDiffuseColor; }
  void SetDiffuseColor(TColor value) { FDiffuseColor = value; }
  bool ColorUse() const { return FColorUse; }
  void SetColorUse(bool value);
  const std::string& Path() const { return FPath; }
  void SetPath(const std::string& value);
  float AmbientLight() const { return FAmbientLight; }
  void SetAmbientLight(float value) { FAmbientLight = value; }
  float MirrorValue() const { return FMirror; }
  void SetMirrorValue(float value) { FMirror = value; }
  float TransparentValue() const { return FTransparent; }
  void SetTransparentValue(float value) { FTransparent = value; }
  float ShinessValue() const { return FShiness; }
  void SetShinessValue(float value) { FShiness = value; }
  float BrightValue() const { return FBright; }
  void SetBrightValue(float value) { FBright = value; }
  float TexDX() const { return FTexDX; }
  void SetTexDX(float value) { FTexDX = value; }
  float TexDY() const { return FTexDY; }
  void SetTexDY(float value) { FTexDY = value; }
  float TexSX() const { return FTexSX; }
  void SetTexSX(float value) { FTexSX = value; }
  float TexSY() const { return FTexSY; }
  void SetTexSY(float value) { FTexSY = value; }
  // Texture rotation in degrees.
  float Angle() const { return FAngle; }
  void SetAngle(float value) { FAngle = value; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value) { FStretch = value; }
  bool Retry() const { return FRetry; }
  void SetRetry(bool value);
  // The texture the renderer loaded for this material; nil until then.
  TCustomTexture* TextureObject() const { return FTexture.get(); }
  void SetTextureObject(std::unique_ptr<TCustomTexture> value) { FTexture = std::move(value); }

private:
  std::string FName;
  TColor FDiffuseColor = DefaultColor;
  bool FColorUse = false;
  std::string FPath;
  float FAmbientLight = 0.5f;
  float FMirror = 0;
  float FTransparent = 0;
  float FShiness = 0;
  float FBright = 0;
  float FTexDX = 0;
  float FTexDY = 0;
  float FTexSX = DefaultTexSize;
  float FTexSY = DefaultTexSize;
  float FAngle = 0;
  bool FStretch = false;
  bool FRetry = false;
  std::unique_ptr<TCustomTexture> FTexture;
};

// Called with a newly created material.
using TMaterialEvent = std::function<void(TMaterial* material)>;

// The designer's materials by name (exact, case-sensitive); owns them.
// The lists are written in the dictionary's order, which callers must not
// rely on.
class TMaterialList {
public:
  // Signature and version of the tagged material file.
  static constexpr const char* FileSignature = "Materials";
  static constexpr int32_t FileVersion = 2;

  explicit TMaterialList(TRenderer* render) : FRender(render) {}
  TMaterialList(const TMaterialList&) = delete;
  TMaterialList& operator=(const TMaterialList&) = delete;

  TRenderer* Render() const { return FRender; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // The materials in the list's order.
  std::vector<TMaterial*> Materials() const;
  // The material of that name; nil when missing.
  TMaterial* Find(const std::string& name) const;
  // The material of that name, created with default properties when missing
  // (then OnAdd is called, unless an update bracket is open); an empty name
  // stands for "Noname".
  TMaterial* AddMaterial(const std::string& name);
  // AddMaterial of the same name, then Assign.
  TMaterial* AddCopy(const TMaterial* mt);
  // Inside an update bracket: every material of the list is assigned to the
  // material of the same name here (created when missing, without OnAdd).
  void AddList(const TMaterialList& list);
  bool MaterialExists(const std::string& name) const { return FItems.count(name) != 0; }
  // Frees the material of the list (its pointer dangles afterwards): only
  // for a material no object and no renderer uses. False when mt is not
  // one of the list's.
  bool Remove(const TMaterial* mt);
  // Calls OnAdd with the material whatever the bracket.
  void NotifyOnAdd(TMaterial* mt);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() { --FUpdateCount; }
  int32_t UpdateCount() const { return FUpdateCount; }

  // The tagged material file. A wrong signature raises ERWError "Wrong file
  // signature"; materials read before an error stay.
  void SaveToStream(TExStream& stream) const;
  void LoadFromStream(TExStream& stream);
  // False when the file could not be written; the old file is then kept.
  bool SaveToFile(const std::string& fileName) const;
  // False when the file cannot be opened or its data is damaged.
  bool LoadFromFile(const std::string& fileName);
  // XML file: root "Materials", "Version" 1, "List" with one "Material" per
  // material ("Name" and the material's keys), defaults left out.
  bool SaveToFileXml(const std::string& fileName) const;
  // False when the file cannot be read or is not XML.
  bool LoadFromFileXml(const std::string& fileName);
  // A child "Material" per material; with a filter only the materials the
  // filter object uses.
  void SaveToXBS(TXBSNode* node, const TObject3D* filter) const;
  void LoadFromXBS(const TXBSNode* node);

  const std::string& TexPath() const { return FTexPath; }
  void SetTexPath(const std::string& value) { FTexPath = value; }
  const std::string& DefaultTextureFileName() const { return FDefaultTextureFileName; }
  void SetDefaultTextureFileName(const std::string& value) { FDefaultTextureFileName = value; }
  const TMaterialEvent& OnAdd() const { return FOnAdd; }
  void SetOnAdd(TMaterialEvent handler) { FOnAdd = std::move(handler); }

private:
  TMaterial* Add(const std::string& name, bool& created);

  TRenderer* FRender;
  std::map<std::string, std::unique_ptr<TMaterial>> FItems;
  std::string FTexPath;
  std::string FDefaultTextureFileName;
  TMaterialEvent FOnAdd;
  int32_t FUpdateCount = 0;
};

} // namespace orv
