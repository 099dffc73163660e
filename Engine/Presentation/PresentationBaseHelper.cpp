/*
 * Translates between layout type numbers, PresentationML type values and display names. The two
 * tables share one index, so entry n of both describes the same layout: twoObj is found at 22, and
 * 22 leads to the localised two content name. Unknown input has a fallback in each direction, type
 * 9 for a value and Custom Layout for a number. No state is kept between calls.
 */
#include "Engine/Presentation/PresentationBaseHelper.h"

#include "Platform/Foundation/Bundle.h"

#include <iterator>
#include <string_view>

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
    // The bound is taken from the table, which has 37 entries: 36 is the last type looked up,
    // while 37 or -1 gets the custom name without reading the array.
    constexpr int32_t count = static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0]));
    if (type < 0 || type >= count)
        return String::Create(u"Custom Layout");
    if (kNames[type])
        return String::Create(kNames[type]);
    // Only the null entries 0, 10, 19 and 22 get here. The last arm does not test for 22, so a
    // further null entry needs an arm of its own or it would show the two content name.
    const char16_t* key = type == 0 ? u"Layout_Blank"
        : type == 10                ? u"Layout_TitleAndContent"
        : type == 19                ? u"Layout_TitleSlide"
                                    : u"Layout_TwoContent";
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

int32_t PresentationBaseHelper::GetSlideLayoutTypeForName(const String* name)
{
    // Indexed by layout type; 9 has no value of its own.
    static constexpr std::u16string_view kValues[]
        = { u"blank", u"chart", u"chartAndTx", u"clipArtAndTx", u"clipArtAndVertTx", u"cust", u"dgm", u"fourObj",
              u"mediaAndTx", u"", u"obj", u"objAndTwoObj", u"objAndTx", u"objOnly", u"objOverTx", u"objTx", u"picTx",
              u"secHead", u"tbl", u"title", u"titleOnly", u"twoColTx", u"twoObj", u"twoObjAndObj", u"twoObjAndTx",
              u"twoObjOverTx", u"twoTxTwoObj", u"tx", u"txAndChart", u"txAndClipArt", u"txAndMedia", u"txAndObj",
              u"txAndTwoObj", u"txOverObj", u"vertTitleAndTx", u"vertTitleAndTxOverChart", u"vertTx" };
    if (!name || name->Length() == 0)
        return 9;
    // The match is exact, case included: obj gives 10, while Obj runs through the whole table and
    // gives 9.
    for (int32_t type = 0; type < static_cast<int32_t>(std::size(kValues)); ++type) {
        if (kValues[type] == name->View())
            return type;
    }
    return 9;
}

} // namespace kelmo
