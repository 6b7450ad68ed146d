// Sheets (".ldr") and fragments (".frg") of the DOS generation read into
// one layer buffer of the print kernel: lines, circles, arcs, texts and
// hatches, and dimensions completed with their extension lines and value
// texts.
//
// A DOS drawing is a sequence of 6-byte cells (see TypeEl.h): 6-byte reals
// and command cells read as (kind b5, code b0, p b3, q b4). Cell 0 is the
// signature (0, 8, 4, 6); cell 1 of kind 11 marks a fragment, whose name
// length is b4 of cell 8 (head of ceil(n/4) + 9 cells); a sheet has its
// title length in b4 of cell 5 and, when cell 5's code is above 20, the
// dimension letter height and slant in cells 6 and 7 (head of
// ceil(n/4) + 18 cells, else ceil(n/4) + 6). The commands follow up to the
// end command 99.
//
// The result is the kernel's error code: 0, or 9 ("Ошибка в структуре
// файла.") for a wrong head, the other form, a command of kind 0, 4 or of
// no known kind, and a file that ends before its end command. Elements read
// before an error stay in the layer. A file that cannot be read raises the
// file layer's exception.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orv::druvok {

class TOblBufer;

enum class TDosForm { None, Sheet, Fragment };

struct TDosHead {
  TDosForm Form = TDosForm::None;
  int32_t Cells = 0; // the head's length in cells
};

// The form and head length of a DOS drawing; a sheet head with a title
// sets the letter height and slant of MarkParams.
TDosHead ReadDosHead(const std::string& fileName);
TDosHead ReadDosHeadBytes(std::span<const uint8_t> bytes);

// Executes the commands after the head into the layer (cleared first).
void ReadDosDrawing(TOblBufer& layer, const std::string& fileName, TDosForm form, int32_t headCells);
void ReadDosDrawingBytes(TOblBufer& layer, std::span<const uint8_t> bytes, TDosForm form, int32_t headCells);

// Each reads only its own form; the other gives error 9.
void LoadDosSheet(TOblBufer& layer, const std::string& fileName);
void LoadDosFragment(TOblBufer& layer, const std::string& fileName);
void LoadDosBytes(TOblBufer& layer, std::span<const uint8_t> bytes, TDosForm form);

// The 6-byte real of a cell.
double DosReal(const uint8_t* cell);
// The four characters of a text cell (b5, b0, b3, b4), in code page 866.
std::string DosCellToText(const uint8_t* cell);
// Code page 866 to 1251 for the letters ("А" to "п" and "р" to "я"), with
// a "0" after every "^" (the two-digit font numbers of the text markup).
std::string DosTextToWindows(const std::string& oemText);

// The value text of a dimension, in code page 1251 with the markup of the
// stroke fonts ("\NN" a sign, "#" and "$" the upper and lower index).
struct TDosDimension {
  int32_t Form = 0; // F
  int32_t P = 0;    // the head's p: above 10 a text on a shelf
  int32_t Mode = 0; // display mode
  double V = 0, U = 0, W = 0;
  std::string FitClass;
};
std::string DosDimensionValueText(const TDosDimension& d);
// The main and the second text of a dimension from its stored text.
void ComposeDosDimensionText(const TDosDimension& d, const std::string& stored, std::string& mainText,
                             std::string& secondText);

} // namespace orv::druvok
