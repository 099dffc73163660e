#pragma once

// Class operations of the DOCX format: the value codecs between
// WordprocessingML attribute values and the numbers the element layer works
// with, and the trees of the parts a package makes on demand (numbering,
// notes, settings, web settings, comments).

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <string_view>

namespace kelmo {

class DOCXDocument;
class DOCXNumberProperties;

class DOCXHelper final {
public:
    DOCXHelper() = delete;

    // Lengths, truncated toward zero after double arithmetic. Twips beyond
    // the signed 16-bit range are clamped to it.
    static int16_t EMUToTwips(int32_t emu);
    static int32_t TwipsToEMU(int16_t twips);

    // The leading decimal digits of an attribute value as unsigned,
    // saturating at the largest 32-bit value; none or no digit: 0.
    static uint32_t LeadingUnsigned(const String* text);

    // "#RRGGBB" of an engine RGBA colour; "#" alone for alpha 0.
    static Ref<MutableString> ShapeColorStringFromColor(uint32_t color);
    // "RRGGBB" of an engine RGBA colour; null for alpha 0.
    static RefPtr<String> ColorStringFromColor(uint32_t color);
    // The name of the nearest of the sixteen highlight colours; null for
    // alpha 0.
    static String* HighlightNameFromColor(uint32_t color);
    // The colour (RGBA) of a highlight name; "none" and names not listed
    // give false.
    static bool ColorFromHighlightName(const String* name, uint32_t* color);

    // Underline kinds 1-17 (0: none or not listed). An empty value is 1.
    static int32_t GetDOCXUnderlineStyleFromUnderlineString(const String* text);
    static String* GetUnderlineStringFromDOCXUnderlineStyle(int32_t style);
    // The character style's underline kinds (0 none, 1 single, 2 double, 3
    // thick, ... 17 words) against the attribute's names: a name not listed
    // is 1, and a kind not listed has no name.
    static int32_t DocumentUnderlineStyleFromUnderlineString(const String* text);
    static String* UnderlineStringFromDocumentUnderlineStyle(int32_t style);
    // 0 none, 1 superscript, 2 subscript.
    static int32_t GetDOCXSuperSubscriptStyleFromSuperSubscriptString(const String* text);

    // Border line styles 0-192 in case-insensitive alphabetical order of
    // the border names; "single" (143) for an empty or unknown name.
    static constexpr int32_t kBorderSingle = 143;
    static constexpr int32_t kBorderStyleCount = 193;
    static int32_t GetDOCXBorderLineStyleFromBorderLineString(const String* text);
    static String* GetBorderLineStringFromDOCXBorderLineStyle(int32_t style);
    // The style when it is 0-192, else -1.
    static int32_t DOCXBorderStyleToDocumentBorderStyle(int32_t style);

    // Table layout: 0 none, 1 "autofit", 2 "fixed".
    static int32_t GetLayoutStyleFromLayoutString(const String* text);
    // Shading patterns 0-37 in alphabetical order; 0 for empty or unknown.
    static constexpr int32_t kShadingPatternCount = 38;
    static int32_t GetShadingPatternTypeFromShadingTypeString(const String* text);
    static String* GetShadingTypeStringFromShadingPatternType(int32_t type);

    // A copy ready for XML character data: control characters other than
    // tab, line feed and carriage return removed, "&", "<", ">" escaped.
    static RefPtr<MutableString> ProcessTextForOutput(const String* text);

    // The paragraph's number properties carry a non-empty numbering id.
    static bool IsInList(DOCXNumberProperties* properties, DOCXDocument* package);

    // ---- VML values ----
    // The value of the first declaration named name in a VML "style" value
    // ("name:value;..."): a ";" inside double quotes does not end a
    // declaration, a declaration splits at its first ":", and white space
    // around names and values is trimmed. Null when no declaration matches.
    static RefPtr<String> GetStyleValue(std::u16string_view name, const String* style);
    static std::optional<std::u16string> GetStyleValue(std::u16string_view name, std::u16string_view style);
    // The preset name of a VML shape type number ("o:spt"), borrowed:
    // "notPrimitive" for a number without a preset, none for 100.
    static String* PrstFromShapeType(int32_t type);
    // "v-text-anchor" values: the text vertical alignment (0 top, 1 middle,
    // 2 bottom) and the text anchor (0-5: top, middle, bottom, then the same
    // centred).
    static int32_t TVATFromVTextAnchor(std::u16string_view value);
    static int32_t ETATFromVTextAnchor(std::u16string_view value);
    // VML arrowheads: "block" 6, "classic" 2, "diamond" 3, "oval" 4, "open"
    // 1, anything else 0; lengths and widths 0.15, 0.5 or 0.75.
    static int32_t GetArrowheadStyleFromArrow(std::u16string_view name);
    static double GetArrowLengthFromString(std::u16string_view name);
    static double GetArrowWidthFromString(std::u16string_view name);

    // ---- Table conditional formatting ----
    // The 12-bit set of a "w:cnfStyle" "w:val": bit i for a "1" at
    // position i (first row, last row, first column, last column, odd and
    // even vertical band, odd and even horizontal band, then the top-left,
    // top-right, bottom-left and bottom-right cells); positions past the
    // end, or past the twelfth, count as not set. 0 for none.
    // The decoded value of a WordprocessingML attribute of tag (an
    // unprefixed one too); null when absent.
    static RefPtr<String> WordAttribute(const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view local);
    static constexpr uint32_t kCnfBitCount = 12;
    static uint32_t DoGetCnfValue(const String* value);
    static uint32_t DoGetCnfValue(std::u16string_view value);
    // Of a "w:cnfStyle" element, its scope that of its parent: the bits of
    // its "w:val"; without one, of the on/off attributes later editions
    // write instead ("w:firstRow"... "w:lastRowLastColumn"). 0 for none.
    static uint32_t GetCnfValue(const XMLNamespaceScope& scope, const XMLTag* cnfStyle);

    // ---- Deleted text ----
    // Each content item of the run ("w:r"; the scope that of its parent)
    // as deleted text: "w:t" becomes "w:delText" and "w:instrText"
    // "w:delInstrText", each keeping its prefix, text and attributes; tabs,
    // breaks, drawings and every other item stay as they are (a "w:del"
    // around the run marks them). Undeleted is the way back.
    static void ConvertDOCXRunToDeleted(const XMLNamespaceScope& scope, XMLTag& run);
    static void ConvertDOCXRunToUndeleted(const XMLNamespaceScope& scope, XMLTag& run);
    // One item; the scope that of its run. Answers whether it was renamed.
    static bool ConvertDOCXRunContentToDeleted(const XMLNamespaceScope& scope, XMLTag& content);
    static bool ConvertDOCXRunContentToUndeleted(const XMLNamespaceScope& scope, XMLTag& content);

    // Trees of the parts made on demand.
    static Ref<XMLDocument> SetupNumbering();
    static Ref<XMLDocument> SetupFootnotes();
    static Ref<XMLDocument> SetupEndnotes();
    static Ref<XMLDocument> DoSetupFootEndnotes(std::u16string_view root, std::u16string_view entry);
    static Ref<XMLDocument> SetupSettingsXMLDocument();
    static Ref<XMLDocument> SetupWebSettingsXMLDocument();
    static Ref<XMLDocument> SetupCommentsXMLDocument();
    // Parses a fixed part text; raises on a malformed one.
    static Ref<XMLDocument> ParseFixedPart(std::string_view utf8);
};

} // namespace kelmo
