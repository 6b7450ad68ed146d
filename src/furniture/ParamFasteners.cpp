/*
 * Turns fastener templates into finished fasteners and keeps those templates in named groups that
 * can be loaded and saved. MakeFastener drives the build: it creates the target, lets the kind's
 * Build add holes and bodies through shared pointers that are set only for that time, then meshes
 * the result. A group holds templates of one kind and stores that kind once for all of them, while
 * the database holds the groups and falls back to a standard set when its data cannot be read.
 * After such a failure the old file is moved aside before a save may replace it.
 */
#include "furniture/ParamFasteners.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/StreamWrapper.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Mesh.h"
#include "platform/Classes.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

constexpr double HalfPi = std::numbers::pi / 2;

std::string Lower(const std::string& text) {
  return AnsiLowerCase(text);
}

// The integer of an attribute; 0 when it is missing or no integer.
int32_t IntAttribute(TXmlNode node, const std::string& name) {
  const std::string text = node.AttributeByName(name);
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old value would look like a failure.
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The empty text needs its own test because strtol also stops at the end of it. The range test
  // matters where long is wider than 32 bits. "12a" gives 0, not 12.
  if (text.empty() || *end != 0 || errno != 0 || value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<int32_t>(value);
}

// A stored kind: pftNone for values that are no kind (unknown to this
// version, or damaged).
TParamFastType FastTypeOf(int32_t value) {
  // Relies on pftHinge180 being the highest kind. A kind added after it needs this bound moved and
  // a case in CreateNew.
  return value > pftNone && value <= pftHinge180 ? static_cast<TParamFastType>(value) : pftNone;
}

} // namespace

// ---- TParamFastener ----

TParamFastener::TParamFastener() : FInterfacialAngle(HalfPi), FDefaultMaterial(TranslateStr("Сталь")) {}

TParamFastener::~TParamFastener() = default;

void TParamFastener::DeclareProperties(TXmlProperties& props) const {
  TXBSObject::DeclareProperties(props);
  props.Field<TParamFastener>("Name", &TParamFastener::FName);
  props.Field<TParamFastener>("Elements", &TParamFastener::FElements);
  // Published by hand as an integer, with the colour converted through int32_t both ways. The XML
  // methods loop over float properties only, so they read and write the colour separately.
  TXmlProperty color;
  color.Name = "Color";
  color.Kind = TXmlPropKind::pkInteger;
  color.Default = TXmlValue(int64_t(static_cast<int32_t>(clNone)));
  color.Get = [](const TXmlObject& o) {
    return TXmlValue(int64_t(static_cast<int32_t>(static_cast<const TParamFastener&>(o).FColor)));
  };
  color.Set = [](TXmlObject& o, const TXmlValue& v) {
    static_cast<TParamFastener&>(o).FColor = static_cast<TColor>(static_cast<int32_t>(std::get<int64_t>(v)));
  };
  props.Add(std::move(color));
  props.Field<TParamFastener>("Path", &TParamFastener::FPath);
}

// Throws for pftNone, and so for every stored number that FastTypeOf rejects. Callers get either
// an object of the right class or an exception, never null.
std::unique_ptr<TParamFastener> TParamFastener::CreateNew(TParamFastType type) {
  switch (type) {
  case pftScrew: return std::make_unique<TScrewFastener>();
  case pftMiniFix: return std::make_unique<TMiniFixFastener>();
  case pftPin: return std::make_unique<TPinFastener>();
  case pftHinge: return std::make_unique<THingeFastener>();
  case pftHole: return std::make_unique<THoleFastener>();
  case pftBlindHole: return std::make_unique<TBlindHoleFastener>();
  case pftLCorner: return std::make_unique<TLCornerFastener>();
  case pftShelfPin: return std::make_unique<TShelfPinFastener>();
  case pftDblMiniFix: return std::make_unique<TDoubleMiniFixFastener>();
  case pftKnobHandle: return std::make_unique<TKnobHandle>();
  case pftCabHandle: return std::make_unique<TCabinetHandle>();
  case pftHinge180: return std::make_unique<THinge180Fastener>();
  case pftNone: break;
  }
  throw E3DError("Invalid param fastener type");
}

