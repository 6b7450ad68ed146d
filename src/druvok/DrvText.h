// Text lines of the print kernel with their markup: stacked fractions
// ("!upper;lower!", "!!" for "!") and surface-roughness signs ("&1" to "&6"
// with their texts, "&&" for "&"), stroked with the vector fonts into the
// scratch buffer; their measures and lengths.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "druvok/Geom.h"
#include "druvok/OblBufer.h"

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

// A text line read from a drawing file, kept as its text: its strokes (the
// line and circle elements DrawText gives in mode 1, in the buffer frame of
// the read) are made on first use and kept. The drawing scale and BazaPnt
// of the read are remembered so that the strokes are those the read would
// have made; the fonts are those in use when the strokes are made. Every
// operation of an element works on the strokes, as if they stood in the list
// in place of this one.
class TStrokeText : public TElement {
public:
  TStrokeText(uint32_t color, int16_t slant, std::string text, Pnt at, double widthFactor, double height, double angle);
  std::unique_ptr<TElement> Copy() override;
  void NearestPoint(Pnt point, Pnt& nearest, double& distance) override;
  void Draw(bool toBuffer, Pnt base, bool drawNotErase, const TPlacement& placement) override;
  void SaveToDos(TDosWriter& w) const override;
  bool Gabarit(Pnt& min, Pnt& max) const override;
  bool GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& placement) const override;
  bool InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& placement) const override;

  // The strokes, made on the first call.
  const TOblBufer& Strokes() const;
  // Appends copies of the strokes to a list.
  void AppendStrokes(TOblBufer& target) const;

  uint32_t Color;
  int16_t Slant;
  std::string Text;
  Pnt At;
  double WidthFactor, Height, Angle;

private:
  double FScale;
  Pnt FBase;
  mutable std::unique_ptr<TOblBufer> FStrokes;
  // The extents of the strokes, made with them; whether all are lines.
  mutable bool FAnyExtents = false, FLinesOnly = true;
  mutable Pnt FMin, FMax;
};

// A list with every TStrokeText replaced by its strokes, in place.
void ExpandStrokeTexts(TOblBufer& list);

} // namespace orv::druvok
