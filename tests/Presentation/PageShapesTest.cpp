// Drawing objects on pages: the makers with their one mirror call each,
// deletion, z-order, backgrounds and the hide-parent flag.

#include "PresentationTestSupport.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/Presentation/NotesSlide.h"

#include <functional>
#include <gtest/gtest.h>

namespace kelmo::presentationtest {
namespace {

// Each row is run on a fresh slide, once with PPT backing and once with PPTX. An empty name in ppt
// or pptx means the maker must leave the log empty under that backing; the row then stops before
// the target, argument and kept-handle checks.
struct Maker {
    const char* name;
    std::function<KelmoObjectBase*(SlideBase&)> make;
    const char* ppt; // expected PPT call on a slide, "" for none
    const char* pptx; // expected PPTX call, "" for none
    const char* args; // expected arguments of both calls ("" not checked)
};

std::vector<Maker> Makers()
{
    // The "image with data" lambda copies this reference, so the bytes stay alive after the
    // function returns and are still there when the row is run.
    Ref<Data> bytes = Data::Create(std::vector<uint8_t> { 0x89, 'P', 'N', 'G' });
    // The complex and image rows pass a position and a size but expect edges: 1,2,2,2 becomes
    // 1,2,3,4, since 1+2 is the right edge and 2+2 the bottom. The other rows with checked
    // arguments pass the edges as they are.
    return {
        { "line", [](SlideBase& p) { return p.NewLine(1, 2, 3, 4); }, "PPT.AddLineToSlide", "PPTX.AddLine", "1,2,3,4" },
        { "rectangle", [](SlideBase& p) { return p.NewRectangle(1, 2, 3, 4); }, "PPT.AddRectangleToSlide",
            "PPTX.AddRectangle", "1,2,3,4" },
        { "ellipse", [](SlideBase& p) { return p.NewEllipse(1, 2, 3, 4); }, "PPT.AddEllipseToSlide", "PPTX.AddEllipse",
            "1,2,3,4" },
        { "polygon", [](SlideBase& p) { return p.NewPolygon(1, 2, 3, 4, 6); }, "PPT.AddPolygonToSlide",
            "PPTX.AddPolygon", "1,2,3,4,6" },
        { "isosceles", [](SlideBase& p) { return p.NewIsoscelesTriangle(1, 2, 3, 4); }, "PPT.AddTriangleToSlide",
            "PPTX.AddTriangle", "1,2,3,4,0" },
        { "complex", [](SlideBase& p) { return p.NewComplexShape_(1, 2, 2, 2, String::Create(u"star5").get()); },
            "PPT.AddShapeToSlide_", "PPTX.AddComplexShape_", "1,2,3,4,star5" },
        { "image", [](SlideBase& p) { return p.NewImage(1, 2, 2, 2); }, "PPT.AddImageToSlide", "", "1,2,3,4" },
        { "image with data", [bytes](SlideBase& p) { return p.NewImageWithData(1, 2, 2, 2, bytes.get(), 2); },
            "PPT.AddImageToSlide", "PPTX.AddImage", "" },
        { "placeholder", [](SlideBase& p) { return p.NewRectanglePlaceholder(1, 2, 3, 4, 1, 3); },
            "PPT.AddRectanglePlaceholderToSlide", "PPTX.AddRectanglePlaceholder", "" },
        { "model rectangle", [](SlideBase& p) { return p.NewRectangle_(String::Create(u"rect").get(), 1, 2, 3, 4); },
            "", "", "" },
        { "model polygon", [](SlideBase& p) { return p.NewPolygon_(nullptr, 1, 2, 3, 4, 3); }, "", "", "" },
        { "group", [](SlideBase& p) { return p.NewGroup(); }, "", "", "" },
        { "model placeholder", [](SlideBase& p) { return p.NewRectanglePlaceholder(1, 2, 3, 4, 2); }, "", "", "" },
    };
}

TEST(PresentationPageShapes, EachMirroredMakerMakesOneCall)
{
    for (bool ppt : { true, false }) {
        for (const Maker& maker : Makers()) {
            SCOPED_TRACE(std::string(ppt ? "PPT " : "PPTX ") + maker.name);
            // A new deck for every row and backing keeps the z-order of 0 and the count of one
            // call true, whatever the rows before it did.
            Deck deck(1);
            deck.BackSlides(ppt);
            Slide* slide = deck.document->FindSlideByIndex(0);
            // The handle the call must be aimed at: the container for PPT, the slide part for
            // PPTX.
            Object* handle = ppt ? slide->m_pContainer.get() : slide->m_pPPTXSlideBase.get();
            KelmoObjectBase* made = maker.make(*slide);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(slide->GetObjectZOrder(made), 0);
            std::string expected = ppt ? maker.ppt : maker.pptx;
            if (expected.empty()) {
                EXPECT_TRUE(deck.log.calls.empty());
                continue;
            }
            // This has to be an ASSERT because calls[0] is read next. A failure here ends the
            // whole test, so the rows after it are not run.
            ASSERT_EQ(deck.log.calls.size(), 1u);
            const MirrorCall& call = deck.log.calls[0];
            EXPECT_EQ(call.name, expected);
            EXPECT_EQ(call.target, handle);
            EXPECT_EQ(call.withInfo, ppt) << "PPT calls carry the PPTInfo";
            if (*maker.args) {
                // Only the start is compared, so a call may carry further arguments after the
                // listed ones.
                EXPECT_EQ(call.args.substr(0, std::string(maker.args).size()), maker.args);
            }
            auto* shape = DynamicCast<KelmoGraphicObjectBase>(made);
            ASSERT_TRUE(shape);
            // The made object is kept in a different field for each backing: the shape container
            // for PPT, the XML tag for PPTX.
            const Object* kept = ppt ? shape->m_pGroupOrShapeContainer.get() : shape->m_pXMLGroupOrShapeTag.get();
            EXPECT_EQ(kept, deck.log.made.back().get()) << "the object keeps what the backing made";
        }
    }
}

TEST(PresentationPageShapes, MakerDetails)
{
    Deck deck(1);
    Slide* slide = deck.document->FindSlideByIndex(0);
    auto preset = [](KelmoObjectBase* o) {
        String* name = DynamicCast<KelmoComplexShape>(o)->GetPresetShapeType();
        return name ? name->UTF8() : std::string("<none>");
    };
    // Side counts without a preset name are expected to give none at all instead of a near match:
    // 3 and 9 have none, while 10 and 12 do.
    struct Sides {
        uint32_t sides;
        const char* preset;
    } sides[] = { { 3, "<none>" }, { 4, "diamond" }, { 5, "pentagon" }, { 6, "hexagon" }, { 7, "heptagon" },
        { 8, "octagon" }, { 9, "<none>" }, { 10, "decagon" }, { 12, "dodecagon" } };
    for (const Sides& s : sides) {
        SCOPED_TRACE(s.sides);
        EXPECT_EQ(preset(slide->NewPolygon(0, 0, 1, 1, s.sides)), s.preset);
    }
    // The box runs from x=1 to x=3, so it is 2 wide. The apex offset is measured from the box's
    // left edge, which is why the right-hand apex is at 2.0 and not at 3.
    auto* left = DynamicCast<DorvelTriangle>(slide->NewRightAngledTriangle(1, 1, 3, 2, true));
    auto* right = DynamicCast<DorvelTriangle>(slide->NewRightAngledTriangle(1, 1, 3, 2, false));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetApexOffset(), 0.0) << "apex at the left edge";
    EXPECT_EQ(right->GetApexOffset(), 2.0) << "apex at the right edge";
    EXPECT_EQ(preset(left), "rtTriangle");
    EXPECT_EQ(preset(slide->NewIsoscelesTriangle(0, 0, 2, 2)), "triangle");

