#pragma once

// The document properties of a compound file, as kelmo info lists them
// after its streams: one "property NAME VALUE" line per property the
// summary streams hold, or one "# summary: REASON" line when a stream
// cannot be read.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelmo {
class SummaryInformation;
class DocumentSummaryInformation;
struct FILE_TIME_;
} // namespace kelmo

namespace kelmo::tool {

// "2003-05-07T12:34:56Z", with 100-nanosecond digits when they are not 0.
std::string FileTimeText(const FILE_TIME_& time);
// The lines for the two streams' bytes (either may be missing: null data).
std::vector<std::string> SummaryPropertyLines(
    const std::vector<uint8_t>* summary, const std::vector<uint8_t>* documentSummary);

} // namespace kelmo::tool
