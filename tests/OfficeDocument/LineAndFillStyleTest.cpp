/*
 * Checks line and fill styles, with their gradients, patterns and pictures, in three ways: what
 * the model stores, what the owner is told, and what the binary form holds. Setters ending in an
 * underscore change the model, while the public ones also reach the owner, which may be null, a
 * shape or a slide. Recording objects take down those calls, so a test must attach its recorder
 * before the edit and empty the list between steps. Colours are stored with red in the high byte
 * and alpha in the low byte, and the client colour type decides how public setters read a number.
 * The binary tests write a form, check its size and read it into a fresh object.
 */
#include "DrawingTestSupport.h"

#include "Engine/Base/Helpers/EngineDefaults.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/Presentation/Slide.h"

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Changes a default that all code in the process shares, for the length of a scope. The destructor
// sets type 1, not the type found on entry, so tests outside such a scope count on 1 being in
// force. With type 2 a client colour has alpha in its high byte: 0x80112233 is alpha 0x80 with
// colour 112233.
class ClientColorType {
public:
    explicit ClientColorType(int type) { EngineDefaults::GetEngineDefaults()->SetDefaultClientColorType(type); }
    ~ClientColorType() { EngineDefaults::GetEngineDefaults()->SetDefaultClientColorType(1); }
};

// Members are made in the order they are declared, so the presentation must stay above the slide
// that takes it. The recorder is attached before the rectangle is made, yet making it leaves no
// recorded call, as the tests compare the names from an empty start. The shape is a plain pointer
// that does not itself keep the object alive, so use it only while this struct lives.
struct SlideWithProtocol {
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<RecordingPPTInfo> info = RecordingPPTInfo::Create();
    Ref<Slide> slide = Slide::Create(presentation.get());
    KelmoGraphicObjectBase* shape;
    SlideWithProtocol()
    {
        presentation->m_pPPTInfo = info.get();
        shape = DynamicCast<KelmoGraphicObjectBase>(slide->GetObjects()->NewRectangle(KSTR("rect"), 0, 0, 1, 1));
    }
};

// The bytes need not be a real PNG, since the tests here only store, write and compare them. The 3
// by 2 size is likewise arbitrary. The byte count matters, because the size checks add it to the
// picture's 14-byte head.
Ref<ImageAttributes1> Picture(std::vector<uint8_t> bytes)
{
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = ImageAttributes1::kImagePNG;
    picture->m_uiOriginalWidth = 3;
    picture->m_uiOriginalHeight = 2;
    picture->SetData(Data::Create(std::move(bytes)).get());
    return picture;
}

