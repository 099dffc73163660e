#pragma once

// Bounds of the financial functions' work, so no argument can make them
// walk, allocate or iterate without end.

#include <cstdint>

namespace kelmo::FinanceLimits {

// The first serial after 31 December 9999, the last day a date function
// counts; later serials are #NUM!.
inline constexpr double kDateSerialEnd = 2958466;
// Root-search rounds of IRR and XIRR: the search stops with #NUM! when the
// counter reaches these (so 20 and 100 full rounds).
inline constexpr uint32_t kIRRIterationLimit = 21;
inline constexpr uint32_t kXIRRIterationLimit = 101;
// Cash flows IRR, XIRR and XNPV gather from one argument: a whole column.
inline constexpr int64_t kMaxCashFlows = 1048576;

} // namespace kelmo::FinanceLimits
