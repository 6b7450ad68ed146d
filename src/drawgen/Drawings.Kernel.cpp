/*
 * Gathers the model's objects, merges those that share a position, and turns each into a 2D
 * document that can be saved to a file or library or shown in a window. The material list decides
 * by name which objects get a drawing. A form draws into a document of its own; CreateWindow
 * passes that to a sheet window and records the object there. TDrawingForms finds windows again by
 * the recorded ids, and TDrawingObj::Compare checks a record against the present model. The
 * engine's current document is global, so drawing and saving switch it under guards.
 */
#include "drawgen/Drawings.Kernel.h"

#include <algorithm>
#include <set>

#include "base/FileNameRepair.h"
#include "base/LibManager.h"
#include "base/OrvParams.h"
#include "doc2d/Child2D.h"
#include "doc2d/RWFiles.h"
#include "doc2d/SheetWindows.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.h"
#include "drawgen/Drawings.MainForm.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/AutoArrangePositions.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "geometry/Geometry3D.IO.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Enumerators.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/XBS3D.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/ChildForm.h"
#include "view3d/MainFormIntf.h"

namespace orv {

// Null when the host is null or does not offer the drawing interface, so callers have to check.
IMainFormDrawings* DrawingsHost(IMainForm* host) {
  return dynamic_cast<IMainFormDrawings*>(host);
}

// Library entries and window captions both get their names here, so the two match.
std::string DrawingFileName(const std::string& name) {
  return IspravImjFaila(name, false);
}

namespace {

bool AddHiddenObjects() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set && set->AddHiddenObjects;
}

// The object a clone shows, else the object itself.
TObject3D* Shown(TObject3D* obj) {
  // Original() is asked once, not in a loop; a clone without an original stands for itself.
  if (auto* clone = dynamic_cast<T3DObjectClone*>(obj))
    if (TObject3D* original = clone->Original()) return original;
  return obj;
}

bool Skipped(const TObject3D* obj) {
  return dynamic_cast<const TModelLimits*>(obj) || dynamic_cast<const TFastener*>(obj) ||
         dynamic_cast<const TFastenerHole*>(obj);
}

// Callers cast these objects to T3DObjectList with static_cast, so a type added here must derive
// from it.
bool Entered(const TObject3D* obj) {
  return dynamic_cast<const TLayer3D*>(obj) || dynamic_cast<const TFurnBlock*>(obj);
}

std::string MaterialOf(const TObject3D* obj) {
  auto* mesh = dynamic_cast<const TTriMesh*>(obj);
  return mesh ? mesh->MaterialName() : std::string();
}

} // namespace

// ---------------------------------------------------------------------------
// TDrawingObj

TDrawingObj::TDrawingObj(TObject3D* obj) : FObj(obj) {
  // LinkObjects starts with the object itself; AddObject appends the others that share its
  // position.
  if (obj) FLinkObjects.Add(obj);
}

TDrawingObj::~TDrawingObj() {
  DeleteCopy();
}

int32_t TDrawingObj::ObjUID() const {
  // Asks for the original because FObj may be the crop made by MakeCopy, while the id must name
  // the object in the model.
  TObject3D* obj = OriginalObj();
  return obj ? obj->UID() : -1;
}

std::string TDrawingObj::Position() const {
  return TDrawingCalc::GetObjArtPosFormat(FObj);
}

void TDrawingObj::MakeCopy() {
  auto* panel = dynamic_cast<TFurnPanel*>(FObj);
  // Objects other than panels keep no copy. A second call has to stop here, or FOrigObj would be
  // overwritten with the crop.
  if (!panel || FCopy) return;
  std::unique_ptr<TFurnPanelCrop> crop = TFurnPanelCrop::Create(panel->DS());
  crop->Assign(panel);
  // The crop is created outside the panel's parent, so the panel's global matrix serves as its
  // local one and keeps it in the same place.
  crop->SetLocalMatrix(panel->GlobalMatrix());
  crop->SetForDrawing(fcmDrawing);
  crop->Build();
  // The members change only after Build has succeeded; an exception before this leaves the object
  // as it was. FCopy owns the crop, and FObj merely points to it.
  FOrigObj = FObj;
  FObj = crop.get();
  FCopy = std::move(crop);
}