std::unique_ptr<TParamFastener> TParamFastener::CreateFromNode(const TXBSNode* node) {
  if (!node) return nullptr;
  std::unique_ptr<TParamFastener> fast = CreateNew(FastTypeOf(node->ReadInteger("Class", 0)));
  fast->LoadFrom(node);
  return fast;
}

std::unique_ptr<TParamFastener> TParamFastener::CreateFromNodeXML(TXmlNode node) {
  if (!node) return nullptr;
  std::unique_ptr<TParamFastener> fast = CreateNew(FastTypeOf(IntAttribute(node, "Class")));
  fast->LoadFromXML(node);
  return fast;
}

// Writes the kind in front of the data so that CreateFromNode can pick the class. The enum value
// itself is stored, so existing kinds must keep their numbers.
void TParamFastener::SaveToNode(TXBSNode* node) const {
  node->WriteInteger("Class", FType);
  SaveTo(node);
}

// Compares the stored form, so kind, name and every saved size must match exactly, with no
// tolerance. Two null pointers count as equal.
bool TParamFastener::FastenerEqual(const TParamFastener* fast1, const TParamFastener* fast2) {
  if (!fast1 || !fast2) return fast1 == fast2;
  TXBSDoc doc1, doc2;
  fast1->SaveToNode(&doc1);
  fast2->SaveToNode(&doc2);
  return doc1.DataString() == doc2.DataString();
}

std::unique_ptr<TParamFastener> TParamFastener::MakeCopy() const {
  std::unique_ptr<TParamFastener> copy = CreateNew(FType);
  copy->Assign(*this);
  return copy;
}

void TParamFastener::SaveAdvParams(TXBSNode*) const {}

void TParamFastener::LoadAdvParams(const TXBSNode*) {}

// A default box that kinds call first and then adjust in the dimensions they know.
void TParamFastener::SetLimitsSize(TModelLimits* limits) const {
  limits->SetLimitSize({50, 50, 50});
}

void TParamFastener::SaveToXML(TXmlNode node) const {
  node.WriteString("Name", FName, "");
  node.WriteColor("Color", FColor, clNone);
  node.WriteString("Path", FPath, "");
  for (const TXmlProperty& p : Properties().Items())
    if (p.Kind == TXmlPropKind::pkFloat && p.Get) node.WriteFloat(p.Name, std::get<double>(p.Get(*this)), 0);
}

void TParamFastener::LoadFromXML(TXmlNode node) {
  FName = node.ReadString("Name", "");
  FColor = node.ReadColor("Color", clNone);
  FPath = node.ReadString("Path", "");
  // Every float size is assigned, with 0 for an absent one, so nothing remains from what the
  // object held before.
  for (const TXmlProperty& p : Properties().Items())
    if (p.Kind == TXmlPropKind::pkFloat && p.Set) p.Set(*this, TXmlValue(node.ReadFloat(p.Name, 0)));
}

