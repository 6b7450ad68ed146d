/*
 * Turns a band material into the data stored in a band and builds the cross-sections of the
 * grooves it may call for. ConvertButt() copies the material's values, takes the edging profile
 * from a fragment, lets MakeCutProfile() draw the groove, places both on the panel's face and
 * stores the groove in the band. Groove parameters and fragments come from the settings' document
 * and from files or, when a snapshot is passed, from that snapshot alone, so it has to be filled
 * beforehand. MakeRoundingContour() works apart from this and rounds a corner of an existing
 * contour.
 */
#include "contour/RevetSide2DAction.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "base/FurnOptions.h"
#include "base/OrvParams.h"
#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "geometry/FragmentReader.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

constexpr double PointTolerance = 0.001;

// An axis-aligned rectangle from two opposite corners, counter-clockwise
// from its lower-left corner.
void AddAlignedRectangle(T2DElemList& list, const T2DPoint& a, const T2DPoint& b) {
  list.AddRectangle(Min2D(a, b), Max2D(a, b));
}

void MirrorX(T2DElemList& list) {
  list.Transform(Create2DScaleMatrix(-1, 1));
}

// The fragment file through the registered reader; false when it cannot be
// read.
bool ReadFragment(const std::string& fileName, T2DElemList& out, bool mainLinesOnly) {
  // Reading goes into a local list, so a failed read leaves the caller's list untouched and a
  // successful one adds to it.
  T2DElemList read;
  if (!ReadFragmentFile(fileName, read, mainLinesOnly)) return false;
  out.AddList(read, true);
  return true;
}

// The fragment from the snapshot, or from its file without one.
bool TakeFragment(const std::string& fileName, bool mainLinesOnly, const TCutEdgeSnapshot* snapshot, T2DElemList& out) {
  if (!snapshot) return ReadFragment(fileName, out, mainLinesOnly);
  const T2DElemList* elements = snapshot->FindFragment(fileName, mainLinesOnly);
  // What the snapshot lacks counts as unreadable; the file is not tried instead.
  if (!elements) return false;
  out.AddList(*elements, true);
  return true;
}

// The settings' groove document read again from its file; nil without
// settings. A file that cannot be read leaves the document empty.
TCutEdgeDocument* ReopenedCutEdgeDoc() {
  TOvParams* params = OvParams();
  if (!params) return nullptr;
  TCutEdgeDocument& doc = params->CutEdgeDoc();
  if (doc.FileName().empty()) return &doc;
  try {
    doc.ReOpen();
  } catch (const EStreamError&) {
  } catch (const EXmlError&) {
  } catch (const EConvertError&) {
  }
  return &doc;
}

// The unit direction of travel of an arc at a point of its circle.
T2DPoint ArcTangent(const T2DArc& arc, const T2DPoint& p) {
  T2DPoint r = p - arc.Center;
  Normalize2D(r);
  return arc.ArcDir ? T2DPoint{-r.y, r.x} : T2DPoint{r.y, -r.x};
}

// The unit normal from the line of `from` towards `to`: to the end of `to`,
// or to its start when the end lies on the line. False when both lie on it.
bool NormalTowards(const T2DLine& from, const T2DLine& to, T2DPoint& normal) {
  const T2DPoint dir = from.Pos2 - from.Pos1;
  for (const T2DPoint& p : {to.Pos2, to.Pos1}) {
    // A point on the line has no direction away from it to normalise, so the other end is tried.
    // For a line along the x axis and a second one from (0, 0) to (0, 5), the normal is (0, 1).
    if (DistanceToLine2D(p, from.Pos1, dir) < PointTolerance) continue;
    normal = p - ProjectPointOnLine2D(p, from.Pos1, dir);
    Normalize2D(normal);
    return true;
  }
  return false;
}

// Cuts the line back to the point: its end moves there when its direction
// goes along d, else its start.
void CutBack(T2DLine& line, const T2DPoint& point, const T2DPoint& d) {
  if (DotProduct2D(line.Pos2 - line.Pos1, d) >= 0)
    line.Pos2 = point;
  else
    line.Pos1 = point;
}

} // namespace