// Writes the low byte first whatever the machine's own order, so 5 becomes 05 00 00 00.
void StyleAppendU32(Bytes& bytes, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace

// ---- Line style ----

TEST(KelmoLineStyle, NewLineStyleAndColourAlpha)
{
    // Without an owner the style stands alone, so these are the defaults of the model itself.
    Ref<KelmoLineStyle> line = KelmoLineStyle::Create(nullptr);
    EXPECT_FALSE(line->GetHasLine());
    EXPECT_EQ(line->GetColor_(), 0x000000FFu);
    EXPECT_EQ(line->GetThickness(), 0.75);
    EXPECT_EQ(line->GetStyle(), 0);
    EXPECT_EQ(line->GetCompoundLineType(), 0);
    EXPECT_EQ(line->GetOpacity(), 1);
    EXPECT_EQ(line->GetFillStyle(), nullptr);
    // A line colour is always stored opaque: the low byte 00 is replaced by FF. Transparency is
    // held apart, in the opacity.
    line->SetColor_(0x12345600);
    EXPECT_EQ(line->GetColor_(), 0x123456FFu);

    // A null owner accepts every public setter.
    line->SetHasLine(true);
    // Under the default colour type the number is already in stored order, so only its last byte
    // changes, from 44 to FF.
    line->SetColor(0x11223344);
    line->SetThickness(2);
    line->SetStyle(3);
    line->SetOpacity(0.5);
    EXPECT_TRUE(line->GetHasLine());
    EXPECT_EQ(line->GetColor_(), 0x112233FFu);
    EXPECT_EQ(line->GetThickness(), 2);
    EXPECT_EQ(line->GetStyle(), 3);
    EXPECT_EQ(line->GetOpacity(), 0.5);
}

TEST(KelmoLineStyle, PublicSettersTellTheHostThenMarkDirty)
{
    SlideWithProtocol s;
    KelmoLineStyle* line = s.shape->GetLineStyle();
    EXPECT_EQ(line->GetShape(), s.shape);

    // Thickness set on the style tells the host but leaves the slide clean. The shape's own
    // SetLineThickness is the path that also marks it dirty, which is why both are tried here in
    // this order.
    line->SetThickness(3);
    EXPECT_EQ(s.info->Names(), (std::vector<std::string> { "SetShapeLineThickness" }));
    EXPECT_FALSE(s.slide->GetDirty()) << "the caller marks dirty after a thickness change";
    s.shape->SetLineThickness(4);
    EXPECT_TRUE(s.slide->GetDirty());
    EXPECT_TRUE(s.info->calls.back().internalCallsWhenTold);

    // These four setters, unlike thickness, mark the presentation dirty themselves. The recorded
    // value is text, so booleans, numbers and colours can share one table.
    struct Step {
        std::function<void()> set;
        const char* host;
        std::string value;
    } steps[] = {
        { [&] { line->SetHasLine(true); }, "SetShapeHasLine", "true" },
        { [&] { line->SetStyle(2); }, "SetShapeLineStyle", "2" },
        { [&] { line->SetOpacity(0.25); }, "SetShapeLineOpacity", "0.25" },
        { [&] { line->SetColor(0x11223300); }, "SetShapeLineColor", "0x11223300" },
    };
    for (Step& step : steps) {
        SCOPED_TRACE(step.host);
        // Emptied for each step, so that the single call expected below can only come from that
        // step's setter.
        s.info->calls.clear();
        s.presentation->SetClean(false);
        step.set();
        EXPECT_TRUE(s.presentation->IsDirty());
        ASSERT_EQ(s.info->calls.size(), 1u);
        EXPECT_EQ(s.info->calls[0].name, step.host);
        EXPECT_EQ(s.info->calls[0].value, step.value);
    }
    EXPECT_EQ(line->GetColor_(), 0x112233FFu);

    // The host hears the client order; the model stores engine order.
    ClientColorType argb(2);
    s.info->calls.clear();
    // Read as alpha 80 and colour FF0000. The model drops the alpha and stores 0xFF0000FF, and the
    // public getter turns that back into client order as 0xFFFF0000, so a half-transparent colour
    // does not come back as it was given.
    line->SetColor(0x80FF0000);
    EXPECT_EQ(s.info->calls[0].value, "0x80FF0000");
    EXPECT_EQ(line->GetColor_(), 0xFF0000FFu);
    EXPECT_EQ(line->GetColor(), 0xFFFF0000u);
}

TEST(KelmoLineStyle, BinaryFormIs23Bytes)
{
    Ref<KelmoLineStyle> line = KelmoLineStyle::Create(nullptr);
    line->SetHasLine_(true);
    line->SetColor_(0x10203040);
    line->SetThickness_(1.5);
    line->SetStyle_(7);
    line->SetOpacity_(0.5);
    line->SetCompoundLineType_(2);
    // The null second argument is taken by both Write and Read throughout these tests. In the
    // result, byte 0 is the has-line flag, the colour starts at byte 1 with its low byte first,
    // and the dash style starts at byte 13.
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return line->Write(out, nullptr); });
    ASSERT_EQ(form.size(), 23u);
    EXPECT_EQ(KelmoLineStyle::GetLength(), 23u);
    EXPECT_EQ(form[0], 1);
    EXPECT_EQ(form[1], 0xFF) << "the stored colour with its forced alpha";
    EXPECT_EQ(form[13], 7) << "a dash style beyond 4 is kept";

    // Byte 1 is the alpha, so the form now holds 0x10203000. The setter could not have produced
    // this, and Read must force the alpha by itself to give 0x102030FF.
    form[1] = 0x00; // a colour whose low byte is 0
    // The callback returns whether Read succeeded and checks the values only when it did, so a
    // refused form does not raise failures about fields that were not filled.
    ExpectOnlyWholeFormReads(form, [](BaseBinaryInputStream* in) {
        Ref<KelmoLineStyle> back = KelmoLineStyle::Create(nullptr);
        // Set before reading, together with a fill of its own, to show that Read leaves alone what
        // the form does not carry: the 3 and the same fill pointer must survive.
        back->SetCompoundLineType_(3);
        KelmoFillStyle* ownFill = back->GetOrCreateFillStyle();
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_TRUE(back->GetHasLine());
        EXPECT_EQ(back->GetColor_(), 0x102030FFu) << "reads as opaque";
        EXPECT_EQ(back->GetThickness(), 1.5);
        EXPECT_EQ(back->GetStyle(), 7);
        EXPECT_EQ(back->GetOpacity(), 0.5);
        EXPECT_EQ(back->GetCompoundLineType(), 3) << "not part of the form";
        EXPECT_EQ(back->GetFillStyle(), ownFill);
        return true;
    });
}

