/*
 * Turns a 3D model into estimate lines: it walks the objects, finds or makes a material line for
 * each priced one and adds quantities and numbered parameters to that line and to the product.
 * BuildAndDrill comes first, building the model and drilling it while leaving panels out of a
 * hole's reach without a mesh; the walk then reads the drilled holes per panel. Materials and
 * groove kinds the lists do not know are collected in a correspondence list during the walk,
 * grooves under temporary negative numbers. ResolveMaterialCorresp runs last, lets a chooser name
 * the counterparts and moves the collected figures onto them.
 */
#include "estimate/Un_ComputeParam.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "estimate/Un_DrawingCalcExt.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "furniture/HoleDrilling.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Model.h"
#include "platform/StrUtils.h"
#include "view3d/ImportedMesh.h"
#include "view3d/Plane3DObjects.h"

namespace estimate {

using namespace orv;

// ---------------------------------------------------------------------------
// The correspondence list

int32_t TListMaterCorresp::Add(const std::string& nameMat, const std::string& artMat, TTypeMaterCorresp type) {
  // A pair already listed returns its existing number, so repeated grooves of one kind share their
  // parameters.
  for (const auto& it : FItems)
    if (it->NameMatMod == nameMat && it->ArticleMatMod == artMat) return it->CountCuts;
  auto item = std::make_unique<TMaterialCorresp>();
  item->NameMatMod = nameMat;
  item->ArticleMatMod = artMat;
  item->TypeMatCor = type;
  if (type == TTypeMaterCorresp::tmcCuts) {
    item->CountCuts = FCountCuts;
    // A groove kind owns three numbers counting down: total, curved and straight length. If one
    // kind gets -10, it also owns -11 and -12, and the next starts at -13. Groove and
    // ResolveMaterialCorresp rely on this spacing.
    FCountCuts -= 3;
  }
  const int32_t result = item->CountCuts;
  FItems.push_back(std::move(item));
  return result;
}

bool TListMaterCorresp::HasNameMaterial(const std::string& nameMat, const std::string& artMat) const {
  for (const auto& it : FItems)
    if (it->NameMatMod == nameMat && it->ArticleMatMod == artMat) return true;
  return false;
}

// On a miss the three outputs keep what the caller put in them.
bool TListMaterCorresp::GetNameMatCor(const std::string& nameMatMod, const std::string& artMatMod,
                                      std::string& nameMatCor, std::string& artMatCor, int32_t& idMatCor) const {
  for (const auto& it : FItems)
    if (it->NameMatMod == nameMatMod && it->ArticleMatMod == artMatMod) {
      nameMatCor = it->NameMatCor;
      artMatCor = it->ArticleMatCor;
      idMatCor = it->IDMatCor;
      return true;
    }
  return false;
}

// Finds a groove by the first of its three temporary numbers; the two below it do not match.
bool TListMaterCorresp::GetNameMatCor(int32_t numCut, std::string& nameMatCor) const {
  for (const auto& it : FItems)
    if (it->TypeMatCor == TTypeMaterCorresp::tmcCuts && it->CountCuts == numCut) {
      nameMatCor = it->NameMatCor;
      return true;
    }
  return false;
}

// The list keeps ownership of the result, which must not be used once its entry is deleted or the
// list cleared.
TMaterialCorresp* TListMaterCorresp::GetMaterialCorresp(const std::string& nameMatMod, const std::string& artMatMod,
                                                        TTypeMaterCorresp type) const {
  for (const auto& it : FItems)
    if (it->TypeMatCor == type && it->NameMatMod == nameMatMod && it->ArticleMatMod == artMatMod) return it.get();
  return nullptr;
}

void TListMaterCorresp::SortByNameMatMod() {
  // Groups by type first, then by name without regard to case; entries that compare equal keep the
  // order in which they were met.
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
    if (a->TypeMatCor != b->TypeMatCor) return a->TypeMatCor < b->TypeMatCor;
    return UnicodeLowerCase(a->NameMatMod) < UnicodeLowerCase(b->NameMatMod);
  });
}

// ---------------------------------------------------------------------------
// The resolution

