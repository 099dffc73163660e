/*
 * Tests build a Deck, call the presentation's own methods on its document, and then read the
 * deck's MirrorLog to see what reached the backing. Both fakes append to that one log, so PPT and
 * PPTX calls appear in a single sequence. No real container or package work is done: the slide,
 * shape, notes and blip handles that the fakes return are numbered strings made and kept alive by
 * the log. A deck's slides start without handles, so a test that expects mirrored calls has to
 * supply some first, with BackSlides or by hand.
 */
#pragma once

// Recording fakes of a presentation's two backings, and small hand-built
// presentations: masters with layouts and slides, backed by PPT containers
// or PPTX parts that are plain strings.

#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationMirror.h"
#include "Engine/Presentation/Slide.h"

#include <sstream>
#include <string>
#include <vector>

namespace kelmo::presentationtest {

// One mirror call: its name, the backing handle it was given (container or
// part), whether it was handed the document's PPTInfo, and its other
// arguments as text.
struct MirrorCall {
    std::string name;
    // Meant for comparison by address only. Handles made by the log stay referenced in
    // MirrorLog::made, so no later object can take over their address and match by accident.
    const Object* target = nullptr;
    // False when the call carries no info at all, which is so for every PPTX entry, and also when
    // a different info object was passed.
    bool withInfo = false;
    std::string args;
};

// Default stream formatting drops trailing zeros and keeps six significant digits: 2.0 gives "2",
// 0.25 gives "0.25" and 1234567.0 gives "1.23457e+06". Expected strings must be written in that
// form, and values that differ only past the sixth digit look the same.
inline std::string Num(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

inline std::string Box(double x1, double y1, double x2, double y2)
{
    return Num(x1) + "," + Num(y1) + "," + Num(x2) + "," + Num(y2);
}

// Both fakes hold the log by reference, so it has to outlive them. Clearing calls starts a new
// stretch of recording and leaves made alone, so earlier handles remain valid.
struct MirrorLog {
    std::vector<MirrorCall> calls;
    // Compared by address in Record. While it is null, no entry can have withInfo set.
    const OfficeProtocolInfo* expectedInfo = nullptr;
    // Handles the fakes hand back, kept alive here.
    std::vector<Ref<Object>> made;

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const MirrorCall& call : calls)
            names.push_back(call.name);
        return names;
    }
    // The number is the count of handles made so far, whatever their kind: after "slide container
    // 0" the next blip is "blip 1". The vector may reallocate as it grows, but the strings are
    // separate objects, so earlier pointers stay good.
    RefPtr<Object> Make(const std::string& what)
    {
        made.push_back(String::CreateFromUTF8Lossy(what + " " + std::to_string(made.size())));
        return made.back().get();
    }
    void Record(const char* name, const Object* target, const OfficeProtocolInfo* info, std::string args)
    {
        calls.push_back({ name, target, info && info == expectedInfo, std::move(args) });
    }
};

// Apart from the blip reference in AddImageToSlide, no method here changes the objects it is
// given, so a change a test sees on a slide was made by the presentation code.
class RecordingPPT final : public PresentationPPTMirror {
public:
    explicit RecordingPPT(MirrorLog& log) : m_log(log) { }

    RefPtr<Object> CreateDefaultListLevelGroup(EmbeddedDocument* text) override
    {
        m_log.Record("PPT.CreateDefaultListLevelGroup", nullptr, nullptr, text ? "text" : "no text");
        return NonDocumentListLevelGroup::Create(false, false);
    }

