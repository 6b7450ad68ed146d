/*
 * Keeps the surface settings of materials and a list of them by name, and moves both to and from a
 * binary stream, XBS nodes and XML. The list owns its materials and finds or creates them through
 * AddMaterial, so every load merges into what is already there: a known name keeps its object and
 * has its settings overwritten. Each format has a save and load pair in TMaterial that must agree
 * on order or on names and defaults, while TMaterialList adds the names and the surrounding
 * structure. Changes of path, colour use or retry go through setters, which drop the cached
 * texture.
 */
#include "kernel/Kernel3D.Materials.h"

#include <cmath>

#include "formats/StreamWrapper.h"
#include "formats/XBSFormat.h"
#include "kernel/Kernel3D.Object.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {
// Texture sizes are written in XBS only when they differ from the default
// by more than this.
constexpr double TexSizeTolerance = 1e-12;
// Significant digits of the floats of the XML material file.
constexpr int XmlFloatDigits = 6;
// Version written under the root of the XML material file.
constexpr int32_t XmlFileVersion = 1;
} // namespace

// ---------------------------------------------------------------------------
// TMaterial

TMaterial::TMaterial(std::string name) : FName(std::move(name)) {
  SetDefaults();
}

TMaterial::~TMaterial() = default;

void TMaterial::SetDefaults() {
  FDiffuseColor = DefaultColor;
  // Colour use, path and retry are reset through their setters, so a texture cached for the old
  // settings is dropped as well.
  SetColorUse(false);
  SetPath("");
  FAmbientLight = 0.5f;
  FMirror = 0;
  FTransparent = 0;
  FShiness = 0;
  FBright = 0;
  FTexDX = 0;
  FTexDY = 0;
  FTexSX = DefaultTexSize;
  FTexSY = DefaultTexSize;
  FAngle = 0;
  FStretch = false;
  SetRetry(false);
}

// The texture is dropped only on a real change; assigning the same value again keeps the cache.
// SetPath and SetRetry follow the same rule.
void TMaterial::SetColorUse(bool value) {
  if (value == FColorUse) return;
  FColorUse = value;
  FTexture.reset();
}

void TMaterial::SetPath(const std::string& value) {
  if (value == FPath) return;
  FPath = value;
  FTexture.reset();
}

void TMaterial::SetRetry(bool value) {
  if (value == FRetry) return;
  FRetry = value;
  FTexture.reset();
}

// Copies the settings but not the name, which for a material in a list is also its key there. The
// cached texture is not copied either: this material's own one survives if path, colour use and
// retry are all equal in both, and is dropped otherwise.
void TMaterial::Assign(const TMaterial* src) {
  if (!src || src == this) return;
  FStretch = src->FStretch;
  SetRetry(src->FRetry);
  FDiffuseColor = src->FDiffuseColor;
  FAmbientLight = src->FAmbientLight;
  FBright = src->FBright;
  FShiness = src->FShiness;
  FMirror = src->FMirror;
  FTransparent = src->FTransparent;
  SetPath(src->FPath);
  FAngle = src->FAngle;
  FTexDX = src->FTexDX;
  FTexDY = src->FTexDY;
  FTexSX = src->FTexSX;
  FTexSY = src->FTexSY;
  SetColorUse(src->FColorUse);
}

// The record has no field names, so the order of the writes is the format, and LoadFrom must read
// the same types in the same order. The float fields are widened to double here and narrowed again
// on reading.
void TMaterial::SaveTo(TExStream& stream) const {
  stream.WriteBool(FColorUse);
  stream.WriteInteger(static_cast<int32_t>(FDiffuseColor));
  stream.WriteString(FPath);
  stream.WriteDouble(FAmbientLight);
  stream.WriteDouble(FTransparent);
  stream.WriteDouble(FMirror);
  stream.WriteDouble(FShiness);
  stream.WriteDouble(FBright);
  stream.WriteBool(FRetry);
  stream.WriteBool(FStretch);
  stream.WriteDouble(FTexDX);
  stream.WriteDouble(FTexDY);
  stream.WriteDouble(FTexSX);
  // The first version of the record repeats the vertical offset here; it is
  // kept for the readers of that version.
  stream.WriteDouble(FTexDY);
  stream.WriteDouble(FAngle);
  // Stays last, because a version 1 record ends before it and LoadFrom reads it only from version
  // 2 on.
  stream.WriteDouble(FTexSY);
}