TEST(KelmoLineStyle, CopyGivesTheTargetItsOwnFill)
{
    Ref<KelmoLineStyle> source = KelmoLineStyle::Create(nullptr);
    Ref<KelmoLineStyle> target = KelmoLineStyle::Create(nullptr);
    // Gives the target a fill that the copy has to remove. Without it the null check below would
    // pass even if Copy ignored fills.
    target->GetOrCreateFillStyle();
    source->SetCompoundLineType_(4);
    // Copy goes from the object it is called on into its argument, not the other way round.
    source->Copy(*target);
    EXPECT_EQ(target->GetFillStyle(), nullptr) << "the source has no own fill";
    EXPECT_EQ(target->GetCompoundLineType(), 0) << "not copied";

    source->GetOrCreateFillStyle()->GetOrCreateGradient()->SetGradientColor_(0.5, 0x336699FF);
    source->SetThickness_(6);
    // Held so that the last check of this block can show that the source still has the same fill,
    // and did not hand it over to the target.
    RefPtr<KelmoFillStyle> sourceFill = source->GetFillStyle();
    source->Copy(*target);
    ASSERT_TRUE(target->GetFillStyle());
    EXPECT_NE(target->GetFillStyle(), sourceFill.get());
    EXPECT_EQ(target->GetFillStyle()->GetParent(), target.get()) << "the copy belongs to the target";
    EXPECT_EQ(target->GetFillStyle()->GetGradient()->GetGraduationColors()->Count(), 1u);
    EXPECT_EQ(target->GetThickness(), 6);
    EXPECT_EQ(source->GetFillStyle(), sourceFill.get());

    // The target's fill outlives the source without pointing back at it.
    RefPtr<KelmoFillStyle> kept = target->GetFillStyle();
    // Drops the test's reference to the source, so the edit that follows would reach a dead object
    // if the copied fill still pointed at it.
    source = KelmoLineStyle::Create(nullptr);
    kept->SetColor(0x123456FF);
    // Now the fill's owner goes too, while the fill lives on through its own reference. Its parent
    // must read null, and the public setter called last must then work with no owner to tell.
    target = KelmoLineStyle::Create(nullptr);
    EXPECT_EQ(kept->GetParent(), nullptr);
    kept->SetFillType(1);
}

// ---- Fill style ----

TEST(KelmoFillStyle, NewFillAndModelSetters)
{
    Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
    EXPECT_EQ(fill->GetFillType(), 0);
    EXPECT_EQ(fill->GetColor_(), 0xFFFFFFFFu);
    EXPECT_EQ(fill->GetOpacity(), 1);
    EXPECT_FALSE(fill->GetImage() || fill->GetGradient() || fill->GetPattern() || fill->GetColorChange());
    EXPECT_FALSE(fill->IsCropped());
    EXPECT_FALSE(fill->IsStretched());

    // Gives the fill each part at once, which normal use would not, so that a change of type shows
    // which parts it drops and which it keeps.
    auto fillWithEverything = [] {
        Ref<KelmoFillStyle> f = KelmoFillStyle::Create(nullptr);
        f->SetImage_(Picture({ 1, 2, 3 }).get());
        f->GetOrCreateGradient();
        f->GetOrCreatePattern();
        f->GetOrCreateColorChange();
        f->SetCropInfo_(0.1, 0, 0, 0);
        f->SetStretchInfo_(0, 0, 0, 0.2);
        return f;
    };
    Ref<KelmoFillStyle> solid = fillWithEverything();
    // Type 1 drops the picture, gradient and pattern. The colour change, the crop and the stretch
    // do not belong to one type and stay.
    solid->SetFillType_(1);
    EXPECT_FALSE(solid->GetImage() || solid->GetGradient() || solid->GetPattern());
    EXPECT_TRUE(solid->GetColorChange());
    EXPECT_TRUE(solid->IsCropped());
    EXPECT_TRUE(solid->IsStretched());
    Ref<KelmoFillStyle> gradient = fillWithEverything();
    // Type 3 is the gradient type, so its own part is kept and only the other two go.
    gradient->SetFillType_(3);
    EXPECT_FALSE(gradient->GetImage() || gradient->GetPattern());
    EXPECT_TRUE(gradient->GetGradient());
    // Starting at -1 shows that the getters really write their results. Null may be passed for the
    // sides that are not wanted.
    double left = -1, bottom = -1;
    gradient->GetCropInfo(&left, nullptr, nullptr, nullptr);
    gradient->GetStretchInfo(nullptr, nullptr, nullptr, &bottom);
    EXPECT_EQ(left, 0.1);
    EXPECT_EQ(bottom, 0.2);

    Ref<KelmoFillStyle> picture = KelmoFillStyle::Create(nullptr);
    // Setting a picture also makes the type 2, so no separate type call is needed.
    picture->SetImage_(Picture({ 9 }).get());
    EXPECT_EQ(picture->GetFillType(), 2);
    // Not a plain getter: making the gradient switches the type to 3, yet the picture stays beside
    // it because only a type setter clears the other parts.
    picture->GetOrCreateGradient();
    EXPECT_EQ(picture->GetFillType(), 3);
    EXPECT_TRUE(picture->GetImage()) << "kept until the type is set";
    // Removing a picture that is held resets the type to 0, even though the type was 3 at this
    // point.
    picture->SetImage_(nullptr);
    EXPECT_EQ(picture->GetImage(), nullptr);
    EXPECT_EQ(picture->GetFillType(), 0);
    Ref<KelmoFillStyle> none = KelmoFillStyle::Create(nullptr);
    none->SetFillType_(4);
    none->SetImage_(nullptr);
    EXPECT_EQ(none->GetFillType(), 4) << "no picture held: nothing changes";

    // The opacity is stored but not shown while the type is 4. Going to type 1 brings back the
    // 0.4, so code that saves and restores opacity through the getter would lose it for a pattern.
    none->SetOpacity_(0.4);
    EXPECT_EQ(none->GetOpacity(), 1) << "patterns read opacity 1";
    none->SetFillType_(1);
    EXPECT_EQ(none->GetOpacity(), 0.4);

    Ref<KelmoFillStyle> alpha = KelmoFillStyle::Create(nullptr);
    // Splits one number into two fields: 336699 becomes an opaque colour, and the low byte 0x80,
    // which is 128, becomes an opacity of 128 / 255, about 0.502.
    alpha->SetColorWithAlpha(0x33669980);
    EXPECT_EQ(alpha->GetColor_(), 0x336699FFu);
    EXPECT_DOUBLE_EQ(alpha->GetOpacity(), 128 / 255.0);
    // A new fill has no colour change, so these two setters have to make it themselves. The type
    // must stay 0.
    alpha->SetColorChangeFrom(0x010203FF);
    alpha->SetColorChangeTo(0x040506FF);
    EXPECT_EQ(alpha->GetColorChange()->GetColorFrom()->GetColor_(), 0x010203FFu);
    EXPECT_EQ(alpha->GetColorChange()->GetColorTo()->GetColor_(), 0x040506FFu);
    EXPECT_EQ(alpha->GetFillType(), 0) << "colours leave the type";
}

