// Masters, layouts and notes pages; what a slide shows of its layout and
// master; the graphic wrappers; and hostile shapes of page trees.

#include "PresentationTestSupport.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/Presentation/PresentationBaseHelper.h"
#include "Engine/Presentation/PresentationError.h"
#include "Engine/Presentation/PresentationHelper.h"

#include <gtest/gtest.h>

namespace kelmo::presentationtest {
namespace {

// A null string becomes the visible text "<null>", so a missing name shows up as a failed
// comparison instead of a null dereference. The result is a copy, so callers may pass the pointer
// of a temporary string.
std::string Utf8(const String* text)
{
    return text ? text->UTF8() : "<null>";
}

// The deck starts with one layout on its master, so two more make three. Usable lookups number
// just the layouts whose flag is on, while the calls ending in an underscore number the whole
// list.
TEST(PresentationMasters, UsableLayoutsAndMasters)
{
    Deck deck;
    LayoutSlide* a = deck.layout;
    LayoutSlide* b = deck.master->CreateLayoutSlide();
    LayoutSlide* c = deck.master->CreateLayoutSlide();
    // From here the two numberings differ: with b switched off, usable index 1 is c while full
    // index 1 is still b.
    b->SetUsableByClient_(false);
    EXPECT_EQ(deck.master->GetLayoutSlideCount_(), 3u);
    EXPECT_EQ(deck.master->GetUsableLayoutSlideCount(), 2u);
    EXPECT_EQ(deck.master->GetUsableLayoutSlide(0), a);
    EXPECT_EQ(deck.master->GetUsableLayoutSlide(1), c);
    EXPECT_EQ(deck.master->GetUsableLayoutSlide(2), nullptr);
    EXPECT_EQ(deck.master->GetUsableLayoutSlide(-1), nullptr);
    EXPECT_EQ(deck.master->GetLayoutSlide_(1), b);
    EXPECT_EQ(deck.master->GetLayoutSlide_(3), nullptr);
    EXPECT_EQ(c->GetParentSlide(), deck.master);
    EXPECT_EQ(c->GetMasterSlide(), deck.master);

    // The same split holds for masters. With the first one unusable, the second is found at usable
    // index 0, yet FindMasterSlideIndex reports 1, its position in the full list.
    MasterSlide* second = deck.document->NewMasterSlide();
    deck.master->SetUsableByClient_(false);
    EXPECT_EQ(deck.document->GetUsableMasterSlideCount(), 1u);
    EXPECT_EQ(deck.document->GetUsableMasterSlide(0), second);
    EXPECT_EQ(deck.document->FindMasterSlideByIndex(0), second);
    EXPECT_EQ(deck.document->GetUsableMasterSlides(), (std::vector<MasterSlide*> { second }));
    EXPECT_EQ(deck.document->FindMasterSlideIndex(second), 1);
    // The top bit is set here, so a lookup that narrowed the index to a signed int would see a
    // negative number. The answer must still be null.
    EXPECT_EQ(deck.document->GetMasterSlide_(1u << 31), nullptr);

    // The flag is cleared first, so that the dirty checks below speak for the two delete calls and
    // not for the edits above.
    deck.document->SetClean(true);
    // This master belongs to the document but is not entered in its list, unlike those from
    // NewMasterSlide. Deleting it must therefore leave the document clean.
    Ref<MasterSlide> stranger = MasterSlide::Create(deck.document.get());
    deck.document->DeleteMasterSlide(stranger.get());
    EXPECT_FALSE(deck.document->IsDirty()) << "a master not in the list changes nothing";
    deck.document->DeleteMasterSlide(second);
    EXPECT_TRUE(deck.document->IsDirty());
    EXPECT_EQ(deck.document->GetMasterSlideCount_(), 1u);
    EXPECT_TRUE(deck.log.calls.empty()) << "masters are not mirrored";
}

// A new layout gets type 9, which has no name of its own in the table, and so reads "Custom
// Layout".
TEST(PresentationMasters, LayoutTypesAndNames)
{
    Deck deck;
    LayoutSlide* made = deck.master->CreateLayoutSlide();
    EXPECT_EQ(made->GetSlideType(), 9);
    EXPECT_EQ(Utf8(PresentationBaseHelper::GetSlideLayoutNameForType(made->GetSlideType()).get()), "Custom Layout");
    // Any type without an entry falls back to "Custom Layout". The cases try this above the named
    // types (37), in a gap between them (5) and below zero (-1, INT32_MIN), where a type used
    // directly as an index would go out of range.
    struct Case {
        int32_t type;
        const char* name;
    } cases[] = { { 7, "Dual column_2x2" }, { 24, "Two objects and Text" }, { 37, "Custom Layout" },
        { -1, "Custom Layout" }, { 19, "Title Slide" }, { 10, "Title and Content" }, { 22, "Two Content" },
        { 0, "Blank" }, { 36, "Title and Vertical Text" }, { 26, "Comparison" }, { 5, "Custom Layout" },
        { INT32_MIN, "Custom Layout" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Utf8(PresentationBaseHelper::GetSlideLayoutNameForType(c.type).get()), c.name);
    }
}

TEST(PresentationMasters, ThemeFontsAndSmallClasses)
{
    Deck deck(1);
    Slide* slide = deck.document->FindSlideByIndex(0);
    // The font is set on the master alone. The slide and the layout have none of their own, so
    // both must answer with the master's. The heading font is kept apart from the body font and
    // stays "Calibri".
    deck.master->SetThemeBodyFontName_(String::Create(u"Georgia").get());
    EXPECT_EQ(Utf8(slide->GetThemeBodyFontName()), "Georgia");
    EXPECT_EQ(Utf8(deck.layout->GetThemeBodyFontName()), "Georgia");
    EXPECT_EQ(Utf8(deck.document->GetThemeHeadingFontNameForParent_(slide)), "Calibri");

    Ref<NotesMasterSlide> notesMaster = NotesMasterSlide::Create(deck.document.get());
    // The first string is held in a variable because the check below compares pointers, not text.
    // Setting another "Arial" must leave this very object in place, and "Verdana" then shows that
    // a different text does replace it.
    Ref<String> first = String::Create(u"Arial");
    notesMaster->SetThemeBodyFontName_(first.get());
    notesMaster->SetThemeBodyFontName_(String::Create(u"Arial").get());
    EXPECT_EQ(notesMaster->GetThemeBodyFontName(), first.get()) << "an equal text keeps the held name";
    notesMaster->SetThemeBodyFontName_(String::Create(u"Verdana").get());
    EXPECT_EQ(Utf8(notesMaster->GetThemeBodyFontName()), "Verdana");

    Ref<PresentationError> error = PresentationError::Create();
    EXPECT_FALSE(error->HasError());
    EXPECT_EQ(error->GetErrorValue(), nullptr);
    // A null error value gives an empty string, not a null one; Utf8 would turn null into "<null>"
    // and fail the comparison.
    EXPECT_EQ(Utf8(PresentationError::GetErrorString(nullptr).get()), "");
    EXPECT_EQ(Utf8(PresentationError::GetErrorString(first.get()).get()), "Arial");
}

// The same steps run on a deck without backing, one backed by PPT and one backed by PPTX. The
// model must end up the same in all three, and just the logged calls to the backing differ.
TEST(PresentationNotes, NotesPagesAreMadeOnlyWhenSet)
{
    for (int backing : { 0, 1, 2 }) {
        SCOPED_TRACE(backing == 0 ? "model only" : backing == 1 ? "PPT" : "PPTX");
        Deck deck(1);
        Slide* slide = deck.document->FindSlideByIndex(0);
        if (backing == 1) {
            deck.BackSlides(true);
            deck.master->m_pContainer = deck.log.Make("main master");
        } else if (backing == 2) {
            deck.BackSlides(false);
            deck.master->m_pPPTXSlideBase = deck.log.Make("master part");
        }
        // The getters are asked before any text is set, because they must not create a notes page
        // as a side effect.
        EXPECT_EQ(slide->GetSlideNotes()->GetNotesDocument(), nullptr);
        EXPECT_EQ(slide->GetSlideNotes()->GetNotesSlide(), nullptr) << "asking makes nothing";
        // Setting an empty text on a slide without notes is a no-op: no document, no notes page
        // and no call to the backing.
        slide->GetSlideNotes()->SetNotesText(String::Create(u"").get());
        EXPECT_EQ(slide->GetSlideNotes()->GetNotesSlide(), nullptr) << "an empty text hands no document";
        EXPECT_EQ(slide->GetSlideNotes()->GetNotesDocument_(), nullptr);
        EXPECT_TRUE(deck.log.calls.empty());

        // A carriage return separates the paragraphs. This first real text makes everything at
        // once: the notes master, the notes page under it, a body placeholder on each, and the
        // document that holds the text.
        slide->GetSlideNotes()->SetNotesText(String::Create(u"First point\rSecond point").get());
        auto* notes = DynamicCast<NotesSlide>(slide->GetSlideNotes()->GetNotesSlide());
        NotesMasterSlide* notesMaster = PresentationHelper::GetNotesMasterSlide(*deck.master);
        ASSERT_TRUE(notes && notesMaster);
        EXPECT_EQ(notes->GetParentSlide(), notesMaster);
        // The flag tells FindNotesBody which kind of page it searches: false for a notes page,
        // whose body has shape type 17, and true for a notes master, whose body has type 11.
        KelmoGraphicObjectBase* body = PresentationHelper::FindNotesBody(*notes, false);
        KelmoGraphicObjectBase* masterBody = PresentationHelper::FindNotesBody(*notesMaster, true);
        ASSERT_TRUE(body && masterBody);
        // Both bodies get the same box, 6 wide (0.75 to 6.75) and 4.5 high (4.75 to 9.25). These
        // numbers are exact in binary, so they can be compared without a tolerance.
        for (KelmoGraphicObjectBase* placeholder : { body, masterBody }) {
            EXPECT_EQ(placeholder->GetPositionX_(), 0.75);
            EXPECT_EQ(placeholder->GetPositionY_(), 4.75);
            EXPECT_EQ(placeholder->GetEndX_(), 6.75);
            EXPECT_EQ(placeholder->GetEndY_(), 9.25);
        }
        EXPECT_EQ(body->GetShapeType_(), 17);
        EXPECT_EQ(masterBody->GetShapeType_(), 11);
        ASSERT_TRUE(body->GetEmbeddedText(false));
        // The body and the slide's notes share one document object. Were it a copy, an edit
        // through one would not be seen through the other.
        EXPECT_EQ(body->GetEmbeddedText(false)->GetEmbeddedDocument(), slide->GetSlideNotes()->GetNotesDocument());
        // Position 0 means that the text starts with these words. Equality is not asked for, so
        // the document may add its own closing characters after them.
        EXPECT_EQ(Utf8(slide->GetSlideNotes()->GetNotesText().get()).find("First point\rSecond point"), 0u);
        EXPECT_EQ(Utf8(slide->GetSlideNotes()->GetNotesText().get()).find('\n'), std::string::npos);

        // The list stays empty for the model-only deck, which must log nothing.
        std::vector<std::string> expected;
        // The first three calls make the notes master and its body, the next three the notes page
        // and its body. The text comes last, when the shape that takes it exists.
        if (backing == 1)
            expected = { "PPT.AddSlideNotes", "PPT.AddPlaceholdersToNotesMasterSlide",
                "PPT.AddRectanglePlaceholderToNotesSlide", "PPT.AddSlideNotes", "PPT.AddPlaceholdersToNotesSlide",
                "PPT.AddRectanglePlaceholderToNotesSlide", "PPT.SetShapeText" };
        // The order is the same as for PPT, with one call for each page and one for its body:
        // notes master, master body, notes page, page body, then the text.
        if (backing == 2)
            expected = { "PPTX.AddSlideMasterNotes", "PPTX.AddRectanglePlaceholder", "PPTX.AddSlideNotes",
                "PPTX.AddRectanglePlaceholder", "PPTX.SetShapeText" };
        EXPECT_EQ(deck.log.Names(), expected);
        // Five characters cover the first two fields with their commas. The first field is the
        // shape type already checked on the bodies, 11 on the notes master and 17 on the notes
        // page.
        if (backing == 2) {
            // Placeholders of the notes body in the parts, not plain shapes.
            EXPECT_EQ(deck.log.calls[1].args.substr(0, 5), "11,4,");
            EXPECT_EQ(deck.log.calls[3].args.substr(0, 5), "17,2,");
        }
        if (backing == 1) {
            EXPECT_EQ(deck.log.calls[0].args, "notes master");
            EXPECT_EQ(deck.log.calls[2].args.substr(0, 5), "11,4,") << "name number 4 on the notes master";
            EXPECT_EQ(deck.log.calls[5].args.substr(0, 5), "17,2,") << "name number 2 on a notes page";
        }

        // Twice adds one body; a second text replaces the first.
        PresentationHelper::AddBodyPlaceholderToNotesIfNeeded(*notes);
        PresentationHelper::GetOrCreateNotesSlide(*slide);
        uint32_t bodies = 0;
        // The placeholders sit one level down, in a group that is the first object of the page, so
        // the count has to look inside that group and not at the page's own list.
        KelmoObjectGroup* group = DynamicCast<KelmoObjectGroup>(notes->GetObjects()->GetObjectAtIndex(0));
        ASSERT_TRUE(group);
        for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i)
            bodies += DynamicCast<DorvelRectangle>(group->GetObjectAtIndex(i)) ? 1 : 0;
        EXPECT_EQ(bodies, 1u);
        // The second text goes into the page that is already there. A new page would leave the
        // pointer in notes behind, which the identity check below would show.
        slide->GetSlideNotes()->SetNotesText(String::Create(u"Replaced").get());
        EXPECT_EQ(Utf8(slide->GetSlideNotes()->GetNotesText().get()).find("Replaced"), 0u);
        EXPECT_EQ(PresentationHelper::GetNotesSlide(*slide), notes) << "the same notes page";
        // Passing null empties the body's link to its document but removes neither the body nor
        // the page, so a later text finds both in place.
        slide->GetSlideNotes()->SetNotesDocument(nullptr);
        EXPECT_EQ(body->GetEmbeddedText(false)->GetEmbeddedDocument(), nullptr) << "null clears the body text";
        EXPECT_EQ(PresentationHelper::GetNotesSlide(*slide), notes) << "and keeps the notes page";
    }
}

// A master has no notes page of its own: its text goes straight into the body of the notes master,
// the page that the slides' notes pages have as their parent.
TEST(PresentationNotes, MastersKeepTheirNotesOnTheNotesMaster)
{
    Deck deck;
    deck.master->GetSlideNotes()->SetNotesText(String::Create(u"master notes").get());
    NotesMasterSlide* notesMaster = PresentationHelper::GetNotesMasterSlide(*deck.master);
    ASSERT_TRUE(notesMaster);
    ASSERT_TRUE(PresentationHelper::FindNotesBody(*notesMaster, true));
    EXPECT_EQ(Utf8(deck.master->GetSlideNotes()->GetNotesText().get()).find("master notes"), 0u);
    // A page read with notes: the text is found in the body and cached.
    Ref<Slide> read = Slide::Create(deck.document.get());
    read->SetParentSlide(deck.layout);
    Ref<NotesSlide> page = NotesSlide::Create(deck.document.get());
    KelmoObjectBase* body = page->NewRectanglePlaceholder(0, 0, 1, 1, 17);
    Ref<EmbeddedDocument> text = PresentationHelper::CreateNotesDocument(u"read from file");
    DynamicCast<KelmoGraphicObjectBase>(body)->GetEmbeddedText(true)->SetEmbeddedDocument_(text.get());
    read->GetSlideNotes()->SetNotesSlide_(page.get());
    // The order of these checks matters. GetNotesText answers from the cache alone and is null at
    // first; GetNotesDocument searches the body and fills the cache, after which the same
    // GetNotesText call finds the text.
    EXPECT_EQ(read->GetSlideNotes()->GetNotesText(), nullptr) << "nothing cached yet";
    EXPECT_EQ(read->GetSlideNotes()->GetNotesDocument(), text.get());
    EXPECT_EQ(Utf8(read->GetSlideNotes()->GetNotesText().get()).find("read from file"), 0u);
}

TEST(PresentationNotes, LargeNotesText)
{
    Deck deck(1);
    Slide* slide = deck.document->FindSlideByIndex(0);
    // Half of 10 MiB is 5,242,880 UTF-16 units, so the text takes 10 MiB. A break at each multiple
    // of 4096 gives 1279 breaks and so 1280 paragraphs.
    std::u16string big(10 * 1024 * 1024 / 2, u'x');
    for (size_t i = 4096; i < big.size(); i += 4096)
        big[i] = u'\r';
    slide->GetSlideNotes()->SetNotesText(String::Create(big).get());
    RefPtr<String> back = slide->GetSlideNotes()->GetNotesText();
    ASSERT_TRUE(back);
    EXPECT_GE(back->Length(), big.size());
    // The first 4096 units end just before the first break, so this compares exactly one whole
    // paragraph.
    EXPECT_EQ(back->View().substr(0, 4096), std::u16string_view(big).substr(0, 4096));
}

// A master with a title placeholder and a logo, a layout with a title
// placeholder and a band, and a slide with its own title and a box.
struct Shown {
    // Members are initialised in the order they are declared, and those below use deck and slide,
    // so these two must stay on top. The object pointers are not owning; the pages in the deck
    // hold the objects.
    Deck deck { 1 };
    Slide* slide = deck.document->FindSlideByIndex(0);
    KelmoObjectBase* masterTitle = deck.master->NewRectanglePlaceholder(0, 0, 10, 1, 6);
    KelmoObjectBase* logo = deck.master->NewEllipse(9, 6, 10, 7);
    KelmoObjectBase* layoutTitle = deck.layout->NewRectanglePlaceholder(0, 0, 10, 1, 1);
    KelmoObjectBase* band = deck.layout->NewRectangle(0, 7, 10, 7.5);
    KelmoObjectBase* title = slide->NewRectanglePlaceholder(0, 0, 10, 1, 1);
    KelmoObjectBase* box = slide->NewRectangle(1, 2, 3, 4);

