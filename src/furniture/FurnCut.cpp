/*
 * Stores the cuts of a panel, turns them into solid bodies and applies those bodies to the panel's
 * geometry. A cut either extrudes its contour or sweeps it along a trajectory, and its mode says
 * whether the result is taken from the panel or joined to it. The panel's step gathers these
 * bodies together with the grooves and profiles of its edge bands, subtracts first and unites
 * afterwards, with bodies that do not overlap sharing one operation. A body that fails to build is
 * carried along without triangles and dropped just before the operation.
 */
#include "furniture/FurnCut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "geometry/Geometry2DIO.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Edges.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

template <class T> T Clamped(int32_t value, T last) {
  return value < 0 || value > static_cast<int32_t>(last) ? static_cast<T>(0) : static_cast<T>(value);
}

bool IsIdentity(const TMatrix4& m) {
  // The comparison is exact, so a matrix that differs from the identity only by rounding counts as
  // a transformation and is applied.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m.M[r][c] != IdentityMatrix.M[r][c]) return false;
  return true;
}

// The middle of a line or an arc and the direction of travel there.
bool MiddleAndDirection(const T2DElement& elem, T2DPoint& middle, T2DPoint& dir) {
  if (elem.IsLine()) {
    const T2DLine& line = elem.AsLine();
    middle = line.LineCenter();
    dir = line.Pos2 - line.Pos1;
  } else if (elem.IsArc()) {
    const T2DArc& arc = elem.AsArc();
    middle = arc.ArcCenter();
    const T2DPoint r = middle - arc.Center;
    // The direction is the radius turned by a quarter: left when ArcDir is set, right otherwise.
    // For a radius of (1, 0) that gives (0, 1) or (0, -1).
    dir = arc.ArcDir ? T2DPoint{-r.y, r.x} : T2DPoint{r.y, -r.x};
  } else {
    return false;
  }
  const double len = dir.Length();
  // An element with no usable length has no direction, and dividing by it would give meaningless
  // numbers. The output middle has been written by then, so callers must go by the result.
  if (len < 1e-10) return false;
  dir = dir / len;
  return true;
}

// The triangles and the edges of a body taken through m.
void TransformBody(TSolidBody& body, const TMatrix4& m) {
  body.Transform(m, true);
  // The edges are moved in a step of their own so that they stay on the triangles. EdgeList is
  // asked first, so Edges is called only for a body that has an edge list.
  if (T3DEdgeList* edges = body.EdgeList() ? body.Edges() : nullptr)
    for (int32_t i = 0; i < edges->Count(); ++i)
      edges->Edges(i)->Transform(m);
}

} // namespace

// ---------------------------------------------------------------------------
// TFurnCut

TFurnCut::TFurnCut(TFurnPanel* panel) : TFurnCut(panel, false) {}

TFurnCut::TFurnCut(TFurnPanel* panel, bool temp)
    : FTemp(temp), FContour(std::make_unique<T2DElemList>()), FTrajectory(std::make_unique<T2DElemList>()) {
  // A cut made for a panel enters itself in the panel's list, so its creator must not add it
  // again. A temporary cut does not keep the panel it was given and belongs to whoever holds it.
  if (!FTemp && panel) {
    FPanel = panel;
    panel->Cuts()->AddItem(this);
  }
}

std::unique_ptr<TFurnCut> TFurnCut::CreateTemp(TFurnPanel* panel) {
  return std::unique_ptr<TFurnCut>(new TFurnCut(panel, true));
}

TFurnCut::~TFurnCut() {
  // Mirrors the constructor: only a cut linked to a panel has an entry to take out, and the panel
  // must still have its list.
  if (!FTemp && FPanel && FPanel->Cuts()) FPanel->Cuts()->RemoveItem(this);
}

void TFurnCut::Assign(const TFurnCut& src) {
  if (&src == this) return;
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Cut");
  src.SaveToXBS(node);
  LoadFromXBS(node);
}

void TFurnCut::SaveToXBS(TXBSNode* node) const {
  node->WriteString("Name", FName);
  node->WriteString("Sign", FSign);
  node->WriteString("Material", FMaterial);
  node->WriteInteger("Mode", FCutMode);
  node->WriteInteger("Type", FCutType);
  node->WriteInteger("Elem", FIndexOfPanelElem);
  node->WriteFloat("Thick", FThickness);
  SaveContourToXBS(*node->NodeNew("Contour"), *FContour);
  SaveContourToXBS(*node->NodeNew("Trajectory"), *FTrajectory);
}

