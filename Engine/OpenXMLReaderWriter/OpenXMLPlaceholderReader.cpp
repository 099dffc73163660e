// OpenXMLReaderWriter: presentation placeholders. A shape with a "p:ph"
// gets the presentation model's placeholder number for the kind of part
// that holds it, its own-prompt flag, and the placeholder of the parent part
// (a slide's layout, a layout's master) it inherits from.

#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"

namespace kelmo {

namespace {

// The element the object was read from: its shape, or its graphic frame.
XMLTag* SourceElement(const KelmoObjectBase* object)
{
    // Only graphic objects carry a source element, so any other kind, or a null object, gives null
    // here and its callers treat it as no placeholder.
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    if (!graphic)
        return nullptr;
    // The shape tag is tried first, and the frame tag is the fallback for objects such as tables
    // and charts that sit in a graphic frame.
    if (auto* tag = DynamicCast<XMLTag>(graphic->m_pXMLGroupOrShapeTag.get()))
        return tag;
    return DynamicCast<XMLTag>(graphic->m_pXMLGraphicFrameTag.get());
}

XMLTag* PlaceholderOf(const DrawingMLScope& scope, const KelmoObjectBase* object)
{
    XMLTag* shape = SourceElement(object);
    if (!shape)
        return nullptr;
    OpenXMLNvSpPr nv(scope, shape);
    return nv.GetPlaceholderTag();
}

// The test relies on the number SetShapePlaceholderData stores, not on the XML. Objects of a
// layout or master therefore need their numbers before a child part searches them, or the search
// passes over them.
bool IsPlaceholderObject(const KelmoObjectBase* object)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    return graphic && graphic->GetShapeType_() != 0;
}

// Two missing strings do not count as equal, so a shape without an idx never pairs with another
// that lacks one. The comparison is of text: "1" and "01" differ.
bool Same(const String* a, const String* b)
{
    return a && b && a->View() == b->View();
}

} // namespace

int OpenXMLReaderWriter::GetShapeTypeForEachSlide(const String* name)
{
    if (!name)
        return 0;
    std::u16string_view text = name->View();
    struct Entry {
        std::u16string_view name;
        int number;
    };
    static constexpr Entry kShared[] = { { u"chart", 25 }, { u"clipArt", 24 }, { u"dgm", 22 }, { u"media", 26 },
        { u"obj", 21 }, { u"pic", 28 }, { u"tbl", 23 }, { u"ctrTitle", 3 } };
    for (const Entry& entry : kShared) {
        if (text == entry.name)
            return entry.number;
    }
    return 0;
}

int OpenXMLReaderWriter::PlaceholderTypeForPart(PlaceholderPart part, const String* name)
{
    if (!name)
        return 0;
    std::u16string_view text = name->View();
    // Columns: slide, notes slide, layout, master, notes master; 0 falls to
    // the shared table.
    struct Row {
        std::u16string_view name;
        int numbers[5];
    };
    // Each row is indexed by the numeric value of PlaceholderPart, so the columns must keep the
    // enum's order. A name can be listed here and still use the shared table: "ctrTitle" has 0 for
    // a slide and ends as 3 there, but is 8 on a layout.
    static constexpr Row kRows[] = {
        { u"title", { 1, 1, 6, 6, 6 } },
        { u"body", { 2, 17, 7, 7, 11 } },
        { u"ctrTitle", { 0, 0, 8, 8, 8 } },
        { u"subTitle", { 18, 18, 9, 9, 9 } },
        { u"dt", { 12, 12, 12, 12, 12 } },
        { u"sldNum", { 29, 29, 13, 13, 13 } },
        { u"ftr", { 14, 14, 14, 14, 14 } },
        { u"hdr", { 15, 15, 15, 15, 15 } },
        { u"sldImg", { 0, 16, 0, 0, 10 } },
    };
    for (const Row& row : kRows) {
        if (text == row.name) {
            int number = row.numbers[static_cast<int>(part)];
            // A 0 that the shared table cannot fill either stays 0, as for "sldImg" on a slide,
            // and the caller then stores no number.
            return number ? number : GetShapeTypeForEachSlide(name);
        }
    }
    return GetShapeTypeForEachSlide(name);
}

RefPtr<String> OpenXMLReaderWriter::GetGraphicTypeNameFromIndex(
    const DrawingMLScope& scope, const String* idx, const KelmoObjectGroup* objects)
{
    if (!idx || !objects)
        return nullptr;
    for (uint32_t i = 0; i < objects->GetSubObjectCount(); ++i) {
        KelmoObjectBase* object = objects->GetObjectAtIndex(i);
        XMLTag* ph = PlaceholderOf(scope, object);
        if (!ph)
            continue;
        RefPtr<String> own = DrawingMLScope::Attr(ph, u"idx");
        RefPtr<String> type = DrawingMLScope::Attr(ph, u"type");
        // A placeholder with the right idx but no type does not end the search; a later one with
        // the same idx may still name a kind.
        if (!Same(own.get(), idx) || !type)
            continue;
        std::u16string_view name = type->View();
        // Date, footer and slide number placeholders are passed over, so an idx they share with a
        // content placeholder cannot turn that content into a footer field.
        if (name != u"dt" && name != u"ftr" && name != u"sldNum")
            return type;
    }
    return nullptr;
}