void TMaterial::LoadFrom(TExStream& stream, int32_t fileVersion) {
  SetColorUse(stream.ReadBool());
  FDiffuseColor = static_cast<TColor>(stream.ReadInteger());
  SetPath(stream.ReadString());
  FAmbientLight = static_cast<float>(stream.ReadDouble());
  FTransparent = static_cast<float>(stream.ReadDouble());
  FMirror = static_cast<float>(stream.ReadDouble());
  FShiness = static_cast<float>(stream.ReadDouble());
  FBright = static_cast<float>(stream.ReadDouble());
  SetRetry(stream.ReadBool());
  FStretch = stream.ReadBool();
  FTexDX = static_cast<float>(stream.ReadDouble());
  FTexDY = static_cast<float>(stream.ReadDouble());
  FTexSX = static_cast<float>(stream.ReadDouble());
  // Reads the repeated vertical offset into the same field. The value must be consumed even though
  // it is already known, or the angle and the vertical size would be read from the wrong place.
  FTexDY = static_cast<float>(stream.ReadDouble());
  FAngle = static_cast<float>(stream.ReadDouble());
  // For a version 1 record FTexSY keeps the value it had, which is DefaultTexSize for a newly
  // created material.
  if (fileVersion >= 2) FTexSY = static_cast<float>(stream.ReadDouble());
}

void TMaterial::SaveToXBS(TXBSNode* node) const {
  node->WriteBool("UseColor", FColorUse);
  node->WriteInteger("Color", static_cast<int32_t>(FDiffuseColor));
  node->WriteFloat("Transparency", FTransparent);
  node->WriteFloat("Reflection", FMirror);
  node->WriteFloat("Shiness", FShiness);
  node->WriteFloat("Brightness", FBright);
  node->WriteString("Texture", FPath);
  node->WriteBool("TexRetry", FRetry);
  node->WriteBool("TexStretch", FStretch);
  node->WriteFloat("TexDx", FTexDX);
  node->WriteFloat("TexDy", FTexDY);
  // A size left out here comes back as DefaultTexSize, the fallback LoadFromXBS passes for both
  // sizes, so the two methods have to use the same constant.
  if (std::fabs(FTexSX - DefaultTexSize) > TexSizeTolerance) node->WriteFloat("TexSx", FTexSX);
  if (std::fabs(FTexSY - DefaultTexSize) > TexSizeTolerance) node->WriteFloat("TexSy", FTexSY);
  node->WriteFloat("Angle", FAngle);
}

// Every setting is assigned, from the node or from its fallback, so nothing of the material's
// earlier state remains. The fallback colour is 0, not the DefaultColor of SetDefaults.
void TMaterial::LoadFromXBS(const TXBSNode* node) {
  SetColorUse(node->ReadBool("UseColor", false));
  FDiffuseColor = static_cast<TColor>(node->ReadInteger("Color", 0));
  FTransparent = static_cast<float>(node->ReadFloat("Transparency", 0));
  FMirror = static_cast<float>(node->ReadFloat("Reflection", 0));
  FShiness = static_cast<float>(node->ReadFloat("Shiness", 0));
  FBright = static_cast<float>(node->ReadFloat("Brightness", 0));
  SetPath(node->ReadString("Texture", ""));
  SetRetry(node->ReadBool("TexRetry", false));
  FStretch = node->ReadBool("TexStretch", false);
  FTexDX = static_cast<float>(node->ReadFloat("TexDx", 0));
  FTexDY = static_cast<float>(node->ReadFloat("TexDy", 0));
  FTexSX = static_cast<float>(node->ReadFloat("TexSx", DefaultTexSize));
  FTexSY = static_cast<float>(node->ReadFloat("TexSy", DefaultTexSize));
  FAngle = static_cast<float>(node->ReadFloat("Angle", 0));
}

// The last argument is the value's default. SaveToFileXml turns off the writing of defaults, so
// such a value is left out of the file and LoadFromXml must supply the same one: a colour of 0 is
// omitted and read back as 0.
void TMaterial::SaveToXml(TXmlNode node) const {
  node.WriteBool("UseColor", FColorUse, false);
  node.WriteInteger("Color", static_cast<int32_t>(FDiffuseColor), 0);
  node.WriteFloat("Transparency", FTransparent, 0);
  node.WriteFloat("Reflection", FMirror, 0);
  node.WriteFloat("Shiness", FShiness, 0);
  node.WriteFloat("Brightness", FBright, 0);
  node.WriteString("Texture", FPath, "");
  node.WriteBool("TexRetry", FRetry, false);
  node.WriteBool("TexStretch", FStretch, false);
  node.WriteFloat("TexDx", FTexDX, 0);
  node.WriteFloat("TexDy", FTexDY, 0);
  node.WriteFloat("TexSx", FTexSX, DefaultTexSize);
  node.WriteFloat("TexSy", FTexSY, DefaultTexSize);
  node.WriteFloat("Angle", FAngle, 0);
}

