// FrameBoxParamsKorob: the plain rules of the parameter frame of carcass
// drawers (boxes/forms/FrameBoxParamsKorob.h shows them): the rows of its
// two property grids and the captions and pictures that follow its check
// box and buttons.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "boxes/Boxes.Classes.Kernel.h"

namespace orv {

class TBoxParamsKorob;

// The side grid: "Y1" OffsetFastSideBottom, "Y11" OffsetFastHole2.
std::vector<std::pair<std::string, std::string>> BoxKorobSidePropRows();
TFloatProperties BoxKorobSideProperties(TBoxParamsKorob& params);
// The facade grid, six rows: "D", "H", "X" and "Y1" (its y) of the first
// hole of HoleListFacade, "Y2" (y) of its second hole, "Y3" (y) of the
// first hole of HoleListFacadeCenter. A hole the list lacks, or one
// without a hole template, reads as 0 and takes nothing.
std::vector<std::pair<std::string, std::string>> BoxKorobFacadePropRows();
TFloatProperties BoxKorobFacadeProperties(TBoxParamsKorob& params);

// The caption of the bottom-width edit (untranslated): "На сколько ширина
// ящика меньше ширины ниши" without a bottom, else "Ширина дна ширина ниши
// минус".
const char* BoxKorobBottomWidthCaption(bool noBottom);
// The facade picture: "KULAKFAS4" for four holes, else "KULAKFAS5".
const char* BoxKorobFacadePicture(bool fourHoles);

// The fixed pictures.
inline constexpr const char* kKorobPictureYMin = "YMinKulak";
inline constexpr const char* kKorobPictureSide = "KULAKBOK";

} // namespace orv
