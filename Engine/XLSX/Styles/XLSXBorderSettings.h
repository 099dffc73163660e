#pragma once

// One side of a "border" ("left", "top", "diagonal"...): its line style
// code (0 "none" ... 13 "thin", alphabetical) and colour. A detached side
// is built from a model border line.

#include "Engine/XLSX/Styles/XLSXColorSettings.h"

#include <cstdint>
#include <string>

namespace kelmo {

class CellBorderLineInfo;
class XLSXStyles;

class XLSXBorderSettings final : public Object {
public:
    // Empty; the border binds it and sets it up.
    static Ref<XLSXBorderSettings> Create() { return adoptRef(new XLSXBorderSettings()); }
    static Ref<XLSXBorderSettings> Create(const CellBorderLineInfo& line);

    void Bind(XMLTag* element, XLSXStyles* styles) noexcept
    {
        m_pXMLStyleTag = element;
        m_pStyles = styles;
    }
    // Reads the element; a side without "color" gets a detached auto colour.
    void Setup();
    XMLTag* GetXMLStyleTag() const noexcept { return m_pXMLStyleTag; }
    int32_t GetStyle() const noexcept { return m_eStyle; }
    void SetStyle(int32_t code);
    XLSXColorSettings* GetColorSettings() const noexcept { return m_pXLSXColorSettings.get(); }
    // Null stands for style 0 without a colour; two style-0 sides are equal.
    bool Match(XLSXBorderSettings* other);
    // Style, and the colour when other has one; nothing for null.
    void Copy(XLSXBorderSettings* other);
    std::u16string MatchKey();

private:
    XLSXBorderSettings() = default;
    XMLTag* m_pXMLStyleTag = nullptr;
    XLSXStyles* m_pStyles = nullptr;
    int32_t m_eStyle = 0;
    RefPtr<XLSXColorSettings> m_pXLSXColorSettings;
};

} // namespace kelmo
