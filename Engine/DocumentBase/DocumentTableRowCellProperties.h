#pragma once

// The direct properties of a table row and of a table cell, also held by a
// table style and by each of its conditional formats. Optional parts are
// owned or null; a setter takes the part (null releases), Copy deep-copies
// every part.

#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/DocumentBase/DocumentTableBorderInfo.h"
#include "Engine/DocumentBase/DocumentTableCellMargins.h"
#include "Engine/DocumentBase/DocumentTableFlags.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class DocumentTableRowProperties final : public Object {
public:
    // 0 not set, 1 left, 2 center, 3 right.
    enum Alignment : int32_t { kAlignNotSet = 0, kAlignLeft = 1, kAlignCenter = 2, kAlignRight = 3 };

    static Ref<DocumentTableRowProperties> Create() { return adoptRef(new DocumentTableRowProperties()); }

    DocumentTablePropCnfStyle* GetCnfStyle() const { return m_CnfStyle.get(); }
    void SetCnfStyle(RefPtr<DocumentTablePropCnfStyle> flags) { m_CnfStyle = std::move(flags); }
    void ReleaseCnfStyle() { m_CnfStyle = nullptr; }
    int32_t GetAlignmentType() const { return m_AlignmentType; }
    void SetAlignmentType(int32_t type) { m_AlignmentType = type; }
    bool GetCantSplit() const { return m_CantSplit; }
    void SetCantSplit(bool flag) { m_CantSplit = flag; }
    // w:tblHeader: the row repeats on each page the table runs onto.
    bool GetRepeatsAsHeader() const { return m_RepeatsAsHeader; }
    void SetRepeatsAsHeader(bool flag) { m_RepeatsAsHeader = flag; }

    void Copy(DocumentTableRowProperties& target) const;
    Ref<DocumentTableRowProperties> Clone() const;

private:
    DocumentTableRowProperties() = default;

    RefPtr<DocumentTablePropCnfStyle> m_CnfStyle;
    int32_t m_AlignmentType = kAlignNotSet;
    bool m_CantSplit = false;
    bool m_RepeatsAsHeader = false;
};

class DocumentTableCellProperties final : public Object {
public:
    // 0 not set, 1 both, 2 bottom, 3 center, 4 top.
    enum VAlign : int32_t { kVAlignNotSet = 0, kVAlignBoth = 1, kVAlignBottom = 2, kVAlignCenter = 3, kVAlignTop = 4 };

    static Ref<DocumentTableCellProperties> Create() { return adoptRef(new DocumentTableCellProperties()); }

    DocumentPropWidth* GetTcWidth() const { return m_TcWidth.get(); }
    void SetTcWidth(RefPtr<DocumentPropWidth> width) { m_TcWidth = std::move(width); }
    void ReleaseTcWidth() { m_TcWidth = nullptr; }
    DocumentTablePropCnfStyle* GetCnfStyle() const { return m_CnfStyle.get(); }
    void SetCnfStyle(RefPtr<DocumentTablePropCnfStyle> flags) { m_CnfStyle = std::move(flags); }
    void ReleaseCnfStyle() { m_CnfStyle = nullptr; }
    DocumentTableCellBorderInfo* GetBorders() const { return m_Borders.get(); }
    void SetBorders(RefPtr<DocumentTableCellBorderInfo> borders) { m_Borders = std::move(borders); }
    void ReleaseBorders() { m_Borders = nullptr; }
    DocumentShading* GetBackgroundShading() const { return m_BackgroundShading.get(); }
    void SetBackgroundShading(RefPtr<DocumentShading> shading) { m_BackgroundShading = std::move(shading); }
    void ReleaseBackgroundShading() { m_BackgroundShading = nullptr; }
    DocumentTablePropCellMargins* GetMargins() const { return m_Margins.get(); }
    void SetMargins(RefPtr<DocumentTablePropCellMargins> margins) { m_Margins = std::move(margins); }
    void ReleaseMargins() { m_Margins = nullptr; }
    int32_t GetVAlign() const { return m_VAlign; }
    void SetVAlign(int32_t align) { m_VAlign = align; }

    void Copy(DocumentTableCellProperties& target) const;
    Ref<DocumentTableCellProperties> Clone() const;

private:
    DocumentTableCellProperties() = default;

    RefPtr<DocumentPropWidth> m_TcWidth;
    RefPtr<DocumentTablePropCnfStyle> m_CnfStyle;
    RefPtr<DocumentTableCellBorderInfo> m_Borders;
    RefPtr<DocumentShading> m_BackgroundShading;
    RefPtr<DocumentTablePropCellMargins> m_Margins;
    int32_t m_VAlign = kVAlignNotSet;
};

// Keyword mappings of table values (exact, case-sensitive; null gives 0).
class DocumentBaseHelper final {
public:
    // "left" 1, "center" 2, "right" 3.
    static int32_t GetTableAlignmentTypeFromAlignmentString(const String* text);
    // "both" 1, "bottom" 2, "center" 3, "top" 4.
    static int32_t GetVAlignTypeFromVAlignString(const String* text);
};

} // namespace kelmo
