// Conversion of legacy fastener records into parametric templates, into
// hardware models and into the template base.
#include "furniture/OrvFastenerImport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <numbers>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/ParamFasteners.h"
#include "geometry/Geometry2D.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;

// Guards the writer that Writer returns. As a function static it is built on first use, so it is
// ready even for a call made during static initialization.
std::mutex& WriterMutex() {
  static std::mutex mutex;
  return mutex;
}

// Hands out a bare reference, so callers must hold WriterMutex while they use it. The writer is
// default constructed until SetFastenerFileWriter puts one in.
TFastenerFileWriter& Writer() {
  static TFastenerFileWriter writer;
  return writer;
}

// Returns a copy, so the lock is not held while a file is being written, and replacing the writer
// does not disturb an import already under way.
TFastenerFileWriter CurrentWriter() {
  std::lock_guard lock(WriterMutex());
  return Writer();
}

// A number as the general number format writes it: up to 15 significant
// digits, no trailing zeros, the program's decimal point.
std::string NumberText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

// Value `index` of a hardware record; ERangeError outside its values.
double FurnValue(const TFurnSh& furn, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= furn.MasParam.size()) throw ERangeError();
  return furn.MasParam[static_cast<size_t>(index)];
}

// The cast is unchecked: the class named must be the one TParamFastener::CreateNew makes for the
// kind that LegacyFastenerKind returned.
template <class T> T* As(TParamFastener* fastener) {
  return static_cast<T*>(fastener);
}

// Finds the group of the base by name (regardless of case) and kind, or
// adds it, and appends the template unless an equal one is there.
void AddToBase(TParamFastDB& db, const std::string& name, TParamFastType kind,
               std::unique_ptr<TParamFastener> fastener) {
  TParamFastGroup* group = db.FindGroup(name, kind);
  if (!group) group = db.AddGroup(kind, name);
  // On a duplicate the template is destroyed with the parameter that owns it. The test has to come
  // before the move, which empties the pointer.
  if (group->FindDuplicate(fastener.get())) return;
  group->Add(std::move(fastener));
}

// The base of the destination: loaded from its file (so that an unreadable
// file is moved aside before it is written over), and emptied unless the
// import adds to it.
void PrepareBase(TParamFastDB& db, const std::string& fileName, bool appendToBase) {
  db.LoadFromFile(fileName);
  // This empties the base in memory. The file keeps its contents until SaveBase writes it.
  if (!appendToBase) db.Clear();
}

// Creates the folder when needed and throws EFCreateError if that fails, before any attempt to
// write the base.
void SaveBase(TParamFastDB& db, const std::string& folder, const std::string& fileName) {
  if (!ForceDirectories(ExcludeTrailingPathDelimiter(folder)))
    throw EFCreateError(TranslateFmt("Не удалось создать папку \"%s\"", {folder}));
  db.SaveToFile(fileName);
}

// ---- Objects of a converted fastener ----

class TFastenerBuilder {
public:
  // Keeps plain pointers to the article, the record and the list, all of which must outlive the
  // builder.
  TFastenerBuilder(TFurnArticle* article, const TParamKrepej* src, T3DObjectList* dest)
      : FArticle(article), FSrc(src), FDest(dest) {}

  // Throws ERangeError when the record is shorter than its kind needs, which ends the conversion
  // at that point.
  double V(int32_t index) const { return FSrc->Value(index); }

  // With the default mode of -1 the hole keeps the drill mode it was created with. The name is set
  // after creation because UniqueName asks the object for its model.
  TFastenerHole* NewHole(double diameter, double depth, int mode = -1) {
    TFastenerHole* hole = TFastenerHole::CreateOwned(FDest);
    hole->SetName(UniqueName(hole, "Отверстие"));
    hole->Hole().SetDiameter(diameter);
    hole->Hole().SetDepth(depth);
    if (mode >= 0) hole->Hole().SetDrillMode(static_cast<THoleDrillMode>(mode));
    return hole;
  }

  // The body has no outline yet: each caller must pass one to SetContour.
  TExtrusionBody* NewProfileBody(double thickness) {
    TExtrusionBody* body = TExtrusionBody::CreateOwned(FDest);
    body->SetName(UniqueName(body, "Профиль"));
    body->SetMaterialName("Крепёж");
    body->SetThickness(thickness);
    return body;
  }

