// The furniture records of drawing files: items (22) and assemblies (30).
// Panel records (20) and the furniture header (21) are not read yet: such
// a record ends the read with "Ошибка в структуре файла".
#pragma once

#include "doc2d/LdwFile.h"

namespace orv {

// Fills LdwFurnitureIO() with the readers.
void RegisterLdwFurniture();

// The record of an assembly: the head, its inner records and (version 70
// on) its parameter list. Read as a new assembly of target with name,
// code and sizes; version 1, quantity 1, zero points and angles.
void ReadSborkaRec(TLdwReadContext& c, const TLdwRecHeader& h, TOblBufer* target);

} // namespace orv
