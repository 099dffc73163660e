// kelmo dump FILE dml [PART]: the typed DrawingML objects of every shape's
// and group's properties, every table (with the style the table reader
// finds for it), every chart text body, and a table-styles part, part by
// part.

#include "DumpCommand.h"
#include "DumpDiagramViews.h"

#include "Command.h"
#include "OutputQuoting.h"
#include "PackageFile.h"
#include "Printers/FormatPrinter.h"

#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/OpenXML/A4_1_CT_TextBody.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/OpenXML_20_4.h"
#include "Engine/OpenXML/OpenXML_20_5.h"
#include "Engine/OpenXML/OpenXML_21_1.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

// A text as written, "-" when absent.
std::string Written(const String* text)
{
    // The quotes keep an empty text apart from an absent one: an empty string shows as a pair of
    // quotes, a null pointer as a bare -.
    return text ? "\"" + PlainEscapedKeepingBackslashes(text->View()) + "\"" : std::string("-");
}

// Joins the column, column offset, row and row offset in that order. A null marker gives one "-",
// while a marker that lacks a child keeps its place in the four, as in "1",-,"4","0" for a missing
// colOff.
std::string Marker(const SML_MarkerBase* marker)
{
    if (!marker)
        return "-";
    auto value = [](const OpenXMLBase* part) { return part ? Written(part->GetCText()) : std::string("-"); };
    return value(marker->m_pSML_col.get()) + "," + value(marker->m_pSML_colOff.get()) + ","
        + value(marker->m_pSML_row.get()) + "," + value(marker->m_pSML_rowOff.get());
}

// A worksheet drawing part's anchors, one line each, in document order:
// kind, editAs, the markers' texts, pos, ext and the class of the first
// object the sheet shows.
void DescribeSheetDrawing(std::string& out, XMLTag& root, const std::string& shown)
{
    // The part is read into one object holding all its anchors, so the lines follow the order of
    // m_pAnchors.
    Ref<SML_wsDr> drawing = SML_wsDr::ParseSML_wsDr(&root, nullptr, true);
    out += "# anchors " + shown + "\n";
    for (const Ref<SML_anchor_Base>& anchor : drawing->m_pAnchors) {
        const auto* two = DynamicCast<SML_twoCellAnchor>(anchor.get());
        const auto* one = DynamicCast<SML_oneCellAnchor>(anchor.get());
        const auto* absolute = DynamicCast<SML_absoluteAnchor>(anchor.get());
        // Only an absolute anchor has a pos, and one-cell and absolute anchors have an ext. A
        // field the kind does not have prints as "-", so every line carries the same columns.
        const SML_pos* pos = absolute ? absolute->m_pSML_pos.get() : nullptr;
        const SML_ext* ext = one ? one->m_pSML_ext.get() : (absolute ? absolute->m_pSML_ext.get() : nullptr);
        // Absolute is what remains when neither other cast succeeds; it is not tested for here.
        out += two ? "anchor two" : (one ? "anchor one" : "anchor abs");
        out += " editAs=" + Written(two ? two->m_psEditAs.get() : nullptr);
        out += " from=" + Marker(two ? two->m_pSML_from_.get() : (one ? one->m_pSML_from_.get() : nullptr));
        out += " to=" + Marker(two ? two->m_pSML_to.get() : nullptr);
        out += " pos=" + (pos ? Written(pos->m_psX.get()) + "," + Written(pos->m_psY.get()) : std::string("-"));
        out += " ext=" + (ext ? Written(ext->m_psCx.get()) + "," + Written(ext->m_psCy.get()) : std::string("-"));
        // The order of this array, not the order in the document, decides which object is named
        // when an anchor holds several.
        const DrawingMLBase* objects[] = { anchor->m_pSML_sp_.get(), anchor->m_pSML_cxnSp_.get(),
            anchor->m_pSML_pic_.get(), anchor->m_pSML_grpSp_.get(), anchor->m_pSML_graphicFrame_.get() };
        const DrawingMLBase* first = nullptr;
        for (const DrawingMLBase* object : objects) {
            if (object && !first)
                first = object;
        }
        out += std::string(" object=") + (first ? first->Class().name : "-") + "\n";
    }
}

