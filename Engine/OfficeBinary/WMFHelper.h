#pragma once

// The Windows Metafile reader: bytes, with or without the placeable header,
// into a WMFObject.
//
// Every record is read inside its own RecordSize x 2 bytes and the next one
// is read right after them, whatever the record's reading consumed, so a
// record whose fields are shorter or longer than its size cannot put the
// reader out of step. A RecordSize below 3 (shorter than the record's own
// header) moves on by the 6 header bytes. The read ends at META_EOF, at the
// end of the data, or at a record whose fields run past its size: the
// records before it are kept. Each step moves forward, so a read takes at
// most one step per 6 bytes of data.

#include "Engine/OfficeBinary/WMFObject.h"

#include <cstdint>
#include <string>

namespace kelmo {

class BaseBinaryInputStream;
class ErrorOb;
class ImageAttributes1;

class WMFHelper {
public:
    // A new object (owned by the caller); none only when a record reports
    // failure. The error object is accepted and never written.
    static RefPtr<WMFObject> ReadFromWMFData(const uint8_t* bytes, uint32_t length, ErrorOb* error);
    static RefPtr<WMFObject> ReadFromWMFStream(BaseBinaryInputStream& stream, ErrorOb* error);
    // None when the file cannot be read or is empty.
    static RefPtr<WMFObject> ReadFromWMFFile(const std::string& path, ErrorOb* error);
    // The picture of an engine image of type 4; none for other types.
    static RefPtr<WMFObject> GetWMFObject(const ImageAttributes1* image);
    // Whether the bytes begin as a metafile does: the placeable key, or a
    // META_HEADER of type 1 or 2 and header size 9.
    static bool LooksLikeWMF(const uint8_t* bytes, uint32_t length);
};

} // namespace kelmo
