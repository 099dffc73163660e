/*
 * Turns the numbering part's lists into list level groups and maps number format names to list
 * type numbers and back. ReadLists walks the "w:num" children of the root, finds the abstract
 * definition of each and hands its levels to ReadLevel, which fills one style per level. ReadLevel
 * leaves the number format to ReadNumFmt, which goes through the same name table the public
 * lookups use. A namespace scope travels with the walk and has to be entered and left in step with
 * the tags. Picture bullets come from a callback that caches them for the whole read.
 */
#include "Engine/DOCXReaderWriter/DOCXListReader.h"

#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/DOCXReaderWriter/DOCXDrawingReader.h"
#include "Engine/DOCXReaderWriter/DOCXPropertyReader.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Platform/Foundation/Data.h"

#include <algorithm>
#include <functional>

namespace kelmo {

namespace {

constexpr std::u16string_view kListW = OpenXMLNamespaces::kWordprocessingML;
constexpr uint32_t kListLevels = 9;

// The result is the name's position in the table, so "center" gives 3; a missing or unknown name
// gives 0, the same as "left". ListJc in the list writer indexes a table in the same order, so the
// two must change together.
int32_t NumberAlignmentFromJc(std::u16string_view name)
{
    static constexpr std::u16string_view kNames[] = { u"left", u"right", u"both", u"center", u"distribute", u"end",
        u"highKashida", u"lowKashida", u"mediumKashida", u"numTab", u"start", u"thaiDistribute" };
    for (int32_t i = 0; i < 12; ++i) {
        if (kNames[i] == name)
            return i;
    }
    return 0;
}

// Twips as a signed 16-bit value, in inches.
double ListInches(int64_t twips)
{
    // Only the low 16 bits count, so larger values wrap: 720 gives 0.5, while 65,535 becomes -1
    // and gives -1/1440.
    return static_cast<int16_t>(static_cast<uint16_t>(twips & 0xFFFF)) / 1440.0;
}

// The picture of a "w:numPicBullet" by its id; none when it has no bytes.
using PictureBullets = std::function<RefPtr<ImageAttributes1>(const String& id)>;

// The name a "w:numFmt" gives its kind: a custom one's format string.
std::u16string_view NumFmtName(XMLNamespaceScope& scope, XMLTag& numFmt, RefPtr<String>& name, RefPtr<String>& format)
{
    // The returned view can point into either string, so the caller owns both and must keep them
    // unchanged while it uses the view.
    name = DOCXPropertyReader::GetAttribute(scope, numFmt, u"val");
    format = DOCXPropertyReader::GetAttribute(scope, numFmt, u"format");
    std::u16string_view text = name ? name->View() : std::u16string_view();
    if (text == u"custom")
        text = format ? format->View() : std::u16string_view(u"custom");
    return text;
}

// The level's kind. Writers put a custom format in an alternate content's
// choice with a plain one in its fallback: the choice counts when it names
// a kind we know, the fallback otherwise.
void ReadNumFmt(XMLNamespaceScope& scope, XMLTag& lvl, DocumentListLevelStyle& level)
{
    RefPtr<String> name, format;
    // A plain "w:numFmt" wins outright. With neither it nor an alternate content, the level keeps
    // the type it was created with.
    if (XMLTag* numFmt = scope.FindSubTag(lvl, kListW, u"numFmt")) {
        level.SetListType(DOCXListReader::ListTypeFromNumFmt(NumFmtName(scope, *numFmt, name, format)));
        return;
    }
    XMLTag* alternate = scope.FindSubTag(lvl, OpenXMLNamespaces::kMarkupCompatibility, u"AlternateContent");
    if (!alternate)
        return;
    // Work on copies of the scope, so that prefixes declared on the alternate content or on a
    // branch resolve there and the caller's scope needs no undoing.
    XMLNamespaceScope inner = scope;
    inner.Enter(*alternate);
    // 0 can mean "no fallback seen" because ListTypeFromNumFmt starts at 1.
    int32_t fallback = 0;
    for (const std::u16string_view branch : { u"Choice", u"Fallback" }) {
        XMLTag* tag = inner.FindSubTag(*alternate, OpenXMLNamespaces::kMarkupCompatibility, branch);
        if (!tag)
            continue;
        XMLNamespaceScope within = inner;
        within.Enter(*tag);
        XMLTag* numFmt = within.FindSubTag(*tag, kListW, u"numFmt");
        if (!numFmt)
            continue;
        const std::u16string_view text = NumFmtName(within, *numFmt, name, format);
        // The fallback is only remembered here and applied after the loop. It needs no known name:
        // an unknown one becomes decimal.
        if (branch == u"Fallback") {
            fallback = DOCXListReader::ListTypeFromNumFmt(text);
        } else if (DOCXListReader::IsKnownNumFmt(text)) {
            level.SetListType(DOCXListReader::ListTypeFromNumFmt(text));
            return;
        }
    }
    if (fallback)
        level.SetListType(fallback);
}

// Expects the scope of the level's parent and gives it back unchanged, as each Enter below has its
// Leave. Properties absent from the tag leave the style's own values in place.
void ReadLevel(XMLNamespaceScope& scope, XMLTag& lvl, DocumentListLevelStyle& level, const PictureBullets& pictures)
{
    using Props = DOCXPropertyReader;
    scope.Enter(lvl);
    ReadNumFmt(scope, lvl, level);
    for (uint32_t i = 0; i < lvl.GetSubTagCount(); ++i) {
        XMLTag& item = *lvl.GetSubTag(i);
        // Children of other namespaces are passed over, which includes an alternate content;
        // ReadNumFmt has already dealt with that one.
        if (!OpenXMLNamespaces::IsNamespace(scope.NamespaceOf(item), kListW))
            continue;
        std::u16string_view name = XMLNamespaceScope::LocalName(item.NameView());
        int64_t number = 0;
        if (name == u"start") {
            if (Props::GetNumber(scope, item, u"val", &number) && number >= 0 && number <= 0x7FFFFFFF)
                level.SetStartAt(static_cast<uint32_t>(number));
        } else if (name == u"lvlText") {
            level.SetFormat(Props::GetAttribute(scope, item, u"val"));
        } else if (name == u"lvlJc") {
            RefPtr<String> value = Props::GetAttribute(scope, item, u"val");
            level.SetNumberAlignment(NumberAlignmentFromJc(value ? value->View() : std::u16string_view()));
        } else if (name == u"pPr") {
            scope.Enter(item);
            if (XMLTag* ind = scope.FindSubTag(item, kListW, u"ind")) {
                // "left" is tried first and "start", the other name for the same edge, only when
                // it gives no number.
                if (Props::GetNumber(scope, *ind, u"left", &number) || Props::GetNumber(scope, *ind, u"start", &number))
                    level.SetIndentAt(ListInches(number));
                // One signed offset holds both kinds: a hanging 360 is stored as -0.25 and a first
                // line of 360 as 0.25. Hanging wins when both are present.
                if (Props::GetNumber(scope, *ind, u"hanging", &number))
                    level.SetAlignedAt(-ListInches(number));
                else if (Props::GetNumber(scope, *ind, u"firstLine", &number))
                    level.SetAlignedAt(ListInches(number));
            }
            if (XMLTag* tabs = scope.FindSubTag(item, kListW, u"tabs")) {
                scope.Enter(*tabs);
                // Only the first child is looked at. Its position replaces the stops the level
                // had, and without a readable one they stay.
                XMLTag* tab = tabs->GetSubTagCount() ? tabs->GetSubTag(0) : nullptr;
                if (tab && Props::GetNumber(scope, *tab, u"pos", &number)) {
                    TabInfo* info = level.GetTabInfoForWriting();
                    info->DeleteAllTabStops();
                    info->AddTabStop_(ListInches(number), 0, 0);
                }
                scope.Leave();
            }
            scope.Leave();
        } else if (name == u"rPr") {
            Ref<CharacterStyle> style = CharacterStyle::Create();
            Props::ReadRunProperties(scope, item, *style, nullptr);
            level.SetBulletOrNumberCharacterStyle(style.get());
        } else if (name == u"isLgl") {
            level.SetIsLegal(true);
        } else if (name == u"lvlRestart") {
            // An out-of-range value is dropped, not clamped.
            if (Props::GetNumber(scope, item, u"val", &number) && number >= 0 && number <= 9)
                level.SetLevelRestart(static_cast<uint32_t>(number));
        } else if (name == u"lvlPicBulletId") {
            RefPtr<String> id = Props::GetAttribute(scope, item, u"val");
            if (RefPtr<ImageAttributes1> picture = id ? pictures(*id) : nullptr)
                level.SetLowLevelListBulletImage(std::move(picture));
        } else if (name == u"suff") {
            RefPtr<String> value = Props::GetAttribute(scope, item, u"val");
            std::u16string_view text = value ? value->View() : std::u16string_view();
            // "tab", an unknown word and a missing value all give 0; the writer turns 1 and 2 back
            // into these words.
            level.SetNumberSuffix(text == u"space" ? 1 : text == u"nothing" ? 2 : 0);
        }
    }
    scope.Leave();
}

} // namespace

namespace {

// A name's position plus one is its list type: "none" is 1, "custom" 14, "decimal" 15. Inserting
// or reordering entries would shift the types of all that follow and break the 15 used as the
// default. The last three entries are format strings of custom kinds, matched because NumFmtName
// passes on the format text in place of "custom".
constexpr std::u16string_view kNumFmtNames[] = { u"none", u"bullet", u"aiueo", u"aiueoFullWidth", u"arabicAbjad",
    u"arabicAlpha", u"bahtText", u"cardinalText", u"chicago", u"chineseCounting", u"chineseCountingThousand",
    u"chineseLegalSimplified", u"chosung", u"custom", u"decimal", u"decimalEnclosedCircle",
    u"decimalEnclosedCircleChinese", u"decimalEnclosedFullstop", u"decimalEnclosedParen", u"decimalFullWidth",
    u"decimalFullWidth2", u"decimalHalfWidth", u"decimalZero", u"dollarText", u"ganada", u"hebrew1", u"hebrew2", u"hex",
    u"hindiConsonants", u"hindiCounting", u"hindiNumbers", u"hindiVowels", u"ideographDigital",
    u"ideographEnclosedCircle", u"ideographLegalTraditional", u"ideographTraditional", u"ideographZodiac",
    u"ideographZodiacTraditional", u"iroha", u"irohaFullWidth", u"japaneseCounting", u"japaneseDigitalTenThousand",
    u"japaneseLegal", u"koreanCounting", u"koreanDigital", u"koreanDigital2", u"koreanLegal", u"lowerLetter",
    u"lowerRoman", u"numberInDash", u"ordinal", u"ordinalText", u"russianLower", u"russianUpper", u"taiwaneseCounting",
    u"taiwaneseCountingThousand", u"taiwaneseDigital", u"thaiCounting", u"thaiLetters", u"thaiNumbers", u"upperLetter",
    u"upperRoman", u"vietnameseCounting", u"001, 002, 003, ...", u"0001, 0002, 0003, ...",
    u"00001, 00002, 00003, ..." };

} // namespace

// Searches the table in order, counting from 1. A custom format "001, 002, 003, ..." gives 64, and
// a format string not in the table ends as decimal.
int32_t DOCXListReader::ListTypeFromNumFmt(std::u16string_view name)
{
    int32_t type = 1;
    for (std::u16string_view known : kNumFmtNames) {
        if (known == name)
            return type;
        ++type;
    }
    return 15;
}

// The bare word "custom" is in the table but says nothing about the format, so it does not count;
// ReadNumFmt then prefers the fallback branch.
bool DOCXListReader::IsKnownNumFmt(std::u16string_view name)
{
    return std::find(std::begin(kNumFmtNames), std::end(kNumFmtNames), name) != std::end(kNumFmtNames)
        && name != u"custom";
}

// The range test must come first, since the later ones index the table with the type. Types 14 and
// 64 to 66 give "decimal". The view refers to a literal, so it outlives the call.
std::u16string_view DOCXListReader::ListTypeToNumFmt(int32_t type)
{
    // The zero-padded kinds are custom formats: written as plain decimal.
    if (type < 1 || type > static_cast<int32_t>(std::size(kNumFmtNames))
        || kNumFmtNames[type - 1].find(u',') != std::u16string_view::npos || kNumFmtNames[type - 1] == u"custom")
        return u"decimal";
    return kNumFmtNames[type - 1];
}

// Adds to the map without clearing it, and leaves it untouched when the package has no numbering
// root.
void DOCXListReader::ReadLists(DOCXDocument& package, ListMap& lists)
{
    DOCXNumbering* numbering = package.GetNumberingIfAny();
    XMLTag* root = numbering ? numbering->GetPart()->GetRootTag() : nullptr;
    if (!root)
        return;
    XMLNamespaceScope rootScope;
    rootScope.Enter(*root);
    // Each picture bullet is read once, whatever the levels that show it.
    RefPtr<DOCXSetupShapeHelper> setup;
    // Keyed by bullet id. An empty pointer is a valid entry, so a bullet without a picture is not
    // looked up again either.
    std::unordered_map<std::u16string, RefPtr<ImageAttributes1>> seen;
    const PictureBullets pictures = [&](const String& id) -> RefPtr<ImageAttributes1> {
        auto found = seen.find(std::u16string(id.View()));
        if (found != seen.end())
            return found->second;
        DOCXNumPicBullet* bullet = numbering->FindNumPicBullet(&id);
        RefPtr<ImageAttributes1> picture;
        if (bullet && bullet->GetRId()) {
            // The helper is made on the first bullet that needs it, for the numbering part, whose
            // relationships the ids belong to.
            if (!setup)
                setup = DOCXSetupShapeHelper::Create(package, numbering->GetPart()->GetName());
            Ref<ImageAttributes1> image = DOCXDrawingReader::ImageFromRelationship(*setup, bullet->GetRId());
            // The image object exists even when the relationship names no picture, so the bytes
            // decide whether there is one.
            if (image->GetData() && image->GetData()->Length())
                picture = std::move(image);
        }
        seen.emplace(std::u16string(id.View()), picture);
        return picture;
    };
    for (uint32_t n = 0; n < root->GetSubTagCount(); ++n) {
        XMLTag& numTag = *root->GetSubTag(n);
        if (!DOCXNameIsW(rootScope, numTag, u"num"))
            continue;
        RefPtr<String> numId = DOCXPropertyReader::GetAttribute(rootScope, numTag, u"numId");
        DOCXListNum* num = numId ? numbering->FindListNum(numId.get()) : nullptr;
        // The first "w:num" with an id wins; a repeated id, or one already in the map, is skipped.
        if (!num || !num->GetNumId() || lists.count(std::u16string(num->GetNumId()->View())))
            continue;
        Ref<DocumentListLevelGroup> group = DocumentListLevelGroup::Create(false, false);
        DOCXListAbstractNum* abstractNum = numbering->FindListAbstractNum(num->GetAbstractNumId(), true);
        XMLTag* definition = abstractNum ? abstractNum->GetAbstractNumTag() : nullptr;
        XMLNamespaceScope scope;
        // A fresh scope is entered along the path from the root, so prefixes declared on the way
        // resolve inside the definition. If there is no definition, the group is still added
        // below, just without levels.
        if (definition && scope.EnterPath(*root, *definition)) {
            for (uint32_t i = 0; i < definition->GetSubTagCount(); ++i) {
                XMLTag& lvl = *definition->GetSubTag(i);
                if (!DOCXNameIsW(scope, lvl, u"lvl"))
                    continue;
                int64_t index = 0;
                // A level outside 0 to 8 would grow the group without bound.
                if (!DOCXPropertyReader::GetNumber(scope, lvl, u"ilvl", &index) || index < 0 || index >= kListLevels)
                    continue;
                Ref<DocumentListLevelStyle> level = DocumentListLevelStyle::Create();
                ReadLevel(scope, lvl, *level, pictures);
                group->SetListLevelStyleAt(static_cast<uint32_t>(index), level);
            }
        }
        // The group keeps its package instance, so an edit that puts more
        // paragraphs into the list reuses it.
        group->SetLowLevelDocumentList(RefPtr<Object>(num));
        // The key is the id text as the record holds it, the same text the duplicate test above
        // uses.
        lists.emplace(std::u16string(num->GetNumId()->View()), std::move(group));
    }
}

} // namespace kelmo
