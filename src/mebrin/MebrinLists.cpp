#include "mebrin/MebrinLists.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"
#include "stoverk/Un_BaseOption.h"

namespace mebrin {

namespace {

TListWindows& Windows() {
  static TListWindows w;
  return w;
}

TListMaterialButt::TFragments& Fragments() {
  static TListMaterialButt::TFragments f{
      [] { return stoverk::BaseOption().DirectoryFRW(); },
      [](const std::string& file, int32_t w, int32_t h) { return stoverk::BaseOption().GetBitmapFRW(file, w, h); }};
  return f;
}

int Sign(double d) {
  return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

// A document read from the file; false when it is missing (doc empty) and
// unreadable is set when it exists but cannot be read or parsed.
bool ReadDocument(const std::string& fileName, orv::TNativeXml& doc, bool& unreadable) {
  unreadable = false;
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return false;
  try {
    doc.LoadFromFile(fileName);
    return true;
  } catch (const std::exception&) {
    unreadable = true;
    doc.Clear();
    return false;
  }
}

void WriteItem(orv::TXmlNode settings, const char* id, const char* gr, const TActiveItem& item) {
  settings.NodeNew(id).SetValueAsString(std::to_string(item.ID));
  settings.NodeNew(gr).SetValueAsString(std::to_string(item.GR));
}

TActiveItem ReadItem(orv::TXmlNode settings, const char* id, const char* gr) {
  TActiveItem item;
  if (settings) {
    item.ID = settings.ReadInteger(id, -1);
    item.GR = settings.ReadInteger(gr, -1);
  }
  return item;
}

void WriteText(orv::TXmlNode node, const char* name, const std::string& v) {
  node.NodeNew(name).SetValueAsString(v);
}
void WriteFloatText(orv::TXmlNode node, const char* name, double v) {
  WriteText(node, name, orv::XmlFloatToText(v, 8));
}
void WriteBoolText(orv::TXmlNode node, const char* name, bool v) {
  WriteText(node, name, v ? "Y" : "N");
}

double ReadFloatValue(orv::TXmlNode node, const char* name) {
  const double v = node.ReadFloat(name, 0);
  return std::isfinite(v) ? v : 0;
}

} // namespace

void NameListFileRoot(orv::TNativeXml& doc) {
  const std::string name = doc.RootName();
  if (name.empty() || name == "root") doc.SetRootName("SettingMaterials");
}

TListWindows SetListWindows(TListWindows windows) {
  TListWindows old = std::move(Windows());
  Windows() = std::move(windows);
  return old;
}

const TListWindows& ListWindows() {
  return Windows();
}

// ---- entries ----

TIntBaseMaterial::TIntBaseMaterial(const TIntBaseMaterial& o) {
  *this = o;
}

TIntBaseMaterial& TIntBaseMaterial::operator=(const TIntBaseMaterial& o) {
  if (this == &o) return *this;
  ID = o.ID;
  ID_GR = o.ID_GR;
  Name = o.Name;
  Article = o.Article;
  LabelMaterial = o.LabelMaterial;
  TypeMaterial = o.TypeMaterial;
  Thickness = o.Thickness;
  Width = o.Width;
  Length = o.Length;
  OverHang = o.OverHang;
  Profile_Edge = o.Profile_Edge;
  NoAvailable = o.NoAvailable;
  IsTape = o.IsTape;
  ProfileBmp = o.ProfileBmp ? std::make_unique<orv::TBmpImage>(*o.ProfileBmp) : nullptr;
  GrooveName = o.GrooveName;
  return *this;
}

void TIntBaseMaterial::UpdateParameters(const TInfoMaterial& info) {
  ProfileBmp.reset();
  Thickness = info.Thickness;
  Width = info.MaxWidth;
  Length = info.MaxHeight;
  OverHang = info.OverHang;
  LabelMaterial = info.Sign;
  NoAvailable = !info.IsAvailable;
  Profile_Edge = info.ProfileEdge;
  GrooveName = info.GrooveName;
}

// ---- the entry list ----

TIntBaseMaterial& TListIntBaseMaterial::Add(int32_t id, int32_t idGr) {
  FItems.push_back(std::make_unique<TIntBaseMaterial>(id, idGr));
  return *FItems.back();
}

TIntBaseMaterial* TListIntBaseMaterial::FindObjectByID(int32_t id) {
  for (auto& m : FItems)
    if (m->ID == id) return m.get();
  return nullptr;
}

TIntBaseMaterial* TListIntBaseMaterial::FindObjectByID_GR(int32_t id, int32_t gr) {
  if (gr < 0) return FindObjectByID(id);
  for (auto& m : FItems)
    if (m->ID == id && m->ID_GR == gr) return m.get();
  return nullptr;
}

TIntBaseMaterial* TListIntBaseMaterial::FindObjectByName(const std::string& name, const std::string& article) {
  for (auto& m : FItems)
    if (m->Name == name && (article.empty() || m->Article == article)) return m.get();
  return nullptr;
}

bool TListIntBaseMaterial::ThisMaterial(const TIntBaseMaterial& m, const TActiveItem& item) {
  return m.ID == item.ID && (item.GR <= 0 || item.GR == m.ID_GR);
}

int CompareLatinFold(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void TListIntBaseMaterial::SortWithinKinds(
    const std::function<int(const TIntBaseMaterial&, const TIntBaseMaterial&)>& cmp) {
  // Each kind keeps the positions it had; its entries are ordered among them.
  const int dir = SortIndex;
  for (int kind : {2, 3}) {
    std::vector<size_t> slots;
    std::vector<std::unique_ptr<TIntBaseMaterial>> items;
    for (size_t i = 0; i < FItems.size(); ++i)
      if ((FItems[i]->TypeMaterial == 3) == (kind == 3)) {
        slots.push_back(i);
        items.push_back(std::move(FItems[i]));
      }
    std::stable_sort(items.begin(), items.end(), [&](const auto& x, const auto& y) { return cmp(*x, *y) * dir < 0; });
    for (size_t k = 0; k < slots.size(); ++k)
      FItems[slots[k]] = std::move(items[k]);
  }
}

void TListIntBaseMaterial::SortByName() {
  SortWithinKinds(
      [](const TIntBaseMaterial& a, const TIntBaseMaterial& b) { return CompareLatinFold(a.Name, b.Name); });
}

void TListIntBaseMaterial::SortByThinkess() {
  SortWithinKinds([](const TIntBaseMaterial& a, const TIntBaseMaterial& b) { return Sign(a.Thickness - b.Thickness); });
}

void TListIntBaseMaterial::SortByWidth() {
  SortWithinKinds([](const TIntBaseMaterial& a, const TIntBaseMaterial& b) { return Sign(a.Width - b.Width); });
}

void TListIntBaseMaterial::SortByLabelMaterial() {
  const int dir = SortIndex;
  std::stable_sort(FItems.begin(), FItems.end(), [&](const auto& x, const auto& y) {
    return CompareLatinFold(x->LabelMaterial, y->LabelMaterial) * dir < 0;
  });
}

// ---- the lists ----

TListMaterial::TListMaterial(std::string folderSetting, std::string dirTexture, std::string language, void* handle,
                             TGetMaterialInfo action)
    : FolderSetting(std::move(folderSetting)), FolderTexture(std::move(dirTexture)), UILanguage(std::move(language)),
      AppHandle(handle), OnMaterialInfo(std::move(action)) {}

void TListMaterial::CopyBase(const TListMaterial& from) {
  ActiveItem = from.ActiveItem;
  ListObjectMat.Clear();
  for (int i = 0; i < from.ListObjectMat.Count(); ++i) {
    const TIntBaseMaterial& src = from.ListObjectMat[i];
    ListObjectMat.Add(src.ID, src.ID_GR) = src;
  }
  ListObjectMat.SortIndex = from.ListObjectMat.SortIndex;
}

void TListMaterial::WriteMaterial(orv::TXmlNode node, const TIntBaseMaterial& m) const {
  WriteText(node, "ID", std::to_string(m.ID));
  WriteText(node, "ID_GR", std::to_string(m.ID_GR));
  WriteText(node, "Name", m.Name);
  WriteText(node, "Article", m.Article);
  WriteText(node, "Type", std::to_string(m.TypeMaterial));
  WriteFloatText(node, "Thickness", m.Thickness);
  WriteFloatText(node, "Width", m.Width);
}

void TListMaterial::ReadMaterial(orv::TXmlNode node, TIntBaseMaterial& m) const {
  m.Name = node.ReadString("Name");
  m.Article = node.ReadString("Article");
  m.TypeMaterial = node.ReadInteger("Type", 2);
  if (m.TypeMaterial != 2 && m.TypeMaterial != 3) m.TypeMaterial = 2;
  m.Thickness = ReadFloatValue(node, "Thickness");
  m.Width = ReadFloatValue(node, "Width");
}

void TListMaterial::SaveToFile(const std::string& fileName) {
  orv::TNativeXml doc;
  bool unreadable = false;
  const bool read = ReadDocument(fileName, doc, unreadable);
  auto failed = std::find(FUnreadFiles.begin(), FUnreadFiles.end(), fileName);
  if (unreadable || failed != FUnreadFiles.end()) {
    // The user's lists may still be in that file: keep it before it goes.
    std::error_code ec;
    const std::string bak = fileName + ".bak";
    if (std::filesystem::exists(fileName, ec) && !std::filesystem::exists(bak, ec)) {
      std::filesystem::copy_file(fileName, bak, ec);
      if (!ec)
        orv::TDialogs::MsgBox(
            orv::TranslateFmt("Файл \"%s\" не удалось прочитать, он сохранён как \"%s\"", {fileName, bak}));
    }
    if (failed != FUnreadFiles.end()) FUnreadFiles.erase(failed);
  }
  if (!read) doc.Clear();
  NameListFileRoot(doc);
  orv::TXmlNode section = doc.Root().NodeFindOrCreate(SectionName());
  orv::TXmlNode settings = section.NodeFindOrCreate("CurrentSettings");
  settings.NodesClear();
  WriteSettings(settings);
  orv::TXmlNode list = section.NodeFindOrCreate("ListMaterial");
  list.NodesClear();
  for (int i = 0; i < ListObjectMat.Count(); ++i)
    WriteMaterial(list.NodeNew("Material"), ListObjectMat[i]);
  doc.SaveToFile(fileName);
}

void TListMaterial::LoadFromFile(const std::string& fileName) {
  ListObjectMat.Clear();
  orv::TNativeXml doc;
  bool unreadable = false;
  const bool read = ReadDocument(fileName, doc, unreadable);
  if (unreadable && std::find(FUnreadFiles.begin(), FUnreadFiles.end(), fileName) == FUnreadFiles.end())
    FUnreadFiles.push_back(fileName);
  orv::TXmlNode section = read ? doc.Root().NodeByName(SectionName()) : orv::TXmlNode();
  orv::TXmlNode settings = section ? section.NodeByName("CurrentSettings") : orv::TXmlNode();
  ReadSettings(settings);
  if (orv::TXmlNode list = section ? section.NodeByName("ListMaterial") : orv::TXmlNode()) {
    for (orv::TXmlNode node : list.Children()) {
      TIntBaseMaterial& m = ListObjectMat.Add(node.ReadInteger("ID", 0), node.ReadInteger("ID_GR", 0));
      ReadMaterial(node, m);
    }
  }
  bool found = false;
  for (int i = 0; i < ListObjectMat.Count() && !found; ++i)
    found = ListObjectMat[i].ID == ActiveItem.ID && ListObjectMat[i].ID_GR == ActiveItem.GR;
  if (!found && ListObjectMat.Count() > 0) ActiveItem = {ListObjectMat[0].ID, ListObjectMat[0].ID_GR};
  AfterLoad();
}

// ---- the sheet list ----

TListMaterialFurn::TListMaterialFurn(std::string folderSetting, std::string dirTexture, std::string language,
                                     void* handle, TGetMaterialInfo action, bool readIni)
    : TListMaterial(std::move(folderSetting), std::move(dirTexture), std::move(language), handle, std::move(action)) {
  if (readIni) LoadFromFile(DefaultFile());
}

orv::TIntf<orv::IMebrinerial> TListMaterialFurn::Hand(const TIntBaseMaterial& m) {
  return orv::MakeIntf<orv::TTempMebrinerial, orv::IMebrinerial>(orv::MakeMaterialName(m.Name, m.Article), m.Thickness,
                                                                 m.TypeMaterial == 2 ? -1.0 : m.Width);
}

orv::TIntf<orv::IMebrinerial> TListMaterialFurn::GetMebrinerial(int32_t index) {
  if (index < 0 || index >= ListObjectMat.Count()) return {};
  return Hand(ListObjectMat[index]);
}

orv::TIntf<orv::IMebrinerial> TListMaterialFurn::GetMebrinerialByName(const std::string& key) {
  TIntBaseMaterial* m = ListObjectMat.FindObjectByName(orv::ExtractMaterialName(key), orv::ExtractMaterialArticle(key));
  return m ? Hand(*m) : orv::TIntf<orv::IMebrinerial>();
}

orv::TIntf<orv::IMebrinerial> TListMaterialFurn::GetActiveMaterial() {
  TIntBaseMaterial* m = ActiveEntry();
  return m ? Hand(*m) : orv::TIntf<orv::IMebrinerial>();
}

orv::TIntf<orv::IMebrinerial> TListMaterialFurn::Select(TFurnWindowMode mode) {
  if (!ListWindows().Furn) return {};
  const std::string key = ListWindows().Furn(*this, mode);
  if (key.empty()) return {};
  return GetMebrinerialByName(key);
}

orv::TIntf<orv::IMebrinerial> TListMaterialFurn::SelectProfileMaterial() {
  return Select(TFurnWindowMode::Profile);
}

orv::TIntf<orv::IMebrinerial> TListMaterialFurn::SelectMaterial(bool isChange) {
  return Select(isChange ? TFurnWindowMode::Change : TFurnWindowMode::Choose);
}

void TListMaterialFurn::WriteSettings(orv::TXmlNode s) const {
  WriteItem(s, "ActiveID", "ActiveGR", ActiveItem);
  WriteText(s, "CurrentTabSet", std::to_string(CurrentTabSet));
  WriteItem(s, "CurrentID_Tab1", "CurrentGR_Tab1", Cur_Tape);
  WriteItem(s, "CurrentID_Tab2", "CurrentGR_Tab2", Cur_NoTape);
}

void TListMaterialFurn::ReadSettings(orv::TXmlNode s) {
  ActiveItem = ReadItem(s, "ActiveID", "ActiveGR");
  CurrentTabSet = s && s.ReadInteger("CurrentTabSet", 0) == 1 ? 1 : 0;
  Cur_Tape = ReadItem(s, "CurrentID_Tab1", "CurrentGR_Tab1");
  Cur_NoTape = ReadItem(s, "CurrentID_Tab2", "CurrentGR_Tab2");
}

void TListMaterialFurn::AfterLoad() {
  if (ListObjectMat.Count() > 0) return;
  TIntBaseMaterial& m = ListObjectMat.Add(0, 0);
  m.Name = orv::TranslateStr("ДСП бук");
  m.TypeMaterial = 2;
  m.Thickness = 16;
  ActiveItem = {0, 0};
}

void TListMaterialFurn::Copy(TListMaterialFurn& dest) const {
  dest.CopyBase(*this);
  dest.Cur_Tape = Cur_Tape;
  dest.Cur_NoTape = Cur_NoTape;
  dest.CurrentTabSet = CurrentTabSet;
}

orv::TIntf<TListMaterialFurn> TListMaterialFurn::CopyCreation() const {
  auto copy =
      orv::MakeIntf<TListMaterialFurn>(FolderSetting, FolderTexture, UILanguage, AppHandle, OnMaterialInfo, false);
  Copy(*copy.Get());
  return copy;
}

// ---- the edge list ----

TListMaterialButt::TFragments TListMaterialButt::SetFragments(TFragments f) {
  TFragments old = std::move(Fragments());
  Fragments() = std::move(f);
  return old;
}

TListMaterialButt::TListMaterialButt(std::string folderSetting, std::string dirTexture, std::string language,
                                     void* handle, TGetMaterialInfo action, bool readIni)
    : TListMaterial(std::move(folderSetting), std::move(dirTexture), std::move(language), handle, std::move(action)) {
  if (readIni) LoadFromFile(DefaultFile());
}

orv::TIntf<orv::IButtMaterial> TListMaterialButt::Hand(const TIntBaseMaterial& m) const {
  auto b = orv::MakeIntf<orv::TTempButtMaterial, orv::IButtMaterial>(orv::MakeMaterialName(m.Name, m.Article));
  b->SetThickness(m.Thickness);
  b->SetWidth(std::fabs(m.Width) < 1e-8 ? -1.0 : m.Width);
  b->SetIsTape(m.IsTape);
  b->SetSign(m.LabelMaterial);
  b->SetOverhung(m.OverHang);
  b->SetSingleCut(SingleCut);
  b->SetClipPanel(ClipPanel ? orv::bcmClip : orv::bcmNotClip);
  b->SetAllowance(HasAllowance ? Allowance : 0.0);
  if (m.TypeMaterial == 3 && !m.Profile_Edge.empty()) {
    const std::string folder = Fragments().Folder ? Fragments().Folder() : std::string();
    b->SetEdging(folder + m.Profile_Edge);
  }
  b->SetCutName(m.GrooveName);
  return b;
}

orv::TIntf<orv::IButtMaterial> TListMaterialButt::GetButtMaterial(int32_t index) {
  if (index < 0 || index >= ListObjectMat.Count()) return {};
  return Hand(ListObjectMat[index]);
}

orv::TIntf<orv::IButtMaterial> TListMaterialButt::GetButtMaterialByName(const std::string& key) {
  TIntBaseMaterial* m = ListObjectMat.FindObjectByName(orv::ExtractMaterialName(key), orv::ExtractMaterialArticle(key));
  return m ? Hand(*m) : orv::TIntf<orv::IButtMaterial>();
}

orv::TIntf<orv::IButtMaterial> TListMaterialButt::GetActiveMaterial() {
  TIntBaseMaterial* m = ActiveEntry();
  return m ? Hand(*m) : orv::TIntf<orv::IButtMaterial>();
}

orv::TIntf<orv::IButtMaterial> TListMaterialButt::Select(TButtWindowMode mode, bool showTabEdge) {
  if (!ListWindows().Butt) return {};
  TButtWindowParams params;
  const std::string key = ListWindows().Butt(*this, mode, showTabEdge, params);
  if (key.empty()) return {};
  orv::TIntf<orv::IButtMaterial> b = GetButtMaterialByName(key);
  if (b && mode == TButtWindowMode::EditParams) {
    b->SetAllowance(params.Allowance);
    b->SetClipPanel(params.ClipPanel);
  }
  return b;
}

orv::TIntf<orv::IButtMaterial> TListMaterialButt::SelectMaterial(bool isChange, bool showTabEdge) {
  return Select(isChange ? TButtWindowMode::Panel : TButtWindowMode::EditParams, showTabEdge);
}

orv::TIntf<orv::IButtMaterial> TListMaterialButt::ChooseButtMaterial() {
  return Select(TButtWindowMode::Choose, true);
}

void TListMaterialButt::WriteSettings(orv::TXmlNode s) const {
  WriteItem(s, "ActiveID", "ActiveGR", ActiveItem);
  WriteText(s, "CurrentTabSet", std::to_string(CurrentTabSet));
  WriteItem(s, "CurrentID_Tab1", "CurrentGR_Tab1", Cur_Edge);
  WriteItem(s, "CurrentID_Tab2", "CurrentGR_Tab2", Cur_Prof);
  WriteFloatText(s, "Allowance", Allowance);
  WriteBoolText(s, "HasAllowance", HasAllowance);
  WriteBoolText(s, "ClipPanel", ClipPanel);
  WriteBoolText(s, "SingleCut", SingleCut);
}

void TListMaterialButt::ReadSettings(orv::TXmlNode s) {
  ActiveItem = ReadItem(s, "ActiveID", "ActiveGR");
  CurrentTabSet = s && s.ReadInteger("CurrentTabSet", 0) == 1 ? 1 : 0;
  Cur_Edge = ReadItem(s, "CurrentID_Tab1", "CurrentGR_Tab1");
  Cur_Prof = ReadItem(s, "CurrentID_Tab2", "CurrentGR_Tab2");
  Allowance = s ? ReadFloatValue(s, "Allowance") : 0;
  HasAllowance = s && s.ReadBool("HasAllowance", false);
  ClipPanel = s && s.ReadBool("ClipPanel", false);
  SingleCut = s && s.ReadBool("SingleCut", false);
}

void TListMaterialButt::WriteMaterial(orv::TXmlNode node, const TIntBaseMaterial& m) const {
  TListMaterial::WriteMaterial(node, m);
  WriteBoolText(node, "IsTape", m.IsTape);
  WriteText(node, "Sign", m.LabelMaterial);
  WriteFloatText(node, "Overhang", m.OverHang);
  WriteText(node, "ProfileEdge", m.Profile_Edge);
  WriteText(node, "GrooveName", m.GrooveName);
}

void TListMaterialButt::ReadMaterial(orv::TXmlNode node, TIntBaseMaterial& m) const {
  TListMaterial::ReadMaterial(node, m); // kind 4 and any other unknown kind become 2
  m.IsTape = node.ReadBool("IsTape", true);
  m.LabelMaterial = node.ReadString("Sign");
  m.OverHang = ReadFloatValue(node, "Overhang");
  m.Profile_Edge = node.ReadString("ProfileEdge");
  m.GrooveName = node.ReadString("GrooveName");
}

void TListMaterialButt::AfterLoad() {
  if (ListObjectMat.Count() == 0) ActiveItem = {-1, -1};
  LoadBitmapProfile();
}

void TListMaterialButt::LoadBitmapProfile() {
  for (int i = 0; i < ListObjectMat.Count(); ++i) {
    TIntBaseMaterial& m = ListObjectMat[i];
    if (m.Profile_Edge.empty() || m.ProfileBmp) continue;
    if (!Fragments().Preview) continue;
    const std::string folder = Fragments().Folder ? Fragments().Folder() : std::string();
    std::unique_ptr<orv::TBmpImage> picture;
    try {
      picture = Fragments().Preview(folder + m.Profile_Edge, 90, 36);
    } catch (const std::exception&) {
      picture.reset(); // no kernel library: no picture
    }
    if (picture) m.ProfileBmp = std::move(picture);
  }
}

void TListMaterialButt::Copy(TListMaterialButt& dest) const {
  dest.CopyBase(*this);
  dest.Cur_Edge = Cur_Edge;
  dest.Cur_Prof = Cur_Prof;
  dest.CurrentTabSet = CurrentTabSet;
  dest.Allowance = Allowance;
  dest.HasAllowance = HasAllowance;
  dest.ClipPanel = ClipPanel;
  dest.SingleCut = SingleCut;
}

orv::TIntf<TListMaterialButt> TListMaterialButt::CopyCreation() const {
  auto copy =
      orv::MakeIntf<TListMaterialButt>(FolderSetting, FolderTexture, UILanguage, AppHandle, OnMaterialInfo, false);
  Copy(*copy.Get());
  return copy;
}

} // namespace mebrin