void TDrawingObj::DeleteCopy() {
  if (!FCopy) return;
  // FObj returns to the model's object before the crop is freed, so it is not left pointing at a
  // deleted one.
  FObj = FOrigObj;
  FOrigObj = nullptr;
  FCopy.reset();
}

bool TDrawingObj::IsMakeDrawing(const TDrawingMaterialList& materials) const {
  const TDrawingMaterial* m = materials.MaterialList().FindMat(MaterialOf(FObj));
  // A material that is not in the list means no drawing.
  return m && m->Drawing;
}

std::vector<std::string> TDrawingObj::FastNames() const {
  // The set drops repeats and sorts: holes with fasteners B, A and B give A, B. Holes without a
  // fastener add nothing.
  std::set<std::string> names;
  for (const TDrilledHole* hole : FHoleList)
    if (hole->Fastener()) names.insert(hole->Fastener()->Name());
  return {names.begin(), names.end()};
}

TFurnArticle* TDrawingObj::FurnInfo() const {
  return FChild3D ? FChild3D->Article() : nullptr;
}

void TDrawingObj::SaveTo(TXBSNode* node) const {
  // Without a 3D window the key is left out, and GetChildModelID then reads -1.
  if (FChild3D) node->WriteInteger("ChildUID", FChild3D->UID());
  node->WriteInteger("DrawingObjType", FDrawingObjType);
  node->WriteInteger("Count", FCount);
  if (TObject3D* obj = OriginalObj()) {
    node->WriteString("ObjName", obj->Name());
    node->WriteString("ObjArtPos", obj->ArtPos());
    node->WriteInteger("ObjUID", obj->UID());
    // Stored apart from the object because Compare rebuilds the object without its parents and
    // needs its place in the model from here.
    SaveMatrixToXBS(node, "GlobalMatrix", obj->GlobalMatrix());
    TXBS3D writer(obj->DS());
    writer.SaveObj(obj, node->NodeNew("Obj"));
  }
  FHoleList.SaveToXBS(node->NodeNew("Holes"));
}

bool TDrawingObj::Compare(const TXBSNode* node) {
  const bool same = DoCompare(node);
  // A record that is missing or cannot be rebuilt also counts as changed, since DoCompare returns
  // false for it.
  FIsChanged = !same;
  return same;
}

bool TDrawingObj::DoCompare(const TXBSNode* node) {
  TObject3D* orig = OriginalObj();
  if (!node || !orig) return false;
  // The cheap tests come first; the object is rebuilt and drilled only when id, name, position,
  // count and number of holes all agree.
  if (node->ReadInteger("ObjUID", -1) != orig->UID()) return false;
  if (node->ReadString("ObjName") != orig->Name() || node->ReadString("ObjArtPos") != orig->ArtPos()) return false;
  if (node->ReadInteger("Count") != FCount) return false;
  TDrillHoleList storedHoles(true);
  // A record without this node leaves the list empty, which matches an object that has no holes.
  if (const TXBSNode* holes = node->FindNode("Holes")) storedHoles.LoadFromXBS(holes);
  if (storedHoles.Count() != FHoleList.Count()) return false;
  TXBSNode* objNode = node->FindNode("Obj");
  if (!objNode) return false;

  // The stored object, rebuilt in a designer of its own, against the model's.
  TDesigner3D ds;
  // The designer is declared before the reader, the rebuilt object and the drilling, so it is
  // destroyed after all of them.
  TXBS3D reader(&ds);
  std::unique_ptr<TObject3D> stored(reader.LoadObj(objNode, nullptr));
  if (!stored) return false;
  stored->SetLocalMatrix(LoadMatrixFromXBS(node, "GlobalMatrix"));
  THoleDrilling drilling;
  TBodyDrillInfo* storedInfo = drilling.AddBody(stored.get());
  TBodyDrillInfo* origInfo = drilling.AddBody(orig);
  drilling.DrillHoles();
  // The recorded holes are added after DrillHoles, and to both bodies in the same way, so that
  // neither side of the comparison has an advantage.
  storedInfo->Holes().AddList(storedHoles, true);
  origInfo->Holes().AddList(FHoleList, true);
  TFurnModelPositionMaker maker(&drilling);
  // Without program parameters the maker keeps its own default options.
  if (TOvParams* params = OvParams()) maker.Options = params->FurnPositions();
  maker.SetArrangeNewOnly(false);
  maker.SetCheckForWrongArtPos(true);
  maker.SetOutput(nullptr);
  try {
    return maker.ObjectsEqual(stored.get(), orig);
  } catch (const EArrangePosError&) {
    // This error counts as equal, so the object is not marked as changed; other exceptions pass on
    // to the caller.
    return true;
  }
}

