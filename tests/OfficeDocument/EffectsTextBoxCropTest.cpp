/*
 * Checks the optional components of a drawing object (shadow, edge, reflection, artistic filter,
 * crop and text box), first alone and then on a DorvelRectangle, along with KelmoRect. The object
 * tests reach the six components through one table, kComponentSlots, which pairs a presence test
 * with a getter. Those getters make a component that is absent, so presence has to be asked before
 * a getter is called, or the answer is spoilt. The binary tests lean on the components' own forms
 * being empty: a presence byte travels, the values do not.
 */
#include "DrawingTestSupport.h"

#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Styles/KelmoCropInfo.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/OfficeDocument/Drawing/KelmoRect.h"
#include "Engine/OfficeDocument/Drawing/KelmoTextBoxInfo.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>

namespace kelmo::test {
namespace {

// Takes one shadow through its initial state, a copy, a clone and a change of colour. The steps
// build on each other: the colour made early is the one compared after the copy, and the clone is
// checked against the values set for the copy.
TEST(KelmoShadowStyle, InitialValuesColourAndCopies)
{
    Ref<Object> parent = String::Create(u"owner");
    Ref<KelmoShadowStyle> shadow = KelmoShadowStyle::Create(parent.get());
    EXPECT_FALSE(shadow->GetHasShadow());
    EXPECT_EQ(shadow->GetShadowStyle(), 1);
    EXPECT_EQ(shadow->GetSX(), 1);
    EXPECT_EQ(shadow->GetSY(), 1);
    for (double value : { shadow->GetAngle(), shadow->GetKX(), shadow->GetKY(), shadow->GetBlur(),
             shadow->GetDistance(), shadow->GetTransparency() })
        EXPECT_EQ(value, 0);
    // Has to come before GetColor(), which makes the colour when there is none; asked afterwards,
    // HasColor() could no longer show the initial state.
    EXPECT_FALSE(shadow->HasColor());
    KelmoColor* color = shadow->GetColor();
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetColor_(), 0x000000FFu);
    // The colour is made once and then kept. A getter that made a new one per call would lose the
    // SetColor_ made through this pointer further down.
    EXPECT_EQ(shadow->GetColor(), color);

    // Copy from a shadow with a colour: equal but separate.
    shadow->SetHasShadow_(true);
    // The values from here on differ from the initial ones, 0 here against 1 for instance, so a
    // field that Copy leaves out shows up in the target.
    shadow->SetShadowStyle_(0);
    shadow->SetAngle_(45);
    shadow->SetSX(0.5);
    shadow->SetSY(0.25);
    shadow->SetKX(10);
    shadow->SetKY(20);
    shadow->SetBlur_(3);
    shadow->SetDistance_(4);
    shadow->SetTransparency_(0.6);
    color->SetColor_(0x11223344);
    Ref<KelmoShadowStyle> target = KelmoShadowStyle::Create(nullptr);
    // Copy goes from the object it is called on to its argument.
    shadow->Copy(target);
    EXPECT_TRUE(target->GetHasShadow());
    EXPECT_EQ(target->GetShadowStyle(), 0);
    EXPECT_EQ(target->GetAngle(), 45);
    EXPECT_EQ(target->GetSX(), 0.5);
    EXPECT_EQ(target->GetSY(), 0.25);
    EXPECT_EQ(target->GetKX(), 10);
    EXPECT_EQ(target->GetKY(), 20);
    EXPECT_EQ(target->GetBlur(), 3);
    EXPECT_EQ(target->GetDistance(), 4);
    EXPECT_EQ(target->GetTransparency(), 0.6);
    ASSERT_TRUE(target->HasColor());
    // The colour is copied in depth: another object with a matching value, so recolouring one
    // shadow leaves the other alone.
    EXPECT_NE(target->GetColor(), color);
    EXPECT_TRUE(target->GetColor()->Match(*color));

    // Copy from one without a colour clears the target's.
    KelmoShadowStyle::Create(nullptr)->Copy(target);
    // The target got a colour from the copy above, so this shows that Copy also takes over the
    // absence of one and does not merely skip it.
    EXPECT_FALSE(target->HasColor());
    EXPECT_FALSE(target->GetHasShadow());

    RefPtr<KelmoShapeComponent> clone = shadow->Clone();
    ASSERT_TRUE(clone);
    // Clone() without an argument keeps the source's parent, whereas Clone_ takes the parent to
    // use, here none.
    EXPECT_EQ(clone->GetParent(), parent.get());
    auto* cloned = DynamicCast<KelmoShadowStyle>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetDistance(), 4);
    EXPECT_EQ(shadow->Clone_(nullptr)->GetParent(), nullptr);