TEST(KelmoFillStyle, ShapeOwnerHearsEveryPublicSetter)
{
    SlideWithProtocol s;
    KelmoFillStyle* fill = s.shape->GetOrCreateFillStyle();
    EXPECT_EQ(fill->GetParent(), s.shape);
    ClientColorType argb(2);
    // Read as alpha 80 and colour 112233, so the host gets 0x11223380 with its alpha, while the
    // model keeps an opaque 0x112233FF. A line style differs here: its host gets the number as the
    // client gave it.
    fill->SetColor(0x80112233);
    ASSERT_EQ(s.info->Names(), (std::vector<std::string> { "SetShapeFillColor" }));
    EXPECT_EQ(s.info->calls[0].value, "0x11223380") << "the host hears engine order";
    EXPECT_TRUE(s.info->calls[0].internalCallsWhenTold);
    EXPECT_EQ(fill->GetColor_(), 0x112233FFu);
    EXPECT_TRUE(s.slide->GetDirty());

    // A fill-type-only edit is a change: the slide is marked dirty.
    s.presentation->SetClean(false);
    s.info->calls.clear();
    fill->SetFillType(4);
    EXPECT_EQ(s.info->Names(), (std::vector<std::string> { "SetShapeFillType" }));
    EXPECT_EQ(s.info->calls[0].value, "4");
    EXPECT_EQ(fill->GetFillType(), 4);
    EXPECT_TRUE(s.presentation->IsDirty());

    s.info->calls.clear();
    fill->SetOpacity(0.5);
    // A picture set on a shape's fill leaves no call among those recorded, yet it does change the
    // type from 4 to 2. SetColorWithOpacity accounts for two calls, colour first and then opacity.
    fill->SetImage(Picture({ 1 }).get());
    fill->SetColorWithOpacity(0x10203040, 0.25);
    EXPECT_EQ(s.info->Names(),
        (std::vector<std::string> { "SetShapeFillOpacity", "SetShapeFillColor", "SetShapeFillOpacity" }));
    EXPECT_EQ(fill->GetFillType(), 2) << "a colour leaves the type";
}

