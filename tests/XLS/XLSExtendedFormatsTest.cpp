/*
 * Builds XFExt record bodies from hex text, reads them into XFExt objects and checks that they
 * write back byte for byte. XFExtBody puts a shared head and a property count before the
 * properties, and Read parses the result and checks that parsing ends at the end of the body,
 * whether or not it succeeds. The tests cover cut and oversized input, properties of unknown type,
 * the ways two objects are compared, and the colours computed from a theme index and tint.
 */
#include "Engine/XLS/XLSExtendedFormats.h"
#include "XLSTestSupport.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

// 18 bytes shared by all bodies, so two objects differ in their XF index only after a test sets
// it. The count that XFExtBody adds brings the head to 20.
const char kHead[] = "7d 08 00 00 00 00 00 00 00 00 00 00 00 00 0f 00 00 00";

std::vector<uint8_t> XFExtBody(uint16_t count, const std::string& properties)
{
    std::vector<uint8_t> body = Hex(kHead);
    body.push_back(static_cast<uint8_t>(count));
    body.push_back(static_cast<uint8_t>(count >> 8));
    std::vector<uint8_t> rest = Hex(properties);
    body.insert(body.end(), rest.begin(), rest.end());
    return body;
}

// Each property starts with a 16-bit type and a 16-bit size that includes these four bytes: 0x14
// is 20, so 16 bytes of value follow.
const char kForeRGB[] = "04 00 14 00 02 00 00 00 12 34 56 ff 00 00 00 00 00 00 00 00";
// The last eight bytes are not zero on purpose of the round trip: they must be written back as
// they were read.
const char kTextTheme[] = "0d 00 14 00 03 00 00 40 04 00 00 00 30 30 5c 29 3b 5f 28 2a";
const char kBack[] = "05 00 14 00 01 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00";
// The size 0x4a is 74: 52 bytes up to and including the stop count, then one stop of 22 bytes.
const char kGradient[] = "06 00 4a 00 00 00 00 00 00 00 00 00 00 00 56 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 02 00 11 22 33 ff 00 00 "
                         "00 00 00 00 00 00 00 00 00 00 00 00 00 00";

Ref<XFExt> Read(const std::vector<uint8_t>& body, bool ok = true)
{
    Ref<XFExt> ext = XFExt::Create();
    Parsed parsed = ReadBody(ext, body, static_cast<uint32_t>(body.size()));
    EXPECT_EQ(parsed.ok, ok);
    EXPECT_EQ(parsed.endOffset, body.size());
    return ext;
}

TEST(XLSExtendedFormats, PropertiesReadAndWriteBackAsRead)
{
    const std::string all = std::string(kForeRGB) + " " + kTextTheme + " " + kBack + " " + kGradient
        + " 0e 00 05 00 02 0f 00 06 00 03 00";
    std::vector<uint8_t> body = XFExtBody(6, all);
    // Cuts the body at each length short of the whole. Each prefix must fail and stop exactly at
    // its end, wherever in a property the cut falls.
    for (uint32_t length = 0; length < body.size(); ++length) {
        std::vector<uint8_t> prefix(body.begin(), body.begin() + length);
        Ref<XFExt> ext = XFExt::Create();
        Parsed parsed = ReadBody(ext, prefix, length);
        EXPECT_FALSE(parsed.ok) << length;
        EXPECT_EQ(parsed.endOffset, length);
    }
    Ref<XFExt> ext = Read(body);
    EXPECT_EQ(ext->GetDataLength(), body.size());
    EXPECT_EQ(ToHex(WriteBody(ext)), ToHex(body));
    // The same idea for writing: a stream that takes fewer bytes than the body needs must make the
    // write report failure.
    for (uint32_t limit = 0; limit < body.size(); ++limit)
        EXPECT_FALSE(ext->WriteToStream(nullptr, LimitedOutputStream::Create(limit).get())) << limit;
    ASSERT_TRUE(ext->FindProperty(ExtProp::kTextColor));
    // The tint bytes 00 40 are 0x4000 in little-endian order, which is 16384.
    EXPECT_EQ(ext->FindProperty(ExtProp::kTextColor)->GetColor()->GetnTintShade(), 16384);
    EXPECT_EQ(ext->FindProperty(ExtProp::kIndent)->GetextProp2ByteInt(), 3);
    EXPECT_FALSE(ext->FindProperty(7));
    auto* gradient = DynamicCast<XFExtGradient>(ext->FindProperty(ExtProp::kGradient)->GetextPropData());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->GetcGradStops(), 1u);
    EXPECT_EQ(gradient->Getgradient()->GetnumDegree(), 88.0);
}

