/*
 * Builds the item list of a specification from model objects. AddObject chooses an item class by
 * the object's type, looks for an item of the same position or name, and either counts the object
 * there or has a new item read it through LoadFromObject; LoadSubItemsFromObject then adds
 * facings, edge bands or fastener elements to the same list. Panel items sort their bands by side
 * and turn sizes, bands, texture and attached data together. The list keeps lookup maps by name
 * and position that are rebuilt on demand, and it can be written to XML text and read back.
 */
#include "drawings/core/Drawings.SpecificClasses.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "drawings/core/Drawings.Classes.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "furniture/HelperControls.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/ContourExtrusion.h"
#include "platform/Exceptions.h"
#include "view3d/ImportedMesh.h"
#include "view3d/ObjPropertyClasses.h"

namespace orv {

namespace {

constexpr double Eps = 0.001;

TCrDrawingParSpecifPlasticRotate GPlasticRotate = prAuto;

const std::vector<std::string> ObjTypeNames = {"otNone",   "otObject3D", "otPanel",   "otPlastic",
                                               "otKromka", "otAssembly", "otFastener"};
const std::vector<std::string> PanelTypeNames = {"ptHorizontal", "ptVertical", "ptFrontal"};
const std::vector<std::string> TextureNames = {"ftoNone", "ftoHorizontal", "ftoVertical"};

// The texture direction after a quarter turn. Applying it twice gives the first value back, which
// FindPlastic uses to undo the exchange of a rotated facing.
TFurnTextureOrientation ExchangeTexture(TFurnTextureOrientation t) {
  if (t == ftoHorizontal) return ftoVertical;
  if (t == ftoVertical) return ftoHorizontal;
  return ftoNone;
}

const char* YesNo(bool v) {
  return v ? "Y" : "N";
}

// A whole number that is not negative: digits only.
bool IsWholeNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Compares two digit strings as numbers of any length.
int CompareDigits(const std::string& a, const std::string& b) {
  // Leading zeros go first, so the longer rest is the larger number and equal lengths compare as
  // text. "007" against "12" becomes "7" against "12" and gives -1; "000" becomes empty and equals
  // "0". Nothing is converted, so a long position cannot overflow.
  size_t ia = a.find_first_not_of('0'), ib = b.find_first_not_of('0');
  std::string_view va = ia == std::string::npos ? std::string_view() : std::string_view(a).substr(ia);
  std::string_view vb = ib == std::string::npos ? std::string_view() : std::string_view(b).substr(ib);
  if (va.size() != vb.size()) return va.size() < vb.size() ? -1 : 1;
  int c = va.compare(vb);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

double ElemLength(const T2DElemList& contour, int32_t index) {
  if (index < 0 || index >= contour.Count() || !contour.Objects(index)) return 0;
  return contour.Objects(index)->ObjLength();
}

// Moves one list index from the old key to the new one without a rebuild. Both vectors stay in
// ascending order, because FindByKey takes the front entry as the first such item in the list.
void SetPositionIndexed(std::unordered_map<std::string, std::vector<size_t>>& map, const std::string& oldKey,
                        const std::string& newKey, size_t index) {
  auto it = map.find(oldKey);
  if (it != map.end()) {
    auto& v = it->second;
    auto pos = std::lower_bound(v.begin(), v.end(), index);
    if (pos != v.end() && *pos == index) v.erase(pos);
  }
  auto& v = map[newKey];
  v.insert(std::lower_bound(v.begin(), v.end(), index), index);
}

} // namespace

TCrDrawingParSpecifPlasticRotate SpecifPlasticRotate() {
  return GPlasticRotate;
}
void SetSpecifPlasticRotate(TCrDrawingParSpecifPlasticRotate value) {
  GPlasticRotate = value;
}

int32_t SpecifCheckedAdd(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_add_overflow(a, b, &r)) throw EIntOverflow();
  return r;
}

int32_t SpecifCheckedMul(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) throw EIntOverflow();
  return r;
}

// ---------------------------------------------------------------------------
// TSpecifButt, TSpecifButtList

void TSpecifButt::Assign(const TFurnButt& src) {
  SetElemIndex(src.ElemIndex());
  SetMaterial(src.Material());
  SetSign(src.Sign());
  SetThickness(src.Thickness());
  SetWidth(src.Width());
  SetClipPanel(src.ClipPanel());
  SetButtType(src.ButtType());
  SetOverhung(src.Overhung());
  SetAllowance(src.Allowance());
  SetCutIndex(src.CutIndex());
  SetTag(src.Tag());
  // A plain model band lacks these three values, so the target keeps the ones it had;
  // DistributeButts therefore sets them after its Assign.
  if (auto* s = dynamic_cast<const TSpecifButt*>(&src)) {
    MaterialIndex = s->MaterialIndex;
    OnSide = s->OnSide;
    Length = s->Length;
  }
}

std::unique_ptr<TSpecifButt> TSpecifButt::CreateCopy() const {
  auto b = std::make_unique<TSpecifButt>();
  b->Assign(*this);
  return b;
}

void TSpecifButt::SaveTo(TXmlNode node) const {
  SaveToXml(node);
  node.NodeNew("MaterialIndex").SetValueAsString(std::to_string(MaterialIndex));
  node.NodeNew("OnSide").SetValueAsString(YesNo(OnSide));
  node.NodeNew("Length").SetValueAsString(XmlObjFloatToText(Length));
}

void TSpecifButt::LoadFrom(const TXmlNode& node) {
  LoadFromXml(node);
  TXmlNode n = node.NodeByName("MaterialIndex");
  MaterialIndex = n ? static_cast<int32_t>(XmlObjTextToInt(n.ValueAsString())) : 0;
  n = node.NodeByName("OnSide");
  OnSide = n ? XmlObjTextToBool(n.ValueAsString()) : false;
  n = node.NodeByName("Length");
  Length = n ? XmlObjTextToFloat(n.ValueAsString()) : 0;
}

