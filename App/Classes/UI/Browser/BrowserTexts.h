#pragma once

// The texts of a file row: the modification time in the locale's short
// date and short time, the copying subtitle with its whole percentage, and
// the size text.

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>

namespace kelmo {

// The instant (seconds since 1970) in the device's zone, as the locale's
// short date and short time ("1/2/25, 3:04 PM"); empty when the locale's
// formats cannot be had. An empty locale is the current one.
Ref<String> ShortDateTimeText(double secondsSince1970, const std::string& localeName = {});

// "Copying... (37%)": the percentage is progress x 100 cut to an integer,
// held between 0 and 100.
Ref<String> CopyingSubtitle(double progress);

// The size text of a byte count ("9.9 KB").
Ref<String> sizeInBytesFromULongLong(uint64_t bytes);

} // namespace kelmo
