// The furniture records of drawing files: panels (20), the furniture header
// (21), items (22) and assemblies (30), and the writer of the furniture
// header.
//
// Furniture header (21), 44 bytes as written: Doubles GabX, GabY, GabZ,
// GabS, Integers 0, 1 and the document's package number NomPa; an end
// record (200) follows. In older sheets the third Integer counts material
// records (String[255] name, Double thickness) that follow it; the header
// of such a form makes the panels of its record level use the older
// layout. Read without the sheet flag, the header is skipped by the length
// its record header carries.
//
// Panel record (20): the current layout (panel record, work-layer records,
// fasteners, layout fasteners, materials, grooves, facings, positions) or
// the older one (older panel record, work-layer records, six fastener
// lists in the older form). Every count is checked against the bytes left
// before anything is read or allocated by it.
#pragma once

#include "doc2d/LdwFile.h"

namespace orv {

// Fills LdwFurnitureIO() with the readers and the header writer, and
// gives the groove profile its fragment reader.
void RegisterLdwFurniture();

// The record of an assembly: the head, its inner records and (version 70
// on) its position list. Read as a new assembly of target with name, code
// and sizes; version 1, quantity 1, zero points and angles.
void ReadSborkaRec(TLdwReadContext& c, const TLdwRecHeader& h, TOblBufer* target);

// A panel record in the layout its record level chose.
void ReadBlockMRecord(TLdwReadContext& c, TOblBufer* target);

} // namespace orv
