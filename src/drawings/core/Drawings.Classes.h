// Calculations shared by the drawers, tables and specification items of
// drawing generation: the kinds of drilled holes, angles and mirror
// matrices, hole texts, letter numbering, name templates, and how a panel
// is turned and dimensioned in its drawing.
//
// Holes here are in the panel's drawing coordinates: z is the thickness
// axis, the front face lies on the +z side.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "drawings/core/Drawings.Classes.Rects.h"
#include "drawings/core/Drawings.Params.Groups.h"
#include "drawings/core/Drawings.Params.Xml.h"
#include "furniture/FurnPanelTypes.h"
#include "geometry/Geometry2D.h"
#include "geometry/Geometry3D.Types.h"

namespace orv {

class TDrilledHole;
class TDrillHoleList;
class TObject3D;
class TDrCutType;

using THoleTypeCheck = std::function<bool(const TDrilledHole& hole)>;
using TSizedBase = TByteSet<TSizedGroup>;

class THoleType {
public:
  static bool IsAnyHole(const TDrilledHole&) { return true; }
  // Drilled from the front face, from the back face, into an edge.
  static bool IsSkvoznFrontHole(const TDrilledHole& hole);
  static bool IsSkvoznBackHole(const TDrilledHole& hole);
  static bool IsSkvoznTorecHole(const TDrilledHole& hole);
  static bool IsSkvoznHole(const TDrilledHole& hole);
  // Blind holes of each face.
  static bool IsFrontHole(const TDrilledHole& hole);
  static bool IsBackHole(const TDrilledHole& hole);
  static bool IsTorecHole(const TDrilledHole& hole);
  static bool CompareHolesWithoutPos(const TDrilledHole& a, const TDrilledHole& b);
  static bool CompareHoles(const TDrilledHole& a, const TDrilledHole& b);
  // Appends the accepted holes of all to list (not emptied first).
  static void GetHolesType(const TDrillHoleList& all, TDrillHoleList& list, const THoleTypeCheck& check);
  // "лиц.", "обр.", "скв." or "торц." (translated); empty for other holes.
  static std::string GetHoleStringName(const TDrilledHole& hole);
};

// The article of the current drawing run, which the name templates read;
// the drawing maker sets it for each run.
struct TDrawingRunArticle {
  std::string OrderName; // the order
  std::string Name;      // the product
  std::string Code;      // the product's code
};
TDrawingRunArticle& DrawingRunArticle();

class TDrawingCalc {
public:
  // Into [0, 2π); within 0.001 of 2π is 0.
  static double AngleNormalize(double angle);
  // The direction of the hole in the panel plane.
  static double HoleAngle(const TDrilledHole& hole);
  // The axis an edge hole is drilled along; sNone for other holes.
  static TSortAxis TorecHoleAxis(const TDrilledHole& hole);
  static bool BlindHolesOnBothSides(const TDrillHoleList& holes);
  // At most one of front blind, back blind, through and edge blind holes.
  static bool GetHolesEqualsType(const TDrillHoleList& holes);
  // Whether the first view shows the panel mirrored.
  static bool NeedMirrorPanel(TFirstViewMirror mirrorType, const TDrillHoleList& holes,
                              const std::vector<const TDrCutType*>& cuts);
  static bool NeedExchangeGabs(TFurnTextureOrientation texture, double width, double height);
  // The text of a group of equal holes: count, shape, depth, name, face.
  static std::string GetHolesText(const TDrilledHole& hole, int32_t realCount, bool withName, bool withType);
  // The point farther along the axis (p1 only when strictly so), and the
  // nearer one.
  static Pnt MaxPnt(const Pnt& p1, const Pnt& p2, TSortAxis axis);
  static Pnt MinPnt(const Pnt& p1, const Pnt& p2, TSortAxis axis);
  // The turn by the normalised angle, then the mirror of the axis.
  static T2DMatrix GetMirror2DMatrixNorm(TSortAxis axis, double angle);
  // The mirror of the axis, then the turn by the angle as given.
  static T2DMatrix GetMirror2DMatrixObr(TSortAxis axis, double angle);
  // The mirror as a half turn about Y (sAxisX) or X (sAxisY), then the turn
  // about Z.
  static TMatrix4 GetMirror3DMatrix(TSortAxis axis, double angle);
  // Positions as points, directions as directions (not normalised).
  static void TransformHoles(const TMatrix4& matrix, TDrillHoleList& holes);
  // A whole number with at least three digits ("7" gives "007", "-5"
  // gives "-005"), any other text as it is.
  static std::string GetObjArtPosFormat(const TObject3D* obj);
  static std::string FormatArtPos(const std::string& artPos);
  // Replaces a contour by its offset; a negative distance offsets the
  // reversed contour.
  static void EkvidistContour(T2DElemList& list, double offs);
  // The first of the longest elements; nil for an empty contour.
  static T2DElement* GetMaxLengthElem(const T2DElemList& contour);
  static void DeleteInvalidsElemsInContour(T2DElemList& list);
  // 1 "А" .. 26 "Я", 27 "А1" ..; ERangeError below 1.
  static std::string GetSymbolAlfavit(int32_t value, bool upperCase = true);
  // "%Z" order, "%I" product, "%A" product code, "%P" position, "%N" name
  // (any case), made fit for a file name.
  static std::string FormatName(const std::string& format, const std::string& zakaz, const std::string& izdelie,
                                const std::string& artIzdelie, const std::string& artPos, const std::string& name);
  // The templates of the active settings over the run's article.
  static std::string FormatDrawingName(const std::string& artPos, const std::string& name);
  static std::string FormatAssemblyName(const std::string& artPos, const std::string& name);
  static std::string FormatSpecifName(const std::string& artPos, const std::string& name);
  static std::string FormatNameByFormat(const std::string& format, const std::string& artPos, const std::string& name);
};

// Orders holes along an axis.
class TSorterHoles {
public:
  explicit TSorterHoles(TSortAxis axis) : FSortAxis(axis) {}
  // −1, 0 or 1 by x (sAxisX) or y, values within 1e-10 equal.
  int Compare(const TDrilledHole& left, const TDrilledHole& right) const;
  // Ascending by the exact coordinate; equal ones keep their order.
  void Sort(std::vector<TDrilledHole*>& holes) const;

private:
  TSortAxis FSortAxis;
};

// The dominant axis of the panel's thickness direction: x 1, z 2, y 0.
int32_t PanelNormalKind(const TObject3D* panel);
// The corner the panel's dimensions start from (by the active settings).
TSizedBase PanelSizedBase(const TObject3D* panel);
TSizedBase SizedBaseFor(TBaseType base, int32_t normalKind);
// The unit axis (with its sign) of the dominant component.
TVector3d NearestAxis(const TVector3d& v);
// Each turn of the panel's drawing as (mirror axis, angle).
using TTransformProc = std::function<void(TSortAxis mirror, double angle)>;
// Turns the panel's drawing as it is seen; true when it is mirrored.
bool PanelDrawingOrientation(const TObject3D* panel, const TTransformProc& transform);

} // namespace orv