    // Setting the held colour again keeps it; another one is shared.
    shadow->SetColor_(color);
    // The shadow is handed the object it already holds. A setter that let go of the old colour
    // before taking the new one could destroy it in between.
    EXPECT_EQ(shadow->GetColor(), color);
    Ref<KelmoColor> other = KelmoColor::Create();
    shadow->SetColor_(other.get());
    EXPECT_EQ(shadow->GetColor(), other.get());
    // One reference is the local variable's and one the shadow's: the setter keeps the caller's
    // object and makes no copy, unlike Copy above.
    EXPECT_EQ(other->RefCount(), 2u);
}

TEST(KelmoEffectStyles, EdgeReflectionAndFilter)
{
    Ref<KelmoEdgeStyle> edge = KelmoEdgeStyle::Create(nullptr);
    EXPECT_FALSE(edge->HasGlowColor());
    EXPECT_EQ(edge->GetGlowSize(), 0);
    EXPECT_EQ(edge->GetGlowTransparency(), 0);
    EXPECT_EQ(edge->GetSoftEdgesSize(), 0);
    // Asking for the glow colour makes it, opaque to HasGlowColor() until then; the check after
    // this one sees the change from absent to present.
    EXPECT_EQ(edge->GetGlowColor()->GetColor_(), 0x000000FFu);
    EXPECT_TRUE(edge->HasGlowColor());
    // Clone() on a parentless edge gives an empty result, and the same holds for the reflection
    // below. Copying a whole drawing object does carry both along, as the copy test near the end
    // shows.
    EXPECT_FALSE(edge->Clone());

    Ref<KelmoReflectionStyle> reflection = KelmoReflectionStyle::Create(nullptr);
    EXPECT_FALSE(reflection->GetHasReflection());
    EXPECT_TRUE(reflection->GetRotateWithShape());
    EXPECT_EQ(reflection->GetSize(), 0);
    EXPECT_FALSE(reflection->Clone());

    Ref<KelmoArtisticFiltersStyle> filter = KelmoArtisticFiltersStyle::Create(nullptr);
    EXPECT_EQ(filter->GetArtisticFilter(), 0);
    // The filter keeps a single number under many names. Written as pressure, 25 is read back
    // through the eleven getters below, so setting a second name replaces the first and does not
    // add a setting.
    filter->SetPressure_(25);
    for (uint32_t value : { filter->GetValue(), filter->GetSize(), filter->GetIntensity(), filter->GetRadius(),
             filter->GetGridSize(), filter->GetGrainSize(), filter->GetScaling(), filter->GetCrackSpacing(),
             filter->GetSmoothness(), filter->GetNumberOfShades(), filter->GetDetail() })
        EXPECT_EQ(value, 25u);
    filter->SetArtisticFilter_(3);
    filter->SetTransparency_(0.5);
    Ref<KelmoArtisticFiltersStyle> target = KelmoArtisticFiltersStyle::Create(nullptr);
    filter->Copy_(target);
    EXPECT_EQ(target->GetArtisticFilter(), 3);
    EXPECT_EQ(target->GetTransparency(), 0.5);
    // The number was set before the filter kind, and it is still 25: choosing a kind does not
    // reset it, and Copy_ carries it.
    EXPECT_EQ(target->GetDetail(), 25u);
    auto clone = filter->Clone();
    ASSERT_TRUE(clone);
    EXPECT_EQ(DynamicCast<KelmoArtisticFiltersStyle>(clone.get())->GetGrainSize(), 25u);
}

// Pins down that the six components take no room of their own in the binary form. If one of them
// gained a form, the lengths and byte positions expected by the drawing object tests below would
// change too.
TEST(KelmoEffectStyles, NoBinaryFormAndReadsLeaveValues)
{
    Ref<KelmoReflectionStyle> reflection = KelmoReflectionStyle::Create(nullptr);
    reflection->SetSize_(0.5);
    Ref<KelmoShadowStyle> shadow = KelmoShadowStyle::Create(nullptr);
    Ref<KelmoEdgeStyle> edge = KelmoEdgeStyle::Create(nullptr);
    Ref<KelmoArtisticFiltersStyle> filter = KelmoArtisticFiltersStyle::Create(nullptr);
    Ref<KelmoTextBoxInfo> textBox = KelmoTextBoxInfo::Create(nullptr);
    Ref<KelmoCropInfo> crop = KelmoCropInfo::Create(nullptr);
    // Plain pointers borrowed from the Refs above, which keep the components alive for the loop.
    KelmoShapeComponent* components[]
        = { reflection.get(), shadow.get(), edge.get(), filter.get(), textBox.get(), crop.get() };
    for (KelmoShapeComponent* component : components) {
        EXPECT_EQ(component->GetLength(), 0u);
        EXPECT_TRUE(Written([&](BaseBinaryOutputStream* out) { return component->Write(out, nullptr); }).empty());
        EndOfBlock empty(Bytes(), 0);
        Ref<MemoryInputStream> in = empty.Stream();
        // The stream has no bytes to give, so success together with an offset of 0 shows that Read
        // asks for nothing.
        EXPECT_TRUE(component->Read(in.get(), nullptr));
        EXPECT_EQ(in->GetOffset(), 0u);
    }
    // A read-back reflection is a new one: size 0.
    Ref<KelmoReflectionStyle> readBack = KelmoReflectionStyle::Create(nullptr);
    EndOfBlock empty(Bytes(), 0);
    EXPECT_TRUE(readBack->Read(empty.Stream().get(), nullptr));
    EXPECT_EQ(readBack->GetSize(), 0);
}

