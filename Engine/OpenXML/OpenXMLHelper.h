#pragma once

// DrawingML value codecs shared by the OOXML formats: arrowhead sizes and
// styles of a line's ends.

#include "Platform/Foundation/String.h"

#include <string_view>

namespace kelmo {

class OpenXMLHelper final {
public:
    OpenXMLHelper() = delete;

    // "sm" 0.25, "lg" 0.75, anything else or none 0.5.
    static double ArrowheadDimensionFromString(const String* name)
    {
        if (name && name->View() == u"sm")
            return 0.25;
        if (name && name->View() == u"lg")
            return 0.75;
        return 0.5;
    }
    // "sm" below 0.3, "med" below 0.6, else "lg"; borrowed.
    static String* StringFromArrowheadDimension(double value)
    {
        if (value < 0.3)
            return KSTR("sm");
        if (value < 0.6)
            return KSTR("med");
        return KSTR("lg");
    }
    // "triangle" 6, "stealth" 2, "diamond" 3, "oval" 4, "arrow" 1, "none" or
    // none 0, any other name 5.
    static int ArrowheadStyleFromString(const String* name)
    {
        if (!name)
            return 0;
        std::u16string_view text = name->View();
        if (text == u"triangle")
            return 6;
        if (text == u"stealth")
            return 2;
        if (text == u"diamond")
            return 3;
        if (text == u"oval")
            return 4;
        if (text == u"arrow")
            return 1;
        if (text == u"none")
            return 0;
        return 5;
    }
    // 1 "arrow", 2 "stealth", 3 "diamond", 4 "oval", 5 "none", 6 "triangle",
    // anything else none; borrowed.
    static String* StringFromArrowheadStyle(int style)
    {
        switch (style) {
        case 1:
            return KSTR("arrow");
        case 2:
            return KSTR("stealth");
        case 3:
            return KSTR("diamond");
        case 4:
            return KSTR("oval");
        case 5:
            return KSTR("none");
        case 6:
            return KSTR("triangle");
        default:
            return nullptr;
        }
    }
};

} // namespace kelmo