    // Each listed object with its flags: "name:visible,editable".
    std::vector<std::string> Listed()
    {
        std::vector<std::string> listed;
        uint32_t count = slide->GetObjectCount();
        for (uint32_t i = 0; i < count; ++i) {
            RefPtr<PresentationGraphicWrapper> w = slide->GetObjectAtIndex(i);
            // A missing entry below the count is listed as text, so that the comparison shows
            // where the hole is instead of the helper crashing on it.
            if (!w) {
                listed.push_back("<null>");
                continue;
            }
            KelmoObjectBase* g = w->GetGraphic();
            std::string name = g == masterTitle ? "masterTitle"
                : g == logo                     ? "logo"
                : g == layoutTitle              ? "layoutTitle"
                : g == band                     ? "band"
                : g == title                    ? "title"
                : g == box                      ? "box"
                                                : "other";
            // A visible object that can't be edited reads "logo:v-", and a hidden one that can be
            // edited reads "box:-e".
            listed.push_back(name + ":" + (w->IsVisible() ? "v" : "-") + (w->IsEditable() ? "e" : "-"));
        }
        return listed;
    }
};

// The list runs from the master's objects through the layout's to the slide's own, and just the
// last are editable. Placeholders of the master and layout stay in the list but are not visible,
// as the slide has its own. Hiding clears the visible flag and keeps the entry, so indexes don't
// move; a background object of the slide is left out altogether, which gives five entries instead
// of six.
TEST(PresentationShown, WhatASlideShowsOfItsLayoutAndMaster)
{
    struct Case {
        const char* name;
        std::function<void(Shown&)> setup;
        std::vector<std::string> listed;
    } cases[] = {
        { "plain", [](Shown&) {}, { "masterTitle:--", "logo:v-", "layoutTitle:--", "band:v-", "title:ve", "box:ve" } },
        { "layout hides its parent's graphics", [](Shown& s) { s.deck.layout->SetHideParentsGraphics_(true); },
            { "masterTitle:--", "logo:--", "layoutTitle:--", "band:v-", "title:ve", "box:ve" } },
        { "slide hides its parents' graphics", [](Shown& s) { s.slide->SetHideParentsGraphics(true); },
            { "masterTitle:--", "logo:--", "layoutTitle:--", "band:--", "title:ve", "box:ve" } },
        { "hidden master object", [](Shown& s) { DynamicCast<KelmoGraphicObjectBase>(s.logo)->SetHidden_(true); },
            { "masterTitle:--", "logo:--", "layoutTitle:--", "band:v-", "title:ve", "box:ve" } },
        { "hidden own object", [](Shown& s) { DynamicCast<KelmoGraphicObjectBase>(s.box)->SetHidden_(true); },
            { "masterTitle:--", "logo:v-", "layoutTitle:--", "band:v-", "title:ve", "box:-e" } },
        { "background object of the slide",
            [](Shown& s) { DynamicCast<KelmoGraphicObjectBase>(s.box)->m_bBackground_ = true; },
            { "masterTitle:--", "logo:v-", "layoutTitle:--", "band:v-", "title:ve" } },
        { "slide under the master itself", [](Shown& s) { s.slide->SetParentSlide(s.deck.master); },
            { "masterTitle:--", "logo:v-", "title:ve", "box:ve" } },
        { "slide without parent", [](Shown& s) { s.slide->SetParentSlide(nullptr); }, { "title:ve", "box:ve" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        c.setup(shown);
        // Some setups write a field directly, such as m_bBackground_, and no setter can then drop
        // the resolved list. It is dropped by hand so that each case is resolved afresh.
        shown.slide->InvalidateResolvedGraphics_();
        EXPECT_EQ(shown.Listed(), c.listed);
        EXPECT_EQ(PresentationHelper::CountGraphicsOnSlide(*shown.slide), c.listed.size());
        // The index equal to the count is the first one past the end, and 0xFFFFFFFF is the
        // largest possible. Both must give null.
        EXPECT_EQ(shown.slide->GetObjectAtIndex(static_cast<uint32_t>(c.listed.size())), nullptr);
        EXPECT_EQ(shown.slide->GetObjectAtIndex(0xFFFFFFFFu), nullptr);
    }
}

TEST(PresentationShown, ResolvedListFollowsEdits)
{
    Shown shown;
    // Asking for the count here resolves the list before the edits. The later counts 7, 6, 7 and 8
    // then prove that each edit refreshes it, whichever of the three pages was changed.
    EXPECT_EQ(shown.slide->GetObjectCount(), 6u);
    KelmoObjectBase* added = shown.slide->NewEllipse(0, 0, 1, 1);
    ASSERT_EQ(shown.slide->GetObjectCount(), 7u);
    // The slide's own objects come last and new ones are appended, so the seventh entry, index 6,
    // is the new ellipse.
    EXPECT_EQ(shown.slide->GetObjectAtIndex(6)->GetGraphic(), added);
    shown.slide->DeleteObject(shown.box);
    EXPECT_EQ(shown.slide->GetObjectCount(), 6u);
    shown.deck.layout->NewLine(0, 0, 1, 1);
    EXPECT_EQ(shown.slide->GetObjectCount(), 7u) << "a layout edit reaches its slides";
    shown.deck.master->NewLine(0, 0, 1, 1);
    EXPECT_EQ(shown.slide->GetObjectCount(), 8u) << "so does a master edit";
    // The caller's wrapper is its own.
    RefPtr<PresentationGraphicWrapper> wrapper = shown.slide->GetObjectAtIndex(1);
    wrapper->SetVisible(false);
    EXPECT_TRUE(shown.slide->GetObjectAtIndex(1)->IsVisible());
}

TEST(PresentationShown, PPTXSlideIsAttachedToItsLayoutOnFirstDisplay)
{
    Shown shown;
    // The slide starts directly under the master, so the layout's objects can appear in the list
    // just if the PPTX side is asked for the layout and the slide is moved under it.
    shown.slide->SetParentSlide(shown.deck.master);
    shown.deck.BackSlides(false);
    shown.deck.pptx->layoutForSlide = shown.deck.layout;
    EXPECT_EQ(shown.Listed(),
        (std::vector<std::string> { "masterTitle:--", "logo:v-", "layoutTitle:--", "band:v-", "title:ve", "box:ve" }));
    EXPECT_EQ(shown.slide->GetParentSlide(), shown.deck.layout);
    // Listed() asks for the count and then for six objects, but the layout is looked up once:
    // after the first time the slide has its layout as parent.
    EXPECT_EQ(shown.deck.log.Names(), (std::vector<std::string> { "PPTX.GetLayoutSlideForSlide" }));
}

TEST(PresentationShown, StandardLayouts)
{
    // Each case lists the layout types already on the master and the type expected to be
    // requested, or -1 for none. With 19, 10 and 0 present, 22 is missing and is asked for. With
    // none present the answer is 19 alone, so one call requests one layout even if several are
    // missing. Without a PPTX package nothing is requested.
    struct Case {
        std::vector<int32_t> present;
        bool pptx;
        int asked;
    } cases[] = { { { 19, 10, 0 }, true, 22 }, { {}, true, 19 }, { { 19, 10, 22, 0 }, true, -1 }, { { 10 }, false, -1 },
        { { 0, 22, 10 }, true, 19 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Deck deck;
        // The deck's own layout is removed first, so that the master holds exactly the types of
        // the case.
        deck.master->RemoveLayout(deck.layout);
        for (int32_t type : c.present)
            deck.master->CreateLayoutSlide()->SetSlideType(type);
        if (c.pptx)
            deck.document->m_pPPTXDocument = deck.log.Make("package");
        EXPECT_EQ(PresentationHelper::CheckExistingStandardLayouts(*deck.master, *deck.document), c.asked);
        if (c.asked >= 0) {
            ASSERT_EQ(deck.log.Names(), (std::vector<std::string> { "PPTX.CreateStandardLayout" }));
            EXPECT_EQ(deck.log.calls[0].args, std::to_string(c.asked));
        } else {
            EXPECT_TRUE(deck.log.calls.empty());
        }
    }
}

// The page kind is found from the object's place in the tree. The grouped ellipse shows that the
// search climbs through groups up to the page.
TEST(PresentationWrapper, PageKindsAndPlaceholderPrompts)
{
    Shown shown;
    // A shape inside a group on the layout.
    KelmoObjectGroup* group = shown.deck.layout->NewGroup();
    KelmoObjectBase* grouped = group->NewEllipse(0, 0, 1, 1);
    struct Case {
        const char* name;
        KelmoObjectBase* object;
        bool master, layout, slide;
    } cases[] = {
        { "grouped on the layout", grouped, false, true, false },
        { "master logo", shown.logo, true, false, false },
        { "layout band", shown.band, false, true, false },
        { "slide box", shown.box, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PresentationGraphicWrapper> w = PresentationGraphicWrapper::Create(c.object, false, true);
        EXPECT_EQ(w->IsFromMaster(), c.master);
        EXPECT_EQ(w->IsFromLayout(), c.layout);
        EXPECT_EQ(w->IsFromSlide(), c.slide);
    }
    Ref<PresentationGraphicWrapper> free = PresentationGraphicWrapper::Create(nullptr, true, true);
    EXPECT_FALSE(free->IsFromMaster() || free->IsFromLayout() || free->IsFromSlide() || free->IsPlaceholder());
    EXPECT_EQ(free->GetPlaceholderDocument(), nullptr) << "a wrapper without a drawing object";

    // The slide's title inherits the layout's.
    auto* title = DynamicCast<KelmoGraphicObjectBase>(shown.title);
    auto* layoutTitle = DynamicCast<KelmoGraphicObjectBase>(shown.layoutTitle);
    // The link to the layout's title is what the wrapper follows for the prompt and the customised
    // flag. The prompt text is put on the layout's title, not on the slide's own.
    title->SetPlaceholderParent_(layoutTitle);
    layoutTitle->GetEmbeddedText(true)->SetEmbeddedDocument_(
        PresentationHelper::CreateNotesDocument(u"Click to add your heading").get());
    Ref<PresentationGraphicWrapper> w = PresentationGraphicWrapper::Create(title, true, true);
    EXPECT_TRUE(w->IsPlaceholder());
    EXPECT_FALSE(w->IsPlaceholderCustomised());
    // The prompt is held in a counted pointer while the raw document pointer taken from it is in
    // use. When prompt is assigned again further down, document has to be fetched again too.
    RefPtr<KelmoDocumentObject> prompt = w->GetPlaceholderDocument();
    ASSERT_TRUE(prompt);
    auto* document = DynamicCast<EmbeddedDocument>(prompt->GetEmbeddedDocument());
    ASSERT_TRUE(document);
    EXPECT_TRUE(Utf8(PresentationHelper::GetNotesDocumentText(*document).get()).find("Click") == std::string::npos)
        << "emptied";
    // Even the emptied prompt keeps a section, a paragraph and a run, because the run's character
    // style carries the prompt colour.
    auto* section = DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0));
    ASSERT_TRUE(section);
    auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(0));
    ASSERT_TRUE(paragraph);
    auto* run = DynamicCast<TextRun>(paragraph->GetObject(0));
    ASSERT_TRUE(run && run->GetCharacterStyle());
    EXPECT_EQ(run->GetCharacterStyle()->GetTextColor_(), PresentationGraphicWrapper::kPromptColor);

    // The flag is set on the layout's title after the wrapper was made, and the same wrapper sees
    // it, so it is read through the parent at each call. A customised placeholder keeps its text
    // in the prompt.
    layoutTitle->SetPlaceholderCustomised_(true);
    EXPECT_TRUE(w->IsPlaceholderCustomised());
    prompt = w->GetPlaceholderDocument();
    ASSERT_TRUE(prompt);
    document = DynamicCast<EmbeddedDocument>(prompt->GetEmbeddedDocument());
    ASSERT_TRUE(document);
    EXPECT_EQ(Utf8(PresentationHelper::GetNotesDocumentText(*document).get()).find("Click to add your heading"), 0u);
    EXPECT_NE(document, layoutTitle->GetEmbeddedText(false)->GetEmbeddedDocument()) << "a copy";
    // Not a placeholder: never customised.
    EXPECT_FALSE(PresentationGraphicWrapper::Create(shown.box, true, true)->IsPlaceholderCustomised());
}

// The chain is 10,001 groups deep, so a copy that called itself for each level would need as many
// stack frames.
TEST(PresentationHostile, DeepGroupsCopyWithoutRecursion)
{
    Deck deck(1);
    Slide* source = deck.document->FindSlideByIndex(0);
    KelmoObjectGroup* group = source->NewGroup();
    for (int i = 0; i < 10000; ++i)
        group = group->NewGroup();
    group->NewEllipse(0, 0, 1, 1);
    source->NewEllipse(2, 2, 3, 3);
    Ref<Slide> target = Slide::Create(deck.document.get());
    target->m_pPPTXSlideBase = deck.log.Make("part");
    uint32_t notMirrored = source->Copy(*target);
    // The 10,001 groups and the ellipse inside the innermost make 10,002 objects that are not
    // written to the part. The second ellipse, directly on the slide, is the one shape that is, as
    // the single AddEllipse call shows.
    EXPECT_EQ(notMirrored, 10002u) << "every group and the nested ellipse stay in the model";
    EXPECT_EQ(target->GetObjects()->GetSubObjectCount(), 2u);
    EXPECT_EQ(deck.log.Names(),
        (std::vector<std::string> { "PPTX.SetSlideHideParentsGraphics", "PPTX.AddEllipse", "PPTX.SetSlideHidden" }));
    KelmoObjectBase* deepest = target->GetObjects()->GetObjectAtIndex(0);
    // It takes 10,001 steps to get from the outermost group to the ellipse, hence the bound that
    // includes 10,000. The null check ends the walk early if the copy is shallower.
    for (int i = 0; i <= 10000 && deepest; ++i)
        deepest = DynamicCast<KelmoObjectGroup>(deepest)->GetObjectAtIndex(0);
    EXPECT_TRUE(DynamicCast<KelmoComplexShape>(deepest)) << "the nesting is kept";
    // Releasing the deep trees is the group code's; keep them short-lived.
    target->GetObjects()->DeleteObject(target->GetObjects()->GetObjectAtIndex(0));
    source->GetObjects()->DeleteObject(source->GetObjects()->GetObjectAtIndex(0));
}

TEST(PresentationHostile, CopyKeepsEveryKindAndItsNesting)
{
    Deck deck(1);
    Slide* source = deck.document->FindSlideByIndex(0);
    source->NewRectangle(0, 0, 1, 1);
    KelmoObjectGroup* group = source->NewGroup();
    group->NewRectangle(KSTR("rect"), 1, 1, 2, 2);
    Ref<KelmoDocumentObject> holder = KelmoDocumentObject::Create(source->GetObjects());
    source->GetObjects()->AddObject(holder);
    Ref<Slide> target = Slide::Create(deck.document.get());
    // The count covers objects that a backing did not receive. This target has no part, so the
    // result is 0 even though the slide holds a group.
    EXPECT_EQ(source->Copy(*target), 0u) << "no backing: nothing to report";
    ASSERT_EQ(target->GetObjects()->GetSubObjectCount(), 3u);
    EXPECT_TRUE(DynamicCast<DorvelRectangle>(target->GetObjects()->GetObjectAtIndex(0)));
    auto* copiedGroup = DynamicCast<KelmoObjectGroup>(target->GetObjects()->GetObjectAtIndex(1));
    ASSERT_TRUE(copiedGroup);
    ASSERT_EQ(copiedGroup->GetSubObjectCount(), 1u) << "the group is not left empty";
    EXPECT_EQ(copiedGroup->GetObjectAtIndex(0)->GetPositionX_(), 1.0);
    EXPECT_TRUE(DynamicCast<KelmoDocumentObject>(target->GetObjects()->GetObjectAtIndex(2)));
}

} // namespace
} // namespace kelmo::presentationtest