void TFurnCut::LoadFromXBS(const TXBSNode* node) {
  FName = node->ReadString("Name");
  FSign = node->ReadString("Sign");
  FMaterial = node->ReadString("Material");
  FCutMode = Clamped(node->ReadInteger("Mode", 0), fcmAdd);
  FCutType = Clamped(node->ReadInteger("Type", 0), fctExtrusion);
  FIndexOfPanelElem = node->ReadInteger("Elem", 0);
  // The thickness has always been written as "Thick"; files of writers
  // that used "Thickness" still read.
  FThickness = node->FindNode("Thick") ? node->ReadFloat("Thick", 0) : node->ReadFloat("Thickness", 0);
  // The lists are emptied before reading, so a record without a contour or trajectory node leaves
  // that list empty instead of keeping old elements.
  FContour->Clear();
  FTrajectory->Clear();
  if (const TXBSNode* n = node->FindNode("Contour")) LoadContourFromXBS(n, *FContour, true);
  if (const TXBSNode* n = node->FindNode("Trajectory")) LoadContourFromXBS(n, *FTrajectory, true);
}

void TFurnCut::SaveToXml(TXmlNode node) const {
  node.WriteString("Name", FName);
  node.WriteString("Sign", FSign);
  node.WriteString("Material", FMaterial);
  node.WriteInteger("Mode", FCutMode, 0);
  node.WriteInteger("Type", FCutType, 0);
  node.WriteInteger("Elem", FIndexOfPanelElem, 0);
  // Always written: no default makes it optional.
  node.WriteFloat("Thick", FThickness, std::numeric_limits<double>::quiet_NaN());
  SaveContourToXml(node.NodeNew("Contour"), *FContour);
  SaveContourToXml(node.NodeNew("Trajectory"), *FTrajectory);
}

void TFurnCut::LoadFromXml(const TXmlNode& node) {
  FName = node.ReadString("Name");
  FSign = node.ReadString("Sign");
  FMaterial = node.ReadString("Material");
  FCutMode = Clamped(node.ReadInteger("Mode", 0), fcmAdd);
  FCutType = Clamped(node.ReadInteger("Type", 0), fctExtrusion);
  FIndexOfPanelElem = node.ReadInteger("Elem", 0);
  // The presence of the key decides, not its value: a stored "Thick" of 0 stays 0 and does not
  // fall back to "Thickness".
  FThickness = node.NodeByName("Thick") ? node.ReadFloat("Thick", 0) : node.ReadFloat("Thickness", 0);
  FContour->Clear();
  FTrajectory->Clear();
  if (TXmlNode n = node.NodeByName("Contour")) LoadContourFromXml(n, *FContour, true);
  if (TXmlNode n = node.NodeByName("Trajectory")) LoadContourFromXml(n, *FTrajectory, true);
}