// Sets what all kinds share. Overrides call it first and then replace the datum mode or the offset
// where they need to; called last, it would undo their values.
void TParamFastener::Build(TFastener* fast) {
  fast->SetName(FName);
  fast->SetColor(FColor);
  fast->SetDatumMode(FDatumMode);
  fast->SetParamType(FType);
  fast->SetParamOffset(FThickness1);
  if (FElements.empty()) return;
  TXBSNode* elements = fast->GetParams()->FindOrCreate("Elements");
  size_t start = 0;
  for (;;) {
    // The list is separated by vertical tabs: "A\vB" gives two nodes, and a trailing separator
    // gives an empty last one. At the last piece npos is passed as the length and takes the rest
    // of the text.
    const size_t tab = FElements.find('\v', start);
    elements->NodeNew()->SetAsString(FElements.substr(start, tab == std::string::npos ? tab : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
}

// Works only while MakeFastener runs, since FFast is null otherwise. Returns null for a hole
// without a usable diameter or depth, so callers can pass optional sizes unchecked but must test
// the result before using it.
THole* TParamFastener::AddHole(const TVector3d& dir, THoleDrillMode drillMode, double x, double y, double z,
                               double diameter, double depth) {
  // A negative depth asks for a through hole. This has to come before the size test below, which
  // would drop it.
  if (depth < -0.001 && drillMode != hdmThrough) {
    depth = FDefaultThroughDepth;
    drillMode = hdmThrough;
  }
  if (diameter <= 0.001 || depth <= 0.001) return nullptr;
  THole* hole = FFast->AddHole();
  hole->SetPosition({x, y, z});
  hole->SetDirection(dir);
  hole->SetRadius(diameter / 2);
  hole->SetDepth(depth);
  hole->SetDrillMode(drillMode);
  return hole;
}

THole* TParamFastener::AddRotatedHole(const TVector3d& dir, THoleDrillMode drillMode, double x, double y, double z,
                                      double diameter, double depth) {
  // Records where the rotated holes begin, once per fastener. Even if AddHole then drops this
  // hole, the index is right for the next one.
  if (FFast->FirstRotHole() < 0) FFast->SetFirstRotatedHole(FFast->HoleCount());
  THole* hole = AddHole(dir, drillMode, x, y, z, diameter, depth);
  // Holes are laid out for panels at a right angle, so only the difference is applied: 90 degrees
  // turns nothing, 120 degrees turns the hole by 30.
  if (hole) hole->Transform(CreateRotationMatrixZ(FInterfacialAngle - HalfPi));
  return hole;
}

void TParamFastener::AddBody(TTriMesh* mesh) {
  // Only a body without a material gets the default, so a kind can choose its own in Build.
  if (mesh->MaterialName().empty()) mesh->SetMaterialName(FDefaultMaterial);
  if (mesh->TriCount() == 0) mesh->Build();
  FFast->AssignTriangles(mesh, true);
}

std::unique_ptr<TFastener> TParamFastener::MakeFastener(TDesigner3D* ds) {
  std::unique_ptr<TFastener> fast = TFastener::Create(ds);
  std::unique_ptr<T3DObjectList> bodies = T3DObjectList::CreateTemp(ds);
  // Clears the shared pointers on every way out, exceptions included. Being declared after the
  // fastener and the body list, it is destroyed before them, so the pointers never outlive what
  // they point to.
  struct TScope {
    TParamFastener* Self;
    ~TScope() {
      Self->FFast = nullptr;
      Self->FBodyList = nullptr;
    }
  } scope{this};
  FFast = fast.get();
  FBodyList = bodies.get();
  fast->SetRotationAngle(FInterfacialAngle);
  fast->Build();
  // The kind's own Build fills the holes and the body list, so the loop over the bodies and
  // MakeFromHoles must follow it.
  Build(fast.get());
  for (TObject3D* obj : bodies->ObjList())
    if (obj->IsMesh()) AddBody(static_cast<TTriMesh*>(obj));
  fast->MakeFromHoles();
  if (TXBSNode* params = fast->AdvParamData()) {
    SaveAdvParams(params);
  } else {
    // The parameters are collected in a temporary document first, so a kind that writes none
    // leaves the fastener without such data.
    TXBSDoc doc("ParData");
    SaveAdvParams(&doc);
    if (doc.Count() > 0) fast->SetAdvParamData(&doc);
  }
  return fast;
}

// Takes the datum mode, offset and extra parameters over from a fastener made earlier and builds
// again with them. This changes the template itself. If the original has no extra parameters,
// those of the template stay as they are.
std::unique_ptr<TFastener> TParamFastener::MakeFastener(const TFastener* original, TDesigner3D* ds) {
  FDatumMode = original->DatumMode();
  FThickness1 = original->ParamOffset();
  if (const TXBSNode* params = original->AdvParamData()) LoadAdvParams(params);
  return MakeFastener(ds);
}

// ---- TParamFastGroup ----

TParamFastGroup::TParamFastGroup(TParamFastType type, const std::string& name) : FType(type), FName(name) {}

TParamFastGroup::~TParamFastGroup() = default;

TParamFastener* TParamFastGroup::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return FItems[static_cast<size_t>(index)].get();
}

void TParamFastGroup::Add(std::unique_ptr<TParamFastener> item) {
  FItems.push_back(std::move(item));
}

void TParamFastGroup::Delete(int32_t index) {
  // Called only for its range check, which throws before erase could get a bad iterator.
  Items(index);
  FItems.erase(FItems.begin() + index);
}

// A group has one kind for all its items, so changing it discards them. Setting the same kind
// again keeps them.
void TParamFastGroup::SetFastType(TParamFastType value) {
  if (value == FType) return;
  FType = value;
  FItems.clear();
}

TParamFastener* TParamFastGroup::AddNew() {
  std::unique_ptr<TParamFastener> item = TParamFastener::CreateNew(FType);
  item->SetPath(FName);
  FItems.push_back(std::move(item));
  return FItems.back().get();
}

// Copies through the stored form, which yields new items instead of shared ones. The selected
// index is not part of that form and is copied separately.
void TParamFastGroup::Assign(const TParamFastGroup& source) {
  TXBSDoc doc("Data");
  source.SaveTo(&doc);
  LoadFrom(&doc);
  FSelectedIndex = source.FSelectedIndex;
}

bool TParamFastGroup::FindDuplicate(const TParamFastener* original) const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [&](const auto& item) { return TParamFastener::FastenerEqual(item.get(), original); });
}

