// Connects the price base to the sheet files: after it the estimate record
// of a sheet reads and writes its materials, operations and extra costs
// (without it a record with entries is refused). Every program, test and
// fuzz target that reads sheets calls it once at start-up; calling it again
// changes nothing.
#pragma once

namespace orv {

void StartUpPriceBase();

} // namespace orv
