// Text lines of the print kernel with their markup: stacked fractions
// ("!upper;lower!", "!!" for "!") and surface-roughness signs ("&1" to "&6"
// with their texts, "&&" for "&"), stroked with the vector fonts into the
// scratch buffer; their measures and lengths.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "druvok/Geom.h"

namespace orv::druvok {

// What a marked-up text lays out, in text coordinates (x along the base line
// from the insertion point, y up), before the turn by the text angle.
struct TMarkupLayout {
  struct TRun {
    std::string Text;
    Pnt At;
  };
  std::vector<TRun> Runs;
  std::vector<LIN> Lines;
  std::vector<OKR> Circles;
  double PenX = 0;
};

// The slant a text is measured with (above 120 brought into a turn, 75 when
// then outside 30 to 120; 0 is upright).
int32_t NormalTextSlant(int32_t slant);
TMarkupLayout LayoutMarkupText(int32_t slant, const std::string& text, double height, double widthFactor, double angle);
void DrawText(int32_t mode, uint32_t color, int32_t slant, const std::string& text, Pnt at, double widthFactor,
              double height, double angle);
double MeasureMarkupText(int32_t slant, const std::string& text, double height, double widthFactor);
double CalcTextLength(int32_t slant, const std::string& text, double height, double widthFactor);
// The four corners of the frame around a text line (base corner first, then
// along the base line and up); the flag leaves out the markup heights.
std::array<Pnt, 4> TextFrame(int32_t slant, const std::string& text, bool flag, Pnt at, double margin, double height,
                             double widthFactor, double angle);
// The same frame for a text whose base line runs from tp towards tk (the
// extents of a placed text): the markup heights always count, no margin.
std::array<Pnt, 4> TextFrameOnBaseLine(int32_t slant, const std::string& text, Pnt tp, Pnt tk, double height,
                                       double widthFactor);
// Registers CalcTextLength as the kernel's text length.
void InstallTextLength();

} // namespace orv::druvok