TEST(KelmoFillStyle, SlideOwnerWritesThePPTBackground)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    // Must be in place before the first background edit, as the tests read what the slide writes
    // from its list.
    RecordingBackgroundWriters writers(*presentation);
    presentation->m_pPPTInfo = PPTInfo::Create();
    Ref<Slide> slide = Slide::Create(presentation.get());
    // Plain strings serve as container, part and picture entry, because only the identity of the
    // pointers is compared.
    Ref<Object> container = String::Create(u"slide container");
    slide->m_pContainer = container.get();
    // Both kinds of target are set on purpose: with a PPT container present the slide must write
    // there, and no PPTX call may appear in the list.
    slide->m_pPPTXSlideBase = String::Create(u"never used with a PPT container").get();
    Ref<Object> oldBlip = String::Create(u"old blip");
    Ref<Object> newBlip = String::Create(u"new blip");
    // Gives the colour edit an old picture entry to remove. A null from the start would prove
    // nothing.
    slide->m_pOfficeArtFBSE_ = oldBlip.get();
    KelmoFillStyle* background = slide->GetOrCreateBackground();
    EXPECT_EQ(background->GetParent(), slide.get());

    background->SetFillType(1);
    // One colour edit causes two writes, first the picture set to none and then the colour.
    // Together with the type before it and the picture after it that makes the four writes
    // expected below, so the opacity edit adds none.
    background->SetColor(0x11223344);
    EXPECT_EQ(slide->m_pOfficeArtFBSE_.get(), nullptr) << "the colour removed the picture";
    // Has to be set before SetImage, since the slide's entry is expected to be this very object
    // afterwards.
    writers.nextBlipEntry = newBlip.get();
    background->SetImage(Picture({ 5, 6 }).get());
    EXPECT_EQ(slide->m_pOfficeArtFBSE_.get(), newBlip.get());
    background->SetOpacity(0.5);
    EXPECT_EQ(writers.Names(),
        (std::vector<std::string> {
            "PPT.SetSlideFillType", "PPT.SetSlideFillImage", "PPT.SetSlideFillColor", "PPT.SetSlideFillImage" }));
    EXPECT_EQ(writers.writes[0].value, "1");
    EXPECT_EQ(writers.writes[1].value, "none");
    // The alpha 44 is passed on here, although the fill's own colour is stored opaque.
    EXPECT_EQ(writers.writes[2].value, "0x11223344") << "the engine-order colour as given";
    EXPECT_EQ(writers.writes[3].value, "picture");
    for (const auto& w : writers.writes)
        EXPECT_EQ(w.target, container.get());

    // A notes slide's container takes the picture when there is no slide one.
    writers.writes.clear();
    Ref<Slide> notes = Slide::Create(presentation.get());
    // No slide container is set on this one, so the choice falls to the notes container and the
    // write carries the notes name.
    notes->m_pNotesContainer = container.get();
    notes->GetOrCreateBackground()->SetImage(Picture({ 7 }).get());
    EXPECT_EQ(writers.Names(), (std::vector<std::string> { "PPT.SetNotesSlideFillImage" }));
    EXPECT_TRUE(notes->GetDirty());
}

TEST(KelmoFillStyle, SlideOwnerWritesThePPTXBackground)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    RecordingBackgroundWriters writers(*presentation);
    Ref<Slide> slide = Slide::Create(presentation.get());
    Ref<Object> part = String::Create(u"slide part");
    slide->m_pPPTXSlideBase = part.get();
    KelmoFillStyle* background = slide->GetOrCreateBackground();
    presentation->SetClean(false);

    // A colour alone tells the part nothing but marks the slide dirty.
    background->SetColor(0x55667788);
    EXPECT_TRUE(writers.writes.empty());
    EXPECT_TRUE(presentation->IsDirty());

    // The colour set earlier is written only now, when type 1 makes it the background, and it goes
    // out opaque: 0x55667788 became 0x556677FF. Type 0 then writes that there is no background.
    // The five calls here leave four writes, and none of them names a gradient. Setting type 2
    // again works because the picture is still held.
    background->SetFillType(1);
    background->SetFillType(0);
    background->SetFillType(3);
    background->SetImage(Picture({ 1 }).get());
    background->SetFillType(2);
    EXPECT_EQ(writers.Names(),
        (std::vector<std::string> { "PPTX.SetSlideBackgroundColor", "PPTX.SetSlideNoBackground",
            "PPTX.SetSlideBackgroundImage", "PPTX.SetSlideBackgroundImage" }));
    EXPECT_EQ(writers.writes[0].value, "0x556677FF");
    EXPECT_EQ(writers.writes[0].target, part.get());

    // A background made later starts from the document's default.
    presentation->m_pDefaultBackground = KelmoFillStyle::Create(nullptr);
    // Model setters are enough for the default, which has no owner to tell. The slide made next
    // copies both values when its background is first asked for, so the default must be complete
    // before that.
    presentation->m_pDefaultBackground->SetColor_(0x0000FFFF);
    presentation->m_pDefaultBackground->SetFillType_(1);
    Ref<Slide> next = Slide::Create(presentation.get());
    EXPECT_EQ(next->GetOrCreateBackground()->GetColor_(), 0x0000FFFFu);
    EXPECT_EQ(next->GetBackground()->GetFillType(), 1);
}

