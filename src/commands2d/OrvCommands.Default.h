// The default command of the 2D windows and the grips of the elements.
//
// When no other command runs, TcmDefault is current: a click selects, a
// double click on an element (DefaultCommandPick) highlights it alone and
// lays grips on its characteristic points, and a click on a grip
// (StartEditCommand) starts the editing command that fits the element,
// found by its class name through the command factory; a name not
// registered starts nothing and the default command stays.
//
// Where the grips and the picked element are kept:
//   the grip list         SpisMarkerov (the number of the grip hit last in nom)
//   the picked record     NajdPrm[1] (for a sign its first text, height and
//                         slant); the grip list keeps a copy (lod)
//   the grip points       TochkiPrm 1 .. 10 (the construction points); a
//                         sign of kind 40 keeps its arrow end in entry 3
//   the sign texts 2 .. 4 DefaultPickSignTexts()
//   a panel's size, type  DefaultPickPanel()
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "commands2d/OrvCommands.h"

namespace orv {

// The class names of the editing commands.
inline constexpr const char* cmEditLine = "TcmEditLine";
inline constexpr const char* cmEditCircle = "TcmEditCircle";
inline constexpr const char* cmEditDug = "TcmEditDug";
inline constexpr const char* cmEditBitMap = "TcmEditBitMap";
inline constexpr const char* cmEditSpecznak = "TcmEditSpecznak";
inline constexpr const char* cmEditSpline = "TcmEditSpline";
inline constexpr const char* cmOformTextEdit = "TcmOformTextEdit";
inline constexpr const char* cmRazmEdit = "TcmRazmEdit";

// The grip aperture in screen pixels.
constexpr double GripAperturePixels = 20;

// TcmDefault itself is declared in OrvCommands.h.

// The second, third and fourth text of the sign picked last (its first text
// is the picked record's).
std::array<std::string, 3>& DefaultPickSignTexts();

// The panel picked last: its width, height and type, for the editing of
// its size.
struct TDefaultPickPanel {
  double Width = 0, Height = 0;
  int32_t Tip = 0;
};
TDefaultPickPanel& DefaultPickPanel();

// The double click under the default command (nothing under another command
// or while the automatic entry is active).
void DefaultCommandPickImpl();
// The click on a grip.
void StartEditCommandImpl();

// Puts the two routines above behind the window's calls (StartUpCommands2D
// does it, after registering TcmDefault).
void ConnectDefaultCommand2D();

} // namespace orv