TEST(KelmoTextBoxInfo, InitialValuesNamesAndCopy)
{
    Ref<KelmoTextBoxInfo> info = KelmoTextBoxInfo::Create(nullptr);
    EXPECT_EQ(info->GetVerticalAlignment(), 0);
    EXPECT_EQ(info->GetDirection(), 0);
    EXPECT_FALSE(info->GetDoNotRotateText());
    EXPECT_EQ(info->GetAutofitText(), 0);
    EXPECT_EQ(info->GetInternalMarginLeft(), 0.1);
    EXPECT_EQ(info->GetInternalMarginRight(), 0.1);
    EXPECT_EQ(info->GetInternalMarginTop(), 0.05);
    EXPECT_EQ(info->GetInternalMarginBottom(), 0.05);
    EXPECT_TRUE(info->GetWrapTextInShape());

    // The struct serves two tables. In the directions table further down, the field named
    // alignment holds the expected direction.
    struct Case {
        const char16_t* text;
        int alignment;
    } alignments[] = { { u"CTR", 1 }, { u"just", 1 }, { u"B", 2 }, { u"t", 0 }, { u"", 0 }, { u"ctrl", 0 } };
    // One object goes through the whole table, so the order counts: "t" comes after "B" and has to
    // bring the value back from 2 to 0. "ctrl" gives 0 and not 1, so a name is matched whole and
    // not by its beginning.
    for (const Case& c : alignments) {
        // Narrows the UTF-16 text unit by unit for the trace message, which is enough for plain
        // ASCII names like these.
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        info->SetVerticalAlignmentFromString_(String::Create(c.text).get());
        EXPECT_EQ(info->GetVerticalAlignment(), c.alignment);
    }
    // A null string is accepted and counts as the top alignment, like an unknown name.
    info->SetVerticalAlignmentFromString_(nullptr);
    EXPECT_EQ(info->GetVerticalAlignment(), 0);

    // An unknown direction falls back to 6, not to the initial 0: "sideways" gives the same value
    // as "mongolianvert". "horz" stands last so that it has to bring 6 back to 0.
    Case directions[] = { { u"vert270", 1 }, { u"vert", 2 }, { u"WORDARTVERT", 3 }, { u"wordArtVertRtl", 4 },
        { u"eaVert", 5 }, { u"mongolianvert", 6 }, { u"sideways", 6 }, { u"horz", 0 } };
    for (const Case& c : directions) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        info->SetTextDirectionFromString_(String::Create(c.text).get());
        EXPECT_EQ(info->GetDirection(), c.alignment);
    }

    // None of these is an initial value, and the four margins differ from each other, so a clone
    // that dropped a field or swapped two sides would be noticed.
    info->SetVerticalAlignment_(2);
    info->SetDirection_(5);
    info->SetDoNotRotateText_(true);
    info->SetAutofitText_(2);
    info->SetInternalMarginLeft_(1);
    info->SetInternalMarginRight_(2);
    info->SetInternalMarginTop_(3);
    info->SetInternalMarginBottom_(4);
    info->SetWrapTextInShape_(false);
    RefPtr<KelmoShapeComponent> clone = info->Clone();
    // A borrowed pointer: the clone variable above has to live as long as copy is used.
    auto* copy = DynamicCast<KelmoTextBoxInfo>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetVerticalAlignment(), 2);
    EXPECT_EQ(copy->GetDirection(), 5);
    EXPECT_TRUE(copy->GetDoNotRotateText());
    EXPECT_EQ(copy->GetAutofitText(), 2);
    EXPECT_EQ(copy->GetInternalMarginLeft(), 1);
    EXPECT_EQ(copy->GetInternalMarginRight(), 2);
    EXPECT_EQ(copy->GetInternalMarginTop(), 3);
    EXPECT_EQ(copy->GetInternalMarginBottom(), 4);
    EXPECT_FALSE(copy->GetWrapTextInShape());
}

