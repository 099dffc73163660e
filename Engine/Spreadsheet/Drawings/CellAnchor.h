#pragma once

// The anchor records of an object on a sheet, each bound to the XML element
// it was read from (borrowed: the sheet's drawing keeps the tree alive).
// CellAnchor is a cell and an offset into it (a one- or two-cell anchor's
// from or to marker); AnchorXY a position or a size. Lengths are inches.

#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class String;
class SML_MarkerBase;

class CellAnchorBase : public Object {
public:
    XMLTag* GetXMLTag() const { return m_pXMLAnchorTag; }
    void SetXMLTag(XMLTag* tag) { m_pXMLAnchorTag = tag; }

protected:
    explicit CellAnchorBase(XMLTag* tag) : m_pXMLAnchorTag(tag) { }

    XMLTag* m_pXMLAnchorTag;
};

class CellAnchor final : public CellAnchorBase {
public:
    // Column 0, row 0, no offsets.
    static Ref<CellAnchor> Create(XMLTag* tag = nullptr) { return adoptRef(new CellAnchor(tag)); }
    // From a marker: the column and row read as whole numbers (0 when the
    // marker lacks them), the offsets converted from EMU; a missing marker
    // reads as column 0, row 0 bound to no element. Null when a column or
    // row is no number of 32 bits.
    static RefPtr<CellAnchor> CreateFromMarker(const SML_MarkerBase* marker);

    uint32_t m_uiRow = 0;
    uint32_t m_uiCol = 0;
    // Down from the row's top, right from the column's left.
    double m_luRowOff = 0;
    double m_luColOff = 0;

private:
    explicit CellAnchor(XMLTag* tag) : CellAnchorBase(tag) { }
};

class AnchorXY final : public CellAnchorBase {
public:
    static Ref<AnchorXY> Create(XMLTag* tag = nullptr) { return adoptRef(new AnchorXY(tag)); }
    // x and y from a pair's two values (cx and cy, or x and y), from EMU;
    // a missing value reads 0.
    static Ref<AnchorXY> CreateFromPair(XMLTag* tag, const String* x, const String* y);

    double m_luX = 0;
    double m_luY = 0;

private:
    explicit AnchorXY(XMLTag* tag) : CellAnchorBase(tag) { }
};

} // namespace kelmo
