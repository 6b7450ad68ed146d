/*
 * Serves the 2D engine with message boxes, conversion of numbers to and from text, key filters,
 * shortened paths and the setup of screen and window values. Number output shares one decimal
 * separator, read from the C locale on first use and replaceable at run time; input accepts a
 * comma or a point whatever the separator is. The TDialogs2D calls stay silent while NetSoobsh is
 * set in the drawing state, whereas MsgBoxApp does not consult that flag.
 */
#include "draw2d/gprdat.Helpers.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>

#include "base/Localization.h"
#include "base/TaskDialogs.h"
#include "draw2d/geom.h"

namespace orv {

// ---- messages ----

void TDialogs2D::ErrDlg(const std::string& Value) {
  // A suppressed message leaves TekSoobsh as it was; it is cleared only after a message has been
  // shown.
  if (Gpr().NetSoobsh) return;
  ErrBox(Value);
  Gpr().TekSoobsh.clear();
}

void TDialogs2D::MsgDlg(const std::string& Value) {
  if (Gpr().NetSoobsh) return;
  MessageDlg(Value, mtError, {mbOK});
  Gpr().TekSoobsh.clear();
}

bool TDialogs2D::MsgDlgQuest(const std::string& Value) {
  // While messages are off the answer is no, so false can also mean that nobody was asked.
  if (Gpr().NetSoobsh) return false;
  return MsgDlgYesNo(Value, mtConfirmation);
}

bool TDialogs2D::MsgDlgQuestNoCheck(const std::string& Value) {
  if (Gpr().NetSoobsh) return false;
  return MsgDlgYesNoCheck(Value, mtConfirmation);
}

int32_t MsgBoxApp(const std::string& caption, const std::string& text, uint32_t flags) {
  TTaskDialog dlg;
  dlg.Caption = caption;
  dlg.Text = text;
  // The low four bits of the flags choose the buttons and the next four the icon, as in the
  // Windows message box.
  switch (flags & 0x0F) {
  case MB_OKCANCEL: dlg.CommonButtons = TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON; break;
  case MB_YESNOCANCEL: dlg.CommonButtons = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON; break;
  case MB_YESNO: dlg.CommonButtons = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON; break;
  case MB_RETRYCANCEL: dlg.CommonButtons = TDCBF_RETRY_BUTTON | TDCBF_CANCEL_BUTTON; break;
  case MB_ABORTRETRYIGNORE:
    // Task dialogs have no common buttons for abort and ignore, so all three are custom buttons
    // carrying their own results.
    dlg.Buttons = {{TDialogs::ButtonCaptions()[mbAbort], mrAbort, true, {}},
                   {TDialogs::ButtonCaptions()[mbRetry], mrRetry, false, {}},
                   {TDialogs::ButtonCaptions()[mbIgnore], mrIgnore, false, {}}};
    break;
  default: dlg.CommonButtons = TDCBF_OK_BUTTON; break;
  }
  switch (flags & 0xF0) {
  case MB_ICONERROR: dlg.MainIcon = TD_ERROR_ICON; break;
  case MB_ICONWARNING: dlg.MainIcon = TD_WARNING_ICON; break;
  case MB_ICONQUESTION:
  case MB_ICONINFORMATION: dlg.MainIcon = TD_INFORMATION_ICON; break;
  default: break;
  }
  // 0 means the dialog could not be run; it is not a button result.
  if (!dlg.Execute()) return 0;
  return dlg.ModalResult();
}

// ---- numbers ----

namespace {
char& SeparatorRef() {
  // Set once, on the first call; later locale changes have no effect, only SetDecimalSeparator
  // does.
  static char sep = [] {
    const std::lconv* lc = std::localeconv();
    return lc && lc->decimal_point && lc->decimal_point[0] ? lc->decimal_point[0] : '.';
  }();
  return sep;
}

// printf's "%.*f" with the user's separator.
std::string Fixed(double x, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, x);
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = DecimalSeparator();
  return s;
}

// Trailing zeros after the separator, then a trailing separator, removed.
void TrimZeros(std::string& s) {
  char sep = DecimalSeparator();
  // Without this return a whole number would lose its own zeros, 100 becoming 1.
  if (s.find(sep) == std::string::npos) return;
  while (!s.empty() && s.back() == '0')
    s.pop_back();
  if (!s.empty() && s.back() == sep) s.pop_back();
}

long double Pow10(int n) {
  long double r = 1;
  for (int i = 0; i < n; ++i)
    r *= 10;
  return r;
}
} // namespace

