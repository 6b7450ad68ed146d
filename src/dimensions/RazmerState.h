// The working state of the dimension builders and the inscription of a
// dimension: its reading angle, width, the loading of an existing
// dimension's texts, the placement of the upper and lower text along a line
// or at a picked point and the text elements themselves.
//
// One state serves every builder. Most of it lives in the drawing state
// (Gpr()) under its own names:
//   RazmPnts()   TochkiPrm (0 the direction point of a diameter, 1 and 2 the
//                measured points, 3 the dimension-line position, 5 the shelf
//                start or the picked text point, 6 the shelf end)
//   RazmPrim()   NajdPrm[1] (L the dimension line, pl leader start or circle
//                centre, max circle radius, MIN the measured value)
//   RazmTxt1()   NajdPrm[4], the upper text (tt, pl its start, MIN width)
//   RazmTxt2()   NajdPrm[5], the lower text
//   the working gap RabZazor (2 paper millimetres), the colour ColorRazm,
//   the kind TipRazm, sub-kind PodtipRazm and the framed flag PdopRazm;
//   KeepValue is the command framework's.
// The rest is TRazmerState. Lengths are drawing units; paper millimetres
// are divided by TekMstb.
#pragma once

#include <cstdint>

#include "base/Draw2DState.h"
#include "draw2d/gprdat.h"

namespace orv {

class TRazmer;

struct TRazmerState {
  Primitiv IskPrim;   // the element of the last pick
  Primitiv RazmDuga;  // D the arc of an angular dimension, MIN its sweep; L extension line 1
  Primitiv RazmPolka; // L the shelf (extension line 2), D a re-placed angular arc
  bool RazmParal = false;
  bool NadpNaPolke = false;
  bool NadpOtdelno = false;
  bool LeaderFromCircle = false;
  bool ClickFlag = false;
  Pnt CurrentPoint;
  double UgolTexta = 0;
  double ShirTexta = 0;
};
TRazmerState& RazmerState();
// Start values for the state object and the shared records above.
void ResetRazmerState();

TRangeArray<Pnt, 0, 10>& RazmPnts();
Primitiv& RazmPrim();
Primitiv& RazmTxt1();
Primitiv& RazmTxt2();
LIN& RazmVyn1();
LIN& RazmVyn2();
bool& KeepValue();

// Saves the dimension drawing settings (ParRazRis) and the current
// dimension parameters (TekParRaz) and puts them back at the end of the
// scope, also on an exception: for callers that load a dimension's texts,
// which overwrites the text height and slant.
class TRazmerSettingsGuard {
public:
  TRazmerSettingsGuard();
  ~TRazmerSettingsGuard();
  TRazmerSettingsGuard(const TRazmerSettingsGuard&) = delete;
  TRazmerSettingsGuard& operator=(const TRazmerSettingsGuard&) = delete;

private:
  uint8_t FSposobDop, FTipStrel;
  double FRazmStrel, FVysTxt;
  int16_t FNaklSim;
  Tparraz FParRaz;
};

// Turns L so that its text reads from left to right and stores the text
// angle in UgolTexta; Flag tells a steep line falling to the right (the
// final direction strictly between 270 and 300 degrees).
void RazmerTextAngle(LIN& L, bool& Flag);
// The end of the wider text that lies nearer to the start of L.
void RazmerTextNearEnd(const LIN& L, Pnt& P);
// The two texts of R into RazmTxt1 and RazmTxt2; a dimension without a text
// gets the text "0". Changes the text height and slant of the settings and
// ColorRazm. Always true.
bool LoadRazmerTexts(TRazmer* R);
// The text elements (and the frame of a framed value) into TekStructur.
void AddRazmerTexts(double Angle);
// ShirTexta: the wider text, plus 4 paper millimetres for a framed value.
void RazmerTextWidth();
// The starts of the two texts centred along L.
void PlaceRazmerTexts(const LIN& L);
void RazmerTextsOnLine(const LIN& L);
// The rubber-band outline of a working text.
void DrawXorTextFrame(const Primitiv& Text);
// The inscription at the picked point RazmPnts()[5]; without Final only
// the rubber-band frames are drawn.
void PlaceRazmerTextAt(bool Final);

// Paper millimetres in drawing units.
double PaperToDrawing(double mm);

} // namespace orv
