// The leader and shelf of a dimension inscription that stands off its
// dimension line, and the pick step through which the user gives the
// shelf's start and end.
//
// The builder works on the working state of RazmerState.h: RazmPnts 5 is
// the shelf start S, 6 the shelf end E, RazmPrim.pl the leader start,
// RazmPrim.L the dimension line (or, for radii, the leader line whose
// element stands at RazmPrim.adres in TekStructur). New elements go into
// TekStructur in ColorRazm, line type 2, thickness -1.
#pragma once

#include <cstdint>

namespace orv {

// The status-line messages of the shelf picks (before translation).
inline constexpr const char* MsgPolkaNaRazmLinii = "Начало полки не должно лежать на размерной линии";
inline constexpr const char* MsgPolkaNapravlenie = "Некорректное задание направления полки";

// Without Final the rubber bands of the shelf and the leader for the
// current points; with Final the leader, the shelf and the two working
// texts. Kind 1 starts the leader at the middle of the dimension line, or
// at its nearer end when S lies within 15 degrees of the line's direction
// beyond it (never for an angular dimension); S is then moved onto the
// line's extension. Any other kind starts at RazmPrim.pl: a new plain
// leader for a common dimension line (sub-kind 3), otherwise the leader
// element of the dimension is changed to end at S with an arrow at its
// start, jogged when a radius's leader is longer than 21 paper mm. First:
// the shelf start is still being given (E is neither snapped nor drawn).
// E is snapped to the horizontal or vertical through S (vertical at 45
// degrees); the points are written back.
void BuildRazmerPolka(uint8_t Kind, bool First, bool Final);

// The pick routine of the two shelf steps: while the command state's
// FirstPoint is set the shelf start follows the current point (for Kind 2
// projected onto the dimension line's line) and a click fixes it; then the
// end follows, and a valid click builds the shelf, stores it in
// RazmPolka.L and sets the command step to 0. A start on the dimension
// line, and an end on it, on the leader or behind the leader's start, are
// refused through the current command's Error; the state stays.
void PolkaRazmerStep(uint8_t Kind, bool DrawFlag);
// Registers PolkaRazmerStep(Kind) as the pick routine with the pick state
// and sets FirstPoint: the shelf start is awaited.
void SetPolkaRazmerPick(uint8_t Kind, int32_t PickState);

} // namespace orv
