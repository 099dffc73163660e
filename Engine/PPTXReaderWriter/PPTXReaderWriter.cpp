/*
 * Turns an opened PowerPoint package into the engine's presentation model, and later rereads or
 * lets go of pieces of it. A whole read goes from the masters and their layouts to the slides and
 * their notes pages, because a page's placeholders are tied to the objects of parent pages read
 * before it. Page reads share ReadPage, which links the model page to its part and then reads
 * flags, background, shapes and, for slides, transition and animations. A PPTXPageReadState lives
 * for one call and carries the set-up helpers and the pages known so far; code that reads a single
 * page registers its parent pages there first. The remaining functions are stateless conversions
 * of attribute strings: slide size, layout type and text fields.
 */
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"

#include "Engine/Base/Helpers/MobileHelperArrays.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTX/PPTXNames.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTX/PPTXPresentationMirror.h"
#include "Engine/PPTX/PPTXProtocolInfo.h"
#include "Engine/PPTXReaderWriter/PPTXSetupShapeHelper.h"
#include "Engine/PPTXReaderWriter/PPTXTimingReader.h"
#include "Engine/PPTXReaderWriter/PPTXTransitionReader.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationBaseHelper.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string>

namespace kelmo {

namespace {

using Ns = DrawingMLScope::Ns;
using PlaceholderPart = OpenXMLReaderWriter::PlaceholderPart;

void SetReadCode(ErrorOb* error, int32_t code)
{
    // The error object is optional; without one the code is dropped and the caller just gets a
    // null result.
    if (error)
        error->SetErrorCode(code);
}

// Parents are followed at most this far (slide, layout, master): a cycle of
// parts cannot loop.
constexpr uint32_t kMaxPageParentDepth = 4;

// One read of a package: a set-up helper per part, made once and chained to
// its parent part's, and the model page made for each part.
class PPTXPageReadState {
public:
    PPTXPageReadState(PPTXDocument& package, PresentationDocument& presentation)
        : m_package(package),
          m_presentation(presentation),
          m_helpers(package, &presentation)
    {
    }

    // Repeated calls for one part give the same helper, so something set on it, such as noted
    // relationships or a relationships override, also holds for later steps of the same read.
    PPTXSetupShapeHelper* HelperFor(PPTXSlideBase* part) { return m_helpers.HelperFor(part); }

    // Has to run for a parent page before a child's shapes are read, since ReadPageShapes looks
    // the parents up here. Noting a part again replaces its earlier page.
    void NotePage(PPTXSlideBase* part, SlideBase* page) { m_pages[part] = page; }
    // Null for a part that was not noted. A null part is not found either, so a GetParent result
    // can be passed in unchecked.
    SlideBase* PageOf(PPTXSlideBase* part) const
    {
        auto found = m_pages.find(part);
        return found != m_pages.end() ? found->second : nullptr;
    }