    // Pictures with data live on slides and notes pages only.
    EXPECT_EQ(deck.layout->NewImageWithDataEx(0, 0, 1, 1, nullptr), nullptr);
    EXPECT_EQ(deck.master->NewImageWithDataEx(0, 0, 1, 1, nullptr), nullptr);

    // NewPolygon_ leaves the document clean; the public makers mark it.
    deck.document->SetClean(true);
    // NewPolygon_ has to come before NewLine: once a public maker has marked the document, the
    // check for a clean one could no longer pass.
    slide->NewPolygon_(nullptr, 0, 0, 1, 1, 3);
    EXPECT_FALSE(deck.document->IsDirty());
    slide->NewLine(0, 0, 1, 1);
    EXPECT_TRUE(deck.document->IsDirty());
}

TEST(PresentationPageShapes, PlaceholdersByPageKind)
{
    // The page is given as a function because each case builds its own deck, and the page must
    // come from that deck.
    struct Case {
        const char* name;
        std::function<SlideBase*(Deck&)> page;
        const char* call;
        const char* flags;
    } cases[] = {
        { "slide", [](Deck& d) -> SlideBase* { return d.document->FindSlideByIndex(0); },
            "PPT.AddRectanglePlaceholderToSlide", "fHaveMaster=1,fHaveSpt=0" },
        { "layout", [](Deck& d) -> SlideBase* { return d.layout; }, "PPT.AddRectanglePlaceholderToSlide",
            "fHaveMaster=0,fHaveSpt=1" },
        { "master", [](Deck& d) -> SlideBase* { return d.master; }, "PPT.AddRectanglePlaceholderToSlide",
            "fHaveMaster=0,fHaveSpt=1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deck deck(1);
        SlideBase* page = c.page(deck);
        // The container is set directly on the page under test, so slide, layout and master all
        // have a PPT handle before the placeholder is made.
        page->m_pContainer = deck.log.Make("container");
        // 6 is the placeholder type, read back below through GetShapeType_, and 3 is the name
        // number. Both must reach the call next to each other as "6,3,".
        auto* placeholder = DynamicCast<KelmoGraphicObjectBase>(page->NewRectanglePlaceholder(1, 1, 2, 2, 6, 3));
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(placeholder->GetShapeType_(), 6);
        ASSERT_EQ(deck.log.calls.size(), 1u);
        EXPECT_EQ(deck.log.calls[0].name, c.call);
        // The flags are looked for anywhere in the arguments, so their position is not fixed here.
        // A slide's placeholder refers to a master, while those of layouts and masters carry
        // fHaveSpt instead.
        EXPECT_NE(deck.log.calls[0].args.find(c.flags), std::string::npos) << deck.log.calls[0].args;
        EXPECT_NE(deck.log.calls[0].args.find("6,3,"), std::string::npos) << "type and name number";
        // Masters and layouts mirror placeholders only.
        deck.log.calls.clear();
        page->NewRectangle(0, 0, 1, 1);
        // One comparison covers both outcomes: for the slide both sides are false, because the
        // rectangle was mirrored; for the layout and the master both are true, because nothing was
        // logged.
        EXPECT_EQ(deck.log.calls.empty(), page != deck.document->FindSlideByIndex(0));
    }
    // The model step goes into the first group of the top level.
    Deck deck(1);
    Slide* slide = deck.document->FindSlideByIndex(0);
    // The line takes the first place at the top level, so the group found below is the first group
    // and not simply the first object.
    slide->NewLine(0, 0, 1, 1);
    KelmoObjectGroup* group = slide->NewGroup();
    KelmoObjectBase* placeholder = slide->NewRectanglePlaceholder(0, 0, 1, 1, 1);
    EXPECT_EQ(placeholder->GetParent(), group);
}

TEST(PresentationPageShapes, DeleteClearsSlideHandlesButKeepsNotesHandles)
{
    for (bool ppt : { true, false }) {
        SCOPED_TRACE(ppt ? "PPT" : "PPTX");
        Deck deck(1);
        deck.BackSlides(ppt);
        Slide* slide = deck.document->FindSlideByIndex(0);
        auto* onSlide = DynamicCast<KelmoGraphicObjectBase>(slide->NewEllipse(0, 0, 1, 1));
        // The notes page is created on its own and given its own handle, in the field that belongs
        // to the backing being tested.
        Ref<NotesSlide> notes = NotesSlide::Create(deck.document.get());
        (ppt ? notes->m_pNotesContainer : notes->m_pPPTXSlideBase) = deck.log.Make("notes handle");
        auto* onNotes = DynamicCast<KelmoGraphicObjectBase>(notes->NewRightAngledTriangle(0, 0, 1, 1, false));
        ASSERT_TRUE(onSlide && onNotes);
        // These references keep both shapes alive once their pages let go of them; the checks
        // after the deletion still read their fields.
        Ref<KelmoGraphicObjectBase> slideHeld(*onSlide);
        Ref<KelmoGraphicObjectBase> notesHeld(*onNotes);
        // Making the shapes was logged and marked the document, so both records are reset to leave
        // only what the deletions cause.
        deck.log.calls.clear();
        deck.document->SetClean(true);
        slide->DeleteObject(onSlide);
        notes->DeleteObject(onNotes);
        // PPT has a separate call for shapes on notes pages, while PPTX uses the same call for
        // both kinds of page.
        EXPECT_EQ(deck.log.Names(),
            ppt ? (std::vector<std::string> { "PPT.DeleteShape", "PPT.DeleteNotesShape" })
                : (std::vector<std::string> { "PPTX.DeleteShape", "PPTX.DeleteShape" }));
        // Only the first five characters are compared: "eleme" is the start of "element", the PPTX
        // counterpart of "shape".
        EXPECT_EQ(deck.log.calls[0].args.substr(0, 5), ppt ? "shape" : "eleme");
        EXPECT_FALSE(slideHeld->m_pGroupOrShapeContainer || slideHeld->m_pXMLGroupOrShapeTag);
        // One of the two fields is enough, since only the one for the current backing was ever
        // filled.
        EXPECT_TRUE(notesHeld->m_pGroupOrShapeContainer || notesHeld->m_pXMLGroupOrShapeTag);
        // -1 is the answer for an object that the page does not hold.
        EXPECT_EQ(slide->GetObjectZOrder(slideHeld.get()), -1);
        EXPECT_EQ(notes->GetObjectZOrder(notesHeld.get()), -1);
        EXPECT_TRUE(deck.document->IsDirty());
        // The permission for internal calls must be off again after the deletions, otherwise it
        // would stay open for later code.
        EXPECT_FALSE(deck.document->InternalCallsAllowed());
    }
    // A PPTX table keeps its graphic frame: that is what the part removes.
    Deck deck(1);
    deck.BackSlides(false);
    Slide* slide = deck.document->FindSlideByIndex(0);
    // NewRectangle_ logs no call, so the deletion's call is the only one in the log and no
    // clearing is needed before the count.
    auto* frame = DynamicCast<KelmoGraphicObjectBase>(slide->NewRectangle_(String::Create(u"rect").get(), 0, 0, 1, 1));
    RefPtr<Object> frameTag = deck.log.Make("graphic frame");
    frame->m_pXMLGraphicFrameTag = frameTag.get();
    slide->DeleteObject(frame);
    ASSERT_EQ(deck.log.calls.size(), 1u);
    EXPECT_EQ(deck.log.calls[0].args, "element");
    // Nothing held, nothing told.
    deck.log.calls.clear();
    Ref<KelmoObjectGroup> stray = KelmoObjectGroup::Create(nullptr, false);
    slide->DeleteObject(nullptr);
    EXPECT_TRUE(deck.log.calls.empty());
}

TEST(PresentationPageShapes, ZOrderMoves)
{
    // start and end are places among three objects, with 0 at the bottom and 2 at the top. Equal
    // values mean the move must change nothing.
    struct Case {
        const char* name;
        int start;
        void (Slide::*move)(KelmoObjectBase*);
        int end;
    } cases[] = {
        { "forward on the top-most", 2, &Slide::MoveObjectForward, 2 },
        { "backward on the bottom-most", 0, &Slide::MoveObjectBackward, 0 },
        { "forward", 0, &Slide::MoveObjectForward, 1 },
        { "backward", 2, &Slide::MoveObjectBackward, 1 },
        { "to front", 0, &Slide::MoveObjectToFront, 2 },
        { "to front on the top-most", 2, &Slide::MoveObjectToFront, 2 },
        { "to back", 2, &Slide::MoveObjectToBack, 0 },
        { "to back on the bottom-most", 0, &Slide::MoveObjectToBack, 0 },
    };
    // The same moves are run with the objects directly on the slide and inside one drawing-root
    // group; the expected places are the same for both.
    for (bool rooted : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(rooted ? "in a drawing root: " : "") + c.name);
            Deck deck(1);
            deck.BackSlides(true);
            Slide* slide = deck.document->FindSlideByIndex(0);
            std::vector<KelmoObjectBase*> objects;
            if (rooted) {
                // A PPT page's objects under its one drawing-root group.
                Ref<KelmoObjectGroup> root = KelmoObjectGroup::Create(slide->GetObjects(), true);
                // The plain pointer is taken first because root gives up its reference in the move
                // on the next line. The slide's collection keeps the group alive from then on.
                KelmoObjectGroup* held = root.get();
                slide->GetObjects()->AddObject(std::move(root));
                for (int i = 0; i < 3; ++i)
                    objects.push_back(held->NewEllipse(i, 0, i + 1, 1));
            } else {
                for (int i = 0; i < 3; ++i)
                    objects.push_back(slide->NewEllipse(i, 0, i + 1, 1));
            }
            // The maximum equals the number of objects, one more than the top place of 2. It is 3
            // in the rooted case as well, so the root group itself is not counted.
            EXPECT_EQ(slide->GetMaxZOrder(), 3);
            deck.log.calls.clear();
            deck.document->SetClean(true);
            KelmoObjectBase* object = objects[c.start];
            (slide->*c.move)(object);
            EXPECT_EQ(slide->GetObjectZOrder(object), c.end);
            // Moving changes the order within the parent only: the object stays directly on the
            // slide, or stays in the drawing root if it started there.
            EXPECT_EQ(object->GetParent() == slide->GetObjects(), !rooted) << "it stays in its group";
            // A move without effect must neither mark the document nor make a call. For example,
            // "to front" from 0 logs one PPT.SetShapeIndex with "2", while from 2 it logs nothing.
            bool moved = c.start != c.end;
            EXPECT_EQ(deck.document->IsDirty(), moved);
            EXPECT_EQ(deck.log.calls.size(), moved ? 1u : 0u);
            if (moved) {
                EXPECT_EQ(deck.log.calls[0].name, "PPT.SetShapeIndex");
                EXPECT_EQ(deck.log.calls[0].args, std::to_string(c.end));
            }
        }
    }
    // An object the slide does not hold is not moved.
    Deck deck(1);
    Slide* slide = deck.document->FindSlideByIndex(0);
    slide->NewEllipse(0, 0, 1, 1);
    Ref<KelmoObjectGroup> elsewhere = KelmoObjectGroup::Create(nullptr, false);
    KelmoObjectBase* stranger = elsewhere->NewEllipse(0, 0, 1, 1);
    slide->MoveObjectToFront(stranger);
    slide->MoveObjectToBack(stranger);
    EXPECT_TRUE(deck.log.calls.empty());
}