  // The object belongs to the second, turned panel.
  void Turned(TObject3D* obj) { FArticle->RotationList().Add(obj); }

private:
  // The model generates the name when the object has one. Otherwise the number of objects in the
  // list is appended, so a count of 3 gives "Отверстие3".
  std::string UniqueName(TObject3D* obj, const std::string& prefix) const {
    if (TModel3D* model = obj->Model()) return model->GenObjectName(prefix, 1);
    return prefix + std::to_string(FDest->Count());
  }

  TFurnArticle* FArticle;
  const TParamKrepej* FSrc;
  T3DObjectList* FDest;
};

// A plate of a corner bracket: a slot-ended strip of half width w from x 0
// to the larger of d and b, with a hole circle about (d, 0) and, when a is
// set, one about (b, 0).
std::unique_ptr<T2DElemList> PlateContour(double w, double d, double c, double b, double a) {
  auto contour = std::make_unique<T2DElemList>();
  // With d = 20 and b = 50 the strip runs to x = 50, where the arc about (50, 0) rounds its end,
  // and the holes sit at 20 and 50.
  const double l = std::max(d, b);
  contour->Add(std::make_unique<T2DLine>(T2DPoint{0, -w}, T2DPoint{l, -w}));
  contour->Add(std::make_unique<T2DArc>(T2DPoint{l, -w}, T2DPoint{l, w}, T2DPoint{l, 0}, true));
  contour->Add(std::make_unique<T2DLine>(T2DPoint{l, w}, T2DPoint{0, w}));
  contour->Add(std::make_unique<T2DLine>(T2DPoint{0, w}, T2DPoint{0, -w}));
  // c and a are hole diameters, while the circle takes a radius, hence the halving.
  auto circle = std::make_unique<T2DCircle>(c / 2);
  circle->Center = {d, 0};
  contour->Add(std::move(circle));
  if (a > 1e-10) {
    auto second = std::make_unique<T2DCircle>(a / 2);
    second->Center = {b, 0};
    contour->Add(std::move(second));
  }
  return contour;
}

} // namespace

// Returns the previous writer, so a caller can put it back afterwards. Both moves happen under one
// lock.
TFastenerFileWriter SetFastenerFileWriter(TFastenerFileWriter writer) {
  std::lock_guard lock(WriterMutex());
  TFastenerFileWriter old = std::move(Writer());
  Writer() = std::move(writer);
  return old;
}

// A delimiter is added so that folder and file name can simply be joined. An empty folder stays
// empty, which leaves the bare base file name as the path.
void TFastenerImporter::SetDestFolder(const std::string& value) {
  FDestFolder = value.empty() ? value : IncludeTrailingPathDelimiter(value);
}

// ---- Templates ----

