// The converter between the lines, arcs and circles of drawing lists and
// the kernel's 2D elements (T2DLine, T2DArc, T2DCircle, T2DElemList).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draw2d/Typebuf.Primitives.h"
#include "geometry/Geometry2D.h"

namespace orv {

// The colour value that selects the colour of the line type (TablColor).
constexpr uint32_t LineTypeColorValue = 0x1FFFFFFF;

// Appends kernel elements for the lines, circles and arcs of the list;
// signs, dimensions, splines and blocks give their inner elements, as one
// nested list each with nested, else directly. With mainLinesOnly elements
// of any line type but 1 are left out.
void OblTo2DElemList(const TOblBufer& list, T2DElemList& out, bool nested, bool mainLinesOnly);
std::unique_ptr<T2DLine> LinTo2DLine(const TLin& e);
std::unique_ptr<T2DCircle> OkrTo2DCircle(const TOkr& e);
std::unique_ptr<T2DArc> DugTo2DArc(const TDug& e);

// Every element of the kernel list as a drawing element in the layer (a
// nested list into the same layer); lines and arcs with thickness -1 and
// end kinds 0, circles with thickness 0.
void Add2DElemListToObl(TOblBufer* layer, const T2DElemList& list, uint16_t lineType, uint32_t color);
void Add2DElementToObl(TOblBufer* layer, const T2DElement& element, uint16_t lineType, uint32_t color);

// Reads a fragment file into the kernel list, its base point moved to the
// origin; false when the file cannot be read.
bool ReadFrgTo2DElemList(const std::string& FileName, T2DElemList& out, bool mainLinesOnly);

} // namespace orv