TEST(PresentationPageShapes, BackgroundsFollowTheParentChain)
{
    Deck deck(1);
    Slide* slide = deck.document->FindSlideByIndex(0);
    deck.layout->SetBackgroundColor_(0x336699FF);
    // The addresses are compared: without a background of its own the slide returns the layout's
    // object itself, not a copy.
    EXPECT_EQ(slide->GetBackground(), deck.layout->GetOwnBackground_());
    // Hiding the parent's graphics cuts the background chain too. The flag must be taken back
    // before the next step, which needs the layout's colour to be visible again.
    slide->SetHideParentsGraphics(true);
    EXPECT_EQ(slide->GetBackground(), nullptr);
    slide->SetHideParentsGraphics(false);

    deck.document->SetClean(true);
    // The slide gets its own fill here, starting from the inherited one: solid type 1 and the
    // layout's 0x336699FF. Changing it afterwards does not go through the layout's object.
    KelmoFillStyle* own = slide->GetOrCreateBackground();
    ASSERT_NE(own, deck.layout->GetOwnBackground_());
    EXPECT_EQ(own->GetFillType(), 1);
    EXPECT_EQ(own->GetColor_(), 0x336699FFu);
    EXPECT_EQ(slide->GetOrCreateBackground(), own) << "the same object twice";
    EXPECT_TRUE(deck.document->IsDirty());

    // A no-colour value leaves fill type 0; the colour reaches the PPTX part
    // with the solid type.
    deck.BackSlides(false);
    deck.log.calls.clear();
    // The last byte of the RGBA value is the alpha. With 00 the fill is expected to be type 0,
    // with FF type 1.
    slide->SetBackgroundColor(ColorTransformHelper::RGBAToClientColor(0xFFFFFF00));
    EXPECT_EQ(slide->GetOwnBackground_()->GetFillType(), 0);
    slide->SetBackgroundColor(ColorTransformHelper::RGBAToClientColor(0xFF0000FF));
    EXPECT_EQ(slide->GetOwnBackground_()->GetFillType(), 1);
    ASSERT_FALSE(deck.log.calls.empty());
    // Only the last call is looked at, as the number of calls made by the two colour changes is
    // not fixed here.
    EXPECT_EQ(deck.log.calls.back().name, "PPTX.SetSlideBackgroundColor");
    // The colour is passed as a decimal number, so 0xFF0000FF appears in the arguments as
    // "4278190335".
    EXPECT_EQ(deck.log.calls.back().args, std::to_string(slide->GetOwnBackground_()->GetColor_()));
    EXPECT_EQ(slide->GetOwnBackground_()->GetColor_(), 0xFF0000FFu);
    slide->SetNoBackground();
    EXPECT_EQ(deck.log.calls.back().name, "PPTX.SetSlideNoBackground");
    EXPECT_FALSE(deck.document->InternalCallsAllowed());

    // The hide-parent flag is mirrored too.
    deck.log.calls.clear();
    slide->SetHideParentsGraphics(true);
    EXPECT_EQ(deck.log.Names(), (std::vector<std::string> { "PPTX.SetSlideHideParentsGraphics" }));
}

