/*
 * Holds the descriptive and placement data of a furniture article, and builds a limits model that
 * is a box, a single panel or two panels depending on the datum mode. Articles enter themselves in
 * a process-wide list guarded by a mutex; a limits model loaded from XML looks there for the
 * article of its own designer and takes over its datum mode. AssignToFastener carries an article's
 * settings to a fastener. Both classes are stored in XBS and in XML. The limits model stores
 * dimensions rather than geometry, so loading and Build both go through BuildLimits, which
 * discards the old triangles and edges before making new ones.
 */
#include "furniture/FurnArticles.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

#include "furniture/Fasteners.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Ray.h"
#include "kernel/Kernel3D.Renderer.h"
#include "kernel/Kernel3D.Triangles.h"
#include "kernel/Kernel3D.Viewports.h"

namespace orv {

const TObject3DClass TFurnArticle::ClassInfo{"TFurnArticle", &TObject3D::ClassInfo, &TObject3DClass::New<TFurnArticle>};
const TObject3DClass TModelLimits::ClassInfo{"TModelLimits", &TTriMesh::ClassInfo, &TObject3DClass::New<TModelLimits>};

namespace {

constexpr TColor clLime = 0x00FF00; // Windows colour: green in the second byte
constexpr double HalfPi = std::numbers::pi / 2;
// Fallback for an article's distance and for both ends of its range. The limits model falls back
// to its own LimitsDistance, so with nothing stored the two read 200 and 100.
constexpr double ArticleDistance = 200;
constexpr double LimitsDistance = 100;
constexpr double DefaultAccuracy = 0.7;

// Stored enumerations; values this version does not know read as the first.
TFastenerDatumMode DatumModeOf(int32_t value) {
  // The range test relies on the enumerators being contiguous from fdmNone to fdmParallelFaces. A
  // mode added after the last one would read back as fdmNone until this bound is moved.
  return value >= fdmNone && value <= fdmParallelFaces ? static_cast<TFastenerDatumMode>(value) : fdmNone;
}

TFalvisFastType FalvisTypeOf(int32_t value) {
  return value >= fftNone && value <= fftLeg ? static_cast<TFalvisFastType>(value) : fftNone;
}

// The live articles, in the order they were made; a designer's article is
// the last of its own.
std::mutex& ArticlesLock() {
  // A function-local static is built on first use, so an article constructed during static
  // initialisation still finds the mutex ready.
  static std::mutex lock;
  return lock;
}

// The pointers are not owned: the constructor adds them and the destructor takes them out. Hold
// ArticlesLock for as long as the returned reference is used.
std::vector<TFurnArticle*>& Articles() {
  static std::vector<TFurnArticle*> list;
  return list;
}

} // namespace

// ---- TFurnArticle ----

TFurnArticle::TFurnArticle(const TObject3DInit& init)
    : TObject3D(init), FLAngle(HalfPi), FExtraInfo(std::make_unique<TXBSDoc>("ExtraInfo")) {
  // Throwing here is harmless to the list, because the article has not been registered yet.
  if (!CreateGUID(FGUID)) throw E3DError("Creating GUID failed");
  FRotationList = std::make_unique<TUIDList>(init.DS ? init.DS->UIDGen() : nullptr);
  // Minimum and maximum are equal, so a new article allows exactly 90 degrees until a wider range
  // is loaded or set.
  FLAngleRange.Min = HalfPi;
  FLAngleRange.Max = HalfPi;
  std::lock_guard<std::mutex> hold(ArticlesLock());
  // Registration comes last. If a later step threw, the destructor would not run and the list
  // would keep a pointer to a dead object.
  Articles().push_back(this);
}

TFurnArticle::~TFurnArticle() {
  std::lock_guard<std::mutex> hold(ArticlesLock());
  auto& list = Articles();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Returns the designer's most recently made article, or null when there is no designer or no
// article for it. The lock covers the search alone, so the caller must make sure the article
// outlives its use of the pointer.
TFurnArticle* TFurnArticle::Find(const TDesigner3D* ds) {
  if (!ds) return nullptr;
  std::lock_guard<std::mutex> hold(ArticlesLock());
  const auto& list = Articles();
  // Walking backwards makes the newest entry win: with articles A, B, C where A and C belong to
  // ds, the answer is C.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->DS() == ds) return *it;
  return nullptr;
}

// A carriage return separates the two parts: name "Hinge" with code "H1" gives "Hinge\rH1".
// Without a code there is no separator, so the result equals the plain name.
std::string TFurnArticle::NameWithCode() const {
  if (FCode.empty()) return Name();
  return Name() + '\r' + FCode;
}

void TFurnArticle::AssignToFastener(TFastener* fastener) const {
  fastener->SetDatumMode(FDatumMode);
  fastener->SetName(NameWithCode());
  fastener->SetColor(Color());
  fastener->SetFalvisType(FFalvisType);
  // The fastener has one range and one value for both meanings: an angle in radians for
  // fdmFaceFace, a distance for fdmParallelFaces. In the other modes the fastener keeps the range
  // and value it already had.
  if (FDatumMode == fdmFaceFace) {
    fastener->SetLAngleRange(FLAngleRange);
    fastener->SetLAngle(FLAngle);
  } else if (FDatumMode == fdmParallelFaces) {
    fastener->SetLAngleRange(FLDistanceRange);
    fastener->SetLAngle(FLDistance);
  }
  fastener->SetForEstimate(FForEstimate);
  // For a furniture article the fastener's "Elements" node is dropped; a fastener without advanced
  // data or without that node is left alone.
  if (FFurniture && fastener->AdvParamData())
    if (TXBSNode* elements = fastener->AdvParamData()->FindNode("Elements")) elements->Delete();
}

void TFurnArticle::SaveToXBS(TXBSNode* node) const {
  TObject3D::SaveToXBS(node);
  node->WriteString("Code", FCode);
  node->WriteString("Author", FAuthor);
  node->WriteString("Subject", FSubject);
  node->WriteString("Enterprise", FEnterprise);
  node->WriteString("Notes", FNotes);
  node->WriteString("OrderCode", FOrderCode);
  node->WriteString("OrderName", FOrderName);
  node->WriteInteger("DatumMode", FDatumMode);
  // The last argument repeats the default that LoadFromXBS reads with. Change such a default in
  // both methods together, and in the XML pair as well.
  node->WriteFloat("LAngle", FLAngle, HalfPi);
  node->WriteFloat("LAngle.Min", FLAngleRange.Min, HalfPi);
  node->WriteFloat("LAngle.Max", FLAngleRange.Max, HalfPi);
  node->WriteFloat("LDistance", FLDistance, ArticleDistance);
  node->WriteFloat("LDistance.Min", FLDistanceRange.Min, ArticleDistance);
  node->WriteFloat("LDistance.Max", FLDistanceRange.Max, ArticleDistance);
  node->WriteBool("ForEstimate", FForEstimate, true);
  node->WriteBool("AllowSymmetry", FAllowSymmetry);
  node->WriteFloat("BuildAccuracy", FBuildAccuracy, DefaultAccuracy);
  node->WriteInteger("FalvisType", FFalvisType);
  node->NodeNew("Furniture")->SetAsBool(FFurniture);
  TXBSNode* extra = node->NodeNew("ExtraInfo");
  extra->Assign(*FExtraInfo);
  // The name is set again after Assign, since LoadFromXBS finds the node by exactly this name.
  extra->SetName("ExtraInfo");
  FRotationList->SaveToXBS(node->NodeNew("RotationList"));
}

void TFurnArticle::LoadFromXBS(TXBSNode* node) {
  TObject3D::LoadFromXBS(node);
  FCode = node->ReadString("Code");
  FAuthor = node->ReadString("Author");
  FSubject = node->ReadString("Subject");
  FEnterprise = node->ReadString("Enterprise");
  FNotes = node->ReadString("Notes");
  FOrderCode = node->ReadString("OrderCode");
  FOrderName = node->ReadString("OrderName");
  FDatumMode = DatumModeOf(node->ReadInteger("DatumMode", 0));
  FLAngle = node->ReadFloat("LAngle", HalfPi);
  FLAngleRange.Min = node->ReadFloat("LAngle.Min", HalfPi);
  FLAngleRange.Max = node->ReadFloat("LAngle.Max", HalfPi);
  FLDistance = node->ReadFloat("LDistance", ArticleDistance);
  FLDistanceRange.Min = node->ReadFloat("LDistance.Min", ArticleDistance);
  FLDistanceRange.Max = node->ReadFloat("LDistance.Max", ArticleDistance);
  FForEstimate = node->ReadBool("ForEstimate", true);
  FAllowSymmetry = node->ReadBool("AllowSymmetry", false);
  FBuildAccuracy = node->ReadFloat("BuildAccuracy", DefaultAccuracy);
  FFalvisType = FalvisTypeOf(node->ReadInteger("FalvisType", 0));
  // Data without a "Furniture" node gets the flag from the datum mode: fdmFace gives true, fdmNone
  // gives false. FDatumMode must therefore be read before this point.
  if (const TXBSNode* furniture = node->FindNode("Furniture"))
    FFurniture = furniture->AsBool();
  else
    FFurniture = FDatumMode != fdmNone;
  // Cleared even when the node is absent, so that loading into a used article leaves none of its
  // former extra data behind.
  FExtraInfo->Clear();
  if (const TXBSNode* extra = node->FindNode("ExtraInfo")) {
    FExtraInfo->Assign(*extra);
    FExtraInfo->SetName("ExtraInfo");
  }
  FRotationList->Clear();
  if (const TXBSNode* rotation = node->FindNode("RotationList")) FRotationList->LoadFromXBS(rotation);
}

// The XML form carries fewer fields than XBS: the Falvis type, the furniture flag and the extra
// info are not written, and LoadFromXml leaves those fields as they were.
void TFurnArticle::SaveToXml(TXmlNode node) const {
  TObject3D::SaveToXml(node);
  node.WriteString("Code", FCode, "");
  node.WriteString("Author", FAuthor, "");
  node.WriteString("Subject", FSubject, "");
  node.WriteString("Enterprise", FEnterprise, "");
  node.WriteString("Notes", FNotes, "");
  node.WriteString("OrderCode", FOrderCode, "");
  node.WriteString("OrderName", FOrderName, "");
  node.WriteInteger("DatumMode", FDatumMode, 0);
  node.WriteFloat("LAngle", FLAngle, HalfPi);
  node.WriteFloat("LAngle.Min", FLAngleRange.Min, HalfPi);
  node.WriteFloat("LAngle.Max", FLAngleRange.Max, HalfPi);
  node.WriteFloat("LDistance", FLDistance, ArticleDistance);
  node.WriteFloat("LDistance.Min", FLDistanceRange.Min, ArticleDistance);
  node.WriteFloat("LDistance.Max", FLDistanceRange.Max, ArticleDistance);
  node.WriteBool("ForEstimate", FForEstimate, true);
  node.WriteBool("AllowSymmetry", FAllowSymmetry, false);
  node.WriteFloat("BuildAccuracy", FBuildAccuracy, DefaultAccuracy);
  FRotationList->SaveToXml(node.NodeNew("RotationList"));
}

void TFurnArticle::LoadFromXml(TXmlNode node) {
  TObject3D::LoadFromXml(node);
  FCode = node.ReadString("Code", "");
  FAuthor = node.ReadString("Author", "");
  FSubject = node.ReadString("Subject", "");
  FEnterprise = node.ReadString("Enterprise", "");
  FNotes = node.ReadString("Notes", "");
  FOrderCode = node.ReadString("OrderCode", "");
  FOrderName = node.ReadString("OrderName", "");
  FDatumMode = DatumModeOf(node.ReadInteger("DatumMode", 0));
  FLAngle = node.ReadFloat("LAngle", HalfPi);
  FLAngleRange.Min = node.ReadFloat("LAngle.Min", HalfPi);
  FLAngleRange.Max = node.ReadFloat("LAngle.Max", HalfPi);
  FLDistance = node.ReadFloat("LDistance", ArticleDistance);
  FLDistanceRange.Min = node.ReadFloat("LDistance.Min", ArticleDistance);
  FLDistanceRange.Max = node.ReadFloat("LDistance.Max", ArticleDistance);
  FForEstimate = node.ReadBool("ForEstimate", true);
  FAllowSymmetry = node.ReadBool("AllowSymmetry", false);
  FBuildAccuracy = node.ReadFloat("BuildAccuracy", DefaultAccuracy);
  // As in the XBS loader, the old rotations go first, so a node without "RotationList" ends with
  // an empty list.
  FRotationList->Clear();
  if (TXmlNode rotation = node.NodeByName("RotationList")) FRotationList->LoadFromXml(rotation);
}

// ---- TModelLimits ----

TModelLimits::TModelLimits(const TObject3DInit& init) : TTriMesh(init), FLCornerAngle(HalfPi) {
  SetName("Size");
  SetColor(clLime);
}

// Gives the model an extreme place in the z-order instead of one computed from the matrix, which
// is ignored: the lowest in dmLines mode, the highest in the others.
void TModelLimits::UpdateZOrder(const TMatrix4&) {
  const bool lines = DS() && DS()->DrawMode() == dmLines;
  zOrder = lines ? -1e25 : 1e25;
}

// Draws during rendering passes only. The fill pass paints the triangle lists except in
// dmVisibleLine mode, the line pass draws edges and mesh, and the combined rmLinesFill pass draws
// nothing.
void TModelLimits::DoDraw(TRenderer* rd) {
  if (!rd->Rendering()) return;
  switch (rd->Mode()) {
  case rmFill:
    if (rd->DrawMode() == dmVisibleLine) return;
    rd->SetColor(DrawColor(), 0.25);
    for (int32_t i = 0; i < TriListsCount(); ++i)
      rd->DrawTriangles(*GetTriList(i));
    break;
  case rmLines: {
    // The renderer is shared with other objects, so its line width is remembered here and put back
    // after the one-unit lines are drawn.
    const double width = rd->LineWidth();
    rd->SetLineWidth(1);
    if (FGridSize > 0.001 && EdgeList()) EdgeList()->DrawLines(rd);
    TTriMesh::DoDraw(rd);
    rd->SetLineWidth(width);
    break;
  }
  case rmLinesFill: break;
  }
}

void TModelLimits::Build() {
  BuildLimits();
}

// Only rays tagged 1 can hit the limits. Other rays pass through, so the model does not get in the
// way of what lies inside or behind it.
void TModelLimits::RayIntersect(TRayInfo* ray) {
  if (ray->Tag() != 1) return;
  TTriMesh::RayIntersect(ray);
}

void TModelLimits::SaveToXBS(TXBSNode* node) const {
  // Calls the TObject3D version directly, bypassing TTriMesh: triangles and edges follow from the
  // values below and are rebuilt on loading. Material thickness and FParamType, which BuildLimits
  // also uses, are not written.
  TObject3D::SaveToXBS(node);
  node->WriteFloat("Width", FSize.x);
  node->WriteFloat("Height", FSize.y);
  node->WriteFloat("Depth", FSize.z);
  node->WriteFloat("GridSize", FGridSize);
  node->WriteFloat("LAngle", FLCornerAngle, HalfPi);
  node->WriteFloat("LDistance", FLDistance, LimitsDistance);
  node->WriteInteger("DatumMode", FDatumMode);
}

void TModelLimits::LoadFromXBS(TXBSNode* node) {
  TObject3D::LoadFromXBS(node);
  FSize.x = node->ReadFloat("Width", 200);
  FSize.y = node->ReadFloat("Height", 300);
  FSize.z = node->ReadFloat("Depth", 100);
  FGridSize = node->ReadFloat("GridSize", 0);
  FLCornerAngle = node->ReadFloat("LAngle", HalfPi);
  FLDistance = node->ReadFloat("LDistance", LimitsDistance);
  FDatumMode = DatumModeOf(node->ReadInteger("DatumMode", 0));
  BuildLimits();
}

void TModelLimits::SaveToXml(TXmlNode node) const {
  TObject3D::SaveToXml(node);
  node.WriteFloat("Width", FSize.x, 200);
  node.WriteFloat("Height", FSize.y, 300);
  node.WriteFloat("Depth", FSize.z, 100);
  node.WriteFloat("GridSize", FGridSize, 0);
  node.WriteFloat("LAngle", FLCornerAngle, HalfPi);
  node.WriteFloat("LDistance", FLDistance, LimitsDistance);
  node.WriteInteger("DatumMode", FDatumMode, 0);
}

void TModelLimits::LoadFromXml(TXmlNode node) {
  TObject3D::LoadFromXml(node);
  FSize.x = node.ReadFloat("Width", 200);
  FSize.y = node.ReadFloat("Height", 300);
  FSize.z = node.ReadFloat("Depth", 100);
  FGridSize = node.ReadFloat("GridSize", 0);
  FLCornerAngle = node.ReadFloat("LAngle", HalfPi);
  FLDistance = node.ReadFloat("LDistance", LimitsDistance);
  FDatumMode = DatumModeOf(node.ReadInteger("DatumMode", 0));
  // The article's mode overrides the stored one, so the limits agree with the article. This must
  // stay ahead of BuildLimits, which picks the shape by the mode.
  if (const TFurnArticle* article = TFurnArticle::Find(DS())) FDatumMode = article->DatumMode();
  BuildLimits();
}

// Extrudes the rectangle to the material thickness in a temporary body, then copies its triangles
// and edges into this mesh through the placement matrix. The body dies on return, hence copies
// rather than references. Each call adds a triangle list of its own.
void TModelLimits::AddPanel(double x1, double y1, double x2, double y2, const TMatrix4& placement) {
  std::unique_ptr<TExtrusionBody> body = TExtrusionBody::CreateTemp(DS());
  auto contour = std::make_unique<T2DElemList>();
  contour->AddRectangle(x1, y1, x2, y2);
  body->SetContour(std::move(contour));
  body->SetThickness(FMaterialThickness);
  body->Build();
  TTriangleList* dest = AddTriList(std::make_unique<TTriangleList>(Material()));
  for (int32_t i = 0; i < body->TriListsCount(); ++i)
    dest->AddTriangles(*body->GetTriList(i), placement);
  if (const T3DEdgeList* edges = body->EdgeList())
    for (int32_t i = 0; i < edges->Count(); ++i) {
      // The copy is created for this mesh as its owner, filled from the source edge and only then
      // transformed, so the source stays unchanged.
      std::unique_ptr<T3DEdge> copy = edges->Edges(i)->CreateNew(this);
      copy->Assign(*edges->Edges(i));
      copy->Transform(placement);
      Edges()->Add(std::move(copy));
    }
}

void TModelLimits::AddGrid(const TVector3d& pos, const TVector3d& dir1, const TVector3d& dir2, bool twoSided) {
  // A step this small means no grid. DoDraw tests the same 0.001 limit, so keep the two equal.
  if (FGridSize <= 0.001) return;
  T3DGridEdge* grid = Edges()->AddGrid(pos, dir1, dir2, FGridSize, FGridSize);
  grid->SetTwoSided(twoSided);
}

// The box starts at the origin and extends along the positive axes; it is not centred as the
// panels of fdmFace are. Corners 0 to 3 lie at z = 0, and 4 to 7 repeat them in the same order at
// z = d, which the index tables below depend on.
void TModelLimits::BuildBox() {
  const double w = FSize.x, h = FSize.y, d = FSize.z;
  const TVector3d c[8] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}, {0, 0, d}, {w, 0, d}, {w, h, d}, {0, h, d}};
  static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                   {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : edges)
    Edges()->AddLine(c[e[0]], c[e[1]]);
  // Each face counter-clockwise seen from outside.
  static const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
  TTriangleList* list = AddTriList(std::make_unique<TTriangleList>(Material()));
  for (const auto& f : faces)
    for (int k = 0; k < 2; ++k) {
      // Each face is split as a fan from its first corner: {0, 3, 2, 1} gives triangles 0, 3, 2
      // and 0, 2, 1. Both keep the winding, and with it the outward normal.
      T3DTriangle* t = list->Add();
      t->Vertex1 = c[f[0]];
      t->Vertex2 = c[f[k + 1]];
      t->Vertex3 = c[f[k + 2]];
      t->CalcNormal();
    }
  // One-sided grids facing outwards (normal = dir1 x dir2).
  AddGrid({0, 0, 0}, {0, h, 0}, {w, 0, 0}, false);
  // Here x cross y gives +z, which points outwards at z = d. Swapping the two directions would
  // turn the grid to face into the box.
  AddGrid({0, 0, d}, {w, 0, 0}, {0, h, 0}, false);
  AddGrid({0, 0, 0}, {w, 0, 0}, {0, 0, d}, false);
  AddGrid({0, h, 0}, {0, 0, d}, {w, 0, 0}, false);
  AddGrid({0, 0, 0}, {0, 0, d}, {0, h, 0}, false);
  AddGrid({w, 0, 0}, {0, h, 0}, {0, 0, d}, false);
}