void TSpecifButtList::SaveTo(TXmlNode node) const {
  for (const auto& b : FItems)
    b->SaveTo(node.NodeNew("Item"));
}

void TSpecifButtList::LoadFrom(const TXmlNode& node) {
  // Clearing comes before the test of the node, so a missing element gives an empty list rather
  // than the old bands. Child names are not checked: each child is read as a band.
  Clear();
  if (!node) return;
  for (const TXmlNode& child : node.Children()) {
    auto b = std::make_unique<TSpecifButt>();
    b->LoadFrom(child);
    Add(std::move(b));
  }
}

void TSpecifButtList::AddList(const TSpecifButtList& source) {
  // The list drops its old bands and takes copies of the source's. Copying onto itself must stop
  // here, because Clear would destroy the bands to be copied. ListFillType is not carried over;
  // RotateData copies it separately.
  if (&source == this) return;
  Clear();
  for (const auto& b : source.FItems)
    Add(b->CreateCopy());
}

void TSpecifButtList::AddWithCompare(const TSpecifButt& source) {
  // Bands are told apart by material alone. Two bands of one material with lengths 600 and 400
  // become one of 1000 that keeps the other values of the first.
  for (auto& b : FItems)
    if (b->Material() == source.Material()) {
      b->Length += source.Length;
      return;
    }
  Add(source.CreateCopy());
}

void TSpecifButtList::AddViewDrawingElem() {
  // One entry with OnSide off is enough, so a second call adds nothing. The new entry carries Tag
  // 0 and is therefore counted by VisibleCountTag.
  for (const auto& b : FItems)
    if (!b->OnSide) return;
  auto b = std::make_unique<TSpecifButt>();
  b->SetTag(0);
  b->OnSide = false;
  Add(std::move(b));
}

int32_t TSpecifButtList::VisibleCountTag() const {
  return static_cast<int32_t>(std::count_if(FItems.begin(), FItems.end(), [](const auto& b) { return b->Tag() == 0; }));
}

