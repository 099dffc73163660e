// PPTXReaderWriter: slide and notes text read from the parts. Each step
// asks what the presentation reader asks: the same shape set-up helper (so
// a placeholder finds its layout's and master's text body and geometry the
// same way), the same elements recognised in a shape tree, the same runs,
// breaks and fields of a paragraph, the same caps.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/PPTXReaderWriter/PPTXSlideTextReader.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTX/PPTXSlideBase.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXSetupShapeHelper.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

// Groups deeper than this, and bodies with more paragraphs, are left to the
// model, whose caps then decide what shows.
constexpr uint32_t kMaxGroupDepth = 32;
// The test runs before a paragraph is added, so a body of 65536 paragraphs is read in full and one
// more makes ReadBody return false.
constexpr uint32_t kMaxParagraphsPerBody = 1u << 16;

// Edits the text in place and then moves it out, so the caller must not use its string afterwards.
// The text "a", U+2028, "b" comes back as "a\nb".
std::string ParagraphUTF8(std::u16string& text)
{
    // Breaks are appended as the set-up helper's U+2028, and stored text may itself hold that or a
    // vertical tab; all of them become a newline, so callers see one kind of break.
    for (char16_t& c : text) {
        if (c == u'\u2028' || c == u'\v')
            c = u'\n';
    }
    return String::Create(std::move(text))->UTF8();
}

// Reads one package once. A false from any reader here means that the quick reading can't answer
// for this file and the model must be used; it travels straight up through ReadSlides, so one
// refused shape gives up the whole presentation. A shape that merely has nothing to show is
// skipped with true instead.
class SlideTextWalk {
public:
    // The null presentation tells the helpers that no model is being built.
    explicit SlideTextWalk(PPTXDocument& package) : m_package(package), m_helpers(package, nullptr) { }

    // On false, the list may already hold the slides read before the refusal, so a caller must use
    // it only after true.
    bool ReadSlides(std::vector<PresentationSlideText>& out)
    {
        PPTXPresentation* parts = m_package.GetPresentation();
        if (!parts)
            return false;
        out.clear();
        for (uint32_t s = 0; s < parts->GetSlideCount(); ++s) {
            PresentationSlideText slide;
            // A slide of another class, or one without a helper, still gets an entry, so out[s]
            // stays the text of slide s.
            auto* part = DynamicCast<PPTXSlide>(parts->GetSlide(s));
            if (part && !ReadSlide(*part, slide))
                return false;
            out.push_back(std::move(slide));
        }
        // A part refused by the limits fails the open through the model.
        return m_package.GetPartFailure().empty();
    }

private:
    PPTXSetupShapeHelper* HelperFor(PPTXSlideBase* part) { return m_helpers.HelperFor(part); }

    bool ReadSlide(PPTXSlide& part, PresentationSlideText& slide)
    {
        // Without a "show" attribute the flag keeps its initial value.
        if (RefPtr<String> show = part.GetRootAttribute(m_package, u"show"))
            slide.hidden = !PPTXReaderWriter::IsShownFromString(show.get());
        if (PPTXSetupShapeHelper* setup = HelperFor(&part)) {
            // ReadFrame adds charts and diagrams to this slide. The pointer is cleared before the
            // result is looked at, so that no way out leaves it aimed at the caller's local slide.
            m_slide = &slide;
            const bool read = ReadTree(*setup, setup->GetShapeTree(), slide.shapes, 0);
            m_slide = nullptr;
            if (!read)
                return false;
        }
        slide.comments = PPTXSlideTextReader::CommentsOnSlide(m_package, part);
        PPTXNotesSlide* notes = part.GetNotesSlide(m_package);
        PPTXSetupShapeHelper* setup = notes ? HelperFor(notes) : nullptr;
        // No notes page, or one whose tree does not read, counts as success with empty notes; only
        // a refusal inside ReadNotesBody fails the slide.
        return !setup || ReadNotesBody(*setup, setup->GetShapeTree(), slide.notes);
    }