std::string Pair(const String* a, const String* b)
{
    return Written(a) + "," + Written(b);
}

// One word-processing drawing's anchor element: its fields, the anchor's
// also its position, wrap kind and the children it does not name.
void DescribeWordDrawing(std::string& out, XMLTag& element, const XMLNamespaceScope& scope, bool floating)
{
    // The caller has not entered this element, so the scope holds the declarations of its
    // ancestors. The parse needs them to resolve a prefix bound further up, usually on the part's
    // root.
    Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateWithScope(scope);
    RefPtr<WML_20_4_drawing_Base> parsed;
    RefPtr<WML_20_4_anchor> anchor;
    // Both kinds share the fields read through parsed. anchor stays null for an inline drawing,
    // and that null is what skips the position and wrap columns below.
    if (floating) {
        anchor = WML_20_4_anchor::ParseAnchor(&element, context.get());
        parsed = anchor;
    } else {
        parsed = WML_20_4_inline::ParseInline(&element, context.get());
    }
    const WML_20_4_extent* extent = parsed->m_pWML_extent_.get();
    const WML_20_4_docPr* docPr = parsed->m_pWML_docPr_.get();
    out += floating ? "anchor" : "inline";
    out += " extent=" + (extent ? Pair(extent->m_psCx.get(), extent->m_psCy.get()) : std::string("-"));
    out += " descr=" + Written(docPr ? docPr->m_psDescr.get() : nullptr);
    out += " dist=" + Written(parsed->m_psDistT_.get()) + "," + Written(parsed->m_psDistB_.get()) + ","
        + Written(parsed->m_psDistL_.get()) + "," + Written(parsed->m_psDistR_.get());
    if (anchor) {
        // present tells a missing element from an incomplete one. No positionH gives "-"; one with
        // relativeFrom "page" and no posOffset gives "page",-; with an offset of 914400 it gives
        // "page","914400".
        auto position = [](const String* from, const WML_20_4_posOffset* offset, bool present) {
            if (!present)
                return std::string("-");
            return Written(from) + "," + Written(offset ? offset->m_psPosOffset.get() : nullptr);
        };
        const WML_20_4_positionH* h = anchor->m_pWML_positionH.get();
        const WML_20_4_positionV* v = anchor->m_pWML_positionV.get();
        out += " behindDoc=" + Written(anchor->m_psBehindDoc.get());
        out += " allowOverlap=" + Written(anchor->m_psAllowOverlap.get());
        out += " positionH="
            + position(h ? h->m_psRelativeFrom.get() : nullptr, h ? h->m_pWML_posOffset.get() : nullptr, h);
        out += " positionV="
            + position(v ? v->m_psRelativeFrom.get() : nullptr, v ? v->m_pWML_posOffset.get() : nullptr, v);
        // The wrap field whose element comes last in document order.
        const OpenXMLBase* fields[] = { anchor->m_pWML_wrapNone.get(), anchor->m_pWML_wrapSquare.get(),
            anchor->m_pWML_wrapThrough.get(), anchor->m_pWML_wrapTight.get(), anchor->m_pWML_wrapTopAndBottom.get() };
        // kNames[k] is the name of fields[k], so the two arrays must keep the same order and
        // length.
        static const char* const kNames[]
            = { "wrapNone", "wrapSquare", "wrapThrough", "wrapTight", "wrapTopAndBottom" };
        const char* wrap = "-";
        // Fields are matched by the identity of their tag, not by name, so only an element the
        // parse kept can count. A later match overwrites an earlier one: wrapNone followed by
        // wrapSquare shows wrapSquare.
        for (uint32_t i = 0; i < element.GetSubTagCount(); ++i) {
            for (size_t k = 0; k < std::size(fields); ++k) {
                if (fields[k] && fields[k]->GetXMLTag() == element.GetSubTag(i))
                    wrap = kNames[k];
            }
        }
        out += std::string(" wrap=") + wrap;
        std::string unknown;
        for (const Ref<XMLTag>& child : anchor->GetUnrecognisedSubTags())
            unknown += (unknown.empty() ? "" : ",") + PlainEscapedKeepingBackslashes(child->NameView());
        out += " unrecognised=" + (unknown.empty() ? std::string("-") : unknown);
    }
    out += "\n";
}