TEST(PresentationPageShapes, ParentChainsOfAnyShapeEndInBoundedTime)
{
    Ref<PresentationDocument> document = PresentationDocument::Create();
    Ref<Slide> a = Slide::Create(document.get());
    Ref<Slide> b = Slide::Create(document.get());
    // The two slides are each other's parent. A walk up the chain that does not notice this would
    // never return.
    a->SetParentSlide(b.get());
    b->SetParentSlide(a.get());
    EXPECT_EQ(a->GetBackground(), nullptr);
    EXPECT_EQ(a->GetThemeBodyFontName(), nullptr);
    a->NewEllipse(0, 0, 1, 1);
    b->NewEllipse(0, 0, 1, 1);
    // Counted from a: b's ellipse and a's own make 2. Coming round to a again must not add its
    // ellipse a second time.
    EXPECT_EQ(a->GetObjectCount(), 2u) << "the looping parent listed once, then the page's own";
    // A slide that is its own parent counts as having no further parent, so just its own ellipse
    // is left.
    a->SetParentSlide(a.get());
    EXPECT_EQ(a->GetObjectCount(), 1u);
    ASSERT_TRUE(a->GetObjectAtIndex(0));

    // A long chain of layouts.
    std::vector<Ref<LayoutSlide>> chain;
    // Each layout has the one before it as parent, so an index is also the number of steps up to
    // the front layout, the only one given a colour.
    for (int i = 0; i < 100; ++i) {
        chain.push_back(LayoutSlide::Create(document.get()));
        if (i > 0)
            chain[i]->SetParentSlide(chain[i - 1].get());
    }
    chain.front()->SetBackgroundColor_(0x112233FF);
    // Three steps up are followed. The last layout is 99 steps away, past the limit of the walk,
    // so it gets null although a colour exists at the top.
    EXPECT_EQ(chain[3]->GetBackground(), chain.front()->GetOwnBackground_());
    EXPECT_EQ(chain.back()->GetBackground(), nullptr) << "cut where no real tree reaches";
}