    // Held by reference: the package and the document must outlive the state.
    PPTXDocument& m_package;
    PresentationDocument& m_presentation;

private:
    PPTXSetupShapeHelpers m_helpers;
    // Plain pointers on both sides, owning nothing; the parts and pages have to stay alive as long
    // as the state is used.
    std::map<PPTXSlideBase*, SlideBase*> m_pages;
};

// Leaves *value alone and gives false when the root lacks the attribute, so the caller can tell an
// absent flag from one written as false.
bool RootFlag(PPTXDocument& package, PPTXSlideBase& part, const char16_t* name, bool* value)
{
    RefPtr<String> text = part.GetRootAttribute(package, name);
    if (!text)
        return false;
    *value = OpenXMLHelper::BoolFromString(text.get());
    return true;
}

// One fill element ("a:solidFill", "a:gradFill", "a:pattFill",
// "a:blipFill", "a:noFill") onto the page's new background.
// A background picture's duotone: its first colour the black point, its
// second the white point, a theme style's placeholder colour resolved.
void ReadBackgroundDuotone(OpenXMLSetupShapeHelper& setup, SlideBase& page, XMLTag* fill,
    const XMLTag* placeholderColor, const XMLTag* colorMap)
{
    const DrawingMLScope& scope = setup.GetScope();
    XMLTag* duotone = scope.Child(scope.Child(fill, Ns::A, u"blip"), Ns::A, u"duotone");
    if (!duotone)
        return;
    // Filled in document order; the loop stops at the second colour, so further children are
    // ignored.
    uint32_t points[2];
    uint32_t found = 0;
    for (uint32_t i = 0; i < duotone->GetSubTagCount() && found < 2; ++i) {
        XMLTag* color = duotone->GetSubTag(i);
        std::u16string_view kind = DrawingMLScope::Local(color);
        // The kind is the tag's own local name, so this really tests the namespace: a child
        // outside DrawingML is skipped.
        if (!scope.Is(color, Ns::A, kind))
            continue;
        // Scheme colours are resolved here because they may stand for the placeholder colour of a
        // theme style. GetSchemeColor gives the base and the tag's own child transforms are
        // applied after it. Other colour tags go through GetColorTagColor, which is not handed the
        // placeholder colour.
        if (kind == u"schemeClr") {
            RefPtr<String> name = DrawingMLScope::Attr(color, u"val");
            const uint32_t base = OpenXMLReaderWriter::GetSchemeColor(
                setup, name ? name->View() : std::u16string_view(), placeholderColor, colorMap);
            points[found++] = OpenXMLReaderWriter::ApplyColorTransforms(scope, color, base);
        } else if (kind.ends_with(u"Clr")) {
            points[found++] = OpenXMLReaderWriter::GetColorTagColor(setup, color, colorMap);
        }
    }
    // With fewer than two colours the picture stays as it is: the adjust style is created only
    // below this check, so no half-set recolouring is left on the page.
    if (found < 2)
        return;
    KelmoAdjustPictureStyle* adjust = page.CreateAdjustPictureStyle();
    adjust->SetRecolorType_(5);
    adjust->SetBlackPoint_(points[0]);
    adjust->SetWhitePoint_(points[1]);
}

// Expects a DrawingML fill tag and picks the branch by its local name. The placeholder colour is
// null for a page's own fill and is the colour inside "p:bgRef" for a theme fill. Each branch
// calls CreateBackground, so a page that gets here has its own background even if the fill's
// colour or picture cannot be resolved.
void ApplyBackgroundFill(OpenXMLSetupShapeHelper& setup, SlideBase& page, XMLTag* fill, const XMLTag* placeholderColor)
{
    const XMLTag* colorMap = setup.FindXMLClrMapTag();
    std::u16string_view local = DrawingMLScope::Local(fill);
    if (local == u"gradFill") {
        OpenXMLReaderWriter::SetupFillStyleGradFill(setup, fill, placeholderColor, colorMap, page.CreateBackground());
    } else if (local == u"pattFill") {
        OpenXMLReaderWriter::SetupFillStylePattFill(setup, fill, placeholderColor, colorMap, page.CreateBackground());
    } else if (local == u"blipFill") {
        KelmoFillStyle* background = page.CreateBackground();
        // The type is set before the image is looked up, so a picture that cannot be read leaves a
        // picture fill without an image, not a fill of another kind.
        background->SetFillType_(KelmoFillStyle::kFillPicture);
        double opacity = 1;
        if (RefPtr<ImageAttributes1> picture = OpenXMLReaderWriter::ReadBlipFillImage(setup, fill, &opacity))
            background->SetImage_(picture.get());
        OpenXMLReaderWriter::ReadPictureFillPlacement(setup, fill, *background);
        ReadBackgroundDuotone(setup, page, fill, placeholderColor, colorMap);
    } else if (local == u"noFill") {
        page.CreateBackground()->SetFillType_(KelmoFillStyle::kFillNone);
    } else {
        // Takes solid fills and fill kinds without a branch above. The colour is set only when
        // DoGetSolidFillColor succeeds; otherwise the new background keeps what CreateBackground
        // gave it.
        page.CreateBackground();
        uint32_t color = OpenXMLReaderWriter::kUnresolvedColor;
        if (local == u"solidFill"
            && OpenXMLReaderWriter::DoGetSolidFillColor(setup, fill, placeholderColor, colorMap, &color))
            page.SetBackgroundColor_(color);
    }
}

// The first "p:cSld"/"p:bg" of the part, its layout and its master; its
// "p:bgPr" fill, or the theme fill style its "p:bgRef" names, coloured
// through the colour map of the part that holds it.
void ReadPageBackground(PPTXPageReadState& state, PPTXSlideBase& part, SlideBase& page)
{
    // The part whose background is in use. Its own helper resolves the fill, so a slide that
    // inherits its master's background gets the master's colour map and relationships.
    PPTXSlideBase* holder = &part;
    for (uint32_t depth = 0; holder && depth <= kMaxPageParentDepth; ++depth) {
        PPTXSetupShapeHelper* setup = state.HelperFor(holder);
        // A part without a helper is passed over and the search goes on with its parent, just as
        // for a part without a "p:bg".
        if (!setup) {
            holder = holder->GetParent(state.m_package);
            continue;
        }
        DrawingMLScope& scope = setup->GetScope();
        XMLTag* bg = scope.Path(setup->GetTree()->GetRootTag(), { u"cSld", u"bg" }, Ns::P);
        if (!bg) {
            holder = holder->GetParent(state.m_package);
            continue;
        }
        if (XMLTag* properties = scope.Child(bg, Ns::P, u"bgPr")) {
            for (uint32_t i = 0; i < properties->GetSubTagCount(); ++i) {
                XMLTag* fill = properties->GetSubTag(i);
                std::u16string_view local = DrawingMLScope::Local(fill);
                // Matches by ending, so "solidFill" and "noFill" both count, while other children
                // of "p:bgPr", such as effects, are passed over. The first match is used.
                if (local.size() > 4 && local.substr(local.size() - 4) == u"Fill") {
                    ApplyBackgroundFill(*setup, page, fill, nullptr);
                    break;
                }
            }
        } else if (XMLTag* reference = scope.Child(bg, Ns::P, u"bgRef")) {
            // A missing "idx" counts as 0, and whatever GetThemeFillStyle_ gives for that index
            // decides the result.
            RefPtr<String> idx = DrawingMLScope::Attr(reference, u"idx");
            int32_t index = idx ? OpenXMLHelper::NumberFromString(idx.get()) : 0;
            // The reference is presentation markup, its colour DrawingML.
            XMLTag* placeholderColor = nullptr;
            // The first DrawingML colour child wins, since the loop ends once one is found. It
            // becomes the colour that placeholder colours inside the theme's fill resolve to.
            for (uint32_t i = 0; i < reference->GetSubTagCount() && !placeholderColor; ++i) {
                XMLTag* child = reference->GetSubTag(i);
                for (std::u16string_view kind :
                    { u"hslClr", u"prstClr", u"schemeClr", u"scrgbClr", u"srgbClr", u"sysClr" })
                    if (scope.Is(child, Ns::A, kind))
                        placeholderColor = child;
            }
            if (XMLTag* fill = OpenXMLReaderWriter::GetThemeFillStyle_(*setup, index)) {
                // A theme fill's picture is named by the theme's own
                // relationships, not the page's.
                RefPtr<String> themePart;
                // Climbs from the holder until a part names a theme. A layout that names none
                // passes the search on to its master, so the theme is then found on the second
                // round.
                PPTXSlideBase* level = holder;
                for (uint32_t up = 0; level && !themePart && up <= kMaxPageParentDepth; ++up) {
                    themePart = level->GetRelatedPartName(state.m_package, PPTXNames::kThemeType);
                    level = level->GetParent(state.m_package);
                }
                RefPtr<Relationships> themeRelationships
                    = themePart ? setup->GetPartRelationships(themePart.get()) : nullptr;
                if (themeRelationships)
                    setup->SetRelationshipsOverride(themeRelationships);
                // The override must be in place before the fill is applied, because the picture's
                // relationship id is looked up during that call. It is taken off straight after:
                // the helper is shared for the rest of the read, and the page's own pictures would
                // otherwise be looked up among the theme's relationships.
                ApplyBackgroundFill(*setup, page, fill, placeholderColor);
                if (themeRelationships)
                    setup->SetRelationshipsOverride(nullptr);
            } else
                page.CreateBackground();
        }
        // The first "p:bg" ends the search even when it gave no fill, so a parent's background is
        // not read in its place.
        return;
    }
}

// The part's shapes into the page's objects, placeholders tied to the
// parent pages' objects.
void ReadPageShapes(PPTXPageReadState& state, PPTXSlideBase& part, SlideBase& page, PlaceholderPart kind)
{
    // A part without a helper or without a shape tree leaves the page's objects as they are.
    PPTXSetupShapeHelper* setup = state.HelperFor(&part);
    if (!setup)
        return;
    XMLTag* tree = setup->GetShapeTree();
    if (!tree)
        return;
    // The shapes come first, because SetPlaceholderDataOfObjects works on the objects this call
    // puts into the page.
    OpenXMLReaderWriter::AddShapesToContainer(*setup, tree, *page.GetObjects(), nullptr);
    PPTXSlideBase* parentPart = part.GetParent(state.m_package);
    PPTXSlideBase* grandParentPart = parentPart ? parentPart->GetParent(state.m_package) : nullptr;
    // Parents are found through the state and not through the model page, so they count only if
    // they were noted before. For a slide these are its layout and its master. A parent that is
    // not known is passed on as null.
    SlideBase* parent = state.PageOf(parentPart);
    SlideBase* grandParent = grandParentPart ? state.PageOf(grandParentPart) : nullptr;
    OpenXMLReaderWriter::SetPlaceholderDataOfObjects(setup->GetScope(), *page.GetObjects(), kind,
        parent ? parent->GetObjects() : nullptr, grandParent ? grandParent->GetObjects() : nullptr);
}

// The kind must fit the real type of the page: with PlaceholderPart::Slide the page is cast to
// Slide without a check. The parent pages should be noted in the state before this call, or the
// placeholders are read without them.
void ReadPage(PPTXPageReadState& state, PPTXSlideBase& part, SlideBase& page, PlaceholderPart kind)
{
    // This link from page to part outlasts the read. ReadNotesPagePart, ReadSlidePart and
    // ReadSlideObject use it later to recognise the parent pages.
    page.m_pPPTXSlideBase = &part;
    state.NotePage(&part, &page);
    bool flag = true;
    // The attribute says whether the parent's shapes show and the setter takes whether they are
    // hidden, hence the negation. Without the attribute the page keeps its own default.
    if (RootFlag(state.m_package, part, u"showMasterSp", &flag))
        page.SetHideParentsGraphics_(!flag);
    if (kind == PlaceholderPart::Slide) {
        if (RefPtr<String> show = part.GetRootAttribute(state.m_package, u"show"))
            static_cast<Slide&>(page).SetHidden_(!PPTXReaderWriter::IsShownFromString(show.get()));
    }
    // For a notes page the background is left unread; a notes master's is read.
    if (kind != PlaceholderPart::NotesSlide)
        ReadPageBackground(state, part, page);
    ReadPageShapes(state, part, page, kind);
    // Comes after ReadPageShapes, because the animations refer to shapes by id and take the
    // objects from the helper's id map.
    if (kind == PlaceholderPart::Slide) {
        if (PPTXSetupShapeHelper* setup = state.HelperFor(&part); setup && setup->GetTree()) {
            // The slide's transition and timing tree, with its shapes by
            // "p:cNvPr" id.
            Ref<QuvStringMap> shapes = QuvStringMap::Create();
            for (const auto& [id, object] : setup->GetShapeIdMap())
                shapes->AddLiteral(id, object);
            PPTXTransitionReader::AddPPTXTransitionToSlide(*setup->GetTree(), static_cast<Slide&>(page));
            PPTXTimingReader::SetupPPTXSlideAnimations(*setup->GetTree(), page, *shapes, setup);
        }
    }
}

// The "typeface" of the theme's major or minor font's "a:latin"; null
// when missing or empty.
RefPtr<String> ThemeFontName(PPTXSetupShapeHelper& setup, std::u16string_view which)
{
    // The helper belongs to a master here, so the name is that of the theme this master uses.
    XMLTag* font = OpenXMLReaderWriter::GetThemeFontStyle_(setup, which);
    RefPtr<String> name = DrawingMLScope::Attr(setup.GetScope().Child(font, Ns::A, u"latin"), u"typeface");
    return name && name->Length() ? name : nullptr;
}

// Writes the sign first and pads the digits alone, so -5 at width 2 becomes "-05". The width is a
// minimum: 2024 at width 2 keeps its four digits.
void AppendNumber(std::u16string& out, int64_t value, int width = 1)
{
    // Room for the 19 digits a 64-bit value can have; the sign is written separately and to_chars
    // adds no terminator.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? -value : value);
    std::string digits(buffer, result.ptr);
    if (value < 0)
        out += u'-';
    for (int pad = width - static_cast<int>(digits.size()); pad > 0; --pad)
        out += u'0';
    for (char c : digits)
        out += static_cast<char16_t>(c);
}

// A name that is null adds nothing, so the rest of the date is still written.
void AppendName(std::u16string& out, RefPtr<String> name)
{
    if (name)
        out += name->View();
}

// Two digits of the year: a year ending in 00 to 09 keeps its zero.
void AppendShortYear(std::u16string& out, int64_t year)
{
    // 2007 gives 7 and is padded to "07". A floored remainder also keeps years below zero within 0
    // to 99.
    AppendNumber(out, Calendar::FloorMod(year, 100), 2);
}

// The twelve-hour form leaves the hour unpadded and the other form pads it to two digits: 09:05 is
// "9:05 AM" or "09:05". The dotted style matters only with the twelve-hour clock.
void AppendClockTime(std::u16string& out, const DateComponents& now, bool twelveHour, bool seconds, bool dotted)
{
    if (twelveHour) {
        // Hours 0 and 12 both leave 0 here and are written as 12, so 00:05 reads "12:05 AM" and
        // 12:05 reads "12:05 PM".
        int64_t hour = now.hour % 12;
        AppendNumber(out, hour == 0 ? 12 : hour);
    } else {
        AppendNumber(out, now.hour, 2);
    }
    out += u':';
    AppendNumber(out, now.minute, 2);
    if (seconds) {
        out += u':';
        AppendNumber(out, now.second, 2);
    }
    if (twelveHour) {
        bool afternoon = now.hour >= 12;
        out += dotted ? (afternoon ? u" p.m." : u" a.m.") : (afternoon ? u" PM" : u" AM");
    }
}

// Month first, unpadded, with a two-digit year: 5 March 2024 is "3/5/24".
void AppendUSSlashDate(std::u16string& out, const DateComponents& now)
{
    AppendNumber(out, now.month);
    out += u'/';
    AppendNumber(out, now.day);
    out += u'/';
    AppendShortYear(out, now.year);
}

// Day first, padded, with the full year: 5 March 2024 is "05/03/2024".
void AppendUKSlashDate(std::u16string& out, const DateComponents& now)
{
    AppendNumber(out, now.day, 2);
    out += u'/';
    AppendNumber(out, now.month, 2);
    out += u'/';
    AppendNumber(out, now.year);
}

// A master's layouts in the order of its relationships (the order they
// were made in), those the relationships do not name after them.
std::vector<Ref<PPTXSlideBase>> LayoutsInRelationshipOrder(PPTXDocument& package, PPTXSlideBase& master)
{
    const std::vector<Ref<PPTXSlideBase>>& listed = master.GetLayouts(package);
    std::vector<Ref<PPTXSlideBase>> ordered;
    // One mark per listed layout. It keeps a layout from being added twice when two relationships
    // name the same part, and shows the last loop which ones are still to be added.
    std::vector<bool> taken(listed.size(), false);
    for (const Ref<String>& name : master.GetRelatedPartNames(
             package, u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout")) {
        for (size_t i = 0; i < listed.size(); ++i) {
            // Part names are compared as exact text. A relationship that matches no listed layout
            // adds nothing.
            if (!taken[i] && listed[i]->GetPartName() && listed[i]->GetPartName()->View() == name->View()) {
                taken[i] = true;
                ordered.push_back(listed[i]);
                break;
            }
        }
    }
    for (size_t i = 0; i < listed.size(); ++i) {
        if (!taken[i])
            ordered.push_back(listed[i]);
    }
    return ordered;
}

} // namespace

// ---- Entry ----

RefPtr<PresentationDocument> PPTXReaderWriter::PresentationFromPPTXData(
    const Data* data, ErrorOb* error, PresentationUIInfo* info)
{
    // Null is the one sign of failure here: empty data, an unreadable package, a package without a
    // presentation and an EngineException all end in it. The error code is set only for the
    // password and encryption cases below.
    if (!data || data->IsEmpty())
        return nullptr;
    try {
        Ref<PPTXDocument> package = PPTXDocument::Create();
        Ref<ErrorOb> status = ErrorOb::Create();
        // Ref<Data> takes a non-const object, hence the cast.
        if (!OpenXMLReaderWriter::ReadPackage(
                package, Ref<Data>(*const_cast<Data*>(data)), info ? info->GetPassword() : nullptr, status)) {
            int32_t code = status->GetErrorCode();
            // These four codes are passed on because they tell the caller about a password or
            // encryption problem. For other failures the caller's error object is left untouched.
            if (code == ErrorOb::kErrorPasswordNeeded || code == ErrorOb::kErrorWrongPassword
                || code == ErrorOb::kErrorEncryptionUnreadable || code == ErrorOb::kErrorEncryptionUnsupported)
                SetReadCode(error, code);
            return nullptr;
        }
        if (!package->GetPresentation())
            return nullptr;
        Ref<PresentationDocument> presentation = PresentationFromPPTXDocument(package);
        // Set after the whole read, so that filling in the model does not count as a change to the
        // document.
        presentation->SetClean(true);
        return presentation;
    } catch (const EngineException&) {
        return nullptr;
    }
}

// Null when there is no presentation, when it has no package, or when the object held there is not
// a PPTXDocument.
PPTXDocument* PPTXReaderWriter::GetPPTXDocument(const PresentationDocument* presentation)
{
    return presentation ? DynamicCast<PPTXDocument>(presentation->m_pPPTXDocument.get()) : nullptr;
}

// Builds the model from a package that is already open; the document keeps the package, so its
// parts can be read again later. The steps depend on their order: masters and layouts are noted in
// the state and in the layouts map before the slides that look them up.
Ref<PresentationDocument> PPTXReaderWriter::PresentationFromPPTXDocument(PPTXDocument& package)
{
    Ref<PresentationDocument> document = PresentationDocument::Create();
    // The former setting is kept and put back at the end, so code working on the document
    // afterwards finds it as it was.
    bool previous = document->SetInternalCallsAllowed(true);
    document->m_pPPTXDocument = &package;
    Ref<PPTXPresentationMirror> mirror = PPTXPresentationMirror::Create(package);
    mirror->SetPresentation(document.get());
    document->m_pPPTXMirror = std::move(mirror);
    document->m_pPPTXProtocol = PPTXProtocolInfo::Create(package, document.get());
    document->SetAppVersion_(package.GetAppVersion());

    DrawingMLScope mainScope;
    if (XMLDocument* main = package.GetPresentationXMLDocument()) {
        mainScope.AddDocument(main);
        XMLTag* size = mainScope.Child(main->GetRootTag(), Ns::P, u"sldSz");
        double width = 0, height = 0;
        // The strings Attr returns are temporaries that live until the whole condition has been
        // evaluated, which is long enough for the call. If either number is refused, the document
        // keeps its default size.
        if (size
            && SlideSizeFromStrings(
                DrawingMLScope::Attr(size, u"cx").get(), DrawingMLScope::Attr(size, u"cy").get(), &width, &height)) {
            document->SetSlideWidth_(width);
            document->SetSlideHeight_(height);
        }
    }

    PPTXPageReadState state(package, *document);
    PPTXPresentation* parts = package.GetPresentation();
    std::map<PPTXSlideBase*, LayoutSlide*> layouts;
    for (uint32_t m = 0; parts && m < parts->GetSlideMasterCount(); ++m) {
        PPTXSlideBase* masterPart = parts->GetSlideMaster(m);
        MasterSlide* master = document->NewMasterSlide();
        // The master has to be read before its layouts, whose placeholders are tied to its
        // objects.
        ReadPage(state, *masterPart, *master, PlaceholderPart::Master);
        if (PPTXSetupShapeHelper* setup = state.HelperFor(masterPart)) {
            RefPtr<String> heading = ThemeFontName(*setup, u"major");
            RefPtr<String> body = ThemeFontName(*setup, u"minor");
            // Either name may be null here, which gives the master no name for that font. The
            // document's own names are set only from a name that was found, and later masters do
            // not fill a gap left by the first.
            master->SetThemeHeadingFontName_(heading.get());
            master->SetThemeBodyFontName_(body.get());
            // The first master's theme is the presentation's.
            if (m == 0 && heading)
                document->SetThemeHeadingFontName_(heading);
            if (m == 0 && body)
                document->SetThemeBodyFontName_(body);
        }
        for (const Ref<PPTXSlideBase>& layoutPart : LayoutsInRelationshipOrder(package, *masterPart)) {
            LayoutSlide* layout = master->CreateLayoutSlide();
            RefPtr<String> type = layoutPart->GetRootAttribute(package, u"type");
            RefPtr<String> name = GetSlideName(layoutPart->GetXMLDocument(package));
            // The type is worked out from the "type" attribute and, when that is missing, from the
            // layout's name, so both are read first.
            layout->SetSlideType(GetSlideLayoutType(type.get(), name.get()));
            layout->SetName(name.get());
            ReadPage(state, *layoutPart, *layout, PlaceholderPart::Layout);
            // Lets a slide find its model layout from the layout part it refers to.
            layouts[layoutPart.get()] = layout;
        }
    }

    // Every slide exists before any is filled, so links between slides
    // find their targets by index.
    uint32_t slideCount = parts ? parts->GetSlideCount() : 0;
    std::vector<Slide*> slides;
    for (uint32_t s = 0; s < slideCount; ++s)
        slides.push_back(document->NewSlide());
    // Maps a notes master part to its model page, so slides that share a notes master share one
    // page. A null entry records that no master was free to hold it, which also spares later
    // slides the search.
    std::map<PPTXSlideBase*, NotesMasterSlide*> notesMasters;
    for (uint32_t s = 0; s < slideCount; ++s) {
        auto* part = DynamicCast<PPTXSlide>(parts->GetSlide(s));
        // The slide made for this index stays in the document, empty, so the indices of the slides
        // after it do not shift.
        if (!part)
            continue;
        Slide* slide = slides[s];
        auto layout = layouts.find(part->GetSlideLayout(package));
        // The parent is set before ReadPage, so the slide already has its layout while its
        // background and shapes are read.
        if (layout != layouts.end())
            slide->SetParentSlide(layout->second);
        ReadPage(state, *part, *slide, PlaceholderPart::Slide);
        PPTXNotesSlide* notesPart = part->GetNotesSlide(package);
        if (!notesPart)
            continue;
        Ref<NotesSlide> notes = NotesSlide::Create(document.get());
        if (PPTXSlideBase* notesMasterPart = notesPart->GetNotesMaster(package)) {
            auto known = notesMasters.find(notesMasterPart);
            if (known == notesMasters.end()) {
                // A notes master is held by the first master without one;
                // past the masters, its notes pages read without it.
                MasterSlide* holder = nullptr;
                for (const Ref<MasterSlide>& master : document->GetMasterSlides_()) {
                    if (!master->GetSlideNotes()->GetNotesSlide()) {
                        holder = master.get();
                        break;
                    }
                }
                NotesMasterSlide* made = nullptr;
                if (holder) {
                    Ref<NotesMasterSlide> page = NotesMasterSlide::Create(document.get());
                    // Attached before the next notes master is looked at, so that one finds this
                    // master taken and goes to the following master.
                    holder->GetSlideNotes()->SetNotesSlide_(page.get());
                    ReadPage(state, *notesMasterPart, *page, PlaceholderPart::NotesMaster);
                    made = page.get();
                }
                known = notesMasters.emplace(notesMasterPart, made).first;
            }
            if (known->second)
                notes->SetParentSlide(known->second);
        }
        // Follows the notes master, whose page was noted in the state by its own ReadPage; the
        // notes placeholders are tied to the objects found there.
        ReadPage(state, *notesPart, *notes, PlaceholderPart::NotesSlide);
        slide->GetSlideNotes()->SetNotesSlide_(notes.get());
    }
    document->SetInternalCallsAllowed(previous);
    return document;
}

// Fills one notes page or notes master after the main read, with a fresh state. The page must
// already belong to a document; without one nothing is done.
void PPTXReaderWriter::ReadNotesPagePart(PPTXDocument& package, PPTXSlideBase& part, SlideBase& page, bool master)
{
    PresentationDocument* document = page.GetDocument();
    if (!document)
        return;
    bool previous = document->SetInternalCallsAllowed(true);
    PPTXPageReadState state(package, *document);
    // A notes page's placeholders tie to its notes master's.
    PPTXSlideBase* parentPart = part.GetParent(package);
    SlideBase* parent = page.GetParentSlide();
    // The parent is noted only if the model and the package agree on it, that is, if the page's
    // parent was read from the very part this part names. Otherwise the placeholders are read
    // without a parent.
    if (parentPart && parent && parent->m_pPPTXSlideBase.get() == parentPart)
        state.NotePage(parentPart, parent);
    ReadPage(state, part, page, master ? PlaceholderPart::NotesMaster : PlaceholderPart::NotesSlide);
    document->SetInternalCallsAllowed(previous);
}

namespace {

// The tags a page's objects hold in their part's tree, let go; groups,
// diagrams and table cells walked without recursion.
void ForgetObjectTags(SlideBase* page)
{
    // Work list in place of recursion, so deep nesting costs heap and not call stack. A null page
    // leaves it empty and the loop does not run.
    std::vector<KelmoGraphicObjectBase*> pending;
    if (page && page->GetObjects())
        pending.push_back(page->GetObjects());
    auto forget = [](KelmoGraphicObjectBase& object) {
        // Remembers that the object came from markup, since the tag pointer that showed it is
        // cleared next. Objects without a tag keep their flag as it was.
        if (object.m_pXMLGroupOrShapeTag)
            object.m_bReadFromXMLTag_ = true;
        object.m_pXMLGroupOrShapeTag = nullptr;
        object.m_pXMLGraphicFrameTag = nullptr;
    };
    while (!pending.empty()) {
        KelmoGraphicObjectBase* object = pending.back();
        pending.pop_back();
        forget(*object);
        if (auto* group = DynamicCast<KelmoObjectGroup>(object)) {
            // The container is walked like its contents: the page's own object group is the first
            // entry and its members are added from here.
            for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
                if (auto* inner = DynamicCast<KelmoGraphicObjectBase>(group->GetObjectAtIndex(i)))
                    pending.push_back(inner);
            }
        } else if (auto* diagram = DynamicCast<KelmoDiagram>(object)) {
            // Its shapes are drawn; the definitions and the drawing part
            // they were read from are not read again.
            diagram->m_pDataModel = nullptr;
            diagram->m_pLayoutDef = nullptr;
            diagram->m_pStyleDef = nullptr;
            diagram->m_pColorsDef = nullptr;
            diagram->m_pDrawingXMLDocument = nullptr;
            // A diagram's drawn shapes are in a group of their own, which has to be queued
            // separately.
            if (diagram->GetGroup())
                pending.push_back(diagram->GetGroup());
        } else if (auto* table = DynamicCast<KelmoTable>(object)) {
            for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
                KelmoRow* row = table->GetRow(r);
                for (uint32_t c = 0; row && c < row->GetCellCount(); ++c) {
                    KelmoCell* cell = row->GetCell(c);
                    if (!cell)
                        continue;
                    // Cells hold a tag of their own, and their rectangle is a further object with
                    // its own tags, so both need clearing.
                    cell->m_pXMLCellTag = nullptr;
                    if (cell->GetRectangle())
                        pending.push_back(cell->GetRectangle());
                }
            }
        }
    }
}

} // namespace

