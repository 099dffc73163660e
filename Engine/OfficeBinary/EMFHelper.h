#pragma once

// The Enhanced Metafile reader: bytes into an EMFObject.
//
// Every record is read inside its own Size_ bytes (clamped to the data) and
// the next one is read at its start + Size_, whatever the record's reading
// consumed. A Size_ below 8 cannot move the reading forward, so the read
// ends there with the records before it kept; so it does at EMR_EOF, at the
// end of the data, and at a record whose parts run past its size. Each step
// moves forward by at least 8 bytes, so a read ends after at most one step
// per 8 bytes of data.

#include "Engine/OfficeBinary/EMFObject.h"

#include <cstdint>
#include <string>

namespace kelmo {

class BaseBinaryInputStream;
class ErrorOb;
class ImageAttributes1;

class EMFHelper {
public:
    // A new object (owned by the caller); none only when a record reports
    // failure. The error object is accepted and never written.
    static RefPtr<EMFObject> ReadFromEMFData(const uint8_t* bytes, uint32_t length, ErrorOb* error);
    static RefPtr<EMFObject> ReadFromEMFStream(BaseBinaryInputStream& stream, ErrorOb* error);
    // None when the file cannot be read or is empty.
    static RefPtr<EMFObject> ReadFromEMFFile(const std::string& path, ErrorOb* error);
    // The picture of an engine image of type 3; none for other types.
    static RefPtr<EMFObject> GetEMFObject(const ImageAttributes1* image);
    // Whether the bytes begin as an enhanced metafile: EMR_HEADER and the
    // " EMF" signature at offset 40.
    static bool LooksLikeEMF(const uint8_t* bytes, uint32_t length);
};

} // namespace kelmo