char DecimalSeparator() {
  return SeparatorRef();
}
void SetDecimalSeparator(char sep) {
  SeparatorRef() = sep;
}

// d is the power of ten to round to: 1234 with d = 2 gives 12.34, 12, then 1200, and d = -2 rounds
// to hundredths. A d outside -20..20 yields 0.
long double Okrugl(int32_t d, long double x) {
  if (d < -20 || d > 20) return 0;
  constexpr long double limit = 18446744073709551616.0L; // 2^64
  long double f = Pow10(d < 0 ? -d : d);
  long double scaled = d < 0 ? x * f : x / f;
  // Values of 2^64 and more are left unrounded.
  if (!(std::fabs(scaled) >= limit)) scaled = std::nearbyint(scaled);
  return d < 0 ? scaled / f : scaled * f;
}

double OkruglDo(int32_t n, double x) {
  if (n < -20 || n > 20) throw ERangeError();
  if (RawnyChisla(x, 0)) return 0;
  // The small addition lifts halves that would otherwise round to even: 0.125 to two places
  // becomes 12.501 hundredths and gives 0.13 instead of 0.12. The sign of n flips because Okrugl
  // counts places upwards.
  return static_cast<double>(Okrugl(-n, static_cast<long double>(x) + 0.00001L));
}

std::string ChisloToStr(double x) {
  if (RawnyChisla(x, 0)) return "0";
  char sep = DecimalSeparator();
  // Numbers from 1 up get at most three decimals, rounded; the rest start from six and are cut
  // below.
  if (std::trunc(x) >= 1) {
    std::string s = Fixed(x, 3);
    TrimZeros(s);
    return s;
  }
  std::string s = Fixed(x, 6);
  size_t p = s.find(sep);
  if (p == std::string::npos) return s;
  while (s.size() > p + 1 && s.back() == '0')
    s.pop_back();
  if (s.size() == p + 1) {
    s.pop_back();
    return s;
  }
  if (s[p + 1] == '0') {
    // Keeps two digits from the first non-zero one: 0.00123456 is printed as 0.001235 and cut to
    // 0.0012.
    size_t nz = s.find_first_not_of('0', p + 1);
    if (nz != std::string::npos && nz + 2 < s.size()) s.resize(nz + 2);
  } else if (s.size() > p + 4) {
    // Cut, not rounded, to three decimals.
    s.resize(p + 4);
  }
  return s;
}

std::string ChisloToStrN(int32_t n, double x) {
  // OkruglDo runs first, so an n beyond 20 throws before anything is printed.
  std::string s = Fixed(OkruglDo(n, x), n);
  TrimZeros(s);
  return s;
}

std::string ChisloToStrRz(double x) {
  return ChisloToStrN(Gpr().TekParRaz.TochnLin, x);
}

