#pragma once

// One "border" of the styles part: up to seven sides and the two diagonal
// tri-states. A detached border is built from a model border format.

#include "Engine/OpenXML/Styles_.h"
#include "Engine/XLSX/Styles/XLSXBorderSettings.h"

#include <cstdint>
#include <string>

namespace kelmo {

class CellBorderFormat;
class XLSXStyles;

class XLSXBorderStyle final : public OXMLStyle_ {
public:
    enum Side : int32_t { kLeft = 1, kBottom = 2, kRight = 3, kDiagonal = 4, kVertical = 5, kHorizontal = 6, kTop = 0 };

    static Ref<XLSXBorderStyle> Create(XLSXStyles* styles);
    static Ref<XLSXBorderStyle> Create(const CellBorderFormat& format);

    // With evenEmpty clear, a side whose element has no attributes and no
    // children (a bare "left") is none too.
    XLSXBorderSettings* GetLeftBorderSettings(bool evenEmpty) { return GetBorderSettings(kLeft, evenEmpty); }
    XLSXBorderSettings* GetRightBorderSettings(bool evenEmpty) { return GetBorderSettings(kRight, evenEmpty); }
    XLSXBorderSettings* GetTopBorderSettings(bool evenEmpty) { return GetBorderSettings(kTop, evenEmpty); }
    XLSXBorderSettings* GetBottomBorderSettings(bool evenEmpty) { return GetBorderSettings(kBottom, evenEmpty); }
    XLSXBorderSettings* GetDiagonalBorderSettings(bool evenEmpty) { return GetBorderSettings(kDiagonal, evenEmpty); }
    XLSXBorderSettings* GetHorizontalBorderSettings(bool evenEmpty)
    {
        return GetBorderSettings(kHorizontal, evenEmpty);
    }
    XLSXBorderSettings* GetVerticalBorderSettings(bool evenEmpty) { return GetBorderSettings(kVertical, evenEmpty); }
    // 1 left, 2 bottom, 3 right, 4 diagonal, 5 vertical, 6 horizontal, any
    // other top.
    XLSXBorderSettings* GetBorderSettings(int32_t side, bool evenEmpty);
    int32_t GetDiagonalUp() { return Setup(), m_b3DiagonalUp; }
    int32_t GetDiagonalDown() { return Setup(), m_b3DiagonalDown; }
    void SetDiagonalUp(int32_t value);
    void SetDiagonalDown(int32_t value);
    // Side by side; diagonal flags aside. Null is a border without sides.
    bool Match(XLSXBorderStyle* other);
    std::u16string MatchKey();

private:
    explicit XLSXBorderStyle(XLSXStyles* styles);
    void DoSetup() override;
    RefPtr<XLSXBorderSettings>& Slot(int32_t side);
    void SetDiagonal(std::u16string_view name, int32_t value, int32_t& field);

    int32_t m_b3DiagonalUp = -1;
    int32_t m_b3DiagonalDown = -1;
    RefPtr<XLSXBorderSettings> m_pLeftBorderSettings;
    RefPtr<XLSXBorderSettings> m_pRightBorderSettings;
    RefPtr<XLSXBorderSettings> m_pTopBorderSettings;
    RefPtr<XLSXBorderSettings> m_pBottomBorderSettings;
    RefPtr<XLSXBorderSettings> m_pDiagonalBorderSettings;
    RefPtr<XLSXBorderSettings> m_pHorizontalBorderSettings;
    RefPtr<XLSXBorderSettings> m_pVerticalBorderSettings;

    friend class XLSXStyles;
};

} // namespace kelmo
