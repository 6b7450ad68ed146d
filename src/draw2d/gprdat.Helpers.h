// The small helpers of the drafting dialogs: the 2D message helpers that
// NetSoobsh silences, numbers to and from text with the user's decimal
// separator, key filters of numeric edits, shortening of displayed paths,
// and the screen and colour-table set-up of the drawing state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/MessageDialogs.h"
#include "draw2d/gprdat.h"

namespace orv {

// ---- messages ----

// The message service of the engine; every call is silent while NetSoobsh
// is set (questions then answer no).
class TDialogs2D : public TDialogs {
public:
  // The error box with the text, then TekSoobsh emptied.
  static void ErrDlg(const std::string& Value);
  // The message dialog of type error with an OK button, then TekSoobsh
  // emptied.
  static void MsgDlg(const std::string& Value);
  // The yes/no question of type confirmation.
  static bool MsgDlgQuest(const std::string& Value);
  // The same with the box that stops the question from being asked again.
  static bool MsgDlgQuestNoCheck(const std::string& Value);
};

// The flags of the application's message box (the system's values).
constexpr uint32_t MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
                   MB_RETRYCANCEL = 0x5;
constexpr uint32_t MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
// The application's message box: caption, text, buttons and icon by flags;
// the pressed button (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7, ...). Not
// silenced by NetSoobsh.
int32_t MsgBoxApp(const std::string& caption, const std::string& text, uint32_t flags);

// ---- numbers ----

// The decimal separator of the user's format settings ("." unless set).
char DecimalSeparator();
void SetDecimalSeparator(char sep);

// x brought to the nearest multiple of 10^d, ties to the even multiple;
// the scaled value is left unrounded when its magnitude reaches 2^64; d
// outside -20..20 gives 0.
long double Okrugl(int32_t d, long double x);
// 0 when x is 0 within EpsRawn, else x rounded to n decimals with halves
// pushed up (Okrugl(-n, x + 0.00001)); n outside -20..20 raises ERangeError.
double OkruglDo(int32_t n, double x);

// A real as short text: "0" for 0; values of 1 and more with at most three
// decimals; smaller ones (negative ones too) with up to six decimals, cut
// to two significant digits after leading zeros, else to three decimals.
std::string ChisloToStr(double x);
// OkruglDo(n, x) with n decimals, trailing zeros and separator dropped.
std::string ChisloToStrN(int32_t n, double x);
// ChisloToStrN with the decimals of linear dimensions (TekParRaz).
std::string ChisloToStrRz(double x);
// The run-time's default real text: scientific, 18 significant digits and
// a four-digit exponent, "." as separator, a blank before a non-negative
// value (" 2.50000000000000000E+0000").
std::string ExtToStr(double x);
// Reads a typed number (the first "," counts as "."). Not a number: the
// error box "Неверный ввод числа" (silent while NetSoobsh), false. Outside
// min..max: the application's box "Ошибка" with "Значение должно быть в
// интервале от <min> до <max>" (shown even while NetSoobsh), false.
bool StrToChislo(const std::string& s, double& x, double min, double max);
// The text of a range bound: up to three decimals, no trailing zeros
// (the pattern "0.###;-0.###;0").
std::string FormatRangeBound(double v);

void PColor(uint32_t color, bool poSloy, TPColor& Cl);

// ---- key filters (a key of the key-press event; 0 swallows it) ----

// Backspace (8), Enter (13) and the digits pass; with drob also ",", "."
// and the separator (both become the separator, refused when the text
// already holds one unless znaki is set); with minus "-"; with znaki "*",
// "+", "/". Anything else, and any key above 255, gives 0.
char32_t FiltrKlawChisla(char32_t key, bool minus, const std::string& text, bool znaki, bool drob);
char32_t FiltrKlaw(char32_t key, bool minus, bool drob);

// ---- displayed paths ----

// Shortens a displayed path by one folder: "/" alone becomes empty; else a
// leading "/" is set aside, a leading ".../" removed, everything up to and
// including the first "/" removed and ".../" put in front (nothing left
// when no "/" remains), and the "/" put back in front. Empty stays empty.
void SokratPut(std::string& s);
// res = s, shortened folder by folder while wider than width (measured by
// textWidth); the file name always stays.
void SokratPutDoShiriny(const std::string& s, const std::function<int32_t(const std::string&)>& textWidth,
                        int32_t width, std::string& res);

// ---- lists ----

// A text list whose lines may own an object.
class TStringObject {
public:
  virtual ~TStringObject() = default;
};
struct TStringsItem {
  std::string Text;
  TStringObject* Object = nullptr;
};
using TObjectStrings = std::vector<TStringsItem>;

// Empties the list and adds ten empty lines.
void InitSpisok10(std::vector<std::string>& list);
// Frees the object of every line and clears its reference.
void FreeObjectsStrings(TObjectStrings& list);

// ---- screen and colours ----

// PixMMX = width / 275 and PixMMY = height / 200; when the display reports
// its size in millimetres, pixels per millimetre of that size. The metrics
// are kept for Reset.
void InitEkranMM(const TScreenMetrics& screen);
// Every TablColor entry colour 0, not by layer; entry 0 $00FF00.
void SbrosTablColor();
// GranOkna1, GranOkna2 from RazmOkna, Xokno, Yokno, KFokno and TekMstb.
void SetGranOkna();

} // namespace orv