    // The object class the reader makes for a shape exists (an unknown
    // preset name makes none, and the shape is dropped).
    static bool MakesObject(const DrawingMLScope& scope, XMLTag* shape, OpenXMLShapeProperties& properties)
    {
        // Only the shape's own "a:custGeom" is looked at, ahead of the preset search, so a shape
        // with its own path needs no preset name.
        if (scope.Child(scope.OwnChild(shape, u"spPr"), Ns::A, u"custGeom"))
            return true;
        if (DrawingMLScope::Local(shape) == u"pic")
            return true;
        RefPtr<String> name;
        // Walks from the shape up through its placeholder parents and stops at the first preset
        // name, so the nearest level wins: a shape without one under a layout's "rect" is tested
        // as "rect".
        for (const OpenXMLShapeProperties* level = &properties; level && !name; level = level->GetParent()) {
            if (const DML_20_1_2_2_spPr* spPr = level->GetShapeSpPr())
                name = DrawingMLScope::Attr(OpenXMLShapeProperties::TagOf(spPr->m_prstGeom.get()), u"prst");
        }
        return OpenXMLReaderWriter::GetShapeFromPrst_(nullptr, name.get()) != nullptr;
    }

    // Appends one string for each "a:p", an empty one included, so blank lines keep their place.
    // On false the paragraphs read so far remain in the list.
    bool ReadBody(PPTXSetupShapeHelper& setup, XMLTag* txBody, std::vector<std::string>& paragraphs)
    {
        const DrawingMLScope& scope = setup.GetScope();
        // Counted over the whole body, not for each paragraph; runs, fields, breaks and end runs
        // all share the one cap.
        uint32_t runs = 0;
        for (uint32_t i = 0; i < txBody->GetSubTagCount(); ++i) {
            XMLTag* p = txBody->GetSubTag(i);
            if (!scope.Is(p, Ns::A, u"p"))
                continue;
            if (paragraphs.size() >= kMaxParagraphsPerBody)
                return false;
            std::u16string text;
            for (uint32_t c = 0; c < p->GetSubTagCount(); ++c) {
                XMLTag* child = p->GetSubTag(c);
                std::u16string_view local = DrawingMLScope::Local(child);
                bool isBreak = local == u"br";
                // Other children, such as paragraph properties, are passed over without counting
                // as runs.
                if (local != u"r" && local != u"fld" && !isBreak)
                    continue;
                // An element with a run's name but another namespace ends the paragraph: the text
                // before it is kept and the rest is not read.
                if (!scope.Is(child, Ns::A, local))
                    break;
                if (++runs > DrawingMLLimits::kMaxTextRunsPerBody)
                    return false;
                if (isBreak) {
                    // A field shows what the helper computes for it, such as the current date;
                    // when the helper gives null, and for a plain run, the stored "a:t" is used.
                    text += setup.GetLineBreakCharacter();
                } else if (RefPtr<String> shown = local == u"fld" ? setup.GetFieldText(child) : nullptr) {
                    text += shown->View();
                } else if (XMLTag* t = scope.Child(child, Ns::A, u"t")) {
                    text += t->GetCTextNow(true)->View();
                }
            }
            // The paragraph's end run counts against the cap too.
            if (scope.Child(p, Ns::A, u"endParaRPr") && ++runs > DrawingMLLimits::kMaxTextRunsPerBody)
                return false;
            paragraphs.push_back(ParagraphUTF8(text));
        }
        return true;
    }

