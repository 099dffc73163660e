// Exchange records say only what their presence bits and parts say, file
// colours stay drawable whatever a damaged file holds, and a file gradient
// becomes a drawing gradient even when its stop count lies.

#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/SpreadsheetBase/FormatInfo.h"
#include "SpreadsheetTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace kelmo::formatrecords {
namespace {

using sheettest::S;

// Colours are packed as red, green, blue and alpha from the high byte down, so this is white with
// an alpha of zero.
constexpr uint32_t kNoColor = 0xFFFFFF00u;

// Resolves every non-explicit colour to one theme colour.
class ThemeColorBackEnd final : public LowLevelWorksheet {
public:
    static Ref<ThemeColorBackEnd> Create(Worksheet* sheet) { return adoptRef(new ThemeColorBackEnd(sheet)); }
    // Only type 2 gets the theme colour; other types, and objects that are not a SpreadsheetColor,
    // give kNoColor. No tint is applied, so a tinted theme colour resolves to the same value as a
    // plain one.
    uint32_t GetRGBAColorFromSpreadsheetColor(Object* color) override
    {
        auto* file = DynamicCast<SpreadsheetColor>(color);
        return file && file->GetColorType() == 2 ? 0x4472C4FFu : kNoColor;
    }

private:
    explicit ThemeColorBackEnd(Worksheet* sheet) : LowLevelWorksheet(nullptr, sheet) { }
};

TEST(FormatRecords, PartsSayOnlyWhatTheyCarry)
{
    Ref<FormatFontInfo> font = FormatFontInfo::Create();
    font->SetItalic(true);
    font->SetBold(true);
    // The mask comes after the setters and has the last word: italic was set to true, yet Has
    // denies it because its bit is not in the mask.
    font->SetPresenceMask(FormatFontInfo::kBold);
    EXPECT_TRUE(font->Has(FormatFontInfo::kBold));
    EXPECT_FALSE(font->Has(FormatFontInfo::kItalic));

    Ref<FormatBackgroundInfo> background = FormatBackgroundInfo::Create();
    background->SetFgColor(SpreadsheetColor::Create(1, false, 0, 0x112233FFu, 0, 0));
    // Only the foreground was set, so the background must resolve to no colour and not borrow
    // 0x112233FF.
    EXPECT_EQ(WorkbookHelper::GetRGBAColorFromSpreadsheetColor(background->GetBgColor(), nullptr), kNoColor);
    background->ReleaseFgColor();
    EXPECT_FALSE(background->GetFgColor());

    Ref<FormatNumberInfo> number = FormatNumberInfo::Create();
    // A number part without a format code answers with empty text.
    EXPECT_EQ(sheettest::U8(number->GetFormatCode()), "");
    Ref<String> code = S(u"0.00%");
    number->SetFormatCode(code.get());
    EXPECT_EQ(sheettest::U8(number->GetFormatCode()), "0.00%");
    Ref<FormatInfo> info = FormatInfo::Create();
    // The part moves into the record here, so number must not be used after this line.
    info->SetNumberInfo_(std::move(number));
    ASSERT_TRUE(info->GetNumberInfo_());
    info->ReleaseNumberInfo_();
    EXPECT_FALSE(info->GetNumberInfo_());
}

// Types 9 and -4 are stored as 0, automatic, and then ignore the RGB value they came with. A tint
// that is not a number becomes 0, and one outside -1 to 1 is cut to the nearer end, so 1e308 is
// stored as 1.
TEST(FormatRecords, FileColoursResolveToSomethingDrawable)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
    Ref<ThemeColorBackEnd> backEnd = ThemeColorBackEnd::Create(sheet);
    // Theme colours are resolved through the sheet's back-end, so it has to be attached before the
    // cases run.
    sheet->SetLowLevelWorksheet(backEnd.get());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        int32_t type;
        uint32_t rgb;
        double tint;
        int32_t storedType;
        double storedTint;
        uint32_t resolved;
    };
    const Case cases[] = {
        { "automatic", 0, 0x112233FFu, 0, 0, 0, kNoColor },
        { "explicit", 1, 0x112233FFu, 0, 1, 0, 0x112233FFu },
        { "theme", 2, 0, -0.25, 2, -0.25, 0x4472C4FFu },
        { "type past 3", 9, 0x112233FFu, 0, 0, 0, kNoColor },
        { "negative type", -4, 0x112233FFu, 0, 0, 0, kNoColor },
        { "NaN tint", 2, 0, nan, 2, 0, 0x4472C4FFu },
        { "huge tint", 2, 0, 1e308, 2, 1, 0x4472C4FFu },
        { "huge negative tint", 2, 0, -1e308, 2, -1, 0x4472C4FFu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<SpreadsheetColor> color = SpreadsheetColor::Create(c.type, false, 0, c.rgb, 3, c.tint);
        EXPECT_EQ(color->GetColorType(), c.storedType);
        EXPECT_EQ(color->GetTint(), c.storedTint);
        EXPECT_EQ(WorkbookHelper::GetRGBAColorFromSpreadsheetColor(color.get(), sheet), c.resolved);
    }
    // Undoes the attachment before the locals go; backEnd is declared after workbook, so its
    // reference is released first.
    sheet->DetachLowLevelWorksheet();
}