std::string ExtToStr(double x) {
  if (std::isnan(x)) return "Nan";
  if (std::isinf(x)) return x > 0 ? "+Inf" : "-Inf";
  char buf[64];
  // Gives 18 significant digits; the exponent is then rewritten with a sign and at least four
  // digits, and a non-negative number gets a leading space: 1.5 ends in E+0000.
  std::snprintf(buf, sizeof buf, "%.17Le", static_cast<long double>(x));
  std::string s = buf;
  size_t e = s.find('e');
  std::string mant = s.substr(0, e);
  int exp = std::atoi(s.c_str() + e + 1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%04d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
  if (mant[0] != '-') mant.insert(mant.begin(), ' ');
  return mant + tail;
}

std::string FormatRangeBound(double v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0')
      s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A value such as -0.0001 prints as -0.000 and is trimmed to -0.
  if (s == "-0") s = "0";
  for (char& c : s)
    if (c == '.') c = DecimalSeparator();
  return s;
}

bool StrToChislo(const std::string& s, double& x, double min, double max) {
  std::string t = s;
  size_t comma = t.find(',');
  // Only the first comma is replaced, so a second one stops the parser and the text is refused.
  if (comma != std::string::npos) t[comma] = '.';
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // from_chars does not accept a leading plus.
  if (first != last && *first == '+') ++first;
  double v = 0;
  auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
  // The whole text must be consumed. from_chars also reads inf and nan, which isfinite turns down.
  bool ok = first != last && ec == std::errc() && ptr == last && std::isfinite(v);
  if (!ok) {
    TDialogs2D::ErrDlg(TranslateStr("Неверный ввод числа"));
    return false;
  }
  // Assigned before the range check, so an out-of-range number reaches x although the result is
  // false; unreadable text leaves x alone.
  x = v;
  if (v < min || v > max) {
    MsgBoxApp(TranslateStr("Ошибка"),
              TranslateStr("Значение должно быть в интервале от") + " " + FormatRangeBound(min) + " до " +
                  FormatRangeBound(max),
              MB_ICONERROR);
    return false;
  }
  return true;
}

void PColor(uint32_t color, bool poSloy, TPColor& Cl) {
  Cl.Color = color;
  Cl.PoSloy = poSloy;
}

// ---- key filters ----

char32_t FiltrKlawChisla(char32_t key, bool minus, const std::string& text, bool znaki, bool drob) {
  if (key > 255) return 0;
  char32_t sep = static_cast<unsigned char>(DecimalSeparator());
  if (key == 8 || key == 13 || (key >= '0' && key <= '9')) return key;
  // Comma, point and the separator all come out as the separator. A second one is refused unless
  // signs are allowed, as text with operators can hold several numbers.
  if (drob && (key == ',' || key == '.' || key == sep)) {
    if (!znaki && text.find(static_cast<char>(sep)) != std::string::npos) return 0;
    return sep;
  }
  if (minus && key == '-') return key;
  if (znaki && (key == '*' || key == '+' || key == '/')) return key;
  return 0;
}

char32_t FiltrKlaw(char32_t key, bool minus, bool drob) {
  // With empty text passed, a repeated separator is not noticed here.
  return FiltrKlawChisla(key, minus, std::string(), false, drob);
}

// ---- displayed paths ----

void SokratPut(std::string& s) {
  if (s.empty()) return;
  if (s == "/") {
    s.clear();
    return;
  }
  bool root = s[0] == '/';
  if (root) s.erase(0, 1);
  // The earlier marker goes first so that markers do not pile up: /home/user/docs/ becomes
  // /.../user/docs/, then /.../docs/, then /.../.
  if (s.rfind(".../", 0) == 0) s.erase(0, 4);
  size_t p = s.find('/');
  s = p == std::string::npos ? std::string() : ".../" + s.substr(p + 1);
  if (root) s.insert(s.begin(), '/');
}

void SokratPutDoShiriny(const std::string& s, const std::function<int32_t(const std::string&)>& textWidth,
                        int32_t width, std::string& res) {
  res = s;
  size_t slash = s.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? s : s.substr(slash + 1);
  std::string drive;
  if (folder.size() >= 2 && folder[1] == ':') {
    drive = folder.substr(0, 2);
    folder.erase(0, 2);
  }
  // Each pass drops one more leading folder until the text fits or drive and folder are gone. The
  // file name is never shortened, so the result can still be wider than width.
  while (!(drive.empty() && folder.empty()) && textWidth(res) > width) {
    SokratPut(folder);
    if (folder == "/.../") {
      folder = ".../";
      drive.clear();
    }
    if (folder.empty()) drive.clear();
    res = drive + folder + name;
  }
}

// ---- lists ----

void InitSpisok10(std::vector<std::string>& list) {
  list.assign(10, std::string());
}

void FreeObjectsStrings(TObjectStrings& list) {
  for (TStringsItem& item : list) {
    delete item.Object;
    // Clearing the pointer makes a second call harmless; the strings themselves stay in the list.
    item.Object = nullptr;
  }
}

// ---- screen and colours ----

void InitEkranMM(const TScreenMetrics& screen) {
  // Stored first because ScreenToPixMM takes no argument and works on the state.
  Gpr().Screen = screen;
  Gpr().ScreenToPixMM();
}

void SbrosTablColor() {
  auto& t = Gpr().TablColor;
  t.fill(TPColor{});
  t[0].Color = 0x00FF00;
}

void SetGranOkna() {
  TGprDat& g = Gpr();
  // Drawing units per window unit; both divisors must be non-zero. KFokno 4 and TekMstb 0.5 give e
  // = 0.5, so a width of 800 with Xokno 10 puts the second x at 410. Call again after a change of
  // size, scale or origin.
  double e = 1 / g.KFokno / g.TekMstb;
  g.GranOkna1 = {g.RazmOkna.Left * e + g.Xokno, g.RazmOkna.Bottom * e + g.Yokno};
  g.GranOkna2 = {g.Xokno + e * g.RazmOkna.Width, g.Yokno + e * g.RazmOkna.Height};
}

} // namespace orv