TSpecifButt& TSpecifButtList::GetItem(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return *FItems[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------
// TCustomSpecifObj

void TCustomSpecifObj::DeclareProperties(TXmlProperties& p) const {
  p.Field<TCustomSpecifObj>("Name", &TCustomSpecifObj::FName);
  p.Field<TCustomSpecifObj>("Position", &TCustomSpecifObj::FPosition);
  p.Field<TCustomSpecifObj>("Count", &TCustomSpecifObj::FCount, 1);
  p.Enumeration<TCustomSpecifObj>("ObjType", &TCustomSpecifObj::FObjType, ObjTypeNames, otNone);
  p.Field<TCustomSpecifObj>("Material", &TCustomSpecifObj::FMaterial);
  p.Field<TCustomSpecifObj>("MaterialType", &TCustomSpecifObj::FMaterialType, 2);
}

void TCustomSpecifObj::SaveTo(TXmlNode node) const {
  TXmlObject::SaveTo(node);
  // The base class has written the properties by now; this pass overwrites the text of the Boolean
  // ones with Y or N. A property without an element in the node is passed over.
  for (const TXmlProperty& p : Properties().Items())
    if (p.Kind == TXmlPropKind::pkBoolean && p.Get)
      if (TXmlNode e = node.NodeByName(p.Name)) e.SetValueAsString(YesNo(std::get<bool>(p.Get(*this))));
}

void TCustomSpecifObj::LoadFromObject(const TObject3D* obj) {
  FName = obj->Name();
  FPosition = obj->ArtPos();
}

void TCustomSpecifObj::LoadSubItemsFromObject(const TObject3D*, TSpecifObjList&) {}

namespace {
template <class T> T& CastItem(TCustomSpecifObj* item) {
  auto* t = dynamic_cast<T*>(item);
  if (!t) throw EInvalidCast();
  return *t;
}
} // namespace

TSpecifCustomPanel& TCustomSpecifObj::AsCustomPanel() {
  return CastItem<TSpecifCustomPanel>(this);
}
TSpecifPanel& TCustomSpecifObj::AsPanel() {
  return CastItem<TSpecifPanel>(this);
}
TSpecifPlstic& TCustomSpecifObj::AsPlstic() {
  return CastItem<TSpecifPlstic>(this);
}
TSpecifKromka& TCustomSpecifObj::AsKromka() {
  return CastItem<TSpecifKromka>(this);
}
TSpecifObject3D& TCustomSpecifObj::AsObject3D() {
  return CastItem<TSpecifObject3D>(this);
}
TSpecifAssembly& TCustomSpecifObj::AsAssembly() {
  return CastItem<TSpecifAssembly>(this);
}
TSpecifFastener& TCustomSpecifObj::AsFastener() {
  return CastItem<TSpecifFastener>(this);
}

// ---------------------------------------------------------------------------
// TSpecifObject3D

void TSpecifObject3D::DeclareProperties(TXmlProperties& p) const {
  TCustomSpecifObj::DeclareProperties(p);
  p.Field<TSpecifObject3D>("Thickness", &TSpecifObject3D::Thickness);
  p.Field<TSpecifObject3D>("GabRaspilWidth", &TSpecifObject3D::GabRaspilWidth);
  p.Field<TSpecifObject3D>("GabRaspilHeight", &TSpecifObject3D::GabRaspilHeight);
  p.Field<TSpecifObject3D>("GabDetailNotKromkaWidth", &TSpecifObject3D::GabDetailNotKromkaWidth);
  p.Field<TSpecifObject3D>("GabDetailNotKromkaHeight", &TSpecifObject3D::GabDetailNotKromkaHeight);
  p.Field<TSpecifObject3D>("GabDetailWidth", &TSpecifObject3D::GabDetailWidth);
  p.Field<TSpecifObject3D>("GabDetailHeight", &TSpecifObject3D::GabDetailHeight);
}

// The direction does not matter here: a quarter turn either way swaps width and height, and a
// second call restores them.
void TSpecifObject3D::RotateData(bool) {
  std::swap(GabRaspilWidth, GabRaspilHeight);
  std::swap(GabDetailNotKromkaWidth, GabDetailNotKromkaHeight);
  std::swap(GabDetailWidth, GabDetailHeight);
}

void TSpecifObject3D::LoadFromObject(const TObject3D* obj) {
  TCustomSpecifObj::LoadFromObject(obj);
  const auto* panel = dynamic_cast<const TFurnPanel*>(obj);
  std::unique_ptr<TFurnPanelCrop> crop;
  const TObject3D* body = obj;
  if (panel) {
    crop = TFurnPanelCrop::Create(panel->DS());
    crop->Assign(panel);
    crop->SetLocalMatrix(panel->GlobalMatrix());
    crop->SetForDrawing(fcmDrawing);
    crop->Build();
    body = crop.get();
  }
  const auto* solid = dynamic_cast<const TSolidBody*>(body);
  // Material type 2 marks a body whose material has a width, 1 everything else, also an object
  // that is no TSolidBody.
  FMaterialType = solid && solid->MaterialWidth() > 0 ? 2 : 1;
  if (crop) {
    double* pairs[3][2] = {{&GabRaspilWidth, &GabRaspilHeight},
                           {&GabDetailNotKromkaWidth, &GabDetailNotKromkaHeight},
                           {&GabDetailWidth, &GabDetailHeight}};
    // The modes run parallel to the pairs above: the drawing contour fills GabRaspil, the
    // workpiece contour GabDetailNotKromka and the part contour GabDetail. Changing one order
    // without the other would mix up the sizes.
    const TFurnContourMode modes[3] = {fcmDrawing, fcmWorkpiece, fcmPartContour};
    for (int i = 0; i < 3; ++i) {
      crop->SetForDrawing(modes[i]);
      crop->Build();
      T2DElemList contour;
      crop->FindOrderedContour(contour, nullptr);
      T2DPoint mn{0, 0}, mx{0, 0};
      if (contour.Count() > 0) contour.Gabarits(mn, mx);
      *pairs[i][0] = std::fabs(mx.x - mn.x);
      *pairs[i][1] = std::fabs(mx.y - mn.y);
    }
  } else if (const auto* ext = dynamic_cast<const TExtrusionBody*>(body)) {
    GabRaspilWidth = GabDetailNotKromkaWidth = GabDetailWidth = ext->CalcRealHeight();
    if (const auto* bent = dynamic_cast<const TObsoleteBentPanel*>(body)) {
      double layers = bent->MaterialThickness();
      if (bent->BentMaterials())
        for (const TFurnPlastic* m : *bent->BentMaterials())
          layers += m->Thickness();
      const double len = bent->Contour() ? bent->Contour()->ObjLength() : 0;
      // The layers are the base material plus all facings, and half the outline of a strip is its
      // length plus that thickness. An outline of 2032 with 16 of material and no facings gives
      // 1016 - 16 = 1000.
      GabRaspilHeight = GabDetailNotKromkaHeight = GabDetailHeight = len / 2 - layers;
      Thickness = bent->MaterialThickness();
    }
  } else if (const auto* traj = dynamic_cast<const T2DTrajectoryBody*>(body)) {
    if (FMaterialType == 2) GabRaspilWidth = GabDetailNotKromkaWidth = GabDetailWidth = traj->TrajectoryLength();
  }
  if (const auto* mesh = dynamic_cast<const TTriMesh*>(body)) FMaterial = mesh->MaterialName();
}

namespace {

// Facing items of one panel item from a list of facings.
void AddPlasticItems(const TSpecifCustomPanel& owner, const TFurnPlasticList& plastics, TSpecifObjList& list) {
  // Holds pointers to the facings made in this call without owning them. The search below
  // therefore merges equal facings of this panel only, and the letters in the positions start anew
  // with each call.
  TSpecifObjList made(false);
  for (const TFurnPlastic* plastic : plastics) {
    if (TSpecifPlstic* found = made.FindPlastic(*plastic)) {
      // Each further equal facing adds the panel's count once more: two equal facings on a panel
      // of count 3 give 6.
      found->SetCount(SpecifCheckedAdd(found->Count(), owner.Count()));
      continue;
    }
    auto item = std::make_unique<TSpecifPlstic>();
    item->Assign(owner);
    item->SetObjType(otPlastic);
    item->ClearButts();
    item->Cuts.clear();
    item->SetPosition(owner.Position() + TDrawingCalc::GetSymbolAlfavit(made.Count() + 1, false));
    item->SetMaterial(plastic->Material());
    item->Thickness = plastic->Thickness();
    // The sizes copied from a rotated panel are already exchanged, so the facing's texture is
    // brought into the same position before the two are compared.
    item->TextureOrientation =
        item->IsRotated ? ExchangeTexture(plastic->TextureOrientation()) : plastic->TextureOrientation();
    item->SetMaterialType(plastic->MaterialWidth() > 0 ? 2 : 1);
    // A facing with texture is turned whenever its sizes call for it, one without texture only in
    // the prAuto mode.
    if (TDrawingCalc::NeedExchangeGabs(item->TextureOrientation, item->GabRaspilWidth, item->GabRaspilHeight) &&
        (item->TextureOrientation != ftoNone || SpecifPlasticRotate() == prAuto))
      item->RotateData(false);
    // Must come before the move into the list, because item is empty afterwards. The unique_ptr is
    // only a wrapper for Add, which releases it at once.
    made.Add(std::unique_ptr<TCustomSpecifObj>(item.get()));
    list.Add(std::move(item));
  }
}

} // namespace

void TSpecifObject3D::LoadSubItemsFromObject(const TObject3D* obj, TSpecifObjList& list) {
  const auto* bent = dynamic_cast<const TObsoleteBentPanel*>(obj);
  if (!bent || !bent->BentMaterials()) return;
  if (auto* self = dynamic_cast<TSpecifCustomPanel*>(this)) {
    AddPlasticItems(*self, *bent->BentMaterials(), list);
    return;
  }
  // The facings copy a panel item: one made from this item's values.
  TSpecifPanel owner;
  owner.Assign(*this);
  AddPlasticItems(owner, *bent->BentMaterials(), list);
}

// ---------------------------------------------------------------------------
// TSpecifCustomPanel

void TSpecifCustomPanel::DeclareProperties(TXmlProperties& p) const {
  TSpecifObject3D::DeclareProperties(p);
  p.Enumeration<TSpecifCustomPanel>("PanelType", &TSpecifCustomPanel::PanelType, PanelTypeNames, ptHorizontal);
  p.Enumeration<TSpecifCustomPanel>("TextureOrientation", &TSpecifCustomPanel::TextureOrientation, TextureNames,
                                    ftoNone);
  p.Field<TSpecifCustomPanel>("IsRotated", &TSpecifCustomPanel::IsRotated);
}

void TSpecifCustomPanel::SaveTo(TXmlNode node) const {
  TSpecifObject3D::SaveTo(node);
  ButtsLeft.SaveTo(node.NodeNew("ButtsLeft"));
  ButtsRight.SaveTo(node.NodeNew("ButtsRight"));
  ButtsTop.SaveTo(node.NodeNew("ButtsTop"));
  ButtsBottom.SaveTo(node.NodeNew("ButtsBottom"));
  ButtsOther.SaveTo(node.NodeNew("ButtsOther"));
  std::string cuts;
  for (size_t i = 0; i < Cuts.size(); ++i)
    cuts += (i ? "\r\n" : "") + Cuts[i];
  node.NodeNew("Cuts").SetValueAsString(cuts);
}

void TSpecifCustomPanel::LoadFrom(TXmlNode node) {
  TSpecifObject3D::LoadFrom(node);
  ButtsLeft.LoadFrom(node.NodeByName("ButtsLeft"));
  ButtsRight.LoadFrom(node.NodeByName("ButtsRight"));
  ButtsTop.LoadFrom(node.NodeByName("ButtsTop"));
  ButtsBottom.LoadFrom(node.NodeByName("ButtsBottom"));
  ButtsOther.LoadFrom(node.NodeByName("ButtsOther"));
  TXmlNode cuts = node.NodeByName("Cuts");
  Cuts = cuts ? TextToStringList(cuts.ValueAsString()) : std::vector<std::string>{};
}

void TSpecifCustomPanel::Assign(const TXmlObject& source) {
  TSpecifObject3D::Assign(source);
  const auto* src = dynamic_cast<const TSpecifCustomPanel*>(&source);
  // SaveTo does not write Data, so it is cloned on its own. Each item needs its own copy, because
  // RotateData and MirrorData change it in place. A source without Data leaves that of the target
  // alone.
  if (src && src->Data) {
    Data = src->Data->Clone();
    Data->Assign(*src->Data);
  }
}

// Empties the four sides only; ButtsOther keeps its bands, and DistributeButts clears that list
// itself.
void TSpecifCustomPanel::ClearButts() {
  ButtsLeft.Clear();
  ButtsRight.Clear();
  ButtsTop.Clear();
  ButtsBottom.Clear();
}

void TSpecifCustomPanel::RotateData(bool reverse) {
  TSpecifObject3D::RotateData(reverse);
  IsRotated = !IsRotated;
  TextureOrientation = ExchangeTexture(TextureOrientation);
  // The lists move round in a cycle and a move overwrites a list that a later one still needs, so
  // all four are copied first. Forward, the bands go from left to top, top to right, right to
  // bottom and bottom to left; reverse undoes exactly that.
  TSpecifButtList oldLeft, oldRight, oldTop, oldBottom;
  oldLeft.AddList(ButtsLeft);
  oldLeft.ListFillType = ButtsLeft.ListFillType;
  oldRight.AddList(ButtsRight);
  oldRight.ListFillType = ButtsRight.ListFillType;
  oldTop.AddList(ButtsTop);
  oldTop.ListFillType = ButtsTop.ListFillType;
  oldBottom.AddList(ButtsBottom);
  oldBottom.ListFillType = ButtsBottom.ListFillType;
  auto put = [](TSpecifButtList& dst, const TSpecifButtList& src) {
    dst.AddList(src);
    dst.ListFillType = src.ListFillType;
  };
  if (!reverse) {
    put(ButtsTop, oldLeft);
    put(ButtsLeft, oldBottom);
    put(ButtsBottom, oldRight);
    put(ButtsRight, oldTop);
  } else {
    put(ButtsRight, oldBottom);
    put(ButtsBottom, oldLeft);
    put(ButtsLeft, oldTop);
    put(ButtsTop, oldRight);
  }
  if (Data) Data->Transform(ssNone, reverse ? -std::numbers::pi / 2 : std::numbers::pi / 2);
}

void TSpecifCustomPanel::MirrorData(TSpecifSortAxis axis) {
  if (axis == ssNone) return;
  std::swap(ButtsTop, ButtsBottom);
  if (Data) Data->Transform(axis, 0);
}

void TSpecifCustomPanel::LoadFromObject(const TObject3D* obj) {
  TSpecifObject3D::LoadFromObject(obj);
  const auto* panel = dynamic_cast<const TFurnPanel*>(obj);
  if (!panel) return;
  switch (PanelNormalKind(panel)) {
  case 1: PanelType = ptVertical; break;
  case 2: PanelType = ptFrontal; break;
  default: PanelType = ptHorizontal; break;
  }
  Thickness = panel->Thickness();
  TextureOrientation = panel->TextureOrientation();
  Cuts.clear();
  if (panel->Cuts())
    for (int32_t i = 0; i < panel->Cuts()->Count(); ++i) {
      const TFurnCut* cut = panel->Cuts()->Cuts(i);
      Cuts.push_back(cut->Sign().empty() ? cut->Name() : cut->Sign());
    }
  for (TFurnButt* butt : *panel->Butts()) {
    if (!butt->CutAssigned()) continue;
    std::string sign, name;
    if (const TXBSNode* x = butt->Cut().XBS()) {
      sign = x->ReadString("Sign");
      name = x->ReadString("Name");
    } else if (TXmlNode n = butt->Cut().Xml()) {
      sign = n.ReadString("Sign");
      name = n.ReadString("Name");
    }
    Cuts.push_back(sign.empty() ? name : sign);
  }
  DistributeButts(*panel);
  NormalizeOrientation(*panel);
  // Turns made by NormalizeOrientation do not count as a rotation. The flag restarts from false
  // here, so that afterwards it tells only whether the next line turned the item.
  IsRotated = false;
  if (TDrawingCalc::NeedExchangeGabs(TextureOrientation, GabRaspilWidth, GabRaspilHeight)) RotateData(false);
}

void TSpecifCustomPanel::DistributeButts(const TFurnPanel& panel) {
  ClearButts();
  ButtsOther.Clear();
  // This is also the order of sideEnds below, whose index selects the list: smallest y, largest x,
  // largest y, smallest x.
  TSpecifButtList* sides[4] = {&ButtsBottom, &ButtsRight, &ButtsTop, &ButtsLeft};
  for (TSpecifButtList* s : sides)
    s->ListFillType = TSpecifButtList::lftViewDrawing;
  const T2DElemList& source = *panel.Contour();
  T2DElemList copy;
  for (int i = 0; i < source.Count(); ++i) {
    if (!source.Objects(i)) continue;
    copy.AddCopy(*source.Objects(i));
    // Empty slots are skipped, so an element's place in the copy can differ from its index in the
    // panel. The bands refer to the panel's index, so it travels along in Data as a plain number,
    // not as a pointer to anything.
    copy.Objects(copy.Count() - 1)->Data = reinterpret_cast<void*>(static_cast<intptr_t>(i));
  }
  auto indexOf = [](const T2DElement* e) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(e->Data)); };
  auto bandsOn = [&](int32_t index) {
    std::vector<const TFurnButt*> r;
    for (const TFurnButt* b : *panel.Butts())
      if (b->ElemIndex() == index) r.push_back(b);
    return r;
  };
  auto addBands = [&](TSpecifButtList& list, int32_t index, double length, bool onSide) {
    for (const TFurnButt* b : bandsOn(index)) {
      auto s = std::make_unique<TSpecifButt>();
      s->Assign(*b);
      if (b->Profile()) s->SetThickness(b->CalcProfileThickness());
      s->MaterialIndex = -1;
      s->Length = length;
      s->OnSide = onSide;
      list.Add(std::move(s));
    }
  };
  T2DPoint mn{0, 0}, mx{0, 0};
  if (copy.Count() > 0) copy.Gabarits(mn, mx);

  // Closed contours that carry bands.
  {
    T2DElemList work;
    // Here and in chain the elements still belong to copy; an owning list would delete them a
    // second time.
    work.SetOwnsObjects(false);
    for (int i = 0; i < copy.Count(); ++i)
      work.Add(copy.Objects(i));
    int withBands = 0;
    while (work.Count() > 0) {
      T2DElemList chain;
      chain.SetOwnsObjects(false);
      const int before = work.Count();
      work.FindContour(chain, true);
      if (work.Count() == before) break; // nothing taken: stop rather than loop
      bool has = false;
      for (int i = 0; i < chain.Count(); ++i)
        if (!bandsOn(indexOf(chain.Objects(i))).empty()) has = true;
      withBands += has;
    }
    // With bands on two or more closed contours nothing is assigned to single sides: each side
    // gets one general entry, ButtsOther stays empty and the function ends.
    if (withBands > 1) {
      for (TSpecifButtList* s : sides)
        s->AddViewDrawingElem();
      std::swap(ButtsTop, ButtsBottom);
      return;
    }
  }

  auto same = [](const T2DPoint& a, const T2DPoint& b) {
    return std::fabs(a.x - b.x) < Eps && std::fabs(a.y - b.y) < Eps;
  };
  // Only a line from corner to corner of the bounding box counts as a side, in either direction.
  // On a 600 by 400 part with a corner cut off by 50, the line from (0, 400) to (550, 400) matches
  // nothing, and its bands go to ButtsOther.
  const T2DPoint sideEnds[4][2] = {{{mn.x, mn.y}, {mx.x, mn.y}},
                                   {{mx.x, mn.y}, {mx.x, mx.y}},
                                   {{mn.x, mx.y}, {mx.x, mx.y}},
                                   {{mn.x, mn.y}, {mn.x, mx.y}}};
  // Runs backwards because matched elements are deleted on the way; those still to be visited keep
  // their indexes.
  for (int i = copy.Count() - 1; i >= 0; --i) {
    const T2DElement* e = copy.Objects(i);
    if (!e->IsLine()) continue;
    const T2DLine& l = e->AsLine();
    for (int s = 0; s < 4; ++s) {
      const T2DPoint& a = sideEnds[s][0];
      const T2DPoint& b = sideEnds[s][1];
      if (!((same(l.Pos1, a) && same(l.Pos2, b)) || (same(l.Pos1, b) && same(l.Pos2, a)))) continue;
      const int32_t index = indexOf(e);
      if (!bandsOn(index).empty()) {
        sides[s]->ListFillType = TSpecifButtList::lftYes;
        addBands(*sides[s], index, e->ObjLength(), true);
      } else {
        sides[s]->ListFillType = TSpecifButtList::lftNo;
      }
      // A matched line leaves the copy, so the pass after this loop sees only elements that are no
      // full side. The element must not be used any more, which is why the search ends at once.
      copy.Delete(i);
      break;
    }
  }
  for (int i = 0; i < copy.Count(); ++i)
    addBands(ButtsOther, indexOf(copy.Objects(i)), copy.Objects(i)->ObjLength(), false);
  if (ButtsOther.Count() > 0)
    for (TSpecifButtList* s : {&ButtsLeft, &ButtsRight, &ButtsBottom, &ButtsTop})
      if (s->ListFillType == TSpecifButtList::lftViewDrawing) s->AddViewDrawingElem();
  // Done on this path as on the early return: the two lists change places, so ButtsTop ends up
  // with the bands at the smallest y.
  std::swap(ButtsTop, ButtsBottom);
}