// The first fields are the file's side, with stopCount held apart from the two arrays so that it
// can disagree with them. From style on come the values expected of the drawing gradient.
struct GradientCase {
    const char* name;
    int32_t type;
    double degree;
    double left, right, top, bottom;
    uint32_t stopCount;
    std::vector<double> positions;
    std::vector<uint32_t> colors; // explicit colours
    int32_t style;
    int32_t direction;
    std::vector<std::pair<double, uint32_t>> stops;
};

Ref<FormatGradientInfo> Build(const GradientCase& c)
{
    Ref<FormatGradientInfo> info = FormatGradientInfo::Create();
    info->SetGradientType(c.type);
    info->SetDegree(c.degree);
    info->SetLeft(c.left);
    info->SetRight(c.right);
    info->SetTop(c.top);
    info->SetBottom(c.bottom);
    info->SetStopCount(c.stopCount);
    info->SetStopPositions(std::vector<double>(c.positions));
    std::vector<RefPtr<SpreadsheetColor>> colors;
    // Type 1 colours carry their own RGB value, which is why the conversion below can do without a
    // sheet.
    for (uint32_t rgb : c.colors)
        colors.push_back(SpreadsheetColor::Create(1, false, 0, rgb, 0, 0));
    info->SetStopColors(std::move(colors));
    return info;
}

// For a path, a box shrunk to a point picks the direction: 0.5 on all sides gives 2, the right and
// top edges give 1, the right and bottom edges give 4. A box from 0 to 1 is no point and keeps the
// default direction. Type 7 keeps the default style but still takes its direction from the box.
TEST(FormatRecords, GradientsBecomeDrawingGradients)
{
    const uint32_t red = 0xFF0000FFu, blue = 0x0000FFFFu, green = 0x00FF00FFu;
    // Read from a fresh gradient, so the cases that expect a default follow it if it changes.
    const int32_t defaultDirection = KelmoGradient::Create(nullptr)->GetDirection();
    const int32_t defaultStyle = KelmoGradient::Create(nullptr)->GetGradientStyle();
    const GradientCase cases[] = {
        { "path to the centre", 1, 0, 0.5, 0.5, 0.5, 0.5, 2, { 0, 1 }, { red, blue }, 3, 2,
            { { 0, red }, { 1, blue } } },
        { "linear 90", 0, 90, 0, 0, 0, 0, 2, { 0, 1 }, { red, blue }, 0, 0, { { 0, red }, { 1, blue } } },
        { "rectangle 0 1 0 1", 1, 0, 0, 1, 0, 1, 0, {}, {}, 3, defaultDirection, {} },
        { "path to the top right", 1, 0, 1, 1, 0, 0, 0, {}, {}, 3, 1, {} },
        { "unknown type", 7, 0, 1, 1, 1, 1, 0, {}, {}, defaultStyle, 4, {} },
        { "three stops", 0, 45, 0, 0, 0, 0, 3, { 0, 0.5, 1 }, { red, green, blue }, 0, 0,
            { { 0, red }, { 0.5, green }, { 1, blue } } },
        { "count past the arrays", 0, 0, 0, 0, 0, 0, 1000, { 0, 1 }, { red, blue }, 0, 0, { { 0, red }, { 1, blue } } },
        { "fewer colours than positions", 0, 0, 0, 0, 0, 0, 3, { 0, 0.5, 1 }, { red }, 0, 0, { { 0, red } } },
        { "fewer positions than colours", 0, 0, 0, 0, 0, 0, 3, { 0.25 }, { red, blue, green }, 0, 0,
            { { 0.25, red } } },
        { "a position that is not a number", 0, 0, 0, 0, 0, 0, 2, { std::numeric_limits<double>::quiet_NaN(), 1 },
            { red, blue }, 0, 0, { { 1, blue } } },
    };
    for (const GradientCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<KelmoGradient> gradient = WorkbookHelper::GetKelmoGradientFromFormatGradientInfo(Build(c).get(), nullptr);
        EXPECT_EQ(gradient->GetGradientStyle(), c.style);
        EXPECT_EQ(gradient->GetDirection(), c.direction);
        // The degree has meaning only for type 0, the linear gradient, so the angle is not
        // compared for the others.
        if (c.type == 0) {
            EXPECT_DOUBLE_EQ(gradient->GetAngle(), c.degree);
        }
        MutableArray* stops = gradient->GetGraduationColors();
        // The expected list is as long as the shortest of the claimed count, the positions and the
        // colours: a count of 1000 with two of each gives two stops, and three positions with one
        // colour give one. A stop whose position is not a number is left out, and the one after it
        // stays. The assertion also keeps the loop within both lists.
        ASSERT_EQ(stops->Storage().size(), c.stops.size());
        for (size_t i = 0; i < c.stops.size(); ++i) {
            auto* stop = DynamicCast<KelmoGraduationColor>(stops->Storage()[i].get());
            ASSERT_TRUE(stop);
            EXPECT_EQ(stop->GetPercentage(), c.stops[i].first);
            EXPECT_EQ(stop->GetColor_(), c.stops[i].second);
        }
    }
}

} // namespace
} // namespace kelmo::formatrecords
