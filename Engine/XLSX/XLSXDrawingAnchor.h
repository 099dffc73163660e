#pragma once

// Where a worksheet drawing places one object: the anchor element that
// holds it. A two-cell anchor gives the cell and offset of the object's top
// left and bottom right corners, a one-cell anchor the top-left cell and
// offset with the object's size, an absolute anchor a position and size on
// the sheet. Cells count from 0; offsets, positions and sizes are EMU.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OpenXML/OpenXML_20_5.h"

#include <cstdint>

namespace kelmo {

struct XLSXCellMarker {
    int64_t col = 0;
    int64_t colOff = 0;
    int64_t row = 0;
    int64_t rowOff = 0;
};

struct XLSXDrawingAnchor {
    enum class Kind { TwoCell, OneCell, Absolute };

    Kind kind = Kind::TwoCell;
    XLSXCellMarker from; // two- and one-cell anchors
    XLSXCellMarker to; // two-cell anchors
    int64_t x = 0, y = 0; // absolute anchors ("xdr:pos")
    int64_t cx = 0, cy = 0; // one-cell and absolute anchors ("xdr:ext")
    // The top-level objects of the drawing made from this anchor's shapes.
    uint32_t firstObject = 0;
    uint32_t objectCount = 0;

    // The values of a parsed anchor. A missing marker or value reads as 0;
    // numbers beyond 64 bits are held at the limit and text that is no
    // number reads as 0.
    static XLSXDrawingAnchor FromAnchor(const SML_anchor_Base& anchor);
    // The tag of the anchor's object the sheet shows: the first present of
    // its shape, connector, picture, group and graphic frame; null for none
    // (a content part only).
    static XMLTag* FirstObjectTag(const SML_anchor_Base& anchor);
};

} // namespace kelmo
