// Geometry operations of the selection tool on element lists: chaining
// loose curves into closed contours, the picture of elements turned about
// an axis that lies in the drawing plane, the removal of duplicate and
// overlapping segments, and the total length of curves. All work in
// drawing units with the tolerance EpsRawn.
#pragma once

#include "draw2d/ContourServices2D.h"
#include "draw2d/Typebuf.h"

namespace orv {

// Keeps the solid lines (line types 1 and 8) that are segments, circles,
// arcs or splines, frees the others, and puts them back in chains: each
// circle a closed chain of its own, then chains grown from the first
// remaining element by the first element (in list order) that touches an
// end; collinear segments and arcs of one circle that follow each other
// are merged, a repeated segment or arc is freed and ends its chain. The
// layer takes the elements chain by chain, inkont numbering the chains
// from 1. True when every chain is closed; otherwise out is the last
// element of the last open chain. Drawing is suppressed for the run.
// The elements are taken out of the layer without an undo record.
bool ChainContours(TOblBufer* layer, TElement*& out);
// The same result by scanning the remaining elements from the first for
// each step (quadratic); the reference of the indexed one.
bool ChainContoursPlain(TOblBufer* layer, TElement*& out);

// Adds to target (at its end) the source's elements as seen after a turn
// by angle about the axis through a1 and a2: every point keeps its foot
// on the axis and its distance from it is multiplied by cos(angle).
// Segments stay segments (nothing for one that shrinks to a point),
// circles become 14 arcs (2 under radius 1), arcs become segments within
// 0.05 of them; hatches are turned into a new hatch, blocks are entered.
void RotateSelectionAboutAxis(TOblBufer* target, const TOblBufer* source, const Pnt& a1, const Pnt& a2, double angle);

// Merges overlapping collinear segments into the earlier one, marks
// zero-length and covered segments with line type 10 and then frees every
// element of line type 10 (also inside blocks), without undo.
void DeleteDuplicateElements(TOblBufer* list);
// The same by comparing every segment with every earlier one; the
// reference of the indexed one.
void DeleteDuplicateElementsPlain(TOblBufer* list);

// The length of the lines, circles and arcs (auxiliary ones not counted).
double GetElementsLength(const TOblBufer* list, bool highlightedOnly);

// Registers the operations above as the contour services of the engine.
void RegisterContourServices2D();

} // namespace orv