TEST(XLSExtendedFormats, UnknownPropertiesAreSkippedBySizeAndKept)
{
    // Type 20 with four value bytes, then a colour: the colour still reads.
    std::vector<uint8_t> body = XFExtBody(2, std::string("14 00 08 00 aa bb cc dd ") + kForeRGB);
    Ref<XFExt> ext = Read(body);
    ASSERT_TRUE(ext->FindProperty(ExtProp::kForeColor));
    // The bytes 12 34 56 ff read as one little-endian number, so the red byte ends up lowest.
    EXPECT_EQ(ext->FindProperty(ExtProp::kForeColor)->GetColor()->GetxclrValue(), 0xFF563412u);
    EXPECT_EQ(ToHex(WriteBody(ext)), ToHex(body));

    // A size below the head's holds nothing past it.
    body = XFExtBody(2, std::string("0c 00 02 00 ") + kForeRGB);
    ext = Read(body);
    EXPECT_TRUE(ext->FindProperty(ExtProp::kForeColor));
    EXPECT_EQ(ToHex(WriteBody(ext)), ToHex(body));
}

TEST(XLSExtendedFormats, CountsAndSizesPastTheBodyFail)
{
    // In the gradient case the property size, 0x34 or 52, fits the bytes present, so the stop
    // count alone is out of range.
    const struct {
        const char* what;
        std::vector<uint8_t> body;
    } cases[] = {
        { "property count past the body", XFExtBody(9, kForeRGB) },
        { "property size past the body", XFExtBody(1, "14 00 40 00 aa bb") },
        { "2^32 - 1 gradient stops",
            XFExtBody(1,
                "06 00 34 00 00 00 00 00 00 00 00 00 00 00 56 40 00 00 00 00 00 00 00 00 00 00 00 00 "
                "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ff ff ff ff") },
    };
    for (auto& item : cases) {
        SCOPED_TRACE(item.what);
        Read(item.body, false);
    }
}

TEST(XLSExtendedFormats, Matching)
{
    Ref<XFExt> a = Read(XFExtBody(2, std::string(kForeRGB) + " " + kTextTheme));
    Ref<XFExt> b = Read(XFExtBody(2, std::string(kTextTheme) + " " + kForeRGB));
    // The same properties in another order still match.
    EXPECT_TRUE(a->MatchExt(b, false));
    b->SetwXFIndex(20);
    EXPECT_FALSE(a->Match(b));
    // MatchExt with true passes over the XF index that made Match fail above.
    EXPECT_TRUE(a->MatchExt(b, true));
    Ref<XFExt> empty = Read(XFExtBody(0, ""));
    EXPECT_FALSE(a->MatchExt(empty, true));

    // A gradient and a background; the other holds the background and the
    // new foreground colour.
    Ref<XFExt> before = Read(XFExtBody(2, std::string(kGradient) + " " + kBack));
    Ref<XFExt> after = Read(XFExtBody(2, std::string(kBack) + " " + kForeRGB));
    // Matches as if the gradient had given way to the new colour, with the background unchanged.
    // The colour is passed as RGBA, 0x123456FF, not in the byte order GetxclrValue returns.
    EXPECT_TRUE(before->MatchColor(after, ExtProp::kForeColor, 0x123456FF));
    EXPECT_FALSE(before->MatchColor(after, ExtProp::kForeColor, 0x123457FF));

    RefPtr<XFExt> copy = before->CreateCellXFExt();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Match(*before));
    EXPECT_EQ(ToHex(WriteBody(*copy)), ToHex(WriteBody(before)));
}

TEST(XLSExtendedFormats, ThemeColours)
{
    // A tint of 16384 is about half of 32767, so black goes halfway to white: 127.5, cut to 0x7F.
    // An index past the theme counts as black and is still tinted, so 32767 turns it white.
    const struct {
        uint32_t index;
        int32_t tint;
        uint32_t rgba;
    } cases[] = {
        { 4, 0, 0x4F81BDFF },
        { 1, 16384, 0x7F7F7FFF },
        { 0, -32767, 0x000000FF },
        // The default theme's hyperlink and followed-hyperlink colours.
        { 10, 0, 0x0000FFFF },
        { 11, 0, 0x800080FF },
        { 12, 0, 0x000000FF },
        { 0xFFFFFFFF, 32767, 0xFFFFFFFF },
    };
    for (auto& item : cases)
        EXPECT_EQ(XFExt::GetThemeColor(item.index, item.tint), item.rgba) << item.index << " " << item.tint;
}

} // namespace
