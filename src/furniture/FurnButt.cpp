/*
 * Keeps the edge bands and facings of a panel, works out how far a band shifts its contour
 * element, and stores both kinds in XBS and XML. A list owns its items through raw pointers while
 * an item points back to its list, so freeing from either side has to undo both links. Copying
 * reuses the storage code: the source writes a temporary document and the target loads it, so a
 * field left out of the record needs its own line in Assign. Loading a list clears it first, which
 * leaves earlier pointers to its items dangling.
 */
#include "furniture/FurnButt.h"

#include <algorithm>
#include <cmath>

#include "furniture/FurnPanel.h"
#include "geometry/Geometry2DIO.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

// A value out of range is not moved to the nearest bound but becomes enumerator 0. A stored -1 and
// a number one past last both give 0, so an unknown number in a record cannot produce an enum
// value beyond last.
template <class T> T Clamped(int32_t value, T last) {
  return value < 0 || value > static_cast<int32_t>(last) ? static_cast<T>(0) : static_cast<T>(value);
}

// Bands whose thicknesses differ by less than 0.001 are equal; the margin
// keeps a difference that is 0.001 in decimals (2.001 against 2) apart
// although its binary value falls a little short of it.
constexpr double ThicknessTolerance = 0.001 - 1e-12;

} // namespace

// ---------------------------------------------------------------------------
// TFurnButtCutRecord

void TFurnButtCutRecord::SetXBS(const TXBSNode& node) {
  // The contour is read once here: a damaged record fails with the reader.
  T2DElemList contour;
  // Reading into a local list before any member changes means that a throw here leaves the earlier
  // record and FAssigned as they were. The list only tells whether the contour has elements; the
  // record itself is kept whole below.
  if (const TXBSNode* c = node.FindNode("Contour")) LoadContourFromXBS(c, contour, true);
  FXml.reset();
  FXBS = std::make_unique<TXBSDoc>();
  FXBS->NodeNew("FurnCut")->Assign(node);
  FAssigned = contour.Count() > 0;
}

void TFurnButtCutRecord::SetXml(const TXmlNode& node) {
  T2DElemList contour;
  if (TXmlNode c = node.NodeByName("Contour")) LoadContourFromXml(c, contour, true);
  // One form is held at a time, so XBS() returns null after this and Xml() returns the new root.
  FXBS.reset();
  FXml = std::make_unique<TNativeXml>("FurnCut");
  FXml->Root().Assign(node);
  FAssigned = contour.Count() > 0;
}

// ---------------------------------------------------------------------------
// TFurnButt

TFurnButt::~TFurnButt() {
  // Remove ignores a band it does not find, so a band constructed with a list but never appended
  // can be destroyed too. Delete and Clear null the pointer beforehand and thereby skip this
  // search.
  if (FButtList) FButtList->Remove(this);
}

void TFurnButt::Assign(const TFurnButt& src) {
  if (&src == this) return;
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Butt");
  src.SaveToXBS(node);
  // The reader keeps a profile it finds no record of; a copy must not.
  FProfile.reset();
  LoadFromXBS(node);
  // The tag is not part of the stored record, so the load above cannot carry it over.
  FTag = src.FTag;
}

bool TFurnButt::CompareButt(const TFurnButt& butt) const {
  // Width, sign, type, overhung, allowance, profile and groove contents play no part. Thicknesses
  // 2 and 2.0005 match, 2 and 2.001 do not. Because of the tolerance, two bands that both match a
  // third need not match each other.
  return FMaterial == butt.FMaterial && FCutIndex == butt.FCutIndex && FClipPanel == butt.FClipPanel &&
         std::fabs(FThickness - butt.FThickness) < ThicknessTolerance;
}

double TFurnButt::CalcProfileThickness() const {
  if (!FProfile || FProfile->Count() == 0) return 0;
  T2DPoint min, max;
  FProfile->Gabarits(min, max);
  // Only the part at negative X counts as depth: a box from -3 to 5 gives 3, a box from 2 to 5
  // gives 0.
  return std::max(-min.x, 0.0);
}

// A non-empty profile replaces FThickness entirely. With a profile 3 deep, the drawing and
// workpiece modes give -3 whatever ClipPanel is; fcmPart gives -3 and fcmPartContour 0 when
// clipping, 0 and 3 when not.
double TFurnButt::ContourOffset(TFurnContourMode mode) const {
  if (FProfile && FProfile->Count() > 0) {
    const double h = CalcProfileThickness();
    switch (mode) {
    case fcmPart: return FClipPanel ? -h : 0;
    case fcmDrawing:
    case fcmWorkpiece: return -h;
    case fcmPartContour: return FClipPanel ? 0 : h;
    case fcmEditor: return 0;
    }
    return 0;
  }
  // Without a profile ClipPanel decides on which side the thickness falls. A band of 2 gives 2 for
  // the part and 0 for the workpiece when not clipping, 0 and -2 when clipping, so part and
  // workpiece differ by the thickness either way.
  switch (mode) {
  case fcmPart:
  case fcmPartContour: return FClipPanel ? 0 : FThickness;
  case fcmDrawing:
  case fcmWorkpiece: return FClipPanel ? -FThickness : 0;
  case fcmEditor: return 0;
  }
  return 0;
}