void ResolveMaterialCorresp(TListEstimate& listEst, TListMaterCorresp& listMatCor, const TMaterCorrespChooser& chooser,
                            const std::string& correspFile, bool noCorresp) {
  // With nothing unknown the chooser is not asked, and the Modified flags of the estimates stay as
  // they are.
  if (listMatCor.Count() == 0) return;
  // An empty chooser counts as a refusal: nothing is replaced, but the list is still cleared and
  // the estimates marked below.
  const bool confirmed = chooser && chooser(listMatCor, correspFile, noCorresp);
  if (confirmed) {
    // Entries left without a counterpart drop out here, so the steps below leave their lines and
    // cached prototypes alone. Going down keeps the remaining indices valid.
    for (int32_t i = listMatCor.Count() - 1; i >= 0; --i)
      if (listMatCor.Items(i).NameMatCor.empty()) listMatCor.Delete(i);

    // Grooves: their temporary numbers become those of the chosen kind.
    const TListParamModel& grooves = listEst.ListUserParamModel().FListGroove;
    for (int32_t i = 0; i < listMatCor.Count(); ++i) {
      const TMaterialCorresp& c = listMatCor.Items(i);
      if (c.TypeMatCor != TTypeMaterCorresp::tmcCuts) continue;
      const int32_t g = grooves.GetNumberParam(TParamValue(c.NameMatCor));
      // The chosen name is not a known groove kind, so the temporary numbers stay in the
      // parameters.
      if (g <= 0) continue;
      for (int32_t e = 0; e < listEst.Count(); ++e) {
        TListEstimateObject& mats = listEst.Items(e).ListObjectMat();
        for (int32_t m = 0; m < mats.Count(); ++m) {
          auto* mat = dynamic_cast<TEstimateMaterial*>(&mats.Items(m));
          if (!mat) continue;
          // Temporary numbers run down while those of a kind run up. With -10 chosen as 60, -10
          // becomes 60 (total), -11 becomes 61 (curved) and -12 becomes 62 (straight), the order
          // in which Groove writes them.
          mat->ListParamModel().ReplaceNumberParam(c.CountCuts, g);
          mat->ListParamModel().ReplaceNumberParam(c.CountCuts - 1, g + 1);
          mat->ListParamModel().ReplaceNumberParam(c.CountCuts - 2, g + 2);
        }
      }
    }

    // Materials: the unknown lines move onto their counterparts.
    for (int32_t e = 0; e < listEst.Count(); ++e) {
      TEstimate& est = listEst.Items(e);
      // Only estimates with a clear Modified flag take part. Groove clears it on meeting an
      // unknown kind, and the end of this function sets it for all.
      if (est.Modified()) continue;
      TListEstimateObject& mats = est.ListObjectMat();
      // Going down, a counterpart appended by the loop lands above m and is not visited itself.
      for (int32_t m = mats.Count() - 1; m >= 0; --m) {
        if (m >= mats.Count()) continue;
        auto* old = dynamic_cast<TEstimateMaterial*>(&mats.Items(m));
        if (!old) continue;
        std::string name, article;
        int32_t id = -1;
        if (!listMatCor.GetNameMatCor(old->Name(), old->Article(), name, article, id) || name.empty()) continue;
        TEstimateMaterial* target = dynamic_cast<TEstimateMaterial*>(est.GetMaterialByName(name, article));
        // The counterpart is this very line; going on would add its figures to themselves and then
        // remove it.
        if (target == old) continue;
        if (!target) {
          std::unique_ptr<TEstimateMaterial> made = listEst.GetEstimateMaterial(name, article, id > 0 ? id : 0);
          target = made.get();
          mats.Add(std::move(made));
        }
        // The parameters and all three quantities are added, not assigned, as several unknown
        // lines may share one counterpart. Everything needed from old is read before Remove.
        target->ListParamModel().AddFromList(old->ListParamModel());
        target->SetCountByCalcul(target->CountByCalcul() + old->CountByCalcul());
        target->SetCountByAttend(target->CountByAttend() + old->CountByAttend());
        target->SetCountHand(target->CountHand() + old->CountHand());
        mats.Remove(old);
      }
    }

    // The caches forget the unknown names.
    for (int32_t i = 0; i < listMatCor.Count(); ++i) {
      const TMaterialCorresp& c = listMatCor.Items(i);
      if (c.TypeMatCor != TTypeMaterCorresp::tmcMaterial) continue;
      // Both lists are purged, the estimate prototypes here and the base objects below; an entry
      // left in either would still answer to the unknown name.
      TListEstimateObject& protos = listEst.ListEstimateObject();
      for (int32_t k = protos.Count() - 1; k >= 0; --k) {
        const TEstimateObject& o = protos.Items(k);
        if (o.TypeObject() == TTypeBaseObject::tbMaterial && o.Name() == c.NameMatMod && o.Article() == c.ArticleMatMod)
          protos.Delete(k);
      }
      TListBaseObject& bases = listEst.ListBaseObject();
      for (int32_t k = bases.Count() - 1; k >= 0; --k) {
        const stoverk::TBaseObject& o = bases.Items(k);
        if (o.TypeObject() == TTypeBaseObject::tbMaterial && o.Name() == c.NameMatMod && o.Article() == c.ArticleMatMod)
          bases.Delete(k);
      }
    }
  }
  // Done with or without confirmation, so the next load collects its unknown names afresh.
  listMatCor.Clear();
  for (int32_t e = 0; e < listEst.Count(); ++e)
    listEst.Items(e).SetModified(true);
}

// ---------------------------------------------------------------------------
// The walk

namespace {

// Serves both as a length below which a size counts as absent and as the limit for a direction
// component taken as zero.
constexpr double Eps = 1e-8;

// The contour measures of a panel outline.
struct TContourMeasures {
  double Si = 0;        // inner axis-parallel length
  int32_t Nc = 0;       // curved elements
  double Lc = 0;        // their length
  int32_t Na = 0;       // angled lines
  double La = 0;        // their length
  double Lm = 0;        // milled length
  double S31 = 0;       // milled cuts in metres
  double Perimeter = 0; // contour length
};

// Lengths stay in model units except S31, which is in metres. With inner lines of 200, milled
// 1000, curved 300 and angled 500, S31 is 2.0, or 1.0 with milledOnly, which counts the milled
// part alone.
TContourMeasures Measure(const T2DElemList& c, bool milledOnly) {
  TContourMeasures m;
  m.Si = TDrawingCalcExt::InnerAxisLines(c).Length;
  const TElemMeasure curved = TDrawingCalcExt::CurvedElements(c);
  const TElemMeasure angled = TDrawingCalcExt::AngledLines(c);
  m.Nc = curved.Count;
  m.Lc = curved.Length;
  m.Na = angled.Count;
  m.La = angled.Length;
  m.Lm = TDrawingCalcExt::MilledLength(c);
  m.S31 = milledOnly ? m.Lm * 0.001 : (m.Si + m.Lm + m.Lc + m.La) * 0.001;
  m.Perimeter = c.ObjLength();
  return m;
}

// Prices objects into the list's current estimate. Object picks the rule by class and sets FEst,
// which Product, Material and Groove then use, so these must not be called before it. Material
// keeps raw pointers to lines in FCache; no line may be removed from an estimate while a worker is
// in use.
class TComputeWorker {
public:
  // Without a caller's list the unknown names go into the worker's own one and vanish with it, so
  // the rest of the code needs no null test.
  TComputeWorker(TListEstimate& listEst, TListMaterCorresp* listMatCor)
      : FList(listEst), FMatCor(listMatCor ? listMatCor : &FOwnMatCor) {}

