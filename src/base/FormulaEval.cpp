/*
 * Computes the value of an arithmetic text while parsing it, without building a tree. CalcFormula
 * puts in the base and turns commas into points, then the parser runs over that copy; the other
 * entry points go through CalcFormula. Each grammar method advances the shared position and
 * returns false on a syntax error, which ends the whole parse. The caller's value is written only
 * when the entire text was consumed.
 */
#include "base/FormulaEval.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace orv {

namespace {

constexpr long double kPi = 3.1415926535897932385L;
// Brackets, signs and powers nest at most this deep; deeper texts are not
// formulas (the parser must not exhaust the stack on hostile input).
constexpr int kMaxDepth = 200;

// The product is formed in long double and rounded to double once, at the end.
double DegToRad(double x) {
  return static_cast<double>(static_cast<long double>(x) * kPi / 180.0L);
}
double RadToDeg(double x) {
  return static_cast<double>(static_cast<long double>(x) * 180.0L / kPi);
}

struct TFunction {
  const char* Name;
  double (*Fn)(double);
};

// The trigonometric functions take degrees and their inverses return degrees, so ATG(1) is 45.
// ACTG answers 90 near zero instead of dividing by it, and gives negative angles for negative
// arguments. Names match in either letter case.
const TFunction kFunctions[] = {
    {"SIN", [](double x) { return std::sin(DegToRad(x)); }},
    {"COS", [](double x) { return std::cos(DegToRad(x)); }},
    {"TG", [](double x) { return std::tan(DegToRad(x)); }},
    {"CTG", [](double x) { return 1.0 / std::tan(DegToRad(x)); }},
    {"ASIN", [](double x) { return RadToDeg(std::asin(x)); }},
    {"ACOS", [](double x) { return RadToDeg(std::acos(x)); }},
    {"ATG", [](double x) { return RadToDeg(std::atan(x)); }},
    {"ACTG", [](double x) { return std::fabs(x) <= 1e-12 ? 90.0 : RadToDeg(std::atan(1.0 / x)); }},
    {"SQR", [](double x) { return x * x; }},
    {"SQRT", [](double x) { return std::sqrt(x); }},
    {"EXP", [](double x) { return std::exp(x); }},
    {"LN", [](double x) { return std::log(x); }},
    {"LG", [](double x) { return std::log10(x); }},
    {"RAD", [](double x) { return static_cast<double>(static_cast<long double>(x) * kPi / 180.0L); }},
    {"DEG", [](double x) { return static_cast<double>(static_cast<long double>(x) * 180.0L / kPi); }},
    {"ABS", [](double x) { return std::fabs(x); }},
};

bool SameName(std::string_view a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  // Both names must end together, otherwise "SQR" would match "SQRT".
  return i == a.size() && !b[i];
}

// Recursive descent over the prepared text:
//   expr   := term { ("+" | "-") term }
//   term   := factor { ("*" | "/") factor }
//   factor := unary [ "^" factor ]
//   unary  := ("+" | "-") unary | primary
//   primary:= number | name | name "(" expr ")" | "(" expr ")"
class TParser {
public:
  // The text is only viewed and the variables only pointed to, so both must outlive the parser.
  // Null variables mean that there are none.
  TParser(std::string_view text, const TFormulaVariables* variables) : FText(text), FVariables(variables) {}

