// Editing a placed special sign by its grips: the default command shows
// the grips of the sign (SpisMarkerov, the sign in RazmPrim, its first text
// record in RazmPrim.tt) and starts the sign edit command on the grip
// clicked; the cursor moves that grip, a click rebuilds the sign from the
// changed points as a new element at the old one's place in one undo step,
// and the text grip opens the sign's text dialog (OK acts as the click,
// Cancel ends the edit unchanged).
//
// While a sign is edited it is built with the text height and slant of its
// own first text, width factor 1 and the colour of its first inner
// element; those settings come back after every pass.
//
// Every kind with grips has its editor; kinds 34, 48, 49 and above 52 have
// none (the command finishes).
#pragma once

#include <array>
#include <string>

namespace orv {

// The step routine of the sign edit command (SpecznakEdit.Command.h).
void SpecznakEditDraw(bool DrawFlag);
// The sign texts 2 to 4 that the pick of the grips found; the command
// takes them from the default command when it starts.
std::array<std::string, 3>& SpecznakPickTexts();
// The end of an edit: what it kept is freed.
void EndSpecznakEdit();
// Registers the sign edit command's class (StartUpDimensions).
void RegisterSpecznakEditCommand();

} // namespace orv
