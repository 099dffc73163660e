#pragma once

// Turns WordprocessingML run and paragraph properties ("w:rPr", "w:pPr")
// and the styles part into the word-processing model's styles. Only what the
// XML states is set, so a value left out is inherited along the style chain.
// Names are matched on (namespace URI, local name) through the scope given,
// which is that of the properties element's parent.

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/DOCXReaderWriter/DOCXListReader.h"
#include "Engine/Document/Document1.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace kelmo {

class CharacterStyle;
class DOCXDocument;
class ParagraphStyleBase;

class DOCXPropertyReader final {
public:
    // The document's named styles by their "w:styleId" (a map, so that a
    // run's style is found in constant time).
    using StyleMap = std::unordered_map<std::u16string, NamedStyle*>;

    // A WordprocessingML attribute of the tag (an unprefixed one as well);
    // null when absent.
    static RefPtr<String> GetAttribute(const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view local);
    // An on/off value: "1", "true" and "on" are on.
    static bool IsOn(std::u16string_view text) { return text == u"1" || text == u"true" || text == u"on"; }
    // An on/off property: absent value, "1", "true", "on" are on.
    static bool GetToggle(const XMLNamespaceScope& scope, const XMLTag& tag);
    // A whole number attribute; false when absent or not a number.
    static bool GetNumber(const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view local, int64_t* out);
    // The grid columns a row's "w:gridBefore" and "w:gridAfter" skip (each
    // at most 64).
    static uint64_t SkippedGridColumns(XMLNamespaceScope& scope, XMLTag& trPr);

    // Run properties onto style; "w:rStyle" is looked up in styles.
    static void ReadRunProperties(XMLNamespaceScope& scope, XMLTag& rPr, CharacterStyle& style, const StyleMap* styles);
    // Paragraph properties onto style; "w:pStyle" is looked up in styles,
    // "w:numPr" in lists (an unknown "w:numId", 0 among them, switches an
    // inherited list off; an "w:ilvl" outside 0 to 8 is left out).
    static void ReadParagraphProperties(XMLNamespaceScope& scope, XMLTag& pPr, ParagraphStyleBase& style,
        const StyleMap* styles, const DOCXListReader::ListMap* lists = nullptr);
    // Line spacing of "w:spacing": "auto" in 240ths of a line, "exact" and
    // "atLeast" in twentieths of a point.
    static void ReadLineSpacing(const XMLNamespaceScope& scope, const XMLTag& spacing, ParagraphStyleBase& style);

    // The sides of "w:spacing" in pPr left to the program
    // ("w:beforeAutospacing", "w:afterAutospacing"): 1 on, 0 off, -1 unset.
    using AutoSpacing = std::pair<int8_t, int8_t>;
    using AutoSpacingMap = std::unordered_map<const NamedStyle*, AutoSpacing>;
    static AutoSpacing ReadAutoSpacing(XMLNamespaceScope& scope, XMLTag& pPr);

    // The styles part into the document: the defaults and every style, with
    // its based-on (a style may name one that comes later; a missing one or
    // one that would close a loop is left out) and next styles. Fills map;
    // defaultParagraph, when given, gets the first paragraph style marked
    // as the default (the style of a paragraph that names none); autoSpacing,
    // when given, each style's own auto spacing sides.
    static void ReadStyles(DOCXDocument& package, Document1& document, StyleMap& map,
        const DOCXListReader::ListMap* lists = nullptr, NamedStyle** defaultParagraph = nullptr,
        AutoSpacingMap* autoSpacing = nullptr);
};

} // namespace kelmo