  void Walk(const T3DObjectList& list, THoleDrilling* drilling) {
    for (int32_t i = 0; i < list.Count(); ++i) {
      // A clone is replaced by its original before the lookup, so a cloned panel is priced with
      // the holes found for the original, once for each place it appears.
      TObject3D* obj = Original(list.Objects(i));
      if (!obj) continue;
      const TDrillHoleList* holes = nullptr;
      // A panel that BuildAndDrill left out of the drilling has no body info; holes then stays
      // null and no hole is priced for it.
      if (drilling && dynamic_cast<TFurnPanel*>(obj))
        if (const TBodyDrillInfo* info = drilling->Bodies().FindBodyInfo(obj)) holes = &info->Holes();
      // Object returning false means "not priced here", and only then is a list entered. An
      // assembly returns true, so its parts are not priced a second time.
      if (!Object(obj, holes))
        if (auto* sub = dynamic_cast<T3DObjectList*>(obj)) Walk(*sub, drilling);
    }
  }

  // Returns true when the object is settled, even if nothing was added, and false when the walk
  // should look inside. The first matching class test wins, so a new test must stand before that
  // of any base class.
  bool Object(TObject3D* obj, const TDrillHoleList* holes) {
    obj = Original(obj);
    if (!obj) return true;
    TEstimate* est = FList.EstimateCurrent();
    // Without a current estimate there is nowhere to add, and true also keeps the walk out of the
    // object's contents.
    if (!est) return true;
    FEst = est;
    if (auto* p = dynamic_cast<TFurnPanel*>(obj)) {
      Panel(*p, holes);
      return true;
    }
    if (auto* b = dynamic_cast<TObsoleteBentPanel*>(obj)) {
      OldBentPanel(*b);
      return true;
    }
    if (dynamic_cast<TFurnAsm*>(obj)) { // a kit is an assembly too
      AddCount(Material(obj->Name()), 1);
      return true;
    }
    if (auto* f = dynamic_cast<TFastener*>(obj)) {
      if (!f->ForEstimate()) return true;
      std::vector<std::string> elements;
      // A fastener that yields no elements is priced under its own name as one element. One with
      // three elements adds 1 to three materials and 3 to the product's parameter 18.
      if (!f->FillElements(elements) || elements.empty()) elements.assign(1, f->Name());
      for (const std::string& e : elements) {
        AddCount(Material(e), 1);
        Product().AddParam(18, 1);
      }
      return true;
    }
    if (auto* x = dynamic_cast<TExtrusionBody*>(obj)) {
      // A body without a material width adds no line but is still settled. Otherwise the height
      // becomes metres whatever its sign: -1250 gives 1.25.
      if (x->MaterialWidth() > Eps) Profile(x->MaterialName(), std::fabs(x->CalcRealHeight()) * 0.001);
      return true;
    }
    if (auto* t = dynamic_cast<T2DTrajectoryBody*>(obj)) {
      if (t->MaterialWidth() > Eps) Profile(t->MaterialName(), std::fabs(t->Trajectory2D().ObjLength()) * 0.001);
      return true;
    }
    if (dynamic_cast<TImportedMesh*>(obj)) {
      AddCount(Material(obj->Name()), 1);
      return true;
    }
    // Other solids and the results of solid operations carry no price, and true keeps their
    // operands from being walked.
    if (dynamic_cast<TSolidBody*>(obj) || dynamic_cast<TCSGOperation*>(obj)) return true;
    // Dimensions are settled without a price; whatever is left returns false, and Walk enters it
    // if it is a list.
    return dynamic_cast<TSize3D*>(obj) != nullptr;
  }

private:
  // A clone stands for what it clones (through chains of clones).
  static TObject3D* Original(TObject3D* obj) {
    // The limit ends a ring of clones. A chain of 63 clones still finds its original; a longer one
    // gives null, which callers treat as no object.
    for (int guard = 0; obj && guard < 64; ++guard) {
      auto* clone = dynamic_cast<T3DObjectClone*>(obj);
      if (!clone) return obj;
      obj = clone->Original();
    }
    return nullptr;
  }

  TListParamModel& Product() { return FEst->ListParamModel(); }

  static void AddCount(TEstimateMaterial& m, double q) { m.SetCountByCalcul(m.CountByCalcul() + q); }

