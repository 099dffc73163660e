// kelmo dump FILE glyphs: every paragraph of a DOCX package as the element
// layer counts it, for checking the glyph table against other readers.

#include "DumpCommand.h"

#include "Command.h"
#include "OutputQuoting.h"
#include "PackageFile.h"

#include "Engine/DOCX/DOCXBlockWalker.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXNumbering.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"

#include <cstdio>
#include <string>

namespace kelmo::tool {

namespace {

// Prints the paragraphs of a container (the scope that of its parent),
// then those of each table cell in it under "NAME/tT.rR.cC".
void DumpContainer(const std::string& name, const XMLNamespaceScope& scope, XMLTag* container, std::string& out)
{
    std::vector<DOCXBlockWalker::Object> objects = DOCXBlockWalker::GetObjects(scope, container);
    uint32_t paragraph = 0;
    uint32_t table = 0;
    for (DOCXBlockWalker::Object& object : objects) {
        if (object.kind == DOCXBlockWalker::ObjectKind::kParagraph) {
            std::u16string text = DOCXParagraphWalker::GetParagraphText(object.scope, object.tag);
            out += name + "\t" + std::to_string(paragraph++) + "\t" + std::to_string(object.length) + "\t"
                + PlainEscaped(std::u16string_view(text)) + "\n";
        } else if (object.kind == DOCXBlockWalker::ObjectKind::kTable) {
            std::vector<DOCXBlockWalker::Object> rows = DOCXBlockWalker::GetRows(object.scope, object.tag);
            for (size_t r = 0; r < rows.size(); ++r) {
                std::vector<DOCXBlockWalker::Object> cells = DOCXBlockWalker::GetCells(rows[r].scope, rows[r].tag);
                for (size_t c = 0; c < cells.size(); ++c) {
                    std::string cell
                        = name + "/t" + std::to_string(table) + ".r" + std::to_string(r) + ".c" + std::to_string(c);
                    DumpContainer(cell, cells[c].scope, cells[c].tag, out);
                }
            }
            ++table;
        }
    }
}

// Each child of the part's root named local (a note, a comment) as a
// container called "KIND ID".
void DumpEntries(DOCXPart* part, std::u16string_view local, const std::string& kind, std::string& out)
{
    if (!part || !part->GetRootTag())
        return;
    XMLTag* root = part->GetRootTag();
    XMLNamespaceScope scope;
    scope.Enter(*root);
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* entry = root->GetSubTag(i);
        if (!part->Is(*entry, local))
            continue;
        RefPtr<String> id = part->GetAttribute(entry, u"id");
        DumpContainer(kind + " " + (id ? id->UTF8() : std::string("-")), scope, entry, out);
    }
}

} // namespace

int RunDumpGlyphs(const std::string& file, const PasswordOptions& options)
{
    OpenedPackage opened = OpenPackageFile(file, options);
    auto* docx = DynamicCast<DOCXDocument>(opened.package.get());
    if (!docx || !docx->GetMainDocumentPart())
        throw CommandError { file + ": glyphs are shown for word-processing packages" };
    std::string out;
    DOCXPart* main = docx->GetMainDocumentPart();
    XMLTag* root = main->GetRootTag();
    XMLNamespaceScope scope;
    scope.Enter(*root);
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        if (main->Is(*root->GetSubTag(i), u"body"))
            DumpContainer("body", scope, root->GetSubTag(i), out);
    }
    for (const Ref<DOCXPart>& part : docx->ReadHeaderFooterParts()) {
        XMLNamespaceScope none;
        DumpContainer(part->GetName()->UTF8(), none, part->GetRootTag(), out);
    }
    DumpEntries(
        docx->GetFootnotesIfAny() ? docx->GetFootnotesIfAny()->GetPart() : nullptr, u"footnote", "footnote", out);
    DumpEntries(docx->GetEndnotesIfAny() ? docx->GetEndnotesIfAny()->GetPart() : nullptr, u"endnote", "endnote", out);
    DumpEntries(docx->GetCommentsPartIfAny(), u"comment", "comment", out);
    // A story the limits refused is not shown as if it were empty.
    if (!docx->GetPartFailure().empty())
        throw CommandError { file + ": " + docx->GetPartFailure() };
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitOK;
}

} // namespace kelmo::tool