// ---------------------------------------------------------------------------
// TDrawingObjects

TDrawingObj* TDrawingObjects::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return FItems[size_t(index)].get();
}

// The list owns the object. The returned pointer stays valid while the list grows or is sorted,
// because only the unique_ptr moves.
TDrawingObj* TDrawingObjects::Add(std::unique_ptr<TDrawingObj> obj) {
  FItems.push_back(std::move(obj));
  return FItems.back().get();
}

TDrawingObj* TDrawingObjects::ObjectByArtPos(const std::string& artPos) const {
  for (const auto& d : FItems)
    if (d->Obj() && d->Obj()->ArtPos() == artPos) return d.get();
  return nullptr;
}

TDrawingObj* TDrawingObjects::AddObject(TObject3D* obj) {
  // An empty position is looked up only with FMergeWithoutPosition, which puts all such objects
  // into one entry; otherwise each gets its own.
  TDrawingObj* found = FMergeWithoutPosition || !obj->ArtPos().empty() ? ObjectByArtPos(obj->ArtPos()) : nullptr;
  // A CSG operation gets an entry of its own even when its position is taken. Three panels with
  // position 5 give one entry with three links, its count raised twice.
  if (!found || dynamic_cast<TCSGOperation*>(obj)) {
    auto d = std::make_unique<TDrawingObj>(obj);
    d->SetDrawingObjType(dotDrawing);
    return Add(std::move(d));
  }
  found->IncCount();
  found->LinkObjects().Add(obj);
  return found;
}

void TDrawingObjects::AddObjectList(const T3DObjectList* src, bool selected, bool recursive) {
  if (!src) return;
  const bool hidden = AddHiddenObjects();
  for (int32_t i = 0; i < src->Count(); ++i) {
    TObject3D* obj = src->Objects(i);
    if (Skipped(obj)) continue;
    // Visibility is judged on the clone itself, selection further down on the object it shows. A
    // hidden layer or block is left out with everything in it.
    if (!obj->Visible() && !hidden) continue;
    obj = Shown(obj);
    if (dynamic_cast<TSolidBody*>(obj) || dynamic_cast<TCSGOperation*>(obj)) {
      // A layer or block is entered whether or not it is selected; the selection matters only for
      // the bodies inside.
      if (!selected || obj->IsSelected()) AddObject(obj);
    } else if (recursive && Entered(obj)) {
      AddObjectList(static_cast<T3DObjectList*>(obj), selected, recursive);
    }
  }
}

void TDrawingObjects::AddObjects(const T3DObjectList* list) {
  AddObjects(list, DrawingsParams()->MakeForSelected);
}

void TDrawingObjects::AddObjects(const T3DObjectList* list, bool selected) {
  AddObjectList(list, selected, true);
  if (selected && list) {
    auto* all = const_cast<T3DObjectList*>(list);
    // With a selection the entries know only the selected objects, yet the count has to cover the
    // whole model. If one of three panels with position 7 is selected, the other two raise the
    // count here. Linked objects are left out because they are counted already, and an empty
    // position matches nothing.
    for (const auto& d : FItems) {
      const std::string pos = d->Obj() ? d->Obj()->ArtPos() : std::string();
      if (pos.empty()) continue;
      for (TObject3D* obj : all->Enumerate(nullptr))
        if (obj->ArtPos() == pos && !d->LinkObjects().Contains(obj)) d->IncCount();
    }
  }
  SortList();
}

void TDrawingObjects::SortList() {
  // The sort is stable, so entries with equal positions stay in the order they were found.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const auto& a, const auto& b) { return a->Position() < b->Position(); });
}