void TMaterial::LoadFromXml(TXmlNode node) {
  SetColorUse(node.ReadBool("UseColor", false));
  FDiffuseColor = static_cast<TColor>(node.ReadInteger("Color", 0));
  FTransparent = static_cast<float>(node.ReadFloat("Transparency", 0));
  FMirror = static_cast<float>(node.ReadFloat("Reflection", 0));
  FShiness = static_cast<float>(node.ReadFloat("Shiness", 0));
  FBright = static_cast<float>(node.ReadFloat("Brightness", 0));
  // Through the property, so that a texture cached for another path goes.
  SetPath(node.ReadString("Texture", ""));
  SetRetry(node.ReadBool("TexRetry", false));
  FStretch = node.ReadBool("TexStretch", false);
  FTexDX = static_cast<float>(node.ReadFloat("TexDx", 0));
  FTexDY = static_cast<float>(node.ReadFloat("TexDy", 0));
  FTexSX = static_cast<float>(node.ReadFloat("TexSx", DefaultTexSize));
  FTexSY = static_cast<float>(node.ReadFloat("TexSy", DefaultTexSize));
  FAngle = static_cast<float>(node.ReadFloat("Angle", 0));
}

// ---------------------------------------------------------------------------
// TMaterialList

namespace {
// An update bracket of a material list that always closes.
class TMaterialsUpdate {
public:
  // While the bracket is open AddMaterial does not call FOnAdd for single materials. Closing it in
  // the destructor also covers early returns and exceptions, as in LoadFromFileXml.
  explicit TMaterialsUpdate(TMaterialList& list) : FList(list) { FList.BeginUpdate(); }
  ~TMaterialsUpdate() { FList.EndUpdate(); }
  TMaterialsUpdate(const TMaterialsUpdate&) = delete;
  TMaterialsUpdate& operator=(const TMaterialsUpdate&) = delete;

private:
  TMaterialList& FList;
};
} // namespace

// The pointers remain owned by the list; each is valid until its material is removed or the list
// is destroyed.
std::vector<TMaterial*> TMaterialList::Materials() const {
  std::vector<TMaterial*> result;
  result.reserve(FItems.size());
  for (const auto& [name, mt] : FItems)
    result.push_back(mt.get());
  return result;
}

TMaterial* TMaterialList::Find(const std::string& name) const {
  const auto it = FItems.find(name);
  return it == FItems.end() ? nullptr : it->second.get();
}

TMaterial* TMaterialList::Add(const std::string& name, bool& created) {
  // All nameless materials share one key: adding "" twice creates "Noname" once and returns the
  // same object the second time.
  const std::string key = name.empty() ? "Noname" : name;
  // Indexing inserts an empty slot for an unknown name, so an empty slot is what tells a new
  // material from an existing one.
  auto& slot = FItems[key];
  created = !slot;
  if (created) slot = std::make_unique<TMaterial>(key);
  return slot.get();
}

TMaterial* TMaterialList::AddMaterial(const std::string& name) {
  bool created = false;
  TMaterial* mt = Add(name, created);
  // The handler runs before the caller fills the material in: during AddCopy it sees a new
  // material that still has its default settings.
  if (created && FUpdateCount == 0 && FOnAdd) FOnAdd(mt);
  return mt;
}

// Compares addresses, not names, so a copy with the same name is not taken for the material.
// Erasing the entry destroys the material, and mt must not be used after a true result.
bool TMaterialList::Remove(const TMaterial* mt) {
  for (auto it = FItems.begin(); it != FItems.end(); ++it)
    if (it->second.get() == mt) {
      FItems.erase(it);
      return true;
    }
  return false;
}

// When the name is already in the list, that material takes over the settings of mt and keeps its
// address, so pointers held to it stay valid.
TMaterial* TMaterialList::AddCopy(const TMaterial* mt) {
  TMaterial* copy = AddMaterial(mt->MaterialName());
  copy->Assign(mt);
  return copy;
}

void TMaterialList::AddList(const TMaterialList& list) {
  if (&list == this) return;
  // Held for the whole merge, so that FOnAdd is not called for each material in turn.
  TMaterialsUpdate update(*this);
  for (const auto& [name, mt] : list.FItems)
    AddMaterial(name)->Assign(mt.get());
}