// Works in two passes: first the model's objects give up their tags, then the parts drop their XML
// trees. In the other order objects would for a while still refer to tags of trees already
// dropped. The model pages and the parts themselves stay.
void PPTXReaderWriter::ForgetPartTrees(PresentationDocument& presentation)
{
    PPTXDocument* package = GetPPTXDocument(&presentation);
    if (!package)
        return;
    // Gives null for a page without notes, which ForgetObjectTags accepts.
    auto notesOf
        = [](const SlideBase& page) { return page.GetSlideNotes() ? page.GetSlideNotes()->GetNotesSlide() : nullptr; };
    for (const Ref<MasterSlide>& master : presentation.GetMasterSlides_()) {
        ForgetObjectTags(master.get());
        ForgetObjectTags(notesOf(*master));
        for (const Ref<LayoutSlide>& layout : master->GetLayoutSlides())
            ForgetObjectTags(layout.get());
    }
    for (const Ref<Slide>& slide : presentation.GetSlides()) {
        ForgetObjectTags(slide.get());
        ForgetObjectTags(notesOf(*slide));
    }
    if (auto* mirror = DynamicCast<PPTXPresentationMirror>(presentation.m_pPPTXMirror.get()))
        mirror->ForgetTextFields();
    PPTXPresentation* parts = package->GetPresentation();
    for (uint32_t m = 0; parts && m < parts->GetSlideMasterCount(); ++m) {
        PPTXSlideBase* master = parts->GetSlideMaster(m);
        // The layouts are reached through their master and dropped before its own tree.
        for (const Ref<PPTXSlideBase>& layout : master->GetLayouts(*package))
            layout->ForgetXMLDocument();
        master->ForgetXMLDocument();
    }
    for (uint32_t n = 0; parts && n < parts->GetNotesMasterCount(); ++n)
        parts->GetNotesMaster(n)->ForgetXMLDocument();
    for (uint32_t s = 0; parts && s < parts->GetSlideCount(); ++s) {
        PPTXSlideBase* slide = parts->GetSlide(s);
        if (auto* withNotes = DynamicCast<PPTXSlide>(slide); withNotes && withNotes->PeekNotesSlide())
            withNotes->PeekNotesSlide()->ForgetXMLDocument();
        slide->ForgetXMLDocument();
    }
}

