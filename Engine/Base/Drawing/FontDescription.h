#pragma once

// A font named by family, size in points and boldness, and the pair of such a
// description with the extent of a digit in that font. The spreadsheet
// back-ends describe a workbook's normal font this way to learn how wide its
// digits are (MobileHelper::GetDigitExtent).

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class FontDescription final : public Object {
public:
    // The name is shared (a new reference), not copied; it may be null.
    static Ref<FontDescription> Create(String* name, double size, bool bold)
    {
        return adoptRef(new FontDescription(name, size, bold));
    }

    // Equal names (exact match), exactly equal sizes and equal boldness;
    // false for null.
    bool Match(const FontDescription* other) const;

    String* get_psName() const { return m_psName.get(); }
    double get_dSize() const { return m_dSize; }
    bool get_bBold() const { return m_bBold; }

private:
    FontDescription(String* name, double size, bool bold) : m_psName(name), m_dSize(size), m_bBold(bold) { }

    RefPtr<String> m_psName;
    double m_dSize;
    bool m_bBold;
};

class FontDescriptionSize final : public Object {
public:
    // Takes over the description.
    static Ref<FontDescriptionSize> Create(Ref<FontDescription>&& description, double width, double height)
    {
        return adoptRef(new FontDescriptionSize(std::move(description), width, height));
    }

    FontDescription* get_pFD() const { return m_pFD.get(); }
    double get_dWidth() const { return m_dWidth; }
    double get_dHeight() const { return m_dHeight; }

private:
    FontDescriptionSize(Ref<FontDescription>&& description, double width, double height)
        : m_pFD(std::move(description)),
          m_dWidth(width),
          m_dHeight(height)
    {
    }

    Ref<FontDescription> m_pFD;
    double m_dWidth;
    double m_dHeight;
};

} // namespace kelmo