    // Fills one row for each "a:tr" and one string for each "a:tc". The cell cap covers the whole
    // table and counts merged cells as well.
    bool ReadTable(PPTXSetupShapeHelper& setup, XMLTag* tbl, PresentationShapeText& table)
    {
        const DrawingMLScope& scope = setup.GetScope();
        table.isTable = true;
        uint32_t cells = 0;
        for (uint32_t i = 0; i < tbl->GetSubTagCount(); ++i) {
            XMLTag* tr = tbl->GetSubTag(i);
            if (!scope.Is(tr, Ns::A, u"tr"))
                continue;
            std::vector<std::string>& row = table.table.emplace_back();
            for (uint32_t c = 0; c < tr->GetSubTagCount(); ++c) {
                XMLTag* tc = tr->GetSubTag(c);
                if (!scope.Is(tc, Ns::A, u"tc"))
                    continue;
                if (++cells > DrawingMLLimits::kMaxTableCells)
                    return false;
                // Added before the merge test, so a merged cell leaves an empty string and later
                // cells keep their column: "A", a cell with hMerge, "B" gives "A", "", "B".
                std::string& cell = row.emplace_back();
                // A merged-away cell has no box, so no text.
                RefPtr<String> hMerge = DrawingMLScope::Attr(tc, u"hMerge");
                RefPtr<String> vMerge = DrawingMLScope::Attr(tc, u"vMerge");
                if ((hMerge && OpenXMLHelper::BoolFromString(hMerge.get()))
                    || (vMerge && OpenXMLHelper::BoolFromString(vMerge.get())))
                    continue;
                XMLTag* body = scope.Child(tc, Ns::A, u"txBody");
                // A fresh list for each cell makes the paragraph and run caps apply to each cell
                // by itself. Its paragraphs are then joined with newlines and none at the end: "x"
                // and "y" give "x\ny".
                std::vector<std::string> paragraphs;
                if (body && !ReadBody(setup, body, paragraphs))
                    return false;
                for (size_t p = 0; p < paragraphs.size(); ++p)
                    cell += (p ? "\n" : "") + paragraphs[p];
            }
        }
        return true;
    }

    // Adds an entry to the list only for a table. A frame without graphic data, or with content
    // not recognised here, is passed over with true.
    bool ReadFrame(PPTXSetupShapeHelper& setup, XMLTag* frame, std::vector<PresentationShapeText>& out)
    {
        const DrawingMLScope& scope = setup.GetScope();
        XMLTag* data = scope.Path(frame, { u"graphic", u"graphicData" });
        if (!data)
            return true;
        if (XMLTag* tbl = scope.Child(data, Ns::A, u"tbl"))
            return ReadTable(setup, tbl, out.emplace_back());
        // Charts and diagrams show no text here, and are counted;
        // alternate content (an embedded object and its picture) is the
        // model's to place.
        const bool chart = scope.Child(data, Ns::C, u"chart") != nullptr;
        if (chart || scope.Child(data, Ns::DGM, u"relIds")) {
            // The pointer is null outside the reading of a slide's own tree, and then nothing is
            // counted.
            if (m_slide)
                ++(chart ? m_slide->charts : m_slide->diagrams);
            return true;
        }
        return !scope.Child(data, Ns::MC, u"AlternateContent");
    }

