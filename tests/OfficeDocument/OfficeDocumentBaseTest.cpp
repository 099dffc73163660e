// The document base: dirty and clean with the time of the last change, the
// internal-calls flag, the GUID, theme fonts over the office defaults, the
// modifier's link and format type, and undo grouping seen from the document.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/OfficeDefaults.h"
#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Bundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Exercises the document base through a bare subclass, a modifier that answers a chosen format
// number, and undo actions that write each call into a log. The tests build their own documents,
// so flags, counts and dates start fresh; the engine-wide office defaults are shared, and tests
// that change them run under a fixture that drops them afterwards. The undo tests follow one path:
// open a scope, register actions, stop with a name, then read the tether flags and the log left by
// Undo and Redo.
class BaseTestDocument final : public OfficeDocument {
public:
    // adoptRef takes over the count the new object is born with, so the returned Ref is its sole
    // owner and dropping it destroys the document. The modifier test depends on that.
    static Ref<BaseTestDocument> Create() { return adoptRef(new BaseTestDocument); }
};

// Stands in for a file format's modifier: the document passes GetFormatType on to it, so a test
// picks a number and expects the same number back from the document.
class FormatModifier final : public OfficeDocumentModifier {
public:
    static Ref<FormatModifier> Create(int32_t format) { return adoptRef(new FormatModifier(format)); }
    int32_t GetFormatType() const override { return m_format; }

private:
    explicit FormatModifier(int32_t format) : m_format(format) { }
    int32_t m_format;
};

// Logs its undo and redo with the cookie it was handed.
class StepAction final : public UndoAction {
public:
    // A null description is passed on as null instead of going through String::Create. Otherwise
    // the temporary String lives until the return statement ends, which covers the whole
    // constructor call, and the base has to take its own hold on it in that time.
    static Ref<StepAction> Create(std::vector<std::string>* log, const char16_t* description)
    {
        return adoptRef(new StepAction(log, description ? String::Create(description).get() : nullptr));
    }
    // The description is read when the undo runs, not when the action is made, so a name given
    // later by StopUndoTethering shows up in the log. An action without a description must not get
    // here, since the pointer is used unchecked.
    bool ApplyUndo(UndoCookie* cookie) override
    {
        m_log->push_back("undo " + GetDescription()->UTF8());
        m_cookie = cookie;
        return true;
    }
    // Mirrors ApplyUndo with another prefix, so one log shows both the direction and the order of
    // the calls. Returning true reports the step as done.
    bool ApplyRedo(UndoCookie* cookie) override
    {
        m_log->push_back("redo " + GetDescription()->UTF8());
        m_cookie = cookie;
        return true;
    }
    // Cookie of the latest call, overwritten by each undo or redo. It is a plain pointer without a
    // reference, meant for comparing with a cookie the test still holds.
    UndoCookie* m_cookie = nullptr;

private:
    StepAction(std::vector<std::string>* log, const String* description) : UndoAction(description), m_log(log) { }
    // The vector belongs to the test body. Only ApplyUndo and ApplyRedo write through this
    // pointer, so no action may be applied once the test's log is gone.
    std::vector<std::string>* m_log;
};

// Restores the engine-wide defaults whatever a test did to them.
class OfficeDefaultsReset : public ::testing::Test {
protected:
    // GoogleTest runs TearDown after a fatal assertion too, so a test that stops halfway still
    // leaves no changed defaults for the next one.
    void TearDown() override { OfficeDefaults::CleanupOfficeDefaults(); }
};

TEST(OfficeDocumentBase, NewDocumentState)
{
    Ref<BaseTestDocument> document = BaseTestDocument::Create();
    EXPECT_FALSE(document->IsDirty());
    EXPECT_EQ(document->GetLastChange(), nullptr);
    EXPECT_FALSE(document->InternalCallsAllowed());
    EXPECT_TRUE(document->GetUndoEnabled());
    EXPECT_EQ(document->GetUndoManager()->GetMaxUndoCount(), 100u);
    EXPECT_EQ(document->GetOfficeDocumentModifier(), nullptr);
    // With no modifier set there is nobody to ask for the format, and -1 is the answer for that.
    EXPECT_EQ(document->GetFormatType(), -1);
    EXPECT_EQ(document->GetAppVersion(), 0);
    EXPECT_EQ(document->GetDefaultTabStop_(), 0.5);
    EXPECT_FALSE(document->GetUID().IsNull());
    // Every document is its own instance.
    Ref<BaseTestDocument> other = BaseTestDocument::Create();
    // Match compares the two GUIDs by value, so this fails if documents were given one common or
    // constant identifier.
    EXPECT_FALSE(document->GetUID().Match(other->GetUID()));

    document->SetAppVersion_(16.0);
    document->SetDefaultTabStop_(0.75);
    EXPECT_EQ(document->GetAppVersion(), 16.0);
    EXPECT_EQ(document->GetDefaultTabStop_(), 0.75);
}