    // The target logged is the master's container, since the slide's own does not exist until this
    // returns. A following MoveSlide can be matched to the new slide through the handle returned
    // here.
    RefPtr<Object> AddEmptySlide(OfficeProtocolInfo* info, Object* master, LayoutSlide*, Slide*) override
    {
        m_log.Record("PPT.AddEmptySlide", master, info, "");
        return m_log.Make("slide container");
    }
    void MoveSlide(Object* c, uint32_t index, OfficeProtocolInfo* info) override
    {
        m_log.Record("PPT.MoveSlide", c, info, std::to_string(index));
    }
    void PopulateSlideFromLayout(Slide*, LayoutSlide*) override
    {
        m_log.Record("PPT.PopulateSlideFromLayout", nullptr, nullptr, "");
    }
    void DeleteSlide(Object* c, OfficeProtocolInfo* info) override { m_log.Record("PPT.DeleteSlide", c, info, ""); }
    void SetSlideHidden(Object* c, bool v, OfficeProtocolInfo* info) override
    {
        m_log.Record("PPT.SetSlideHidden", c, info, v ? "1" : "0");
    }
    void SetSlideHideParentsGraphics(Object* c, bool v, OfficeProtocolInfo* info) override
    {
        m_log.Record("PPT.SetSlideHideParentsGraphics", c, info, v ? "1" : "0");
    }
    RefPtr<Object> AddLineToSlide(Object* c, double a, double b, double d, double e, OfficeProtocolInfo* i) override
    {
        return Shape("PPT.AddLineToSlide", c, i, Box(a, b, d, e));
    }
    RefPtr<Object> AddRectangleToSlide(
        Object* c, double a, double b, double d, double e, OfficeProtocolInfo* i) override
    {
        return Shape("PPT.AddRectangleToSlide", c, i, Box(a, b, d, e));
    }
    // The two flags are written with their names, so a swap shows in the text: type 1, name 2, box
    // 0,0,3,4, master true and spt false give "1,2,0,0,3,4,fHaveMaster=1,fHaveSpt=0".
    RefPtr<Object> AddRectanglePlaceholderToSlide(Object* c, int type, int name, double a, double b, double d, double e,
        bool master, bool spt, OfficeProtocolInfo* i) override
    {
        return Shape("PPT.AddRectanglePlaceholderToSlide", c, i,
            std::to_string(type) + "," + std::to_string(name) + "," + Box(a, b, d, e)
                + ",fHaveMaster=" + (master ? "1" : "0") + ",fHaveSpt=" + (spt ? "1" : "0"));
    }
    RefPtr<Object> AddEllipseToSlide(Object* c, double a, double b, double d, double e, OfficeProtocolInfo* i) override
    {
        return Shape("PPT.AddEllipseToSlide", c, i, Box(a, b, d, e));
    }
    RefPtr<Object> AddPolygonToSlide(
        Object* c, double a, double b, double d, double e, uint32_t sides, OfficeProtocolInfo* i) override
    {
        return Shape("PPT.AddPolygonToSlide", c, i, Box(a, b, d, e) + "," + std::to_string(sides));
    }
    RefPtr<Object> AddTriangleToSlide(
        Object* c, double a, double b, double d, double e, int kind, OfficeProtocolInfo* i) override
    {
        return Shape("PPT.AddTriangleToSlide", c, i, Box(a, b, d, e) + "," + std::to_string(kind));
    }
    // The blip is made before the shape, so in an empty log they become "blip 0" and "shape
    // container 1". The blip handle goes out through the caller's reference, as the return value
    // is already taken by the shape.
    RefPtr<Object> AddImageToSlide(
        Object* c, double a, double b, double d, double e, ObjectRef& blip, OfficeProtocolInfo* i) override
    {
        blip.ReplaceRef(m_log.Make("blip"));
        return Shape("PPT.AddImageToSlide", c, i, Box(a, b, d, e));
    }
    RefPtr<Object> AddShapeToSlide_(
        Object* c, double a, double b, double d, double e, const String* preset, OfficeProtocolInfo* i) override
    {
        return Shape("PPT.AddShapeToSlide_", c, i, Box(a, b, d, e) + "," + (preset ? preset->UTF8() : "<null>"));
    }
    // Tells whether each handle was passed, not which one: "shape,blip" when both are there,
    // "none,blip" if the shape is missing.
    void DeleteShape(Object* c, Object* shape, Object* blip, OfficeProtocolInfo* i) override
    {
        m_log.Record("PPT.DeleteShape", c, i, std::string(shape ? "shape" : "none") + (blip ? ",blip" : ""));
    }
    void SetShapeIndex(Object* c, Object*, uint32_t index, OfficeProtocolInfo* i) override
    {
        m_log.Record("PPT.SetShapeIndex", c, i, std::to_string(index));
    }
    RefPtr<Object> AddLineToNotesSlide(
        Object* c, double a, double b, double d, double e, OfficeProtocolInfo* i) override
    {
        return Shape("PPT.AddLineToNotesSlide", c, i, Box(a, b, d, e));
    }
    RefPtr<Object> AddRectangleToNotesSlide(
        Object* c, double a, double b, double d, double e, OfficeProtocolInfo* i) override
    {
        return Shape("PPT.AddRectangleToNotesSlide", c, i, Box(a, b, d, e));
    }
    RefPtr<Object> AddRectanglePlaceholderToNotesSlide(
        Object* c, int type, int name, double a, double b, double d, double e, OfficeProtocolInfo* i) override
    {
        return Shape("PPT.AddRectanglePlaceholderToNotesSlide", c, i,
            std::to_string(type) + "," + std::to_string(name) + "," + Box(a, b, d, e));
    }
    RefPtr<Object> AddTriangleToNotesSlide(
        Object* c, double a, double b, double d, double e, int kind, OfficeProtocolInfo* i) override
    {
        return Shape("PPT.AddTriangleToNotesSlide", c, i, Box(a, b, d, e) + "," + std::to_string(kind));
    }
    void DeleteNotesShape(Object* c, Object* shape, Object*, OfficeProtocolInfo* i) override
    {
        m_log.Record("PPT.DeleteNotesShape", c, i, shape ? "shape" : "none");
    }
    // The same call makes notes pages and notes masters; the cast tells them apart by the object's
    // real type.
    RefPtr<Object> AddSlideNotes(Object* c, NotesSlide* page, OfficeProtocolInfo* i) override
    {
        m_log.Record("PPT.AddSlideNotes", c, i, DynamicCast<NotesMasterSlide>(page) ? "notes master" : "notes");
        return m_log.Make("notes container");
    }
    void AddPlaceholdersToNotesMasterSlide(NotesMasterSlide*) override
    {
        m_log.Record("PPT.AddPlaceholdersToNotesMasterSlide", nullptr, nullptr, "");
    }
    void AddPlaceholdersToNotesSlide(NotesSlide*, NotesMasterSlide*) override
    {
        m_log.Record("PPT.AddPlaceholdersToNotesSlide", nullptr, nullptr, "");
    }
    void SetShapeText(KelmoGraphicObjectBase*, EmbeddedDocument* document, OfficeProtocolInfo* i) override
    {
        m_log.Record("PPT.SetShapeText", nullptr, i, document ? "text" : "none");
    }
    void SetSlideFillType(Object* c, int type, OfficeProtocolInfo* i) override
    {
        m_log.Record("PPT.SetSlideFillType", c, i, std::to_string(type));
    }
    void SetSlideFillColor(Object* c, uint32_t color, OfficeProtocolInfo* i) override
    {
        m_log.Record("PPT.SetSlideFillColor", c, i, std::to_string(color));
    }

private:
    // PPT methods that add a shape, on slides and on notes pages, end here. The entry's target is
    // the container that receives the shape, and the new handle goes to the caller.
    RefPtr<Object> Shape(const char* name, Object* c, OfficeProtocolInfo* info, std::string args)
    {
        m_log.Record(name, c, info, std::move(args));
        return m_log.Make("shape container");
    }