TEST(PresentationPageShapes, PictureCorrectionsFollowTheParentChain)
{
    Deck deck(1);
    Slide* slide = deck.document->GetSlides()[0].get();
    EXPECT_EQ(slide->GetAdjustPictureStyle(), nullptr);
    KelmoAdjustPictureStyle* master = deck.master->CreateAdjustPictureStyle();
    master->SetBrightness_(0.2);
    EXPECT_EQ(master->GetParent(), deck.master);
    EXPECT_EQ(slide->GetAdjustPictureStyle(), master) << "through the layout to the master";
    // The flag is set on the layout, not on the slide: the search still goes from the slide to the
    // layout, but ends there before the master.
    deck.layout->SetHideParentsGraphics_(true);
    EXPECT_EQ(slide->GetAdjustPictureStyle(), nullptr) << "the layout hides its master's";
    KelmoAdjustPictureStyle* own = slide->CreateAdjustPictureStyle();
    EXPECT_EQ(slide->GetAdjustPictureStyle(), own);
    // A new style starts with plain defaults and takes nothing over from the master, whose
    // brightness was set to 0.2 above.
    EXPECT_EQ(own->GetSaturation(), 100);
    EXPECT_EQ(own->GetTemperature(), 6500u);
    EXPECT_EQ(own->GetBrightness(), 0);
    EXPECT_NE(slide->CreateAdjustPictureStyle(), own) << "a new one replaces the own";

    // A cycle and a long chain end.
    Ref<Slide> a = Slide::Create(deck.document.get());
    Ref<Slide> b = Slide::Create(deck.document.get());
    a->SetParentSlide(b.get());
    b->SetParentSlide(a.get());
    EXPECT_EQ(a->GetAdjustPictureStyle(), nullptr);
    std::vector<Ref<LayoutSlide>> chain;
    // The chain is long enough to show a walk whose cost or depth grows with it. The last layout
    // is 99999 steps from the only style and gets null, while chain[2], two steps away, finds it.
    for (int i = 0; i < 100000; ++i) {
        chain.push_back(LayoutSlide::Create(deck.document.get()));
        if (i > 0)
            chain[i]->SetParentSlide(chain[i - 1].get());
    }
    chain.front()->CreateAdjustPictureStyle();
    EXPECT_EQ(chain[2]->GetAdjustPictureStyle(), chain.front()->GetAdjustPictureStyle());
    EXPECT_EQ(chain.back()->GetAdjustPictureStyle(), nullptr);
}

