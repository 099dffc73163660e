#pragma once

// How the content of a WordprocessingML paragraph is counted in offset
// units. A drawing in a paragraph is addressed by its offset, so whatever
// reads a paragraph into the document model (the DOCX reader) and whatever
// edits the paragraph's drawings in place must count through this walker.
//
// Counted, in document order, inside "w:r" elements (also when the runs sit
// in "w:hyperlink", "w:ins", "w:moveTo", "w:smartTag", "w:customXml",
// "w:dir", "w:bdo", "w:fldSimple", "w:sdt"/"w:sdtContent" or the preferred
// branch of a paragraph-level "mc:AlternateContent"), the one table of
// glyph lengths:
// - "w:t" and "w:delText": one unit per UTF-16 unit of its text as the tree
//   holds it, decoded; with xml:space="preserve" the leading white space
//   the XML reader skipped counts too;
// - "w:tab", "w:br", "w:cr", "w:sym", "w:noBreakHyphen", "w:softHyphen",
//   "w:ptab": one unit each (each shows as a character);
// - "w:footnoteReference", "w:endnoteReference", "w:commentReference": one
//   unit with a "w:id", none without (nothing to refer to);
// - "w:drawing", "w:pict", "w:object", and a run-level
//   "mc:AlternateContent" with an "mc:Choice" or an "mc:Fallback" (also a
//   Choice alone): one unit each, a drawing;
// - a field's begin "w:fldChar" holding "w:ffData/w:checkBox": one unit,
//   the box a check-box form field shows before its result.
// Nothing else counts: run properties, other field characters and codes, note
// number marks, comment marks, bookmarks, an empty "mc:AlternateContent",
// the content of "w:del" and "w:moveFrom" (so deleted text counts in its
// run, GetRunLength, and never in its paragraph), and the paragraphs inside
// text boxes, which belong to their drawing.
//
// Names are matched on (namespace URI, local name) through the declarations
// in force, so any prefix a producer chose reads ("ns0:r", or "r" under a
// default namespace); the prefixes above are the usual ones. The scope given
// is that of the paragraph: the part's root down to the paragraph entered
// (entering the paragraph itself is optional). The forms without a scope
// take the paragraph's own declarations only, for a paragraph that is the
// root of its tree.

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelmo {

class DOCXParagraphWalker final {
public:
    DOCXParagraphWalker() = delete;

    enum class ItemKind { kText, kCharacter, kDrawing };
    // The element a counted item is, for readers that make a node of it
    // and for the text form of the glyph view.
    enum class Glyph {
        kText,
        kDeletedText,
        kTab,
        kBreak,
        kCarriageReturn,
        kSymbol,
        kNoBreakHyphen,
        kSoftHyphen,
        kPositionTab,
        kFootnoteReference,
        kEndnoteReference,
        kCommentReference,
        kDrawing,
        kCheckBox,
    };
    struct Item {
        // Borrowed from the paragraph's tree.
        XMLTag* tag;
        ItemKind kind;
        uint32_t offset;
        uint32_t length;
        // The scope of the item's run (the item's parent), valid during
        // the visit only.
        const XMLNamespaceScope* scope;
        Glyph glyph = Glyph::kText;
    };

    // Calls visit for each counted element in document order (empty texts
    // included) until it answers false. Answers the units counted before
    // the stop, or the paragraph's length. A null paragraph has none. The
    // scope is left as it was given.
    static uint32_t Walk(XMLNamespaceScope& scope, XMLTag* paragraph, const std::function<bool(const Item&)>& visit);
    static uint32_t Walk(XMLTag* paragraph, const std::function<bool(const Item&)>& visit);
    static uint32_t GetLength(XMLNamespaceScope& scope, XMLTag* paragraph);
    static uint32_t GetLength(XMLTag* paragraph);
    // The drawing element ("w:drawing", "w:pict", "w:object" or
    // "mc:AlternateContent") whose unit is at the offset; null when the
    // offset holds text or another character, or lies past the end. When
    // found and asked, drawingScope receives the scope of the drawing's
    // parent, for DOCXDrawingEditor::ResolveShapes.
    static XMLTag* FindDrawingAtOffset(
        XMLNamespaceScope& scope, XMLTag* paragraph, uint32_t offset, XMLNamespaceScope* drawingScope = nullptr);
    static XMLTag* FindDrawingAtOffset(XMLTag* paragraph, uint32_t offset);
    // Whether the element (the scope that of its parent) is a field's begin
    // "w:fldChar" holding check-box form data.
    static bool IsCheckBoxBegin(const XMLNamespaceScope& scope, const XMLTag& fldChar);
    // Of such a begin mark (the scope that of its run's parent), the
    // "w:checkBox" element; null for any other.
    static XMLTag* GetCheckBoxData(const XMLNamespaceScope& scope, XMLTag& fldChar);
    // The units a "w:t" or "w:delText" element counts.
    static uint32_t GetTextLength(const XMLTag& text);
    // The text of a "w:t" or "w:delText" as it is counted (see above).
    static Ref<String> GetCountedText(const XMLTag& text);
    // The units one "w:r" counts by the table above, its deleted text
    // included; the scope is that of the run's parent.
    static uint32_t GetRunLength(const XMLNamespaceScope& scope, XMLTag* run);
    // Recognises a child of a run (the scope that of the run): true and the
    // item's kind, glyph and length when it counts (offset and scope left
    // as they were), false when it counts nothing.
    static bool Classify(const XMLNamespaceScope& scope, XMLTag& child, Item& item);
    // The one character standing for a counted non-text glyph where the
    // layer shows text: U+0009 for a tab, U+000A for a break or carriage
    // return, U+FFFC for every other one-unit object.
    static char16_t GetTextForm(Glyph glyph) noexcept;
    // The paragraph's content as text, one code unit per glyph unit: the
    // counted text of its texts, and each other glyph's text form.
    static std::u16string GetParagraphText(XMLNamespaceScope& scope, XMLTag* paragraph);

    // Whether the element's runs are walked like the paragraph's own (a
    // hyperlink, insertion, content control...; the list above); the scope
    // is that of the element's parent.
    static bool IsRunContainer(const XMLNamespaceScope& scope, const XMLTag& tag);

    // Of a run's "w:ruby" (a phonetic guide over base text; the scope that
    // of the run): its "w:rubyBase", whose runs count in the ruby's place,
    // one level deep (a ruby inside a base counts nothing); the guide text
    // counts nothing. Null when it has none.
    static XMLTag* GetRubyBase(const XMLNamespaceScope& scope, XMLTag& ruby);

    // Of an "mc:AlternateContent" (the scope that of its parent): the
    // branch that is read, the first "mc:Choice", else the "mc:Fallback";
    // null when it has neither.
    static XMLTag* GetPreferredBranch(const XMLNamespaceScope& scope, XMLTag& alternateContent);
};

// Whether the tag is (uri, local), the strict twin of uri included; the
// scope is that of the tag's parent.
inline bool DOCXNameIs(
    const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view uri, std::u16string_view local) noexcept
{
    return XMLNamespaceScope::LocalName(tag.NameView()) == local
        && OpenXMLNamespaces::IsNamespace(scope.NamespaceOf(tag), uri);
}

// A WordprocessingML element (local name).
inline bool DOCXNameIsW(const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view local) noexcept
{
    return DOCXNameIs(scope, tag, OpenXMLNamespaces::kWordprocessingML, local);
}

} // namespace kelmo
