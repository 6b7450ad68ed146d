// Element search and hit-testing of the 2D documents: which element of a
// layer lies under a point, which characteristic point or crossing lies
// nearest to it, and the two small searches of structures and blocks.
//
// A search takes a kind set over 0..127 in which bit k (1..40) asks for
// elements of kind k; some bits and exact sets mean more:
//   bit 0    any kind: alone, every kind but hatches (6) and points (4);
//            with other bits, kinds from 6 up without being listed
//            (hatches only when listed) and kinds 1..5 when listed; with
//            bit 0 (not alone) furniture panels (20) are searched through
//            their own list with the set less bit 0
//   bit 15   a hit inside a top-level block names the block
//   bit 23   estimate records (23) are found: the first one ends the scan
//   bit 33   the furniture flag: the frame block "$$$Ramka" is skipped;
//            taken out of the set before the scan (20 and 30 set it too)
//   bit 60   only elements whose line type is in Linstr (when not empty)
//   bit 115  only highlighted elements; blocks are skipped
//   {5}      texts inside text tables (12) are searched
//   {20}     panels inside assemblies (30) are searched
//   {30}     assemblies are candidates themselves
//   {15}     only elements inside blocks count
//   {0}      the result names the top-level element that holds the hit
// Distances are in the units of the layer searched. Of two elements at the
// same distance the one earlier in the layer wins, whether the layer's
// spatial index or the plain scan is used.
#pragma once

#include <cstdint>

#include "draw2d/TypebufOkn.h"

namespace orv {

// The nearest element of the set in the list; lod.npr 0 when none.
// adrsloy is the index of the top-level element that holds the hit. With
// ortho on and a valid reference line along an axis, the nearest point
// becomes the crossing with that line and MIN the distance from its second
// point; EstOpornLin is then cleared.
void FindNearestElement(TOblBufer* list, const TKindSet& kinds, const Pnt& P, Primitiv& lod);
// The nearest element in the current layer, with sloy0 also in layer 0
// (which wins only when nearer by more than EpsRawn); pl is P when nothing
// was found.
void FindElementAtPoint(const TKindSet& kinds, const Pnt& P, bool sloy0, Primitiv& lod);
// The same, never returning element exclIndex of exclList (at any depth),
// always skipping the frame block and not entering furniture panels and
// assemblies.
void FindOtherElementAtPoint(const TOblBufer* exclList, int32_t exclIndex, const TKindSet& kinds, Primitiv& lod,
                             bool sloy0, const Pnt& P);
// The nearest characteristic point of the layer's elements (structures
// entered, but kind 39), each multiplied by scale before it is measured
// against P (given in the same scaled units). False, res untouched, when
// the layer offers no point.
bool FindSnapPoint(TOblBufer* layer, const Pnt& P, Pnt& res, double scale, bool ends, bool midpoints);
// The crossing nearest to P of the line, circle or arc under P (searched
// over the current document) with the segments, circles and arcs of every
// working layer of every view; res is P and found false when there is none.
void FindIntersectionPoint(const Pnt& P, Pnt& res, bool& found);
// Every coordinate (and the radius) times factor / TekMstb.
void ScaleLin(LIN& l, double factor);
void ScaleOkr(OKR& o, double factor);
void ScaleDug(DUGA& d, double factor);

// The nearest element of the set in the list, blocks answering for the
// elements inside them (ins 15); with exactly {15} the record is reset
// first and only blocks are candidates, as a whole. Otherwise lod.MIN is
// the distance to beat.
void FindKindInList(TOblBufer* list, const TKindSet& kinds, const Pnt& P, Primitiv& lod);
// The nearest element of the layer, structures included (npr and ins its
// kind, adres_ins the hit inside it). inner receives the structure's inner
// list; first, when it is 0, the index of the winner. False when nothing
// was found.
bool FindStructElement(TOblBufer* layer, const Pnt& P, const TKindSet& kinds, Primitiv& lod,
                       TOblBufer** inner = nullptr, int32_t* first = nullptr);

// Registers these searches as the search services of the element model.
void RegisterSearchServices2D();

} // namespace orv
