// FrameBoxParamsBoard: the plain rules of the parameter frame of pull-out
// shelves (boxes/forms/FrameBoxParamsBoard.h shows them).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "boxes/Boxes.Classes.Kernel.h"

namespace orv {

class TBoxParamsBoard;

// The rows of the shelf's property grid (property name, caption): "X1"
// OffsetSide, "Y1" OffsetFastSideBottom, "Y2" OffsetFastHole2.
std::vector<std::pair<std::string, std::string>> BoxBoardPropRows();
// The numeric properties those rows name; the table refers to params,
// which must outlive it.
TFloatProperties BoxBoardFloatProperties(TBoxParamsBoard& params);
// A real in the shortest decimal text of the program's number format (up
// to 15 significant digits, a point as separator).
std::string BoxFloatText(double value);

// The fixed pictures and the bottom picture of the frame.
inline constexpr const char* kBoardPictureYMin = "YminNapr";
inline constexpr const char* kBoardPictureAdv1 = "BoardAdv1";
inline constexpr const char* kBoardPictureBottom = "BoardRailsBottom";

} // namespace orv