void TModelLimits::BuildLimits() {
  ClearTriLists();
  // Without this, repeated builds would pile up edges. The list may not exist yet, hence the test.
  if (EdgeList()) Edges()->Clear();
  // Set before any geometry, because AddPanel and BuildBox take Material() when they create their
  // triangle lists.
  SetMaterialName(LimitsMaterial);
  const double w = FSize.x, h = FSize.y, d = FSize.z, t = FMaterialThickness;
  auto placed = [&](const TVector3d& pos, const TMatrix4& rotation) {
    return MatrixMultiply(CreateTranslationMatrix(pos), rotation);
  };
  switch (FDatumMode) {
  case fdmNone: BuildBox(); break;
  case fdmFace:
    AddPanel(-w / 2, -h / 2, w / 2, h / 2, placed({0, 0, -t}, IdentityMatrix));
    AddGrid({-w / 2, -h / 2, 0}, {w, 0, 0}, {0, h, 0}, true);
    break;
  case fdmFaceFace: {
    AddPanel(0, -d / 2, w, d / 2, CreateRotationMatrixX(HalfPi));
    // For these two kinds the upright panel runs to both sides of the corner: with h = 300 it
    // spans -300 to 300 instead of 0 to 300.
    const double y0 = FParamType == pftMiniFix || FParamType == pftShelfPin ? -h : 0;
    // The upright is modelled at a right angle, so only the difference is turned: a corner of 120
    // degrees gives 30, one of 90 gives no turn.
    const TMatrix4 turn = CreateRotationMatrixZ(FLCornerAngle - HalfPi);
    AddPanel(-d / 2, y0, d / 2, h, MatrixMultiply(turn, CreateRotationMatrixY(-HalfPi)));
    AddGrid({0, 0, -d / 2}, {w, 0, 0}, {0, 0, d}, true);
    if (FGridSize > 0.001) {
      T3DGridEdge* grid = Edges()->AddGrid({0, 0, -d / 2}, {0, 0, d}, {0, h, 0}, FGridSize, FGridSize);
      grid->SetTwoSided(true);
      // The second grid gets the same turn as the upright panel, otherwise it would leave the
      // panel's face at corners other than 90 degrees.
      grid->Transform(turn);
    }
    break;
  }
  case fdmFaceButt:
    // The other panel's thickness takes up x from 0 to t, so this one starts at x = t, and t / 2
    // centres its thickness on y = 0. With t = 16 it begins at x = 16 and spans y from -8 to 8.
    AddPanel(0, -d / 2, w, d / 2, placed({t, t / 2, 0}, CreateRotationMatrixX(HalfPi)));
    AddPanel(-d / 2, -h / 2, d / 2, h / 2, CreateRotationMatrixY(HalfPi));
    AddGrid({0, -h / 2, -d / 2}, {0, 0, d}, {0, h, 0}, true);
    break;
  case fdmFaceEdge:
    // Two half-width panels meet at x = 0, giving a visible joint where fdmFace has one unbroken
    // panel. A single grid covers both.
    AddPanel(-w / 2, -h / 2, 0, h / 2, placed({0, 0, -t}, IdentityMatrix));
    AddPanel(0, -h / 2, w / 2, h / 2, placed({0, 0, -t}, IdentityMatrix));
    AddGrid({-w / 2, -h / 2, 0}, {w, 0, 0}, {0, h, 0}, true);
    break;
  case fdmParallelFaces:
    AddPanel(0, -h / 2, w, h / 2, placed({0, 0, -t}, IdentityMatrix));
    // The first panel is lowered by its thickness and this one starts at FLDistance, so the
    // distance is the clear gap between facing sides, not a centre-to-centre measure.
    AddPanel(0, -h / 2, w, h / 2, placed({0, 0, FLDistance}, IdentityMatrix));
    break;
  }
  // Both calls wait until the geometry is complete, so size and listeners are not updated from a
  // half-built model.
  SizeChanged();
  NotifyChanges();
}

} // namespace orv