TEST(OfficeDocumentBase, DirtyCleanAndLastChange)
{
    Ref<BaseTestDocument> document = BaseTestDocument::Create();
    // Taken before SetDirty, so the recorded time can be checked against a lower bound without
    // knowing the exact moment.
    const double before = Date::Now()->SecondsSince1970();
    document->SetDirty();
    EXPECT_TRUE(document->IsDirty());
    ASSERT_NE(document->GetLastChange(), nullptr);
    // Holding the first Date keeps its memory in use. Without this reference the next SetDirty
    // could free it and the new Date could land at the same address, which would defeat the
    // pointer comparison below.
    Ref<Date> first(*document->GetLastChange());
    EXPECT_GE(first->SecondsSince1970(), before);

    // Each SetDirty renews the time, never going back.
    document->SetDirty();
    ASSERT_NE(document->GetLastChange(), nullptr);
    // A different object is expected: SetDirty replaces the Date and does not alter the one
    // callers may still hold.
    EXPECT_NE(document->GetLastChange(), first.get());
    // Equal times are allowed, because two calls in quick succession can read the same clock
    // value.
    EXPECT_GE(document->GetLastChange()->Compare(*first), 0);

    // A save keeps the time of the last change, a fresh read forgets it.
    Ref<Date> second(*document->GetLastChange());
    // The argument chooses what happens to the time: false clears only the dirty flag, true also
    // drops the Date. The pointer check that follows shows that the very same object is kept.
    document->SetClean(false);
    EXPECT_FALSE(document->IsDirty());
    EXPECT_EQ(document->GetLastChange(), second.get());
    // Made dirty again first, so that SetClean(true) has both a flag and a time to clear.
    document->SetDirty();
    document->SetClean(true);
    EXPECT_FALSE(document->IsDirty());
    EXPECT_EQ(document->GetLastChange(), nullptr);
    // Clean twice is still clean, with no time.
    document->SetClean(false);
    EXPECT_EQ(document->GetLastChange(), nullptr);
}

TEST(OfficeDocumentBase, InternalCallsFlagAnswersThePreviousValue)
{
    Ref<BaseTestDocument> document = BaseTestDocument::Create();
    // The setter returns the value it replaced, so a caller can save the old state and restore it
    // in a single pair of calls.
    EXPECT_FALSE(document->SetInternalCallsAllowed(true));
    EXPECT_TRUE(document->InternalCallsAllowed());
    // A nested public operation restores what it found.
    const bool outer = document->SetInternalCallsAllowed(true);
    // The flag was already true, so outer is true and writing it back leaves the calls allowed. An
    // inner operation that ended with a plain false would take the permission away from the
    // operation around it.
    document->SetInternalCallsAllowed(outer);
    EXPECT_TRUE(document->InternalCallsAllowed());
    EXPECT_TRUE(document->SetInternalCallsAllowed(false));
    EXPECT_FALSE(document->InternalCallsAllowed());
}