// Checks where GetEmbeddedTextRect() takes its rectangle from, in order: the rectangle stored in
// the text box settings, then the preset's text box, then the whole shape. The answer is in the
// shape's own coordinates, not in fractions.
TEST(KelmoGraphicObjectBase, TextRectangleIsTheSettingsOrElseThePresetsTextBox)
{
    // The cosine of 45 degrees, about 0.7071, which is how far along each half-axis the corners of
    // the ellipse's inscribed rectangle lie. With half-axes 1 and 0.5 around the centre (2, 1.5),
    // the text starts at about (1.2929, 1.1464) and measures about 1.4142 by 0.7071.
    const double c = std::cos(std::numbers::pi / 4);
    struct Case {
        const char16_t* preset;
        bool settings;
        double x, y, w, h;
    } cases[] = {
        // An ellipse's text lies in the square inscribed in it.
        { u"ellipse", false, 1 + 1 - c * 1, 1 + 0.5 - c * 0.5, 2 * c, c },
        { u"rect", false, 1, 1, 2, 1 },
        // A stored rectangle (from the file) wins over the preset's.
        { u"ellipse", true, 1 + 0.2, 1 + 0.25, 2 * 0.6, 0.5 },
        // No text box in the preset, or no preset: the whole shape.
        { u"line", false, 1, 1, 2, 1 },
        { u"", false, 1, 1, 2, 1 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.preset, k.preset + std::char_traits<char16_t>::length(k.preset)));
        Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(nullptr, String::Create(k.preset).get());
        // The arguments are two corners, not a corner and a size: from (1, 1) to (3, 2) makes a
        // shape 2 wide and 1 high.
        shape->SetExtent_(1, 1, 3, 2);
        // The getter is called for the stored case only, since it would make a text box on the
        // other shapes as well. The stored values are fractions of the shape for left, top, right
        // and bottom: 0.1 to 0.7 of width 2 gives x = 1 + 0.2 and a width of 1.2.
        if (k.settings)
            shape->GetTextBoxInfo()->SetTextRect_(0.1, 0.25, 0.7, 0.75);
        Ref<KelmoRect> rect = shape->GetEmbeddedTextRect();
        EXPECT_NEAR(rect->GetX(), k.x, 1e-9);
        EXPECT_NEAR(rect->GetY(), k.y, 1e-9);
        EXPECT_NEAR(rect->GetWidth(), k.w, 1e-9);
        EXPECT_NEAR(rect->GetHeight(), k.h, 1e-9);
    }
}