  // The material the model's text names (name, CR, article), found by key
  // in the current estimate or made from the list and appended.
  TEstimateMaterial& Material(const std::string& text) {
    std::string name, article;
    SplitAtLineBreak(text, name, article);
    if (name.empty()) name = "Unknown material";
    // When materials are compared by name alone, the article is left out of the key and the
    // search, so all articles of one name share a line. A new line and the correspondence entry
    // still get the full article.
    const std::string keyArticle = FList.CompareByName() ? std::string() : article;
    std::string key = name;
    // The separator keeps name "AB" with article "C" apart from name "A" with article "BC".
    key += '\n';
    key += keyArticle;
    // The cache is kept per estimate, since Object asks for the current one anew each time and a
    // line belongs to one estimate.
    auto& cache = FCache[FEst];
    auto it = cache.find(key);
    if (it != cache.end()) return *it->second;
    auto* m = dynamic_cast<TEstimateMaterial*>(FEst->GetMaterialByName(name, keyArticle));
    if (!m) {
      std::unique_ptr<TEstimateMaterial> made = FList.GetEstimateMaterial(name, article, 0);
      m = made.get();
      FEst->ListObjectMat().Add(std::move(made));
    }
    // A negative ID marks a material the list does not know; it is noted for
    // ResolveMaterialCorresp.
    if (m->ID() < 0) FMatCor->Add(name, article, TTypeMaterCorresp::tmcMaterial);
    cache.emplace(std::move(key), m);
    return *m;
  }

  // Prices one length of profile: l is in metres and serves both as the quantity and as parameter
  // 3.
  void Profile(const std::string& material, double l) {
    TEstimateMaterial& m = Material(material);
    m.ListParamModel().AddParam(3, l);
    m.ListParamModel().AddParam(4, 1);
    m.ListParamModel().AddParam(23, 2);
    AddCount(m, l);
  }

  // Steps 5 and 6 of the panel rules for one material; the quantity.
  static double Sheet(TEstimateMaterial& m, double length, double width, double t, double w,
                      const TContourMeasures& cm) {
    double q;
    int32_t c;
    // A material with a width of its own is counted in running metres, any other by area. A piece
    // of 2000 by 600 gives 2.0 with 2 base cuts in the first case and 1.2 with 4 in the second.
    if (w > Eps) {
      q = length * 0.001;
      c = 2;
    } else {
      q = width * length * 1e-6;
      c = 4;
    }
    TListParamModel& p = m.ListParamModel();
    p.AddParam(1, q);
    p.AddParam(2, width * 0.001);
    p.AddParam(3, length * 0.001);
    p.AddParam(4, 1);
    p.AddParam(6, (2 * length + 2 * width + cm.Si) * 0.001);
    p.AddParam(7, cm.Lc * 0.001);
    p.AddParam(8, cm.La * 0.001);
    p.AddParam(19, cm.Perimeter * 0.001);
    p.AddParam(20, t * 0.001);
    p.AddParam(21, cm.Perimeter * t * 1e-6);
    // The base cuts plus the curved and angled elements: a sheet with one curve and two angled
    // lines gives 1 + 4 + 2 = 7. The parts also go separately into 24, 25 and 26.
    p.AddParam(23, cm.Nc + c + cm.Na);
    p.AddParam(24, c);
    p.AddParam(25, cm.Nc);
    p.AddParam(26, cm.Na);
    p.AddParam(31, cm.S31);
    p.AddParam(43, (2 * length + 2 * width) * 0.001);
    p.AddParam(44, 4);
    AddCount(m, q);
    return q;
  }

  // Straight, curved and joint figures of a bent contour, first as lengths in metres (37 to 39),
  // then as element counts (40 to 42).
  static void TrajectoryParams(TListParamModel& p, const T2DElemList& contour) {
    const TElemMeasure s = TDrawingCalcExt::StraightElements(contour);
    const TElemMeasure c = TDrawingCalcExt::CurvedElements(contour);
    p.AddParam(37, s.Length * 0.001);
    p.AddParam(38, c.Length * 0.001);
    p.AddParam(39, (s.Length + c.Length) * 0.001);
    p.AddParam(40, s.Count);
    p.AddParam(41, c.Count);
    p.AddParam(42, s.Count + c.Count);
  }

  // The extents of the blank (with edges) or of the contour.
  static void PanelSize(TFurnPanel& p, double& x, double& y) {
    T2DPoint mn{0, 0}, mx{0, 0};
    // With edge bands the size comes from a temporary crop body built for drawing, whose outline
    // includes the bands. If that outline is empty the plain contour serves, and with no contour
    // either both sizes are 0.
    if (p.Butts() && p.Butts()->Count() > 0) {
      std::unique_ptr<TFurnPanelCrop> crop = TFurnPanelCrop::Create(p.DS());
      crop->Assign(&p);
      crop->SetForDrawing(fcmDrawing);
      crop->Build();
      T2DElemList outline;
      crop->FindOrderedContour(outline, nullptr);
      if (outline.Count() > 0)
        outline.Gabarits(mn, mx);
      else if (p.Contour()->Count() > 0)
        p.Contour()->Gabarits(mn, mx);
    } else if (p.Contour()->Count() > 0) {
      p.Contour()->Gabarits(mn, mx);
    }
    x = mx.x - mn.x;
    y = mx.y - mn.y;
  }