int32_t TDrawingObjects::GetCountReplaceObjects() const {
  return static_cast<int32_t>(
      std::count_if(FItems.begin(), FItems.end(), [](const auto& d) { return !d->ExistWindows().empty(); }));
}

void TDrawingObjects::MakeObjsCopy() {
  // A repeated call does nothing, as MakeCopy stops when a copy exists; DeleteObjsCopy is the
  // counterpart.
  for (const auto& d : FItems)
    d->MakeCopy();
}

void TDrawingObjects::DeleteObjsCopy() {
  for (const auto& d : FItems)
    d->DeleteCopy();
}

// ---------------------------------------------------------------------------
// Materials

void TDrawingMaterial::Assign(const TDrawingMaterial& source) {
  // A new field has to be added here and in SaveTo and LoadFrom, or copies and stored lists lose
  // it.
  Name = source.Name;
  Drawing = source.Drawing;
  Specific = source.Specific;
}

std::unique_ptr<TDrawingMaterial> TDrawingMaterial::CreateCopy() const {
  auto m = std::make_unique<TDrawingMaterial>();
  m->Assign(*this);
  return m;
}

void TDrawingMaterial::SaveTo(TXBSNode* node) const {
  node->WriteString("Name", Name);
  node->WriteBool("Drawing", Drawing);
  node->WriteBool("Specific", Specific);
}

void TDrawingMaterial::LoadFrom(const TXBSNode* node) {
  Name = node->ReadString("Name");
  Drawing = node->ReadBool("Drawing");
  Specific = node->ReadBool("Specific");
}

TDrawingMaterial* TMaterials::Items(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return FItems[size_t(index)].get();
}

// Does not look for an equal name; AddName is the way to keep names unique.
TDrawingMaterial* TMaterials::Add(std::unique_ptr<TDrawingMaterial> material) {
  FItems.push_back(std::move(material));
  return FItems.back().get();
}

void TMaterials::AddName(const std::string& name) {
  if (!Find(name)) Add(std::make_unique<TDrawingMaterial>(name));
}

void TMaterials::Delete(int32_t index) {
  // Called for its range check alone: a bad index throws before anything is erased.
  Items(index);
  FItems.erase(FItems.begin() + index);
}

TDrawingMaterial* TMaterials::FindMat(const std::string& value) const {
  for (const auto& m : FItems)
    if (m->Name == value) return m.get();
  return nullptr;
}

void TMaterials::AddList(const TMaterials& source) {
  for (const auto& m : source.FItems)
    Add(m->CreateCopy());
}

void TMaterials::Synchronize(const TMaterials& source) {
  // Only names present in both lists take the source's flags; nothing is added or removed.
  for (const auto& m : source.FItems)
    if (TDrawingMaterial* own = FindMat(m->Name)) own->Assign(*m);
}

int32_t TMaterials::SpecificCount() const {
  return static_cast<int32_t>(std::count_if(FItems.begin(), FItems.end(), [](const auto& m) { return m->Specific; }));
}

void TMaterials::SortList() {
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) { return a->Name < b->Name; });
}

void TMaterials::SaveTo(TXBSNode* node) const {
  // Clears the old entries first, so saving twice into one node does not double the list.
  node->NodesClear();
  for (const auto& m : FItems)
    m->SaveTo(node->NodeNew());
}

void TMaterials::LoadFrom(const TXBSNode* node) {
  // An empty or absent node leaves the list alone instead of clearing it.
  if (!node || node->Count() == 0) return;
  // Read whole before anything changes: a value that does not read leaves
  // the list as it was.
  TMaterials stored;
  for (int32_t i = 0; i < node->Count(); ++i) {
    auto m = std::make_unique<TDrawingMaterial>();
    m->LoadFrom(node->Nodes(i));
    stored.Add(std::move(m));
  }
  // The names stay those of this list, while flags and order come from the stored one. With A and
  // B here and B and C stored, the list first becomes B and C, then a copy of A is added and C is
  // deleted, leaving B with its stored flags and A with its former ones.
  TMaterials kept;
  kept.FItems.swap(FItems);
  FItems.swap(stored.FItems);
  for (const auto& m : kept.FItems)
    if (!Find(m->Name)) Add(m->CreateCopy());
  // Runs backwards so that a deletion does not shift the items still to be checked.
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (!kept.Find(FItems[size_t(i)]->Name)) Delete(i);
}

