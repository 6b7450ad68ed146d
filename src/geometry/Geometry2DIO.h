// The three stored forms of a contour: child elements of an XML node, records
// in a tagged stream, and raw records in the binary data of an XBS node. The
// routines read into and write from an existing list; the owning object
// chooses the node or the stream.
//
// XML: one child per element, "L" (x1, y1, x2, y2), "A" (Cx, Cy, x1, y1, x2,
// y2, Dir), "C" (x, y, Rad, Dir) and "E" (Cx, Cy, Ra, Rb, Ang, Dir); readers
// skip other children, so files with ellipses still read in older programs.
//
// Records: a count, then per element a tag byte and its payload: 16 line
// (Pos1, Pos2), 17 circle (Center, CirRadius), 18 arc (Center, Pos1, Pos2,
// ArcDir), 19 ellipse (Center, MajorRadius, MinorRadius, MajorAxisAngle), 32
// nested list (a complete list in the same form). A reader skips any other
// tag as one byte, counted as one record. The count written is the number of
// records that follow.
#pragma once

#include <cstdint>

#include "formats/NativeXml.h"
#include "formats/StreamWrapper.h"
#include "formats/XBSFormat.h"
#include "geometry/Geometry2D.h"

namespace orv {

// Record tags.
constexpr uint8_t ContourTagLine = 16;
constexpr uint8_t ContourTagCircle = 17;
constexpr uint8_t ContourTagArc = 18;
constexpr uint8_t ContourTagEllipse = 19;
constexpr uint8_t ContourTagList = 32;

// Nested lists deeper than this are refused as corrupt data (EReadError).
constexpr int MaxContourNesting = 64;

void LoadContourFromXml(const TXmlNode& Node, T2DElemList& List, bool ClearFirst);
void SaveContourToXml(TXmlNode Node, const T2DElemList& List);

void LoadContourFromStream(TExStream& Stream, T2DElemList& List, bool ClearFirst);
void SaveContourToStream(TExStream& Stream, const T2DElemList& List);

// Data of 4 bytes or less (no list) leaves the list as it is (cleared when
// ClearFirst).
void LoadContourFromXBS(const TXBSNode* Node, T2DElemList& List, bool ClearFirst);
// Replaces the node's binary data with the list.
void SaveContourToXBS(TXBSNode& Node, const T2DElemList& List);

// The raw record form over any byte stream.
void WriteContourRaw(TStream& Stream, const T2DElemList& List);
void ReadContourRaw(TStream& Stream, T2DElemList& List);

} // namespace orv