// ---------------------------------------------------------------------------
// TCutEdgeSnapshot

void TCutEdgeSnapshot::AddCut(TCutEdgeDocument& doc, const std::string& name) {
  if (name.empty() || FCuts.count(name)) return;
  if (const TCutParams* params = doc.Cuts().Find(name)) AddCutParams(*params);
}

void TCutEdgeSnapshot::AddCutParams(const TCutParams& params) {
  if (FCuts.count(params.FName)) return;
  // The snapshot keeps a clone, so the groove document can be read again or changed without
  // affecting it. The first entry under a name stays.
  FCuts.emplace(params.FName, params.CloneAs());
  if (params.FCutType == ctFreeForm && !params.FFragment.empty()) AddFragment(params.FFragment);
}

void TCutEdgeSnapshot::AddFragment(const std::string& fileName) {
  if (fileName.empty() || FFragments.count(fileName)) return;
  auto fragment = std::make_unique<TFragment>();
  // Both readings are kept, as an edging profile uses all lines and a free-form groove only the
  // main ones. A failed read is stored too, so the file is not tried again, and FindFragment()
  // answers nil for it.
  fragment->Read = ReadFragment(fileName, fragment->All, false) && ReadFragment(fileName, fragment->Main, true);
  FFragments.emplace(fileName, std::move(fragment));
}

void TCutEdgeSnapshot::AddButtMaterial(IButtMaterial* material, TCutEdgeDocument& doc) {
  if (!material) return;
  AddFragment(material->GetEdging());
  AddCut(doc, material->GetCutName());
}

void TCutEdgeSnapshot::Clear() {
  FCuts.clear();
  FFragments.clear();
}

const TCutParams* TCutEdgeSnapshot::FindCut(const std::string& name) const {
  auto it = FCuts.find(name);
  return it == FCuts.end() ? nullptr : it->second.get();
}

const T2DElemList* TCutEdgeSnapshot::FindFragment(const std::string& fileName, bool mainLinesOnly) const {
  auto it = FFragments.find(fileName);
  if (it == FFragments.end() || !it->second->Read) return nullptr;
  return mainLinesOnly ? &it->second->Main : &it->second->All;
}

// ---------------------------------------------------------------------------
// TRevetSide2DAction

void TRevetSide2DAction::ConvertButt(TFurnButt& AButt, IButtMaterial* Src, TFurnPanel* Panel,
                                     const TCutEdgeSnapshot* snapshot) {
  if (!Src) return;
  AButt.SetMaterial(Src->Name());
  AButt.SetThickness(Src->GetThickness());
  AButt.SetSign(Src->GetSign());
  AButt.SetWidth(Src->GetWidth());
  AButt.SetOverhung(Src->GetOverhung());
  AButt.SetAllowance(Src->GetAllowance());
  AButt.SetClipPanel(Src->GetClipPanel() == bcmClip);

  // The old profile and groove go first, so a material without them, or with ones that cannot be
  // found, leaves the band with none.
  AButt.SetProfile(nullptr);
  AButt.ClearCut();

  const std::string edging = Src->GetEdging();
  if (!edging.empty()) {
    auto profile = std::make_unique<T2DElemList>();
    if (TakeFragment(edging, false, snapshot, *profile) && profile->Count() > 0) AButt.SetProfile(std::move(profile));
  }

  AButt.SetButtType(Src->GetIsTape() ? fbtTape : fbtSheet);

  // The groove is kept as a cut's stored form; it is written once it is
  // placed.
  std::unique_ptr<TFurnCut> groove;
  const std::string cutName = Src->GetCutName();
  if (!cutName.empty()) {
    const TCutParams* params = nullptr;
    if (snapshot) {
      params = snapshot->FindCut(cutName);
    } else if (TCutEdgeDocument* doc = ReopenedCutEdgeDoc()) {
      params = doc->Cuts().Find(cutName);
    }
    if (params) {
      groove = TFurnCut::CreateTemp(nullptr);
      groove->SetName(params->FName);
      groove->SetSign(params->FSign);
      MakeCutProfile(*params, Panel, 0, *groove->Contour(), snapshot);
    }
  }

  if (Panel) {
    T2DElemList* profile = AButt.Profile();
    T2DElemList* contour = groove ? groove->Contour() : nullptr;
    double dx;
    // Profile and groove lie on opposite sides of the face, so just one of them is mirrored before
    // both move to it. With LowZ 0 and HighZ 16, a groove from x 0 to 5 on the front face is
    // mirrored to -5..0 and ends up at 11..16.
    if (AButt.FrontFace()) {
      if (contour) MirrorX(*contour);
      dx = Panel->HighZ();
    } else {
      if (profile) MirrorX(*profile);
      dx = Panel->LowZ();
    }
    if (profile) profile->Move(T2DPoint{dx, 0});
    if (contour) contour->Move(T2DPoint{dx, 0});
  }

  if (groove) {
    TXBSDoc doc;
    TXBSNode* node = doc.NodeNew("FurnCut");
    groove->SaveToXBS(node);
    AButt.Cut().SetXBS(*node);
  }
}

