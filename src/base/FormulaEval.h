// FormulaEval: the formula evaluator behind every field where the user may
// type a number. A formula is arithmetic (+, -, *, /, ^, brackets, unary
// signs) over numbers, the constants PI and e and sixteen one-argument
// functions (trigonometry in degrees, the tangent family named TG, CTG, ATG,
// ACTG); names are matched without regard to letter case and both "." and
// "," read as the decimal separator. A text that is not a formula gives a
// false result, never an error.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orv {

// Evaluates the text; its first "%" stands for base (later ones stay and
// make the text invalid). True and the value on success; false (value
// untouched) when the text is not a formula. Arithmetic outside a
// function's domain gives an infinite or NaN value and true.
bool CalcFormula(const std::string& text, double& value, double base);
// Named values a formula may use, matched without regard to letter case
// (the first of equal names counts) before the constants PI and e; a name
// that is neither makes the text no formula.
using TFormulaVariables = std::vector<std::pair<std::string, double>>;
bool CalcFormula(const std::string& text, double& value, double base, const TFormulaVariables& variables);
// CalcFormula with base 0.
bool EvalFormula(const std::string& text, double& value);
// The value of EvalFormula, or def when the text is not a formula.
double EvalFormulaDef(const std::string& text, double def);
// EvalFormula with the value discarded; on false the code becomes 405, on
// true it is left as it was.
bool CheckFormula(const std::string& text, int32_t& code);

} // namespace orv
