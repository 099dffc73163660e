/*
 * Checks and translates edits to a DOCX-backed document before the package applies them. Engine
 * numbers (connector type, shape kind, wrap type and side) are checked or turned into the names
 * used in the file, and the call then goes to the DOCXDocument, which does the writing. No state
 * is kept between calls. A null document is answered with false or null.
 */
#include "Engine/DOCXReaderWriter/DOCXModifier.h"

namespace kelmo {

bool DOCXModifier::SetFloatingLineConnectorType(
    DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, int type)
{
    const String* preset = OpenXMLReaderWriter::PrstFromConnectorType(type);
    if (!docx || !preset)
        return false;
    bool changed = docx->SetFloatingItemPreset(element, offset, preset);
    // VML names the routing only: straight, elbow (bent) or curved.
    std::u16string_view name = preset->View();
    // The preset's prefix decides: "bentConnector3" gives elbow, "curvedConnector3" gives curved,
    // and a name with neither prefix gives straight.
    const char16_t* routing = name.starts_with(u"bentConnector") ? u"elbow"
        : name.starts_with(u"curvedConnector")                   ? u"curved"
                                                                 : u"straight";
    Ref<String> text = String::Create(routing);
    // The VML call stands first so that it runs even when the preset was already written; with
    // "changed" on the left, the short circuit would skip it.
    return docx->SetFloatingLineConnectorType(element, offset, text.get()) || changed;
}

XMLTag* DOCXModifier::DoAddShape(DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, int shapeType,
    bool isInline, double left, double top, double width, double height)
{
    // 10 and 15 name no shape: nothing is written for them.
    if (!docx || shapeType < 3 || shapeType > 52 || shapeType == 10 || shapeType == 15)
        return nullptr;
    return docx->DoAddShape(element, offset, shapeType, isInline, left, top, width, height);
}

bool DOCXModifier::InsertShape(
    DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, int shapeType, double width, double height)
{
    return DoAddShape(docx, element, offset, shapeType, true, 0, 0, width, height) != nullptr;
}

bool DOCXModifier::AddFloatingShape(DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, int shapeType,
    double left, double top, double width, double height)
{
    return DoAddShape(docx, element, offset, shapeType, false, left, top, width, height) != nullptr;
}

bool DOCXModifier::SetFloatingItemWrapType(
    DOCXDocument* docx, DOCXDocumentObject* element, uint32_t offset, int wrapType, int wrapText)
{
    if (!docx)
        return false;
    static constexpr const char16_t* kSides[] = { u"bothSides", u"left", u"right", u"largest" };
    const char16_t* wrap = wrapType == 1 ? u"wp:wrapSquare" : wrapType == 2 ? u"wp:wrapTopAndBottom" : u"wp:wrapNone";
    Ref<String> name = String::Create(wrap);
    // A side outside 0 to 3 falls back to bothSides, which keeps the index inside kSides.
    Ref<String> side = String::Create(kSides[wrapText >= 0 && wrapText <= 3 ? wrapText : 0]);
    return docx->SetFloatingItemWrapType(element, offset, name.get(), wrapType == 1 ? side.get() : nullptr);
}

} // namespace kelmo