TEST(OfficeDocumentBase, ModifierKnowsItsDocumentAndGivesTheFormat)
{
    Ref<BaseTestDocument> document = BaseTestDocument::Create();
    Ref<FormatModifier> xlsx = FormatModifier::Create(7);
    // Setting the modifier links both ways: the document asks it for the format, and the modifier
    // gets a pointer back to the document.
    document->SetOfficeDocumentModifier(xlsx.get());
    EXPECT_EQ(xlsx->GetOfficeDocument(), document.get());
    EXPECT_EQ(document->GetFormatType(), 7);

    // A replaced modifier forgets the document; so does one that outlives it.
    Ref<FormatModifier> xls = FormatModifier::Create(6);
    // The test still holds the first modifier, so its link can be read after the replacement. The
    // document has to clear that link before it takes the new modifier's answers, here 6 in place
    // of 7.
    document->SetOfficeDocumentModifier(xls.get());
    EXPECT_EQ(xlsx->GetOfficeDocument(), nullptr);
    EXPECT_EQ(document->GetFormatType(), 6);
    // Assigning a new document drops the last reference to the old one. Its destruction must clear
    // the link in xls, which lives on and would otherwise point at freed memory.
    document = BaseTestDocument::Create();
    EXPECT_EQ(xls->GetOfficeDocument(), nullptr);

    // The base modifier answers -1 and ignores track changes.
    Ref<FormatModifier> base = FormatModifier::Create(-1);
    // Called before the modifier is given a document, so the call has to work without one.
    base->EnableTrackChanges(true);
    document->SetOfficeDocumentModifier(base.get());
    EXPECT_EQ(document->GetFormatType(), -1);
    // Null detaches the modifier, and its link is cleared just as in a replacement.
    document->SetOfficeDocumentModifier(nullptr);
    EXPECT_EQ(base->GetOfficeDocument(), nullptr);
}

TEST(OfficeDocumentBase, WordProcessingFormatFollowsItsBacking)
{
    Ref<DocumentBase> document = DocumentBase::Create();
    // No modifier is set, yet the answer is 1 and not the -1 of the plain base: this document type
    // works out its format itself.
    EXPECT_EQ(document->GetFormatType(), 1) << "DOCX or new";
    document->m_pDOCDocument = DOCDocument::Create();
    EXPECT_EQ(document->GetFormatType(), 0);
    // The number 7 differs from both 0 and 1, so an answer taken from the modifier would show at
    // once.
    document->SetOfficeDocumentModifier(FormatModifier::Create(7).get());
    EXPECT_EQ(document->GetFormatType(), 0) << "the backing decides, not the modifier";
}

TEST_F(OfficeDefaultsReset, ThemeFontsFallBackToTheOfficeDefaults)
{
    Ref<BaseTestDocument> document = BaseTestDocument::Create();
    // Asserted, because the next lines call through the pointer and a null would end the whole
    // test run.
    ASSERT_NE(document->GetThemeBodyFontName(), nullptr);
    EXPECT_TRUE(document->GetThemeBodyFontName()->Equals(u"Helvetica"));
    EXPECT_TRUE(document->GetThemeHeadingFontName()->Equals(u"Helvetica"));
    EXPECT_TRUE(document->GetThemeBodyFontNameForParent_(nullptr)->Equals(u"Helvetica"));

    Ref<String> body = String::Create(u"Calibri");
    Ref<String> heading = String::Create(u"Calibri Light");
    document->SetThemeBodyFontName_(body.get());
    document->SetThemeHeadingFontName_(heading.get());
    // Pointers are compared, not text: the document keeps the String it was given and makes no
    // copy.
    EXPECT_EQ(document->GetThemeBodyFontName(), body.get());
    EXPECT_EQ(document->GetThemeHeadingFontName(), heading.get());
    document->SetThemeBodyFontName_(body.get());
    // One count belongs to the test and one to the document. A setter that retained the name again
    // without releasing it would leave 3.
    EXPECT_EQ(body->RefCount(), 2u) << "setting the name held changes nothing";

    // Copy shares the names.
    Ref<BaseTestDocument> copy = BaseTestDocument::Create();
    // The copy runs from the object to the argument, so here the new document receives the names.
    document->Copy(*copy);
    EXPECT_EQ(copy->GetThemeBodyFontName(), body.get());
    EXPECT_EQ(copy->GetThemeHeadingFontName(), heading.get());

    // Without a default font name a document without theme fonts has none.
    Ref<BaseTestDocument> bare = BaseTestDocument::Create();
    // The document above was made while the default name still existed and yet answers null below,
    // so the fallback is looked up at each call and not stored at creation.
    OfficeDefaults::GetOfficeDefaults()->SetFontName(nullptr);
    EXPECT_EQ(bare->GetThemeBodyFontName(), nullptr);
    EXPECT_EQ(bare->GetThemeHeadingFontName(), nullptr);
    EXPECT_EQ(bare->CreateParagraphStyle_(nullptr), nullptr);
}