// Checks how a frame and the cropped fractions of a picture give the uncropped picture's size and
// its shift. The size is frame / (1 - l - r), and the shift is the distance from the frame's
// centre to the picture's centre, (picture - frame) / 2 - l * picture. For a frame of 0.9 with l =
// 0.1 that is 0.9 / 0.9 = 1 and 0.05 - 0.1 = -0.05.
TEST(KelmoCropInfo, SourceRectFormula)
{
    Ref<KelmoCropInfo> crop = KelmoCropInfo::Create(nullptr);
    EXPECT_FALSE(crop->Clone());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows with l + r = 1, l + r > 1 and a NaN have no usable divisor: it would be zero,
    // negative or not a number. They expect the frame's own width and no shift, as if nothing were
    // cropped.
    struct Case {
        const char* name;
        double width, l, r;
        double pictureWidth, offsetX;
    } cases[] = {
        { "ten per cent on the left", 0.9, 0.1, 0, 1, -0.05 },
        { "nothing cropped", 2, 0, 0, 2, 0 },
        { "both sides", 1, 0.25, 0.25, 2, 0 },
        { "l + r = 1", 1, 0.5, 0.5, 1, 0 },
        { "l + r > 1", 1, 0.7, 0.6, 1, 0 },
        { "not a number", 1, nan, 0, 1, 0 },
        { "negative crop widens", 2, -0.5, 0, 4.0 / 3, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first four arguments are the frame's left, top, width and height, the last four the
        // fractions cut off at left, top, right and bottom.
        crop->SetFromFrameAndSourceRect_(1, 2, c.width, 3, c.l, 0, c.r, 0);
        EXPECT_NEAR(crop->GetPicturePositionWidth(), c.pictureWidth, 1e-12);
        // Picks out the row with the negative crop, whose offsetX in the table is not used. The
        // divisor is 1 + 0.5, so the picture is 2 / 1.5 = 4/3 wide, and the shift is -1/3 + 2/3 =
        // 1/3. The exact comparison works because both sides are the same constant.
        if (c.pictureWidth == 4.0 / 3)
            EXPECT_NEAR(crop->GetPicturePositionOffsetX(), -(2 - 4.0 / 3) / 2 + 0.5 * 4.0 / 3, 1e-12);
        else
            EXPECT_NEAR(crop->GetPicturePositionOffsetX(), c.offsetX, 1e-12);
        EXPECT_TRUE(std::isfinite(crop->GetPicturePositionWidth()));
        // The crop position is the frame itself, whatever the fractions are.
        EXPECT_EQ(crop->GetCropPositionLeft(), 1);
        EXPECT_EQ(crop->GetCropPositionTop(), 2);
        EXPECT_EQ(crop->GetCropPositionWidth(), c.width);
        // The axes are worked out apart: the height stays 3 with no shift even in the rows whose
        // horizontal fractions are refused.
        EXPECT_EQ(crop->GetPicturePositionHeight(), 3);
        EXPECT_EQ(crop->GetPicturePositionOffsetY(), 0);
    }
    // Vertically the same: 20 % top of a 0.8 inch frame.
    crop->SetFromFrameAndSourceRect_(0, 0, 1, 0.8, 0, 0.2, 0, 0);
    // 0.8 / (1 - 0.2) = 1, and the shift is (1 - 0.8) / 2 - 0.2 * 1 = -0.1.
    EXPECT_NEAR(crop->GetPicturePositionHeight(), 1, 1e-12);
    EXPECT_NEAR(crop->GetPicturePositionOffsetY(), -0.1, 1e-12);
}

// A KelmoRect consists of two parts, origin and extent, which are absent until set; the number
// getters give 0 for an absent part. The checks follow what that means for copying and for the
// fixed-size binary form.
TEST(KelmoRect, PartsCopyAndBinaryForm)
{
    Ref<KelmoRect> rect = KelmoRect::Create();
    EXPECT_EQ(rect->GetX(), 0);
    EXPECT_EQ(rect->GetHeight(), 0);
    // Absent parts are written as zeros, so the form is four doubles of 8 bytes whatever is set.
    // It cannot tell an absent part from one of zeros.
    EXPECT_EQ(Written([&](BaseBinaryOutputStream* out) { return rect->Write(out, nullptr); }), Bytes(32, 0));
    rect->SetExtent_(2, 3);
    EXPECT_EQ(rect->GetWidth(), 2);
    EXPECT_EQ(rect->GetHeight(), 3);
    EXPECT_EQ(rect->GetOrigin(), nullptr);

    // Copy from a rectangle with only an extent leaves the target's origin.
    Ref<KelmoRect> target = KelmoRect::Create();
    target->SetOrigin_(7, 8);
    target->SetExtent_(9, 9);
    rect->Copy(target);
    // 7 and 8 are the target's own origin, while its extent went from 9 to 2: Copy hands over the
    // parts that the source has and does not clear the others.
    EXPECT_EQ(target->GetX(), 7);
    EXPECT_EQ(target->GetY(), 8);
    EXPECT_EQ(target->GetWidth(), 2);
    EXPECT_NE(target->GetExtent(), rect->GetExtent());
    // A clone starts with nothing, so here the missing origin stays missing.
    EXPECT_EQ(rect->Clone()->GetOrigin(), nullptr);

    // Round trip and every truncation.
    rect->SetOrigin_(0.5, -1.25);
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return rect->Write(out, nullptr); });
    ASSERT_EQ(form.size(), KelmoRect::GetLength());
    double x;
    // The form starts with x. Copying the bytes out avoids reading a double through a byte
    // pointer, and it takes them in the machine's own byte order.
    std::memcpy(&x, form.data(), 8);
    EXPECT_EQ(x, 0.5);
    // The callback reports whether Read succeeded, and checks both outcomes itself. After a
    // failure the new rectangle must have no origin, so a read that breaks off in the extent may
    // not leave the origin behind.
    ExpectOnlyWholeFormReads(form, [](BaseBinaryInputStream* in) {
        Ref<KelmoRect> read = KelmoRect::Create();
        bool ok = read->Read(in, nullptr);
        if (!ok)
            EXPECT_EQ(read->GetOrigin(), nullptr);
        else {
            EXPECT_EQ(read->GetX(), 0.5);
            EXPECT_EQ(read->GetY(), -1.25);
            EXPECT_EQ(read->GetWidth(), 2);
            EXPECT_EQ(read->GetHeight(), 3);
        }
        return ok;
    });
    // All-zero bytes still give both parts.
    EndOfBlock zeros(Bytes(32, 0), 32);
    Ref<KelmoRect> zero = KelmoRect::Create();
    EXPECT_TRUE(zero->Read(zeros.Stream().get(), nullptr));
    EXPECT_NE(zero->GetOrigin(), nullptr);
    EXPECT_NE(zero->GetExtent(), nullptr);
}

// ---- The components on a drawing object ----

// One component of a drawing object: its name, its part of the binary form
// (counted from the first presence byte), and how to test for it and get it.
struct ComponentSlot {
    const char* name;
    // An index, not a byte position in the whole form: the presence byte of part 3 lies at
    // kBaseBlock + 3 = 14.
    size_t part;
    // Works on a const object, so asking does not make the component.
    bool (KelmoGraphicObjectBase::*has)() const;
    // A plain function instead of a member pointer, because the getters return different component
    // types. It takes the object non-const since a getter may have to make the component.
    KelmoShapeComponent* (*get)(KelmoGraphicObjectBase&);
};