std::unique_ptr<TParamFastener> TFastenerImporter::ConvertParamFastener(const TParamKrepej* Src) {
  if (!Src) return nullptr;
  const TParamFastType kind = LegacyFastenerKind(Src->TipKr);
  if (kind == pftNone) return nullptr;
  // A bracket record that is too short is skipped with nullptr, whereas other kinds throw
  // ERangeError from Value. Both sizes are tested because MasCount and MasParam are public and can
  // differ.
  if (Src->TipKr == 1 && (Src->MasCount < 12 || Src->MasParam.size() < 12)) return nullptr;
  auto V = [Src](int32_t i) { return Src->Value(i); };
  std::unique_ptr<TParamFastener> result = TParamFastener::CreateNew(kind);
  TParamFastener* f = result.get();
  switch (Src->TipKr) {
  case 1: {
    auto* corner = As<TLCornerFastener>(f);
    auto addHole = [](TParamFastGroup& group, double x, double d, double h) {
      auto* hole = static_cast<THoleFastener*>(group.AddNew());
      hole->x = x;
      hole->d = d;
      hole->h = h;
    };
    // The twelve values are four triples of position, diameter and depth. Triples 0 and 6 belong
    // to the second plane, 3 and 9 to the first.
    addHole(corner->Plane1Holes(), V(3), V(4), V(5));
    addHole(corner->Plane1Holes(), V(9), V(10), V(11));
    addHole(corner->Plane2Holes(), V(0), V(1), V(2));
    addHole(corner->Plane2Holes(), V(6), V(7), V(8));
    break;
  }
  case 2: {
    auto* s = As<TScrewFastener>(f);
    s->d1 = V(0);
    // The extra 16 is added when V(3) is not practically zero: V(1) = 34 and V(3) = 5 give 55,
    // while V(3) = 0 gives 34.
    s->h = V(1) + V(3) + (std::fabs(V(3)) >= 0.001 ? 16.0 : 0.0);
    s->d2 = V(2);
    break;
  }
  case 3: {
    auto* s = As<TShelfPinFastener>(f);
    s->d = V(0);
    s->h = V(1);
    s->y = V(2);
    break;
  }
  case 4: {
    auto* p = As<TPinFastener>(f);
    p->d = V(0);
    p->h = V(1);
    // The length is split into one third and two thirds: 30 gives 10 and 20.
    p->h1 = V(1) / 3;
    p->h2 = V(1) * 2 / 3;
    break;
  }
  case 5: {
    auto* s = As<TScrewFastener>(f);
    s->d1 = V(0);
    s->h = V(1);
    break;
  }
  case 6: {
    auto* s = As<TScrewFastener>(f);
    // Both diameters take the same value here. Kind 5 above sets d1 alone and leaves d2 as the new
    // template has it.
    s->d1 = V(0);
    s->d2 = V(0);
    s->h = V(1);
    break;
  }
  case 7: {
    auto* m = As<TMiniFixFastener>(f);
    m->D = V(0);
    m->H = V(1);
    m->D2 = V(2);
    m->Y = V(3);
    m->H2 = V(4);
    m->D1 = V(5);
    m->H1 = V(6);
    m->A1 = 0;
    // The same length gives the depth H and the offset x2, just as ConvertFastener places the cam
    // hole at x = V(1).
    m->x2 = V(1);
    break;
  }
  case 8:
  case 9: {
    auto* h = As<THoleFastener>(f);
    h->d = V(0);
    h->h = V(1);
    break;
  }
  case 10: {
    auto* h = As<THingeFastener>(f);
    h->D = V(0);
    h->A1 = V(1);
    h->Y1 = V(2);
    h->Y = V(3);
    h->A2 = V(4);
    h->X2 = V(5);
    // A depth above 50 is stored as -1, while exactly 50 is kept.
    h->H = V(6) > 50 ? -1 : V(6);
    h->D1 = V(7);
    h->H1 = V(8);
    h->D2 = V(9);
    h->H2 = V(10);
    h->X1 = 0;
    h->X3 = 0;
    // V(11) acts as a switch here: when it is set, the third hole takes the diameter and depth of
    // the second pair. Its own value is not carried into the template.
    const bool third = std::fabs(V(11)) >= 0.001;
    h->D3 = third ? V(9) : 0;
    h->H3 = third ? V(10) : 0;
    break;
  }
  case 11: {
    auto* m = As<TMiniFixFastener>(f);
    m->D = V(0);
    m->H = V(1);
    m->Y = V(2);
    m->H1 = V(3);
    m->D1 = V(4);
    m->A1 = V(5);
    // This kind has no values for these three fields, so they are zeroed explicitly, unlike kind
    // 7, which fills them from the record.
    m->D2 = 0;
    m->H2 = 0;
    m->x2 = 0;
    break;
  }
  case 13: {
    auto* m = As<TDoubleMiniFixFastener>(f);
    m->D = V(0);
    m->A = V(1);
    m->D1 = V(2);
    m->Y = V(3);
    m->H1 = V(4);
    // One length feeds both A and H, and their halves: V(1) = 64 gives H2 = 32 and x = 32.
    m->H = V(1);
    m->H2 = m->H / 2;
    m->x = m->A / 2;
    break;
  }
  default: return nullptr;
  }
  const std::string name = MakeMaterialName(Src->imj, Src->kod);
  // A hole whose name merely repeats its size is left without an explicit name: "5" for a through
  // hole of diameter 5, "5x12" for a blind one 12 deep.
  if (Src->TipKr == 8) {
    if (name != NumberText(V(0))) f->SetName(name);
  } else if (Src->TipKr == 9) {
    if (name != NumberText(V(0)) + "x" + NumberText(V(1))) f->SetName(name);
  } else {
    f->SetName(name);
  }
  return result;
}