// Every "wp:inline" and "wp:anchor" of a word-processing part, in document
// order (alternate content's branches included).
void FindWordDrawings(std::string& out, XMLTag& tag, XMLNamespaceScope& scope, uint32_t depth)
{
    // The part's root is searched at depth 0 and each nested call adds one. Children of tags down
    // to depth 256 are looked at and anything deeper is left out, which bounds the recursion on a
    // deeply nested part.
    if (depth > 256)
        return;
    for (uint32_t i = 0; i < tag.GetSubTagCount(); ++i) {
        XMLTag* child = tag.GetSubTag(i);
        std::u16string_view local = XMLNamespaceScope::LocalName(child->NameView());
        if ((local == u"inline" || local == u"anchor")
            && OpenXMLNamespaces::IsNamespace(scope.NamespaceOf(*child), OpenXMLNamespaces::kWordprocessingDrawing)) {
            DescribeWordDrawing(out, *child, scope, local == u"anchor");
            // A drawing is not searched further, so one nested inside it, such as in a text box,
            // gets no line of its own.
            continue;
        }
        // The child's declarations must be in force for its descendants and gone before its next
        // sibling is looked at, so each Enter needs its Leave.
        scope.Enter(*child);
        FindWordDrawings(out, *child, scope, depth + 1);
        scope.Leave();
    }
}

bool IsDeclaration(std::u16string_view name)
{
    // The prefix is required by the call but not used; only the answer whether the name is a
    // namespace declaration matters. Describe uses it to keep such attributes out of "+attrs=".
    std::u16string_view prefix;
    return XMLNamespaceScope::DeclaredPrefix(name, prefix);
}

void AppendNames(std::string& out, const char* label, const std::vector<std::u16string_view>& names)
{
    // An empty list prints nothing, not even the label. The label brings its own "=", so two names
    // come out as " +children=a:x,a:y".
    if (names.empty())
        return;
    out += ' ';
    out += label;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i)
            out += ',';
        out += String::Create(names[i])->UTF8();
    }
}

void AppendFlag(std::string& out, const char* name, bool flag)
{
    out += ' ';
    out += name;
    out += flag ? "=1" : "=0";
}

// What a class reads beyond its texts: an element's text, body properties'
// rotation and vertical flag, default run properties, the table flags.
void AppendConverted(std::string& out, const DrawingMLBase& object)
{
    // The classes tested here are the only ones that add anything; for the others the line stays
    // as Describe left it.
    if (DynamicCast<DML_21_1_2_3_t>(&object) || DynamicCast<DML_21_1_3_tableStyleId>(&object)) {
        out += " text=";
        AppendHexQuoted(out, object.GetCText());
    } else if (auto* body = DynamicCast<DML_21_1_2_1_bodyPr>(&object)) {
        out += " rot=" + std::to_string(body->m_iRot);
        AppendFlag(out, "vert", body->m_bVert);
    } else if (auto* run = DynamicCast<DML_21_1_2_3_defRPr>(&object)) {
        out += " sz=" + std::to_string(run->m_iSz);
        AppendFlag(out, "b", run->m_bB);
        AppendFlag(out, "i", run->m_bI);
    } else if (auto* table = DynamicCast<DML_21_1_3_tblPr>(&object)) {
        // These values come from the getters, not from the stored texts. AppendFlag starts with a
        // space, so the line reads " get: bandCol=0 bandRow=1" and so on.
        out += " get:";
        AppendFlag(out, "bandCol", table->GetBandCol());
        AppendFlag(out, "bandRow", table->GetBandRow());
        AppendFlag(out, "firstCol", table->GetFirstCol());
        AppendFlag(out, "firstRow", table->GetFirstRow());
        AppendFlag(out, "lastCol", table->GetLastCol());
        AppendFlag(out, "lastRow", table->GetLastRow());
    }
}

