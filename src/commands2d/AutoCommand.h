// The modes of the automatic coordinate entry (TAutoCommand of the 2D
// window, doc2d/Commands2D.h): short interactive modes switched on while any
// command is current; they take the next clicks and then give the steps back
// to the command at the step where it was interrupted.
//
// Modes (AwtonomIndex):
//   1  distance and offsets between two points (ortho snap while ortho is on)
//   2  angle between two segments
//   3  centre of a circle or arc (a point element is made there)
//   5  zoom to a window given by two corners
//   6  new position of the local coordinate system
//   22 angle of one segment
//   4, 7, 44 prompts only; active until the current command finishes
// The measuring modes end in the information window (ShowInfoWindow with
// kind 1, 2, 3 or 22). A click of modes 2, 3 and 22 that finds no segment,
// circle or arc is ignored: the step stays and nothing is made.
//
// Every routine follows the draw-flag protocol of the step pass: the
// not-XOR image drawn last goes, and with the flag the cursor is taken and a
// click acts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commands2d/MeasureInfo.h"
#include "doc2d/Commands2D.h"

namespace orv {

// The step of the running mode; afterwards, when the mode has ended or the
// current command has finished, the mode is inactive, the click consumed
// and the command's step (CountPoint) shown again.
void AutoComDrawProc(TAutoCommand& awto, int32_t draw);
// The prompt of the mode (always imkInfo, translated); sets the window's
// cursor kind where the mode picks elements or points.
void GetAutoHint(const TAutoCommand& awto, TInfoMessageKind& kind, std::string& text);

// The mode steps themselves.
void dai_lxy(TAutoCommand& awto, int32_t draw);
void dai_Fi(TAutoCommand& awto, int32_t draw);
void dai_FiLin(TAutoCommand& awto, int32_t draw);
void ris_centr(TAutoCommand& awto, int32_t draw);
void Inokno(TAutoCommand& awto, int32_t draw);
void dai_lsk(TAutoCommand& awto, int32_t draw);

// The modal information window of the current window's automatic entry
// (its Element and Element1); nothing while one is open.
void ShowInfoWindow(uint8_t kind);
bool InfoWindowOpen();
// The window that shows the information (the forms library fills it;
// unset, nothing is shown).
std::function<void(const TMeasureInfo&)>& InfoWindowHook();

} // namespace orv
