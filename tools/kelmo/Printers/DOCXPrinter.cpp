// The DOCX printer. dump FILE glyphs: every paragraph of a DOCX package as
// the element layer counts it, for checking the glyph table against other
// readers; dump FILE parts: the parts the package holds as trees.

#include "FormatPrinter.h"

#include "Command.h"

#include "OutputQuoting.h"

#include "Engine/DOCX/DOCXBlockWalker.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXNumbering.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

// The view's lines, written out as they grow: a deep nest of tables
// names its whole path on every line.
class GlyphLines {
public:
    explicit GlyphLines(std::FILE* file) : m_file(file) { }
    void Add(const std::string& container, uint32_t index, uint32_t length, const std::u16string& text)
    {
        m_out += container;
        m_out += '\t';
        m_out += std::to_string(index);
        m_out += '\t';
        m_out += std::to_string(length);
        m_out += '\t';
        m_out += PlainEscaped(std::u16string_view(text));
        m_out += '\n';
        if (m_out.size() >= kFlushBytes)
            Flush();
    }
    void Flush()
    {
        std::fwrite(m_out.data(), 1, m_out.size(), m_file);
        m_out.clear();
    }

private:
    static constexpr size_t kFlushBytes = 1 << 16;
    std::FILE* m_file;
    std::string m_out;
};

// Prints the paragraphs of a container (the scope that of its parent),
// then those of each table cell in it under "NAME/tT.rR.cC". A stack of
// containers instead of recursion, and one name cut back on the way up:
// tables may nest as deep as the XML goes.
void DumpContainer(const std::string& containerName, const XMLNamespaceScope& scope, XMLTag* container, GlyphLines& out)
{
    using Object = DOCXBlockWalker::Object;
    struct Frame {
        Frame(std::vector<Object> containerObjects, size_t length)
            : objects(std::move(containerObjects)),
              nameLength(length)
        {
        }
        std::vector<Object> objects;
        size_t nameLength;
        size_t next = 0;
        uint32_t paragraph = 0;
        uint32_t table = 0;
        // The table at objects[next] while its cells are walked.
        std::vector<Object> rows;
        std::vector<Object> cells;
        size_t row = 0;
        size_t cell = 0;
        bool inTable = false;
    };
    std::string name = containerName;
    std::vector<Frame> stack;
    stack.emplace_back(DOCXBlockWalker::GetObjects(scope, container), name.size());
    while (!stack.empty()) {
        Frame& frame = stack.back();
        name.resize(frame.nameLength);
        if (frame.inTable) {
            if (frame.cell < frame.cells.size()) {
                const Object& cell = frame.cells[frame.cell];
                name += "/t" + std::to_string(frame.table) + ".r" + std::to_string(frame.row) + ".c"
                    + std::to_string(frame.cell);
                ++frame.cell;
                std::vector<Object> objects = DOCXBlockWalker::GetObjects(cell.scope, cell.tag);
                stack.emplace_back(std::move(objects), name.size());
                continue;
            }
            if (++frame.row < frame.rows.size()) {
                frame.cells = DOCXBlockWalker::GetCells(frame.rows[frame.row].scope, frame.rows[frame.row].tag);
                frame.cell = 0;
                continue;
            }
            frame.inTable = false;
            frame.rows.clear();
            frame.cells.clear();
            ++frame.table;
            ++frame.next;
            continue;
        }
        if (frame.next >= frame.objects.size()) {
            stack.pop_back();
            continue;
        }
        Object& object = frame.objects[frame.next];
        if (object.kind == DOCXBlockWalker::ObjectKind::kParagraph) {
            std::u16string text = DOCXParagraphWalker::GetParagraphText(object.scope, object.tag);
            out.Add(name, frame.paragraph++, object.length, text);
        } else if (object.kind == DOCXBlockWalker::ObjectKind::kTable) {
            frame.rows = DOCXBlockWalker::GetRows(object.scope, object.tag);
            frame.row = 0;
            frame.cell = 0;
            frame.cells.clear();
            if (!frame.rows.empty())
                frame.cells = DOCXBlockWalker::GetCells(frame.rows[0].scope, frame.rows[0].tag);
            frame.inTable = true;
            continue;
        }
        ++frame.next;
    }
}

// Each child of the part's root named local (a note, a comment) as a
// container called "KIND ID".
void DumpEntries(DOCXPart* part, std::u16string_view local, const std::string& kind, GlyphLines& out)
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

// Every paragraph of the package's containers; false without a main part.
bool DumpGlyphs(DOCXDocument* docx, const std::string& path, std::FILE* file)
{
    if (!docx || !docx->GetMainDocumentPart())
        return false;
    DOCXPart* main = docx->GetMainDocumentPart();
    std::vector<Ref<DOCXPart>> headers = docx->ReadHeaderFooterParts();
    DOCXPart* footnotes = docx->GetFootnotesIfAny() ? docx->GetFootnotesIfAny()->GetPart() : nullptr;
    DOCXPart* endnotes = docx->GetEndnotesIfAny() ? docx->GetEndnotesIfAny()->GetPart() : nullptr;
    DOCXPart* comments = docx->GetCommentsPartIfAny();
    // A story the limits refused is not shown as if it were empty; the
    // stories are read before any line goes out.
    if (!docx->GetPartFailure().empty())
        throw CommandError { path + ": " + docx->GetPartFailure() };
    GlyphLines out(file);
    XMLTag* root = main->GetRootTag();
    XMLNamespaceScope scope;
    scope.Enter(*root);
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        if (main->Is(*root->GetSubTag(i), u"body"))
            DumpContainer("body", scope, root->GetSubTag(i), out);
    }
    for (const Ref<DOCXPart>& part : headers) {
        XMLNamespaceScope none;
        DumpContainer(part->GetName()->UTF8(), none, part->GetRootTag(), out);
    }
    DumpEntries(footnotes, u"footnote", "footnote", out);
    DumpEntries(endnotes, u"endnote", "endnote", out);
    DumpEntries(comments, u"comment", "comment", out);
    out.Flush();
    return true;
}

class DOCXFormatPrinter final : public FormatPrinter {
public:
    // The main part and the parts held as trees (the ones a save may write
    // from the tree).
    void AddPartLines(ServiceDocument& document, std::vector<PrinterFields>& lines) const override
    {
        auto* docx = DynamicCast<DOCXDocument>(document.GetPackage());
        if (!docx)
            return;
        for (const Ref<String>& name : docx->GetHeldPartNames()) {
            bool main = docx->GetMainPartName() && name->View() == docx->GetMainPartName()->View();
            lines.push_back({ String::Create(u"held"), name, String::Create(main ? u"main" : u"tree") });
        }
    }
    bool PrintGlyphs(ServiceDocument& document, const std::string& path, std::FILE* out) const override
    {
        return DumpGlyphs(DynamicCast<DOCXDocument>(document.GetPackage()), path, out);
    }
};

} // namespace

const FormatPrinter& DOCXPrinter()
{
    static const DOCXFormatPrinter kPrinter;
    return kPrinter;
}

} // namespace kelmo::tool