bool TFurnButt::MakeTrajectory(const TFurnPanel& panel, T2DElemList& traj) const {
  // The index is checked against the panel's own contour, while the element copied comes from the
  // prepared order and may be missing there. Nothing is appended to traj on either failure.
  if (FElemIndex < 0 || FElemIndex >= panel.Contour()->Count()) return false;
  const T2DElement* elem = panel.FindOrderedElem(FElemIndex);
  if (!elem) return false;
  traj.AddCopy(*elem);
  return true;
}

TFurnButtCutRecord& TFurnButt::Cut() {
  if (!FCut) FCut = std::make_unique<TFurnButtCutRecord>();
  return *FCut;
}

void TFurnButt::SaveToXBS(TXBSNode* node) const {
  node->WriteString("Mat", FMaterial);
  node->WriteFloat("Thick", FThickness);
  node->WriteFloat("Width", FWidth, -1);
  node->WriteInteger("Elem", FElemIndex, -1);
  node->WriteString("Sign", FSign);
  node->WriteInteger("Type", FButtType);
  node->WriteFloat("Overhung", FOverhung);
  node->WriteFloat("Allowance", FAllowance);
  node->WriteInteger("Cut", FCutIndex, -1);
  node->WriteBool("Clip", FClipPanel);
  // The pointer is tested, not Count, so an empty profile is written as a node as well and differs
  // in the record from having no profile.
  if (FProfile) {
    SaveContourToXBS(*node->NodeNew("Profile"), *FProfile);
    node->WriteBool("Front", FFrontFace, true);
  }
  if (CutAssigned() && FCut->XBS()) node->NodeNew("FurnCut")->Assign(*FCut->XBS());
}

void TFurnButt::LoadFromXBS(const TXBSNode* node) {
  FMaterial = node->ReadString("Mat");
  FThickness = node->ReadFloat("Thick", 0);
  FWidth = node->ReadFloat("Width", -1);
  FElemIndex = node->ReadInteger("Elem", -1);
  FSign = node->ReadString("Sign");
  FButtType = Clamped(node->ReadInteger("Type", 0), fbtSheet);
  FOverhung = node->ReadFloat("Overhung", 0);
  FAllowance = node->ReadFloat("Allowance", 0);
  FCutIndex = node->ReadInteger("Cut", -1);
  FClipPanel = node->ReadBool("Clip", false);
  if (const TXBSNode* profile = node->FindNode("Profile")) {
    // The profile is read into a new list and swapped in afterwards, so a throw from the reader
    // leaves the previous FProfile in place, although the plain fields above have already been
    // overwritten.
    auto list = std::make_unique<T2DElemList>();
    LoadContourFromXBS(profile, *list, true);
    FProfile = std::move(list);
    FFrontFace = node->ReadBool("Front", true);
  }
  // Unlike the profile, a groove missing from the record is dropped from the band.
  if (const TXBSNode* cut = node->FindNode("FurnCut"))
    Cut().SetXBS(*cut);
  else
    FCut.reset();
}

void TFurnButt::SaveToXml(TXmlNode node) const {
  node.WriteString("Mat", FMaterial);
  node.WriteFloat("Thick", FThickness, 0);
  node.WriteFloat("Width", FWidth, -1);
  node.WriteInteger("Elem", FElemIndex, -1);
  node.WriteString("Sign", FSign);
  node.WriteInteger("Type", FButtType, 0);
  node.WriteFloat("Overhung", FOverhung, 0);
  node.WriteFloat("Allowance", FAllowance, 0);
  node.WriteInteger("Cut", FCutIndex, -1);
  node.WriteBool("Clip", FClipPanel, false);
  if (FProfile) {
    SaveContourToXml(node.NodeNew("Profile"), *FProfile);
    node.WriteBool("Front", FFrontFace, true);
  }
  if (CutAssigned() && FCut->Xml()) node.NodeNew("FurnCut").Assign(FCut->Xml());
}