// One object a line: class, typed attributes base first, "val", an sRGB
// colour's rgba, what the class converts, then the unrecognised names;
// then its children, two spaces deeper, in the order of the fields.
void Describe(std::string& out, const DrawingMLBase& object, size_t depth)
{
    // The chain is collected from the object's own class up to its root base. Both loops below run
    // over it backwards, so inherited attributes and children come before those the class adds.
    std::vector<const DrawingMLClass*> levels;
    for (const DrawingMLClass* level = &object.Class(); level; level = level->base)
        levels.push_back(level);
    out.append(depth * 2, ' ');
    out += object.Class().name;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        for (size_t i = 0; i < (*level)->attributeCount; ++i) {
            const DrawingMLAttributeField& field = (*level)->attributes[i];
            // The table stores a pointer to member, which lets one loop read the attributes of
            // every class. A null text means the attribute was not written and is skipped.
            const RefPtr<String>& value = object.*(field.field);
            if (!value)
                continue;
            out += ' ';
            out += field.shownName;
            out += '=';
            AppendHexQuoted(out, value.get());
        }
    }
    if (String* val = object.GetStringValue()) {
        out += " val=";
        AppendHexQuoted(out, val);
        if (auto* srgb = DynamicCast<DML_20_1_2_3_srgbClr>(&object)) {
            // The text is 6 characters of " rgba=", 8 hex digits and the terminator, 15 bytes in
            // all. The zero padding keeps the width fixed: a value of 0xFF prints as 000000FF.
            char rgba[16];
            std::snprintf(rgba, sizeof rgba, " rgba=%08X", srgb->m_rgbaColor);
            out += rgba;
        }
    }
    AppendConverted(out, object);
    std::vector<std::u16string_view> names;
    // Namespace declarations count as attributes in the tree but say nothing about what a class
    // failed to read, so they are left out.
    for (const Ref<XMLAttribute>& attribute : object.GetUnrecognisedAttributes()) {
        if (!IsDeclaration(attribute->NameView()))
            names.push_back(attribute->NameView());
    }
    AppendNames(out, "+attrs=", names);
    names.clear();
    for (const Ref<XMLTag>& child : object.GetUnrecognisedSubTags())
        names.push_back(child->NameView());
    AppendNames(out, "+children=", names);
    out += '\n';
    // Several names may fill one list (a fill list's kinds): it is shown once.
    std::vector<const OpenXMLBase*> shownLists;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        for (size_t i = 0; i < (*level)->childCount; ++i) {
            const DrawingMLChildField& field = (*level)->children[i];
            // The first entry stands for the whole list. If another field name has already shown a
            // list starting with the same object, this field is passed over.
            const OpenXMLBase* first = field.get(object, 0);
            if (!first || std::find(shownLists.begin(), shownLists.end(), first) != shownLists.end())
                continue;
            shownLists.push_back(first);
            // The getter gives no count, so entries are asked for by index until it returns null.
            // A list of two is asked for 0, 1 and 2, and a getter must return null past its last
            // entry for the loop to end.
            for (size_t n = 0;; ++n) {
                auto* child = static_cast<const DrawingMLBase*>(field.get(object, n));
                if (!child)
                    break;
                Describe(out, *child, depth + 1);
            }
        }
    }
}