TEST_F(OfficeDefaultsReset, ValuesAndRemakeAfterCleanUp)
{
    // A plain pointer into the shared instance. It stays usable only while something holds the
    // object, which is why a reference is taken before the clean-up further down.
    OfficeDefaults* defaults = OfficeDefaults::GetOfficeDefaults();
    EXPECT_EQ(OfficeDefaults::GetOfficeDefaults(), defaults);
    EXPECT_EQ(OfficeDefaults::get_pOfficeDefaults(), defaults);
    EXPECT_EQ(defaults->GetFontSize(), 11);
    ASSERT_NE(defaults->GetFontName(), nullptr);
    EXPECT_TRUE(defaults->GetFontName()->Equals(u"Helvetica"));
    EXPECT_FALSE(defaults->GetBold());
    EXPECT_FALSE(defaults->GetItalic());
    EXPECT_FALSE(defaults->GetUnderline());
    EXPECT_FALSE(defaults->GetStrikethrough());
    EXPECT_EQ(defaults->GetHighlightColor(), 0xFFFFFF00u);
    EXPECT_EQ(defaults->GetTextColor(), 0x000000FFu);
    EXPECT_EQ(defaults->GetParagraphLeftMargin(), 0);
    EXPECT_EQ(defaults->GetParagraphTopMargin(), 0);
    EXPECT_EQ(defaults->GetParagraphRightMargin(), 0);
    // The quotient 10/72, about 0.1389, has no exact binary form, so it is compared with a
    // tolerance of a few units in the last place.
    EXPECT_DOUBLE_EQ(defaults->GetParagraphBottomMargin(), 10.0 / 72.0);
    EXPECT_FALSE(defaults->GetParagraphTopMarginIsPercentage());
    EXPECT_FALSE(defaults->GetParagraphBottomMarginIsPercentage());
    EXPECT_EQ(defaults->GetParagraphLineSpacing(), 1);
    EXPECT_EQ(defaults->GetParagraphLineSpacingType(), 0);
    EXPECT_EQ(defaults->GetParagraphLineSpacingReduction(), 0);

    defaults->SetFontSize(14, true);
    defaults->SetBold(true);
    Ref<String> name = String::Create(u"Arial");
    defaults->SetFontName(name.get());
    // The same String comes back, so the defaults share the name and do not copy it.
    EXPECT_EQ(defaults->GetFontName().get(), name.get());
    EXPECT_EQ(OfficeDefaults::GetOfficeDefaults()->GetFontSize(), 14);

    // Clean-up drops what was set; the next use makes the defaults again.
    Ref<OfficeDefaults> held(*defaults);
    OfficeDefaults::CleanupOfficeDefaults();
    // This accessor only reads the stored pointer, while GetOfficeDefaults makes an instance if
    // there is none. The order matters: calling the other one first would hide the null.
    EXPECT_EQ(OfficeDefaults::get_pOfficeDefaults(), nullptr);
    OfficeDefaults* fresh = OfficeDefaults::GetOfficeDefaults();
    EXPECT_NE(fresh, held.get());
    EXPECT_EQ(fresh->GetFontSize(), 11);
    EXPECT_FALSE(fresh->GetBold());
    EXPECT_TRUE(fresh->GetFontName()->Equals(u"Helvetica"));

    // An instance put in by hand is used as it is, with its changed values, until the fixture's
    // clean-up drops it.
    OfficeDefaults::set_pOfficeDefaults(held.get());
    EXPECT_EQ(OfficeDefaults::GetOfficeDefaults(), held.get());
}