  void Panel(TFurnPanel& p, const TDrillHoleList* holes) {
    TEstimateMaterial& m = Material(p.MaterialName());
    double x, y;
    PanelSize(p, x, y);
    double length = x, width = y;
    // Length runs along the texture: a panel 600 wide and 2000 high with vertical texture gets
    // length 2000 and width 600.
    if (p.TextureOrientation() == ftoVertical) std::swap(length, width);
    Product().AddParam(5, 1);
    if (p.Kind() == fpkDoor) Product().AddParam(22, 1);
    const T2DElemList& contour = *p.Contour();
    // The measures come from the bare contour although the size above may include the bands; the
    // facings below reuse the same measures.
    const TContourMeasures cm = Measure(contour, false);
    const bool bent = p.Bent() && p.BentContour();

    const double q = Sheet(m, length, width, p.Thickness(), p.MaterialWidth(), cm);
    if (bent) {
      m.ListParamModel().AddParam(30, q);
      m.ListParamModel().AddParam(46, 1);
      TrajectoryParams(m.ListParamModel(), *p.BentContour());
    }

    // Grows by each facing to the full thickness a band must cover: 16 with two facings of 0.8
    // gives 17.6. Edges must therefore come after this loop.
    double edgeT = p.Thickness();
    for (TFurnPlastic* f : *p.Plastics()) {
      edgeT += f->Thickness();
      TEstimateMaterial& fm = Material(f->Material());
      fm.SetTypePlastic();
      // Each facing starts from the unswapped size, because its texture may run differently from
      // the panel's.
      double fl = x, fw = y;
      if (f->TextureOrientation() == ftoVertical) std::swap(fl, fw);
      const double fq = Sheet(fm, fl, fw, f->Thickness(), f->MaterialWidth(), cm);
      fm.ListParamModel().AddParam(29, fq);
      fm.ListParamModel().AddParam(45, 1);
      if (bent) {
        fm.ListParamModel().AddParam(30, fq);
        fm.ListParamModel().AddParam(46, 1);
        TrajectoryParams(fm.ListParamModel(), *p.BentContour());
      }
    }

    Edges(p, m, edgeT);
    if (holes && holes->Count() > 0) Holes(p, m, *holes);
    for (int32_t i = 0; i < p.Cuts()->Count(); ++i) {
      // Only cuts that remove material are priced as grooves.
      const TFurnCut* cut = p.Cuts()->Cuts(i);
      if (cut->CutMode() == fcmRemove) Groove(p, *cut, m);
    }
  }

  void OldBentPanel(TObsoleteBentPanel& b) {
    TEstimateMaterial& m = Material(b.MaterialName());
    double tm = b.MaterialThickness();
    for (TFurnPlastic* f : *b.BentMaterials())
      tm += f->Thickness();
    const T2DElemList& contour = *b.Contour();
    // The contour is the closed outline of the strip's section, so half of it is the developed
    // length plus one thickness. A strip 1000 long and 18 thick has an outline of 2036, and 1018 -
    // 18 gives 1000 again.
    const double width = contour.ObjLength() / 2 - tm;
    const double length = b.Thickness();
    Product().AddParam(5, 1);
    const TContourMeasures cm = Measure(contour, true);
    const double q = Sheet(m, length, width, b.Thickness(), b.MaterialWidth(), cm);
    m.ListParamModel().AddParam(30, q);
    for (TFurnPlastic* f : *b.BentMaterials()) {
      TEstimateMaterial& fm = Material(f->Material());
      const double fq = Sheet(fm, length, width, f->Thickness(), f->MaterialWidth(), cm);
      fm.ListParamModel().AddParam(29, fq);
      fm.ListParamModel().AddParam(30, fq);
    }
  }

  // A groove of a band, made from its record; the trajectory is filled by
  // the caller.
  static std::unique_ptr<TFurnCut> ButtGroove(TFurnButt& butt) {
    std::unique_ptr<TFurnCut> cut = TFurnCut::CreateTemp(nullptr);
    if (const TXBSNode* x = butt.Cut().XBS())
      cut->LoadFromXBS(x);
    else if (TXmlNode n = butt.Cut().Xml())
      cut->LoadFromXml(n);
    // The record supplies the groove's name and section; a path kept in it would be priced on top
    // of the one Edges collects.
    cut->Trajectory()->Clear();
    return cut;
  }

  void Edges(TFurnPanel& p, TEstimateMaterial& m, double t) {
    std::vector<TFurnButt*> butts(p.Butts()->begin(), p.Butts()->end());
    // Bands with the same CutIndex form one piece, and sorting makes them neighbours, so comparing
    // with the previous band is enough to find a start. Indices 2, -1, 2, -1 become -1, -1, 2, 2:
    // three pieces, since a negative index stands alone.
    std::stable_sort(butts.begin(), butts.end(),
                     [](const TFurnButt* a, const TFurnButt* b) { return a->CutIndex() < b->CutIndex(); });
    const T2DElemList& outline = *p.Contour();
    std::unique_ptr<TFurnCut> pending;
    bool pieceStarted = false; // the pending groove belongs to this piece
    for (size_t i = 0; i < butts.size(); ++i) {
      TFurnButt& b = *butts[i];
      const bool first = i == 0 || b.CutIndex() < 0 || butts[i - 1]->CutIndex() != b.CutIndex();
      if (first) {
        TEstimateMaterial& e = Material(b.Material());
        e.SetTypeButt();
        double ls = TDrawingCalcExt::ButtStraightLength(*p.Butts(), outline, b);
        double lc = TDrawingCalcExt::ButtCurvedLength(*p.Butts(), outline, b);
        TListParamModel& ep = e.ListParamModel();
        // Written before the scaling below, so these stay running metres for sheet bands too.
        ep.AddParam(9, (ls + lc) * 0.001);
        ep.AddParam(10, ls * 0.001);
        ep.AddParam(11, lc * 0.001);
        ep.AddParam(12, 1);
        if (std::fabs(ls) > Eps) ep.AddParam(27, 1);
        if (std::fabs(lc) > Eps) ep.AddParam(28, 1);
        // The overhang counts at both ends: 600 straight with an overhang of 20 gives 0.64 m. For
        // a sheet band with t of 17.6 the same 640 becomes 0.011264 square metres.
        double d = 2 * b.Overhung();
        if (b.ButtType() == fbtSheet) {
          ls *= t * 0.001;
          lc *= t * 0.001;
          d *= t * 0.001;
          // The area once, equal to the band's own quantity.
          ep.AddParam(1, (ls + lc + d) * 0.001);
        }
        AddCount(e, (ls + lc + d) * 0.001);
        // A new piece closes the previous one: its groove is complete and is priced on the panel's
        // material, not on the band's. The last piece has no successor and is priced after the
        // loop.
        if (pending) {
          Groove(p, *pending, m);
          pending.reset();
        }
        pieceStarted = false;
      }
      if (!b.CutAssigned()) continue;
      if (!pieceStarted) {
        // The groove's data come from the first band of the piece that has one; later bands only
        // add their path, so joined bands can be priced as one run.
        pending = ButtGroove(b);
        pieceStarted = true;
      }
      b.MakeTrajectory(p, *pending->Trajectory());
    }
    if (pending) Groove(p, *pending, m);
  }