TEST(KelmoFillStyle, CopiesGiveTheTargetItsOwnParts)
{
    Ref<KelmoFillStyle> source = KelmoFillStyle::Create(nullptr);
    KelmoGradient* gradient = source->GetOrCreateGradient();
    // The stops are added last position first. In the copy, index 0 must be the stop at position
    // 0, which shows that the order follows the position, and its alpha 80 must come through
    // unchanged.
    gradient->SetGradientColor_(1, 0xFF0000FF);
    gradient->SetGradientColor_(0, 0x0000FF80);
    gradient->SetAngle_(-90);
    source->GetOrCreateColorChange()->SetColorFrom_(0x123456FF);
    source->SetCropInfo_(0.1, 0.2, 0.3, 0.4);
    source->SetOpacity_(0.4);

    // Runs the public and the model copy through the same checks, as both must leave the target
    // with parts of its own.
    for (bool model : { false, true }) {
        SCOPED_TRACE(model);
        Ref<KelmoFillStyle> target = KelmoFillStyle::Create(nullptr);
        if (model)
            source->Copy_(*target);
        else
            source->Copy(*target);
        EXPECT_EQ(target->GetFillType(), 3);
        ASSERT_TRUE(target->GetGradient());
        EXPECT_NE(target->GetGradient(), gradient);
        // The parent of each copied part must be the target. If it still named the source, later
        // edits to the copy would be told to the wrong owner.
        EXPECT_EQ(target->GetGradient()->GetParent(), target.get());
        EXPECT_EQ(target->GetGradient()->GetAngle(), -90);
        ASSERT_EQ(target->GetGradient()->GetGraduationColors()->Count(), 2u);
        EXPECT_EQ(target->GetGradient()->GetGraduationColors()->At<KelmoGraduationColor>(0)->GetColor_(), 0x0000FF80u);
        EXPECT_EQ(target->GetColorChange()->GetParent(), target.get());
        EXPECT_EQ(target->GetColorChange()->GetColorFrom()->GetColor_(), 0x123456FFu);
        double right = 0;
        target->GetCropInfo(nullptr, nullptr, &right, nullptr);
        EXPECT_EQ(right, 0.3);
    }

    Ref<KelmoFillStyle> patterned = KelmoFillStyle::Create(nullptr);
    patterned->GetOrCreatePattern()->SetPatternType_(KelmoPattern::PatternTypeFromName(KSTR("zigZag")));
    // The argument is the parent of the new fill, null here. The pattern inside must still name
    // the new fill as its own parent.
    Ref<KelmoFillStyle> copy = patterned->Clone_(nullptr);
    EXPECT_EQ(copy->GetPattern()->GetPatternType(), 53);
    EXPECT_EQ(copy->GetPattern()->GetParent(), copy.get());

    Ref<KelmoFillStyle> pictured = KelmoFillStyle::Create(nullptr);
    pictured->SetImage_(Picture({ 4 }).get());
    // Pictures are the exception to deep copying: both fills hold the same object. Changing its
    // data in place would alter both, so give a fill a new picture instead.
    EXPECT_EQ(pictured->CloneFill()->GetImage(), pictured->GetImage()) << "the picture is shared";
}

TEST(KelmoFillStyle, BinaryForms)
{
    // A solid fill: 14 bytes; reading leaves the parts alone.
    Ref<KelmoFillStyle> solid = KelmoFillStyle::Create(nullptr);
    // Type 3 is used because it reads opacity as 1 whatever is stored. That lets the test tell the
    // stored 0.4 from the one shown.
    solid->SetFillType_(3);
    solid->SetOpacity_(0.4);
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return solid->Write(out, nullptr); });
    // Two bytes of type, four of colour and eight of opacity make 14. The gradient part is not
    // written.
    ASSERT_EQ(form.size(), 14u);
    EXPECT_EQ(solid->GetLength(), 14u);
    ExpectOnlyWholeFormReads(form, [](BaseBinaryInputStream* in) {
        Ref<KelmoFillStyle> back = KelmoFillStyle::Create(nullptr);
        // Puts a part in the target that does not fit type 3. SetFillType_ would have dropped it,
        // so finding the same pointer later shows that Read sets the type by another way.
        KelmoPattern* pattern = back->GetOrCreatePattern();
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetFillType(), 3);
        EXPECT_EQ(back->GetOpacity(), 1);
        EXPECT_EQ(back->GetPattern(), pattern) << "reading sets the type without touching the parts";
        // Moves to a type that shows the stored opacity, which proves the form held 0.4 and not
        // the 1 reported just before.
        back->SetFillType_(1);
        EXPECT_EQ(back->GetOpacity(), 0.4) << "stored as written";
        return true;
    });

    // A picture fill: 18 + n bytes.
    Ref<KelmoFillStyle> pictured = KelmoFillStyle::Create(nullptr);
    pictured->SetImage_(Picture({ 0x89, 'P', 'N', 'G' }).get());
    form = Written([&](BaseBinaryOutputStream* out) { return pictured->Write(out, nullptr); });
    // The 14 bytes of the plain form and a 4-byte picture length give 18, then come the picture's
    // own 14-byte head and its 4 data bytes: 36 in all.
    ASSERT_EQ(form.size(), 18u + 14u + 4u);
    EXPECT_EQ(pictured->GetLength(), form.size());
    ExpectOnlyWholeFormReads(form, [&](BaseBinaryInputStream* in) {
        Ref<KelmoFillStyle> back = KelmoFillStyle::Create(nullptr);
        if (!back->Read(in, nullptr))
            return false;
        // Compares content, since the picture read back is a new object and its pointer cannot be
        // equal.
        EXPECT_TRUE(back->GetImage() && back->GetImage()->Match(*pictured->GetImage()));
        return true;
    });

    // A picture fill without a picture writes a length of 0 and reads back.
    Ref<KelmoFillStyle> empty = KelmoFillStyle::Create(nullptr);
    // Only the type decides whether the length field is written, so a picture type with no picture
    // still takes 14 + 4 bytes.
    empty->SetFillType_(2);
    form = Written([&](BaseBinaryOutputStream* out) { return empty->Write(out, nullptr); });
    ASSERT_EQ(form.size(), 18u);
    ExpectOnlyWholeFormReads(form, [](BaseBinaryInputStream* in) {
        Ref<KelmoFillStyle> back = KelmoFillStyle::Create(nullptr);
        // The target starts with a picture, so a length of 0 has to clear it and not merely skip
        // it.
        back->SetImage_(Picture({ 1 }).get());
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetImage(), nullptr);
        return true;
    });
}