void TSpecifCustomPanel::NormalizeOrientation(const TFurnPanel& panel) {
  // Mirroring about Y goes to MirrorData, other mirrorings are left out, and a pure turn is split
  // into quarter turns. An angle of 3 * pi / 2 gives turns = 3 and three calls of
  // RotateData(false); an angle that is no multiple of a quarter turn changes nothing.
  PanelDrawingOrientation(&panel, [this](TSortAxis mirror, double angle) {
    if (mirror == sAxisY) {
      MirrorData(ssAxisY);
      return;
    }
    if (mirror != sNone) return;
    const double a = TDrawingCalc::AngleNormalize(angle);
    if (std::fabs(a) < Eps) return;
    for (int turns = 1; turns <= 3; ++turns)
      if (std::fabs(a - turns * std::numbers::pi / 2) < Eps) {
        for (int k = 0; k < turns; ++k)
          RotateData(false);
        return;
      }
  });
}

// ---------------------------------------------------------------------------
// Panels, assemblies, fasteners

void TSpecifPanel::LoadSubItemsFromObject(const TObject3D* obj, TSpecifObjList& list) {
  TSpecifObject3D::LoadSubItemsFromObject(obj, list);
  const auto* panel = dynamic_cast<const TFurnPanel*>(obj);
  if (!panel) return;
  if (panel->Plastics()) AddPlasticItems(*this, *panel->Plastics(), list);

  std::vector<const TFurnButt*> pending;
  for (const TFurnButt* b : *panel->Butts())
    if (b->ButtType() == fbtSheet || list.MakeButtsTapeObjects) pending.push_back(b);
  const T2DElemList& contour = *panel->Contour();
  int number = 0;
  while (!pending.empty()) {
    const TFurnButt* band = pending.front();
    auto item = std::make_unique<TSpecifKromka>();
    item->Assign(*this);
    item->SetObjType(otKromka);
    item->ClearButts();
    item->Cuts.clear();
    // The number counts the items made, not the bands: position 7 gives 7(1), 7(2) and so on, with
    // the bands of one strip sharing a number.
    item->SetPosition(Position() + "(" + std::to_string(++number) + ")");
    item->SetName(band->Sign());
    item->SetMaterial(band->Material());
    item->Thickness = band->Thickness();
    item->SetMaterialType(band->ButtType() == fbtSheet ? 1 : 2);
    double width = ElemLength(contour, band->ElemIndex());
    // Bands with the same cut index form one strip whose lengths are added. The loop runs from the
    // end down to 1, so erasing shifts no entry still to be visited, and the band itself at 0
    // stays. Lengths of 600 and 300 with an overhang of 5 give 900 + 2 * 5 = 910.
    if (band->CutIndex() >= 0)
      for (size_t i = pending.size() - 1; i >= 1; --i)
        if (pending[i]->CutIndex() == band->CutIndex()) {
          width += ElemLength(contour, pending[i]->ElemIndex());
          pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        }
    width += 2 * band->Overhung();
    item->GabRaspilWidth = item->GabDetailNotKromkaWidth = item->GabDetailWidth = width;
    item->GabRaspilHeight = item->GabDetailNotKromkaHeight = item->GabDetailHeight = panel->ZThickness();
    list.Add(std::move(item));
    pending.erase(pending.begin());
  }
}

