/*
 * Describes the editable properties of 3D objects as constant descriptors made of a caption, a
 * class test, a read, a write and, where needed, a factory for the property instance. The
 * framework asks Support whether a property fits an object, creates an instance through Create,
 * and then reads and writes each object through the descriptor's functions. Many writes end with
 * Build or FullBuild, because setting the value alone does not refresh the geometry. The size of
 * the model-limits box goes through one replaceable pair of functions shared by its four
 * properties. Registration adds the 3D descriptors in list order and then those of the contour
 * elements.
 */
#include "view3d/PropertyClasses3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/FormatArgs.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnPanelBent.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/GeomObjects3D.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Lists.h"
#include "view3d/Plane3DObjects.h"
#include "view3d/PropertyClasses2D.h"

namespace orv {

namespace {

// The size of the model-limits box of hardware articles.
double GetLimitsValue(TObject3D* obj, TModelLimitsValue what) {
  // The default read: an object that is not a TModelLimits gives 0 instead of an exception, so a
  // caller cannot tell it from a real size of 0.
  const auto* limits = dynamic_cast<const TModelLimits*>(obj);
  if (!limits) return 0;
  switch (what) {
  case mlvWidth: return limits->Width();
  case mlvHeight: return limits->Height();
  case mlvDepth: return limits->Depth();
  case mlvGridSize: return limits->GridSize();
  }
  return 0;
}
// The default write only stores the size and silently skips other objects; the rebuild is left to
// SetLimits, which calls FullBuild after any installed writer.
void SetLimitsValue(TObject3D* obj, TModelLimitsValue what, double value) {
  auto* limits = dynamic_cast<TModelLimits*>(obj);
  if (!limits) return;
  switch (what) {
  case mlvWidth: limits->SetWidth(value); break;
  case mlvHeight: limits->SetHeight(value); break;
  case mlvDepth: limits->SetDepth(value); break;
  case mlvGridSize: limits->SetGridSize(value); break;
  }
}
// Holds the one pair of functions that the limits properties read through. As a local static it is
// created on first use, so it does not depend on the initialisation order of other units. It is
// returned by reference because SetModelLimitsAccess replaces its content.
TModelLimitsAccess& LimitsAccess() {
  static TModelLimitsAccess access{GetLimitsValue, SetLimitsValue};
  return access;
}

// ---- Class tests ----

template <class T> bool Is(const TObject3D& o) {
  return dynamic_cast<const T*>(&o) != nullptr;
}
// Compares the class descriptor itself, so descendants are refused. For example, a TAxis3D passes
// Is<TLine3D> but not Exactly<TLine3D>, and therefore gets no line end or line length property.
template <class T> bool Exactly(const TObject3D& o) {
  return o.ClassType() == &T::ClassInfo;
}
// Compares by class name and not by descriptor; a descendant registered under another name does
// not match.
bool ExactlyModelLimits(const TObject3D& o) {
  return std::strcmp(o.ClassType()->ClassName(), "TModelLimits") == 0;
}
// The object as the class a property needs; EInvalidCast otherwise.
template <class T> T& To(TObject3D& o) {
  T* t = dynamic_cast<T*>(&o);
  if (!t) throw EInvalidCast();
  return *t;
}

using TSupportFn = bool (*)(TObject3D&);
using TGetFn = TPropValue (*)(TObject3D&);
using TSetFn = void (*)(TObject3D&, const TPropValue&);
using TCreateFn = std::unique_ptr<TCustomObjectProperty> (*)(TObjectPropertyClass);

// One property class: caption, class test, read, write and the instance it
// creates. A class without a write (nil) keeps the framework's abstract one.
class TPropClass3D : public TObjectPropertyClassInfo {
public:
  TPropClass3D(const char* className, const TObjectPropertyClassInfo* parent, const char* caption, TSupportFn support,
               TGetFn get = nullptr, TSetFn set = nullptr, TCreateFn create = nullptr)
      : TObjectPropertyClassInfo(className, parent), FCaption(caption), FSupport(support), FGet(get), FSet(set),
        FCreate(create) {}