TEST(KelmoFillStyle, PictureLengthMustMatchThePicturesOwnForm)
{
    // Type 2, white, opacity 1.
    Bytes head = { 2, 0, 0x00, 0xFF, 0xFF, 0xFF };
    double opacity = 1;
    // The vector must grow to 14 before the copy below, which fills bytes 6 to 13 with the
    // opacity. The first six bytes are the type and the colour, low byte first.
    head.resize(14);
    std::memcpy(&head[6], &opacity, 8);
    Bytes picture;
    {
        Ref<ImageAttributes1> image = Picture({ 1, 2, 3 });
        picture.resize(image->GetLength());
        uint32_t offset = 0;
        ASSERT_TRUE(image->Write(picture, offset));
    }
    // The declared length and the bytes that follow it are set apart, so each can be wrong alone.
    // The picture's form is 14 + 3 = 17 bytes, so the cases declare 17, 19, 16, a huge number, 5
    // and 0. The huge one also tests the arithmetic: 18 + 0xFFFFFFF0 wraps to 2 in 32 bits, so a
    // bound worked out that way would seem to fit.
    struct Case {
        const char* what;
        uint32_t declared;
        Bytes tail;
        bool ok;
    } cases[] = {
        { "exact", static_cast<uint32_t>(picture.size()), picture, true },
        { "longer than the picture's form", static_cast<uint32_t>(picture.size() + 2),
            [&] {
                Bytes b = picture;
                b.push_back(0);
                b.push_back(0);
                return b;
            }(),
            false },
        { "shorter than the picture's form", static_cast<uint32_t>(picture.size() - 1),
            Bytes(picture.begin(), picture.end() - 1), false },
        { "beyond the bytes present", 0xFFFFFFF0u, picture, false },
        { "shorter than a picture head", 5, Bytes(picture.begin(), picture.begin() + 5), false },
        { "zero: no picture", 0, {}, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = head;
        StyleAppendU32(bytes, c.declared);
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        EndOfBlock block(bytes, bytes.size());
        Ref<MemoryInputStream> in = block.Stream();
        Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
        EXPECT_EQ(fill->Read(in.get(), nullptr), c.ok);
        // The fill had no picture before Read, so null here means that a refused form left none
        // behind. After a success only the result of Read is checked.
        if (!c.ok) {
            EXPECT_EQ(fill->GetImage(), nullptr) << "no half-read picture is kept";
        }
    }
}

TEST(KelmoPattern, NamesColoursAndForm)
{
    EXPECT_EQ(KelmoPattern::PatternTypeFromName(KSTR("pct5")), 32);
    // The numbers do not follow the percentages: pct40 is 31 and pct5 is 32. They cannot be worked
    // out from the name and have to come from the table.
    EXPECT_EQ(KelmoPattern::PatternTypeFromName(KSTR("pct40")), 31);
    EXPECT_EQ(KelmoPattern::PatternTypeFromName(KSTR("zigZag")), 53);
    EXPECT_EQ(KelmoPattern::PatternTypeFromName(KSTR("cross")), 0);
    EXPECT_EQ(KelmoPattern::PatternTypeFromName(KSTR("ZIGZAG")), -1);
    EXPECT_EQ(KelmoPattern::PatternTypeFromName(nullptr), -1);
    // Each number must lead to a name that leads back to it, so a repeated or misplaced name in
    // the table fails here. Past the end, 54 gives null, just as an unknown name or one in the
    // wrong case gives -1.
    for (int type = 0; type < KelmoPattern::kPatternCount; ++type)
        EXPECT_EQ(KelmoPattern::PatternTypeFromName(KelmoPattern::NameFromPatternType(type)), type);
    EXPECT_EQ(KelmoPattern::NameFromPatternType(54), nullptr);

    Ref<KelmoPattern> pattern = KelmoPattern::Create(nullptr);
    EXPECT_EQ(pattern->GetPatternType(), -1);
    EXPECT_EQ(pattern->GetForegroundColor_(), 0x000000FFu);
    // White with alpha 0, while the foreground is opaque black. The alpha therefore has to be set
    // by hand before the form is written, so that the last four bytes are all FF.
    EXPECT_EQ(pattern->GetBackgroundColor_(), 0xFFFFFF00u);
    pattern->SetBackgroundColor_(0xFFFFFFFF);
    pattern->SetPatternType(5);
    Bytes form = Written([&](BaseBinaryOutputStream* out) { return pattern->Write(out, nullptr); });
    ASSERT_EQ(form.size(), 10u);
    EXPECT_EQ(Bytes(form.end() - 4, form.end()), (Bytes { 0xFF, 0xFF, 0xFF, 0xFF }));
    // The two bytes before these are the type. The foreground 0x000000FF is written low byte
    // first, so its alpha FF leads, and the background fills the last four of the ten bytes.
    EXPECT_EQ(Bytes(form.begin() + 2, form.begin() + 6), (Bytes { 0xFF, 0, 0, 0 }));
    ExpectOnlyWholeFormReads(form, [](BaseBinaryInputStream* in) {
        Ref<KelmoPattern> back = KelmoPattern::Create(nullptr);
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetPatternType(), 5);
        EXPECT_EQ(back->GetBackgroundColor_(), 0xFFFFFFFFu);
        return true;
    });

    ClientColorType argb(2);
    // Pattern colours go through the same client order as fill colours, but 80 ends up in the low
    // byte and stays there, where a fill would store FF.
    pattern->SetForegroundColor(0x80112233);
    EXPECT_EQ(pattern->GetForegroundColor_(), 0x11223380u) << "alpha is kept";
    Ref<KelmoPattern> clone = pattern->ClonePattern();
    EXPECT_EQ(clone->GetForegroundColor_(), 0x11223380u);
}