bool TRevetSide2DAction::MakeCutProfile(const TCutParams& Params, const TFurnPanel* Panel, double Offset,
                                        T2DElemList& Profile, const TCutEdgeSnapshot* snapshot) {
  const double W = Params.FWidth, D = Params.FDepth, O1 = Params.FOffset, O2 = Params.FOffset2;
  const double A = Params.FAngle * std::numbers::pi / 180;
  const double T = Panel ? Panel->HighZ() - Panel->LowZ() : 0;
  switch (Params.FCutType) {
  case ctNone: break;
  case ctQuarter: AddAlignedRectangle(Profile, {-Offset, 0}, {W, D}); break;
  // An offset of 5, a width of 4 and a depth of 8 give x from 5 to 9 and y from 0 to 8.
  case ctRectangle: AddAlignedRectangle(Profile, {O1, D}, {O1 + W, 0}); break;
  case ctButtEnd: AddAlignedRectangle(Profile, {D, O1 + W}, {-Offset, O1}); break;
  // The three flat faces differ only in where the two legs come from: panel depth and angle, a
  // given length and angle, or two given lengths. At 45 degrees and a depth of 16, both legs are
  // 16.
  case ctFlatFaceA: MakeFlatFaceProfile(Profile, std::tan(A) * T, T, Offset); break;
  case ctFlatFaceLA: MakeFlatFaceProfile(Profile, std::tan(A) * O1, O1, Offset); break;
  case ctFlatFaceLL: MakeFlatFaceProfile(Profile, O2, O1, Offset); break;
  case ctRounding: MakeRoundingProfile(Profile, Params.FRadius, Offset, Panel ? Panel->Thickness() : 0); break;
  case ctFreeForm:
    if (!Params.FFragment.empty()) {
      T2DElemList section;
      if (TakeFragment(Params.FFragment, true, snapshot, section)) {
        MirrorX(section);
        Profile.AddList(section, true);
      }
    }
    break;
  }
  // Tells whether the list holds anything at all, so it says something about this groove only if
  // the list was passed in empty.
  return Profile.Count() > 0;
}

// Draws a triangle with its sloping side from (0, L1) to (L2, 0), widened by Offset beyond both
// legs. The short connecting lines are left out when the offset is close to zero, as they would
// have no length.
void TRevetSide2DAction::MakeFlatFaceProfile(T2DElemList& Profile, double L2, double L1, double Offset) {
  const double O = Offset;
  Profile.AddLine(-O, -O, -O, L1);
  if (O > PointTolerance) Profile.AddLine(-O, L1, 0, L1);
  Profile.AddLine(0, L1, L2, 0);
  if (O > PointTolerance) Profile.AddLine(L2, 0, L2, -O);
  Profile.AddLine(L2, -O, -O, -O);
}

