// The attendant items of the estimate: the tree a prototype brings.
#include "estimate/Un_TypeEstimateData.h"

namespace estimate {

void TListEstimate::LoadAttendants(TEstimateObject&) {}

} // namespace estimate