  void Holes(TFurnPanel& p, TEstimateMaterial& m, const TDrillHoleList& holes) {
    const double n = holes.Count();
    Product().AddParam(13, n);
    m.ListParamModel().AddParam(14, n);
    const TListUserParamModel& user = FList.ListUserParamModel();
    for (const TDrilledHole* h : holes) {
      // The direction is global and is turned into the panel's own axes, where z is normal to the
      // face. No z component means drilling into an edge, whatever the drill mode.
      const TVector3d dir = p.NGlobalToObject(h->Direction());
      const TListParamModel* table;
      if (std::fabs(dir.z) < Eps) {
        m.ListParamModel().AddParam(17, 1);
        table = &user.FListHoleButt;
      } else if (h->DrillMode() == hdmThrough) {
        m.ListParamModel().AddParam(15, 1);
        table = &user.FListHoleThrough;
      } else {
        m.ListParamModel().AddParam(16, 1);
        table = &user.FListHoleBlind;
      }
      const double d = h->Diameter();
      for (int32_t k = 0; k < table->Count(); ++k) {
        const TItemParamModel& it = table->Items(k);
        // The first numbered kind with this diameter gets the hole. A diameter missing from the
        // table still counts in the general parameters 14 to 17.
        if (it.FNumber > 0 && std::fabs(ParamValueAsDouble(it.FValue) - d) < 1e-6) {
          m.ListParamModel().AddParam(it.FNumber, 1);
          break;
        }
      }
    }
  }

  void Groove(TFurnPanel& p, const TFurnCut& cut, TEstimateMaterial& m) {
    if (!cut.Trajectory()) return;
    // A working list, because the loop uses it up: each FindContour takes one connected run out of
    // it.
    T2DElemList rest;
    rest.AddList(*cut.Trajectory(), true);
    const TListParamModel& grooves = FList.ListUserParamModel().FListGroove;
    TListParamModel& mp = m.ListParamModel();
    while (rest.Count() > 0) {
      std::unique_ptr<TFurnCut> piece = TFurnCut::CreateTemp(nullptr);
      piece->SetName(cut.Name());
      if (cut.Contour()) piece->Contour()->AddList(*cut.Contour(), true);
      // Without a further run the loop must end here, as the elements left over would keep rest
      // from becoming empty.
      if (!rest.FindContour(*piece->Trajectory(), false)) break;
      int32_t g = grooves.GetNumberParam(TParamValue(cut.Name()));
      if (g <= 0) {
        g = FMatCor->Add(cut.Name().empty() ? std::string("Unknown groove") : cut.Name(), std::string(),
                         TTypeMaterCorresp::tmcCuts);
        // Clears the flag that ResolveMaterialCorresp tests before moving material lines.
        FEst->SetModified(false);
      }
      // Temporary numbers count down, real ones up. A run of 300 straight and 157 curved under -10
      // adds 0.457 to -10, 0.157 to -11 and 0.3 to -12.
      const int32_t step = g > 0 ? 1 : -1;
      const T2DElemList& traj = *piece->Trajectory();
      const double lc = TDrawingCalcExt::CurvedElements(traj).Length;
      const double ls = TDrawingCalcExt::StraightElements(traj).Length;
      mp.AddParam(g, (lc + ls) * 0.001);
      mp.AddParam(g + step, lc * 0.001);
      mp.AddParam(g + 2 * step, ls * 0.001);
      // A run falls into the first class that fits: end cut, curved, then single straight line,
      // which is split into through and not through. A run of several lines that fits neither of
      // the first two gets lengths only. AsLine relies on the curved test having gone before.
      if (TDrawingCalcExt::IsEndCut(p, *piece)) {
        mp.AddParam(34, 1);
      } else if (TDrawingCalcExt::IsCurvedCut(traj)) {
        mp.AddParam(32, 1);
      } else if (traj.Count() == 1) {
        mp.AddParam(33, 1);
        const bool through = TDrawingCalcExt::IsThroughCut(traj.Objects(0)->AsLine(), *p.Contour());
        mp.AddParam(through ? 35 : 36, 1);
      }
    }
  }

  TListEstimate& FList;
  TListMaterCorresp FOwnMatCor;
  TListMaterCorresp* FMatCor;
  TEstimate* FEst = nullptr;
  std::unordered_map<const TEstimate*, std::unordered_map<std::string, TEstimateMaterial*>> FCache;
};

} // namespace

