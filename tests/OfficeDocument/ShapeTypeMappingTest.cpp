// Shape types between DrawingML presets, the model's drawing kinds and
// OfficeArt's MSOSPT: every preset the reader gives is a name the writer
// knows, so a shape keeps its type through a read and a write.

#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"
#include "Engine/OfficeDocument/OfficeDocumentHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo {
namespace {

// Folds the converter's two answers into one number: -1 for a refused name, otherwise the type.
// The start value -7 would show up if the converter reported success without writing a type. Zero
// is a real answer, not a refusal.
int32_t SptOf(const char16_t* name)
{
    int32_t spt = -7;
    Ref<String> text = String::Create(name);
    return OfficeDocumentHelper::MSOSPTFromPrst(text.get(), &spt) ? spt : -1;
}

TEST(ShapeTypeMapping, PresetNamesAndShapeTypes)
{
    // Names match whole and without regard to case, so "RECT" is found but "rec" and "rectangle"
    // are refused. Two names may share a type, as "plus" and "mathPlus" do with 11.
    const struct {
        const char16_t* name;
        int32_t spt;
    } names[] = {
        { u"rect", 1 },
        { u"RECT", 1 },
        { u"mathPlus", 11 },
        { u"plus", 11 },
        { u"star5", 12 },
        { u"flowChartOffpageConnector", 177 },
        { u"actionButtonMovie", 200 },
        { u"", 0 },
        { u"notprimitive", 0 },
        { u"curvedConnector2", 37 },
        { u"curvedConnector4", 39 },
        { u"curvedConnector5", 40 },
        { u"flowChartOfflineStorage", 129 },
        { u"rectangle", -1 },
        { u"rec", -1 },
        { u"thickArrow", -1 },
    };
    for (const auto& n : names)
        EXPECT_EQ(SptOf(n.name), n.spt) << std::string(n.name, n.name + std::char_traits<char16_t>::length(n.name));
    int32_t untouched = 5;
    // A refusal must leave the caller's value alone. A null name is no refusal: it succeeds as 1,
    // the type of "rect".
    EXPECT_FALSE(OfficeDocumentHelper::MSOSPTFromPrst(String::Create(u"nothing").get(), &untouched));
    EXPECT_EQ(untouched, 5);
    EXPECT_TRUE(OfficeDocumentHelper::MSOSPTFromPrst(nullptr, &untouched));
    EXPECT_EQ(untouched, 1);

    // Null stands for a type without a preset, such as 100, while 0, negative types and those past
    // 202 answer "notPrimitive".
    const struct {
        int32_t spt;
        const char* name;
    } presets[] = {
        { 11, "plus" },
        { 24, "rect" },
        { 136, "rect" },
        { 175, "rect" },
        { 202, "rect" },
        { 140, "chevron" },
        { 55, "chevron" },
        { 14, "thickArrow" },
        { 17, "balloon" },
        { 18, "seal" },
        { 37, "curvedConnector2" },
        { 129, "flowChartOfflineStorage" },
        { 201, "hostControl" },
        { 100, nullptr },
        { 0, "notPrimitive" },
        { -3, "notPrimitive" },
        { 203, "notPrimitive" },
        { 75, "frame" },
    };
    for (const auto& p : presets) {
        const char* name = OfficeDocumentHelper::PrstFromMSOSPT(p.spt);
        // A std::string cannot be built from null, so both sides turn it into the same visible
        // word first.
        EXPECT_EQ(name ? std::string(name) : std::string("(none)"), p.name ? std::string(p.name) : "(none)") << p.spt;
    }
    // Every type with its own preset reads back as itself; the others as
    // the type their preset names.
    for (int32_t spt = 1; spt <= 202; ++spt) {
        const char* name = OfficeDocumentHelper::PrstFromMSOSPT(spt);
        if (!name)
            continue;
        // Widens the name one character at a time, which is enough as preset names are ASCII.
        std::u16string text(name, name + std::char_traits<char>::length(name));
        const int32_t back = SptOf(text.c_str());
        const std::string preset(name);
        // These presets stand for several types or are not names the converter reads, so the way
        // back is not exact: type 24 gives "rect", which reads as 1. Any other preset must return
        // to the very type it came from; a new shared preset has to be added here.
        if (preset == "rect" || preset == "chevron" || preset == "thickArrow" || preset == "balloon" || preset == "seal"
            || preset == "hostControl")
            EXPECT_TRUE(back == -1 || back == 1 || back == 55) << spt << " " << preset;
        else
            EXPECT_EQ(back, spt) << preset;
    }
}

TEST(ShapeTypeMapping, DrawingKindsAsShapeTypes)
{
    // Pairs of drawing kind and expected shape type. The kinds follow no formula (6 gives 3, 7
    // gives 5), and 0 answers for a kind without a type, -1 included.
    const std::pair<int32_t, int32_t> kinds[]
        = { { 3, 20 }, { 4, 34 }, { 5, 38 }, { 6, 3 }, { 7, 5 }, { 9, 7 }, { 10, 0 }, { 15, 0 }, { 16, 13 },
              { 27, 183 }, { 36, 110 }, { 50, 109 }, { 51, 177 }, { 52, 0 }, { 2, 0 }, { -1, 0 } };
    for (const auto& [kind, spt] : kinds)
        EXPECT_EQ(OfficeBinaryReaderWriter::MSOSPTFromShapeType(kind), spt) << kind;
}

} // namespace
} // namespace kelmo
