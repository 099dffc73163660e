#pragma once

// Writers of drawing-object edits that need the drawing model's own values
// (fill types, connector types) into a shape's OfficeArt records, for the
// DOC and PPT backings.

#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryInfo.h"

namespace kelmo {

class OfficeDocumentHelper final {
public:
    OfficeDocumentHelper() = delete;

    // Fill type 2 (picture) writes fillType 3, 1 (solid) fillType 0; 0 (none)
    // deletes fillType and fillColor and marks the fill-style Booleans
    // unfilled. Every type then marks the shape as not a background shape.
    static void SetShapeFillType(OfficeArtSpContainer* container, int type, OfficeBinaryInfo* info);
    // Connector types 0-12 set the shape record's type (made when missing,
    // with a new id from info); every type writes its connector style.
    static void SetLineConnectorType(OfficeArtSpContainer* container, int type, OfficeBinaryInfo* info);
    // The connection point (0 to 1) as an adjust value out of 21600.
    static void SetLineConnectionPoint(OfficeArtSpContainer* container, double value, OfficeBinaryInfo* info);

    // The next number of the process-wide counter that names tree nodes and
    // floating items: incremented, then returned, so the first is 1. 0 names
    // nothing, so the counter skips it when it wraps.
    static uint32_t GetNextObjectNumber();

    // The MSOSPT and connector style (cxstyle) of a connector type; types
    // outside 0-12 have no shape type (0) and connector style 0.
    static uint16_t ConnectorTypeToMSOSPT(int type);
    static uint32_t ConnectorTypeToConnectorStyle(int type);
};

} // namespace kelmo