// The order is part of the tests: the presence test below names its cases by position here, so 4
// means crop. A new entry belongs at the end unless those numbers are changed too.
const ComponentSlot kComponentSlots[] = {
    { "shadow", 3, &KelmoGraphicObjectBase::HasShadowStyle_,
        [](KelmoGraphicObjectBase& o) -> KelmoShapeComponent* { return o.GetShadowStyle(); } },
    { "edge", 4, &KelmoGraphicObjectBase::HasEdgeStyle_,
        [](KelmoGraphicObjectBase& o) -> KelmoShapeComponent* { return o.GetEdgeStyle(); } },
    { "reflection", 5, &KelmoGraphicObjectBase::HasReflectionStyle_,
        [](KelmoGraphicObjectBase& o) -> KelmoShapeComponent* { return o.GetReflectionStyle(); } },
    { "artistic filters", 9, &KelmoGraphicObjectBase::HasArtisticFiltersStyle_,
        [](KelmoGraphicObjectBase& o) -> KelmoShapeComponent* { return o.GetArtisticFiltersStyle(); } },
    { "crop", 10, &KelmoGraphicObjectBase::HasCropInfo_,
        [](KelmoGraphicObjectBase& o) -> KelmoShapeComponent* { return o.GetCropInfo(); } },
    { "text box", 11, &KelmoGraphicObjectBase::HasTextBoxInfo_,
        [](KelmoGraphicObjectBase& o) -> KelmoShapeComponent* { return o.GetTextBoxInfo(); } },
};

// The base block of a shape without a position.
constexpr size_t kBaseBlock = 11;

// Gives a rectangle without a parent, a position or any of the six components, the blank start
// that the presence checks need.
Ref<DorvelRectangle> NewRect()
{
    return DorvelRectangle::Create(nullptr, KSTR("rect"));
}

// Gathers the text box settings into one value, so that a single comparison covers them and a
// snapshot can outlast later edits. The stored text rectangle is not among them, and a new setting
// is compared only once it is added here.
std::tuple<int, int, bool, int, double, double, double, double, bool> TextBoxValues(const KelmoTextBoxInfo& info)
{
    return { info.GetVerticalAlignment(), info.GetDirection(), info.GetDoNotRotateText(), info.GetAutofitText(),
        info.GetInternalMarginLeft(), info.GetInternalMarginRight(), info.GetInternalMarginTop(),
        info.GetInternalMarginBottom(), info.GetWrapTextInShape() };
}

TEST(KelmoGraphicObjectBase, ComponentGettersMakeOnceWithTheObjectAsParent)
{
    Ref<DorvelRectangle> shape = NewRect();
    // Components pile up on the one shape in table order. At i = 2 the shadow and edge are already
    // there, so the inner loop can look for unwanted ones only from i + 1 on.
    for (size_t i = 0; i < std::size(kComponentSlots); ++i) {
        const ComponentSlot& slot = kComponentSlots[i];
        SCOPED_TRACE(slot.name);
        EXPECT_FALSE((shape.get()->*slot.has)());
        KelmoShapeComponent* component = slot.get(shape);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->GetParent(), shape.get());
        // A second call gives the same component; settings made through an earlier pointer would
        // otherwise be lost.
        EXPECT_EQ(slot.get(shape), component);
        EXPECT_TRUE((shape.get()->*slot.has)());
        // Asking for one makes no other.
        for (size_t j = i + 1; j < std::size(kComponentSlots); ++j)
            EXPECT_FALSE((shape.get()->*kComponentSlots[j].has)()) << kComponentSlots[j].name;
    }

    // A component that outlives its object no longer names it.
    Ref<KelmoShapeComponent> kept = *shape->GetTextBoxInfo();
    Ref<KelmoShapeComponent> keptShadow = *shape->GetShadowStyle();
    // Drops the only reference to the first rectangle while the two Refs keep its components
    // alive. The link to the parent is not an owning one, so it has to be reset when the object
    // goes, or it would dangle.
    shape = NewRect();
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(keptShadow->GetParent(), nullptr);
}

