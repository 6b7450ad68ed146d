// Draws the sample pictures of the drawing layout designer: one fragment
// file (".frw" format, scale 1, base point at the origin) per item kind of
// the sheet layouts, named as the resources of type "DrawingDesigner":
//   make_designer_samples OUTDIR
// writes OUTDIR/resTShtampDrawer ... OUTDIR/resTSpecificSheetDrawer. The
// pictures only show the shape and rough size of each item on a sheet;
// lengths are millimetres.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "doc2d/Doc2DStartup.h"
#include "doc2d/LdwFile.h"
#include "doc2d/RWFiles.h"
#include "doc2d/ScreenDraw2D.h"
#include "doc2d/TextDraw2D.h"
#include "doc2d/VectorFont.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/gprdat.h"

namespace {

using namespace orv;

const TPColor ByLayer{0, true};

[[noreturn]] void Fail(const std::string& what) {
  std::cerr << "make_designer_samples: " << what << "\n";
  std::exit(1);
}

void Line(TOblBufer* b, double x1, double y1, double x2, double y2, int type = 1) {
  LIN l;
  l.xl1 = x1, l.yl1 = y1, l.xl2 = x2, l.yl2 = y2;
  if (!NewLin(b, ByLayer, type, 0, 0, -1, l)) Fail("a line was refused");
}

void Rect(TOblBufer* b, double x1, double y1, double x2, double y2, int type = 1) {
  Line(b, x1, y1, x2, y1, type);
  Line(b, x2, y1, x2, y2, type);
  Line(b, x2, y2, x1, y2, type);
  Line(b, x1, y2, x1, y1, type);
}

void Circle(TOblBufer* b, double x, double y, double r) {
  OKR o;
  o.XOC = x, o.YOC = y, o.RO = r;
  if (!NewOkr(b, ByLayer, 1, -1, o)) Fail("a circle was refused");
}

void Text(TOblBufer* b, double x, double y, double height, const std::string& s) {
  if (!NewTextEl(b, ByLayer, 90, 0, height, 1, 0, 0, Pnt{x, y}, s)) Fail("a text was refused");
}

// A table whose top left corner is (x, y): the columns of the widths, one
// row per line of cells, the first row the heading.
void Table(TOblBufer* b, double x, double y, const std::vector<double>& widths, double rowHeight,
           const std::vector<std::vector<std::string>>& rows) {
  double width = 0;
  for (double w : widths)
    width += w;
  const double height = rowHeight * double(rows.size());
  Rect(b, x, y - height, x + width, y);
  for (size_t r = 1; r < rows.size(); ++r)
    Line(b, x, y - rowHeight * double(r), x + width, y - rowHeight * double(r));
  double cx = x;
  for (size_t c = 0; c + 1 < widths.size(); ++c) {
    cx += widths[c];
    Line(b, cx, y, cx, y - height);
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    double tx = x;
    for (size_t c = 0; c < rows[r].size() && c < widths.size(); ++c) {
      if (!rows[r][c].empty()) Text(b, tx + 1.5, y - rowHeight * double(r + 1) + 1.5, 2.5, rows[r][c]);
      tx += widths[c];
    }
  }
}

void Shtamp(TOblBufer* b) {
  Rect(b, 0, 0, 185, 55);
  for (double y : {11.0, 22.0, 33.0, 44.0})
    Line(b, 0, y, 185, y);
  Line(b, 100, 0, 100, 55);
  Line(b, 140, 11, 140, 44);
  Text(b, 2, 47, 5, "Обозначение");
  Text(b, 2, 36, 5, "Наименование");
  Text(b, 2, 14, 3.5, "Материал");
  Text(b, 102, 3, 2.5, "Разраб.");
}

void Contours(TOblBufer* b) {
  // A panel 240 x 160 with a groove, holes on both long edges and its
  // overall sizes.
  Rect(b, 0, 0, 240, 160);
  Line(b, 0, 16, 240, 16, 2);
  Line(b, 0, 20, 240, 20, 2);
  for (double x : {37.0, 69.0, 171.0, 203.0}) {
    Circle(b, x, 140, 2.5);
    Circle(b, x, 60, 2.5);
  }
  Circle(b, 22, 80, 17.5);
  Line(b, 0, -12, 240, -12);
  Line(b, 0, -2, 0, -14);
  Line(b, 240, -2, 240, -14);
  Text(b, 112, -10, 3.5, "240");
  Line(b, -12, 0, -12, 160);
  Line(b, -2, 0, -14, 0);
  Line(b, -2, 160, -14, 160);
  Text(b, -22, 76, 3.5, "160");
}

void BentView(TOblBufer* b) {
  // The end of a panel bent to a radius of 60, 16 thick, as two polylines.
  const double pi = std::numbers::pi;
  const int steps = 12;
  for (double r : {60.0, 76.0}) {
    for (int i = 0; i < steps; ++i) {
      const double a1 = pi * i / steps, a2 = pi * (i + 1) / steps;
      Line(b, 76 + r * std::cos(a1), r * std::sin(a1), 76 + r * std::cos(a2), r * std::sin(a2));
    }
  }
  Line(b, 0, 0, 16, 0);
  Line(b, 136, 0, 152, 0);
}

void TableFGR(TOblBufer* b) {
  Table(b, 0, 0, {16, 30, 12}, 8,
        {{"", "Отверстие", "Кол."}, {"", "D=5x10", "8"}, {"", "D=8x12", "4"}, {"", "D=35x13", "2"}});
  Circle(b, 8, -12, 1.5);
  Circle(b, 8, -20, 2.5);
  Circle(b, 8, -28, 3.5);
}

void TableHolesCoord(TOblBufer* b) {
  Table(b, 0, 0, {10, 18, 18, 22}, 7,
        {{"N", "X", "Y", "D"},
         {"1", "37", "140", "5x10"},
         {"2", "69", "140", "5x10"},
         {"3", "171", "140", "8x12"},
         {"4", "22", "80", "35x13"}});
}

void CutsView(TOblBufer* b) {
  // A groove 4 wide and 8 deep in a panel 16 thick.
  Line(b, 0, 0, 40, 0);
  Line(b, 0, 16, 18, 16);
  Line(b, 18, 16, 18, 8);
  Line(b, 18, 8, 22, 8);
  Line(b, 22, 8, 22, 16);
  Line(b, 22, 16, 40, 16);
  Line(b, 0, 0, 0, 16, 2);
  Line(b, 40, 0, 40, 16, 2);
  Text(b, 14, 20, 3.5, "А-А");
}

void TableButts(TOblBufer* b) {
  Table(b, 0, 0, {40, 20, 20}, 7, {{"Кромка", "Толщина", "Длина"}, {"ПВХ 0,4", "0,4", "800"}, {"ПВХ 2", "2", "480"}});
}

void TablePlastics(TOblBufer* b) {
  Table(b, 0, 0, {50, 25}, 7, {{"Пластик", "Площадь"}, {"Пластик белый", "0,38"}});
}

void SpecificSheet(TOblBufer* b) {
  Table(b, 0, 0, {10, 60, 20, 20}, 7,
        {{"N", "Операция", "Ед.", "Кол."},
         {"1", "Раскрой", "м2", "0,38"},
         {"2", "Кромление", "м", "2,56"},
         {"3", "Присадка", "шт", "14"},
         {"4", "Пазование", "м", "0,48"}});
}

struct TSample {
  const char* Name;
  void (*Draw)(TOblBufer*);
};

const TSample Samples[] = {
    {"resTShtampDrawer", Shtamp},
    {"resTContourDrawers", Contours},
    {"resTPanelBentViewDrawer", BentView},
    {"resTTableFGRDrawer", TableFGR},
    {"resTTableHolesCoordDrawer", TableHolesCoord},
    {"resTCutsViewDrawer", CutsView},
    {"resTTableButtsListDrawer", TableButts},
    {"resTTablePlasticsListDrawer", TablePlastics},
    {"resTSpecificSheetDrawer", SpecificSheet},
};

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_designer_samples OUTDIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) Fail("cannot make " + out.string());
  StartUpDoc2D();
  FontList().ReloadFrom("");
  TGprDat& g = Gpr();
  g.NeRisovat = true;
  g.TekMstb = 1;
  for (const TSample& s : Samples) {
    TOblBufer layer(ScratchLayerNumber);
    s.Draw(&layer);
    FragmentInsertionPoint() = {0, 0};
    TRWFiles::WriteFrgToFile(&layer, (out / s.Name).string());
    layer.AllClear();
  }
  return 0;
}