    MirrorLog& m_log;
};

// Only SetupSlideFromPPTXSlide changes an object it is given; the other methods log and, where
// needed, return a handle.
class RecordingPPTX final : public PresentationPPTXMirror {
public:
    explicit RecordingPPTX(MirrorLog& log) : m_log(log) { }

    RefPtr<Object> SetupShapeTextListLevelGroup(Object* part, Object* element, EmbeddedDocument* text) override
    {
        m_log.Record("PPTX.SetupShapeTextListLevelGroup", part, nullptr,
            std::string(element ? "element" : "no element") + (text ? ",text" : ",no text"));
        return NonDocumentListLevelGroup::Create(false, false);
    }

    // What GetLayoutSlideForSlide answers.
    LayoutSlide* layoutForSlide = nullptr;

    // No target is logged, as the part is only now being made. Index 1 with populate gives
    // "1,populate", and without it just "1". The position comes with the creation call, so a new
    // slide needs no separate move.
    RefPtr<Object> NewPPTXSlide(uint32_t index, LayoutSlide*, bool populate) override
    {
        m_log.Record("PPTX.NewPPTXSlide", nullptr, nullptr, std::to_string(index) + (populate ? ",populate" : ""));
        return m_log.Make("slide part");
    }
    void SetupSlideFromPPTXSlide(Slide* slide, Object* part) override
    {
        m_log.Record("PPTX.SetupSlideFromPPTXSlide", part, nullptr, "");
        // Links the slide to its part, so that the slide is backed once creation is done and later
        // changes have a part to go to.
        slide->m_pPPTXSlideBase = part;
    }
    void MoveSlide(Object* part, uint32_t to) override
    {
        m_log.Record("PPTX.MoveSlide", part, nullptr, std::to_string(to));
    }
    void DeleteSlide(Object* part) override { m_log.Record("PPTX.DeleteSlide", part, nullptr, ""); }
    // Gives the same layout for whatever part it is asked about, and null until a test sets
    // layoutForSlide.
    LayoutSlide* GetLayoutSlideForSlide(Object* part, PresentationDocument*) override
    {
        m_log.Record("PPTX.GetLayoutSlideForSlide", part, nullptr, "");
        return layoutForSlide;
    }
    void CreateStandardLayout(MasterSlide*, int type) override
    {
        m_log.Record("PPTX.CreateStandardLayout", nullptr, nullptr, std::to_string(type));
    }
    RefPtr<Object> AddLine(Object* p, double a, double b, double d, double e) override
    {
        return Element("PPTX.AddLine", p, Box(a, b, d, e));
    }
    RefPtr<Object> AddRectangle(Object* p, double a, double b, double d, double e) override
    {
        return Element("PPTX.AddRectangle", p, Box(a, b, d, e));
    }
    RefPtr<Object> AddRectanglePlaceholder(
        Object* p, int type, int name, double a, double b, double d, double e) override
    {
        return Element("PPTX.AddRectanglePlaceholder", p,
            std::to_string(type) + "," + std::to_string(name) + "," + Box(a, b, d, e));
    }
    RefPtr<Object> AddEllipse(Object* p, double a, double b, double d, double e) override
    {
        return Element("PPTX.AddEllipse", p, Box(a, b, d, e));
    }
    RefPtr<Object> AddPolygon(Object* p, double a, double b, double d, double e, uint32_t sides) override
    {
        return Element("PPTX.AddPolygon", p, Box(a, b, d, e) + "," + std::to_string(sides));
    }
    RefPtr<Object> AddTriangle(Object* p, double a, double b, double d, double e, int kind) override
    {
        return Element("PPTX.AddTriangle", p, Box(a, b, d, e) + "," + std::to_string(kind));
    }
    void SetTriangleApexRatio(Object* element, double ratio) override
    {
        m_log.Record("PPTX.SetTriangleApexRatio", element, nullptr, Num(ratio));
    }
    RefPtr<Object> AddImage(Object* p, ImageAttributes1* image, double a, double b, double d, double e) override
    {
        return Element("PPTX.AddImage", p, Box(a, b, d, e) + (image ? ",picture" : ",none"));
    }
    RefPtr<Object> AddComplexShape_(Object* p, double a, double b, double d, double e, const String* preset) override
    {
        return Element("PPTX.AddComplexShape_", p, Box(a, b, d, e) + "," + (preset ? preset->UTF8() : "<null>"));
    }
    void DeleteShape(Object* p, Object* element) override
    {
        m_log.Record("PPTX.DeleteShape", p, nullptr, element ? "element" : "none");
    }
    void SetShapeIndex(Object* p, Object*, uint32_t index) override
    {
        m_log.Record("PPTX.SetShapeIndex", p, nullptr, std::to_string(index));
    }
    void SetSlideHidden(Object* p, bool v) override { m_log.Record("PPTX.SetSlideHidden", p, nullptr, v ? "1" : "0"); }
    void SetSlideHideParentsGraphics(Object* p, bool v) override
    {
        m_log.Record("PPTX.SetSlideHideParentsGraphics", p, nullptr, v ? "1" : "0");
    }
    RefPtr<Object> AddSlideNotes(Object* p) override
    {
        m_log.Record("PPTX.AddSlideNotes", p, nullptr, "");
        return m_log.Make("notes part");
    }
    RefPtr<Object> AddSlideMasterNotes(Object* p) override
    {
        m_log.Record("PPTX.AddSlideMasterNotes", p, nullptr, "");
        return m_log.Make("notes master part");
    }
    void SetShapeText(Object*, Object* part, EmbeddedDocument* document) override
    {
        m_log.Record("PPTX.SetShapeText", part, nullptr, document ? "text" : "none");
    }
    void SetSlideBackgroundColor(Object* p, uint32_t color) override
    {
        m_log.Record("PPTX.SetSlideBackgroundColor", p, nullptr, std::to_string(color));
    }
    void SetSlideNoBackground(Object* p) override { m_log.Record("PPTX.SetSlideNoBackground", p, nullptr, ""); }

private:
    RefPtr<Object> Element(const char* name, Object* p, std::string args)
    {
        m_log.Record(name, p, nullptr, std::move(args));
        return m_log.Make("element");
    }