void TFurnButt::LoadFromXml(const TXmlNode& node) {
  FMaterial = node.ReadString("Mat");
  FThickness = node.ReadFloat("Thick", 0);
  FWidth = node.ReadFloat("Width", -1);
  FElemIndex = node.ReadInteger("Elem", -1);
  FSign = node.ReadString("Sign");
  FButtType = Clamped(node.ReadInteger("Type", 0), fbtSheet);
  FOverhung = node.ReadFloat("Overhung", 0);
  FAllowance = node.ReadFloat("Allowance", 0);
  FCutIndex = node.ReadInteger("Cut", -1);
  FClipPanel = node.ReadBool("Clip", false);
  if (TXmlNode profile = node.NodeByName("Profile")) {
    auto list = std::make_unique<T2DElemList>();
    LoadContourFromXml(profile, *list, true);
    FProfile = std::move(list);
    FFrontFace = node.ReadBool("Front", true);
  }
  // As in the XBS reader, a missing groove clears the old one, while a missing profile above
  // leaves FProfile and FFrontFace alone.
  if (TXmlNode cut = node.NodeByName("FurnCut"))
    Cut().SetXml(cut);
  else
    FCut.reset();
}

// ---------------------------------------------------------------------------
// TFurnButtList

TFurnButtList::~TFurnButtList() {
  Clear();
}

TFurnButt* TFurnButtList::Butts(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FList[index];
}

TFurnButt* TFurnButtList::Add() {
  auto* butt = new TFurnButt(this);
  FList.push_back(butt);
  return butt;
}

void TFurnButtList::Delete(int32_t index) {
  // Butts throws for a bad index before anything is changed.
  TFurnButt* butt = Butts(index);
  // Cutting the back link first keeps the destructor from calling Remove, so the entry is erased
  // once, by index.
  butt->FButtList = nullptr;
  FList.erase(FList.begin() + index);
  delete butt;
}

void TFurnButtList::Remove(TFurnButt* butt) {
  auto it = std::find(FList.begin(), FList.end(), butt);
  if (it == FList.end()) return;
  FList.erase(it);
  // The back link is cleared only if it names this list; a band that points to another list keeps
  // that link.
  if (butt->FButtList == this) butt->FButtList = nullptr;
}

TFurnButt* TFurnButtList::FindButt(int32_t elemIndex) const {
  for (TFurnButt* butt : FList)
    if (butt->ElemIndex() == elemIndex) return butt;
  return nullptr;
}

int32_t TFurnButtList::FindButt(const TFurnButt& butt) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FList[i]->CompareButt(butt)) return i;
  return -1;
}

void TFurnButtList::FixAfterElemDelete(int32_t elemIndex) {
  // Deleting a band makes its destructor erase the entry from FList, which shifts only the entries
  // behind it. Going from the end, those have been visited already. With bands on elements 1, 2, 2
  // and 4, deleting element 2 leaves bands on 1 and 3.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TFurnButt* butt = FList[i];
    if (butt->ElemIndex() == elemIndex)
      delete butt;
    else if (butt->ElemIndex() > elemIndex)
      butt->SetElemIndex(butt->ElemIndex() - 1);
  }
}

void TFurnButtList::Clear() {
  std::vector<TFurnButt*> list;
  // The entries are swapped out first, so the list is already empty while its bands are being
  // destroyed.
  list.swap(FList);
  for (TFurnButt* butt : list) {
    butt->FButtList = nullptr;
    delete butt;
  }
}

void TFurnButtList::SaveToXBS(TXBSNode* node) const {
  for (const TFurnButt* butt : FList)
    butt->SaveToXBS(node->NodeNew("Butt"));
}

void TFurnButtList::SaveToXml(TXmlNode node) const {
  for (const TFurnButt* butt : FList)
    butt->SaveToXml(node.NodeNew("Butt"));
}

void TFurnButtList::LoadFromXBS(const TXBSNode* node) {
  Clear();
  // A null node still empties the list, since Clear has run by then.
  if (!node) return;
  for (int32_t i = 0; i < node->Count(); ++i)
    Add()->LoadFromXBS(node->Nodes(i));
}

void TFurnButtList::LoadFromXml(const TXmlNode& node) {
  Clear();
  if (!node) return;
  for (const TXmlNode& child : node.Children())
    Add()->LoadFromXml(child);
}

void TFurnButtList::Assign(const TFurnButtList& src) {
  // Loading clears this list before it fills it, and the bands are rebuilt as new objects rather
  // than updated in place.
  if (&src == this) return;
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Butts");
  src.SaveToXBS(node);
  LoadFromXBS(node);
}

// ---------------------------------------------------------------------------
// TFurnPlastic

TFurnPlastic::~TFurnPlastic() {
  if (FOwnerList) FOwnerList->Remove(this);
}

