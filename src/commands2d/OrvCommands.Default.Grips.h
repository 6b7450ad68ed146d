// The grip points of the elements the default command edits: the
// characteristic points of a segment, circle, arc, text, picture, spline
// or text block, and those of the special signs by their kind.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "draw2d/gprdat.h"

namespace orv {

class TElement;
class TSpecznak;

// Segment: its ends; circle: centre and the points at the radius at 0, 90,
// 180, 270 degrees; arc: centre, start, end, middle; text: two opposite
// corners of its frame and the middle between them; picture: its four
// corners; spline (ins 13): its nodes; text block (ins 19): its insertion
// point. lod is the found record, top the element it names. Empty for any
// other kind.
std::vector<Pnt> ElementGrips(const Primitiv& lod, TElement* top);

// The grips of a special sign by its kind (empty for kinds 34, 48 and 49),
// its texts taken in turn into the picked record's text and the sign texts
// 2 to 4; the arrow end of kind 40 goes to *arrowEnd.
std::vector<Pnt> SignGrips(const TSpecznak& sign, Primitiv& picked, std::array<std::string, 3>& texts,
                           Pnt* arrowEnd = nullptr);

} // namespace orv