void TMaterialList::NotifyOnAdd(TMaterial* mt) {
  if (FOnAdd) FOnAdd(mt);
}

void TMaterialList::SaveToStream(TExStream& stream) const {
  stream.WriteString(FileSignature);
  stream.WriteInteger(FileVersion);
  stream.WriteInteger(Count());
  for (const auto& [name, mt] : FItems) {
    stream.WriteString(name);
    // The name stands before the bracketed record, because LoadFromStream needs it to find or
    // create the material before reading the settings.
    stream.WriteBegin();
    mt->SaveTo(stream);
    stream.WriteEnd();
  }
}

// Does not empty the list first, and materials read before an exception stay in it. A count of
// zero or less reads nothing.
void TMaterialList::LoadFromStream(TExStream& stream) {
  if (stream.ReadString() != FileSignature) throw ERWError("Wrong file signature");
  const int32_t version = stream.ReadInteger();
  const int32_t count = stream.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = stream.ReadString();
    stream.ReadBegin();
    AddMaterial(name)->LoadFrom(stream, version);
    // Passes over whatever LoadFrom left unread in the record, so that the next name is read from
    // the right place even when a record is longer than this code knows.
    stream.SkipUpToTheEnd();
  }
}

bool TMaterialList::SaveToFile(const std::string& fileName) const {
  // Only stream errors become a false result; other exceptions reach the caller.
  try {
    WriteFileAtomically(fileName, [this](TStream& file) {
      TExStream stream(&file);
      SaveToStream(stream);
      // Output still held by the wrapper has to reach the file before the callback returns, since
      // the wrapper ends with it.
      stream.FlushPending();
    });
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

bool TMaterialList::LoadFromFile(const std::string& fileName) {
  try {
    TExFileStream stream(fileName, fmOpenRead);
    LoadFromStream(stream);
    return true;
  } catch (const EStreamError&) {
    // False covers a file that cannot be read as well as, below, one with a wrong signature.
    return false;
  } catch (const ERWError&) {
    return false;
  }
}

bool TMaterialList::SaveToFileXml(const std::string& fileName) const {
  TNativeXml doc("Materials");
  doc.SetWriteOnDefault(false);
  // XML therefore rounds what the other formats keep: 0.1234567 is written as 0.123457.
  doc.SetFloatSignificantDigits(XmlFloatDigits);
  doc.SetXmlFormat(TXmlFormat::xfCompact);
  TXmlNode root = doc.Root();
  root.WriteInteger("Version", XmlFileVersion, 0);
  TXmlNode list = root.NodeNew("List");
  for (const auto& [name, mt] : FItems) {
    TXmlNode node = list.NodeNew("Material");
    node.WriteString("Name", name, "");
    mt->SaveToXml(node);
  }
  // Nothing is caught here, so an error while saving reaches the caller as an exception, unlike in
  // SaveToFile.
  doc.SaveToFile(fileName);
  return true;
}

bool TMaterialList::LoadFromFileXml(const std::string& fileName) {
  TMaterialsUpdate update(*this);
  TNativeXml doc;
  try {
    doc.LoadFromFile(fileName);
  } catch (const EStreamError&) {
    return false;
  } catch (const EXmlError&) {
    return false;
  }
  // A document without a "List" node adds nothing and still counts as loaded. Entries without a
  // name all land on "Noname", where the last one read wins.
  if (TXmlNode list = doc.Root().NodeByName("List"))
    for (TXmlNode child : list.Children())
      AddMaterial(child.ReadString("Name", ""))->LoadFromXml(child);
  return true;
}

void TMaterialList::SaveToXBS(TXBSNode* node, const TObject3D* filter) const {
  for (const auto& [name, mt] : FItems) {
    // With a filter, only the materials that this object reports as used are written; without one,
    // all are.
    if (filter && !filter->IsMaterialUse(mt.get())) continue;
    TXBSNode* child = node->NodeNew("Material");
    child->WriteString("Name", name);
    mt->SaveToXBS(child);
  }
}

void TMaterialList::LoadFromXBS(const TXBSNode* node) {
  if (!node) return;
  TMaterialsUpdate update(*this);
  // Takes every child node as a material without checking the node's name, so the node passed in
  // should hold nothing but materials.
  for (int32_t i = 0; i < node->Count(); ++i) {
    const TXBSNode* child = node->Nodes(i);
    AddMaterial(child->ReadString("Name"))->LoadFromXBS(child);
  }
}

} // namespace orv