// Reads one layout into a page that already has its document and master. The master is noted when
// it is linked to a part, so the layout's placeholders can be tied to it.
void PPTXReaderWriter::SetupLayoutSlideFromPPTXSlideLayout(
    PPTXDocument& package, PPTXSlideBase& part, LayoutSlide& layout)
{
    PresentationDocument* document = layout.GetDocument();
    if (!document)
        return;
    PPTXPageReadState state(package, *document);
    SlideBase* master = layout.GetParentSlide();
    if (auto* masterPart = master ? DynamicCast<PPTXSlideBase>(master->m_pPPTXSlideBase.get()) : nullptr)
        state.NotePage(masterPart, master);
    ReadPage(state, part, layout, PlaceholderPart::Layout);
}

// Reads one slide and its notes into an existing model whose masters and layouts are already
// there. It makes no parent pages: it finds them by the parts they were read from. It does nothing
// if the slide has no document or the part is not a slide part.
void PPTXReaderWriter::ReadSlidePart(PPTXDocument& package, PPTXSlideBase& part, Slide& slide)
{
    PresentationDocument* document = slide.GetDocument();
    auto* slidePart = DynamicCast<PPTXSlide>(&part);
    if (!document || !slidePart)
        return;
    bool previous = document->SetInternalCallsAllowed(true);
    PPTXPageReadState state(package, *document);
    PPTXSlideBase* layoutPart = slidePart->GetSlideLayout(package);
    for (const Ref<MasterSlide>& master : document->GetMasterSlides_()) {
        for (const Ref<LayoutSlide>& layout : master->GetLayoutSlides()) {
            // Parts are compared by identity, not by name. If the slide names no layout nothing
            // matches, and the slide keeps the parent it had.
            if (!layoutPart || layout->m_pPPTXSlideBase.get() != layoutPart)
                continue;
            slide.SetParentSlide(layout.get());
            // Layout and master are both noted because the placeholders are looked up two levels
            // above the slide.
            state.NotePage(layoutPart, layout.get());
            if (auto* masterPart = DynamicCast<PPTXSlideBase>(master->m_pPPTXSlideBase.get()))
                state.NotePage(masterPart, master.get());
        }
    }
    // A part made since the read holds its relationships in memory only.
    auto relationshipsInMemory = [&](PPTXSlideBase& page) {
        PPTXSetupShapeHelper* setup = state.HelperFor(&page);
        Relationships* relationships = page.GetRelationships(package);
        if (setup && relationships && page.GetPartName())
            setup->NotePartRelationships(*page.GetPartName(), RefPtr<Relationships>(relationships));
    };
    // Must come before ReadPage: the helper made here is the one ReadPage gets, so it already
    // knows the relationships when pictures and links are looked up.
    relationshipsInMemory(part);
    ReadPage(state, part, slide, PlaceholderPart::Slide);
    if (PPTXNotesSlide* notesPart = slidePart->GetNotesSlide(package)) {
        relationshipsInMemory(*notesPart);
        Ref<NotesSlide> notes = NotesSlide::Create(document);
        PPTXSlideBase* notesMasterPart = notesPart->GetNotesMaster(package);
        for (const Ref<MasterSlide>& master : document->GetMasterSlides_()) {
            SlideBase* held = master->GetSlideNotes()->GetNotesSlide();
            // The check for a parent already set makes the first match win. If no master holds
            // this notes master, the notes page is read without a parent.
            if (held && notesMasterPart && held->m_pPPTXSlideBase.get() == notesMasterPart
                && !notes->GetParentSlide()) {
                notes->SetParentSlide(held);
                state.NotePage(notesMasterPart, held);
            }
        }
        ReadPage(state, *notesPart, *notes, PlaceholderPart::NotesSlide);
        slide.GetSlideNotes()->SetNotesSlide_(notes.get());
    }
    document->SetInternalCallsAllowed(previous);
}