std::u16string_view ElementURI(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    // A declaration on the tag itself wins over one inherited for the same prefix. It has to be
    // looked up separately because DescribePart asks before it enters the tag, when the scope
    // knows only the ancestors.
    std::u16string_view prefix = XMLNamespaceScope::Prefix(tag.NameView());
    std::u16string_view uri;
    if (!XMLNamespaceScope::OwnBinding(tag, prefix, uri))
        uri = scope.URIForPrefix(prefix);
    return uri;
}

// A table's objects, then where its style was found: "package" (the
// package's table-styles part), "built-in" or "none".
void DescribeTable(std::string& out, XMLTag& tag, OpenXMLParseContext& context, TableStyleSource& lookup)
{
    Ref<DML_21_1_3_tbl> table = DML_21_1_3_tbl::ParseTbl(&tag, &context);
    Describe(out, table, 0);
    const DML_21_1_3_tblPr* properties = table->m_tblPr.get();
    const DML_21_1_3_tableStyleId* id = properties ? properties->m_tableStyleId.get() : nullptr;
    // A table without a style id gets no style line at all; "none" is kept for an id that the
    // lookup could not find.
    if (!id)
        return;
    out += "  style=";
    out += lookup.Find(id->GetCText());
    out += '\n';
}

// A chart's rich text or text properties, read through the text body type.
void DescribeTextBody(std::string& out, XMLTag& tag, OpenXMLParseContext& context)
{
    // The same type reads both rich and txPr. It starts empty and takes the children one by one,
    // while the context is entered so that declarations on the outer tag reach them.
    Ref<A4_1_CT_TextBody> body = A4_1_CT_TextBody::Create();
    context.Enter(tag);
    for (uint32_t i = 0; i < tag.GetSubTagCount(); ++i) {
        if (XMLTag* child = tag.GetSubTag(i))
            body->ParseSubTag(*child, &context);
    }
    context.Leave();
    out += "A4_1_CT_TextBody ";
    // DescribePart calls this for rich and txPr alone, so whatever is not rich is txPr.
    out += XMLNamespaceScope::LocalName(tag.NameView()) == u"rich" ? "rich" : "txPr";
    out += '\n';
    if (body->m_bodyPr)
        Describe(out, *body->m_bodyPr, 1);
    if (body->m_lstStyle)
        Describe(out, *body->m_lstStyle, 1);
    for (const Ref<DML_21_1_2_2_p>& paragraph : body->m_pPs)
        Describe(out, paragraph, 1);
}

// Every spPr and grpSpPr of the tree, whatever its namespace, every
// DrawingML table and every chart text body, parsed under the declarations
// in force where they stand.
void DescribePart(std::string& out, const XMLTag& root, TableStyleSource& lookup)
{
    // The walk keeps its own stack, so deep nesting costs heap memory and not call stack. An entry
    // with leave set marks the end of a tag's subtree, where its declarations go out of force.
    struct Step {
        const XMLTag* tag;
        bool leave;
    };
    XMLNamespaceScope scope;
    std::vector<Step> pending { { &root, false } };
    while (!pending.empty()) {
        // The step is copied because the pop, and the pushes further down, would leave a reference
        // to the entry dangling.
        Step step = pending.back();
        pending.pop_back();
        if (step.leave) {
            scope.Leave();
            continue;
        }
        XMLTag* tag = const_cast<XMLTag*>(step.tag);
        std::u16string_view local = XMLNamespaceScope::LocalName(tag->NameView());
        if (local == u"spPr" || local == u"grpSpPr") {
            // The context is made before the tag is entered, so it starts from the ancestors'
            // declarations.
            Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateWithScope(scope);
            if (local == u"spPr")
                Describe(out, DML_20_1_2_2_spPr::ParseSpPr(tag, context.get()), 0);
            else
                Describe(out, DML_20_1_2_2_grpSpPr::ParseGrpSpPr(tag, context.get()), 0);
        } else if (local == u"tbl" || local == u"rich" || local == u"txPr") {
            using N = OpenXMLNamespaces;
            // These local names also occur in other vocabularies, a word-processing table being
            // tbl too, so the namespace decides. Both the transitional and the strict one are
            // accepted.
            std::u16string_view uri = ElementURI(scope, *tag);
            Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateWithScope(scope);
            if (local == u"tbl" && (uri == N::kDrawingML || uri == N::kDrawingMLStrict))
                DescribeTable(out, *tag, context, lookup);
            else if (local != u"tbl" && (uri == N::kChart || uri == N::kChartStrict))
                DescribeTextBody(out, *tag, context);
        }
        // The walk goes on below a tag that has just been described, so a matching tag nested in
        // it gets its own entry as well.
        scope.Enter(*tag);
        // The leave step goes in before the children and so comes out after all of them. With
        // children A and B the stack is leave, B, A, and A is taken first, which gives document
        // order.
        pending.push_back({ tag, true });
        // The test compares before it decrements, so the unsigned index runs 2, 1, 0 for three
        // children and the body is not run for none.
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;) {
            if (const XMLTag* child = tag->GetSubTag(i))
                pending.push_back({ child, false });
        }
    }
}