// Returns a body the caller owns, possibly without triangles. The call can change the cut itself:
// for fctPlankEnd it rewrites FTrajectory and FIndexOfPanelElem.
std::unique_ptr<TSolidBody> TFurnCut::CreateBody(TFurnPanel* panel) {
  TDesigner3D* ds = panel ? panel->DS() : nullptr;
  std::unique_ptr<TSolidBody> body;
  double shiftZ = 0;
  if (FCutType == fctExtrusion) {
    auto extrusion = TExtrusionBody::CreateTemp(ds);
    if (panel) extrusion->SetMaterial(panel->Material());
    auto contour = std::make_unique<T2DElemList>();
    contour->AddList(*FContour, true);
    extrusion->SetContour(std::move(contour));
    // Without a thickness of its own the contour goes through the panel
    // and a little beyond both faces.
    if (std::fabs(FThickness) >= 0.001) {
      extrusion->SetThickness(FThickness);
    } else if (panel) {
      // For a panel from LowZ 0 to HighZ 16 the thickness is 18 and the shift -1, which leaves 1
      // beyond each face. The Boolean operation then does not have to deal with faces lying in the
      // same plane.
      extrusion->SetThickness(panel->HighZ() - panel->LowZ() + 2);
      shiftZ = panel->LowZ() - 1;
    }
    body = std::move(extrusion);
  } else {
    auto trajectory = T2DTrajectoryBody::CreateTemp(ds);
    // An added piece is of the cut's own material, else of the panel's.
    if (FCutMode == fcmAdd && !FMaterial.empty() && ds)
      trajectory->SetMaterialName(FMaterial);
    else if (panel)
      trajectory->SetMaterial(panel->Material());
    // The path of this type is taken from the panel's contour. An index outside the contour leaves
    // the stored trajectory in use.
    if (FCutType == fctPlankEnd && panel) {
      const T2DElemList& contour = *panel->Contour();
      if (FIndexOfPanelElem >= 0 && FIndexOfPanelElem < contour.Count()) {
        FTrajectory->Clear();
        FTrajectory->AddCopy(*contour.Objects(FIndexOfPanelElem));
        T2DPoint middle, dir;
        if (MiddleAndDirection(*FTrajectory->First(), middle, dir)) {
          // The test point lies 0.001 to the left of the middle of the element. For a line running
          // along (1, 0) with its middle at (50, 0) it is (50, 0.001): inside the contour the
          // direction is kept, outside it is reversed. A failed test counts as outside.
          const T2DPoint test = middle + T2DPoint{-dir.y, dir.x} * 0.001;
          bool inside = false;
          try {
            inside = contour.IsPointInside(test);
          } catch (const std::exception&) {
            inside = false;
          }
          // The panel lies on the left of the path.
          if (!inside) FTrajectory->InvertDirection();
        }
      }
      // With the index at -1 a later call skips the lookup and sweeps along the trajectory as it
      // was left here, direction included.
      FIndexOfPanelElem = -1;
    }
    trajectory->Trajectory2D().AddList(*FTrajectory, true);
    trajectory->Contour2D().AddList(*FContour, true);
    body = std::move(trajectory);
  }
  try {
    body->Build();
  } catch (const std::exception&) {
    // A cut that cannot be built removes or adds nothing.
    body->ClearTriLists();
  }
  // The shift acts along the Z axis of the cut's own system, so it has to come before FMatrix;
  // after a rotation the same shift would point elsewhere.
  if (shiftZ != 0) TransformBody(*body, CreateTranslationMatrix(0, 0, shiftZ));
  if (!IsIdentity(FMatrix)) TransformBody(*body, FMatrix);
  return body;
}

// ---------------------------------------------------------------------------
// TFurnCutList

TFurnCutList::~TFurnCutList() {
  Clear();
}

TFurnCut* TFurnCutList::Cuts(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FList[static_cast<size_t>(index)];
}

TFurnCut* TFurnCutList::Add() {
  // The constructor has already entered the cut in the panel's list, so there is no push_back on
  // this path. Without a panel the cut is a temporary one, released from its unique_ptr and
  // entered by hand below.
  if (FPanel) return new TFurnCut(FPanel);
  TFurnCut* cut = TFurnCut::CreateTemp(nullptr).release();
  FList.push_back(cut);
  return cut;
}

void TFurnCutList::AddItem(TFurnCut* item) {
  // Null is ignored, but an item already present is entered a second time; Clear allows for that.
  if (item) FList.push_back(item);
}

void TFurnCutList::RemoveItem(const TFurnCut* item) {
  auto it = std::find(FList.begin(), FList.end(), item);
  // Takes out the first matching entry only and does not free the cut.
  if (it != FList.end()) FList.erase(it);
}

void TFurnCutList::Delete(int32_t index) {
  Cuts(index);
  FList.erase(FList.begin() + index);
}

void TFurnCutList::Clear() {
  // Cuts of the panel take themselves out of the list as they go; a cut
  // entered twice is freed once.
  while (!FList.empty()) {
    TFurnCut* cut = FList.back();
    // The entry goes before the cut is freed, so the destructor's RemoveItem finds nothing left to
    // erase. For the entries a, b, a the last a is skipped because another remains, then b and the
    // first a are freed.
    FList.pop_back();
    if (std::find(FList.begin(), FList.end(), cut) != FList.end()) continue;
    delete cut;
  }
}