namespace kelmo::presentationtest {
namespace {

// Pages refer to their parents by pointer, so removing a parent must move its slides elsewhere.
// Slides of a removed layout go to its master, and slides on another layout stay where they are.
TEST(PresentationHostile, RemovedPagesLeaveNoSlidePointingAtThem)
{
    Deck deck(2);
    LayoutSlide* other = deck.master->CreateLayoutSlide();
    deck.document->FindSlideByIndex(1)->SetParentSlide(other);
    deck.master->RemoveLayout(deck.layout);
    EXPECT_EQ(deck.document->FindSlideByIndex(0)->GetParentSlide(), deck.master);
    EXPECT_EQ(deck.document->FindSlideByIndex(1)->GetParentSlide(), other);
    EXPECT_EQ(deck.document->FindSlideByIndex(0)->GetObjectCount(), 0u);

    MasterSlide* master = deck.master;
    // By now one slide sits directly under the master and the other under one of its layouts. Both
    // must lose their parent, since the layout goes together with its master.
    deck.document->DeleteMasterSlide(master);
    // Parent, background and object count are all read, because the last two are resolved through
    // the parent and would follow a stale pointer to a removed page.
    for (const Ref<Slide>& slide : deck.document->GetSlides()) {
        EXPECT_EQ(slide->GetParentSlide(), nullptr);
        EXPECT_EQ(slide->GetBackground(), nullptr);
        EXPECT_EQ(slide->GetObjectCount(), 0u);
    }
}

} // namespace
} // namespace kelmo::presentationtest