TEST_F(OfficeDefaultsReset, PresentationAnswersTheSlidesThemeFont)
{
    Ref<PresentationDocument> presentation = PresentationDocument::Create();
    Ref<Slide> slide = Slide::Create(presentation.get());
    Ref<MasterSlide> master = MasterSlide::Create(presentation.get());
    // The lookup for a slide goes through its parent: first the master's theme font, then the
    // presentation's.
    slide->SetParentSlide(master.get());
    // Body and heading now have different names in the presentation, so an answer taken from the
    // wrong one of the two would be noticed.
    presentation->SetThemeHeadingFontName_(String::Create(u"Helvetica").get());
    EXPECT_TRUE(presentation->GetThemeBodyFontNameForParent_(slide.get())->Equals(u"Calibri"))
        << "a new presentation's theme font";
    // The master has no heading name yet, so the presentation's own is the answer.
    EXPECT_TRUE(presentation->GetThemeHeadingFontNameForParent_(slide.get())->Equals(u"Helvetica"));

    master->SetThemeBodyFontName_(String::Create(u"").get());
    EXPECT_TRUE(presentation->GetThemeBodyFontNameForParent_(slide.get())->Equals(u"Calibri"))
        << "an empty name of the slide's master is no name";
    master->SetThemeBodyFontName_(String::Create(u"Georgia").get());
    // Georgia and Impact differ from each other and from the presentation's names, which proves
    // both the level and the kind of font that was chosen.
    master->SetThemeHeadingFontName_(String::Create(u"Impact").get());
    EXPECT_TRUE(presentation->GetThemeBodyFontNameForParent_(slide.get())->Equals(u"Georgia"));
    EXPECT_TRUE(presentation->GetThemeHeadingFontNameForParent_(slide.get())->Equals(u"Impact"));
    // Another part gets the document's.
    EXPECT_TRUE(presentation->GetThemeBodyFontNameForParent_(presentation.get())->Equals(u"Calibri"));

    // Slides mark their presentation dirty with the time of the change.
    slide->SetDirty();
    // The slide was created with this presentation, and SetDirty on the slide travels up to it.
    EXPECT_TRUE(presentation->IsDirty());
    EXPECT_NE(presentation->GetLastChange(), nullptr);
}

TEST(OfficeDocumentBase, ThreeActionsInOneScopeUndoAsOneGroup)
{
    Ref<BaseTestDocument> document = BaseTestDocument::Create();
    OfficeUndoManager* manager = document->GetUndoManager();
    std::vector<std::string> log;
    Ref<StepAction> single = StepAction::Create(&log, u"Typing");
    // Registered before any scope is open, so it must stay an undo step of its own beside the
    // group.
    document->RegisterUndoAction_(single.get());

    // The whole edit's name comes from the table the app reads.
    Ref<String> name = Bundle::LocalizedString(u"Set Row Text Style", u"Quv_Localizable");
    // From here until the matching stop, registered actions are chained to each other.
    document->StartUndoTethering();
    Ref<StepAction> first = StepAction::Create(&log, u"first");
    Ref<StepAction> second = StepAction::Create(&log, u"second");
    Ref<StepAction> third = StepAction::Create(&log, u"third");
    for (StepAction* action : { first.get(), second.get(), third.get() })
        document->RegisterUndoAction_(action);
    // Closes the chain and puts the name on the last action, replacing the description "third".
    // That is why the log below shows the localized name where "undo third" might be expected.
    document->StopUndoTethering(name.get());

    // The count is in steps as the user sees them, while the list length is in single actions: one
    // lone action and a group of three give 2 and 4.
    EXPECT_EQ(manager->GetUndoActionCount(), 2u);
    EXPECT_EQ(manager->GetUndoListLength(), 4u);
    // Neighbours must agree: an action tethered to the next is followed by one tethered to the
    // previous. The ends of a group have one flag each, and an action on its own has none.
    struct Flags {
        StepAction* action;
        bool previous, next;
    };
    for (const Flags& expected : { Flags { single.get(), false, false }, Flags { first.get(), false, true },
             Flags { second.get(), true, true }, Flags { third.get(), true, false } }) {
        SCOPED_TRACE(expected.action->GetDescription()->UTF8());
        EXPECT_EQ(expected.action->m_bTetheredToPrev, expected.previous);
        EXPECT_EQ(expected.action->m_bTetheredToNext, expected.next);
    }
    // The group is named by its last action.
    EXPECT_TRUE(manager->GetUndoActionAt(manager->GetUndoListLength() - 1)->GetDescription()->Equals(*name));
    EXPECT_TRUE(first->GetDescription()->Equals(u"first"));

    Ref<UndoCookie> cookie = UndoCookie::Create();
    ASSERT_TRUE(manager->Undo(cookie.get()));
    // A group is undone from its newest action to its oldest, since later changes may build on
    // earlier ones.
    EXPECT_EQ(log, (std::vector<std::string> { "undo Set Row Text Style", "undo second", "undo first" }));
    for (StepAction* action : { first.get(), second.get(), third.get() })
        EXPECT_EQ(action->m_cookie, cookie.get()) << "one cookie for the whole group";
    EXPECT_EQ(manager->GetUndoActionCount(), 1u);
    EXPECT_TRUE(manager->CanRedo());

    log.clear();
    // Redo takes the group in the order it was recorded. Null is accepted in place of a cookie.
    ASSERT_TRUE(manager->Redo(nullptr));
    EXPECT_EQ(log, (std::vector<std::string> { "redo first", "redo second", "redo Set Row Text Style" }));
    log.clear();
    // The first call takes back the whole group and the second takes back "Typing", which empties
    // the undo side.
    ASSERT_TRUE(manager->Undo(nullptr));
    ASSERT_TRUE(manager->Undo(nullptr));
    EXPECT_EQ(log.back(), "undo Typing");
    EXPECT_FALSE(manager->CanUndo());
}