TEST(PresentationPageShapes, NewTextTakesTheSlidesListGroup)
{
    // ppt and pptx say which handles the slide gets; calls and args are what the first request for
    // the shape's text must log.
    struct Case {
        const char* what;
        bool ppt;
        bool pptx;
        std::vector<std::string> calls;
        std::string args;
    };
    const Case cases[] = {
        { "PPT slide", true, false, { "PPT.CreateDefaultListLevelGroup" }, "text" },
        { "PPTX slide", false, true, { "PPTX.SetupShapeTextListLevelGroup" }, "element,text" },
        { "both: PPT only", true, true, { "PPT.CreateDefaultListLevelGroup" }, "text" },
        { "model only", false, false, {}, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deck deck(1);
        Slide* slide = deck.document->GetSlides()[0].get();
        // The handles are set one by one because the third row needs both at once; there the PPT
        // call must be made and the PPTX one left out.
        if (c.ppt)
            slide->m_pContainer = deck.log.Make("slide container");
        if (c.pptx)
            slide->m_pPPTXSlideBase = deck.log.Make("slide part");
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide->NewRectangle(0, 0, 1, 1));
        ASSERT_TRUE(shape);
        // Making the rectangle is logged when the slide is backed. Clearing here leaves only what
        // creating the text causes.
        deck.log.calls.clear();
        EmbeddedDocument* text = PresentationHelper::GetOrCreateShapeDocument(*shape);
        ASSERT_TRUE(text);
        EXPECT_EQ(deck.log.Names(), c.calls);
        if (!c.calls.empty()) {
            EXPECT_EQ(deck.log.calls[0].args, c.args);
            // The call alone is not enough: the group that comes back must also be set on the
            // text.
            EXPECT_NE(text->GetListGroup(), nullptr);
        } else {
            EXPECT_EQ(text->GetListGroup(), nullptr);
        }
        if (c.pptx && !c.ppt) {
            EXPECT_EQ(deck.log.calls[0].target, slide->m_pPPTXSlideBase.get());
        }
        deck.log.calls.clear();
        // A second request must return the same text and must not ask the backing for a list group
        // again.
        EXPECT_EQ(PresentationHelper::GetOrCreateShapeDocument(*shape), text) << "made once";
        EXPECT_TRUE(deck.log.calls.empty());
    }

    // A shape on a layout is no slide's: no group is asked for.
    Deck deck(0);
    // The layout has a part handle, so the empty log below is not due to a missing handle.
    deck.layout->m_pPPTXSlideBase = deck.log.Make("layout part");
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(deck.layout->NewRectangle(0, 0, 1, 1));
    ASSERT_TRUE(shape);
    deck.log.calls.clear();
    EmbeddedDocument* text = PresentationHelper::GetOrCreateShapeDocument(*shape);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetListGroup(), nullptr);
    EXPECT_TRUE(deck.log.calls.empty());
}

} // namespace
} // namespace kelmo::presentationtest

