#pragma once

// The OOXML reader/writer's mapping between DrawingML preset names and the
// engine's object-type numbers. Names match without regard to case.

#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Unicode.h"

#include <array>
#include <string_view>

namespace kelmo {

class OpenXMLReaderWriter final {
public:
    OpenXMLReaderWriter() = delete;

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

    // The connector type of a DrawingML preset (exact match): "line" 0,
    // "straightConnector1" 3, "curvedConnector2".."5" 4..7, "bentConnector2"
    // .."5" 8..11, anything else 0.
    static int ConnectorTypeFromPrst(const String* name)
    {
        if (!name)
            return 0;
        std::u16string_view text = name->View();
        if (text == u"straightConnector1")
            return 3;
        static constexpr std::u16string_view kCurved = u"curvedConnector";
        static constexpr std::u16string_view kBent = u"bentConnector";
        if (text.size() == kCurved.size() + 1 && text.substr(0, kCurved.size()) == kCurved && text.back() >= u'2'
            && text.back() <= u'5')
            return 4 + (text.back() - u'2');
        if (text.size() == kBent.size() + 1 && text.substr(0, kBent.size()) == kBent && text.back() >= u'2'
            && text.back() <= u'5')
            return 8 + (text.back() - u'2');
        return 0;
    }

    // The preset written for a connector type (borrowed), or none: 0 and 12
    // "line", 1 and 5 "curvedConnector3", 2 and 9 "bentConnector3", 3
    // "straightConnector1", 4, 6, 7 "curvedConnector2", "4", "5", 8, 10, 11
    // "bentConnector2", "4", "5".
    static String* PrstFromConnectorType(int type)
    {
        switch (type) {
        case 0:
        case 12:
            return KSTR("line");
        case 1:
        case 5:
            return KSTR("curvedConnector3");
        case 2:
        case 9:
            return KSTR("bentConnector3");
        case 3:
            return KSTR("straightConnector1");
        case 4:
            return KSTR("curvedConnector2");
        case 6:
            return KSTR("curvedConnector4");
        case 7:
            return KSTR("curvedConnector5");
        case 8:
            return KSTR("bentConnector2");
        case 10:
            return KSTR("bentConnector4");
        case 11:
            return KSTR("bentConnector5");
        default:
            return nullptr;
        }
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
