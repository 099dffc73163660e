// kelmo dump FILE dml [PART]: the typed DrawingML objects of every shape's
// and group's properties, part by part.

#include "DumpCommand.h"
#include "DumpDiagramViews.h"

#include "Command.h"
#include "OutputQuoting.h"
#include "PackageFile.h"

#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/OpenXML/OpenXML_20_1.h"

#include <cstdio>
#include <string_view>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

bool IsDeclaration(std::u16string_view name)
{
    std::u16string_view prefix;
    return XMLNamespaceScope::DeclaredPrefix(name, prefix);
}

void AppendNames(std::string& out, const char* label, const std::vector<std::u16string_view>& names)
{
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

// One object a line: class, typed attributes base first, "val", an sRGB
// colour's rgba, then the unrecognised names; then its children, two
// spaces deeper, in the order of the fields.
void Describe(std::string& out, const DrawingMLBase& object, size_t depth)
{
    std::vector<const DrawingMLClass*> levels;
    for (const DrawingMLClass* level = &object.Class(); level; level = level->base)
        levels.push_back(level);
    out.append(depth * 2, ' ');
    out += object.Class().name;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        for (size_t i = 0; i < (*level)->attributeCount; ++i) {
            const DrawingMLAttributeField& field = (*level)->attributes[i];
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
            char rgba[16];
            std::snprintf(rgba, sizeof rgba, " rgba=%08X", srgb->m_rgbaColor);
            out += rgba;
        }
    }
    std::vector<std::u16string_view> names;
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
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        for (size_t i = 0; i < (*level)->childCount; ++i) {
            const DrawingMLChildField& field = (*level)->children[i];
            for (size_t n = 0;; ++n) {
                auto* child = static_cast<const DrawingMLBase*>(field.get(object, n));
                if (!child)
                    break;
                Describe(out, *child, depth + 1);
            }
        }
    }
}

// Every spPr and grpSpPr of the tree, whatever its namespace, parsed under
// the declarations in force where it stands.
void DescribePart(std::string& out, const XMLTag& root)
{
    struct Step {
        const XMLTag* tag;
        bool leave;
    };
    XMLNamespaceScope scope;
    std::vector<Step> pending { { &root, false } };
    while (!pending.empty()) {
        Step step = pending.back();
        pending.pop_back();
        if (step.leave) {
            scope.Leave();
            continue;
        }
        XMLTag* tag = const_cast<XMLTag*>(step.tag);
        std::u16string_view local = XMLNamespaceScope::LocalName(tag->NameView());
        if (local == u"spPr" || local == u"grpSpPr") {
            Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateWithScope(scope);
            if (local == u"spPr")
                Describe(out, DML_20_1_2_2_spPr::ParseSpPr(tag, context.get()), 0);
            else
                Describe(out, DML_20_1_2_2_grpSpPr::ParseGrpSpPr(tag, context.get()), 0);
        }
        scope.Enter(*tag);
        pending.push_back({ tag, true });
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;) {
            if (const XMLTag* child = tag->GetSubTag(i))
                pending.push_back({ child, false });
        }
    }
}

// A part without the bytes "spPr" or "grpSpPr" holds no shape or group
// properties in UTF-8, and one without a diagram or theme root's name is
// neither, so a large worksheet is not parsed for nothing; a part in UTF-16
// (a byte-order mark, or a zero among its first bytes) is parsed anyway.
struct MayHold {
    bool shapeProperties;
    bool diagramOrTheme;
};

MayHold WhatItMayHold(const ZippedFile* entry)
{
    RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(entry);
    if (!bytes)
        return { true, true }; // let the parse report what it finds
    std::string_view text(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length());
    if (text.size() >= 2 && (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF"))
        return { true, true };
    if (text.substr(0, 4).find('\0') != std::string_view::npos)
        return { true, true };
    auto has = [&](std::string_view word) { return text.find(word) != std::string_view::npos; };
    return { has("spPr") || has("grpSpPr"),
        has("dataModel") || has("layoutDef") || has("styleDef") || has("colorsDef") || has("theme") };
}

} // namespace

int RunDumpDML(const std::string& file, const std::string* onlyPart, const PasswordOptions& options)
{
    OpenedPackage opened = OpenPackageFile(file, options);
    OpenXMLDocument& package = opened.package;
    ZipFile* zip = package.GetZipFile();
    std::string out;
    bool found = !onlyPart;
    for (uint32_t i = 0; i < zip->GetCount(); ++i) {
        String* path = zip->GetZippedFileAt(i)->GetFilePath();
        std::string name = path->UTF8();
        if (onlyPart && name != *onlyPart)
            continue;
        found = true;
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0)
            continue;
        MayHold may = WhatItMayHold(zip->GetZippedFileAt(i));
        if (!may.shapeProperties && !may.diagramOrTheme)
            continue;
        RefPtr<XMLDocument> tree = package.GetXMLDocumentFromZippedFile(path);
        if (!tree || !tree->GetRootTag())
            continue;
        std::string shown = PlainEscapedKeepingBackslashes(path->View());
        if (may.diagramOrTheme)
            DescribeDiagramOrThemePart(out, *tree, shown);
        if (!may.shapeProperties)
            continue;
        std::string part;
        DescribePart(part, *tree->GetRootTag());
        if (part.empty())
            continue;
        out += "# part " + shown + "\n" + part;
    }
    if (!found)
        throw CommandError { file + ": no part named " + *onlyPart };
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace kelmo::tool