// Items are written without a kind of their own, since LoadFrom creates them from the kind of the
// group.
void TParamFastGroup::SaveTo(TXBSNode* node) const {
  node->WriteInteger("Class", FType);
  node->WriteString("Name", FName);
  for (const auto& item : FItems)
    item->SaveTo(node->NodeNew("Fastener"));
}

void TParamFastGroup::LoadFrom(const TXBSNode* node) {
  FItems.clear();
  FType = FastTypeOf(node->ReadInteger("Class", 0));
  FName = node->ReadString("Name");
  for (int32_t i = 0; i < node->Count(); ++i) {
    const TXBSNode* child = node->Nodes(i);
    const std::string name = child->Name();
    // These two values are child nodes next to the items. Any other child is read as a fastener
    // whatever its name. In a group of unknown kind the first such child makes AddNew throw.
    if (name == "Class" || name == "Name") continue;
    AddNew()->LoadFrom(child);
  }
}

void TParamFastGroup::LoadFromXML(TXmlNode node) {
  FItems.clear();
  FType = FastTypeOf(IntAttribute(node, "Class"));
  FName = node.AttributeByName("Name");
  // Kind and name are attributes here, so every child is a fastener.
  for (const TXmlNode& child : node.Children())
    AddNew()->LoadFromXML(child);
}

// ---- TParamFastDB ----

TParamFastDB::TParamFastDB() = default;

TParamFastDB::~TParamFastDB() = default;

TParamFastGroup* TParamFastDB::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return FItems[static_cast<size_t>(index)].get();
}

TParamFastGroup* TParamFastDB::AddGroup(TParamFastType type, const std::string& name) {
  FItems.push_back(std::make_unique<TParamFastGroup>(type, name));
  return FItems.back().get();
}

// Ignores case and returns the first match. Names need not be unique, and the overload below also
// compares the kind.
TParamFastGroup* TParamFastDB::FindGroup(const std::string& name) const {
  const std::string key = Lower(name);
  for (const auto& group : FItems)
    if (Lower(group->Name()) == key) return group.get();
  return nullptr;
}

TParamFastGroup* TParamFastDB::FindGroup(const std::string& name, TParamFastType type) const {
  const std::string key = Lower(name);
  for (const auto& group : FItems)
    if (group->FastType() == type && Lower(group->Name()) == key) return group.get();
  return nullptr;
}

void TParamFastDB::SaveTo(TXBSNode* node) const {
  for (const auto& group : FItems)
    group->SaveTo(node->NodeNew("Group"));
}

void TParamFastDB::LoadFrom(const TXBSNode* node) {
  FItems.clear();
  // The group starts with no kind and no name, and its LoadFrom fills in both.
  for (int32_t i = 0; i < node->Count(); ++i)
    AddGroup(pftNone, std::string())->LoadFrom(node->Nodes(i));
}

void TParamFastDB::LoadFromXML(TXmlNode node) {
  FItems.clear();
  for (const TXmlNode& child : node.Children())
    AddGroup(pftNone, std::string())->LoadFromXML(child);
}