void TFurnPlastic::Assign(const TFurnPlastic& src) {
  if (&src == this) return;
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Plastic");
  src.SaveToXBS(node);
  LoadFromXBS(node);
}

TObject3D* TFurnPlastic::Panel() const {
  // A facing outside a list has no panel and gives null.
  return FOwnerList ? FOwnerList->Panel() : nullptr;
}

void TFurnPlastic::SaveToXBS(TXBSNode* node) const {
  node->WriteString("Mat", FMaterial);
  node->WriteFloat("Thick", FThickness);
  node->WriteFloat("MtWidth", FMaterialWidth, -1);
  node->WriteInteger("Side", FSide);
  node->WriteInteger("TexDir", FTextureOrientation);
}

void TFurnPlastic::LoadFromXBS(const TXBSNode* node) {
  FMaterial = node->ReadString("Mat");
  FThickness = node->ReadFloat("Thick", 0);
  FMaterialWidth = node->ReadFloat("MtWidth", -1);
  FSide = Clamped(node->ReadInteger("Side", 0), fpfBack);
  FTextureOrientation = Clamped(node->ReadInteger("TexDir", 0), ftoVertical);
}

void TFurnPlastic::SaveToXml(TXmlNode node) const {
  node.WriteString("Mat", FMaterial);
  node.WriteFloat("Thick", FThickness, 0);
  node.WriteFloat("MtWidth", FMaterialWidth, -1);
  node.WriteInteger("Side", FSide, 0);
  node.WriteInteger("TexDir", FTextureOrientation, 0);
}

void TFurnPlastic::LoadFromXml(const TXmlNode& node) {
  FMaterial = node.ReadString("Mat");
  FThickness = node.ReadFloat("Thick", 0);
  FMaterialWidth = node.ReadFloat("MtWidth", -1);
  FSide = Clamped(node.ReadInteger("Side", 0), fpfBack);
  FTextureOrientation = Clamped(node.ReadInteger("TexDir", 0), ftoVertical);
}

// ---------------------------------------------------------------------------
// TFurnPlasticList

TFurnPlasticList::~TFurnPlasticList() {
  Clear();
}

TFurnPlastic* TFurnPlasticList::Plastics(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FList[index];
}

TFurnPlastic* TFurnPlasticList::Add() {
  auto* plastic = new TFurnPlastic(this);
  FList.push_back(plastic);
  return plastic;
}

void TFurnPlasticList::Remove(TFurnPlastic* plastic) {
  auto it = std::find(FList.begin(), FList.end(), plastic);
  // A facing that is not in the list is ignored, which the destructor relies on for one that was
  // constructed with a list but not added.
  if (it == FList.end()) return;
  FList.erase(it);
  if (plastic->FOwnerList == this) plastic->FOwnerList = nullptr;
}

void TFurnPlasticList::Delete(int32_t index) {
  TFurnPlastic* plastic = Plastics(index);
  plastic->FOwnerList = nullptr;
  FList.erase(FList.begin() + index);
  delete plastic;
}

void TFurnPlasticList::Clear() {
  std::vector<TFurnPlastic*> list;
  list.swap(FList);
  for (TFurnPlastic* plastic : list) {
    // With the back link gone the destructor does not search the list again.
    plastic->FOwnerList = nullptr;
    delete plastic;
  }
}

void TFurnPlasticList::ReverseList() {
  // Only the order of the entries changes; the Side of each facing stays as it was.
  std::reverse(FList.begin(), FList.end());
}

void TFurnPlasticList::SaveToXBS(TXBSNode* node) const {
  for (const TFurnPlastic* plastic : FList)
    plastic->SaveToXBS(node->NodeNew("Plastic"));
}

void TFurnPlasticList::SaveToXml(TXmlNode node) const {
  for (const TFurnPlastic* plastic : FList)
    plastic->SaveToXml(node.NodeNew("Plastic"));
}

void TFurnPlasticList::LoadFromXBS(const TXBSNode* node) {
  Clear();
  if (!node) return;
  for (int32_t i = 0; i < node->Count(); ++i)
    Add()->LoadFromXBS(node->Nodes(i));
}

void TFurnPlasticList::LoadFromXml(const TXmlNode& node) {
  Clear();
  if (!node) return;
  for (const TXmlNode& child : node.Children())
    Add()->LoadFromXml(child);
}

void TFurnPlasticList::Assign(const TFurnPlasticList& src) {
  if (&src == this) return;
  // The copy passes through XML here, where the band list uses XBS. The facings are rebuilt, so
  // pointers to the old ones become invalid.
  TNativeXml doc("Plastics");
  src.SaveToXml(doc.Root());
  LoadFromXml(doc.Root());
}

} // namespace orv