// Only presence travels: the components' own forms are empty, so a read
// gives new components with their initial values.
TEST(KelmoGraphicObjectBase, BinaryFormKeepsWhichComponentsArePresent)
{
    struct Case {
        const char* what;
        // Positions in kComponentSlots, not part numbers. { 0, 4 } means shadow and crop, which
        // are parts 3 and 10, so bytes 14 and 21 of the form are expected to be 1.
        std::vector<size_t> slots;
    } cases[] = {
        { "none (the form of objects without them)", {} },
        { "shadow", { 0 } },
        { "edge", { 1 } },
        { "reflection", { 2 } },
        { "artistic filters", { 3 } },
        { "crop", { 4 } },
        { "text box", { 5 } },
        { "shadow and crop", { 0, 4 } },
        { "all six", { 0, 1, 2, 3, 4, 5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DorvelRectangle> shape = NewRect();
        // Written after the optional parts, so reading back 0.25 shows that the reader took the
        // right number of bytes for them.
        shape->SetCornerRadiusRatio_(true, 0.25);
        std::vector<bool> present(std::size(kComponentSlots), false);
        for (size_t index : c.slots) {
            // Called for its effect alone: the getter puts the component on the shape.
            kComponentSlots[index].get(shape);
            present[index] = true;
        }
        // The presence test has to guard the getter here, which would otherwise add a reflection
        // to the cases meant to have none. The values set are not the initial ones, so the read
        // below can show that they did not travel.
        if (shape->HasReflectionStyle_())
            shape->GetReflectionStyle()->SetSize_(0.5);
        if (shape->HasTextBoxInfo_())
            shape->GetTextBoxInfo()->SetInternalMarginLeft_(2);
        if (shape->HasCropInfo_())
            shape->GetCropInfo()->SetCropPositionWidth_(3);

        Bytes form = Written([&](BaseBinaryOutputStream* out) { return shape->Write(out, nullptr); });
        ASSERT_EQ(form.size(), shape->GetLength());
        // Keeps the slice below within the form. The presence bytes can be compared as one run
        // because the components put nothing between them.
        ASSERT_GT(form.size(), kBaseBlock + KelmoGraphicObjectBase::kOptionalPartCount);
        // Starts with zeros, so parts that have no entry in the table are expected to be absent as
        // well.
        Bytes presence(KelmoGraphicObjectBase::kOptionalPartCount, 0);
        for (size_t i = 0; i < std::size(kComponentSlots); ++i)
            presence[kComponentSlots[i].part] = present[i];
        EXPECT_EQ(Bytes(form.begin() + kBaseBlock, form.begin() + kBaseBlock + presence.size()), presence);

        ExpectOnlyWholeFormReads(form, [&](BaseBinaryInputStream* in) {
            Ref<DorvelRectangle> back = NewRect();
            if (!back->Read(in, nullptr))
                return false;
            for (size_t i = 0; i < std::size(kComponentSlots); ++i) {
                const ComponentSlot& slot = kComponentSlots[i];
                // Asked before the getter a few lines down, which would make a missing component
                // and hide the mistake.
                EXPECT_EQ((back.get()->*slot.has)(), present[i]) << slot.name;
                if (present[i]) {
                    EXPECT_EQ(slot.get(back)->GetParent(), back.get()) << slot.name;
                }
            }
            EXPECT_EQ(back->GetCornerRadiusRatio(), 0.25) << "the fields after the parts are in step";
            if (back->HasReflectionStyle_()) {
                EXPECT_EQ(back->GetReflectionStyle()->GetSize(), 0);
            }
            if (back->HasTextBoxInfo_()) {
                EXPECT_EQ(back->GetTextBoxInfo()->GetInternalMarginLeft(), 0.1);
            }
            if (back->HasCropInfo_()) {
                EXPECT_EQ(back->GetCropInfo()->GetCropPositionWidth(), 0);
            }
            return true;
        });
    }
}

// Sets, one at a time, the presence bytes of parts that kComponentSlots does not list, and expects
// Read to refuse the form. Passing over such a byte as if nothing followed could leave the later
// fields out of step.
TEST(KelmoGraphicObjectBase, PartsWithoutAFormHereAreRefused)
{
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return NewRect()->Write(out, nullptr); });
    struct Case {
        const char* what;
        size_t part;
    } cases[]
        = { { "3-D format", 6 }, { "3-D rotation", 7 }, { "picture adjustments", 8 }, { "alternative text", 12 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy per case, so that one presence byte is set at a time. For part 6 it is byte
        // 11 + 6 = 17.
        Bytes bytes = form;
        bytes[kBaseBlock + c.part] = 1;
        Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_FALSE(NewRect()->Read(in.get(), nullptr));
    }
}

// Copies a rectangle carrying all six components by two routes, then edits the copies and checks
// that the source did not change. The source is shared by both passes, so an edit leaking from the
// first would also upset the second.
TEST(KelmoGraphicObjectBase, CopiesTakeEffectsCropFilterAndTextBoxAsIndependentComponents)
{
    Ref<DorvelRectangle> source = NewRect();
    KelmoArtisticFiltersStyle* filter = source->GetArtisticFiltersStyle();
    filter->SetArtisticFilter_(4);
    filter->SetTransparency_(0.3);
    // Grain size is one of the names of the filter's single number, which is why the copy is
    // checked through GetValue() for 12.
    filter->SetGrainSize_(12);
    KelmoTextBoxInfo* textBox = source->GetTextBoxInfo();
    textBox->SetVerticalAlignment_(2);
    textBox->SetDirection_(5);
    textBox->SetDoNotRotateText_(true);
    textBox->SetAutofitText_(1);
    textBox->SetInternalMarginLeft_(0.5);
    textBox->SetInternalMarginRight_(0.6);
    textBox->SetInternalMarginTop_(0.7);
    textBox->SetInternalMarginBottom_(0.8);
    textBox->SetWrapTextInShape_(false);
    source->GetShadowStyle()->SetHasShadow_(true);
    source->GetEdgeStyle()->SetGlowSize_(4);
    source->GetReflectionStyle()->SetHasReflection_(true);
    source->GetCropInfo()->SetPicturePositionWidth_(2);
    // Held by value and taken before any copy is made, so it still shows the source's state after
    // the edits.
    const auto textBoxValues = TextBoxValues(*textBox);

    for (bool model : { false, true }) {
        SCOPED_TRACE(model ? "model-only copy" : "public copy");
        RefPtr<KelmoObjectBase> clone = model ? source->CloneInternal(nullptr) : source->Clone(nullptr);
        auto* copy = DynamicCast<DorvelRectangle>(clone.get());
        ASSERT_NE(copy, nullptr);
        // Presence is asserted before the getters run; they would supply a fresh component and
        // turn a missing copy into a puzzling wrong value.
        ASSERT_TRUE(copy->HasArtisticFiltersStyle_());
        ASSERT_TRUE(copy->HasTextBoxInfo_());
        KelmoArtisticFiltersStyle* copiedFilter = copy->GetArtisticFiltersStyle();
        KelmoTextBoxInfo* copiedTextBox = copy->GetTextBoxInfo();
        EXPECT_NE(copiedFilter, filter);
        EXPECT_NE(copiedTextBox, textBox);
        // The copied components belong to the copy. If they still named the source, they would
        // point at the wrong object once the two part ways.
        EXPECT_EQ(copiedFilter->GetParent(), copy);
        EXPECT_EQ(copiedTextBox->GetParent(), copy);
        EXPECT_EQ(copiedFilter->GetArtisticFilter(), 4);
        EXPECT_EQ(copiedFilter->GetTransparency(), 0.3);
        EXPECT_EQ(copiedFilter->GetValue(), 12u);
        EXPECT_EQ(TextBoxValues(*copiedTextBox), textBoxValues);
        // Shadow, edge, reflection and crop go with the copy, each its own.
        ASSERT_TRUE(
            copy->HasShadowStyle_() && copy->HasEdgeStyle_() && copy->HasReflectionStyle_() && copy->HasCropInfo_());
        EXPECT_NE(copy->GetShadowStyle(), source->GetShadowStyle());
        EXPECT_NE(copy->GetCropInfo(), source->GetCropInfo());
        EXPECT_TRUE(copy->GetShadowStyle()->GetHasShadow());
        EXPECT_EQ(copy->GetEdgeStyle()->GetGlowSize(), 4);
        EXPECT_TRUE(copy->GetReflectionStyle()->GetHasReflection());
        EXPECT_EQ(copy->GetCropInfo()->GetPicturePositionWidth(), 2);
        copy->GetCropInfo()->SetPicturePositionWidth_(5);
        EXPECT_EQ(source->GetCropInfo()->GetPicturePositionWidth(), 2);

        // Editing the copy leaves the source as it was.
        copiedFilter->SetValue_(99);
        copiedFilter->SetArtisticFilter_(1);
        copiedTextBox->SetInternalMarginTop_(9);
        copiedTextBox->SetWrapTextInShape_(true);
        EXPECT_EQ(filter->GetValue(), 12u);
        EXPECT_EQ(filter->GetArtisticFilter(), 4);
        EXPECT_EQ(TextBoxValues(*textBox), textBoxValues);
    }

    // A source without components gives a copy without them, and copying
    // makes none on the source.
    Ref<DorvelRectangle> bare = NewRect();
    RefPtr<KelmoObjectBase> clone = bare->Clone(nullptr);
    auto* copy = DynamicCast<DorvelRectangle>(clone.get());
    ASSERT_NE(copy, nullptr);
    // Only the presence tests are used here. Copying must ask the same way, since going through
    // the source's getters would leave six new components on it.
    for (const ComponentSlot& slot : kComponentSlots) {
        SCOPED_TRACE(slot.name);
        EXPECT_FALSE((bare.get()->*slot.has)());
        EXPECT_FALSE((copy->*slot.has)());
    }
}

} // namespace
} // namespace kelmo::test
