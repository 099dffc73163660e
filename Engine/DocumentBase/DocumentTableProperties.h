#pragma once

// A table's own properties, which are also the table part of a table style:
// position and wrapping, band sizes, the style's name, cell shading, layout
// kind, look, default cell margins, cell spacing, preferred width and the
// six table borders. Its named style is the style these properties belong
// to (none for a table's direct properties), its parent named style the
// table's style. Optional parts are owned or null: the getter borrows, the
// setter takes the part (null releases), Copy deep-copies every part.

#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/FormatStyleBase.h"
#include "Engine/DocumentBase/DocumentTableBorderInfo.h"
#include "Engine/DocumentBase/DocumentTableCellMargins.h"
#include "Engine/DocumentBase/DocumentTableFlags.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class DocumentTableProperties final : public FormatStyleBase {
public:
    // owner is borrowed: the table or the named style (may be null).
    static Ref<DocumentTableProperties> Create(Object* owner = nullptr)
    {
        return adoptRef(new DocumentTableProperties(owner));
    }

    bool GetWrapTextAround() const { return m_WrapTextAround; }
    void SetWrapTextAround(bool flag) { m_WrapTextAround = flag; }
    double GetHorzPositionOffset() const { return m_HorzPositionOffset; }
    void SetHorzPositionOffset(double inches) { m_HorzPositionOffset = inches; }
    int32_t GetHorzPositionOffsetFrom() const { return m_HorzPositionOffsetFrom; }
    void SetHorzPositionOffsetFrom(int32_t from) { m_HorzPositionOffsetFrom = from; }
    int32_t GetHorzPositionRelativeTo() const { return m_HorzPositionRelativeTo; }
    void SetHorzPositionRelativeTo(int32_t to) { m_HorzPositionRelativeTo = to; }
    double GetVertPositionOffset() const { return m_VertPositionOffset; }
    void SetVertPositionOffset(double inches) { m_VertPositionOffset = inches; }
    int32_t GetVertPositionOffsetFrom() const { return m_VertPositionOffsetFrom; }
    void SetVertPositionOffsetFrom(int32_t from) { m_VertPositionOffsetFrom = from; }
    int32_t GetVertPositionRelativeTo() const { return m_VertPositionRelativeTo; }
    void SetVertPositionRelativeTo(int32_t to) { m_VertPositionRelativeTo = to; }
    double GetTextGapTop() const { return m_TextGapTop; }
    void SetTextGapTop(double inches) { m_TextGapTop = inches; }
    double GetTextGapBottom() const { return m_TextGapBottom; }
    void SetTextGapBottom(double inches) { m_TextGapBottom = inches; }
    double GetTextGapLeft() const { return m_TextGapLeft; }
    void SetTextGapLeft(double inches) { m_TextGapLeft = inches; }
    double GetTextGapRight() const { return m_TextGapRight; }
    void SetTextGapRight(double inches) { m_TextGapRight = inches; }
    bool GetAllowOverlap() const { return m_AllowOverlap; }
    void SetAllowOverlap(bool flag) { m_AllowOverlap = flag; }
    // -1: not set.
    int32_t GetRowBandSize() const { return m_RowBandSize; }
    void SetRowBandSize(int32_t size) { m_RowBandSize = size; }
    int32_t GetColBandSize() const { return m_ColBandSize; }
    void SetColBandSize(int32_t size) { m_ColBandSize = size; }
    // Never null; the setter stores a copy (null stores the empty string).
    String* GetStyleName() const { return m_psStyleName.get(); }
    void SetStyleName(const String* name) { m_psStyleName = name ? name->Copy() : String::Create(); }
    // 0 none, 1 autofit, 2 fixed.
    int32_t GetLayout() const { return m_Layout; }
    void SetLayout(int32_t layout) { m_Layout = layout; }

    DocumentShading* GetCellBackgroundShading() const { return m_CellBackgroundShading.get(); }
    void SetCellBackgroundShading(RefPtr<DocumentShading> shading) { m_CellBackgroundShading = std::move(shading); }
    void ReleaseCellBackgroundShading() { m_CellBackgroundShading = nullptr; }
    DocumentTablePropLook* GetLook() const { return m_Look.get(); }
    void SetLook(RefPtr<DocumentTablePropLook> look) { m_Look = std::move(look); }
    void ReleaseLook() { m_Look = nullptr; }
    DocumentTablePropCellMargins* GetCellMargins() const { return m_CellMargins.get(); }
    void SetCellMargins(RefPtr<DocumentTablePropCellMargins> margins) { m_CellMargins = std::move(margins); }
    void ReleaseCellMargins() { m_CellMargins = nullptr; }
    DocumentPropWidth* GetCellSpacing() const { return m_CellSpacing.get(); }
    void SetCellSpacing(RefPtr<DocumentPropWidth> spacing) { m_CellSpacing = std::move(spacing); }
    void ReleaseCellSpacing() { m_CellSpacing = nullptr; }
    DocumentPropWidth* GetPreferredWidth() const { return m_PreferredWidth.get(); }
    void SetPreferredWidth(RefPtr<DocumentPropWidth> width) { m_PreferredWidth = std::move(width); }
    void ReleasePreferredWidth() { m_PreferredWidth = nullptr; }
    DocumentTableBorderInfo* GetBorders() const { return m_pBorders.get(); }
    // Shares the border set (null releases).
    void SetBorders(DocumentTableBorderInfo* borders) { m_pBorders = borders; }
    void ReleaseBorders() { m_pBorders = nullptr; }

    // Scalars in field order, then every part; not the named-style links
    // nor the mask.
    void Copy(InfoBase& target) const override;
    Ref<DocumentTableProperties> Clone() const;

private:
    explicit DocumentTableProperties(Object* owner) : FormatStyleBase(owner) { }

    bool m_WrapTextAround = false;
    double m_HorzPositionOffset = 0;
    int32_t m_HorzPositionOffsetFrom = 1;
    int32_t m_HorzPositionRelativeTo = 2;
    double m_VertPositionOffset = 0;
    int32_t m_VertPositionOffsetFrom = 1;
    int32_t m_VertPositionRelativeTo = 2;
    double m_TextGapTop = 0;
    double m_TextGapBottom = 0;
    double m_TextGapLeft = 0;
    double m_TextGapRight = 0;
    bool m_AllowOverlap = false;
    int32_t m_RowBandSize = -1;
    int32_t m_ColBandSize = -1;
    Ref<String> m_psStyleName = String::Create();
    RefPtr<DocumentShading> m_CellBackgroundShading;
    int32_t m_Layout = 0;
    RefPtr<DocumentTablePropLook> m_Look;
    RefPtr<DocumentTablePropCellMargins> m_CellMargins;
    RefPtr<DocumentPropWidth> m_CellSpacing;
    RefPtr<DocumentPropWidth> m_PreferredWidth;
    RefPtr<DocumentTableBorderInfo> m_pBorders;
};

} // namespace kelmo