namespace kelmo::presentationtest {
namespace {

// The text of a shape's first paragraph; "(none)" without one.
std::u16string FirstParagraphText(KelmoObjectBase* object)
{
    // Each step passes null on to the next, so a missing text, section or paragraph ends in
    // "(none)" without any separate check.
    auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
    RefPtr<KelmoDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
    auto* paragraph = section ? DynamicCast<Paragraph1>(section->GetObject(0)) : nullptr;
    std::u16string out = u"(none)";
    if (!paragraph)
        return out;
    // From here a paragraph exists, so one without runs gives an empty string, which a caller can
    // tell apart from "(none)".
    out.clear();
    // Children that are not text runs are passed over, and the texts of the runs are joined in
    // order.
    for (uint32_t r = 0; r < paragraph->GetObjectCount(); ++r)
        if (auto* run = DynamicCast<TextRun>(paragraph->GetObject(r)))
            out += run->GetText_()->View();
    return out;
}

} // namespace

TEST(PresentationPageShapes, ACopyShowsTheSlidesNumberAndLeavesTheMastersShape)
{
    // A master's group holding "Page " then a number field ("*"), and a
    // caption: the copy for a slide shows its number in the field's run
    // only, the caption keeps its text and the master's shapes are left
    // as they were. A place past the text is passed over; no copy for a
    // number that is not positive or an object without a number.
    Deck deck(1);
    KelmoObjectGroup* group = deck.master->GetObjects()->NewGroup();
    ASSERT_TRUE(group);
    auto* numbered = DynamicCast<KelmoGraphicObjectBase>(group->NewRectangle(KSTR("rect"), 0, 0, 1, 1));
    auto* caption = DynamicCast<KelmoGraphicObjectBase>(group->NewRectangle(KSTR("rect"), 1, 0, 2, 1));
    ASSERT_TRUE(numbered && caption);
    // Uses the first paragraph of the shape's text, or adds one if there is none, and appends each
    // string as its own run. "Page " and "*" thus become runs 0 and 1, which the number places
    // rely on.
    auto fill = [](KelmoGraphicObjectBase& shape, std::initializer_list<const char16_t*> runs) {
        EmbeddedDocument* document = PresentationHelper::GetOrCreateShapeDocument(shape);
        auto* section = DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0));
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(0));
        if (!paragraph)
            paragraph = section->NewParagraph(BaseChildObject1::kAppend);
        for (const char16_t* text : runs)
            paragraph->NewTextRun(BaseChildObject1::kAppend)->SetText_(*String::Create(text));
        // The runs were added underneath the content, so whatever it had cached is dropped before
        // the text is used.
        document->GetDocumentContent()->ClearCache();
    };
    fill(*numbered, { u"Page ", u"*" });
    fill(*caption, { u"Caption" });
    // Each pair is a paragraph and a run within it. { 0, 1 } is the "*" run; { 0, 9 } names a run
    // and { 7, 0 } a paragraph that do not exist, and both must be skipped.
    numbered->SetSlideNumberRuns_({ { 0, 1 }, { 0, 9 }, { 7, 0 } });

    struct Case {
        KelmoObjectBase* object;
        int32_t number;
        bool copied;
        const char16_t* numberedText;
    };
    // Copying works from the group and from the numbered shape alone. 0 and -4 are not positive,
    // and the caption has no number places, so those three rows expect a null copy and their text
    // is never compared.
    const Case cases[] = {
        { group, 12, true, u"Page 12" },
        { numbered, 3, true, u"Page 3" },
        { group, 0, false, nullptr },
        { group, -4, false, nullptr },
        { caption, 5, false, nullptr },
    };
    for (const Case& c : cases) {
        RefPtr<KelmoObjectBase> copy = PresentationHelper::CopyShowingSlideNumber(*c.object, c.number);
        EXPECT_EQ(bool(copy), c.copied) << c.number;
        if (copy && c.object == group) {
            auto* copied = DynamicCast<KelmoObjectGroup>(copy.get());
            ASSERT_TRUE(copied);
            // The copy must have both shapes in the same order, as they are read by index below.
            ASSERT_EQ(copied->GetSubObjectCount(), 2u);
            EXPECT_EQ(FirstParagraphText(copied->GetObjectAtIndex(0)), c.numberedText);
            EXPECT_EQ(FirstParagraphText(copied->GetObjectAtIndex(1)), u"Caption");
        } else if (copy) {
            EXPECT_EQ(FirstParagraphText(copy.get()), c.numberedText);
        }
        // All cases share the same master shapes, so this is checked after each one: a number
        // written into the original would show here and also spoil the copies that follow.
        EXPECT_EQ(FirstParagraphText(numbered), u"Page *");
        EXPECT_EQ(FirstParagraphText(caption), u"Caption");
    }
}

} // namespace kelmo::presentationtest
