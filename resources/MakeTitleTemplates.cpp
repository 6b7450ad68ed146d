// Turns the readable title-block templates of resources/titles/ into the
// fragment files (".frw") of the program folder.
//   make_title_templates TEMPLATE.txt OUT.frw
// One command a line; "#" starts a comment line. Lengths are millimetres
// at scale 1, the fragment's base point is the origin.
//   block HEADING          opens a block (blocks nest) ...
//   end                    ... and closes it
//   line X1 Y1 X2 Y2 TYPE  a segment of line type TYPE
//   text X1 Y X2 HEIGHT ALIGN SLANT | TEXT
//                          a text line in the cell from X1 to X2 on base
//                          line Y: centred between them (a reader recomputes
//                          a text's end from its length, so the centre is
//                          what the cell keeps), or from X1 with ALIGN 0;
//                          a TEXT in double quotes is taken as it stands
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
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
#include "platform/CodePages.h"

namespace {

[[noreturn]] void Fail(int line, const std::string& what) {
  std::cerr << "line " << line << ": " << what << "\n";
  std::exit(1);
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

} // namespace

int main(int argc, char** argv) {
  using namespace orv;
  if (argc != 3) {
    std::cerr << "usage: make_title_templates TEMPLATE.txt OUT.frw\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  StartUpDoc2D();
  FontList().ReloadFrom("");
  TGprDat& g = Gpr();
  g.NeRisovat = true;
  g.TekMstb = 1;
  TOblBufer root(ScratchLayerNumber);
  std::vector<TOblBufer*> stack{&root};
  const TPColor byLayer{0, true};
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    ++n;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string cmd;
    s >> cmd;
    if (cmd == "block") {
      std::string heading;
      std::getline(s, heading);
      TBlock* b = NewBlock(stack.back(), Trim(heading), false);
      if (!b) Fail(n, "the block was not made");
      stack.push_back(b->InnerLayer());
    } else if (cmd == "end") {
      if (stack.size() < 2) Fail(n, "\"end\" without a block");
      stack.pop_back();
    } else if (cmd == "line") {
      LIN l;
      int type = 1;
      if (!(s >> l.xl1 >> l.yl1 >> l.xl2 >> l.yl2 >> type)) Fail(n, "line X1 Y1 X2 Y2 TYPE");
      if (!NewLin(stack.back(), byLayer, type, 0, 0, -1, l)) Fail(n, "the line was refused");
    } else if (cmd == "text") {
      TStrTxtFields t;
      double x1 = 0, y = 0, x2 = 0;
      int align = 0, slant = 90;
      if (!(s >> x1 >> y >> x2 >> t.hsim >> align >> slant)) Fail(n, "text X1 Y X2 HEIGHT ALIGN SLANT | TEXT");
      const size_t bar = line.find('|');
      if (bar == std::string::npos) Fail(n, "no \"|\" before the text");
      t.txt = Trim(line.substr(bar + 1));
      // A text in double quotes is taken as it stands (a blank cell: " ").
      if (t.txt.size() >= 2 && t.txt.front() == '"' && t.txt.back() == '"') t.txt = t.txt.substr(1, t.txt.size() - 2);
      if (t.txt.empty()) Fail(n, "an empty text");
      t.naksim = static_cast<int16_t>(slant);
      t.sug = 1;
      t.gde_tp = static_cast<uint8_t>(align);
      const double len = GetTextLength(t.naksim, t.txt, t.sug, t.hsim);
      const double start = align == 1 ? (x1 + x2 - len) / 2 : x1;
      if (!NewTextEl(stack.back(), byLayer, t.naksim, 0, t.hsim, 1, t.gde_tp, 0, Pnt{start, y}, t.txt))
        Fail(n, "the text was refused");
    } else {
      Fail(n, "unknown command \"" + cmd + "\"");
    }
  }
  if (stack.size() != 1) Fail(n, "a block is not closed");
  FragmentInsertionPoint() = {0, 0};
  TRWFiles::WriteFrgToFile(&root, argv[2]);
  root.AllClear();
  return 0;
}