    // An idx-only placeholder is the kind of its layout's (else its
    // master's) top-level typed placeholder of that idx, the date, footer
    // and slide number aside; else an object.
    static std::string InheritedPlaceholderKind(PPTXSetupShapeHelper& setup, std::u16string_view idx)
    {
        // Begins at the parent, so the slide's own placeholders are never matched, and a layout's
        // match hides the master's. A slide placeholder with idx 13 over a layout's typed "pic"
        // with idx 13 gives "pic".
        for (PPTXSetupShapeHelper* part = setup.GetParentHelper(); part; part = part->GetParentHelper()) {
            XMLTag* tree = part->GetShapeTree();
            for (uint32_t i = 0; tree && i < tree->GetSubTagCount(); ++i) {
                XMLTag* shape = tree->GetSubTag(i);
                // Goes down by local name from shape to non-visual properties to "nvPr" to "ph",
                // without asking what the shape element is, so pictures and frames are matched
                // like text shapes.
                for (uint32_t j = 0; j < shape->GetSubTagCount(); ++j) {
                    XMLTag* nv = shape->GetSubTag(j);
                    for (uint32_t k = 0; k < nv->GetSubTagCount(); ++k) {
                        XMLTag* nvPr = nv->GetSubTag(k);
                        if (DrawingMLScope::Local(nvPr) != u"nvPr")
                            continue;
                        for (uint32_t m = 0; m < nvPr->GetSubTagCount(); ++m) {
                            XMLTag* ph = nvPr->GetSubTag(m);
                            if (DrawingMLScope::Local(ph) != u"ph")
                                continue;
                            RefPtr<String> at = DrawingMLScope::Attr(ph, u"idx");
                            RefPtr<String> type = DrawingMLScope::Attr(ph, u"type");
                            // Both attributes must be present; a match of one of the three
                            // excluded types does not end the search, which goes on to later
                            // shapes and then to the next parent.
                            if (at && type && at->View() == idx && type->View() != u"dt" && type->View() != u"ftr"
                                && type->View() != u"sldNum")
                                return type->UTF8();
                        }
                    }
                }
            }
        }
        return "obj";
    }

    // Adds text shapes and tables in document order, with a group's members placed flat where the
    // group stands. The slide's tree is depth 0, so 32 nested groups are read and a 33rd returns
    // false.
    bool ReadTree(PPTXSetupShapeHelper& setup, XMLTag* tree, std::vector<PresentationShapeText>& out, uint32_t depth)
    {
        if (!tree)
            return true;
        if (depth > kMaxGroupDepth)
            return false;
        DrawingMLScope& scope = setup.GetScope();
        DrawingMLScope::ElementScope enteredTree(scope, tree);
        for (uint32_t i = 0; i < tree->GetSubTagCount(); ++i) {
            XMLTag* shape = tree->GetSubTag(i);
            std::u16string_view local = DrawingMLScope::Local(shape);
            // Refused at once, as choosing between the alternatives is not done here; skipping it
            // could lose text without notice.
            if (local == u"AlternateContent")
                return false;
            bool isShape = local == u"sp" || local == u"cxnSp" || local == u"pic" || local == u"wsp";
            bool isGroup = local == u"grpSp" || local == u"wgp";
            if (!isShape && !isGroup && local != u"graphicFrame")
                continue;
            // Entered before the branches, so groups, frames and shapes are all read while their
            // own element is entered; it lasts to the end of this pass.
            DrawingMLScope::ElementScope entered(scope, shape);
            if (isGroup) {
                if (!ReadTree(setup, shape, out, depth + 1))
                    return false;
                continue;
            }
            if (!isShape) {
                if (!ReadFrame(setup, shape, out))
                    return false;
                continue;
            }
            // Connectors, pictures and "wsp" are recognised as shapes but give no text.
            if (local != u"sp")
                continue;
            OpenXMLNvSpPr nv(scope, shape);
            RefPtr<OpenXMLShapeProperties> properties = setup.SetupShapeProperties(shape, nv);
            XMLTag* body = properties ? properties->GetTxBodyTag() : nullptr;
            // Such a shape gets no entry at all, while one with a body of blank paragraphs does
            // get one.
            if (!body || !MakesObject(scope, shape, *properties))
                continue;
            std::string kind;
            // The kind stays empty for a shape that is no placeholder. A written type wins, then
            // the type inherited through idx, then "obj": type "title" with idx 0 gives "title"
            // without a search.
            if (XMLTag* placeholder = nv.GetPlaceholderTag()) {
                RefPtr<String> type = DrawingMLScope::Attr(placeholder, u"type");
                RefPtr<String> idx = type ? nullptr : DrawingMLScope::Attr(placeholder, u"idx");
                kind = type ? type->UTF8() : idx ? InheritedPlaceholderKind(setup, idx->View()) : std::string("obj");
            }
            // The reference is good only until the list grows again; ReadBody writes to this
            // entry's paragraphs and adds no entries, so it holds.
            PresentationShapeText& text = out.emplace_back();
            text.placeholder = std::move(kind);
            if (!ReadBody(setup, body, text.paragraphs))
                return false;
        }
        return true;
    }

