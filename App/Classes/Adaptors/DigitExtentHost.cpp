/*
 * Answers digit sizes by measuring text, with the engine's table helper as fallback. The table is
 * asked first for both values; its height is used whenever there is a description, and its width
 * is replaced only when the font measures to a finite, positive number. So a false result can
 * still carry a width and a height.
 */
#include "App/Classes/Adaptors/DigitExtentHost.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

DigitExtentHost::DigitExtentHost() : m_table(TestUIHelperProtocol::Create()) { }

bool DigitExtentHost::GetDigitExtent(FontDescription* description, double* width, double* height)
{
    if (!description)
        return false;
    double tableWidth = 0;
    double tableHeight = 0;
    m_table->GetDigitExtent(description, &tableWidth, &tableHeight);
    if (height)
        *height = tableHeight;
    const double size = description->get_dSize();
    if (!std::isfinite(size) || size <= 0) {
        if (width)
            *width = tableWidth;
        return false;
    }
    Ref<Font> font
        = Font::Create(description->get_psName(), size, description->get_bBold() ? uint32_t(FontTraitBold) : 0u);
    // A font asked for at 500 but made at 400, with a widest digit of 200, gives 200 * 500 / 400 =
    // 250.
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, StringDrawing::SizeOnOneLine(*font, std::u16string_view(&digit, 1)).width);
    // The text layer makes fonts within its size limits; the digit scales
    // with the size asked for.
    if (font->pointSize() > 0)
        widest *= size / font->pointSize();
    if (!std::isfinite(widest) || widest <= 0) {
        if (width)
            *width = tableWidth;
        return false;
    }
    if (width)
        *width = widest;
    return true;
}

void DigitExtentHost::Install()
{
    MobileHelper::SetUIHelperProtocol(Create());
}

} // namespace kelmo