  // Uses the class's own factory, else that of the nearest ancestor that has one, else the
  // framework's. The factory receives this and not the ancestor, so the instance reports the class
  // it was asked for: kColor has no factory, takes CreateRecursive from its parent kRecursive, and
  // still creates a colour property. The walk ends at the first ancestor that is not a
  // TPropClass3D.
  std::unique_ptr<TCustomObjectProperty> Create() const override {
    if (FCreate) return FCreate(this);
    const TPropClass3D* p = dynamic_cast<const TPropClass3D*>(ClassParent());
    for (; p; p = dynamic_cast<const TPropClass3D*>(p->ClassParent()))
      if (p->FCreate) return p->FCreate(this);
    return TObjectPropertyClassInfo::Create();
  }
  // Translates on each call, since the descriptors are constructed during static initialisation.
  // The group classes have no caption and return an empty name.
  std::string GetName() const override { return FCaption ? TranslateStr(FCaption) : std::string(); }
  // An object of another family, such as a contour element, makes As return null and is refused
  // before FSupport is called, so the class tests can take a reference.
  bool Support(TPropObjectRef obj) const override {
    TObject3D* o = obj.As<TObject3D>();
    return o && FSupport(*o);
  }
  TPropValue GetValue(TPropObjectRef obj) const override {
    if (!FGet) return TObjectPropertyClassInfo::GetValue(obj);
    return FGet(obj.Cast<TObject3D>());
  }
  void SetValue(TPropObjectRef obj, const TPropValue& value) const override {
    if (!FSet) return TObjectPropertyClassInfo::SetValue(obj, value);
    FSet(obj.Cast<TObject3D>(), value);
  }

private:
  const char* FCaption;
  TSupportFn FSupport;
  TGetFn FGet;
  TSetFn FSet;
  TCreateFn FCreate;
};

// ---- Instances with their own flags or writes ----

class TFlaggedProperty : public TCustomObjectProperty {
public:
  // The flags belong to the base class, so they are assigned in the body, after the base
  // constructor has run.
  TFlaggedProperty(TObjectPropertyClass cls, bool canUndo, bool readOnly) : TCustomObjectProperty(cls) {
    FCanUndo = canUndo;
    FReadOnly = readOnly;
  }
};

// For properties whose writes are not recorded for undo, though they stay editable.
std::unique_ptr<TCustomObjectProperty> CreateNoUndo(TObjectPropertyClass cls) {
  return std::make_unique<TFlaggedProperty>(cls, false, false);
}
// The first flag leaves undo on, the second blocks editing. The descriptor may still have a write
// function, as panel thickness does.
std::unique_ptr<TCustomObjectProperty> CreateReadOnly(TObjectPropertyClass cls) {
  return std::make_unique<TFlaggedProperty>(cls, true, true);
}

// Length and width of panels: read-only while a panel is not a plain
// rectangle or carries edge bands.
class TPanelSizeProperty : public TCustomObjectProperty {
public:
  using TCustomObjectProperty::TCustomObjectProperty;

protected:
  // Computed from the present selection on each call, so it follows changes to the contour or the
  // edge bands. One unsuitable panel locks the value for the whole selection. Objects that are not
  // panels are skipped, and with no objection the instance's own flag decides.
  bool GetReadOnly() const override {
    for (int32_t i = 0; i < Count(); ++i) {
      const TFurnPanel* panel = Objects(i).As<TFurnPanel>();
      if (!panel) continue;
      if (!panel->IsContourRectangle() || panel->Butts()->Count() > 0) return true;
    }
    return FReadOnly;
  }
};

std::unique_ptr<TCustomObjectProperty> CreatePanelSize(TObjectPropertyClass cls) {
  return std::make_unique<TPanelSizeProperty>(cls);
}

// Depth first: each object, then its own contents.
void AddSupportedContents(TCustomObjectProperty& prop, const T3DObjectList& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    // An object that does not support the property is still searched when it is a list, so
    // supported objects deeper inside are found.
    TObject3D* o = list.Objects(i);
    if (prop.ClassType()->Support(o)) prop.Add(o);
    if (const auto* sub = dynamic_cast<const T3DObjectList*>(o)) AddSupportedContents(prop, *sub);
  }
}

// Extends a write to the contents of the selected blocks if the user agrees. It is created for the
// colour property, which is what the question's text speaks of.
class TRecursiveProperty : public TCustomObjectProperty {
public:
  using TCustomObjectProperty::TCustomObjectProperty;

protected:
  void DoSetValue(const TPropValue& value) override {
    // The lists are collected before anything is added, because AddSupportedContents adds to this
    // same property and would change Count during the loop.
    std::vector<const T3DObjectList*> lists;
    for (int32_t i = 0; i < Count(); ++i)
      if (const T3DObjectList* l = Objects(i).As<T3DObjectList>()) lists.push_back(l);
    // The question appears once per write, and only when the selection holds at least one list. If
    // the answer is no, just the selected objects themselves are changed.
    if (!lists.empty() &&
        TDialogs::MsgDlgYesNoCheck(TranslateStr("Установить цвет объектам внутри блоков (сборок)?"), mtConfirmation)) {
      for (auto it = lists.rbegin(); it != lists.rend(); ++it)
        AddSupportedContents(*this, **it);
    }
    // Runs after the contents were added, so the base write reaches them together with the
    // original selection.
    TCustomObjectProperty::DoSetValue(value);
  }
};

std::unique_ptr<TCustomObjectProperty> CreateRecursive(TObjectPropertyClass cls) {
  return std::make_unique<TRecursiveProperty>(cls);
}

// ---- Shared pieces of the reads and writes ----

double ToDbl(const TPropValue& v) {
  return PropToFloat(v);
}

void SetLineCoord(TObject3D& o, bool finish, int axis, double value) {
  TLine3D& line = To<TLine3D>(o);
  // Works on a copy, since the getters give constant references: one coordinate changes, then the
  // whole point is written back.
  TVector3d p = finish ? line.Pos2() : line.Pos1();
  (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
  if (finish)
    line.SetPos2(p);
  else
    line.SetPos1(p);
  // SetPos1 and SetPos2 only store the point; Build makes the edges again from the new ends.
  line.Build();
}

double Coord(const TVector3d& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Axis 0, 1 and 2 stand for X, Y and Z. A plain line reports its first point instead of its
// placement, so that it pairs with the end coordinates read from Pos2. A TAxis3D is not exactly a
// TLine3D and reports its Position like other objects.
template <int Axis> TPropValue GetPosition(TObject3D& o) {
  if (Exactly<TLine3D>(o)) return Coord(To<TLine3D>(o).Pos1(), Axis);
  return Coord(o.Position(), Axis);
}
template <int Axis> void SetPosition(TObject3D& o, const TPropValue& v) {
  const double value = ToDbl(v);
  // A plain line moves only its first point, so its length and direction change while Pos2 stays.
  // It returns here, and SetLineCoord does the rebuild.
  if (Exactly<TLine3D>(o)) return SetLineCoord(o, false, Axis, value);
  if (Axis == 0) o.SetPositionX(value);
  if (Axis == 1) o.SetPositionY(value);
  if (Axis == 2) o.SetPositionZ(value);
  // Tells the object about the new placement once the coordinate is set; no rebuild is requested
  // here.
  o.NotifyChanges();
}
template <int Axis> TPropValue GetFinish(TObject3D& o) {
  return Coord(To<TLine3D>(o).Pos2(), Axis);
}
template <int Axis> void SetFinish(TObject3D& o, const TPropValue& v) {
  SetLineCoord(o, true, Axis, ToDbl(v));
}

// The panel's box along and across its texture.
TPropValue GetPanelLength(TObject3D& o) {
  TFurnPanel& p = To<TFurnPanel>(o);
  const TVector3d size = p.GSize();
  return p.TextureOrientation() == ftoHorizontal ? size.x : size.y;
}
TPropValue GetPanelWidth(TObject3D& o) {
  TFurnPanel& p = To<TFurnPanel>(o);
  const TVector3d size = p.GSize();
  return p.TextureOrientation() == ftoHorizontal ? size.y : size.x;
}
void SetPanelLength(TObject3D& o, const TPropValue& v) {
  TFurnPanel& p = To<TFurnPanel>(o);
  const double value = ToDbl(v);
  // A size of practically zero would flatten the contour, so it is ignored. The test looks at the
  // magnitude only, so a negative value is passed on with its sign.
  if (std::fabs(value) <= 1e-10) return;
  if (p.TextureOrientation() == ftoHorizontal)
    p.SetContourWidth(value);
  else
    p.SetContourHeight(value);
}
void SetPanelWidth(TObject3D& o, const TPropValue& v) {
  TFurnPanel& p = To<TFurnPanel>(o);
  const double value = ToDbl(v);
  if (std::fabs(value) <= 1e-10) return;
  // A material with a width of its own limits the panel across the texture: with a material 300
  // wide, 350 is refused and the panel stays as it was, while 250 is accepted. A material width
  // below 0.001 means no limit.
  if (p.MaterialWidth() >= 0.001 && p.MaterialWidth() < std::fabs(value)) return;
  if (p.TextureOrientation() == ftoHorizontal)
    p.SetContourHeight(value);
  else
    p.SetContourWidth(value);
}

// Name and position number: the value is a pattern over the current text.
void SetName(TObject3D& o, const TPropValue& v) {
  const std::string pattern = PropToStr(v);
  // An empty pattern leaves the name unchanged, so an object cannot lose its name through this
  // property.
  if (pattern.empty()) return;
  // Each object's own name is the argument, so one pattern written over a selection can extend
  // different names and need not make them all equal.
  o.SetName(FormatArgs(pattern, {o.Name()}));
}
// Works like SetName, but an empty pattern is not skipped here.
void SetArtPos(TObject3D& o, const TPropValue& v) {
  o.SetArtPos(FormatArgs(PropToStr(v), {o.ArtPos()}));
}

void SetVisible(TObject3D& o, const TPropValue& v) {
  // The active layer ignores the write, so the layer being worked in cannot be hidden. The check
  // needs the document, so a layer without one is changed freely.
  if (Is<TLayer3D>(o) && o.DS() && o.DS()->ActiveRoot() == &o) return;
  o.SetVisible(PropToBool(v));
  o.UpdateScene();
  // For the model-limits box the change of visibility also needs its geometry built again.
  if (ExactlyModelLimits(o)) o.FullBuild();
}

std::string GabaritText(TObject3D& o) {
  TVector3d mn, mx;
  // The box is taken in global coordinates, so a rotated object shows its extent along the global
  // axes and not its own size.
  o.GetGlobalGabarits(mn, mx);
  // Numbers follow the document's format when the object belongs to one, else %g. With %g a box
  // from (0, 0, 0) to (600, 400, 16.5) reads "600 x 400 x 16.5".
  auto fmt = [&](double x) { return o.DS() ? o.DS()->FloatToStr(x) : FormatArgs("%g", {x}); };
  return fmt(mx.x - mn.x) + " x " + fmt(mx.y - mn.y) + " x " + fmt(mx.z - mn.z);
}

// Moves the object to the layer with the given name. The layers searched are the siblings of the
// object's present owner, that is, the direct contents of the owner's owner. If either level is
// absent or no layer has the name, nothing changes.
void SetLayer(TObject3D& o, const TPropValue& v) {
  const std::string name = PropToStr(v);
  T3DObjectList* owner = o.Owner();
  if (!owner) return;
  T3DObjectList* layers = owner->Owner();
  if (!layers) return;
  // The matching layers are gathered first and the object is moved afterwards, so the search does
  // not run over lists that are being changed. If several layers share the name, the object passes
  // through them in order and ends in the last one.
  std::vector<TLayer3D*> found;
  for (int32_t i = 0; i < layers->Count(); ++i)
    if (auto* layer = dynamic_cast<TLayer3D*>(layers->Objects(i)); layer && layer->Name() == name)
      found.push_back(layer);
  for (TLayer3D* layer : found) {
    if (o.Owner() == layer) continue;
    // Must come before SetOwner: it converts the placement from the old owner to the new one, and
    // after SetOwner o.Owner() would no longer give the old one.
    o.ReTransform(o.Owner(), layer);
    o.SetOwner(layer);
  }
}

void SetExtrusionLength(TObject3D& o, const TPropValue& v) {
  TExtrusionBody& body = To<TExtrusionBody>(o);
  // The user edits the real height, which can differ from the stored thickness, so the difference
  // is applied and not the value itself. With thickness 100, real height 90 and a new value of
  // 120, d is 30 and the thickness becomes 130.
  const double d = ToDbl(v) - body.CalcRealHeight();
  // The sign of the thickness gives the side of the extrusion and must be kept. For a thickness of
  // -100 and d of 30 the result is -130, so the body still grows by 30, and the clip planes move
  // by -30 to follow the moving end.
  if (body.Thickness() >= 0) {
    body.SetThickness(body.Thickness() + d);
    body.TransformClipPlanes(d);
  } else {
    body.SetThickness(body.Thickness() - d);
    body.TransformClipPlanes(-d);
  }
  body.FullBuild();
}

// Stores the material name on any solid body; for panels it first takes width and thickness from
// the material base. When there is no base or the name is not in it, the dimensions stay and only
// the name changes.
void SetMaterial(TObject3D& o, const TPropValue& v) {
  const std::string value = PropToStr(v);
  TSolidBody& body = To<TSolidBody>(o);
  if (Is<TFurnPanel>(o) || Is<TObsoleteBentPanel>(o)) {
    TIntf<IMebrinerialBase> base;
    GetMebrinerialBase(base);
    TIntf<IMebrinerial> mat;
    if (base) mat = base->GetMebrinerialByName(value);
    if (mat) {
      if (auto* panel = dynamic_cast<TFurnPanel*>(&o)) {
        panel->SetMaterialWidth(mat->GetWidth());
        // This is how a panel's thickness changes through the properties, since the thickness
        // property itself is read-only.
        panel->SetThickness(mat->GetThickness());
      } else if (auto* bent = dynamic_cast<TObsoleteBentPanel*>(&o)) {
        // The old name must be read before SetMaterialName below replaces it. Only layers that had
        // the body's old material get the new one; layers given a different material keep theirs.
        const std::string current = body.MaterialName();
        for (const auto& layer : *bent->BentMaterials())
          if (layer->Material() == current) layer->SetMaterial(mat->Name());
      }
    }
  }
  // Comes after the dimensions are set, so that Build uses the new thickness and name together.
  body.SetMaterialName(value);
  body.Build();
}

// ---- Lights ----
TLightSource& Light(TObject3D& o) {
  return To<TLightSource>(o);
}

template <TModelLimitsValue What> TPropValue GetLimits(TObject3D& o) {
  return LimitsAccess().Get(&o, What);
}
// The installed function only receives the value; the rebuild is done here, so a replacement
// writer need not do it.
template <TModelLimitsValue What> void SetLimits(TObject3D& o, const TPropValue& v) {
  LimitsAccess().Set(&o, What, ToDbl(v));
  o.FullBuild();
}

bool IsObject(TObject3D&) {
  return true;
}
// The model-limits box has no editable position.
bool IsPositioned(TObject3D& o) {
  return !ExactlyModelLimits(o);
}
bool IsLine(TObject3D& o) {
  return Exactly<TLine3D>(o);
}
bool IsPanel(TObject3D& o) {
  return Is<TFurnPanel>(o);
}
// Tests for a bending contour and not for the Bent flag. The property that switches the flag must
// stay available while the flag is off.
bool IsBentPanel(TObject3D& o) {
  return Is<TFurnPanel>(o) && static_cast<TFurnPanel&>(o).BentContour() != nullptr;
}
bool IsHole(TObject3D& o) {
  return Is<TFastenerHole>(o);
}
// Both functions must be present, because the four limits properties call them without a further
// check.
bool IsLimits(TObject3D& o) {
  return ExactlyModelLimits(o) && LimitsAccess().Get && LimitsAccess().Set;
}
bool IsPyramid(TObject3D& o) {
  return Is<TPyramid3D>(o);
}
bool IsLight(TObject3D& o) {
  return Is<TLightSource>(o);
}
// The cone properties depend on the light's present style, so they become available or unavailable
// when the projector property is switched. The type test comes first and makes the static_cast
// valid.
bool IsSpot(TObject3D& o) {
  return Is<TLightSource>(o) && static_cast<TLightSource&>(o).LightStyle() == lsSpot;
}

// ---- The classes ----

const TPropClass3D kRecursive{
    "TObj3DRecursiveProperty", &CustomObjectPropertyClass, nullptr, IsObject, nullptr, nullptr, CreateRecursive};
// This and the next four are parents only: no caption, no read and no write. They group the
// concrete classes below and are not registered themselves.
const TPropClass3D kPosition{"TObj3DPositionProperty", &CustomObjectPropertyClass, nullptr, IsPositioned};
const TPropClass3D kFastHole{"TFastHoleProperty", &CustomObjectPropertyClass, nullptr, IsHole};
const TPropClass3D kArtLimits{"TArtLimitsProp", &CustomObjectPropertyClass, nullptr, IsLimits};
const TPropClass3D kPyramid{"TPyramid3DProp", &CustomObjectPropertyClass, nullptr, IsPyramid};
const TPropClass3D kLight{"TLight3DProp", &CustomObjectPropertyClass, nullptr, IsLight};

const TPropClass3D kName{"TObj3DNameProperty",
                         &CustomObjectPropertyClass,
                         "Имя",
                         IsObject,
                         [](TObject3D& o) -> TPropValue { return o.Name(); },
                         SetName};
// Layers and lights are excluded by exact class, so a descendant of either would have a position
// number.
const TPropClass3D kArtPos{
    "TObj3DArtPosProperty",
    &CustomObjectPropertyClass,
    "Позиция",
    [](TObject3D& o) { return !ExactlyModelLimits(o) && !Exactly<TLayer3D>(o) && !Exactly<TLightSource>(o); },
    [](TObject3D& o) -> TPropValue { return o.ArtPos(); },
    SetArtPos};
const TPropClass3D kVisible{"TObj3DVisibleProperty",
                            &CustomObjectPropertyClass,
                            "Видимый",
                            IsObject,
                            [](TObject3D& o) -> TPropValue { return o.Visible(); },
                            SetVisible,
                            CreateNoUndo};
// The colour travels as a plain integer, and the cast back restores the TColor. The parent
// kRecursive supplies the instance that can reach into blocks.
const TPropClass3D kColor{"TObj3DColorProperty",
                          &kRecursive,
                          "Цвет",
                          IsObject,
                          [](TObject3D& o) -> TPropValue { return static_cast<int32_t>(o.Color()); },
                          [](TObject3D& o, const TPropValue& v) { o.SetColor(static_cast<TColor>(PropToInt(v))); }};
const TPropClass3D kMaterial{
    "TBody3DMaterialProperty",
    &CustomObjectPropertyClass,
    "Материал",
    [](TObject3D& o) {
      // Fasteners and their holes are excluded by exact class only, so solid descendants of these
      // classes still offer a material.
      return Is<TSolidBody>(o) && !Exactly<TFastener>(o) && !ExactlyModelLimits(o) && !Exactly<TFastenerHole>(o);
    },
    [](TObject3D& o) -> TPropValue { return MaterialCaption(To<TSolidBody>(o).MaterialName()); },
    SetMaterial,
    CreateNoUndo};
// Despite the class name, this is the size along the texture, captioned as length; the next one is
// the size across it. Both use the instance that locks itself for shaped or edged panels.
const TPropClass3D kPanelHeight{"TFurnPanelHeightProperty",
                                &CustomObjectPropertyClass,
                                "Длина",
                                IsPanel,
                                GetPanelLength,
                                SetPanelLength,
                                CreatePanelSize};
const TPropClass3D kPanelWidth{"TFurnPanelWidthProperty",
                               &CustomObjectPropertyClass,
                               "Ширина",
                               IsPanel,
                               GetPanelWidth,
                               SetPanelWidth,
                               CreatePanelSize};
// A write function exists, but the instance is read-only, because the thickness is taken from the
// material in SetMaterial.
const TPropClass3D kPanelThickness{"TFurnPanelThicknessProperty",
                                   &CustomObjectPropertyClass,
                                   "Толщина",
                                   IsPanel,
                                   [](TObject3D& o) -> TPropValue { return To<TFurnPanel>(o).Thickness(); },
                                   [](TObject3D& o, const TPropValue& v) { To<TFurnPanel>(o).SetThickness(ToDbl(v)); },
                                   CreateReadOnly};
const TPropClass3D kPosX{"TObj3DPositionXProperty", &kPosition, "X", IsPositioned, GetPosition<0>, SetPosition<0>};
const TPropClass3D kPosY{"TObj3DPositionYProperty", &kPosition, "Y", IsPositioned, GetPosition<1>, SetPosition<1>};
const TPropClass3D kPosZ{"TObj3DPositionZProperty", &kPosition, "Z", IsPositioned, GetPosition<2>, SetPosition<2>};
// The end coordinates exist only for plain lines. Together with the position properties, which
// give the start for such lines, they describe both points.
const TPropClass3D kFinX{"TObj3DLineFinishXProperty", &kPosition, "X конца", IsLine, GetFinish<0>, SetFinish<0>};
const TPropClass3D kFinY{"TObj3DLineFinishYProperty", &kPosition, "Y конца", IsLine, GetFinish<1>, SetFinish<1>};
const TPropClass3D kFinZ{"TObj3DLineFinishZProperty", &kPosition, "Z конца", IsLine, GetFinish<2>, SetFinish<2>};
const TPropClass3D kLineLength{"TObj3DLineLengthProperty",
                               &kPosition,
                               "Длина",
                               IsLine,
                               [](TObject3D& o) -> TPropValue {
                                 TLine3D& l = To<TLine3D>(o);
                                 return VectorLength(l.Pos2() - l.Pos1());
                               },
                               [](TObject3D& o, const TPropValue& v) {
                                 TLine3D& l = To<TLine3D>(o);
                                 const double value = ToDbl(v);
                                 // Written as a negated comparison so that NaN is ignored along
                                 // with lengths of 0.001 or less. A negative length passes.
                                 if (!(std::fabs(value) > 0.001)) return;
                                 TVector3d d = l.Pos2() - l.Pos1();
                                 const double len = VectorLength(d);
                                 // Makes d a unit vector. For coinciding points the division is
                                 // skipped and d stays zero, so Pos2 remains on Pos1, as there is
                                 // no direction to extend along.
                                 if (len > 0) d = d * (1.0 / len);
                                 // Pos1 stays fixed. From (10, 0, 0) to (40, 0, 0) with a new
                                 // length of 50, d is (1, 0, 0) and Pos2 becomes (60, 0, 0). A
                                 // length of -50 would put it at (-40, 0, 0).
                                 l.SetPos2(l.Pos1() + d * value);
                                 l.Build();
                               }};
// A text computed from the box, so it has no write function and its instance is read-only.
const TPropClass3D kGabarit{"TObj3DGabaritProperty",
                            &CustomObjectPropertyClass,
                            "Габариты",
                            IsObject,
                            [](TObject3D& o) -> TPropValue { return GabaritText(o); },
                            nullptr,
                            CreateReadOnly};
// Offered only to objects that lie directly in a layer; one inside a block has the block as owner
// and is refused.
const TPropClass3D kLayer{"TObj3DLayerProperty",
                          &CustomObjectPropertyClass,
                          "Слой",
                          [](TObject3D& o) { return o.Owner() && Is<TLayer3D>(*o.Owner()); },
                          [](TObject3D& o) -> TPropValue { return o.Owner() ? o.Owner()->Name() : std::string(); },
                          SetLayer};
// Reads the real height and not the stored thickness, in step with SetExtrusionLength, which turns
// a new height into a change of thickness.
const TPropClass3D kExtrusion{"TExtrusionThicknessProperty",
                              &CustomObjectPropertyClass,
                              "Длина",
                              [](TObject3D& o) { return Is<TExtrusionBody>(o); },
                              [](TObject3D& o) -> TPropValue { return To<TExtrusionBody>(o).CalcRealHeight(); },
                              SetExtrusionLength};
const TPropClass3D kCSG{
    "TCSGFunctionProperty",
    &CustomObjectPropertyClass,
    "Функция",
    [](TObject3D& o) { return Is<TCSGOperation>(o); },
    [](TObject3D& o) -> TPropValue { return static_cast<int32_t>(To<TCSGOperation>(o).CSGFunction()); },
    [](TObject3D& o, const TPropValue& v) {
      To<TCSGOperation>(o).SetCSGFunction(static_cast<TCSGFunction>(PropToInt(v)));
      // The function decides the shape of the result, so the operation must be computed again.
      o.FullBuild();
    }};
const TPropClass3D kBent{"TFurnPanelBentProperty",
                         &CustomObjectPropertyClass,
                         "Гнутая",
                         IsBentPanel,
                         [](TObject3D& o) -> TPropValue { return To<TFurnPanel>(o).Bent(); },
                         [](TObject3D& o, const TPropValue& v) {
                           To<TFurnPanel>(o).SetBent(PropToBool(v));
                           o.FullBuild();
                         }};
// Available even while the panel is not bent, as the test asks only for a bending contour; the
// side can thus be chosen before bending is switched on.
const TPropClass3D kBentDir{
    "TFurnPanelBentDirProperty",
    &CustomObjectPropertyClass,
    "Относительно траектории",
    IsBentPanel,
    [](TObject3D& o) -> TPropValue { return static_cast<int8_t>(To<TFurnPanel>(o).BentDirection()); },
    [](TObject3D& o, const TPropValue& v) {
      // Any value but 0 stands for the inner side.
      To<TFurnPanel>(o).SetBentDirection(PropToInt(v) == 0 ? fpfFront : fpfBack);
      o.FullBuild();
    }};
// The kind travels as its enumeration number in both directions. No rebuild is requested here.
const TPropClass3D kKind{
    "TFurnPanelKindProperty",
    &CustomObjectPropertyClass,
    "Тип",
    IsPanel,
    [](TObject3D& o) -> TPropValue { return static_cast<uint8_t>(To<TFurnPanel>(o).Kind()); },
    [](TObject3D& o, const TPropValue& v) { To<TFurnPanel>(o).SetKind(static_cast<TFurnPanelKind>(PropToInt(v))); }};
// Offered only when the material has no width of its own. With such a width the texture direction
// is tied to the strip, as SetPanelWidth limits the size across the texture.
const TPropClass3D kTexture{
    "TFurnPanelTextureProperty",
    &CustomObjectPropertyClass,
    "Текстура",
    [](TObject3D& o) { return Is<TFurnPanel>(o) && To<TFurnPanel>(o).MaterialWidth() < 0.001; },
    [](TObject3D& o) -> TPropValue { return static_cast<uint8_t>(To<TFurnPanel>(o).TextureOrientation()); },
    [](TObject3D& o, const TPropValue& v) {
      To<TFurnPanel>(o).SetTextureOrientation(static_cast<TFurnTextureOrientation>(PropToInt(v)));
      // The orientation affects how the panel is built; it also swaps what the length and width
      // properties read.
      o.FullBuild();
    }};
// The assembly type travels as its enumeration number, and no rebuild is requested here; the same
// holds for the fastener type below.
const TPropClass3D kAnimType{
    "TFalvisAnimTypeProperty",
    &CustomObjectPropertyClass,
    "Тип сборки (фалвис)",
    [](TObject3D& o) { return Is<TAnimBlock3D>(o); },
    [](TObject3D& o) -> TPropValue { return static_cast<int32_t>(To<TAnimBlock3D>(o).AnimType()); },
    [](TObject3D& o, const TPropValue& v) {
      To<TAnimBlock3D>(o).SetAnimType(static_cast<TFalvisAnimType>(PropToInt(v)));
    }};
const TPropClass3D kFastType{
    "TFalvisFastTypeProperty",
    &CustomObjectPropertyClass,
    "Тип (для Фалвиса)",
    [](TObject3D& o) { return Is<TFastener>(o); },
    [](TObject3D& o) -> TPropValue { return static_cast<uint8_t>(To<TFastener>(o).FalvisType()); },
    [](TObject3D& o, const TPropValue& v) {
      To<TFastener>(o).SetFalvisType(static_cast<TFalvisFastType>(PropToInt(v)));
    }};
const TPropClass3D kSphere{"TSphere3DRadProp",
                           &CustomObjectPropertyClass,
                           "Радиус",
                           [](TObject3D& o) { return Is<TSphere3D>(o); },
                           [](TObject3D& o) -> TPropValue { return To<TSphere3D>(o).Radius(); },
                           [](TObject3D& o, const TPropValue& v) {
                             // The radius is passed on without a range check here, unlike the hole
                             // sizes below.
                             To<TSphere3D>(o).SetRadius(ToDbl(v));
                             o.FullBuild();
                           }};
const TPropClass3D kHoleDiameter{"TFastHoleDiameterProperty",
                                 &kFastHole,
                                 "Диаметр",
                                 IsHole,
                                 [](TObject3D& o) -> TPropValue { return To<TFastenerHole>(o).Hole().Diameter(); },
                                 [](TObject3D& o, const TPropValue& v) {
                                   const double value = ToDbl(v);
                                   // Zero, negative and NaN values are ignored, since a hole needs
                                   // a real diameter; the depth below follows the same rule.
                                   if (!(value > 0.001)) return;
                                   To<TFastenerHole>(o).Hole().SetDiameter(value);
                                   o.FullBuild();
                                 }};
const TPropClass3D kHoleDepth{"TFastHoleDepthProperty",
                              &kFastHole,
                              "Глубина",
                              IsHole,
                              [](TObject3D& o) -> TPropValue { return To<TFastenerHole>(o).Hole().Depth(); },
                              [](TObject3D& o, const TPropValue& v) {
                                const double value = ToDbl(v);
                                if (!(value > 0.001)) return;
                                To<TFastenerHole>(o).Hole().SetDepth(value);
                                o.FullBuild();
                              }};
// Unlike diameter and depth, the drilling mode is set without a rebuild here.
const TPropClass3D kHoleDrillMode{
    "TFastHoleDrillModeProperty",
    &kFastHole,
    "Тип сверления",
    IsHole,
    [](TObject3D& o) -> TPropValue { return static_cast<int32_t>(To<TFastenerHole>(o).Hole().DrillMode()); },
    [](TObject3D& o, const TPropValue& v) {
      To<TFastenerHole>(o).Hole().SetDrillMode(static_cast<THoleDrillMode>(PropToInt(v)));
    }};
// The four limits properties differ only in the enumeration value given to the templates, so all
// go through the one pair of functions in LimitsAccess.
const TPropClass3D kLimitsWidth{"TArtLimitsWidth", &kArtLimits,         "Ширина",
                                IsLimits,          GetLimits<mlvWidth>, SetLimits<mlvWidth>};
const TPropClass3D kLimitsHeight{"TArtLimitsHeight", &kArtLimits,          "Высота",
                                 IsLimits,           GetLimits<mlvHeight>, SetLimits<mlvHeight>};
const TPropClass3D kLimitsDepth{"TArtLimitsDepth", &kArtLimits,         "Глубина",
                                IsLimits,          GetLimits<mlvDepth>, SetLimits<mlvDepth>};
const TPropClass3D kLimitsGrid{"TArtLimitsGridStep",   &kArtLimits,           "Шаг сетки", IsLimits,
                               GetLimits<mlvGridSize>, SetLimits<mlvGridSize>};
// The captions are shifted against the field names: Width is shown as length, Height as width, and
// Depth as height. The same values must be used when a caption is matched to code.
const TPropClass3D kPyrWidth{"TPyramid3DWidthProp",
                             &kPyramid,
                             "Длина",
                             IsPyramid,
                             [](TObject3D& o) -> TPropValue { return To<TPyramid3D>(o).Width(); },
                             [](TObject3D& o, const TPropValue& v) {
                               To<TPyramid3D>(o).SetWidth(ToDbl(v));
                               o.FullBuild();
                             }};
const TPropClass3D kPyrHeight{"TPyramid3DHeightProp",
                              &kPyramid,
                              "Ширина",
                              IsPyramid,
                              [](TObject3D& o) -> TPropValue { return To<TPyramid3D>(o).Height(); },
                              [](TObject3D& o, const TPropValue& v) {
                                To<TPyramid3D>(o).SetHeight(ToDbl(v));
                                o.FullBuild();
                              }};
const TPropClass3D kPyrDepth{"TPyramid3DDepthProp",
                             &kPyramid,
                             "Высота",
                             IsPyramid,
                             [](TObject3D& o) -> TPropValue { return To<TPyramid3D>(o).Depth(); },
                             [](TObject3D& o, const TPropValue& v) {
                               To<TPyramid3D>(o).SetDepth(ToDbl(v));
                               o.FullBuild();
                             }};
const TPropClass3D kBright{
    "TLight3DBrightProp",
    &kLight,
    "Яркость",
    IsLight,
    [](TObject3D& o) -> TPropValue { return 100 - Light(o).Brightness() * 100 / 3; },
    [](TObject3D& o, const TPropValue& v) { Light(o).SetBrightness((100 - ToDbl(v)) * 3 / 100); }};
// The distance is passed through unchanged, without scaling or limits.
const TPropClass3D kDistance{"TLight3DDistanceProp",
                             &kLight,
                             "Расстояние",
                             IsLight,
                             [](TObject3D& o) -> TPropValue { return Light(o).LightDistance(); },
                             [](TObject3D& o, const TPropValue& v) { Light(o).SetLightDistance(ToDbl(v)); }};
// A style other than lsSpot reads as false, and writing false sets lsOmni. Switching it on makes
// the two cone properties below available.
const TPropClass3D kProjector{
    "TLight3DProjectorProp",
    &kLight,
    "Прожектор",
    IsLight,
    [](TObject3D& o) -> TPropValue { return Light(o).LightStyle() == lsSpot; },
    [](TObject3D& o, const TPropValue& v) { Light(o).SetLightStyle(PropToBool(v) ? lsSpot : lsOmni); }};
// The angle is held between 0 and 90: 120 is stored as 90 and -5 as 0.
const TPropClass3D kConeSize{
    "TLight3DConeSizeProp",
    &kLight,
    "Размер конуса",
    IsSpot,
    [](TObject3D& o) -> TPropValue { return Light(o).SpotCutOff(); },
    [](TObject3D& o, const TPropValue& v) { Light(o).SetSpotCutOff(std::clamp(ToDbl(v), 0.0, 90.0)); }};
// Shown in percent and stored as a fraction held between 0 and 1: 35 is stored as 0.35, and 150 as
// 1.
const TPropClass3D kConeAttenuation{
    "TLight3DConeAttenuationProp",
    &kLight,
    "Ослабление в конусе",
    IsSpot,
    [](TObject3D& o) -> TPropValue { return Light(o).SpotAttenuation() * 100; },
    [](TObject3D& o, const TPropValue& v) { Light(o).SetSpotAttenuation(std::clamp(ToDbl(v) / 100, 0.0, 1.0)); }};
const TPropClass3D kShadow{"TLight3DShadowProp",
                           &kLight,
                           "Тени",
                           IsLight,
                           [](TObject3D& o) -> TPropValue { return Light(o).ShadowEnabled; },
                           [](TObject3D& o, const TPropValue& v) { Light(o).ShadowEnabled = PropToBool(v); }};
// A two-way choice shown as a flag: true selects the shadow map, false ray tracing.
const TPropClass3D kShadowMap{
    "TLight3DShadowMapProp",
    &kLight,
    "Карта тени",
    IsLight,
    [](TObject3D& o) -> TPropValue { return Light(o).ShadowType == stShadowMap; },
    [](TObject3D& o, const TPropValue& v) { Light(o).ShadowType = PropToBool(v) ? stShadowMap : stRayTrace; }};
// Shown in percent and stored as a fraction, so 25 is stored as 0.25; unlike the cone attenuation,
// it is not limited here.
const TPropClass3D kShadowSoft{"TLight3DShadowSoftProp",
                               &kLight,
                               "Мягкость тени",
                               IsLight,
                               [](TObject3D& o) -> TPropValue { return Light(o).Softness * 100; },
                               [](TObject3D& o, const TPropValue& v) { Light(o).Softness = ToDbl(v) * 0.01; }};

} // namespace

// The descriptors are local to this unit, so other units reach them through these references,
// typed as the framework's base class. The first group names the unregistered parents, the second
// the concrete classes.
const TObjectPropertyClassInfo& Obj3DRecursivePropertyClass = kRecursive;
const TObjectPropertyClassInfo& Obj3DPositionPropertyClass = kPosition;
const TObjectPropertyClassInfo& FastHolePropertyClass = kFastHole;
const TObjectPropertyClassInfo& ArtLimitsPropClass = kArtLimits;
const TObjectPropertyClassInfo& Pyramid3DPropClass = kPyramid;
const TObjectPropertyClassInfo& Light3DPropClass = kLight;

const TObjectPropertyClassInfo& Obj3DNamePropertyClass = kName;
const TObjectPropertyClassInfo& Obj3DArtPosPropertyClass = kArtPos;
const TObjectPropertyClassInfo& Obj3DVisiblePropertyClass = kVisible;
const TObjectPropertyClassInfo& Obj3DColorPropertyClass = kColor;
const TObjectPropertyClassInfo& Body3DMaterialPropertyClass = kMaterial;
const TObjectPropertyClassInfo& FurnPanelHeightPropertyClass = kPanelHeight;
const TObjectPropertyClassInfo& FurnPanelWidthPropertyClass = kPanelWidth;
const TObjectPropertyClassInfo& FurnPanelThicknessPropertyClass = kPanelThickness;
const TObjectPropertyClassInfo& Obj3DPositionXPropertyClass = kPosX;
const TObjectPropertyClassInfo& Obj3DPositionYPropertyClass = kPosY;
const TObjectPropertyClassInfo& Obj3DPositionZPropertyClass = kPosZ;
const TObjectPropertyClassInfo& Obj3DLineFinishXPropertyClass = kFinX;
const TObjectPropertyClassInfo& Obj3DLineFinishYPropertyClass = kFinY;
const TObjectPropertyClassInfo& Obj3DLineFinishZPropertyClass = kFinZ;
const TObjectPropertyClassInfo& Obj3DLineLengthPropertyClass = kLineLength;
const TObjectPropertyClassInfo& Obj3DGabaritPropertyClass = kGabarit;
const TObjectPropertyClassInfo& Obj3DLayerPropertyClass = kLayer;
const TObjectPropertyClassInfo& ExtrusionThicknessPropertyClass = kExtrusion;
const TObjectPropertyClassInfo& CSGFunctionPropertyClass = kCSG;
const TObjectPropertyClassInfo& FurnPanelBentPropertyClass = kBent;
const TObjectPropertyClassInfo& FurnPanelBentDirPropertyClass = kBentDir;
const TObjectPropertyClassInfo& FurnPanelKindPropertyClass = kKind;
const TObjectPropertyClassInfo& FurnPanelTexturePropertyClass = kTexture;
const TObjectPropertyClassInfo& FalvisAnimTypePropertyClass = kAnimType;
const TObjectPropertyClassInfo& FalvisFastTypePropertyClass = kFastType;
const TObjectPropertyClassInfo& Sphere3DRadPropClass = kSphere;
const TObjectPropertyClassInfo& FastHoleDiameterPropertyClass = kHoleDiameter;
const TObjectPropertyClassInfo& FastHoleDepthPropertyClass = kHoleDepth;
const TObjectPropertyClassInfo& FastHoleDrillModePropertyClass = kHoleDrillMode;
const TObjectPropertyClassInfo& ArtLimitsWidthClass = kLimitsWidth;
const TObjectPropertyClassInfo& ArtLimitsHeightClass = kLimitsHeight;
const TObjectPropertyClassInfo& ArtLimitsDepthClass = kLimitsDepth;
const TObjectPropertyClassInfo& ArtLimitsGridStepClass = kLimitsGrid;
const TObjectPropertyClassInfo& Pyramid3DWidthPropClass = kPyrWidth;
const TObjectPropertyClassInfo& Pyramid3DHeightPropClass = kPyrHeight;
const TObjectPropertyClassInfo& Pyramid3DDepthPropClass = kPyrDepth;
const TObjectPropertyClassInfo& Light3DBrightPropClass = kBright;
const TObjectPropertyClassInfo& Light3DDistancePropClass = kDistance;
const TObjectPropertyClassInfo& Light3DProjectorPropClass = kProjector;
const TObjectPropertyClassInfo& Light3DConeSizePropClass = kConeSize;
const TObjectPropertyClassInfo& Light3DConeAttenuationPropClass = kConeAttenuation;
const TObjectPropertyClassInfo& Light3DShadowPropClass = kShadow;
const TObjectPropertyClassInfo& Light3DShadowMapPropClass = kShadowMap;
const TObjectPropertyClassInfo& Light3DShadowSoftPropClass = kShadowSoft;

// The order of this list is the order of registration. A new descriptor must be added here as well
// as defined above, or it is never registered.
const std::vector<TObjectPropertyClass>& PropertyClasses3D() {
  static const std::vector<TObjectPropertyClass> list{&kName,
                                                      &kArtPos,
                                                      &kVisible,
                                                      &kColor,
                                                      &kMaterial,
                                                      &kPanelHeight,
                                                      &kPanelWidth,
                                                      &kPanelThickness,
                                                      &kPosX,
                                                      &kPosY,
                                                      &kPosZ,
                                                      &kFinX,
                                                      &kFinY,
                                                      &kFinZ,
                                                      &kLineLength,
                                                      &kGabarit,
                                                      &kLayer,
                                                      &kExtrusion,
                                                      &kCSG,
                                                      &kBent,
                                                      &kBentDir,
                                                      &kKind,
                                                      &kTexture,
                                                      &kAnimType,
                                                      &kFastType,
                                                      &kSphere,
                                                      &kHoleDiameter,
                                                      &kHoleDepth,
                                                      &kHoleDrillMode,
                                                      &kLimitsWidth,
                                                      &kLimitsHeight,
                                                      &kLimitsDepth,
                                                      &kLimitsGrid,
                                                      &kPyrWidth,
                                                      &kPyrHeight,
                                                      &kPyrDepth,
                                                      &kBright,
                                                      &kDistance,
                                                      &kProjector,
                                                      &kConeSize,
                                                      &kConeAttenuation,
                                                      &kShadow,
                                                      &kShadowMap,
                                                      &kShadowSoft};
  return list;
}

void RegisterPropertyClasses3D(TRegisteredPropertiesList& list) {
  for (TObjectPropertyClass cls : PropertyClasses3D())
    list.RegisterProperty(cls);
  // The contour elements come last, so their properties follow all 3D ones in the list.
  RegisterContourElementProperties(list);
}

// Registers nothing itself: it only calls RegisteredObjProperties and drops the result.
void RegisterPropertyClasses3D() {
  RegisteredObjProperties();
}

void SetModelLimitsAccess(TModelLimitsAccess access) {
  // The pair is replaced as a whole: if either function is absent, both defaults come back, so a
  // foreign reader is never combined with the default writer. Passing an empty pair therefore
  // restores the defaults.
  if (!access.Get || !access.Set) access = TModelLimitsAccess{GetLimitsValue, SetLimitsValue};
  LimitsAccess() = std::move(access);
}

} // namespace orv