void TDrawingMaterialList::Clear() {
  FOnlySelected = false;
  FAllMaterialList.Clear();
  FSelectedMaterialList.Clear();
}

void TDrawingMaterialList::AddMaterials(const T3DObjectList* model) {
  AddObjectMaterials(model);
}

void TDrawingMaterialList::AddObjectMaterials(const T3DObjectList* list) {
  if (!list) return;
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    // Unlike AddObjectList, this walk does not look at visibility, so hidden objects add their
    // materials too.
    if (dynamic_cast<TModelLimits*>(obj) || dynamic_cast<TFastener*>(obj)) continue;
    obj = Shown(obj);
    if (dynamic_cast<TSolidBody*>(obj)) {
      std::vector<std::string> names{MaterialOf(obj)};
      if (auto* panel = dynamic_cast<TFurnPanel*>(obj)) {
        for (TFurnPlastic* facing : *panel->Plastics())
          names.push_back(facing->Material());
        // Of the butts only those of sheet type count as materials of their own.
        for (TFurnButt* butt : *panel->Butts())
          if (butt->ButtType() == fbtSheet) names.push_back(butt->Material());
      } else if (auto* bent = dynamic_cast<TObsoleteBentPanel*>(obj)) {
        for (TFurnPlastic* facing : *bent->BentMaterials())
          names.push_back(facing->Material());
      }
      // The facings and butts go by the selection of the body that carries them.
      const bool selected = obj->IsSelected();
      for (const std::string& name : names) {
        if (name.empty()) continue; // a body without material names none
        FAllMaterialList.AddName(name);
        if (selected) FSelectedMaterialList.AddName(name);
      }
    } else if (Entered(obj)) {
      AddObjectMaterials(static_cast<T3DObjectList*>(obj));
    }
  }
}

void TDrawingMaterialList::SetOnlySelected(bool value) {
  if (value == FOnlySelected) return;
  // The flags move from the list in use until now to the one coming into use, so choices made in
  // either view carry over for the names they share.
  if (value)
    FSelectedMaterialList.Synchronize(FAllMaterialList);
  else
    FAllMaterialList.Synchronize(FSelectedMaterialList);
  FOnlySelected = value;
}

void TDrawingMaterialList::SortLists() {
  FAllMaterialList.SortList();
  FSelectedMaterialList.SortList();
}

// ---------------------------------------------------------------------------
// Drawing forms

TCustomDrawing2DForm::TCustomDrawing2DForm(TDrawingObj* drawingObj)
    : TCustomDrawingForm(drawingObj), FOblOkn(std::make_unique<TOblOkn>("", 1)) {}

TCustomDrawing2DForm::~TCustomDrawing2DForm() {
  // The document clears the engine's current document only when that is
  // this one: after CreateWindow the window's document is current and stays.
  FOblOkn->AllClear();
  FOblOkn.reset();
}

void TCustomDrawing2DForm::DrawAction() {
  TGprDat& g = Gpr();
  TGprGuard<bool> quiet(g.NeRisovat, true);
  // These two guards are given no new value; they save the scale and the current document, which
  // Activate and MakeDrawing may then change.
  TGprGuard<double> scale(g.TekMstb);
  TGprGuard<TOblOkn*> current(g.TekOkn);
  // Makes this form's document current before drawing; otherwise MakeDrawing would work with
  // whichever document was current before.
  FOblOkn->Activate();
  MakeDrawing();
}

void TCustomDrawing2DForm::ActivateWindow() {
  // There is no window until CreateWindow has run.
  if (!FWindow) return;
  FWindow->MdiActivated();
  if (FWindowCore) FWindowCore->ShowAllForce();
}

void TCustomDrawing2DForm::SaveToFile(const std::string& fileName) {
  TGprGuard<TOblOkn*> current(Gpr().TekOkn, FOblOkn.get());
  TRWFiles::WriteOblToFile(FOblOkn.get(), fileName, true);
}

