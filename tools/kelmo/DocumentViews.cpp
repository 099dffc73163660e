#include "DocumentViews.h"

#include "Engine/Document/Quv_Field.h"
#include "Engine/Document/TextRun.h"

#include <cstdio>
#include <vector>

namespace kelmo::tool {

namespace {

std::string UTF8Of(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

// C escapes: the named ones, octal for other controls.
std::string QuotedForDump(std::u16string_view text)
{
    std::string out = "\"";
    std::u16string plain;
    auto flush = [&] {
        out += UTF8Of(plain);
        plain.clear();
    };
    for (char16_t unit : text) {
        const char* named = nullptr;
        switch (unit) {
        case u'"':
            named = "\\\"";
            break;
        case u'\\':
            named = "\\\\";
            break;
        case 7:
            named = "\\a";
            break;
        case 8:
            named = "\\b";
            break;
        case 9:
            named = "\\t";
            break;
        case 10:
            named = "\\n";
            break;
        case 11:
            named = "\\v";
            break;
        case 12:
            named = "\\f";
            break;
        case 13:
            named = "\\r";
            break;
        default:
            break;
        }
        if (named) {
            flush();
            out += named;
        } else if (unit < 0x20 || unit == 0x7F) {
            flush();
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", unit);
            out += octal;
        } else {
            plain.push_back(unit);
        }
    }
    flush();
    return out + "\"";
}

} // namespace

std::string JsonQuoted(const std::string& utf8)
{
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

namespace {

// Visits the paragraphs under root in document order, without recursion;
// inTable tells whether one lies in a table.
template <typename Visit> void ForEachParagraph(BaseChildObject1& root, Visit visit)
{
    struct Frame {
        BaseChildObject1* node;
        uint32_t next;
        uint32_t tables;
    };
    std::vector<Frame> stack { { &root, 0, 0 } };
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.node->GetObjectCount()) {
            stack.pop_back();
            continue;
        }
        BaseChildObject1* child = frame.node->GetObjectEx(frame.next++);
        if (!child)
            continue;
        uint32_t tables = frame.tables + (child->IsTable() ? 1 : 0);
        if (child->IsParagraph()) {
            visit(*child, tables > 0);
            continue;
        }
        stack.push_back({ child, 0, tables });
    }
}

} // namespace

std::string DumpTree(BaseChildObject1& root)
{
    std::string out;
    struct Frame {
        BaseChildObject1* node;
        uint32_t depth;
    };
    std::vector<Frame> work { { &root, 0 } };
    while (!work.empty()) {
        Frame frame = work.back();
        work.pop_back();
        BaseChildObject1& node = *frame.node;
        out.append(frame.depth * 2, ' ');
        out += NodeKindName(node.GetKind());
        out += " " + std::to_string(node.GetGlyphOffset()) + " " + std::to_string(node.GetGlyphLength()) + " "
            + std::to_string(node.GetDOCLength());
        if (node.IsKind(NodeKind::TextRun) || node.IsKind(NodeKind::HiddenTextRun))
            out += " " + QuotedForDump(static_cast<TextRunBase&>(node).GetText_()->View());
        out += "\n";
        for (uint32_t i = node.GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node.GetObjectEx(i))
                work.push_back({ child, frame.depth + 1 });
        }
    }
    return out;
}

std::string ParagraphText(BaseChildObject1& paragraph)
{
    std::u16string text;
    std::vector<BaseChildObject1*> work { &paragraph };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (node->IsDeleted())
            continue;
        switch (node->GetKind()) {
        case NodeKind::TextRun:
            for (char16_t unit : static_cast<TextRunBase*>(node)->GetText_()->View())
                text.push_back(unit == 11 || unit == 13 ? u'\n' : unit);
            continue;
        case NodeKind::PageBreak:
        case NodeKind::ColumnBreak:
            text.push_back(u'\n');
            continue;
        case NodeKind::Field:
            // The result only.
            if (FieldContent* result = static_cast<Quv_Field*>(node)->GetResult())
                work.push_back(result);
            continue;
        default:
            break;
        }
        for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                work.push_back(child);
        }
    }
    return UTF8Of(text);
}

std::string PlainText(BaseChildObject1& content)
{
    std::string out;
    ForEachParagraph(content, [&](BaseChildObject1& paragraph, bool) {
        std::string line = ParagraphText(paragraph);
        for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at))
            line.replace(at, 1, "\xE2\x80\xA8");
        out += line + "\n";
    });
    return out;
}

std::string JsonText(BaseChildObject1& content)
{
    std::vector<std::string> paragraphs;
    ForEachParagraph(content, [&](BaseChildObject1& paragraph, bool inTable) {
        if (!inTable)
            paragraphs.push_back(ParagraphText(paragraph));
    });
    // Top-level tables in document order.
    std::vector<BaseChildObject1*> tables;
    {
        std::vector<BaseChildObject1*> work { &content };
        while (!work.empty()) {
            BaseChildObject1* node = work.back();
            work.pop_back();
            if (node->IsTable()) {
                tables.push_back(node);
                continue;
            }
            if (node->IsParagraph())
                continue;
            for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
                if (BaseChildObject1* child = node->GetObjectEx(i))
                    work.push_back(child);
            }
        }
    }
    std::string out = "{\"paragraphs\": [";
    for (size_t i = 0; i < paragraphs.size(); ++i)
        out += (i ? ", " : "") + JsonQuoted(paragraphs[i]);
    out += "], \"tables\": [";
    for (size_t t = 0; t < tables.size(); ++t) {
        out += t ? ", [" : "[";
        BaseChildObject1* table = tables[t];
        for (uint32_t r = 0; r < table->GetObjectCount(); ++r) {
            BaseChildObject1* row = table->GetObjectEx(r);
            out += r ? ", [" : "[";
            for (uint32_t c = 0; row && c < row->GetObjectCount(); ++c) {
                BaseChildObject1* cell = row->GetObjectEx(c);
                std::string text;
                for (uint32_t p = 0; cell && p < cell->GetObjectCount(); ++p) {
                    BaseChildObject1* paragraph = cell->GetObjectEx(p);
                    if (!paragraph || !paragraph->IsParagraph())
                        continue;
                    if (p)
                        text += "\n";
                    text += ParagraphText(*paragraph);
                }
                out += (c ? ", " : "") + JsonQuoted(text);
            }
            out += "]";
        }
        out += "]";
    }
    return out + "]}\n";
}

} // namespace kelmo::tool
