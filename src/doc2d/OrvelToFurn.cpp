/*
 * Turns a 2D furniture drawing into 3D objects in two passes. ConvertList first walks the elements
 * and makes blocks, assemblies, lights and panels, noting each panel's 2D block and 3D body at the
 * same index of FBlockMList and FPanelList. Once Dest is built, ConvertFasteners goes through the
 * fasteners stored on those blocks, finds the panels they join through these lists, places the
 * hardware and drills it. The second pass has to wait for the first, because a fastener may name a
 * panel that is converted later and takes its place from the panels' global positions. The
 * drawing's estimate is written separately as XML into FEstimateData.
 */
#include "doc2d/OrvelToFurn.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "base/MaterialDB.h"
#include "doc2d/Obl2DConvert.h"
#include "draw2d/Typebuf.Furniture.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/gprdat.h"
#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Model.h"

namespace orv {

namespace {

constexpr double Pi = 3.14159265358979323846;

// A real of a drawing rounded to an integer; false when it is no number or
// lies beyond the integer range.
bool RoundChecked(double v, int32_t& out) {
  if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0) return false;
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. On failure out keeps its old value,
  // so callers set their own default.
  const double r = std::round(v);
  if (r > 2147483647.0 || r < -2147483648.0) return false;
  out = static_cast<int32_t>(r);
  return true;
}

// Searching for the character finds a zero inside the string's length; the terminator behind the
// last character does not count.
bool HoldsNul(const std::string& s) {
  return s.find('\0') != std::string::npos;
}

// A material without a name gets the same "Unknown" that panels without any material get.
std::string MaterialNameOf(const draw2d::TMaterial& m) {
  if (m.imjM.empty()) return "Unknown";
  return MakeMaterialName(m.imjM, m.kodM);
}

// The 2D elements of a drawing list, flattened, every line type.
std::unique_ptr<T2DElemList> ToElemList(const TOblBufer* list) {
  // A null list gives an empty element list, so callers can move and add the result without
  // testing it.
  auto out = std::make_unique<T2DElemList>();
  if (list) OblTo2DElemList(*list, *out, false, false);
  return out;
}

// The contour layer of a panel; the door types keep theirs where the plain
// type of the same plane does (4 as 3, 5 as 2, 6 as 1).
TOblBufer* ContourLayerOf(const TBlockM& B) {
  // The result may be null. The contour goes through ToElemList, which accepts that, and the edge
  // band step tests for it.
  switch (B.Tip) {
  case 4: return B.WorkObl0.get();
  case 5: return B.WorkObl2.get();
  case 6: return B.WorkObl1.get();
  default: return B.KonturLayer();
  }
}

void SetBlockColor(TObject3D* obj, const TPColor& c) {
  // With PoSloy set the object keeps the colour it has. Otherwise the top byte is masked off, so
  // 0xFF102030 is set as 0x102030.
  if (!c.PoSloy) obj->SetColor(c.Color & 0x00FFFFFF);
}

// The order of the arguments matters: X cross Y gives +Z, and swapping them turns the result
// round.
TVector3d Cross(const TVector3d& a, const TVector3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const TVector3d& a, const TVector3d& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Len(const TVector3d& a) {
  return std::sqrt(Dot(a, a));
}
// A zero vector comes back unchanged instead of being divided by its zero length, so the result is
// not certain to have length 1.
TVector3d Unit(const TVector3d& a) {
  const double l = Len(a);
  return l > 0 ? TVector3d{a.x / l, a.y / l, a.z / l} : a;
}
TVector3d Sub(const TVector3d& a, const TVector3d& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

} // namespace

// ---------------------------------------------------------------------------
// The cache

TCachedFastener* TFastenersCache::Find(const TKrepeg& Src) const {
  // A linear scan on name, kind, MasCount and parameters. Parameters match within 0.001, so 5.0
  // and 5.0005 share one model. A NaN parameter matches nothing, not even itself, so such a
  // fastener gets a new entry each time.
  for (const auto& item : FItems) {
    const TKrepeg& d = *item->Data;
    if (item->txt != Src.txt || item->TipKr != Src.Tipkr || d.MasCount != Src.MasCount) continue;
    if (d.MasParamKr.size() != Src.MasParamKr.size()) continue;
    bool same = true;
    for (size_t i = 0; i < d.MasParamKr.size() && same; ++i)
      same = std::fabs(d.MasParamKr[i] - Src.MasParamKr[i]) < 0.001;
    // The cache keeps ownership; the caller gets a plain pointer to look at.
    if (same) return item.get();
  }
  return nullptr;
}

TCachedFastener& TFastenersCache::Add(std::unique_ptr<TCachedFastener> item) {
  // Each entry has its own heap allocation, so references and pointers handed out earlier stay
  // valid when the vector grows.
  FItems.push_back(std::move(item));
  return *FItems.back();
}

// ---------------------------------------------------------------------------
// Conversion

TLDWImporter::TLDWImporter() {
  FFastenerImp.SetLDWMode(true);
}
TLDWImporter::~TLDWImporter() = default;

// A fresh importer serves each call and dies with it, so its estimate text is gone when the call
// returns.
bool TLDWImporter::LDWToB3D(TOblOkn& Src, T3DObjectList* Dest) {
  TLDWImporter imp;
  return imp.Convert(Src, Dest);
}

bool TLDWImporter::LDWToB3D(TOblBufer& Src, T3DObjectList* Dest) {
  TLDWImporter imp;
  return imp.Convert(Src, Dest);
}

bool TLDWImporter::Convert(TOblOkn& Src, T3DObjectList* Dest) {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  FEstimateData.clear();
  // The estimate is looked for in layer 1 of the first item of the drawing. If that layer holds
  // several, the last one wins; if the layer is missing, FEstimateData stays empty.
  if (Src.Count() > 0 && Src.Items(0)->Count() > 1) {
    TOblBufer* est = Src.Items(0)->Items(1);
    for (int32_t i = 0; i < est->Count(); ++i)
      if (auto* s = dynamic_cast<TSmeta*>(est->Items(i))) FEstimateData = SmetaToXml(*s);
  }
  // The geometry starts at index 1 twice over: item 0 of the drawing and layer 0 of each further
  // item are passed by.
  std::vector<TOblBufer*> layers;
  for (int32_t v = 1; v < Src.Count(); ++v) {
    TOblWid* w = Src.Items(v);
    for (int32_t l = 1; l < w->Count(); ++l)
      layers.push_back(w->Items(l));
  }
  bool result = false;
  ConvertAll(layers, Dest, result);
  return result;
}

// One bare layer takes the single-layer path of ConvertAll, so its contents go straight into Dest
// with no TLayer3D around them.
bool TLDWImporter::Convert(TOblBufer& Src, T3DObjectList* Dest) {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  bool result = false;
  ConvertAll({&Src}, Dest, result);
  return result;
}

// Runs both passes and undoes its additions to Dest if either throws. The lists it fills hold
// plain pointers into the drawing and into Dest, so both must outlive the run. No layers at all
// leaves result false.
void TLDWImporter::ConvertAll(const std::vector<TOblBufer*>& layers, T3DObjectList* Dest, bool& result) {
  FDest = Dest;
  // All four go together. The indexes are keyed by block address, and an address left from an
  // earlier drawing could come up again for a different block.
  const auto forget = [this] {
    FBlockMList.clear();
    FPanelList.Clear();
    FBlockIndex.clear();
    FPartnerIndex.clear();
  };
  forget();
  // What Dest held before: on failure everything else goes again.
  std::unordered_set<const TObject3D*> before(Dest->ObjList().begin(), Dest->ObjList().end());
  try {
    // Several layers each get a TLayer3D of their own to keep them apart; a single one needs no
    // wrapper.
    if (layers.size() > 1) {
      const TColor lines = Dest->DS() ? Dest->DS()->LinesColor() : clNone;
      for (TOblBufer* layer : layers) {
        TLayer3D* l3 = TLayer3D::CreateOwned(Dest);
        l3->SetName(layer->ImjS);
        // A layer drawn in the scene's own line colour is stored as clNone rather than as a fixed
        // colour. Without a scene, lines is clNone itself and the colour passes through unchanged.
        l3->SetColor(layer->Color == lines ? clNone : layer->Color);
        ConvertList(*layer, l3);
      }
    } else if (layers.size() == 1) {
      ConvertList(*layers[0], Dest);
    }
    result = !layers.empty();
    // The order is fixed: fastener placement reads face levels, edges and global matrices of the
    // panels, so the bodies are built first. Animations come last, when the whole tree is there.
    Dest->Build();
    ConvertFasteners();
    ApplyDefaultAnimations(Dest);
  } catch (...) {
    // Counting down keeps the lower indexes valid when a deleted object drops out of Dest.
    for (int32_t i = Dest->Count() - 1; i >= 0; --i) {
      TObject3D* obj = Dest->Objects(i);
      if (!before.count(obj)) delete obj;
    }
    // FPanelList would otherwise still point at the panels just deleted.
    forget();
    throw;
  }
}

// Converts one level of the drawing and calls itself for the inner layer of blocks and assemblies.
// The variable current remembers the last block or assembly made at this level and starts empty at
// each level.
void TLDWImporter::ConvertList(TOblBufer& Src, T3DObjectList* Dest) {
  TUpdateBracket bracket(Dest);
  T3DObjectList* current = nullptr;
  for (int32_t i = 0; i < Src.Count(); ++i) {
    TElement* e = Src.Items(i);
    // A hidden element is skipped with all it contains. Its panels never reach FBlockIndex, so
    // fasteners that refer to them find no 3D panel.
    if (e->TmpNotWidim) continue;
    switch (e->nom) {
    case 15: {
      auto* blk = TFurnBlock::CreateOwned(Dest);
      blk->SetName(e->BlockHeading());
      SetBlockColor(blk, e->ColorEl);
      current = blk;
      if (TOblBufer* inner = e->InnerLayer()) ConvertList(*inner, blk);
      break;
    }
    case 20: {
      // The element's number and its class must agree; where they do not, the element is passed
      // over.
      auto* b = dynamic_cast<TBlockM*>(e);
      if (!b) break;
      TObject3D* panel = ConvertPanel(*b, Dest);
      // The index is taken before the push, so it equals the position the block is about to get.
      // These lines must stay together and run once per panel, or FBlockMList and FPanelList fall
      // out of step and fasteners land on the wrong panel. If ConvertPanel throws, none of the
      // lists has changed.
      FBlockIndex[b] = static_cast<int32_t>(FBlockMList.size());
      FBlockMList.push_back(b);
      FPanelList.Add(panel);
      break;
    }
    case 22: {
      auto* f = dynamic_cast<TOvFurniture*>(e);
      if (!f) break;
      TFurnAsm* a = TFurnAsm::CreateOwned(Dest);
      a->SetName(f->imjf);
      // An assembly is moved into the block before it but not into another assembly. For the
      // elements 15, 22, 22 the first assembly goes into the block, and the second, finding an
      // assembly in current, stays in Dest.
      if (current && !dynamic_cast<TFurnAsm*>(current)) a->SetOwner(current);
      current = a;
      break;
    }
    case 30: {
      auto* s = dynamic_cast<TSborkaM*>(e);
      if (!s) break;
      double p6 = 0;
      // One such assembly is enough to turn the flag on for the whole importer.
      if (s->SborkaParam(6, p6) && (p6 == 1 || p6 == 2)) FAllowedReflection = true;
      TAnimBlock3D* blk = NewAnimBlock(*s, Dest);
      blk->SetName(s->imj);
      SetBlockColor(blk, s->ColorEl);
      current = blk;
      if (TOblBufer* inner = s->InnerLayer()) ConvertList(*inner, blk);
      break;
    }
    case 31:
      if (auto* l = dynamic_cast<TOvLight*>(e)) ConvertLight(*l, Dest);
      break;
    default: break;
    }
  }
}

// Parameter 5 picks both the class and the animation type. 7 gives a TFurnBlock with type 4, 100
// gives a TFurnAsm with type 2, and 6.6 is rounded to 7 first. A missing, unreadable or unlisted
// value ends in a plain TFurnAsm with no type set.
TAnimBlock3D* TLDWImporter::NewAnimBlock(const TSborkaM& S, T3DObjectList* Dest) {
  double v = 0;
  int32_t p5 = -1;
  // RoundChecked may fail after SborkaParam has succeeded. Both cases end at -1, which no row of
  // the table has.
  if (!S.SborkaParam(5, v) || !RoundChecked(v, p5)) p5 = -1;
  struct TRow {
    int32_t value;
    bool block;
    int32_t anim;
  };
  static constexpr TRow table[] = {{1, true, 2},   {5, true, 2},   {2, true, 8},    {3, false, 9},
                                   {4, false, 10}, {6, true, 3},   {7, true, 4},    {8, true, 5},
                                   {9, false, 6},  {10, false, 7}, {100, false, 2}, {101, false, 3}};
  for (const TRow& r : table) {
    if (r.value != p5) continue;
    TAnimBlock3D* blk = r.block ? static_cast<TAnimBlock3D*>(TFurnBlock::CreateOwned(Dest))
                                : static_cast<TAnimBlock3D*>(TFurnAsm::CreateOwned(Dest));
    blk->SetAnimType(static_cast<TFalvisAnimType>(r.anim));
    return blk;
  }
  return TFurnAsm::CreateOwned(Dest);
}

void TLDWImporter::ConvertLight(const TOvLight& L, T3DObjectList* Dest) {
  TLightSource* light = TLightSource::CreateOwned(Dest);
  light->SetName(L.Name);
  // Just style 0 is translated; for other values the light keeps the style it was created with.
  if (L.LightStyle == 0) light->SetLightStyle(lsSpot);
  light->SetPosition({L.PosX, L.PosY, L.PosZ});
  light->SetDirection({L.DirX, L.DirY, L.DirZ});
}

// Goes through the whole tree below the list, which for Dest includes objects that were there
// before the import.
void TLDWImporter::ApplyDefaultAnimations(T3DObjectList* list) {
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    if (auto* blk = dynamic_cast<TAnimBlock3D*>(obj))
      if (blk->AnimType() != fatNone) blk->ApplyDefaultAnimation();
    if (obj->List()) ApplyDefaultAnimations(static_cast<T3DObjectList*>(obj));
  }
}

// ---------------------------------------------------------------------------
// Panels

int32_t TLDWImporter::PanelState(int32_t Tip) {
  switch (Tip) {
  case 1:
  case 6:
  case 9: return 1;
  case 2:
  case 5:
  case 8: return 0;
  case 3:
  case 4:
  case 7: return 2;
  default: throw E3DError("Invalid panel type");
  }
}

// Shifts a drawing point so that the block's base point becomes the panel's origin. With the base
// at (100, 50, 20), the point (30, 40) becomes (10, 140) in state 0, (-70, -10) in state 1 and
// (10, -10) in state 2. State 0 adds xp where the others subtract.
T2DPoint TLDWImporter::PanelPointToLocal(const TBlockM& B, const Pnt& p) {
  const double px = B.p.xp, py = B.p.yp, pz = B.p.zp;
  switch (PanelState(B.Tip)) {
  case 0: return {p.xp - pz, p.yp + px};
  case 1: return {p.xp - px, p.yp - py};
  default: return {p.xp - pz, p.yp - py};
  }
}

namespace {
// The offset PanelPointToLocal adds.
T2DPoint LocalOffset(const TBlockM& B) {
  // The mapping is a pure shift, so the image of the origin is the whole offset, and moving a list
  // by it equals mapping each of its points.
  return TLDWImporter::PanelPointToLocal(B, Pnt{0, 0});
}
} // namespace

// Sets the transform from scratch, so a second call does not pile up on the first. Rotations do
// not commute: the block's own angles come first, in the order X, Y, Z, and the quarter turn for
// the panel's plane follows them. The thickness has an effect in state 1 alone.
void TLDWImporter::PlacePanel(TObject3D* obj, const TBlockM& B, int32_t state, double thickness) {
  obj->SetDefaultTransform();
  obj->Translate(B.p.xp, B.p.yp, B.p.zp);
  obj->Rotate({1, 0, 0}, -B.fiz);
  obj->RotateInCurSys({0, 1, 0}, B.fiy);
  obj->RotateInCurSys({0, 0, 1}, B.fix);
  if (state == 0) {
    obj->RotateInCurSys({1, 0, 0}, -Pi / 2);
  } else if (state == 1) {
    obj->RotateInCurSys({0, 1, 0}, -Pi / 2);
    obj->TranslateInCurSys(-thickness, 0, 0);
  }
}

TObject3D* TLDWImporter::ConvertPanel(TBlockM& B, T3DObjectList* Owner) {
  // Everything outside 7 to 9 goes the flat way, unknown types too; PanelState then throws for
  // those.
  if (B.Tip >= 7 && B.Tip <= 9) return ConvertBentPanel(B, Owner);
  return ConvertFlatPanel(B, Owner);
}

// Builds the panel step by step in its own coordinates. The facing levels of step 4 and the
// placement of step 6 are both needed by the grooves of step 7, so those steps cannot trade
// places.
TObject3D* TLDWImporter::ConvertFlatPanel(TBlockM& B, T3DObjectList* Owner) {
  const int32_t state = PanelState(B.Tip); // raises before anything is made
  TFurnPanel* panel = TFurnPanel::CreateOwned(Owner);
  TUpdateBracket bracket(panel);
  // 1. Colour, name, position, contour, kind.
  SetBlockColor(panel, B.ColorEl);
  panel->SetName(B.imjpaneli);
  panel->SetArtPos(B.GetPozicij());
  const T2DPoint offset = LocalOffset(B);
  std::unique_ptr<T2DElemList> contour = ToElemList(ContourLayerOf(B));
  // PlacePanel moves the panel to the block's base point, so that base must be taken out of the
  // contour here. Grooves and fastener points use the same offset; a change to one has to be made
  // to all.
  contour->Move(offset);
  panel->SetContour(*contour);
  if (B.Tip >= 4 && B.Tip <= 6) panel->SetKind(fpkDoor);
  // 2. Material.
  std::string material = "Unknown";
  if (B.ParamM.Count() > 0) {
    // A flat panel is named after the last material of its list, while a bent panel takes the
    // first as its base.
    const draw2d::TMaterial& m = B.ParamM[B.ParamM.Count() - 1];
    material = MaterialNameOf(m);
    // The width is passed on just for materials with tipM 2; otherwise the panel's width setting
    // is left alone.
    if (m.tipM == 2) panel->SetMaterialWidth(m.whM);
  }
  panel->SetMaterialName(material);
  // 3. Texture orientation, thickness.
  const std::string orient = B.GetOrient();
  panel->SetTextureOrientation(orient == "W" ? ftoHorizontal : orient == "H" ? ftoVertical : ftoNone);
  panel->SetThickness(B.Z);
  // 4. Facings.
  double F = B.Z, K = 0;
  for (int32_t i = 0; i < B.OblPlastik.Count(); ++i) {
    const TPlastik& pl = B.OblPlastik[i];
    TFurnPlastic* f = panel->Plastics()->Add();
    // A facing without a material is still added with its side, but counts as 0 thick and leaves F
    // and K where they are.
    const double t = pl.Mpl ? pl.Mpl->tlM : 0;
    if (pl.Mpl) {
      f->SetMaterial(MaterialNameOf(*pl.Mpl));
      f->SetThickness(t);
      if (pl.Mpl->tipM == 2) f->SetMaterialWidth(pl.Mpl->whM);
    }
    // F and K end as the outer faces with the facings included. A 16 thick board with a facing of
    // 1 in front and 2 behind ends with F = 17 and K = -2, and the grooves are measured from
    // there.
    if (pl.Speredi) {
      f->SetSide(fpfFront);
      F += t;
    } else {
      f->SetSide(fpfBack);
      K -= t;
    }
  }
  // 5. Edge bands.
  if (const TOblBufer* kl = ContourLayerOf(B)) {
    for (int32_t e = 0; e < kl->Count(); ++e) {
      for (const auto& item : kl->Items(e)->MasKromka) {
        // An edge band is stored in a fastener record whose fields carry other meanings here:
        // Dlina is the thickness, Diam the overhang, Param1 the allowance and Param2 the cut
        // index. Records with no name, or with a zero character in it, give no band.
        auto* k = dynamic_cast<const TKrepeg*>(item.get());
        if (!k || k->txt.empty() || HoldsNul(k->txt)) continue;
        TFurnButt* butt = panel->Butts()->Add();
        butt->SetClipPanel(k->TipIz == 1);
        butt->SetElemIndex(e);
        butt->SetMaterial(k->txt);
        butt->SetThickness(k->Dlina);
        butt->SetOverhung(k->Diam);
        butt->SetAllowance(k->Param1);
        // The sign of Param2 is dropped, so -3 gives cut index 3. Zero, a non-number or a value
        // out of range gives -1.
        int32_t cut = -1;
        if (k->Param2 != 0 && RoundChecked(std::fabs(k->Param2), cut))
          butt->SetCutIndex(cut);
        else
          butt->SetCutIndex(-1);
        butt->SetSign(k->Uslimj);
        butt->SetButtType(k->Tipkr != 0 ? fbtSheet : fbtTape);
      }
    }
  }
  // 6. Placement.
  PlacePanel(panel, B, state, B.Z);
  // 7. Grooves.
  for (int32_t g = 0; g < B.OblPaz.Count(); ++g) {
    const TPazPanel& pz = B.OblPaz[g];
    const TParamPazPanel& pp = pz.Param;
    // 0 cuts a groove into the panel, 1 makes a separate body that runs along the groove line;
    // other values produce nothing.
    if (pz.Filenka == 0) {
      TFurnCut* cut = panel->Cuts()->Add();
      cut->SetName(pp.ImjP);
      cut->SetSign(pp.Obozn);
      cut->SetMaterial(material);
      std::unique_ptr<T2DElemList> traj = ToElemList(pz.OBSL.get());
      traj->Move(offset);
      cut->Trajectory()->Clear();
      cut->Trajectory()->AddList(*traj, true);
      double x1, x2, y1, y2;
      // In this type the two sizes change roles: Glubina lies across the path and Width runs into
      // the board, starting Otstup below the face. In front, with F = 17, Glubina 8, Width 4 and
      // Otstup 5, x runs from -4 to 4 and y from 12 to 8.
      if (pp.tipPz == 3) {
        x1 = -pp.Glubina / 2, x2 = pp.Glubina / 2;
        if (pp.Speredi)
          y1 = F - pp.Otstup, y2 = F - pp.Otstup - pp.Width;
        else
          y1 = K + pp.Otstup, y2 = K + pp.Otstup + pp.Width;
      } else {
        // Here Width is centred on the path and Glubina goes inward from the outer face. In front,
        // with F = 17, Width 4 and Glubina 8, x runs from -2 to 2 and y from 17 to 9. At the back
        // the depth is added to K instead.
        x1 = -pp.Width / 2, x2 = pp.Width / 2;
        if (pp.Speredi)
          y1 = F, y2 = F - pp.Glubina;
        else
          y1 = K, y2 = K + pp.Glubina;
      }
      cut->Contour()->Clear();
      cut->Contour()->AddRectangle(T2DPoint{x1, y1}, T2DPoint{x2, y2});
    } else if (pz.Filenka == 1) {
      T2DTrajectoryBody* body = T2DTrajectoryBody::CreateOwned(Owner);
      body->SetName(pp.ImjP);
      body->SetMaterialName(material);
      // The body is a sibling of the panel, not its child, so it needs the same transform to share
      // the panel's local coordinates.
      body->AssignTransform(panel);
      std::unique_ptr<T2DElemList> traj = ToElemList(pz.OBSL.get());
      traj->Move(offset);
      body->Trajectory2D().AddList(*traj, true);
      std::unique_ptr<T2DElemList> section = ToElemList(pz.OBLFR.get());
      // A front section is raised by the board thickness without the facings, unlike cuts, which
      // start at F. A back section stays at level 0.
      if (pp.Speredi) section->Move(T2DPoint{0, B.Z});
      body->Contour2D().AddList(*section, true);
    }
  }
  bracket.Close();
  return panel;
}

TObject3D* TLDWImporter::ConvertBentPanel(TBlockM& B, T3DObjectList* Owner) {
  // Asked for before the panel is created, so an invalid type leaves no half-made object behind.
  const int32_t state = PanelState(B.Tip);
  TObsoleteBentPanel* panel = TObsoleteBentPanel::CreateOwned(Owner);
  TUpdateBracket bracket(panel);
  if (!B.ColorEl.PoSloy) panel->SetColor(B.ColorEl.Color);
  panel->SetName(B.imjpaneli);
  panel->SetArtPos(B.GetPozicij());
  std::unique_ptr<T2DElemList> contour = ToElemList(ContourLayerOf(B));
  contour->Move(LocalOffset(B));
  // The list is handed over by move; contour must not be used after this.
  panel->SetContour(std::move(contour));
  std::string material = "Unknown";
  if (B.ParamM.Count() > 0) {
    const draw2d::TMaterial& m = B.ParamM[0];
    material = MaterialNameOf(m);
    panel->SetMaterialThickness(m.tlM);
    if (m.tipM == 2) panel->SetMaterialWidth(m.whM);
  }
  panel->SetMaterialName(material);
  // The first material became the base above, so the extra layers start at 1 and keep their order
  // in the list.
  for (int32_t i = 1; i < B.ParamM.Count(); ++i) {
    const draw2d::TMaterial& m = B.ParamM[i];
    TFurnPlastic* layer = panel->BentMaterials()->Add();
    layer->SetMaterial(MaterialNameOf(m));
    layer->SetThickness(m.tlM);
    // A layer's width is never set below B.Z: 600 with B.Z of 800 is set as 800. The base
    // material's width is passed on as it stands.
    if (m.tipM == 2) layer->SetMaterialWidth(m.whM > B.Z ? m.whM : B.Z);
  }
  panel->SetThickness(B.Z);
  PlacePanel(panel, B, state, B.Z);
  bracket.Close();
  return panel;
}

// ---------------------------------------------------------------------------
// Face levels

double TLDWImporter::PanelFrontZ(const TObject3D* body) {
  if (auto* p = dynamic_cast<const TFurnPanel*>(body)) return p->HighZ();
  // An extrusion may have a negative thickness. At 16 the front is 16 and the back 0; at -16 the
  // front is 0 and the back -16. So the front is never below the back. Bodies of other kinds count
  // as flat at 0.
  if (auto* b = dynamic_cast<const TCustomExtrusionBody*>(body)) return b->Thickness() >= 0 ? b->Thickness() : 0;
  return 0;
}

double TLDWImporter::PanelBackZ(const TObject3D* body) {
  if (auto* p = dynamic_cast<const TFurnPanel*>(body)) return p->LowZ();
  if (auto* b = dynamic_cast<const TCustomExtrusionBody*>(body)) return b->Thickness() <= 0 ? b->Thickness() : 0;
  return 0;
}

// The normal points out of the board on either side. The fastener code relies on that when it
// intersects faces and orients hardware by these normals.
TPlane TLDWImporter::PanelFacePlane(const TObject3D* body, bool back, bool global) {
  TPlane pl = back ? PlaneFromPointNormal({0, 0, -1}, {0, 0, PanelBackZ(body)})
                   : PlaneFromPointNormal({0, 0, 1}, {0, 0, PanelFrontZ(body)});
  if (global) pl.Transform(body->GlobalMatrix());
  return pl;
}

TVector3d TLDWImporter::PanelLocalToGlobal(const TObject3D* panel, const T2DPoint& p, double z) {
  return panel->ObjectToGlobal({p.x, p.y, z});
}

// Takes the fastener's drawing point into panel coordinates, sets it at height z and carries it
// into global space. B must be the block that K is stored on, and panel its 3D body, because the
// offset and the matrix belong together.
TVector3d TLDWImporter::FastenerPoint(const TObject3D* panel, const TBlockM& B, const TKrepeg& K, double z) {
  return PanelLocalToGlobal(panel, PanelPointToLocal(B, K.tp2), z);
}

TObject3D* TLDWImporter::FindPanel3D(const TElement* block) const {
  // Null means the block was not converted, for instance because it is hidden.
  auto it = FBlockIndex.find(block);
  if (it == FBlockIndex.end()) return nullptr;
  return FPanelList[it->second];
}

TObject3D* TLDWImporter::PanelOf(TElement* block) const {
  return block ? FindPanel3D(block) : nullptr;
}

// The two halves of a joint are separate records, one on each block, tied together by an equal
// nom(). The lookup table for a block is built on first use and kept until the next run.
TKrepeg* TLDWImporter::FindPartnerFastener(const TKrepeg& K, TBlockM* other) {
  if (!other) return nullptr;
  auto it = FPartnerIndex.find(other);
  if (it == FPartnerIndex.end()) {
    // When numbers repeat within a block, emplace keeps the first record. The stored pointers
    // refer into OblKrepPanel, so that list must not change while fasteners are being converted.
    std::map<int32_t, TKrepeg*> index;
    for (int32_t i = 0; i < other->OblKrepPanel.Count(); ++i)
      index.emplace(other->OblKrepPanel[i].nom(), &other->OblKrepPanel[i]);
    it = FPartnerIndex.emplace(other, std::move(index)).first;
  }
  auto f = it->second.find(K.nom());
  return f == it->second.end() ? nullptr : f->second;
}

// ---------------------------------------------------------------------------
// Fasteners

TLDWImporter::TStep TLDWImporter::StepOf(const TKrepeg& K) {
  if (K.TipIz == 1) {
    switch (K.Tipkr) {
    case 1: return stCorner;
    case 2:
    case 5:
    case 6: return stScrew;
    case 3: return stShelfPin;
    case 4: return stPin;
    case 7: return stMiniFix;
    case 8:
    case 9: return stHole;
    case 10:
    case 11: return stHinge;
    case 13: return stDblMiniFix;
    default: return stNone;
    }
  }
  if ((K.TipIz == 2 && K.Tipkr == 9) || (K.TipIz == 0 && K.Tipkr == 3)) return stHole;
  return stNone;
}

void TLDWImporter::ConvertFasteners() {
  if (!FDest) return;
  TUpdateBracket bracket(FDest);
  for (size_t b = 0; b < FBlockMList.size(); ++b) {
    TBlockM& B = *FBlockMList[b];
    for (int32_t i = 0; i < B.OblKrepPanel.Count(); ++i) {
      TKrepeg& K = B.OblKrepPanel[i];
      const TStep step = StepOf(K);
      if (step != stNone) ImportFastener(step, B, K);
    }
  }
  bracket.Close();
}

// A fastener with just a name and no model, for the kinds whose shape comes from the holes of the
// drawing.
std::unique_ptr<TFastener> TLDWImporter::NewFastener(const TKrepeg& K) const {
  std::unique_ptr<TFastener> f = TFastener::Create(FDest->DS());
  f->SetName(K.txt);
  return f;
}

// Builds a model once per distinct fastener and fills a new fastener from it on each call. If no
// model could be made, the caller still gets a named one, so the joint and its holes are not lost.
std::unique_ptr<TFastener> TLDWImporter::GetFastenerModel(const TKrepeg& K) {
  TCachedFastener* cached = FFastCache.Find(K);
  if (!cached) {
    TDesigner3D* ds = FDest->DS();
    TParamKrepej rec(K.Tipkr);
    rec.imj = K.txt;
    rec.SetParams(K.MasParamKr);
    std::unique_ptr<TFurnArticle> article = TFurnArticle::Create(ds);
    std::unique_ptr<T3DObjectList> scratch = T3DObjectList::Create(ds);
    auto item = std::make_unique<TCachedFastener>();
    item->txt = K.txt;
    item->TipKr = K.Tipkr;
    // The entry keeps its own copy of the record, which Find compares against later.
    item->Data = K.CopyK();
    try {
      if (FFastenerImp.ConvertFastener(article.get(), &rec, scratch.get())) {
        scratch->Build();
        TList3D rotated;
        // The article lists its rotating parts by id. They are resolved while the scratch objects
        // still exist, and an id that finds no object is left out.
        const TUIDList& ids = article->RotationList();
        for (int32_t i = 0; i < ids.Count(); ++i)
          if (TObject3D* obj = ds->FindObject(ids.ID(i))) rotated.Add(obj);
        item->Model = TFastener::Create(ds);
        item->Model->MakeFromModel(scratch.get(), &rotated);
        item->Model->SizeChanged();
        article->AssignToFastener(item->Model.get());
        item->Model->SetName(K.txt);
      }
    } catch (const Exception&) {
      // A half-made model is dropped, but the entry is still added below. That remembers the
      // failure, so the same fastener is not converted again. Exceptions of other types pass on to
      // ConvertAll.
      item->Model.reset();
    }
    cached = &FFastCache.Add(std::move(item));
  }
  std::unique_ptr<TFastener> f = NewFastener(K);
  if (cached->Model) {
    // The cached model stays in the cache untouched; the caller places and drills its own
    // fastener.
    f->Assign(cached->Model.get());
    f->SetName(K.txt);
    f->Build();
  }
  return f;
}

// Hardware joining two panels goes to the owner they have in common, a single panel's hardware to
// that panel's owner, and FDest is the fallback. Ownership passes to the 3D tree here, so the
// returned pointer must not be deleted by the caller.
TFastener* TLDWImporter::Place(std::unique_ptr<TFastener> hardware, TObject3D* p1, TObject3D* p2) {
  T3DObjectList* owner = p2 ? p1->FindCommonOwner(p2) : p1->Owner();
  if (!owner) owner = FDest;
  hardware->SetOwner(owner);
  return hardware.release();
}

// Adds one drawn hole to the hardware, which must already have its final position and rotation:
// the hole is carried from the panel through global space into the hardware's coordinates. Moving
// the hardware afterwards would take the hole along.
void TLDWImporter::MakeHole(TObject3D* panel, const TpntOtw& h, TFastener* hardware, const TBlockM& block) {
  if (h.diam < 0.001) return;
  // A through hole takes the board's thickness as its depth and ignores Gl.
  const double depth = h.skw ? block.Z : h.Gl;
  if (depth < 0.001) return;
  const T2DPoint lp = PanelPointToLocal(block, h.tp2);
  TVector3d pos, dir;
  if (h.torec) {
    // A hole in the edge lies in the panel's plane at the angle Ugolk. Its height dx is measured
    // from the named face: with a thickness of 16 and dx of 5 it sits at 11 from the front, at 5
    // from the back.
    pos = {lp.x, lp.y, h.speredi ? block.Z - h.dx : h.dx};
    dir = {std::cos(h.Ugolk), std::sin(h.Ugolk), 0};
  } else if (h.speredi) {
    // Face holes start on the named face and point into the board, down from B.Z or up from 0.
    pos = {lp.x, lp.y, block.Z};
    dir = {0, 0, -1};
  } else {
    pos = {lp.x, lp.y, 0};
    dir = {0, 0, 1};
  }
  THole* hole = hardware->AddHole();
  hole->SetDiameter(h.diam);
  hole->SetDrillMode(h.skw ? hdmThrough : hdmBlind);
  hole->SetDepth(depth);
  hole->SetPosition(hardware->GlobalToObject(panel->ObjectToGlobal(pos)));
  hole->SetDirection(hardware->NGlobalToObject(panel->NObjectToGlobal(dir)));
}

void TLDWImporter::AddHoles(TObject3D* panel, TFastener* hardware, const TKrepeg& K, const TBlockM& block) {
  for (int32_t i = 0; i < K.MasOtw.Count(); ++i)
    MakeHole(panel, K.MasOtw[i], hardware, block);
}

// P1 is drilled from K and P2 from the partner's own record, each with the block it is stored on.
// Single-panel hardware passes null for the second side. Holes already on the hardware are kept,
// so a caller that wants the drawn ones alone clears the list first.
void TLDWImporter::MakeFastenerHoles(TObject3D* P1, TObject3D* P2, TFastener* hardware, const TKrepeg* partner,
                                     const TKrepeg& K, const TBlockM* block2, const TBlockM& block1) {
  if (P1) {
    hardware->SetParamOffset(PanelThicknessZ(P1));
    AddHoles(P1, hardware, K, block1);
  }
  if (P2 && partner && block2) AddHoles(P2, hardware, *partner, *block2);
  hardware->DrillHoles();
  hardware->MakeFromHoles();
  hardware->Build();
}

// Collects holes from records of TipIz 0 and Tipkr 13 on any panel whose point lies less than 31
// from the hardware's origin: 30 is taken, 31 is not. The hardware must be positioned first, and
// MakeFastenerHoles must follow to drill what was added.
void TLDWImporter::AddLinkedHoles(TFastener* hardware) {
  const TVector3d at = hardware->ObjectToGlobal({0, 0, 0});
  for (size_t b = 0; b < FBlockMList.size(); ++b) {
    TBlockM& B = *FBlockMList[b];
    TObject3D* panel = FPanelList[static_cast<int32_t>(b)];
    for (int32_t i = 0; i < B.OblKrepPanel.Count(); ++i) {
      TKrepeg& K = B.OblKrepPanel[i];
      if (K.TipIz != 0 || K.Tipkr != 13) continue;
      if (Len(Sub(FastenerPoint(panel, B, K, 0), at)) < 31) AddHoles(panel, hardware, K, B);
    }
  }
}

void TLDWImporter::HingeOffset(TFastener* hardware, TObject3D* p1, const TPlane& s, const TPlane& r) {
  // Both planes are brought into the panel's own space, since the edge points are used in those
  // coordinates. S and R are copies, so the caller's planes stay global.
  TMatrix4 inv = MatrixInvert(p1->GlobalMatrix());
  TPlane S = s, R = r;
  S.Transform(inv);
  R.Transform(inv);
  double offset = -100;
  if (T3DEdgeList* edges = p1->GetEdges()) {
    T3DEdgeList::TEdgePointsEnumerator points = edges->GetEnumerator();
    for (const TVector3d v : points) {
      const TVector3d q = ProjectPointOnPlane(v, S);
      const double sd = PlaneSignedDistance(R, q);
      // The two cases together give minus the signed distance, so offset becomes the farthest
      // reach behind R. Distances of 3, -2 and 10 give -3, 2 and -10, hence 2. It starts at -100,
      // which stays when there are no edges.
      double d = std::fabs(sd);
      if (sd >= 0) d = -d;
      offset = std::max(offset, d);
    }
  }
  TXBSDoc doc;
  doc.WriteFloat("HingeOffset", offset);
  hardware->SetAdvParamData(&doc);
}

// Places one fastener and drills it. P1 is the panel that carries K, P2 the second entry of MasP,
// and partner the matching record on that panel. A step that lacks the panels it needs returns
// without making anything.
void TLDWImporter::ImportFastener(TStep step, TBlockM& B, TKrepeg& K) {
  const int32_t panels = static_cast<int32_t>(K.MasP.size());
  TObject3D* P1 = PanelOf(&B);
  if (!P1) return;
  auto* B2 = panels > 1 ? dynamic_cast<TBlockM*>(K.MasP[1]) : nullptr;
  TObject3D* P2 = B2 ? PanelOf(B2) : nullptr;
  TKrepeg* partner = B2 ? FindPartnerFastener(K, B2) : nullptr;
  const bool back = !K.Speredi;
  // The fastener of that kind and datum mode, placed in the owner of P1 (and
  // p2 where it joins two panels).
  const auto place = [&](std::unique_ptr<TFastener> hw, TParamFastType type, TFastenerDatumMode mode, TObject3D* p2) {
    hw->SetParamType(type);
    hw->SetDatumMode(mode);
    return Place(std::move(hw), P1, p2);
  };
  // A shelf pin at the panel's face it is put on, its height shifted by
  // the third parameter where there is one, across the panel.
  const auto placeShelfPin = [&](TFastener* h) {
    const double level = back ? PanelBackZ(P1) : PanelFrontZ(P1);
    const TVector3d n = P1->NObjectToGlobal({0, 0, back ? 1.0 : -1.0});
    TVector3d pos = FastenerPoint(P1, B, K, level);
    // The shift is added along the global Z axis, after the point has left panel space. A value
    // that is not finite is ignored.
    if (K.MasParamKr.size() > 2 && std::isfinite(K.MasParamKr[2])) pos.z += K.MasParamKr[2];
    h->SetPosition(pos);
    h->SetRotMatrix(CreateOrientationMatrix(Cross(n, {0, 1, 0}), {0, -1, 0}));
  };

  switch (step) {
  case stCorner:
  case stMiniFix: {
    if (panels != 2 || !P2 || !partner) return;
    const TPlane f1 = PanelFacePlane(P1, back, true);
    const TPlane f2 = PanelFacePlane(P2, !partner->Speredi, true);
    TVector3d dir, point;
    // The line where the two faces meet gives both the direction of the hardware and, by
    // projecting the fastener's point onto it, its position in the corner.
    const bool meet = PlanesIntersection(f1, f2, dir, point);
    if (step == stCorner) {
      if (!meet) return; // faces parallel: no hardware
      std::unique_ptr<TFastener> hw = GetFastenerModel(K);
      hw->SetParamType(pftLCorner);
      TFastener* h = Place(std::move(hw), P1, P2);
      h->SetRotMatrix(CreateOrientationMatrix(dir, f2.N));
      h->SetPosition(ProjectPointOnLine(FastenerPoint(P1, B, K, 0), point, dir));
      // A model that brings its own holes keeps them; the drawn ones are used just when it has
      // none.
      if (h->HoleCount() == 0) MakeFastenerHoles(P1, P2, h, partner, K, B2, B);
      return;
    }
    // Unlike the corner, this fastener is created even when the faces are parallel. It also takes
    // its orientation from the first panel's normal instead of the second's.
    TFastener* h = place(NewFastener(K), pftMiniFix, fdmFaceFace, P2);
    if (!meet) return; // left without placement and holes
    h->SetRotMatrix(CreateOrientationMatrix(dir, f1.N));
    h->SetPosition(ProjectPointOnLine(FastenerPoint(P1, B, K, 0), point, dir));
    MakeFastenerHoles(P1, P2, h, partner, K, B2, B);
    return;
  }
  case stScrew: {
    if (panels != 2 || !P2 || !partner) return;
    // The absolute dot product tells whether the boards are parallel. Parallel or opposed normals
    // give 1 and the mode fdmFace; at a right angle it is 0, which differs from 1 by more than
    // 0.001 and gives fdmFaceButt.
    const TVector3d z1 = Unit(P1->NObjectToGlobal({0, 0, 1})), z2 = Unit(P2->NObjectToGlobal({0, 0, 1}));
    TFastener* h = place(GetFastenerModel(K), pftScrew,
                         std::fabs(std::fabs(Dot(z1, z2)) - 1) >= 0.001 ? fdmFaceButt : fdmFace, P2);
    const double level = back ? PanelBackZ(P1) : PanelFrontZ(P1);
    // Points from the named face into the board; the screw's X axis is turned onto it.
    const TVector3d n = P1->NObjectToGlobal({0, 0, back ? 1.0 : -1.0});
    h->SetRotMatrix(CreateRotationBetween({1, 0, 0}, n));
    h->SetPosition(FastenerPoint(P1, B, K, level));
    // Holes that came with the model are removed, otherwise they would be added to those of the
    // drawing.
    h->Holes().clear();
    MakeFastenerHoles(P1, P2, h, partner, K, B2, B);
    return;
  }
  case stPin: {
    if (panels != 2 || !P2 || !partner) return;
    TFastener* h = place(NewFastener(K), pftPin, fdmFaceButt, P2);
    // The reverse of the screw: the pin starts on the face opposite the named one, and its X axis
    // runs through the board towards the named face.
    const double level = back ? PanelFrontZ(P1) : PanelBackZ(P1);
    h->SetRotMatrix(CreateRotationBetween({1, 0, 0}, P1->NObjectToGlobal({0, 0, back ? -1.0 : 1.0})));
    h->SetPosition(FastenerPoint(P1, B, K, level));
    MakeFastenerHoles(P1, P2, h, partner, K, B2, B);
    return;
  }
  case stShelfPin: {
    // Further panels in the list are not drilled: no second panel or partner is passed on.
    if (panels < 1) return;
    TFastener* h = place(NewFastener(K), pftShelfPin, fdmFaceFace, nullptr);
    placeShelfPin(h);
    MakeFastenerHoles(P1, nullptr, h, nullptr, K, nullptr, B);
    return;
  }
  case stHole: {
    if (panels != 1) return;
    std::unique_ptr<TFastener> hw = NewFastener(K);
    const bool shelf0 = K.TipIz == 0 && K.Tipkr == 3;
    if (K.Tipkr == 3) hw->SetParamType(pftShelfPin);
    hw->SetDatumMode(shelf0 ? fdmFaceFace : fdmFace);
    // Shelf holes and holes with one of these texts anywhere in the name are kept out of the
    // estimate. The comparison is byte by byte, so the names must have the same encoding as these
    // literals.
    if (shelf0 || K.txt.find("Отв.г") != std::string::npos || K.txt.find("Отв. г") != std::string::npos ||
        K.txt.find("Отв.с") != std::string::npos)
      hw->SetForEstimate(false);
    TFastener* h = Place(std::move(hw), P1, nullptr);
    if (K.TipIz == 2) {
      // A hole in the edge takes its height from the first drilled hole, as MakeHole does: from
      // the front, 16 thick with dx of 5 gives 11. Without drilled holes it stays at level 0. The
      // hardware's -Z axis is turned along the drilling direction.
      double level = 0;
      bool front = false;
      if (K.MasOtw.Count() > 0) {
        level = K.MasOtw[0].dx;
        front = K.MasOtw[0].speredi;
      }
      if (front) level = PanelThicknessZ(P1) - level;
      const TVector3d d = P1->NObjectToGlobal({std::cos(K.ugol), std::sin(K.ugol), 0});
      h->SetPosition(FastenerPoint(P1, B, K, level));
      h->SetRotMatrix(CreateRotationBetween({0, 0, -1}, d));
    } else if (shelf0) {
      placeShelfPin(h);
    } else {
      const double level = back ? PanelBackZ(P1) : PanelFrontZ(P1);
      h->SetPosition(FastenerPoint(P1, B, K, level));
      h->SetRotMatrix(CreateRotationBetween({0, 0, -1}, P1->NObjectToGlobal({0, 0, back ? 1.0 : -1.0})));
    }
    MakeFastenerHoles(P1, nullptr, h, nullptr, K, nullptr, B);
    return;
  }
  case stHinge: {
    if (panels < 1 || panels > 2) return;
    TFastener* h = place(NewFastener(K), pftHinge, fdmFaceFace, P2);
    const TPlane f1 = PanelFacePlane(P1, back, true);
    // With no second panel or partner the global plane z = 0 stands in, so a lone panel whose face
    // is not parallel to it still takes the intersection branch.
    TPlane f2 = PlaneFromPointNormal({0, 0, 1}, {0, 0, 0});
    if (P2 && partner) f2 = PanelFacePlane(P2, !partner->Speredi, true);
    TVector3d dir, point;
    const TVector3d d = Unit(P1->NObjectToGlobal({std::cos(K.ugol), std::sin(K.ugol), 0}));
    TPlane R;
    if (PlanesIntersection(f1, f2, dir, point)) {
      h->SetRotMatrix(CreateOrientationMatrix(dir, f2.N));
      h->SetPosition(ProjectPointOnLine(FastenerPoint(P1, B, K, 0), point, dir));
      R = f2;
    } else {
      // Faces that do not meet leave no line to sit on. The hinge then goes on the face opposite
      // the named one and is oriented by its drawn angle, and R gets that direction as its normal
      // for HingeOffset.
      h->SetPosition(FastenerPoint(P1, B, K, back ? PanelFrontZ(P1) : PanelBackZ(P1)));
      h->SetRotMatrix(CreateOrientationMatrix(Cross(f1.N, d), d));
      R.N = d;
      R.d = f2.d;
    }
    MakeFastenerHoles(P1, P2, h, partner, K, B2, B);
    HingeOffset(h, P1, f1, R);
    return;
  }
  case stDblMiniFix: {
    if (panels < 2 || panels > 4 || !P2 || !partner) return;
    TFastener* h = place(NewFastener(K), pftDblMiniFix, fdmFaceEdge, P2);
    const double level1 = back ? PanelBackZ(P1) : PanelFrontZ(P1);
    const double level2 = !partner->Speredi ? PanelBackZ(P2) : PanelFrontZ(P2);
    const TVector3d n = Unit(P1->NObjectToGlobal({0, 0, back ? -1.0 : 1.0}));
    TVector3d A = FastenerPoint(P1, B, K, level1), Bp = FastenerPoint(P2, *B2, *partner, level2);
    TVector3d A0 = FastenerPoint(P1, B, K, 0), B0 = FastenerPoint(P2, *B2, *partner, 0);
    // Where a side has drilled holes, the first one marks the joint's end more exactly than the
    // fastener's own point and replaces it.
    if (K.MasOtw.Count() > 0) {
      A = PanelLocalToGlobal(P1, PanelPointToLocal(B, K.MasOtw[0].tp2), level1);
      A0 = PanelLocalToGlobal(P1, PanelPointToLocal(B, K.MasOtw[0].tp2), 0);
    }
    if (partner->MasOtw.Count() > 0) {
      Bp = PanelLocalToGlobal(P2, PanelPointToLocal(*B2, partner->MasOtw[0].tp2), level2);
      B0 = PanelLocalToGlobal(P2, PanelPointToLocal(*B2, partner->MasOtw[0].tp2), 0);
    }
    // The axis comes from the two face points, while the position is the midpoint of the same
    // places at level 0 of their panels: ends at x = 0 and x = 64 put the hardware at 32.
    h->SetRotMatrix(CreateOrientationMatrix(n, Cross(n, Unit(Sub(Bp, A)))));
    h->SetPosition({(A0.x + B0.x) / 2, (A0.y + B0.y) / 2, (A0.z + B0.z) / 2});
    // The third and fourth panels just contribute holes. This has to come after the hardware is
    // placed, since MakeHole converts into its coordinates, and before MakeFastenerHoles, which
    // drills everything collected.
    for (int32_t i = 2; i < panels; ++i) {
      auto* Bi = dynamic_cast<TBlockM*>(K.MasP[static_cast<size_t>(i)]);
      TObject3D* Pi3 = Bi ? PanelOf(Bi) : nullptr;
      TKrepeg* pi = Bi ? FindPartnerFastener(K, Bi) : nullptr;
      if (Pi3 && pi) AddHoles(Pi3, h, *pi, *Bi);
    }
    AddLinkedHoles(h);
    MakeFastenerHoles(P1, P2, h, partner, K, B2, B);
    h->SetParamOffset(PanelThicknessZ(P1));
    return;
  }
  case stNone: return;
  }
}

// ---------------------------------------------------------------------------
// The estimate

namespace {
// The article, name, unit and counts an estimate's material and operation
// write alike.
template <class TEntry> void WriteEntryCounts(TXmlNode& n, const TEntry& e) {
  n.WriteString("Article", e.kod);
  n.WriteString("Name", e.imj);
  n.WriteString("Measure", e.EdIz);
  n.WriteFloat("CountByCalcul", e.Kol);
  n.WriteFloat("CountHand", e.KolHand);
}

// The class, the price in the product and the order's count of an entry.
void WriteEntryPrice(TXmlNode& n, const std::string& classLabel, double price, int32_t orderCount, double count) {
  n.WriteString("ClassLabel", classLabel);
  n.WriteFloat("PriceEstimate", price);
  n.WriteInteger("OrderCount", orderCount);
  n.WriteFloat("CountByRounding", count);
}
} // namespace

std::string TLDWImporter::SmetaToXml(const TSmeta& S) {
  TNativeXml doc;
  doc.SetRootName("Estimate");
  TXmlNode root = doc.Root();
  TXmlNode art = root.NodeNew("Article");
  art.WriteInteger("OrderCount", S.KolZak);
  art.WriteString("OrderName", S.ImjZak);
  art.WriteString("ProductName", S.ImjIzd);
  TXmlNode mats = root.NodeNew("Materials");
  for (const auto& m : S.Material) {
    TXmlNode n = mats.NodeNew("Material");
    // Calculated and hand-entered amounts are added before pricing. With Kol 2, KolHand 1, Kf 1.1
    // and Cena 100, the count is 3 and the price 330. The fields named for rounding receive these
    // same unrounded values.
    const double count = m->Kol + m->KolHand;
    const double price = count * m->Kf * m->Cena;
    WriteEntryCounts(n, *m);
    n.WriteFloat("Price", m->Cena);
    n.WriteFloat("Coef", m->Kf);
    WriteEntryPrice(n, m->kodG, price, S.KolZak, count);
    n.WriteFloat("PriceRounding", price);
  }
  TXmlNode ops = root.NodeNew("Operations");
  for (const auto& o : S.Operacij) {
    TXmlNode n = ops.NodeNew("Operation");
    const double count = o->Kol + o->KolHand;
    // An operation has no factor of its own: the estimate's is taken.
    const double labour = count * o->Cena * S.Kf;
    // The factor affects the labour but not the price. With a count of 3, Cena 0.5 and an estimate
    // factor of 2, LabourRatio is 3 while PriceEstimate is 1.5.
    n.WriteString("ParentGroupName", o->imjM);
    WriteEntryCounts(n, *o);
    n.WriteFloat("OutputNorm", o->Cena);
    n.WriteFloat("Coef", S.Kf);
    n.WriteFloat("LabourRatio", labour);
    WriteEntryPrice(n, o->kodG, count * o->Cena, S.KolZak, count);
    n.WriteFloat("LabourRatioRounding", labour);
    n.WriteFloat("PriceRounding", count * o->Cena);
  }
  TXmlNode costs = root.NodeNew("Costs");
  // An extra cost has no count or factor; its one amount fills all four price fields.
  for (const auto& c : S.DopZatrat) {
    TXmlNode n = costs.NodeNew("Cost");
    n.WriteString("ParentGroupName", c->imjM);
    n.WriteString("Name", c->imj);
    n.WriteFloat("PriceEstimate", c->Cena);
    n.WriteString("Function", c->FF);
    n.WriteFloat("PriceRounding", c->Cena);
    n.WriteFloat("PriceRoundMaterial", c->Cena);
    n.WriteFloat("PriceRoundOperation", c->Cena);
  }
  return doc.WriteToString();
}

} // namespace orv
