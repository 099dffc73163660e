#pragma once

// The anchor elements of a sheet's drawing part, as typed element objects:
// a two-cell anchor (from and to markers), a one-cell anchor (a from marker
// and an ext size) and an absolute anchor (a pos point and an ext size).
// Markers hold col, colOff, row and rowOff elements whose text is the value;
// ext holds cx and cy, pos x and y, as attributes.
//
// Elements are matched on (namespace URI, local name) through the scope the
// caller has entered (the drawing root's declarations), so any prefix, and
// the strict namespace, are read alike. Each object is bound to the element
// it was parsed from (borrowed: the owner of the tree keeps it alive).
//
// SetAnchorPosition writes a new cell position back into a marker: the
// model moves an object through it when the user drags it on the sheet.

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OpenXML/OpenXMLBase.h"
#include "Engine/OpenXML/OpenXML_22_9.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class SML_ST_UniversalMeasure final : public DML_22_9_ST_Base {
public:
    SML_ST_UniversalMeasure() = delete;

    static constexpr double kEMUPerInch = 914400.0;

    // Inches from a coordinate's text: a universal measure (a number with
    // one of the units mm, cm, in, pt, pc or pi) by its unit; else the text
    // read as a whole number of EMU (leading sign and digits; what follows
    // is ignored, text that is no number reads 0) divided by 914,400.
    // Always finite.
    static double ToLogicalUnit(const String* text);
    // Inches to whole EMU, rounded half away from zero and held within the
    // 64-bit range (NaN gives 0).
    static int64_t FromLogicalUnit(double inches);
};

// A from or to marker.
class SML_CT_Marker final : public OpenXMLBase {
public:
    // Binds to the marker and finds its value elements (null ones missing).
    static Ref<SML_CT_Marker> Create(const XMLNamespaceScope& scope, XMLTag* marker);

    // Borrowed; null when the marker lacks them.
    XMLTag* GetCol() const { return m_pCol; }
    XMLTag* GetColOff() const { return m_pColOff; }
    XMLTag* GetRow() const { return m_pRow; }
    XMLTag* GetRowOff() const { return m_pRowOff; }

    // The text of a value element, a new string; empty for none.
    static Ref<String> ValueText(const XMLTag* element);
    // A cell index from a value element's text: a whole number from 0 up;
    // false for a missing element, a sign, text that is no number or a
    // number past 32 bits.
    static bool ReadIndex(const XMLTag* element, uint32_t* index);

private:
    explicit SML_CT_Marker(XMLTag* marker) : OpenXMLBase(marker, nullptr) { }

    XMLTag* m_pCol = nullptr;
    XMLTag* m_pColOff = nullptr;
    XMLTag* m_pRow = nullptr;
    XMLTag* m_pRowOff = nullptr;
};

// An ext (cx, cy) or a pos (x, y): two attribute values.
class SML_CT_Pair final : public OpenXMLBase {
public:
    // first and second are the attribute names ("cx" and "cy", or "x" and
    // "y"); null element gives empty texts.
    static Ref<SML_CT_Pair> Create(
        const XMLNamespaceScope& scope, XMLTag* element, std::u16string_view first, std::u16string_view second);

    // Never null (empty when absent).
    String* GetFirst() const { return m_psFirst.get(); }
    String* GetSecond() const { return m_psSecond.get(); }

private:
    explicit SML_CT_Pair(XMLTag* element) : OpenXMLBase(element, nullptr) { }

    RefPtr<String> m_psFirst;
    RefPtr<String> m_psSecond;
};

class SML_AnchorBase : public OpenXMLBase {
public:
    enum class Kind { OneCell, TwoCell, Absolute };

    Kind GetKind() const { return m_eKind; }
    // The parts the kind has; null otherwise, and null where the element
    // lacks them.
    SML_CT_Marker* GetFrom() const { return m_pFrom.get(); }
    SML_CT_Marker* GetTo() const { return m_pTo.get(); }
    SML_CT_Pair* GetPos() const { return m_pPos.get(); }
    SML_CT_Pair* GetExt() const { return m_pExt.get(); }

    // The anchor object of a two-cell, one-cell or absolute anchor element
    // in the spreadsheet drawing namespace; null for any other element. The
    // scope holds the declarations in force for the element's parent.
    static RefPtr<SML_AnchorBase> Parse(XMLNamespaceScope& scope, XMLTag* element);
    // The anchors among the root's children, in document order.
    static std::vector<Ref<SML_AnchorBase>> ParseDrawing(XMLTag& root);

    // Writes col, colOff, row and rowOff into the marker, making those that
    // are missing (in that order, under the marker's own prefix): the
    // column and row as whole numbers, the offsets converted from inches to
    // EMU. False for a null marker.
    static bool SetAnchorPosition(XMLTag* marker, uint32_t col, double colOffset, uint32_t row, double rowOffset);

protected:
    SML_AnchorBase(XMLTag* element, Kind kind) : OpenXMLBase(element, nullptr), m_eKind(kind) { }

    Kind m_eKind;
    RefPtr<SML_CT_Marker> m_pFrom;
    RefPtr<SML_CT_Marker> m_pTo;
    RefPtr<SML_CT_Pair> m_pPos;
    RefPtr<SML_CT_Pair> m_pExt;
};

class SML_oneCellAnchor final : public SML_AnchorBase {
public:
    static Ref<SML_oneCellAnchor> Create(XMLNamespaceScope& scope, XMLTag* element);

private:
    explicit SML_oneCellAnchor(XMLTag* element) : SML_AnchorBase(element, Kind::OneCell) { }
};

class SML_twoCellAnchor final : public SML_AnchorBase {
public:
    static Ref<SML_twoCellAnchor> Create(XMLNamespaceScope& scope, XMLTag* element);

private:
    explicit SML_twoCellAnchor(XMLTag* element) : SML_AnchorBase(element, Kind::TwoCell) { }
};

class SML_absoluteAnchor final : public SML_AnchorBase {
public:
    static Ref<SML_absoluteAnchor> Create(XMLNamespaceScope& scope, XMLTag* element);

private:
    explicit SML_absoluteAnchor(XMLTag* element) : SML_AnchorBase(element, Kind::Absolute) { }
};

} // namespace kelmo