void TCustomDrawing2DForm::SaveToLibrary(ILibrary& library, const std::string& name) {
  TMemoryStream stream;
  {
    // The guard's scope ends with the writing, so the former document is current again before the
    // library is touched.
    TGprGuard<TOblOkn*> current(Gpr().TekOkn, FOblOkn.get());
    TRWFiles::WriteOblToStream(FOblOkn.get(), stream, true);
  }
  const std::string entry = library.GetActivePath() + DrawingFileName(name) + ".ldw";
  // An entry of the same name is replaced. The document has been written to memory by now, so a
  // failure there leaves the old entry in place.
  if (library.FileExists(entry)) library.DeleteFile(entry);
  // Writing leaves the stream at its end; it is rewound so that the library reads from the start.
  stream.SetPosition(0);
  library.AddFromStream(entry, stream);
}

void TCustomDrawing2DForm::CreateWindow(const std::string& name) {
  const TSheetWindow w = MakeSheetWindow(MainFormIntf());
  FWindow = w.Window;
  FWindowCore = w.Core;
  FWindow->SetCaption(DrawingFileName(name));
  TOblOkn* shown = w.Core->OknObl();
  // Both documents hold the window's form and canvas parameters before Assign, so Assign cannot
  // put this form's own in their place.
  FOblOkn->ParentForm = shown->ParentForm;
  FOblOkn->AdrParamCanvas = shown->AdrParamCanvas;
  shown->Assign(*FOblOkn);
  // This record is what TDrawingForms and Compare read later; a window created without a drawing
  // object gets none.
  if (FDrawingObj) FDrawingObj->SaveTo(&FWindow->DrawingInfo());
  ActivateWindow();
}

// ---------------------------------------------------------------------------
// TDrawingForms

int32_t TDrawingForms::GetChildModelID(TCustomChild* child) {
  return child->DrawingInfo().ReadInteger("ChildUID", -1);
}

int32_t TDrawingForms::GetChildObjectID(TCustomChild* child) {
  return child->DrawingInfo().ReadInteger("ObjUID", -1);
}

TDrawingObjType TDrawingForms::GetChildDrawingObjType(TCustomChild* child) {
  return static_cast<TDrawingObjType>(child->DrawingInfo().ReadInteger("DrawingObjType", dotNone));
}

void TDrawingForms::GetChildListByModelID(std::vector<TCustomChild*>& list, int32_t modelID) {
  list.clear();
  IMainFormDrawings* host = DrawingsHost(MainFormIntf());
  if (!host) return;
  std::unique_ptr<IChildEnumerator> windows = host->ChildWindows();
  if (!windows) return;
  // A window without a recorded id reads as -1, so a modelID of -1 lists just those windows.
  while (windows->MoveNext())
    if (TCustomChild* child = windows->Current(); child && GetChildModelID(child) == modelID) list.push_back(child);
}

namespace {
// Moves the matches from src to list and keeps the order in both: it walks backwards, so erasing
// does not shift the unvisited items, and inserts at the front. Taking the even ones from 1, 2, 3,
// 4 gives 2, 4 and leaves 1, 3. The two vectors must be different ones, as list is cleared first.
template <class F> void MoveMatching(std::vector<TCustomChild*>& src, std::vector<TCustomChild*>& list, F matches) {
  list.clear();
  for (size_t i = src.size(); i-- > 0;)
    if (matches(src[i])) {
      list.insert(list.begin(), src[i]);
      src.erase(src.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
} // namespace

void TDrawingForms::GetChildListByObjUID(std::vector<TCustomChild*>& srcList, std::vector<TCustomChild*>& list,
                                         int32_t objID) {
  // srcList loses what is found, so repeated calls with different ids share the windows out
  // without listing one twice.
  MoveMatching(srcList, list, [&](TCustomChild* c) { return GetChildObjectID(c) == objID; });
}

void TDrawingForms::GetChildListByDrawingType(std::vector<TCustomChild*>& srcList, std::vector<TCustomChild*>& list,
                                              TDrawingObjType type) {
  MoveMatching(srcList, list, [&](TCustomChild* c) { return GetChildDrawingObjType(c) == type; });
}

} // namespace orv