// Handles of types 1 and 2 have templates, and other types give nullptr, which the import skips. A
// record with too few values throws ERangeError; Normalize fills up the short ones beforehand.
std::unique_ptr<TParamFastener> TFastenerImporter::ConvertParamFurn(const TFurnSh& Src) {
  std::unique_ptr<TParamFastener> result;
  if (Src.Tip == 1) {
    auto handle = std::make_unique<TCabinetHandle>();
    // The record has no value for h, so a fixed 16 is used.
    handle->h = 16;
    handle->d = FurnValue(Src, 0);
    handle->l = FurnValue(Src, 1);
    handle->d1 = FurnValue(Src, 2);
    result = std::move(handle);
  } else if (Src.Tip == 2) {
    auto knob = std::make_unique<TKnobHandle>();
    knob->d = FurnValue(Src, 0);
    knob->d1 = FurnValue(Src, 1);
    result = std::move(knob);
  } else {
    return nullptr;
  }
  result->SetName(MakeMaterialName(Src.Nam, Src.Kod));
  return result;
}

// ---- The template base ----

bool TFastenerImporter::ImportFastenerBase(const std::string& FileName, bool AppendToBase) {
  const std::string baseFile = FDestFolder + BaseFileName;
  TSpisokKrepej list;
  const bool read = list.LoadKrepejDat(FileName);
  // A failed read leaves an existing base untouched. Without a base file the import goes on with
  // an empty list, writes a base and returns true, so true alone does not prove that fasteners
  // were read.
  if (!read && FileExists(baseFile)) return false;
  TParamFastDB db;
  PrepareBase(db, baseFile, AppendToBase);
  for (int32_t g = 0; g < list.Count(); ++g) {
    TTipKrepej* group = list.Items(g);
    const TParamFastType kind = LegacyFastenerKind(group->TipKr);
    if (kind == pftNone) continue;
    TParamFastGroup* dest = db.FindGroup(group->UslImjKr, kind);
    // The group is created before its records are looked at, so an empty legacy group also appears
    // in the base, provided its kind has a template type.
    if (!dest) dest = db.AddGroup(kind, group->UslImjKr);
    for (int32_t r = 0; r < group->Count(); ++r) {
      std::unique_ptr<TParamFastener> fastener = ConvertParamFastener(group->Items(r));
      // The comparison covers templates already in the base as well as those added earlier in this
      // run, so equal records of one group are stored once.
      if (fastener && !dest->FindDuplicate(fastener.get())) dest->Add(std::move(fastener));
    }
  }
  SaveBase(db, FDestFolder, baseFile);
  return true;
}

// Follows the same steps as ImportFastenerBase, but groups are made by AddToBase when a template
// arrives, so no empty groups result.
bool TFastenerImporter::ImportFurnitureBase(const std::string& FileName, bool AppendToBase) {
  const std::string baseFile = FDestFolder + BaseFileName;
  TFurnReader reader;
  const bool read = reader.LoadOrvShFurnDat(FileName);
  if (!read && FileExists(baseFile)) return false;
  TParamFastDB db;
  PrepareBase(db, baseFile, AppendToBase);
  if (read)
    for (int32_t l = 0; l < TFurnReader::ListCount; ++l) {
      TListFurnSh& list = reader.Lists(l);
      for (int32_t i = 0; i < list.Count(); ++i) {
        std::unique_ptr<TParamFastener> fastener = ConvertParamFurn(list.Items(i)->Furn);
        if (!fastener) continue;
        // The type must be read before the template is moved into AddToBase. It also selects the
        // group name, so handles from any of the lists gather in two groups.
        const TParamFastType kind = fastener->FastType();
        const std::string name = kind == pftKnobHandle  ? std::string("Ручки-кнопки")
                                 : kind == pftCabHandle ? std::string("Ручки-скобы")
                                                        : std::string();
        AddToBase(db, name, kind, std::move(fastener));
      }
    }
  SaveBase(db, FDestFolder, baseFile);
  return true;
}

// ---- Hardware models ----