    // The first shape of the page (groups not entered) whose placeholder is
    // the notes body.
    bool ReadNotesBody(PPTXSetupShapeHelper& setup, XMLTag* tree, std::vector<std::string>& notes)
    {
        if (!tree)
            return true;
        DrawingMLScope& scope = setup.GetScope();
        DrawingMLScope::ElementScope enteredTree(scope, tree);
        for (uint32_t i = 0; i < tree->GetSubTagCount(); ++i) {
            XMLTag* shape = tree->GetSubTag(i);
            std::u16string_view local = DrawingMLScope::Local(shape);
            // Unlike in a slide's tree, a frame is refused too, but only when it comes before the
            // notes body, since the search ends there.
            if (local == u"AlternateContent" || local == u"graphicFrame")
                return false;
            if (local != u"sp" && local != u"cxnSp" && local != u"pic" && local != u"wsp")
                continue;
            DrawingMLScope::ElementScope entered(scope, shape);
            OpenXMLNvSpPr nv(scope, shape);
            RefPtr<String> type = DrawingMLScope::Attr(nv.GetPlaceholderTag(), u"type");
            if (!type || type->View() != u"body")
                continue;
            RefPtr<OpenXMLShapeProperties> properties = setup.SetupShapeProperties(shape, nv);
            // A body placeholder that would make no object is not the notes, so the next one is
            // tried.
            if (!properties || !MakesObject(scope, shape, *properties))
                continue;
            // A picture or connector holding the body placeholder still ends the search, with no
            // notes.
            XMLTag* body = local == u"sp" ? properties->GetTxBodyTag() : nullptr;
            return !body || ReadBody(setup, body, notes);
        }
        return true;
    }

    PPTXDocument& m_package;
    // Kept for the whole walk, so slides that share a layout or master reuse its helper. It owns
    // the helpers that HelperFor hands out as plain pointers.
    PPTXSetupShapeHelpers m_helpers;
    // The slide whose shape tree is read, borrowed.
    PresentationSlideText* m_slide = nullptr;
};

} // namespace

namespace {

// Tree depth past which a comment's text is not looked for.
constexpr uint32_t kMostCommentDepth = 64;

} // namespace

// Goes through each comments part related to the slide and counts the "cm" elements directly under
// its root that hold text. A part that does not read adds nothing.
size_t PPTXSlideTextReader::CommentsOnSlide(PPTXDocument& package, PPTXSlideBase& slide)
{
    size_t comments = 0;
    for (const Ref<String>& name : slide.GetRelatedPartNames(
             package, u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments")) {
        RefPtr<XMLDocument> part = package.GetXMLDocumentFromZippedFile(name.get());
        XMLTag* root = part ? part->GetRootTag() : nullptr;
        for (uint32_t i = 0; root && i < root->GetSubTagCount(); ++i) {
            XMLTag* comment = root->GetSubTag(i);
            if (comment && DrawingMLScope::Local(comment) == u"cm" && XMLHelper::HoldsText(*comment, kMostCommentDepth))
                ++comments;
        }
    }
    return comments;
}

// The walk and its helpers live only for this call. An engine exception becomes false, the same
// answer as a refusal; other exceptions pass through to the caller.
bool PPTXSlideTextReader::ReadSlideTexts(PPTXDocument& package, std::vector<PresentationSlideText>& out)
{
    try {
        SlideTextWalk walk(package);
        return walk.ReadSlides(out);
    } catch (const EngineException&) {
        // The model's open says why.
        return false;
    }
}

} // namespace kelmo