void TFurnCutList::SaveToXBS(TXBSNode* node) const {
  for (const TFurnCut* cut : FList)
    cut->SaveToXBS(node->NodeNew("Cut"));
}

void TFurnCutList::LoadFromXBS(const TXBSNode* node) {
  Clear();
  // The list has been cleared already, so null means an empty list.
  if (!node) return;
  for (int32_t i = 0; i < node->Count(); ++i)
    Add()->LoadFromXBS(node->Nodes(i));
}

void TFurnCutList::SaveToXml(TXmlNode node) const {
  for (const TFurnCut* cut : FList)
    cut->SaveToXml(node.NodeNew("Cut"));
}

void TFurnCutList::LoadFromXml(const TXmlNode& node) {
  Clear();
  if (!node) return;
  for (int i = 0; i < node.NodeCount(); ++i)
    Add()->LoadFromXml(node.Nodes(i));
}

void TFurnCutList::Assign(const TFurnCutList& src) {
  if (&src == this) return;
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Cuts");
  src.SaveToXBS(node);
  LoadFromXBS(node);
}

// ---------------------------------------------------------------------------
// The panel's Boolean step

namespace {

// A body waiting for its operation, with its box computed once so that the overlap tests need not
// walk the triangles again.
struct TBatchBody {
  std::unique_ptr<TSolidBody> Body;
  TVector3d Min, Max;
};

// The box of the body's vertices as they are (panel coordinates); false
// without triangles.
bool VertexBox(const TSolidBody& body, TVector3d& mn, TVector3d& mx) {
  // The first vertex sets both corners, so no artificial starting box is needed. Without any
  // vertex mn and mx are left unset and must not be read.
  bool any = false;
  for (int32_t l = 0; l < body.TriListsCount(); ++l) {
    const TTriangleList* list = body.TriLists(l);
    for (int32_t i = 0; i < list->Count(); ++i) {
      const T3DTriangle* t = list->Triangles(i);
      for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3}) {
        if (!any) {
          mn = mx = *v;
          any = true;
        } else {
          mn = VectorMin(mn, *v);
          mx = VectorMax(mx, *v);
        }
      }
    }
  }
  return any;
}

// Applies the bodies to the panel in batches: the last remaining body
// starts a batch and, scanning from the end, every body whose box meets no
// box of the batch joins it; one operation per batch. Afterwards the kept
// triangle lists of the batch bodies and their edges go to the panel.
void ApplyInBatches(TFurnPanel& panel, TCSGFunction func, bool processEdges,
                    std::vector<std::unique_ptr<TSolidBody>>& bodies) {
  std::vector<TBatchBody> rest;
  for (auto& body : bodies) {
    TBatchBody item;
    // A body without triangles (a cut that could not be built) changes
    // nothing.
    if (!body || !VertexBox(*body, item.Min, item.Max)) continue;
    item.Body = std::move(body);
    rest.push_back(std::move(item));
  }
  // The bodies have been moved out or skipped, and the caller fills the same vector again for its
  // next step, so it must come back empty.
  bodies.clear();
  while (!rest.empty()) {
    std::vector<TBatchBody> batch;
    batch.push_back(std::move(rest.back()));
    rest.pop_back();
    // A candidate is tested against the whole batch, including bodies that joined a moment ago.
    // With A, B, C and D where only C and D overlap, D starts, C stays behind, B and A join, and C
    // gets a second batch. Walking downwards keeps the remaining indexes valid after an erase.
    for (size_t i = rest.size(); i-- > 0;) {
      const bool overlaps = std::any_of(batch.begin(), batch.end(), [&](const TBatchBody& b) {
        return GabaritsIntersect(b.Min, b.Max, rest[i].Min, rest[i].Max);
      });
      if (overlaps) continue;
      batch.push_back(std::move(rest[i]));
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    }
    TCSGOperator op;
    op.SetCSGFunction(func);
    op.SetProcessEdges(processEdges);
    // The batch bodies are already in panel coordinates, so both operands are taken as they stand.
    op.Operand1().SetTransformToGCS(false);
    op.Operand2().SetTransformToGCS(false);
    op.Operand1().AddObject(&panel);
    for (const TBatchBody& b : batch)
      op.Operand2().AddObject(b.Body.get());
    op.Apply();
    for (const TBatchBody& b : batch) {
      TSolidBody& body = *b.Body;
      // The loop relies on SetOwner taking the list out of the body: the next one then moves to
      // index l, so l advances only past empty lists. Those stay with the body and are freed with
      // it.
      for (int32_t l = 0; l < body.TriListsCount();) {
        TTriangleList* list = body.TriLists(l);
        if (list->Count() > 0)
          list->SetOwner(&panel);
        else
          ++l;
      }
      // The edges are cloned because the body and its own edges are destroyed at the end of this
      // round.
      if (const T3DEdgeList* edges = body.EdgeList())
        for (int32_t i = 0; i < edges->Count(); ++i)
          edges->Edges(i)->CloneInto(&panel);
    }
  }
}

} // namespace