TEST(KelmoGradient, StopsStayInOrderAndKeepTheirAlpha)
{
    Ref<KelmoGradient> gradient = KelmoGradient::Create(nullptr);
    EXPECT_TRUE(gradient->GetRotateWithShape());
    EXPECT_FALSE(gradient->GetScaleAngle());
    // Stops are added out of order, and position 0.5 is given twice. The second one replaces the
    // first, so three stops remain and the middle one has the later colour, with its alpha of 0
    // kept.
    gradient->SetGradientColor_(0.5, 0x11111111);
    gradient->SetGradientColor_(0, 0x22222222);
    gradient->SetGradientColor_(1, 0x33333333);
    gradient->SetGradientColor_(0.5, 0x44444400);
    ASSERT_EQ(gradient->GetGraduationColors()->Count(), 3u);
    const double positions[] = { 0, 0.5, 1 };
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(gradient->GetGraduationColors()->At<KelmoGraduationColor>(i)->GetPercentage(), positions[i]);
    EXPECT_EQ(gradient->GetGraduationColors()->At<KelmoGraduationColor>(1)->GetColor_(), 0x44444400u);
    gradient->SetGradientStyle_(2);
    gradient->SetDirection_(3);
    // More than a full turn: it reads back as 90, which is 450 - 360. A negative angle such as the
    // -90 in the copy test is kept as it is.
    gradient->SetAngle_(450);
    gradient->SetRotateWithShape_(false);

    Bytes form = Written([&](BaseBinaryOutputStream* out) { return gradient->Write(out, nullptr); });
    // A fixed part of 15 bytes and 12 for each stop, so three stops give 51.
    ASSERT_EQ(form.size(), 15u + 3 * 12);
    EXPECT_EQ(gradient->GetLength(), form.size());
    ExpectOnlyWholeFormReads(form, [](BaseBinaryInputStream* in) {
        Ref<KelmoGradient> back = KelmoGradient::Create(nullptr);
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetGradientStyle(), 2);
        EXPECT_EQ(back->GetDirection(), 3);
        EXPECT_EQ(back->GetAngle(), 90);
        EXPECT_FALSE(back->GetRotateWithShape());
        EXPECT_EQ(back->GetGraduationColors()->At<KelmoGraduationColor>(1)->GetColor_(), 0x44444400u);
        return true;
    });

    // A stop can also be written alone, without a gradient. Its 12 bytes are the 4 of the colour
    // and the 8 of the position, and an alpha of 0 must survive here too, unlike in a line style.
    Ref<KelmoGraduationColor> stop = KelmoGraduationColor::Create();
    stop->SetColor_(0x01020300);
    stop->SetPercentage_(0.25);
    Bytes stopForm = Written([&](BaseBinaryOutputStream* out) { return stop->Write(out, nullptr); });
    ASSERT_EQ(stopForm.size(), 12u);
    ExpectOnlyWholeFormReads(stopForm, [](BaseBinaryInputStream* in) {
        Ref<KelmoGraduationColor> back = KelmoGraduationColor::Create();
        if (!back->Read(in, nullptr))
            return false;
        EXPECT_EQ(back->GetColor_(), 0x01020300u);
        EXPECT_EQ(back->GetPercentage(), 0.25);
        return true;
    });
}