void TSpecifAssembly::LoadFromObject(const TObject3D* obj) {
  TCustomSpecifObj::LoadFromObject(obj);
  FMaterial = obj->Name();
}

void TSpecifFastener::LoadFromObject(const TObject3D* obj) {
  TCustomSpecifObj::LoadFromObject(obj);
  FMaterial = obj->Name();
  std::vector<std::string> elements;
  // A fastener made up of elements is listed through them: the flag keeps AddObject from adding
  // the fastener itself.
  if (const auto* f = dynamic_cast<const TFastener*>(obj); f && f->FillElements(elements)) FNeedAddSelf = false;
}

void TSpecifFastener::LoadSubItemsFromObject(const TObject3D* obj, TSpecifObjList& list) {
  const auto* f = dynamic_cast<const TFastener*>(obj);
  std::vector<std::string> elements;
  if (!f || !f->FillElements(elements)) return;
  for (const std::string& text : elements) {
    // Equal elements share one item in the list. Its position is cleared, because a count gathered
    // from several places belongs to no single one.
    if (TCustomSpecifObj* found = list.FindObjByMaterial(text, otFastener)) {
      found->IncCount();
      found->SetPosition("");
      continue;
    }
    auto item = std::make_unique<TSpecifFastener>();
    item->LoadFromObject(obj);
    // LoadFromObject has just switched the flag off and taken name and material from the whole
    // fastener. The lines below put the element's own values in their place, so they must follow
    // it.
    item->SetNeedAddSelf(true);
    item->SetPosition("");
    item->SetCount(1);
    item->SetName(text);
    item->SetMaterial(text);
    list.Add(std::move(item));
  }
}

