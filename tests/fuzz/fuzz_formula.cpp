// The formula evaluator reads whatever the user types: any bytes must give
// a result or a refusal, never a crash or a runaway recursion.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/FiltrKlawChisla.h"
#include "base/FormulaEval.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  double v = 0;
  orv::CalcFormula(text, v, 12.5);
  orv::EvalFormulaDef(text, 1);
  int32_t code = 0;
  orv::CheckFormula(text, code);
  std::string typed;
  for (unsigned char c : text)
    if (char32_t k = orv::FiltrKlawChisla(c, true, typed, true, true); k > 13 && k < 128) typed += static_cast<char>(k);
  orv::EvalFormula(typed, v);
  return 0;
}
