#pragma once

// The fill component of a cell format: a background colour (engine RGBA;
// an alpha byte of 0 draws nothing), or a gradient, which takes precedence,
// and the range a table-style fill is drawn over at once.

#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Spreadsheet/Formats/CellFormatComponent.h"
#include "Engine/Spreadsheet/WorksheetRegion.h"

#include <cstdint>
#include <optional>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class CellFillFormat : public CellFormatComponent {
public:
    static constexpr uint32_t kNoFill = 0xFFFFFF00;

    static Ref<CellFillFormat> Create() { return adoptRef(new CellFillFormat()); }
    // Shares the gradient.
    static Ref<CellFillFormat> Create(
        uint32_t color, KelmoGradient* gradient, std::optional<WorksheetRegion> range = std::nullopt);
    // Copies the colour, shares the gradient.
    static Ref<CellFillFormat> Create(const CellFillFormat& source) { return adoptRef(new CellFillFormat(source)); }

    // No colour while a gradient is present.
    uint32_t GetBackgroundColor_() const { return m_backgroundGradient ? kNoFill : m_backgroundColor_; }
    // The stored colour for the host, without the gradient test.
    uint32_t GetBackgroundColor() const;
    uint32_t GetStoredBackgroundColor_() const { return m_backgroundColor_; }
    KelmoGradient* GetBackgroundGradient() const { return m_backgroundGradient.get(); }
    const std::optional<WorksheetRegion>& GetExtendedFillRange() const { return m_extendedFillRange; }

    bool Match(const CellFillFormat* other) const;

    bool WriteToStream_(BaseBinaryOutputStream* stream) const;
    // complete, when given, is cleared when the form is cut short (the
    // gradient's reader fails without marking the stream).
    static Ref<CellFillFormat> CreateFromStream_(
        BaseBinaryInputStream* stream, int32_t version, bool* complete = nullptr);

protected:
    CellFillFormat() = default;
    CellFillFormat(const CellFillFormat& source) = default;

    uint32_t m_backgroundColor_ = kNoFill;
    RefPtr<KelmoGradient> m_backgroundGradient;
    std::optional<WorksheetRegion> m_extendedFillRange;
};

class MutableCellFillFormat final : public CellFillFormat {
public:
    static Ref<MutableCellFillFormat> Create() { return adoptRef(new MutableCellFillFormat()); }
    static Ref<MutableCellFillFormat> Create(const CellFillFormat& source)
    {
        return adoptRef(new MutableCellFillFormat(source));
    }

    // Drops the gradient.
    void SetBackgroundColor_(uint32_t color)
    {
        m_backgroundColor_ = color;
        m_backgroundGradient = nullptr;
    }
    // Shares the gradient; the colour becomes none.
    void SetBackgroundGradient(KelmoGradient* gradient)
    {
        m_backgroundGradient = gradient;
        m_backgroundColor_ = kNoFill;
    }
    void SetExtendedFillRange(std::optional<WorksheetRegion> range) { m_extendedFillRange = range; }

private:
    MutableCellFillFormat() = default;
    explicit MutableCellFillFormat(const CellFillFormat& source) : CellFillFormat(source) { ClearXLSXFormatId_(); }
};

} // namespace kelmo
