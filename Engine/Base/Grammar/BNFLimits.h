#pragma once

// Every cap of the grammar engine, in one place so tests can find and lower
// them. A match that reaches a cap is abandoned as a whole and answers "not
// recognised", as any other failed match does; grammars carry formula text
// read from files, so neither nesting nor backtracking may grow without bound.

#include <cstdint>

namespace kelmo {

// Rule applications in progress at once (nested BNFNode::Match calls, the
// re-entry path included). One level costs a rule frame and a holder frame:
// measured about 1.5 KB under AddressSanitizer and 0.35 KB optimised, so a
// match at the cap stays within about 3 MB and 0.7 MB of stack. A formula of
// fifty nested calls at some twenty rules a call needs about 1000 levels.
inline constexpr uint32_t kBNFMaxRuleDepth = 2000;

// Work budget of one match, in steps: one per node match attempted and one
// per white-space unit skipped before a character. Plain backtracking is
// exponential at worst; a fixed budget per unit of input bounds it while
// leaving ordinary entries (a date takes about 150 steps, a long formula a
// few dozen per unit) far below the limit.
inline constexpr uint64_t kBNFBaseSteps = 100000;
inline constexpr uint64_t kBNFStepsPerUnit = 1000;

} // namespace kelmo