// ---------------------------------------------------------------------------
// TSpecifObjList

TSpecifObjList::~TSpecifObjList() {
  Clear();
}

TCustomSpecifObj& TSpecifObjList::Add(std::unique_ptr<TCustomSpecifObj> item) {
  // The list keeps raw pointers, and FOwnObjects decides whether Delete and Clear destroy the
  // items. The new index is the highest, so appending keeps the index vectors ascending.
  FItems.push_back(item.release());
  if (FIndexValid) IndexItem(FItems.size() - 1);
  return *FItems.back();
}

void TSpecifObjList::Delete(int32_t index) {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  if (FOwnObjects) delete FItems[static_cast<size_t>(index)];
  FItems.erase(FItems.begin() + index);
  // The items after the deleted one have moved down, so the maps no longer fit; the next FindByKey
  // rebuilds them.
  FIndexValid = false;
}

void TSpecifObjList::Clear() {
  if (FOwnObjects)
    for (TCustomSpecifObj* item : FItems)
      delete item;
  FItems.clear();
  FByName.clear();
  FByPosition.clear();
  FIndexValid = true;
}

void TSpecifObjList::IndexItem(size_t index) {
  FByName[FItems[index]->Name()].push_back(index);
  FByPosition[FItems[index]->Position()].push_back(index);
}