bool TFastenerImporter::ConvertFastener(TFurnArticle* Article, const TParamKrepej* Src, T3DObjectList* Dest) const {
  TFastenerBuilder b(Article, Src, Dest);
  auto V = [Src](int32_t i) { return Src->Value(i); };
  switch (Src->TipKr) {
  case 8: {
    Article->SetDatumMode(fdmFace);
    // rfind with position 0 tests the start of the name: records whose names begin with "Отв." are
    // not marked for the estimate.
    Article->SetForEstimate(Src->imj.rfind("Отв.", 0) != 0);
    // Written as a negated comparison so that a NaN diameter is refused too. The datum mode and
    // estimate flag are already set by then, so a false result can leave a changed article.
    if (!(V(0) >= 0.001)) return false;
    // Replaces the plain name set by ImportFastener. Blind holes keep that name.
    Article->SetName(Format("Отверстие %s", Src->imj.c_str()));
    b.NewHole(V(0), 16, hdmThrough)->RotateX(Pi);
    return true;
  }
  case 9: {
    Article->SetDatumMode(fdmFace);
    Article->SetForEstimate(Src->imj.rfind("Отв.", 0) != 0);
    if (!(V(0) >= 0.001)) return false;
    b.NewHole(V(0), V(1), hdmBlind)->RotateX(Pi);
    return true;
  }
  case 2: {
    Article->SetDatumMode(fdmFaceButt);
    if (!(V(0) >= 0.001)) return false;
    b.NewHole(V(0), 16, hdmThrough)->RotateY(Pi / 2);
    // The pilot hole into the butt of the second panel, beyond the first
    // panel's 16 mm; none without a diameter.
    if (V(2) > 1e-10) {
      TFastenerHole* pilot = b.NewHole(V(2), V(1), hdmBlind);
      pilot->RotateY(Pi / 2);
      pilot->SetPositionX(16);
    }
    return true;
  }
  case 4: {
    Article->SetDatumMode(fdmFaceEdge);
    if (!(V(0) >= 0.001)) return false;
    // Half of the dowel goes into each panel: a length of 30 gives two holes 15 deep, turned in
    // opposite directions about Y.
    TFastenerHole* first = b.NewHole(V(0), V(1) / 2);
    first->RotateY(Pi / 2);
    // Both holes must get the same shift, or the two halves of the dowel would no longer lie on
    // one axis.
    if (!FLDWMode) first->SetPositionZ(-8);
    TFastenerHole* second = b.NewHole(V(0), V(1) / 2);
    second->RotateY(-Pi / 2);
    if (!FLDWMode) second->SetPositionZ(-8);
    return true;
  }
  case 5: {
    Article->SetDatumMode(fdmFaceButt);
    if (!(V(0) >= 0.001)) return false;
    b.NewHole(V(0), V(1), hdmAutomatic)->RotateY(Pi / 2);
    TExtrusionBody* head = b.NewProfileBody(0.5);
    head->RotateY(-Pi / 2);
    TExtrusionBody* slot = b.NewProfileBody(0.1);
    slot->RotateY(-Pi / 2);
    auto headContour = std::make_unique<T2DElemList>();
    auto slotContour = std::make_unique<T2DElemList>();
    headContour->Add(std::make_unique<T2DCircle>(0.7 * V(0)));
    // The hexagon's corners lie at 65 percent of the head radius. For a diameter of 4 the head
    // radius is 2.8 and the corners are at 1.82.
    const double r = 0.7 * V(0) * 0.65;
    for (int k = 0; k < 6; ++k) {
      const double a1 = k * Pi / 3, a2 = (k + 1) * Pi / 3;
      T2DLine line(T2DPoint{r * std::cos(a1), r * std::sin(a1)}, T2DPoint{r * std::cos(a2), r * std::sin(a2)});
      // Each side goes into both contours as a separate copy: in the head it bounds the recess
      // inside the circle, in the slot body it is the outline itself.
      headContour->AddCopy(line);
      slotContour->AddCopy(line);
    }
    head->SetContour(std::move(headContour));
    slot->SetContour(std::move(slotContour));
    return true;
  }
  case 6: {
    Article->SetDatumMode(fdmFaceButt);
    if (!(V(0) >= 0.001)) return false;
    b.NewHole(V(0), V(1), hdmAutomatic)->RotateY(Pi / 2);
    TExtrusionBody* head = b.NewProfileBody(0.1);
    head->RotateY(-Pi / 2);
    auto contour = std::make_unique<T2DElemList>();
    // The head is a thin disc whose radius is twice the nail's diameter: 2 gives a radius of 4.
    contour->Add(std::make_unique<T2DCircle>(2 * V(0)));
    head->SetContour(std::move(contour));
    return true;
  }
  case 7: {
    Article->SetDatumMode(fdmFaceFace);
    if (!(V(0) >= 0.001)) return false;
    TFastenerHole* bolt = b.NewHole(V(0), V(1), hdmBlind);
    bolt->RotateY(Pi / 2);
    // Bolt and dowel holes share the offset -V(3), so they stay in line across the joint. Change
    // both together.
    bolt->SetPositionY(-V(3));
    TFastenerHole* cam = b.NewHole(V(2), V(4), hdmBlind);
    // The cam hole sits at x = V(1), a distance equal to the depth of the bolt hole.
    cam->SetPositionX(V(1));
    cam->RotateX(Pi / 2);
    TFastenerHole* dowel = b.NewHole(V(5), V(6), hdmBlind);
    dowel->RotateY(-Pi / 2);
    dowel->SetPositionY(-V(3));
    return true;
  }
  case 11: {
    Article->SetDatumMode(fdmFaceFace);
    if (!(V(0) >= 0.001)) return false;
    TFastenerHole* first = b.NewHole(V(0), V(1), hdmBlind);
    first->RotateY(Pi / 2);
    first->SetPositionY(-V(2));
    TFastenerHole* second = b.NewHole(V(4), V(3), hdmBlind);
    second->RotateY(-Pi / 2);
    // V(5) is the distance between the two holes along Y: with V(2) = 9 and V(5) = 32 they lie at
    // -9 and 23.
    second->SetPositionY(V(5) - V(2));
    return true;
  }
  case 3: {
    Article->SetDatumMode(fdmFaceFace);
    if (!(V(0) >= 0.001)) return false;
    TFastenerHole* hole = b.NewHole(V(0), V(1));
    hole->RotateY(-Pi / 2);
    hole->SetPositionY(V(2));
    // The pin's diameter serves as both radius and thickness of the visible body, so the half disc
    // is wider than the hole.
    const double r = V(0);
    TExtrusionBody* body = b.NewProfileBody(r);
    body->RotateY(Pi / 2);
    auto contour = std::make_unique<T2DElemList>();
    contour->Add(std::make_unique<T2DLine>(T2DPoint{-r, 0}, T2DPoint{r, 0}));
    // The half circle is made of two quarter arcs about the origin, and the line before them
    // closes the outline.
    contour->Add(std::make_unique<T2DArc>(T2DPoint{r, 0}, T2DPoint{0, r}, T2DPoint{0, 0}, true));
    contour->Add(std::make_unique<T2DArc>(T2DPoint{0, r}, T2DPoint{-r, 0}, T2DPoint{0, 0}, true));
    body->SetContour(std::move(contour));
    return true;
  }
  case 13: {
    Article->SetDatumMode(fdmFaceEdge);
    // The dowel holes are optional for this kind: without a diameter the other two holes are still
    // made and the result is true.
    if (V(0) > 1e-10) {
      TFastenerHole* first = b.NewHole(V(0), V(1) / 2);
      first->RotateY(Pi / 2);
      first->SetPositionZ(-V(3));
      TFastenerHole* second = b.NewHole(V(0), V(1) / 2);
      second->RotateY(-Pi / 2);
      second->SetPositionZ(-V(3));
    }
    TFastenerHole* right = b.NewHole(V(2), V(4));
    right->RotateX(Pi);
    // The two holes lie symmetrically about the joint: V(1) = 64 puts them at 32 and -32.
    right->SetPositionX(V(1) / 2);
    TFastenerHole* left = b.NewHole(V(2), V(4));
    left->RotateX(Pi);
    left->SetPositionX(-V(1) / 2);
    return true;
  }
  case 10: {
    Article->SetDatumMode(fdmFaceFace);
    // The limits are in radians, about 50 to 90 degrees.
    Article->SetLAngleRange(TRanged{0.8726646304130554, 1.5707963267948966});
    if (!(V(0) >= 0.001)) return false;
    // Copying all twelve values first makes a short record throw before any hole has been created.
    double v[12];
    for (int32_t i = 0; i < 12; ++i)
      v[i] = V(i);
    TFastenerHole* cup = b.NewHole(v[0], v[6]);
    cup->RotateY(-Pi / 2);
    cup->SetPositionY(v[3]);
    // The cup and the pair beside it belong to the door, so they join the rotation list. The holes
    // made from v[9] and v[10] stay out of it.
    b.Turned(cup);
    if (v[1] > 1e-10)
      for (double z : {v[1] / 2, -v[1] / 2}) {
        TFastenerHole* hole = b.NewHole(v[7], v[8]);
        hole->RotateY(-Pi / 2);
        hole->SetPositionY(v[3] + v[2]);
        hole->SetPositionZ(z);
        b.Turned(hole);
      }
    // Without v[11] the pair is centred: a spacing of 32 gives -16 and 16. With v[11] it is
    // measured from the centre hole: a spacing of 37 and v[11] = 20 give -20 and 17.
    double w = v[4] / 2;
    if (v[11] > 1e-10) {
      TFastenerHole* centre = b.NewHole(v[9], v[10]);
      centre->RotateX(Pi / 2);
      centre->SetPositionX(v[5]);
      w = v[11];
    }
    if (v[4] > 1e-10)
      for (double z : {-w, v[4] - w}) {
        TFastenerHole* hole = b.NewHole(v[9], v[10]);
        hole->RotateX(Pi / 2);
        hole->SetPositionX(v[5]);
        hole->SetPositionZ(z);
      }
    return true;
  }
  case 1: {
    Article->SetDatumMode(fdmFaceFace);
    // In radians, about 5 to 90 degrees.
    Article->SetLAngleRange(TRanged{0.0872664600610733, 1.5707963267948966});
    if (!(V(0) >= 0.001)) return false;
    TFastenerHole* h1 = b.NewHole(V(1), V(2));
    h1->SetPositionX(V(0));
    h1->RotateX(Pi / 2);
    // w gathers the largest hole diameter of both plates. PlateContour takes it as half the width,
    // so a plate is twice as wide as its largest hole.
    double w = V(1);
    TFastenerHole* h2 = b.NewHole(V(4), V(5));
    h2->RotateY(-Pi / 2);
    h2->SetPositionY(V(3));
    b.Turned(h2);
    w = std::max(w, V(4));
    // The second hole of each plate is made when its position is above zero, and its diameter then
    // counts towards w.
    if (V(6) > 1e-10) {
      TFastenerHole* h3 = b.NewHole(V(7), V(8));
      h3->SetPositionX(V(6));
      h3->RotateX(Pi / 2);
      w = std::max(w, V(7));
    }
    if (V(9) > 1e-10) {
      TFastenerHole* h4 = b.NewHole(V(10), V(11));
      h4->RotateY(-Pi / 2);
      h4->SetPositionY(V(9));
      b.Turned(h4);
      w = std::max(w, V(10));
    }
    // The plates come last because their width depends on all the holes made before. The second
    // one joins the rotation list like the holes of its panel.
    TExtrusionBody* plate1 = b.NewProfileBody(2.0);
    plate1->RotateX(-Pi / 2);
    plate1->SetContour(PlateContour(w, V(0), V(1), V(6), V(7)));
    TExtrusionBody* plate2 = b.NewProfileBody(2.0);
    plate2->RotateZ(Pi / 2);
    plate2->RotateY(Pi / 2);
    plate2->SetContour(PlateContour(w, V(3), V(4), V(9), V(10)));
    b.Turned(plate2);
    return true;
  }
  default: return false;
  }
}