void TRevetSide2DAction::MakeRoundingProfile(T2DElemList& Profile, double Radius, double Offset, double Thickness) {
  const double R = Radius, O = Offset, T = Thickness;
  // When the panel is thinner than the radius, the arc stops at the panel's thickness and its
  // width follows from the circle. With R 10 and T 4, w is sqrt(80 - 16) = 8 and h is 4, and both
  // (8, 0) and (0, 4) lie 10 from the centre (8, 10).
  const double w = T + PointTolerance >= R ? R : std::sqrt(2 * R * T - T * T);
  const double h = T <= R ? T : R;
  Profile.AddLine(-O, -O, w, -O);
  if (O > PointTolerance) Profile.AddLine(w, -O, w, 0);
  Profile.AddArc(T2DPoint{w, 0}, T2DPoint{0, h}, T2DPoint{w, R}, false);
  if (O > PointTolerance) Profile.AddLine(0, h, -O, h);
  Profile.AddLine(-O, h, -O, -O);
}

// Finds the arc's centre where the two lines, each shifted by Rad towards the other, cross. For
// lines from (0, 0) to (10, 0) and to (0, 10) with Rad 2, the centre is (2, 2), the arc runs from
// (2, 0) to (0, 2), and both lines then start at those points.
bool TRevetSide2DAction::MakeRoundingContour(T2DElemList& Contour, const T2DPoint& Pos, double Rad) {
  T2DLine* lines[2] = {nullptr, nullptr};
  int found = 0;
  for (T2DElement* e : Contour) {
    if (!e || !e->IsLine()) continue;
    T2DLine& line = e->AsLine();
    if (Distance2D(line.Pos1, Pos) < PointTolerance || Distance2D(line.Pos2, Pos) < PointTolerance) {
      lines[found++] = &line;
      if (found == 2) break;
    }
  }
  if (found < 2) return false;
  T2DLine& L1 = *lines[0];
  T2DLine& L2 = *lines[1];

  T2DPoint U, V;
  if (!NormalTowards(L1, L2, U) || !NormalTowards(L2, L1, V)) return false;

  T2DPoint d1 = L1.Pos2 - L1.Pos1, d2 = L2.Pos2 - L2.Pos1;
  T2DPoint n1 = d1, n2 = d2;
  Normalize2D(n1);
  Normalize2D(n2);
  // Lines that are almost parallel have no usable crossing. Unit vectors are compared, so the
  // tolerance does not depend on the lines' lengths.
  if (std::fabs(CrossProduct2D(n1, n2)) <= PointTolerance) return false;
  const T2DPoint p1 = L1.Pos1 + U * Rad, p2 = L2.Pos1 + V * Rad;
  T2DPoint center;
  if (!LinesIntersection2D(p1, p1 + d1, p2, p2 + d2, center)) return false;

  const T2DPoint start = ProjectPointOnLine2D(center, L1.Pos1, d1);
  const T2DPoint end = ProjectPointOnLine2D(center, L2.Pos1, d2);
  T2DArc* arc = Contour.AddArc(start, end, center, false);
  // A rounding takes the shorter way between the tangent points, so an arc of more than half a
  // circle is turned round.
  if (arc->ArcAngle() > std::numbers::pi) arc->InvertDir();

  // A tangent point beyond its line means that the radius is too large. With lines of length 10 at
  // a right angle and Rad 20, the point falls 10 past the end. The test comes before the lines are
  // shortened.
  if (DistanceToSegment2D(start, L1.Pos1, L1.Pos2) > PointTolerance ||
      DistanceToSegment2D(end, L2.Pos1, L2.Pos2) > PointTolerance)
    return false;

  // The arc's direction at each tangent point tells which end of the line is at the corner. It is
  // reversed for the second line, since the arc runs towards the corner at its start and away from
  // it at its end.
  CutBack(L1, start, ArcTangent(*arc, start));
  CutBack(L2, end, Negate2D(ArcTangent(*arc, end)));
  // A line used up completely by the rounding also counts as failure, as with Rad 10 on those same
  // lines.
  return L1.ObjLength() > PointTolerance && L2.ObjLength() > PointTolerance;
}

void TRevetSide2DAction::MirrorAndMoveProfile(T2DElemList&, bool, double) {}

} // namespace orv