// A part without the bytes "spPr", "grpSpPr", "tbl", "rich" or "txPr"
// holds no shape or group properties, table or chart text in UTF-8, and one
// without a diagram, theme or table-styles root's name is none of those, so
// a large worksheet is not parsed for nothing; a part in UTF-16 (a
// byte-order mark, or a zero among its first bytes) is parsed anyway.
struct MayHold {
    // A true flag only says that the bytes occur somewhere, perhaps in plain text; the parsed tree
    // decides. Only false settles anything, by ruling the content out.
    bool shapeProperties;
    bool diagramOrTheme;
    bool tableStyles;
};

MayHold WhatItMayHold(const ZippedFile* entry)
{
    RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(entry);
    if (!bytes)
        return { true, true, true }; // let the parse report what it finds
    std::string_view text(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length());
    // In UTF-16 the letters of a word have zero bytes between them, so the search below could not
    // find it. Either byte order is passed on to the parser.
    if (text.size() >= 2 && (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF"))
        return { true, true, true };
    // Without a mark, UTF-16 markup still shows itself: "<?" is 3C 00 3F 00, or 00 3C 00 3F in the
    // other byte order. Taking up to four bytes from position 0 also works for an empty part.
    if (text.substr(0, 4).find('\0') != std::string_view::npos)
        return { true, true, true };
    auto has = [&](std::string_view word) { return text.find(word) != std::string_view::npos; };
    // The search is case-sensitive, and "grpSpPr" does not contain "spPr", so both are needed.
    // "tbl" also matches inside "tblStyleLst", so a table-styles part sets the first flag too.
    return { has("spPr") || has("grpSpPr") || has("tbl") || has("rich") || has("txPr"),
        has("dataModel") || has("layoutDef") || has("styleDef") || has("colorsDef") || has("theme"),
        has("tblStyleLst") };
}

} // namespace

int RunDumpDML(const std::string& file, const std::string* onlyPart, const PasswordOptions& options)
{
    // The package below is a reference into opened, which therefore has to live until the dump is
    // done.
    OpenedPackage opened = OpenPackageFile(file, options);
    OpenXMLDocument& package = opened.package;
    ZipFile* zip = package.GetZipFile();
    std::string out;
    // Without a requested part there is nothing to miss, so found starts true. The error at the
    // end can then rely on onlyPart being set.
    bool found = !onlyPart;
    for (uint32_t i = 0; i < zip->GetCount(); ++i) {
        String* path = zip->GetZippedFileAt(i)->GetFilePath();
        std::string name = path->UTF8();
        if (onlyPart && name != *onlyPart)
            continue;
        // Set before the extension is checked: a requested entry that exists but is not .xml
        // prints nothing and raises no error.
        found = true;
        // The length test comes first because size() - 4 is unsigned and would wrap round for a
        // shorter name.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0)
            continue;
        MayHold may = WhatItMayHold(zip->GetZippedFileAt(i));
        // Drawing parts and top-level word parts are recognised by path, since their anchors use
        // none of the words searched for. They are parsed whatever the flags say.
        const bool sheetDrawing
            = name.find("drawings/") != std::string::npos && name.find("_rels") == std::string::npos;
        // Position 5 is just past "word/", so only entries directly in that folder count:
        // word/document.xml does, word/theme/theme1.xml does not.
        const bool wordPart = name.starts_with("word/") && name.find('/', 5) == std::string::npos;
        if (!may.shapeProperties && !may.diagramOrTheme && !may.tableStyles && !sheetDrawing && !wordPart)
            continue;
        RefPtr<XMLDocument> tree = package.GetXMLDocumentFromZippedFile(path);
        if (!tree || !tree->GetRootTag())
            continue;
        std::string shown = PlainEscapedKeepingBackslashes(path->View());
        // The result is not needed, because the part goes through the checks below either way. A
        // theme that also holds an spPr appears under both headings.
        if (may.diagramOrTheme)
            DescribeDiagramOrThemePart(out, *tree, shown);
        XMLTag* root = tree->GetRootTag();
        if (sheetDrawing) {
            // The path was only a hint; the root's name and namespace decide whether the part is
            // read as a sheet drawing.
            Ref<OpenXMLParseContext> context = OpenXMLParseContext::Create();
            if (context->IsElementOf(*root, DrawingMLVocabulary::kSpreadsheetDrawing)
                && XMLNamespaceScope::LocalName(root->NameView()) == u"wsDr")
                DescribeSheetDrawing(out, *root, shown);
        }
        if (wordPart) {
            // Collected apart from out, so that a part without drawings leaves no heading behind.
            std::string drawings;
            XMLNamespaceScope scope;
            // The search enters only the children it descends into, so the root's declarations,
            // where most prefixes are bound, have to be entered here.
            scope.Enter(*root);
            FindWordDrawings(drawings, *root, scope, 0);
            if (!drawings.empty())
                out += "# drawings " + shown + "\n" + drawings;
        }
        if (may.tableStyles && XMLNamespaceScope::LocalName(root->NameView()) == u"tblStyleLst") {
            Ref<OpenXMLParseContext> context = OpenXMLParseContext::Create();
            RefPtr<DML_20_1_4_2_tblStyleLst> list
                = DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(tree.get(), context.get());
            out += "# table styles " + shown + "\n";
            Describe(out, *list, 0);
            // Needed because "tblStyleLst" contains "tbl" and so shapeProperties is true as well;
            // without it the part would also be walked as a holder of shapes.
            continue;
        }
        if (!may.shapeProperties)
            continue;
        // The folder of the part's top level is the package's main folder
        // ("ppt"), where the reader looks for the table-styles part.
        std::u16string_view where = path->View();
        // A leading slash is skipped in the search. "ppt/slides/slide1.xml" and
        // "/ppt/slides/slide1.xml" both end up as "/ppt", and a part at the top level gives "/".
        size_t slash = where.find(u'/', where.starts_with(u"/") ? 1 : 0);
        std::u16string folder = slash == std::u16string_view::npos ? u"" : std::u16string(where.substr(0, slash));
        if (!folder.starts_with(u"/"))
            folder.insert(folder.begin(), u'/');
        TableStyleSource lookup(package, std::move(folder));
        std::string part;
        DescribePart(part, *root, lookup);
        if (part.empty())
            continue;
        out += "# part " + shown + "\n" + part;
    }
    if (!found)
        throw CommandError { file + ": no part named " + *onlyPart };
    // Output is held back until every part has been read, so an exception on the way leaves
    // standard output empty.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace kelmo::tool