// Everything that removes material runs before anything is added, so an added piece or a profile
// is not cut by a groove or a removing cut of the same panel.
void TFurnPanel::ApplyCutsAndProfiles() {
  if (FCuts->Count() == 0 && !FHasEdging) return;
  // Cuts of both modes count here, bands do not: 14 cuts still have their edges processed, 15 do
  // not. The choice holds for both steps.
  const bool processEdges = FCuts->Count() < 15;
  std::vector<std::unique_ptr<TSolidBody>> bodies;
  AddButtBodies(false, bodies);
  for (int32_t i = 0; i < FCuts->Count(); ++i)
    if (FCuts->Cuts(i)->CutMode() == fcmRemove) bodies.push_back(FCuts->Cuts(i)->CreateBody(this));
  ApplyInBatches(*this, csgfSubstraction, processEdges, bodies);

  for (int32_t i = 0; i < FCuts->Count(); ++i)
    if (FCuts->Cuts(i)->CutMode() == fcmAdd) bodies.push_back(FCuts->Cuts(i)->CreateBody(this));
  AddButtBodies(true, bodies);
  ApplyInBatches(*this, csgfUnion, processEdges, bodies);
}

// One pass handles one kind: grooves for the subtraction when profiles is false, profile solids
// for the union when it is true. A band lacking the requested kind is passed over.
void TFurnPanel::AddButtBodies(bool profiles, std::vector<std::unique_ptr<TSolidBody>>& bodies) {
  if (!FHasEdging) return;
  for (const TFurnButt* butt : *FButts) {
    T2DElemList section;
    if (profiles) {
      if (!butt->Profile() || butt->Profile()->Count() == 0) continue;
      section.AddList(*butt->Profile(), true);
    } else {
      if (!butt->CutAssigned()) continue;
      // The groove record is a cut's stored form.
      const std::unique_ptr<TFurnCut> groove = TFurnCut::CreateTemp(nullptr);
      // CutAssigned has confirmed that the record exists, so Cut() returns it without creating one
      // and the band is not changed.
      const TFurnButtCutRecord& record = const_cast<TFurnButt*>(butt)->Cut();
      if (const TXBSNode* node = record.XBS())
        groove->LoadFromXBS(node);
      else if (TXmlNode xml = record.Xml())
        groove->LoadFromXml(xml);
      // Only the contour of the stored cut is used. The path comes from the band's element,
      // whatever trajectory, thickness or mode the record holds.
      section.AddList(*groove->Contour(), true);
      if (section.Count() == 0) continue;
    }
    T2DElemList trajectory;
    // A band whose element is not on the contour, such as one with the default index -1, gives no
    // body and no error.
    if (!butt->MakeTrajectory(*this, trajectory)) continue;
    auto body = T2DTrajectoryBody::CreateTemp(DS());
    // A profile is a solid of the band's own material, while a groove takes the panel's. A profile
    // also falls back to the panel's material when there is no DS().
    if (profiles && DS())
      body->SetMaterialName(butt->Material());
    else
      body->SetMaterial(Material());
    body->Trajectory2D().AddList(trajectory, true);
    body->Contour2D().AddList(section, true);
    try {
      body->Build();
    } catch (const std::exception&) {
      // The emptied body is still handed on; ApplyInBatches leaves it out because it has no
      // vertices.
      body->ClearTriLists();
    }
    bodies.push_back(std::move(body));
  }
}

} // namespace orv