void OpenXMLReaderWriter::SetShapePlaceholderData(const DrawingMLScope& scope, KelmoObjectBase* object, XMLTag* shape,
    PlaceholderPart part, const KelmoObjectGroup* parentObjects, const KelmoObjectGroup* masterObjects)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    if (!graphic || !shape)
        return;
    OpenXMLNvSpPr nv(scope, shape);
    XMLTag* ph = nv.GetPlaceholderTag();
    if (!ph)
        return;
    RefPtr<String> type = DrawingMLScope::Attr(ph, u"type");
    RefPtr<String> idx = DrawingMLScope::Attr(ph, u"idx");

    // The type number.
    int number = 0;
    // These three kinds can resolve a missing type through idx. Masters and notes masters take the
    // else branch, where the type attribute alone decides and a missing one gives 0.
    if (part == PlaceholderPart::Slide || part == PlaceholderPart::NotesSlide || part == PlaceholderPart::Layout) {
        RefPtr<String> name = type;
        if (!name && idx) {
            // An idx-only placeholder takes its kind from the parent part's
            // placeholder with that idx, else the master's; else "obj".
            if (part == PlaceholderPart::Slide) {
                name = GetGraphicTypeNameFromIndex(scope, idx.get(), parentObjects);
                if (!name)
                    name = GetGraphicTypeNameFromIndex(scope, idx.get(), masterObjects);
            } else if (part == PlaceholderPart::Layout) {
                name = GetGraphicTypeNameFromIndex(scope, idx.get(), parentObjects);
            }
            // Reached on a notes slide at once, since it searches no parent, and elsewhere when no
            // parent had a usable type. "obj" gives 21. With neither type nor idx this block is
            // skipped and the number stays 0.
            if (!name)
                name = String::Create(u"obj");
        }
        if (name) {
            // A layout is looked up in the slide column on purpose, because the switch below
            // expects slide numbers. For example, "body" gives 2 here and becomes 7 there, and
            // "subTitle" goes from 18 to 9.
            PlaceholderPart column
                = part == PlaceholderPart::NotesSlide ? PlaceholderPart::NotesSlide : PlaceholderPart::Slide;
            number = PlaceholderTypeForPart(column, name.get());
        }
        // Numbers that mean the same on both kinds of part, such as 28 for "pic" or 12 for "dt",
        // pass through the default case unchanged. A new slide number that differs on masters
        // needs a case here as well as a table row.
        if (part == PlaceholderPart::Layout) {
            // A layout's slide numbers become master numbers.
            switch (number) {
            case 1:
                number = 6;
                break;
            case 2:
                number = 7;
                break;
            case 3:
                number = 8;
                break;
            case 18:
                number = 9;
                break;
            case 29:
                number = 13;
                break;
            case 0:
                number = PlaceholderTypeForPart(PlaceholderPart::Master, type.get());
                break;
            default:
                break;
            }
        }
    } else {
        number = PlaceholderTypeForPart(part, type.get());
    }
    // An unknown kind leaves whatever number the object already had, and the parent search below
    // then goes by that number.
    if (number != 0)
        graphic->SetShapeType_(number);

    // The own prompt.
    RefPtr<String> prompt = DrawingMLScope::Attr(ph, u"hasCustomPrompt");
    graphic->SetPlaceholderCustomised_(prompt && (prompt->View() == u"true" || prompt->View() == u"1"));

    // The placeholder parent: by idx, else by type.
    if (!IsPlaceholderObject(graphic) || !parentObjects
        || (part != PlaceholderPart::Slide && part != PlaceholderPart::Layout))
        return;
    // The idx wins when both are present, since several placeholders of one type can share a part
    // and only the idx tells them apart.
    const String* key = idx ? idx.get() : type.get();
    if (!key)
        return;
    for (uint32_t i = 0; i < parentObjects->GetSubObjectCount(); ++i) {
        KelmoObjectBase* candidate = parentObjects->GetObjectAtIndex(i);
        XMLTag* candidatePh = IsPlaceholderObject(candidate) ? PlaceholderOf(scope, candidate) : nullptr;
        if (!candidatePh)
            continue;
        RefPtr<String> candidateIdx = DrawingMLScope::Attr(candidatePh, u"idx");
        bool match = false;
        // A candidate with an idx is matched on idx alone. If this shape has only a type, the key
        // is that type's text, so a "body" without idx does not match a candidate with idx "1".
        // Candidates without an idx are compared by type, even when this shape has an idx of its
        // own.
        if (candidateIdx) {
            match = Same(key, candidateIdx.get());
        } else if (type) {
            RefPtr<String> candidateType = DrawingMLScope::Attr(candidatePh, u"type");
            std::u16string_view mine = type->View();
            std::u16string_view theirs = candidateType ? candidateType->View() : std::u16string_view();
            // Plain and centred titles stand in for each other in one direction per level: a
            // slide's "title" accepts a layout's "ctrTitle", and a layout's "ctrTitle" accepts a
            // master's "title".
            match = (candidateType && mine == theirs)
                || (part == PlaceholderPart::Slide && mine == u"title" && theirs == u"ctrTitle")
                || (part == PlaceholderPart::Layout && mine == u"ctrTitle" && theirs == u"title");
        }
        if (match) {
            // The first match in object order wins, so the order of the parent's objects decides
            // between duplicates.
            graphic->SetPlaceholderParent_(DynamicCast<KelmoGraphicObjectBase>(candidate));
            return;
        }
    }
}

void OpenXMLReaderWriter::SetPlaceholderDataOfObjects(const DrawingMLScope& scope, KelmoObjectGroup& objects,
    PlaceholderPart part, const KelmoObjectGroup* parentObjects, const KelmoObjectGroup* masterObjects)
{
    // Members of nested groups are not visited. Objects without a source element pass null as the
    // shape, which makes the call return before it changes anything.
    for (uint32_t i = 0; i < objects.GetSubObjectCount(); ++i) {
        KelmoObjectBase* object = objects.GetObjectAtIndex(i);
        SetShapePlaceholderData(scope, object, SourceElement(object), part, parentObjects, masterObjects);
    }
}

} // namespace kelmo