// Adds one shape element to a slide that is already filled and returns the new object, or null
// when the slide has no document or the part no helper. Unlike ReadSlidePart it does not go
// through ReadPage, so the background, the transition and the animations are not read again.
KelmoObjectBase* PPTXReaderWriter::ReadSlideObject(
    PPTXDocument& package, PPTXSlideBase& part, Slide& slide, XMLTag& element)
{
    PresentationDocument* document = slide.GetDocument();
    if (!document)
        return nullptr;
    PPTXPageReadState state(package, *document);
    // The parents' helpers first, so colours and styles resolve as in a read.
    SlideBase* layout = slide.GetParentSlide();
    SlideBase* master = layout ? layout->GetParentSlide() : nullptr;
    // Parents are noted from the top down; a page that is missing or has no part is skipped.
    for (SlideBase* page : { master, layout }) {
        if (auto* pagePart = page ? DynamicCast<PPTXSlideBase>(page->m_pPPTXSlideBase.get()) : nullptr)
            state.NotePage(pagePart, page);
    }
    state.NotePage(&part, &slide);
    PPTXSetupShapeHelper* setup = state.HelperFor(&part);
    if (!setup)
        return nullptr;
    // Handed over before the shape is built, so pictures or links the element names by
    // relationship id can be found even if the part's relationships exist only in memory.
    if (Relationships* relationships = part.GetRelationships(package); relationships && part.GetPartName())
        setup->NotePartRelationships(*part.GetPartName(), RefPtr<Relationships>(relationships));
    bool previous = document->SetInternalCallsAllowed(true);
    KelmoObjectBase* made = OpenXMLReaderWriter::AddShapeToContainer(*setup, &element, *slide.GetObjects(), nullptr);
    document->SetInternalCallsAllowed(previous);
    return made;
}

