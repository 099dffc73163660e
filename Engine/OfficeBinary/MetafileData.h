#pragma once

// Where the metafile readers get their bytes: a file, or an engine picture
// of their kind. Both answer none past what one 32-bit read can hold.

#include "Platform/Foundation/Data.h"

#include <cstdint>
#include <string>

namespace kelmo {

class ImageAttributes1;

// The file's bytes; none when it cannot be read, is empty or passes 4 GiB.
RefPtr<Data> ReadMetafileData(const std::string& path);
// The picture's bytes when it is of type (ImageAttributes1's kinds); none
// otherwise or past 4 GiB.
const Data* MetafileDataOf(const ImageAttributes1* image, int32_t type);

} // namespace kelmo
