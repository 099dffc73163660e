#pragma once

// The DrawingML preset name of each of the drawing model's object-type
// numbers (KelmoObjectBase::kType...), both ways. Names match without
// regard to case. The OOXML reader/writer uses the same mapping.

#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Unicode.h"

#include <array>
#include <string_view>

namespace kelmo {

class KelmoShapeTypeNames final {
public:
    KelmoShapeTypeNames() = delete;

    // The preset name of an object-type number (borrowed), or none: 3
    // "line", 4 "bentConnector3", 5 "curvedConnector3", 6 "ellipse", 7
    // "triangle", 8 "rect", 9 "parallelogram", 11-14 the polygons, 16-52
    // the named presets.
    static String* PrstFromShapeType(int type)
    {
        const std::u16string_view* name = NameOf(type);
        if (!name)
            return nullptr;
        // Made once, before any caller sees them: slides are drawn on
        // background threads too.
        static const std::array<String*, 65> s_names = [] {
            std::array<String*, 65> names {};
            for (int t = 0; t < 65; ++t) {
                if (const std::u16string_view* n = NameOf(t))
                    names[t] = String::CreateConstant(*n);
            }
            return names;
        }();
        return s_names[type];
    }

    // The object-type number of a preset name: none gives 8, a name not
    // tabled 15.
    static int ShapeTypeFromPrst(const String* name)
    {
        if (!name)
            return 8;
        std::u16string_view text = name->View();
        for (const Alias& alias : kAliases) {
            if (Unicode::EqualsIgnoringCase(text, alias.name))
                return alias.type;
        }
        for (int type = 1; type <= 64; ++type) {
            if (const std::u16string_view* tabled = TabledName(type)) {
                if (Unicode::EqualsIgnoringCase(text, *tabled))
                    return type;
            }
        }
        return 15;
    }

private:
    struct Alias {
        std::u16string_view name;
        int type;
    };
    // Names that map to a number whose own name is another.
    static constexpr Alias kAliases[] = {
        { u"straightConnector1", 3 },
        { u"bentConnector2", 4 },
        { u"bentConnector4", 4 },
        { u"bentConnector5", 4 },
        { u"curvedConnector2", 5 },
        { u"curvedConnector4", 5 },
        { u"curvedConnector5", 5 },
        { u"rtTriangle", 7 },
        { u"roundRect", 8 },
    };
    // Numbers 1 to 64: the name of each, empty where there is none.
    static constexpr std::u16string_view kNames[65] = {
        u"",
        u"",
        u"",
        u"line",
        u"bentConnector3",
        u"curvedConnector3",
        u"ellipse",
        u"triangle",
        u"rect",
        u"parallelogram",
        u"",
        u"diamond",
        u"pentagon",
        u"hexagon",
        u"octagon",
        u"",
        u"rightArrow",
        u"upArrow",
        u"leftRightArrow",
        u"curvedLeftArrow",
        u"curvedRightArrow",
        u"chevron",
        u"leftArrowCallout",
        u"notchedRightArrow",
        u"upArrowCallout",
        u"wedgeEllipseCallout",
        u"lightningBolt",
        u"sun",
        u"donut",
        u"plus",
        u"leftArrow",
        u"downArrow",
        u"upDownArrow",
        u"bentArrow",
        u"stripedRightArrow",
        u"uturnArrow",
        u"flowChartDecision",
        u"flowChartPredefinedProcess",
        u"flowChartDocument",
        u"flowChartMultidocument",
        u"flowChartPreparation",
        u"flowChartManualInput",
        u"flowChartPunchedTape",
        u"flowChartMagneticDisk",
        u"flowChartDisplay",
        u"flowChartDelay",
        u"flowChartInputOutput",
        u"flowChartPunchedCard",
        u"flowChartOnlineStorage",
        u"flowChartMagneticTape",
        u"flowChartProcess",
        u"flowChartOffpageConnector",
        u"frame",
        u"borderCallout1",
        u"borderCallout2",
        u"borderCallout3",
        u"accentBorderCallout1",
        u"accentBorderCallout2",
        u"accentBorderCallout3",
        u"accentCallout1",
        u"accentCallout2",
        u"accentCallout3",
        u"callout1",
        u"callout2",
        u"callout3",
    };
    // The name a number maps from (callouts 53-64 included).
    static const std::u16string_view* TabledName(int type)
    {
        if (type < 1 || type > 64 || kNames[type].empty())
            return nullptr;
        return &kNames[type];
    }
    // The name a number gives: the callouts give none.
    static const std::u16string_view* NameOf(int type)
    {
        if (type >= 53)
            return nullptr;
        return TabledName(type);
    }
};

} // namespace kelmo