// Replaces whatever is loaded with empty groups. Names are translated at this moment, so they
// follow the language in use when the defaults are made. Several groups may share a kind.
void TParamFastDB::LoadDefaults() {
  static const struct {
    const char* Name;
    TParamFastType Type;
  } groups[] = {
      {"Уголки", pftLCorner},        {"Евровинты", pftScrew},           {"Шурупы", pftScrew},
      {"Гвозди", pftScrew},          {"Полкодержатели", pftShelfPin},   {"Шканты", pftPin},
      {"Стяжки", pftMiniFix},        {"Отверстия сквозные", pftHole},   {"Отверстия глухие", pftBlindHole},
      {"Петли", pftHinge},           {"Двойные стяжки", pftDblMiniFix}, {"Ручки-кнопки", pftKnobHandle},
      {"Ручки-скобы", pftCabHandle},
  };
  FItems.clear();
  for (const auto& g : groups)
    AddGroup(g.Type, TranslateStr(g.Name));
}

// Tries the TXBSDoc form, then XML, then the defaults. A try that fails halfway may leave some
// groups behind, but each later step clears the list before it fills it. False means that the
// defaults were taken.
bool TParamFastDB::LoadBytes(const std::string& bytes) {
  try {
    TXBSDoc doc("Fasteners");
    doc.SetDataString(bytes);
    LoadFrom(&doc);
    return true;
  } catch (const std::exception&) {
  }
  try {
    TNativeXml xml("Fasteners");
    xml.ReadFromString(bytes);
    LoadFromXML(xml.Root());
    return true;
  } catch (const std::exception&) {
  }
  LoadDefaults();
  return false;
}

void TParamFastDB::LoadFromBytes(const std::string& bytes) {
  LoadBytes(bytes);
}

void TParamFastDB::LoadFromFile(const std::string& fileName) {
  FFileName = fileName;
  FLoadFailed = false;
  FBackupFileName.clear();
  std::error_code error;
  // Asked before opening, because the answer separates a first start without a file from a file
  // that cannot be read. Only the second sets FLoadFailed.
  const bool exists = std::filesystem::exists(std::filesystem::path(fileName), error);
  std::string bytes;
  bool read = false;
  try {
    TFileStream file(fileName, fmOpenRead);
    bytes.resize(static_cast<size_t>(file.Size()));
    if (!bytes.empty()) file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    read = true;
  } catch (const std::exception&) {
  }
  if (read && LoadBytes(bytes)) return;
  // LoadBytes has already put the defaults in place if it failed, so they are needed here only
  // when it never ran.
  if (!read) LoadDefaults();
  // Something is there that could not be read: it must not be written over
  // before it has been moved aside.
  FLoadFailed = exists;
}

void TParamFastDB::MoveUnreadableAside() {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(FFileName);
  std::error_code error;
  // If the file has gone in the meantime, there is nothing to keep and the save may go on.
  if (!fs::exists(path, error)) {
    FLoadFailed = false;
    return;
  }
  fs::path backup = fs::path(FFileName + ".bak");
  // Looks for a free name so that no earlier copy is replaced: first ".bak", then ".2.bak",
  // ".3.bak" and so on.
  for (int n = 2; fs::exists(backup, error); ++n)
    backup = fs::path(FFileName + "." + std::to_string(n) + ".bak");
  fs::rename(path, backup, error);
  // Throwing here stops SaveToFile before it writes. FLoadFailed stays set, so the next save tries
  // the move again.
  if (error)
    throw EFCreateError(
        TranslateFmt("Не удалось сохранить копию базы шаблонов крепежа \"%s\": %s", {FFileName, error.message()}));
  FLoadFailed = false;
  FBackupFileName = backup.string();
  TDialogs::MessageDlg(TranslateFmt("Не удалось прочитать базу шаблонов крепежа \"%s\"; вместо неё записана "
                                    "стандартная база. Прежний файл сохранён как \"%s\".",
                                    {FFileName, FBackupFileName}),
                       mtWarning, {mbOK});
}

void TParamFastDB::SaveToFile(const std::string& fileName) {
  TXBSDoc doc("Fasteners");
  SaveTo(&doc);
  // Only a save over the file that failed to load needs the move. Saving under another name leaves
  // both the old file and the flag alone.
  if (FLoadFailed && fileName == FFileName) MoveUnreadableAside();
  WriteFileAtomically(fileName, [&](TStream& stream) { doc.SaveToStream(stream); });
}

// Does nothing until LoadFromFile has set the file name, which SaveToFile does not do.
void TParamFastDB::Flush() {
  if (!FFileName.empty()) SaveToFile(FFileName);
}

} // namespace orv
