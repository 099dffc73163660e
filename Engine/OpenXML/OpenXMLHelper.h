#pragma once

// Class operations shared by the three OOXML formats: the codecs between
// attribute text and engine values, typed attribute access, alternate-content
// look-ups, the XML declaration, document-property parts, media names,
// relationships-part names, and (OpenXMLHelperTheme.cpp) the default theme.
//
// Text never goes through the process locale: numbers are read and written
// with "." and ASCII digits only. Every reader accepts null and hostile text
// (empty, huge, NaN-producing, non-ASCII) and answers its zero value, never
// a non-finite number. Values written into attributes are escaped.
//
// Element look-ups that take a scope match on (namespace URI, local name);
// the scope must be that of the element searched (its declarations in
// force). New elements take the prefix the part already binds to the
// namespace.

#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class OpenXMLHelper final {
public:
    OpenXMLHelper() = delete;

    // "sm" 0.25, "lg" 0.75, anything else or none 0.5.
    static double ArrowheadDimensionFromString(const String* name)
    {
        if (name && name->View() == u"sm")
            return 0.25;
        if (name && name->View() == u"lg")
            return 0.75;
        return 0.5;
    }
    // "sm" below 0.3, "med" below 0.6, else "lg"; borrowed.
    static String* StringFromArrowheadDimension(double value)
    {
        if (value < 0.3)
            return KSTR("sm");
        if (value < 0.6)
            return KSTR("med");
        return KSTR("lg");
    }
    // "triangle" 6, "stealth" 2, "diamond" 3, "oval" 4, "arrow" 1, "none" or
    // none 0, any other name 5.
    static int ArrowheadStyleFromString(const String* name)
    {
        if (!name)
            return 0;
        std::u16string_view text = name->View();
        if (text == u"triangle")
            return 6;
        if (text == u"stealth")
            return 2;
        if (text == u"diamond")
            return 3;
        if (text == u"oval")
            return 4;
        if (text == u"arrow")
            return 1;
        if (text == u"none")
            return 0;
        return 5;
    }
    // 1 "arrow", 2 "stealth", 3 "diamond", 4 "oval", 5 "none", 6 "triangle",
    // anything else none; borrowed.
    static String* StringFromArrowheadStyle(int style)
    {
        switch (style) {
        case 1:
            return KSTR("arrow");
        case 2:
            return KSTR("stealth");
        case 3:
            return KSTR("diamond");
        case 4:
            return KSTR("oval");
        case 5:
            return KSTR("none");
        case 6:
            return KSTR("triangle");
        default:
            return nullptr;
        }
    }

    // ---- Colours (OpenXMLHelperColor.cpp); colours are engine RGBA ----

    // A colour attribute: absent or empty text gives the default; a name of
    // the colour table (case counts; "auto" the default, "none" 0xFFFFFF00);
    // else hexadecimal digits after an optional "#": more than three give
    // the low 24 bits as RGB, up to three one digit per channel, doubled.
    // Text with a character that is not a hexadecimal digit gives the
    // default. Alpha is opaque.
    static uint32_t ColorFromColorString(const String* text, uint32_t defaultColor);
    static bool IsColorAuto(const String* text) { return text && text->View() == u"auto"; }
    // Name table 1 web names, 2 highlight names, other values none. Null for
    // a colour of alpha 0, or with no name and no hexadecimal fallback.
    static RefPtr<String> ColorStringFromColor(
        uint32_t color, int nameTable, bool hexFallback, bool withHash, bool alphaPrefix)
    {
        return ColorStringFromColorEx(color, nameTable, hexFallback, withHash, alphaPrefix, false);
    }
    // nearest: the colour is first replaced by the nearest of the sixteen
    // named colours.
    static RefPtr<String> ColorStringFromColorEx(
        uint32_t color, int nameTable, bool hexFallback, bool withHash, bool alphaPrefix, bool nearest);
    // dB^2 x 0.11 + dR^2 x 0.3 + dG^2 x 0.59 over the colour bytes.
    static uint32_t GetSquareColorDiff(uint32_t a, uint32_t b);
    // The candidate replaces best (and its distance is answered) only when
    // strictly nearer.
    static uint32_t GetClosestSquareColorDiff(uint32_t color, uint32_t candidate, uint32_t bestDiff, uint32_t& best);
    // "dk1" 0, "lt1" 1, "dk2" 2, "lt2" 3, "accent1".."accent6" 4..9,
    // "hlink" 10, "folHlink" 11; -1 otherwise.
    static int GetClrSchemeIndex(std::u16string_view name);

    // ---- DrawingML names ----

    // Dash kind: "solid" 0; "dot", "sysDash" 1; "dash", "dashDot",
    // "sysDashDot", "sysDashDotDot" 2; "lgDash", "lgDashDot",
    // "lgDashDotDot" 3; "sysDot" 4; other 0.
    static int LineStyleFromPrstDash(const String* name);
    // The 54 preset pattern names in character-code order: type = position;
    // -1 (or null) outside the list.
    static int PatternTypeFromPatternValue(const String* name);
    static String* PatternValueFromPatternType(int type);
    // "val N" (first word "val" in any case) as a fraction of N thousandths
    // of a percent; 0 for any other formula.
    static double GetFormulaValueFromString(const String* formula);
    // "val " and the fraction in thousandths of a percent.
    static Ref<String> GetStringFromFormulaValue(double fraction);
    // A length text as points: "in", "cm", "mm", "pt" units (any case);
    // "em", "ex" or "%" give 12 for a non-zero number; a bare number is EMU
    // (x / 12,700).
    static double GetPointSize(const String* text);

    // ---- Scalar codecs ----

    // False for null, for "0" and for "no", "false", "f", "off" in any case;
    // true for anything else, the empty text included.
    static bool BoolFromString(const String* text);
    // "1" or "0"; borrowed.
    static String* StringFromBool(bool flag);
    // The leading decimal integer (spaces skipped, optional sign), held
    // within int32; 0 for null or text without one.
    static int32_t NumberFromString(const String* text);
    static Ref<String> StringFromNumber(int32_t value);
    // The leading decimal number (sign, digits, ".", exponent); 0 for null,
    // text without one, or a value that is not finite.
    static double RealFromString(const String* text);
    // Two decimal places; not-finite values write "0.00".
    static Ref<String> StringFromReal(double value);
    // Thousandths of a percent ("50000"), or a number ending in "%" ("50%"),
    // as a fraction; 0 for null or empty text.
    static double PercentageFromString(const String* text);
    // The fraction in thousandths of a percent, rounded to nearest (halves
    // away from zero) and held within int32; not a number writes "0".
    static Ref<String> StringFromPercentage(double fraction);
    // 60000ths of a degree as degrees; 0 for null or empty text.
    static double AngleFromString(const String* text);
    // Degrees in 60000ths, rounded and held as StringFromPercentage does.
    static Ref<String> StringFromAngle(double degrees);
    // "yyyy-mm-ddThh:mm:ss" with optional fractional seconds and "Z" or a
    // "+hh:mm"/"-hh:mm" offset, which is applied; the date alone is
    // midnight UTC. Missing or unreadable components count 0; a date the
    // calendar cannot hold, like null text, gives the date built from zeros.
    static Ref<Date> DateFromString(const String* text);
    // "yyyy-mm-ddThh:mm:ssZ" in UTC; a null date writes 1899-12-31T00:00:00Z.
    static Ref<String> StringFromDate(const Date* date);
    // The current moment in the form above: what a new package's creation
    // and modification dates carry.
    static Ref<String> StringFromCurrentDate();

    // ---- Attributes, by qualified name ----

    // -1 absent; 0 for exactly "0", "no", "false", "f" or "off"; else 1.
    static int32_t GetAttributeBooleanEx(const XMLTag* tag, const String* name);
    static bool GetAttributeBoolean(const XMLTag* tag, const String* name, bool defaultValue = false);
    static void SetAttributeBoolean(XMLTag* tag, const String* name, bool flag);
    static int32_t GetAttributeNumberEx(const XMLTag* tag, const String* name, int32_t defaultValue);
    static int32_t GetAttributeNumber(const XMLTag* tag, const String* name)
    {
        return GetAttributeNumberEx(tag, name, 0);
    }
    static void SetAttributeNumber(XMLTag* tag, const String* name, int32_t value);
    static double GetAttributeRealEx(const XMLTag* tag, const String* name, double defaultValue);
    static double GetAttributeReal(const XMLTag* tag, const String* name) { return GetAttributeRealEx(tag, name, 0); }
    // Up to nine decimal places, trailing zeros removed, "." always.
    static void SetAttributeReal(XMLTag* tag, const String* name, double value);
    // The same readings of an attribute found otherwise (a scope's
    // FindAttribute); null counts as absent.
    static int32_t AttributeBooleanEx(const XMLAttribute* attribute);
    static int32_t AttributeNumberEx(const XMLAttribute* attribute, int32_t defaultValue);
    static double AttributeRealEx(const XMLAttribute* attribute, double defaultValue);
    // Sets or adds the attribute with the value escaped and quoted, so any
    // text ("&", "<", quotes) stays well-formed.
    static void SetAttributeValue(XMLTag* tag, const String* name, String* value);
    // Number text as SetAttributeReal writes it.
    static Ref<String> StringFromRealForAttribute(double value);
    // The first child of that qualified name, appended when missing; true
    // removes its "val" (an empty toggle means true), false sets it to "0".
    // "val" takes the child's own prefix ("w:val" on "w:b").
    static void SetSubTagBool(XMLTag* tag, const String* childName, bool flag);

    // ---- XML structure ----

    // Names the declaration "xml" and adds version "1.0", encoding "UTF-8"
    // and standalone "yes", in that order.
    static void SetupXMLHeaderTag(XMLTag* header);
    // A new document with the declaration and a root of that name.
    static Ref<XMLDocument> CreateXMLDocument(const String* rootName);
    // prefix ":" local, or local alone for a null or empty prefix.
    static Ref<String> CreateXMLTagName(const String* prefix, const String* local);
    // A part name as an archive entry has it: without its leading "/".
    static std::u16string_view WithoutLeadingSlash(std::u16string_view partName) noexcept
    {
        if (!partName.empty() && partName.front() == u'/')
            partName.remove_prefix(1);
        return partName;
    }
    // The name for a new element beside the root's: the root's prefix, when
    // it has one (the package parts bind their one namespace at the root).
    static Ref<String> NameWithRootPrefix(const XMLTag& root, std::u16string_view local);
    // The name a new element in namespace uri takes under parent: the
    // prefix the scope binds to uri ("" for the default namespace), else
    // fallbackPrefix, declared on the new element by the caller (see
    // DeclareIfUnbound).
    static Ref<String> NameForNewTag(const XMLNamespaceScope& scope, std::u16string_view uri,
        std::u16string_view fallbackPrefix, std::u16string_view local);
    // Adds xmlns:prefix = uri to tag when scope does not bind uri.
    static void DeclareIfUnbound(
        const XMLNamespaceScope& scope, XMLTag* tag, std::u16string_view uri, std::u16string_view prefix);

    // Alternate content. The scope is that of parent (left as it was found:
    // the look-ups enter the blocks they search and leave them); names are
    // matched on (uri, local), the markup-compatibility elements on their
    // own URI.
    // Inserts at index an "mc:AlternateContent" holding "mc:Choice"
    // (Requires = requiredPrefix) with a new empty element, then
    // "mc:Fallback" with another; answers the choice's element and puts the
    // fallback's in the box. Both belong to the tree.
    static XMLTag* CreateAlternateContentChildTag(XMLNamespaceScope& scope, XMLTag* parent, uint32_t index,
        std::u16string_view uri, std::u16string_view prefix, std::u16string_view local,
        std::u16string_view requiredPrefix, ObjectRef& fallback);
    // For each alternate-content child in order, each branch in order: a
    // choice counts only when required is given and equals its "Requires";
    // a fallback always. The first child (uri, local) of a counted branch
    // wins; without one, parent's own first such child.
    static XMLTag* FindAlternateContentChildTag(XMLNamespaceScope& scope, XMLTag* parent, std::u16string_view uri,
        std::u16string_view local, const String* required);
    // Replaces the first alternate-content block whose choice holds a
    // (uri, local) child by one new empty element of that name at the same
    // index, answered; null and nothing changed without such a block.
    static XMLTag* ReplaceAlternateContentChildTag(
        XMLNamespaceScope& scope, XMLTag* parent, std::u16string_view uri, std::u16string_view local);
    // The first (uri, local) child; without one, the first inside the
    // fallback of any alternate-content child, in document order.
    static XMLTag* FindSubTagOrFallback(
        XMLNamespaceScope& scope, XMLTag* tag, std::u16string_view uri, std::u16string_view local);
    // The path of a part's relationships part: folder, "_rels/", file
    // name, ".rels".
    static Ref<String> RelTargetFromTarget(const String* path);

    // ---- Package contents ----

    // A fresh extended-properties part.
    static Ref<XMLDocument> SetupDocPropsApp();
    // A fresh core-properties part dated now (or at the given date).
    static Ref<XMLDocument> SetupDocPropsCore(const Date* created = nullptr);
    // Appends a child of that name whose text is the text (escaped when
    // written); borrowed.
    static XMLTag* AddPropertyXMLTag(XMLTag* parent, const String* name, const String* text);
    // The number in "AppVersion" of an extended-properties part ("14.0000"
    // gives 14); 0 without the part, the element or its text.
    static double GetAppVersion(const XMLDocument* docPropsApp);
    // "media/img%d.<ext>" for types 1-8; null otherwise.
    static const char16_t* GetImageTypeMediaFormat(int32_t imageType);
    // The content type of those media files ("image/x-emf" for type 3);
    // null for a type outside 1-8.
    static const char16_t* GetImageTypeContentType(int32_t imageType);
    // The media name for a drawing number ("media/img5.png"); null for a
    // type outside 1-8.
    static RefPtr<String> MediaNameForImageType(int32_t imageType, uint32_t number);
    // From the extension in any case: 1 jpeg/jpg, 2 png, 3 emf, 4 wmf,
    // 5 pict, 6 dib, 7 tiff, 8 gif, else 0.
    static int32_t ImageTypeFromFilename(const String* name);

    // ---- The default theme (OpenXMLHelperTheme.cpp) ----

    // Fills a theme root already named "a:theme" with the system's default
    // theme; the "a:extLst" only when all three extension values are given.
    static void SetupThemeXML(
        const String* extensionURI, const String* versionId, const String* familyId, XMLTag* theme);
    // A whole default-theme part: declaration, "a:theme" with "xmlns:a" and
    // "name" "Office Theme", and SetupThemeXML.
    static Ref<XMLDocument> CreateDefaultThemeDocument(
        const String* extensionURI = nullptr, const String* versionId = nullptr, const String* familyId = nullptr);
    static void AddClrSchemeEntryXMLTags(
        XMLTag* scheme, const String* entry, bool systemColor, const String* value, const String* lastColor);
    static void AddFontXMLTags(XMLTag* font, bool major);
    static void AddThemeFontXMLTags(XMLTag* font, const String* script, const String* typeface);
    // Null tint, shade or satMod: that child is not written.
    static XMLTag* AddThemeSolidFillXMLTag(
        XMLTag* parent, const String* tint, const String* shade, const String* saturationModulation);
    static void AddThemeSchemeClrXMLTag(
        XMLTag* parent, const String* tint, const String* shade, const String* saturationModulation);
    static void AddThemeGsXMLTag(XMLTag* stops, const String* position, const String* tint, const String* shade,
        const String* saturationModulation);
    static void AddThemeLnXMLTag(XMLTag* lines, const String* width, const String* tint, const String* shade,
        const String* saturationModulation);
    static XMLTag* AddThemeEffectStyleXMLTag(XMLTag* effects, const String* distance, const String* alpha);
    static void AddCirclePathXMLTag(
        XMLTag* gradient, const String* l, const String* t, const String* r, const String* b);
};

} // namespace kelmo