// ---- Presentation part values ----

bool PPTXReaderWriter::SlideSizeFromStrings(const String* cx, const String* cy, double* width, double* height)
{
    // Bounds in EMU, of which 914400 make an inch: a side may be from 1 to 56 inches long, both
    // ends included.
    constexpr int64_t kSmallest = 914400;
    constexpr int64_t kLargest = 51206400;
    auto parse = [](const String* text, int64_t* value) {
        // At most 18 digits are taken, so the sum below stays under 10^18 and cannot overflow 64
        // bits.
        if (!text || text->Length() == 0 || text->Length() > 18)
            return false;
        int64_t number = 0;
        for (char16_t c : text->View()) {
            // Plain digits only: a sign, a space or a decimal point refuses the whole text.
            if (c < u'0' || c > u'9')
                return false;
            number = number * 10 + (c - u'0');
        }
        *value = number;
        return number >= kSmallest && number <= kLargest;
    };
    int64_t x = 0, y = 0;
    // Both sides must pass before either result is written, so on failure the caller's values stay
    // as they were. A width of "12192000" is in range and becomes 13.33 inches.
    if (!parse(cx, &x) || !parse(cy, &y))
        return false;
    *width = static_cast<double>(x) / 914400.0;
    *height = static_cast<double>(y) / 914400.0;
    return true;
}

