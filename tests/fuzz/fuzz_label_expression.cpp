// A frame condition comes with a template from anybody: any bytes must
// give true or false, never a crash, a hang or a runaway recursion. The
// input is also read as a condition list (its text form must read back as
// it was written) and decided with values that are parts of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tavlo/LabelExpression.h"
#include "tavlo/TavloFrameCondition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orv::tavlo;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<TLabelValue> v = EvaluateLabelExpression(text);
  if (LabelExpressionHolds(text) && !v) std::abort(); // an error is never true

  // Names get values cut from the input; a name of odd length is unknown.
  const TGetValue values = [&text](const std::string& name, std::string& value) {
    if (name.size() % 2 == 1) return false;
    value = text.substr(0, std::min(text.size(), name.size() * 3));
    return true;
  };
  CalcCondition(text, values);

  TFrameConditionList list;
  list.FromString(text);
  const std::string written = list.ToString();
  TFrameConditionList back;
  back.FromString(written);
  if (back.ToString() != written || back.Count() != list.Count()) std::abort();
  for (int32_t i = 0; i < back.Count(); ++i)
    if (back.Items[i].Condition != list.Items[i].Condition) std::abort();
  ConditionalFrameWidth(list, 1, values);
  return 0;
}
