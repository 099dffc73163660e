#include "Engine/Presentation/PresentationBaseHelper.h"

#include "Platform/Foundation/Bundle.h"

namespace kelmo {

Ref<String> PresentationBaseHelper::GetSlideLayoutNameForType(int32_t type)
{
    // Indexed by layout type; a null entry names a localised key.
    static constexpr const char16_t* kNames[] = {
        nullptr, // 0 blank
        u"Chart",
        u"Chart and Text",
        u"Clipart and Text",
        u"Clipart and Vertical Text",
        u"Custom Layout",
        u"Diagram",
        u"Dual column_2x2",
        u"Media and Text",
        u"Custom Layout", // 9: no type or an unknown one
        nullptr, // 10 title and content
        u"Object and Two Objects",
        u"Object and Text",
        u"Object",
        u"Object over Text",
        u"Content with Caption",
        u"Picture with Caption",
        u"Section Header",
        u"Table",
        nullptr, // 19 title slide
        u"Title Only",
        u"Two Column Text",
        nullptr, // 22 two content
        u"Two Objects and Object",
        u"Two objects and Text",
        u"Two Objects over Text",
        u"Comparison",
        u"Text and Content",
        u"Text and Chart",
        u"Text and Clipart",
        u"Text and Media",
        u"Text and Object",
        u"Text and Two Objects",
        u"Text, subtitle and content",
        u"Vertical Title and Text",
        u"Vertical Title and Text over Chart",
        u"Title and Vertical Text",
    };
    constexpr int32_t count = static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0]));
    if (type < 0 || type >= count)
        return String::Create(u"Custom Layout");
    if (kNames[type])
        return String::Create(kNames[type]);
    const char16_t* key = type == 0 ? u"Layout_Blank"
        : type == 10                ? u"Layout_TitleAndContent"
        : type == 19                ? u"Layout_TitleSlide"
                                    : u"Layout_TwoContent";
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

} // namespace kelmo