void TSpecifObjList::RebuildIndex() {
  FByName.clear();
  FByPosition.clear();
  for (size_t i = 0; i < FItems.size(); ++i)
    IndexItem(i);
  FIndexValid = true;
}

TCustomSpecifObj* TSpecifObjList::FindByKey(bool byPosition, const std::string& key) {
  // The maps do not notice when an item's name or position is set directly. The found item is
  // therefore compared with the key, and a mismatch forces one rebuild and a second try.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!FIndexValid) RebuildIndex();
    auto& map = byPosition ? FByPosition : FByName;
    auto it = map.find(key);
    if (it == map.end() || it->second.empty()) return nullptr;
    TCustomSpecifObj* item = FItems[it->second.front()];
    if ((byPosition ? item->Position() : item->Name()) == key) return item;
    FIndexValid = false; // an item was changed from outside
  }
  return nullptr;
}

// Adds one model object or counts it with an item already there. Returns that item, or nullptr for
// no object, for a type that is not listed and for a fastener represented only by its elements.
TCustomSpecifObj* TSpecifObjList::AddObject(const TObject3D* obj, int32_t count, bool byArtPos, ISpecifDataPtr data) {
  if (!obj) return nullptr;
  std::unique_ptr<TCustomSpecifObj> item;
  const auto* fastener = dynamic_cast<const TFastener*>(obj);
  // The order of the tests matters, since dynamic_cast also accepts derived classes: panels,
  // extrusions and trajectory bodies are picked out before the general TSolidBody, which is
  // rejected.
  if (dynamic_cast<const TFurnPanel*>(obj))
    item = std::make_unique<TSpecifPanel>();
  else if (dynamic_cast<const TExtrusionBody*>(obj) || dynamic_cast<const T2DTrajectoryBody*>(obj))
    item = std::make_unique<TSpecifObject3D>();
  else if (dynamic_cast<const TSolidBody*>(obj))
    return nullptr;
  else if (fastener)
    item = std::make_unique<TSpecifFastener>();
  else if (dynamic_cast<const TFurnAsm*>(obj) || dynamic_cast<const TImportedMesh*>(obj))
    item = std::make_unique<TSpecifAssembly>();
  else
    return nullptr;

  TCustomSpecifObj* found = nullptr;
  if (byArtPos) {
    found = FindByKey(true, obj->ArtPos());
  } else {
    std::vector<std::string> elements;
    if (!(fastener && fastener->FillElements(elements))) found = FindByKey(false, obj->Name());
  }
  if (found) {
    found->IncCount();
    found->LoadSubItemsFromObject(obj, *this);
    // An item that stands for objects with different positions shows none. The position map is
    // corrected in place, which spares a full rebuild for each such object.
    if (found->Position() != obj->ArtPos()) {
      const std::string old = found->Position();
      found->SetPosition("");
      if (FIndexValid && !old.empty()) {
        const size_t index = static_cast<size_t>(std::find(FItems.begin(), FItems.end(), found) - FItems.begin());
        SetPositionIndexed(FByPosition, old, "", index);
      }
    }
    return found;
  }
  // Data has to be attached first: LoadFromObject may turn and mirror the item, and the attached
  // data must go along with each step.
  if (auto* panel = dynamic_cast<TSpecifCustomPanel*>(item.get())) panel->Data = std::move(data);
  item->LoadFromObject(obj);
  item->SetCount(count);
  TCustomSpecifObj* result = item.get();
  // The item enters the list before its parts, so they follow it in the order. Ownership moves
  // with Add, hence the raw pointer result from there on.
  if (item->NeedAddSelf()) {
    Add(std::move(item));
    result->LoadSubItemsFromObject(obj, *this);
    return result;
  }
  item->LoadSubItemsFromObject(obj, *this);
  return nullptr;
}