// A failure reported by the writer gives false and a text in FLastError. Exceptions, such as
// ERangeError from a short record, are not caught in this method.
bool TFastenerImporter::ImportFastener(const TParamKrepej* Src, const std::string& DestFile) {
  FLastError.clear();
  const TFastenerFileWriter writer = CurrentWriter();
  if (!writer) {
    FLastError = TranslateStr("Запись файлов моделей крепежа недоступна");
    return false;
  }
  bool made = false;
  // The maker refers to locals of this call, so the writer must have finished with it by the time
  // it returns.
  const TFastenerModelMaker make = [&](TDesigner3D* ds) -> std::unique_ptr<TFurnArticle> {
    ds->UIDGen()->IncCounter(200);
    std::unique_ptr<TFurnArticle> article = TFurnArticle::Create(ds);
    // These properties are set before the conversion because ConvertFastener may replace the name,
    // as it does for through holes.
    article->SetName(Src->imj);
    article->SetCode(Src->kod);
    article->SetAuthor("Мастер конвертирования крепежа");
    article->SetEnterprise("Велтарис");
    if (!ConvertFastener(article.get(), Src, ds->Model())) return nullptr;
    // Reached after a successful conversion, so the message below can tell a file that was not
    // written from a fastener that gave no model.
    made = true;
    return article;
  };
  const bool written = writer(make, DestFile);
  if (!written)
    FLastError = made ? TranslateFmt("Файл \"%s\" не записан", {DestFile})
                      : TranslateFmt("Крепёж \"%s\" не преобразуется в модель", {Src->imj});
  return written;
}

} // namespace orv
