// The text engine: every text of a drawing is measured and stroked here on
// top of the vector fonts, with its markup (1251 characters):
//   "^" two digits  the font of that number for what follows ("^05": 5);
//                   anything but two digits: the built-in font 0
//   "@"             main / second built-in alphabet (font back to 0)
//   "\"             special-symbol mode: two digits give one symbol;
//                   "\\" is a backslash
//   "#", "$"        upper / lower index on and off
//   "!" a ";" b "!" a stacked fraction; "!!" is "!"
//   "&" n a;b;c "&" a surface-roughness sign of form n 1..6; "&&" is "&"
// Texts are UTF-8 here and converted to the 1251 code page first.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "doc2d/ScreenDraw2D.h"

namespace orv {

// The length of the line in drawing units (divided by TekMstb).
double GetTextLength(double slantDeg, const std::string& text, double widthFactor, double height);
// Lays the line out from base; with draw the strokes go to the list or onto
// the canvas (current pen). Returns the end point of the line.
Pnt BuildVectorText(double slantDeg, const std::string& text, bool draw, IElementTarget2D* list, const Pnt& base,
                    double widthFactor, double height, double angle);
// Draws a text element (mode 1 normal, 2 erase, 3 selected) or writes its
// strokes into the target.
void DrawTextElement(int32_t mode, uint32_t color, const StrTxtNew& text, IElementTarget2D* target = nullptr);
// The corners of the frame 1 unit around the text line; returns its length.
// With lengthOnly only the length is computed.
double CalcTextFrame(double slantDeg, const std::string& text, const Pnt& base, double angle, double widthFactor,
                     double height, std::array<Pnt, 4>& corners, bool lengthOnly = false);
double CalcTextFramePoints(const StrTxtNew& text, std::array<Pnt, 4>& corners);
// p turned about c by the angle.
Pnt RotateTextPoint(const Pnt& p, const Pnt& c, double angle);

} // namespace orv