namespace {

// How far the drilling may look past a hole: the set-back of its start,
// and how far beyond its entry a through hole seeks its exit. A box is
// widened by a millimetre, a reach lengthened by one.
constexpr double HoleSetBack = 0.1;
constexpr double ThroughSearch = 158.75;
constexpr double BoxMargin = 1;

struct TBox {
  TVector3d Min, Max;
};

// One hole's cast: from Start along the unit Dir for Length.
struct THoleReach {
  TVector3d Start, Dir;
  double Length;
  bool Through;
  // Cuts the cast down to the part inside the box, axis by axis; nothing left means a miss. From 0
  // along x against a box from 10 to 26, a length of 12 leaves 10 to 12 and meets, a length of 8
  // does not. Touching counts as meeting.
  bool Meets(const TBox& b) const {
    double t0 = 0, t1 = Length;
    for (int i = 0; i < 3; ++i) {
      // Parallel to this pair of faces the division is impossible; the start must then lie between
      // them.
      if (std::fabs(Dir[i]) < 1e-12) {
        if (Start[i] < b.Min[i] || Start[i] > b.Max[i]) return false;
        continue;
      }
      double a = (b.Min[i] - Start[i]) / Dir[i], c = (b.Max[i] - Start[i]) / Dir[i];
      if (a > c) std::swap(a, c);
      t0 = std::max(t0, a);
      t1 = std::min(t1, c);
      if (t0 > t1) return false;
    }
    return true;
  }
  // The farthest point of the box along the cast.
  double Far(const TBox& b) const {
    // Takes for each axis the side of the box that Dir points to, so no point of the box lies
    // farther along the cast.
    double far = 0;
    for (int i = 0; i < 3; ++i)
      far += Dir[i] * ((Dir[i] >= 0 ? b.Max[i] : b.Min[i]) - Start[i]);
    return far;
  }
};

// Lists whose build is the build of their objects and nothing more.
bool PlainList(const TObject3D* obj) {
  // Compares the exact class, because a derived list could do more in its build.
  const T3DObjectClass cls = obj->ClassType();
  return cls == &T3DObjectList::ClassInfo || cls == &TLayer3D::ClassInfo || cls == &TModel3D::ClassInfo ||
         cls == &TAnimBlock3D::ClassInfo || cls == &TFurnBlock::ClassInfo || cls == &TFurnAsm::ClassInfo ||
         cls == &TAsmKit::ClassInfo;
}

// A panel whose mesh stays inside the box of its prepared contour between
// its face heights.
bool FlatPanel(const TFurnPanel& p) {
  // The exact class again, as for lists: a derived or bent panel might leave the box.
  if (p.ClassType() != &TFurnPanel::ClassInfo || p.Bent()) return false;
  for (const TFurnButt* b : *p.Butts())
    if (b->Profile() && b->Profile()->Count() > 0) return false;
  for (int32_t i = 0; i < p.Cuts()->Count(); ++i)
    if (p.Cuts()->Cuts(i)->CutMode() != fcmRemove) return false;
  return true;
}

// The global box that holds the panel's mesh, made or not.
TBox PanelBox(const TFurnPanel& p) {
  // Reads the prepared contour, so the panel must have been built before, with or without mesh.
  const T2DPoint mn = p.ContourSizeMin(), mx = p.ContourSizeMax();
  // Either face height may be the greater one, so they are ordered here.
  TBox b{{mn.x, mn.y, std::min(p.LowZ(), p.HighZ())}, {mx.x, mx.y, std::max(p.LowZ(), p.HighZ())}};
  if (!p.IsDefaultTransform()) TransformGabarits(b.Min, b.Max, p.GlobalMatrix());
  return b;
}

// Builds and drills a model for pricing while sparing the meshes of panels no hole can reach.
// FBare holds the panels still without mesh: Collect fills it, GiveMesh takes panels out, and
// AddBodies leaves out those remaining. An object serves a single Run.
class TPricingBuild {
public:
  void Collect(T3DObjectList& list, bool plain) {
    for (TObject3D* obj : list.ObjList()) {
      if (dynamic_cast<T3DObjectClone*>(obj)) FClones = true;
      if (auto* f = dynamic_cast<TFastener*>(obj)) FFasteners.push_back(f);
      if (auto* p = dynamic_cast<TFurnPanel*>(obj); p && plain && FlatPanel(*p)) FBare.insert(p);
      // One list on the way down that is not plain makes everything beneath it unfit to go without
      // mesh, since that list's own build may need the surfaces.
      if (obj->List()) Collect(*obj->AsList(), plain && PlainList(obj));
    }
  }

  void Run(T3DObjectList& model, THoleDrilling& drilling) {
    Collect(model, PlainList(&model));
    // A panel's box is worked out for its own place only, so with a clone anywhere in the model
    // all panels get their mesh.
    if (FClones) FBare.clear();
    for (TFurnPanel* p : FBare)
      p->SetMeshWanted(false);
    // The order matters: meshes are declined before the build, the reach test needs the built
    // contours, and bodies are added once FBare is final. Panels still in FBare at the end stay
    // without mesh after the run.
    model.Build();
    GiveMeshesWithinReach(model);
    AddBodies(model, drilling);
    drilling.AddFasteners(&model);
    drilling.DrillHoles();
  }

private:
  // Flattens the tree: lists are entered but not added themselves, and fasteners are left out
  // because they make the holes.
  void Bodies(const T3DObjectList& list, std::vector<TObject3D*>& out) const {
    for (TObject3D* obj : list.ObjList()) {
      if (obj->List())
        Bodies(*static_cast<const T3DObjectList*>(obj), out);
      else if (!dynamic_cast<TFastener*>(obj))
        out.push_back(obj);
    }
  }