bool PPTXReaderWriter::IsShownFromString(const String* show)
{
    // A slide without the attribute is shown; the text is looked at only when it is there.
    return !show || OpenXMLHelper::BoolFromString(show);
}

// ---- Layouts ----

RefPtr<String> PPTXReaderWriter::GetSlideName(const XMLDocument* tree)
{
    // Two kinds of missing name are kept apart: without a root or a "p:cSld" the result is null,
    // while a "p:cSld" without a name gives the default text below.
    if (!tree || !tree->GetRootTag())
        return nullptr;
    DrawingMLScope scope;
    scope.AddDocument(const_cast<XMLDocument*>(tree));
    XMLTag* slide = scope.Child(tree->GetRootTag(), Ns::P, u"cSld");
    if (!slide)
        return nullptr;
    RefPtr<String> name = DrawingMLScope::Attr(slide, u"name");
    return name ? name : RefPtr<String>(String::Create(u"Custom Layout"));
}

int32_t PPTXReaderWriter::GetSlideLayoutType(const String* type, const String* name)
{
    // The "type" attribute takes precedence and the name is not looked at when there is one. With
    // neither, the result is the same 9 that an unknown name gives.
    if (type)
        return PresentationBaseHelper::GetSlideLayoutTypeForName(type);
    return name ? GetSlideLayoutTypeFromName(name) : 9;
}