    MirrorLog& m_log;
};

// A presentation with both mirrors recording into one log, and a master
// with layouts: the first of each kind usable.
struct Deck {
    // Members are destroyed in reverse order, so the document, declared first, goes last, after
    // the fakes and the log. The log has to stay above ppt and pptx, whose initializers bind a
    // reference to it.
    Ref<PresentationDocument> document = PresentationDocument::Create();
    MirrorLog log;
    Ref<RecordingPPT> ppt = adoptRef(new RecordingPPT(log));
    Ref<RecordingPPTX> pptx = adoptRef(new RecordingPPTX(log));
    MasterSlide* master = nullptr;
    LayoutSlide* layout = nullptr;

    // Slides get the layout as parent and the names s0, s1 and so on, which Order reports, but
    // neither container nor part.
    explicit Deck(uint32_t slides = 0)
    {
        document->m_pPPTInfo = PPTInfo::Create();
        log.expectedInfo = document->m_pPPTInfo.get();
        document->m_pPPTMirror = ppt.get();
        document->m_pPPTXMirror = pptx.get();
        master = document->NewMasterSlide();
        layout = master->CreateLayoutSlide();
        for (uint32_t i = 0; i < slides; ++i) {
            Slide* slide = document->NewSlide();
            slide->SetParentSlide(layout);
            slide->SetName(String::CreateFromUTF8Lossy("s" + std::to_string(i)).get());
        }
        // Building the deck may have marked the document, so the flag is reset last; after this,
        // IsDirty reflects only what the test did.
        document->SetClean(true);
    }
    ~Deck()
    {
        // The document outlives both fakes and the log during destruction, so its mirrors are
        // detached first. Otherwise its teardown could reach a fake whose log is gone.
        document->m_pPPTMirror = nullptr;
        document->m_pPPTXMirror = nullptr;
    }

    // The slides' names in list order.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (const Ref<Slide>& slide : document->GetSlides())
            names.push_back(slide->GetName() ? slide->GetName()->UTF8() : "<new>");
        return names;
    }
    // Gives every slide a PPT container (ppt) or a PPTX part.
    void BackSlides(bool ppt)
    {
        // Writes the fields directly, so nothing is logged. The parentheses below make the
        // conditional itself the target of the assignment; without them the assignment would
        // belong to the PPTX branch alone.
        for (const Ref<Slide>& slide : document->GetSlides()) {
            RefPtr<Object> handle = log.Make(ppt ? "slide container" : "slide part");
            (ppt ? slide->m_pContainer : slide->m_pPPTXSlideBase) = handle;
        }
    }
};

} // namespace kelmo::presentationtest