  // The panels without mesh that a hole might reach get their mesh. A
  // through hole drilled through a body looks on from its exit, so its
  // reach grows by every box it meets.
  void GiveMeshesWithinReach(T3DObjectList& model) {
    if (FBare.empty()) return;
    std::vector<THoleReach> reaches;
    for (const TFastener* f : FFasteners) {
      const TMatrix4 global = f->GlobalMatrix();
      for (const auto& hole : f->Holes()) {
        THoleReach r;
        r.Dir = VectorTransformDir(hole->Direction(), global);
        // If the fastener's matrix scales, Length no longer measures global distance and the reach
        // cannot be trusted, so all panels get their mesh.
        if (std::fabs(VectorLength(r.Dir) - 1) > 1e-6) return MeshAll();
        r.Start = VectorTransform(hole->Position(), global) - r.Dir * HoleSetBack;
        r.Through = hole->DrillMode() == hdmThrough;
        // A hole 13 deep reaches 13 + 0.1 + 1 = 14.1 when blind and 172.85 when through.
        r.Length = std::fabs(hole->Depth()) + HoleSetBack + BoxMargin + (r.Through ? ThroughSearch : 0);
        reaches.push_back(r);
      }
    }
    if (reaches.empty()) return;
    std::vector<TObject3D*> bodies;
    Bodies(model, bodies);
    std::vector<TBox> boxes;
    std::vector<TFurnPanel*> bare;
    for (TObject3D* obj : bodies) {
      TBox b;
      auto* p = dynamic_cast<TFurnPanel*>(obj);
      if (p && FBare.count(p)) {
        b = PanelBox(*p);
      } else if (!obj->InheritsFrom(&TSolidBody::ClassInfo)) {
        continue; // the drilling passes it
      } else if (obj->SizeValid()) {
        b = {obj->GMin(), obj->GMax()};
        if (!obj->IsDefaultTransform()) TransformGabarits(b.Min, b.Max, obj->GlobalMatrix());
        // This body has its surface already; it counts only because a through hole may pass it and
        // reach farther.
        p = nullptr;
      } else {
        return MeshAll(); // a surface without a box: anything may be hit
      }
      for (int k = 0; k < 3; ++k) {
        b.Min[k] -= BoxMargin;
        b.Max[k] += BoxMargin;
      }
      boxes.push_back(b);
      // Runs parallel to boxes; null marks a body that needs no mesh from here.
      bare.push_back(p && FBare.count(p) ? p : nullptr);
    }
    std::vector<bool> reached(boxes.size(), false);
    for (THoleReach& r : reaches) {
      // Repeats until no box lengthens the reach, since a box passed over earlier may lie within
      // the longer one. Leaving a box at 26, a through hole reaches 185.75 and so meets one
      // starting at 180 that 172.85 missed. It ends because each box can set only one length.
      for (bool grown = true; grown;) {
        grown = false;
        for (size_t i = 0; i < boxes.size(); ++i) {
          if (!r.Meets(boxes[i])) continue;
          reached[i] = true;
          if (!r.Through) continue;
          const double length = r.Far(boxes[i]) + ThroughSearch + BoxMargin;
          if (length > r.Length) {
            r.Length = length;
            grown = true;
          }
        }
      }
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      if (reached[i] && bare[i]) GiveMesh(bare[i]);
  }

  void GiveMesh(TFurnPanel* p) {
    // Leaving FBare is also what lets AddBodies pass the panel to the drilling; a panel already
    // out is not built twice.
    if (!FBare.erase(p)) return;
    p->SetMeshWanted(true);
    p->Build();
  }

  void MeshAll() {
    // GiveMesh erases from the set, so the first element is fetched anew each time instead of
    // iterating.
    while (!FBare.empty())
      GiveMesh(*FBare.begin());
  }

  // As THoleDrilling::AddBodies, without the panels that have no surface.
  void AddBodies(const T3DObjectList& model, THoleDrilling& drilling) const {
    std::vector<TObject3D*> bodies;
    Bodies(model, bodies);
    for (TObject3D* obj : bodies) {
      auto* p = dynamic_cast<TFurnPanel*>(obj);
      if (!p || !FBare.count(p)) drilling.AddBody(obj);
    }
  }

  bool FClones = false;
  std::vector<TFastener*> FFasteners;
  std::unordered_set<TFurnPanel*> FBare;
};

} // namespace

// The same drilling object must then go to LoadDataFromModel, which looks up each panel's holes in
// it.
void TComputeParam::BuildAndDrill(T3DObjectList& model, THoleDrilling& drilling) {
  TPricingBuild().Run(model, drilling);
}

void TComputeParam::LoadDataFromModel(const T3DObjectList& list, THoleDrilling* holeDrilling, TListEstimate& listEst,
                                      TListMaterCorresp* listMatCor) {
  // One worker serves the whole walk, so each material is searched for once per estimate.
  TComputeWorker worker(listEst, listMatCor);
  worker.Walk(list, holeDrilling);
}

bool TComputeParam::LoadDataFromObject(TObject3D* object3D, const TDrillHoleList* holes, TListEstimate& listEst,
                                       TListMaterCorresp* listMatCor) {
  // Each call starts with an empty cache, so lines may be removed between calls. A false result
  // leaves it to the caller to go through a list's contents.
  TComputeWorker worker(listEst, listMatCor);
  return worker.Object(object3D, holes);
}

bool TComputeParam::LoadDataFromEstimateCutting(TCuttingParamEstimate*, TEstimate*) {
  return false;
}

} // namespace estimate