void TSpecifObjList::CountInZakaz(int32_t value) {
  // The products are all worked out before the first count changes, so an overflow throws with the
  // list untouched.
  std::vector<int32_t> counts;
  counts.reserve(FItems.size());
  for (const TCustomSpecifObj* item : FItems)
    counts.push_back(SpecifCheckedMul(item->Count(), value));
  for (size_t i = 0; i < FItems.size(); ++i)
    FItems[i]->SetCount(counts[i]);
}

TCustomSpecifObj* TSpecifObjList::FindObjByMaterial(const std::string& materialName, TSpecifObjType objType) const {
  for (TCustomSpecifObj* item : FItems)
    if (item->ObjType() == objType && item->Material() == materialName) return item;
  return nullptr;
}

TSpecifPlstic* TSpecifObjList::FindPlastic(const TFurnPlastic& plastic) const {
  for (TCustomSpecifObj* item : FItems) {
    auto* p = dynamic_cast<TSpecifPlstic*>(item);
    if (!p || p->ObjType() != otPlastic || p->Material() != plastic.Material()) continue;
    // Undoes the exchange made for a rotated facing, so that the model's own direction is
    // compared: a facing held as vertical with IsRotated set matches a horizontal plastic.
    // Thickness plays no part in the match.
    const TFurnTextureOrientation t = p->IsRotated ? ExchangeTexture(p->TextureOrientation) : p->TextureOrientation;
    if (t == plastic.TextureOrientation()) return p;
  }
  return nullptr;
}

int TSpecifObjList::CompareItems(const TCustomSpecifObj& a, const TCustomSpecifObj& b, TSpecifSortType sortType) {
  auto byPosition = [&]() {
    // Two whole numbers compare by value, so 9 comes before 10. As soon as one position is empty
    // or holds another character, both compare as text.
    if (IsWholeNumber(a.Position()) && IsWholeNumber(b.Position())) return CompareDigits(a.Position(), b.Position());
    const int c = LocaleCompareText(a.Position(), b.Position());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };
  // Larger first; within 0.001 the position decides.
  auto larger = [&](double x, double y) {
    if (std::fabs(x - y) < Eps) return byPosition();
    return x > y ? -1 : 1;
  };
  switch (sortType) {
  case sstPosit: return byPosition();
  case sstName: {
    const int c = LocaleCompareText(a.Name(), b.Name());
    return c != 0 ? (c < 0 ? -1 : 1) : byPosition();
  }
  case sstWidth:
  case sstHeight: {
    const auto* oa = dynamic_cast<const TSpecifObject3D*>(&a);
    const auto* ob = dynamic_cast<const TSpecifObject3D*>(&b);
    if (!oa || !ob) return 0;
    return sortType == sstWidth ? larger(oa->GabRaspilWidth, ob->GabRaspilWidth)
                                : larger(oa->GabRaspilHeight, ob->GabRaspilHeight);
  }
  case sstCount:
    if (a.Count() != b.Count()) return a.Count() > b.Count() ? -1 : 1;
    return byPosition();
  default: return 0;
  }
}

void TSpecifObjList::SortList(TSpecifSortType sortType) {
  // A merge sort: it asks each pair at most once per merge and never relies
  // on the key being transitive, so any key gives one order for one input,
  // and a consistent key gives the sorted order (equal items keep theirs).
  std::vector<TCustomSpecifObj*> buffer(FItems.size());
  for (size_t width = 1; width < FItems.size(); width *= 2) {
    for (size_t lo = 0; lo < FItems.size(); lo += 2 * width) {
      const size_t mid = std::min(lo + width, FItems.size());
      const size_t hi = std::min(lo + 2 * width, FItems.size());
      size_t i = lo, j = mid, k = lo;
      // The right item goes first only when it is strictly smaller, which keeps equal items in
      // their order.
      while (i < mid && j < hi)
        buffer[k++] = CompareItems(*FItems[j], *FItems[i], sortType) < 0 ? FItems[j++] : FItems[i++];
      while (i < mid)
        buffer[k++] = FItems[i++];
      while (j < hi)
        buffer[k++] = FItems[j++];
    }
    FItems.swap(buffer);
  }
  FIndexValid = false;
}

std::string TSpecifObjList::AsString() const {
  TNativeXml doc("SpecifObjList");
  for (const TCustomSpecifObj* item : FItems)
    item->SaveTo(doc.Root().NodeNew("Obj"));
  return doc.WriteToString();
}

void TSpecifObjList::SetAsString(const std::string& text) {
  TNativeXml doc;
  doc.ReadFromString(text);
  std::vector<std::unique_ptr<TCustomSpecifObj>> items;
  for (const TXmlNode& child : doc.Root().Children()) {
    // A first read with the base class gets the common properties and so the type, which decides
    // the class for the second, full read.
    TCustomSpecifObj probe;
    probe.LoadFrom(child);
    std::unique_ptr<TCustomSpecifObj> item;
    switch (probe.ObjType()) {
    case otObject3D: item = std::make_unique<TSpecifObject3D>(); break;
    case otPanel: item = std::make_unique<TSpecifPanel>(); break;
    case otPlastic: item = std::make_unique<TSpecifPlstic>(); break;
    case otKromka: item = std::make_unique<TSpecifKromka>(); break;
    case otAssembly: item = std::make_unique<TSpecifAssembly>(); break;
    case otFastener: item = std::make_unique<TSpecifFastener>(); break;
    default: continue;
    }
    item->LoadFrom(child);
    items.push_back(std::move(item));
  }
  // The old items go only after the whole text has been read, so an exception on the way leaves
  // the list as it was.
  Clear();
  for (auto& item : items)
    Add(std::move(item));
}

} // namespace orv