  bool Parse(double& value) {
    if (!Expr(value)) return false;
    SkipBlanks();
    // Anything left over makes the text invalid: "2 3" stops after the 2 and fails.
    return FPos == FText.size();
  }

private:
  void SkipBlanks() {
    while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos])))
      ++FPos;
  }
  bool Peek(char c) {
    SkipBlanks();
    return FPos < FText.size() && FText[FPos] == c;
  }
  // Failing paths return without lowering the depth again; that does no harm because a failure
  // abandons the whole parse.
  bool Enter() { return ++FDepth <= kMaxDepth; }

  // The loop folds each term into v at once, which makes the signs group from the left: 10-4-3 is
  // 6-3, so 3.
  bool Expr(double& v) {
    if (!Enter()) return false;
    if (!Term(v)) return false;
    for (;;) {
      if (Peek('+') || Peek('-')) {
        char op = FText[FPos++];
        double r;
        if (!Term(r)) return false;
        v = op == '+' ? v + r : v - r;
      } else
        break;
    }
    --FDepth;
    return true;
  }
  bool Term(double& v) {
    if (!Factor(v)) return false;
    for (;;) {
      if (Peek('*') || Peek('/')) {
        char op = FText[FPos++];
        double r;
        if (!Factor(r)) return false;
        v = op == '*' ? v * r : v / r;
      } else
        break;
    }
    return true;
  }
  // The right side calls Factor again, so powers group from the right: 2^3^2 is 2^9, so 512. The
  // base is a whole Unary, so a sign binds tighter than the power and -2^2 gives 4.
  bool Factor(double& v) {
    if (!Enter()) return false;
    if (!Unary(v)) return false;
    if (Peek('^')) {
      ++FPos;
      double r;
      if (!Factor(r)) return false;
      v = std::pow(v, r);
    }
    --FDepth;
    return true;
  }
  // Signs may be stacked, as in "--3", and may follow an operator, as in "2^-1" or "4*-2". Each
  // one counts towards the nesting depth.
  bool Unary(double& v) {
    if (Peek('+') || Peek('-')) {
      if (!Enter()) return false;
      char op = FText[FPos++];
      if (!Unary(v)) return false;
      if (op == '-') v = -v;
      --FDepth;
      return true;
    }
    return Primary(v);
  }
  bool Primary(double& v) {
    SkipBlanks();
    if (FPos >= FText.size()) return false;
    unsigned char c = static_cast<unsigned char>(FText[FPos]);
    if (c == '(') {
      ++FPos;
      if (!Expr(v)) return false;
      if (!Peek(')')) return false;
      ++FPos;
      return true;
    }
    if (std::isdigit(c) || c == '.') return Number(v);
    if (std::isalpha(c) || c == '_') {
      size_t start = FPos;
      while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_'))
        ++FPos;
      std::string_view name = FText.substr(start, FPos - start);
      // A name before "(" is looked up only among the functions. A variable of that name does not
      // count, and there is no implied multiplication.
      if (Peek('(')) {
        for (const TFunction& f : kFunctions)
          if (SameName(name, f.Name)) {
            ++FPos;
            double arg;
            if (!Expr(arg)) return false;
            if (!Peek(')')) return false;
            ++FPos;
            v = f.Fn(arg);
            return true;
          }
        return false;
      }
      // Variables come before the constants, so one called "e" or "PI" hides the constant. Among
      // names that differ only in case the first in the container's order wins.
      if (FVariables)
        for (const auto& [varName, varValue] : *FVariables)
          if (SameName(name, varName.c_str())) {
            v = varValue;
            return true;
          }
      if (SameName(name, "PI")) {
        v = 3.141592653589793;
        return true;
      }
      if (SameName(name, "E")) {
        v = 2.718281828459045;
        return true;
      }
      return false;
    }
    return false;
  }
  // Digits with at most one decimal point and an optional exponent.
  bool Number(double& v) {
    size_t start = FPos;
    bool digits = false;
    while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) {
      ++FPos;
      digits = true;
    }
    if (FPos < FText.size() && FText[FPos] == '.') {
      ++FPos;
      while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) {
        ++FPos;
        digits = true;
      }
    }
    // A lone point is not a number, while "5." and ".5" are.
    if (!digits) return false;
    if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
      size_t p = FPos + 1;
      if (p < FText.size() && (FText[p] == '+' || FText[p] == '-')) ++p;
      // The exponent is taken only when a digit follows: "2e3" is 2000, but in "2e" the letter
      // stays unread and the parse fails on it.
      if (p < FText.size() && std::isdigit(static_cast<unsigned char>(FText[p]))) {
        while (p < FText.size() && std::isdigit(static_cast<unsigned char>(FText[p])))
          ++p;
        FPos = p;
      }
    }
    // strtod needs a terminated string, which a piece of the view is not.
    std::string num(FText.substr(start, FPos - start));
    v = std::strtod(num.c_str(), nullptr);
    return true;
  }

  std::string_view FText;
  const TFormulaVariables* FVariables;
  size_t FPos = 0;
  int FDepth = 0;
};

// The base in the general number format with at most 15 significant digits.
std::string BaseText(double base) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", base);
  return buf;
}

} // namespace

bool CalcFormula(const std::string& text, double& value, double base) {
  return CalcFormula(text, value, base, {});
}

bool CalcFormula(const std::string& text, double& value, double base, const TFormulaVariables& variables) {
  std::string t = text;
  size_t pct = t.find('%');
  // Only the first "%" is replaced; a second one stays and makes the parse fail. With base 200,
  // "%/4" becomes "200/4" and gives 50.
  if (pct != std::string::npos) t.replace(pct, 1, BaseText(base));
  // Runs after the base is put in, so a decimal comma in its text is converted as well.
  for (char& c : t)
    if (c == ',') c = '.';
  double v = 0;
  TParser parser(t, variables.empty() ? nullptr : &variables);
  // On failure the caller's value keeps what it held.
  if (!parser.Parse(v)) return false;
  value = v;
  return true;
}

// The base is 0 here, so a "%" reads as 0.
bool EvalFormula(const std::string& text, double& value) {
  return CalcFormula(text, value, 0);
}

double EvalFormulaDef(const std::string& text, double def) {
  double v = 0;
  return EvalFormula(text, v) ? v : def;
}

bool CheckFormula(const std::string& text, int32_t& code) {
  double v = 0;
  bool ok = EvalFormula(text, v);
  // The code is written only on failure, so the caller must not read it after success unless it
  // set it before.
  if (!ok) code = 405;
  return ok;
}

} // namespace orv
