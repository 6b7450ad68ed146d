// The line modes draw the feature edges of the meshes, not the diagonals of
// their triangulation: a grooved panel and an imported quad mesh seen from
// the front show only lines along x and y.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GLRenderSupport.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ImportedMesh.h"

using namespace orv;
using namespace orv::test;

namespace {
constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0x000000;

class FeatureEdges : public ::testing::Test {
protected:
  FeatureEdges() {
    Scene.Host.Bg->SetMode(bmFillColor);
    Scene.Host.Bg->SetColor(White);
  }
  void SetUp() override {
    RegisterPersistentClasses();
    folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "render" / "feature-edges";
    std::filesystem::create_directories(folder);
  }

  // The rows and columns that carry a line of at least 20 black pixels,
  // neighbours merged into one line; the stray black pixels lie on none of
  // them (a diagonal seen from the front).
  struct TLines {
    int Rows = 0, Columns = 0, Strays = 0;
  };
  TLines Lines() const {
    const int w = Scene.Ctx.Width(), h = Scene.Ctx.Height();
    std::vector<int> inRow(h, 0), inColumn(w, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Scene.Color(x, y) == Black) {
          ++inRow[y];
          ++inColumn[x];
        }
    auto onLine = [](const std::vector<int>& counts, int i) {
      for (int d = -1; d <= 1; ++d)
        if (i + d >= 0 && i + d < int(counts.size()) && counts[i + d] >= 20) return true;
      return false;
    };
    auto groups = [](const std::vector<int>& counts) {
      int n = 0;
      for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] >= 20 && (i == 0 || counts[i - 1] < 20)) ++n;
      return n;
    };
    TLines lines;
    lines.Rows = groups(inRow);
    lines.Columns = groups(inColumn);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Scene.Color(x, y) == Black && !onLine(inRow, y) && !onLine(inColumn, x)) ++lines.Strays;
    return lines;
  }
  void Picture(TModelDrawMode mode, const std::string& name) {
    ASSERT_TRUE(Scene.Paint(mode)) << Scene.Render.LastFailure();
    Scene.Ctx.SavePNG((folder / (name + ".png")).string());
  }

  TGLScene Scene{640, 480};
  TDesigner3D& DS = Scene.DS;
  std::filesystem::path folder;
};

TEST_F(FeatureEdges, AGroovedPanelShowsItsOutlineAndGroovesWithoutDiagonals) {
  TFurnPanel* panel = TFurnPanel::CreateOwned(DS.Model());
  panel->SetThickness(16);
  panel->MakeRectangleContour(600, 400);
  // Two grooves 8 wide and 8 deep along the panel's length, as the back
  // panels of drawers have.
  for (double y : {110.0, 290.0}) {
    TFurnCut* groove = panel->Cuts()->Add();
    groove->Trajectory()->AddLine(-10, y, 610, y);
    groove->Contour()->AddRectangle(T2DPoint{-4, 8}, T2DPoint{4, 17});
  }
  panel->Build();
  ASSERT_GT(panel->TriCount(), 24) << "the grooves are cut";

  Scene.FrontView();
  for (TModelDrawMode mode : {dmLines, dmVisibleLine, dmVisibleAndHideLine}) {
    SCOPED_TRACE(int(mode));
    Picture(mode, "grooved-panel-" + std::to_string(int(mode)));
    const TLines lines = Lines();
    EXPECT_EQ(lines.Strays, 0) << "no diagonal of the faces";
    // The near and far faces' outlines may lie a pixel or two apart.
    EXPECT_GE(lines.Columns, 2) << "the panel's ends";
    EXPECT_GE(lines.Rows, 6) << "the panel's sides and both walls of both grooves";
  }
  Scene.ObliqueView();
  Picture(dmLines, "grooved-panel-oblique");
}

TEST_F(FeatureEdges, AnImportedQuadMeshShowsItsFoldsAndMaterialsNotItsTriangles) {
  // A corrugated sheet of 3 x 2 quads, 90 x 60 each, written as quads: the
  // columns fold at every vertical line, the two rows lie in one plane and
  // differ in material only.
  std::ofstream(folder / "sheet.mtl") << "newmtl Red\nKd 1 0 0\nnewmtl Blue\nKd 0 0 1\n";
  std::ofstream obj(folder / "sheet.obj");
  obj << "mtllib sheet.mtl\n";
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 3; ++i)
      obj << "v " << 90 * i + 15 << " " << 60 * j + 25 << " " << (i % 2 ? 70 : 40) << "\n";
  for (int j = 0; j < 2; ++j) {
    obj << "usemtl " << (j == 0 ? "Red" : "Blue") << "\n";
    for (int i = 0; i < 3; ++i) {
      const int a = j * 4 + i + 1;
      obj << "f " << a << " " << a + 1 << " " << a + 5 << " " << a + 4 << "\n";
    }
  }
  obj.close();
  TImportedMesh* mesh = TImportedMesh::CreateOwned(DS.Model());
  mesh->LoadFromFile((folder / "sheet.obj").string());
  ASSERT_EQ(mesh->TriCount(), 24) << "six quads, two triangles each, both faces";
  DS.Model()->Build();

  Scene.FrontView();
  for (TModelDrawMode mode : {dmLines, dmVisibleLine}) {
    SCOPED_TRACE(int(mode));
    Picture(mode, "quad-mesh-" + std::to_string(int(mode)));
    const TLines lines = Lines();
    EXPECT_EQ(lines.Strays, 0) << "no diagonal of the quads";
    EXPECT_EQ(lines.Rows, 3) << "the sheet's sides and the line between its materials";
    EXPECT_EQ(lines.Columns, 4) << "the ends and the folds";
  }
  Scene.ObliqueView();
  Picture(dmLines, "quad-mesh-oblique");
}

} // namespace