TEST(OfficeDocumentBase, NestedScopesEndAtTheOutermostStop)
{
    Ref<BaseTestDocument> document = BaseTestDocument::Create();
    OfficeUndoManager* manager = document->GetUndoManager();
    std::vector<std::string> log;
    document->StartUndoTethering();
    Ref<StepAction> a = StepAction::Create(&log, u"a");
    document->RegisterUndoAction_(a.get());
    // A second start inside the open scope only deepens the nesting. The actions a, b and c still
    // form one chain.
    document->StartUndoTethering();
    Ref<StepAction> b = StepAction::Create(&log, u"b");
    document->RegisterUndoAction_(b.get());
    document->StopUndoTethering(KSTR("inner"));
    // The inner stop neither ends the group nor names it.
    EXPECT_TRUE(b->m_bTetheredToNext);
    // The name given to the inner stop is discarded, so b keeps its own description.
    EXPECT_TRUE(b->GetDescription()->Equals(u"b"));
    Ref<StepAction> c = StepAction::Create(&log, u"c");
    document->RegisterUndoAction_(c.get());
    EXPECT_TRUE(c->m_bTetheredToPrev);
    // The outermost stop ends the chain: c had been left open towards a next action, and that flag
    // is cleared now that none will follow.
    document->StopUndoTethering(KSTR("outer"));
    EXPECT_FALSE(c->m_bTetheredToNext);
    EXPECT_TRUE(c->GetDescription()->Equals(u"outer"));
    EXPECT_EQ(manager->GetUndoActionCount(), 1u);
    ASSERT_TRUE(manager->Undo(nullptr));
    EXPECT_EQ(log, (std::vector<std::string> { "undo outer", "undo b", "undo a" }));

    // A stop without a scope does nothing; a scope of one action is a
    // group of one, untethered.
    document->StopUndoTethering(KSTR("stray"));
    // The count must stay at zero. If a stray stop took it lower, the next start would no longer
    // open a scope properly.
    EXPECT_EQ(manager->GetTetherCount(), 0u);
    document->StartUndoTethering();
    Ref<StepAction> alone = StepAction::Create(&log, u"alone");
    document->RegisterUndoAction_(alone.get());
    // Without a name the last action keeps the description it came with.
    document->StopUndoTethering(nullptr);
    EXPECT_FALSE(alone->m_bTetheredToPrev);
    EXPECT_FALSE(alone->m_bTetheredToNext);
    EXPECT_TRUE(alone->GetDescription()->Equals(u"alone"));
}

TEST(OfficeDocumentBase, ActionsDroppedWhileRecordingIsOff)
{
    Ref<BaseTestDocument> document = BaseTestDocument::Create();
    // Switched off at the manager, and the document's GetUndoEnabled reflects it, so the two share
    // one state.
    document->GetUndoManager()->SetEnabled(false);
    EXPECT_FALSE(document->GetUndoEnabled());
    std::vector<std::string> log;
    Ref<StepAction> action = StepAction::Create(&log, nullptr);
    document->RegisterUndoAction_(action.get());
    // A dropped action is never linked to the manager, so it holds no pointer to a manager that
    // does not know it.
    EXPECT_EQ(action->m_pUndoManager, nullptr);
    EXPECT_EQ(action->GetDescription(), nullptr) << "no description and none of the base's own";
    EXPECT_EQ(document->GetUndoManager()->GetUndoListLength(), 0u);
}

} // namespace
} // namespace kelmo