int32_t PPTXReaderWriter::GetSlideLayoutTypeFromName(const String* name)
{
    if (!name)
        return 9;
    // Names are compared with case folded on both sides, so "Title Only" matches "title only" and
    // gives 20.
    std::u16string folded = Unicode::FoldCase(name->View());
    auto localised = [](const char16_t* key) {
        return Unicode::FoldCase(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
    };
    struct Known {
        const char16_t* key; // a localised text's key, or null
        const char16_t* text;
        int32_t type;
    };
    // The texts here are compared with the folded name as they stand, so a new entry must be
    // written in folded, lower-case form. An entry may also have a key, whose localised text is
    // folded at look-up. The first match wins, and the whole name has to match, which is why "dual
    // column" does not catch "dual column_left header".
    static constexpr Known kKnown[] = { { u"Layout_Blank", nullptr, 0 }, { nullptr, u"dual column_2x2", 7 },
        { u"Layout_TitleAndContent", u"text and content", 10 }, { nullptr, u"content with caption", 15 },
        { nullptr, u"picture with caption", 16 }, { nullptr, u"section header", 17 },
        { u"Layout_TitleSlide", u"title and subtitle", 19 }, { nullptr, u"title only", 20 },
        { u"Layout_TwoContent", u"dual column", 22 }, { nullptr, u"dual column_left header", 22 },
        { nullptr, u"comparison", 26 }, { nullptr, u"text, subtitle and content", 33 },
        { nullptr, u"vertical title and text", 35 }, { nullptr, u"title and vertical text", 36 } };
    for (const Known& known : kKnown) {
        if ((known.key && folded == localised(known.key)) || (known.text && folded == known.text))
            return known.type;
    }
    return 9;
}

// ---- Fields ----

int PPTXReaderWriter::GetFieldTypeFromFieldTypeName(std::u16string_view name)
{
    // Results are 1 for a slide number, 2 for a plain "datetime", 3 to 15 for "datetime1" to
    // "datetime13", and 0 for a name that is not known. The values from 2 up are what
    // GetDateTimeStringFromFieldTypeAndLanguageCode takes as its field type.
    if (name == u"slidenum")
        return 1;
    if (name == u"datetime")
        return 2;
    constexpr std::u16string_view kPrefix = u"datetime";
    // One or two characters must follow the prefix, which also keeps the number small.
    if (name.size() < kPrefix.size() + 1 || name.size() > kPrefix.size() + 2
        || name.substr(0, kPrefix.size()) != kPrefix)
        return 0;
    int number = 0;
    for (char16_t c : name.substr(kPrefix.size())) {
        if (c < u'0' || c > u'9')
            return 0;
        number = number * 10 + (c - u'0');
    }
    // A leading zero is refused, so "datetime5" gives 7 while "datetime05" gives 0; "datetime14"
    // is out of range.
    if (name[kPrefix.size()] == u'0' || number < 1 || number > 13)
        return 0;
    return number + 2;
}

// An exact, case-sensitive match. The 0 for other languages makes the date function return null.
int PPTXReaderWriter::GetLanguageCodeFromLanguageName(std::u16string_view name)
{
    if (name == u"en-GB")
        return 1;
    if (name == u"en-US")
        return 2;
    return 0;
}

// Falls back to default components when the calendar cannot split up the present time.
DateComponents PPTXReaderWriter::CurrentFieldMoment()
{
    Calendar local(false);
    std::optional<DateComponents> fields = local.Fields(Date::Now()->SecondsSince1970());
    return fields ? *fields : DateComponents();
}

RefPtr<String> PPTXReaderWriter::GetDateTimeStringFromFieldTypeAndLanguageCode(
    int fieldType, int languageCode, const DateComponents& now)
{
    // Types outside 2 to 15, among them 1 for slide numbers, and languages other than the two
    // known codes have no date text and give null.
    if (fieldType < 2 || fieldType > 15 || (languageCode != 1 && languageCode != 2))
        return nullptr;
    bool uk = languageCode == 1;
    std::u16string out;
    auto monthName = [&] { AppendName(out, MobileHelperArrays::GetMonthName(static_cast<int32_t>(now.month))); };
    auto shortMonth = [&] { AppendName(out, MobileHelperArrays::GetShortMonthName(static_cast<int32_t>(now.month))); };
    auto dayName = [&] { AppendName(out, MobileHelperArrays::GetDayName(now.weekday)); };
    // The two languages differ in order, padding and length of the year, so they have separate
    // writers.
    auto slashDate = [&] { uk ? AppendUKSlashDate(out, now) : AppendUSSlashDate(out, now); };
    switch (fieldType) {
    case 2:
    case 3:
        slashDate();
        break;
    // With English names, 5 March 2024 is "Tuesday, 5 March 2024" in the first language and
    // "Tuesday, March 5, 2024" in the second. The closing space and year are shared, so the comma
    // after the day belongs to the second branch alone.
    case 4:
        dayName();
        out += u", ";
        if (uk) {
            AppendNumber(out, now.day);
            out += u' ';
            monthName();
        } else {
            monthName();
            out += u' ';
            AppendNumber(out, now.day);
            out += u',';
        }
        out += u' ';
        AppendNumber(out, now.year);
        break;
    // Day first in both languages; here it is the first language that has the comma, as in "5
    // March, 2024".
    case 5:
        AppendNumber(out, now.day);
        out += u' ';
        monthName();
        out += uk ? u", " : u" ";
        AppendNumber(out, now.year);
        break;
    case 6:
        if (uk) {
            AppendNumber(out, now.day);
            out += u' ';
            monthName();
        } else {
            monthName();
            out += u' ';
            AppendNumber(out, now.day);
            out += u',';
        }
        out += u' ';
        AppendNumber(out, now.year);
        break;
    // Types 7 to 9 are the same in both languages. For 5 March 2024, with English names, they give
    // "5-Mar-24", "March 24" and "Mar-24".
    case 7:
        AppendNumber(out, now.day);
        out += u'-';
        shortMonth();
        out += u'-';
        AppendShortYear(out, now.year);
        break;
    case 8:
        monthName();
        out += u' ';
        AppendShortYear(out, now.year);
        break;
    case 9:
        shortMonth();
        out += u'-';
        AppendShortYear(out, now.year);
        break;
    // Date and time together, the clock following the language: 14:07 on 5 March 2024 is
    // "05/03/2024 14:07" or "3/5/24 2:07 PM". Type 11 adds the seconds.
    case 10:
    case 11:
        slashDate();
        out += u' ';
        AppendClockTime(out, now, !uk, fieldType == 11, false);
        break;
    // Time alone on the 24-hour clock in both languages, with seconds for type 13.
    case 12:
    case 13:
        AppendClockTime(out, now, false, fieldType == 13, false);
        break;
    // Time alone on the twelve-hour clock in both languages, the first writing "p.m." and the
    // second "PM"; type 15 adds the seconds.
    case 14:
    case 15:
        AppendClockTime(out, now, true, fieldType == 15, uk);
        break;
    default:
        return nullptr;
    }
    if (out.empty())
        return nullptr;
    return String::Create(std::move(out));
}

} // namespace kelmo
