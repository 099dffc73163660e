#include "Engine/Document/Editing/DocData.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Helpers/UID_CLASS.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Platform/Foundation/Exception.h"

#include <optional>
#include <string>

namespace kelmo {

namespace {

// The text a copied object shows in the text form, without the CR LF that
// follows every object.
std::u16string DocDataObjectText(BaseChildObject1& node)
{
    std::u16string text;
    switch (node.GetKind()) {
    case NodeKind::Paragraph: {
        Ref<String> shown = node.GetText();
        text.assign(shown->View());
        while (!text.empty() && text.back() == u'\r')
            text.pop_back();
        if (static_cast<Paragraph1&>(node).HasEndMarker())
            text += u"\r\n";
        break;
    }
    case NodeKind::Table:
        text.assign(static_cast<Table1&>(node).GetTableText()->View());
        break;
    case NodeKind::TableRow:
        static_cast<TableRow1&>(node).AppendText(text, false);
        break;
    case NodeKind::TableCell:
        static_cast<TableCell1&>(node).AppendText(text, false);
        break;
    default:
        break;
    }
    return text;
}

Ref<Paragraph1> DocDataTextParagraph(std::u16string_view line)
{
    Ref<Paragraph1> paragraph = Paragraph1::Create(true);
    paragraph->AddObject_(TextRun::Create(line), BaseChildObject1::kAppend);
    return paragraph;
}

} // namespace

DocData::DocData(DocumentBase* document, uint16_t type) : m_pDocument(document), m_iType(type) { }

int DocData::EntryKindOf(const BaseChildObject1& node)
{
    switch (node.GetKind()) {
    case NodeKind::Paragraph:
        return kParagraph;
    case NodeKind::Table:
        return kTable;
    case NodeKind::TableRow:
        return kRow;
    case NodeKind::TableCell:
        return kCell;
    default:
        return -1;
    }
}

void DocData::AddDataObject(Ref<BaseChildObject1> node)
{
    if (EntryKindOf(*node) >= 0)
        m_data.push_back(std::move(node));
}

RefPtr<Data> DocData::ConvertToNSData(bool documentForm)
{
    if (documentForm)
        return ConvertToDocumentNSData();
    return ConvertToTextNSData();
}

RefPtr<DocData> DocData::ConvertFromNSData(DocumentBase* document, std::span<const uint8_t> bytes, bool documentForm)
{
    if (documentForm)
        return ConvertFromDocumentNSData(document, bytes);
    return ConvertFromTextNSData(document, bytes);
}

RefPtr<Data> DocData::ConvertToDocumentNSData()
{
    std::optional<InternalCallsScope<DocumentBase>> scope;
    if (m_pDocument)
        scope.emplace(*m_pDocument);
    Ref<DocSerializeHelper> context = DocSerializeHelper::Create(m_pDocument.get(), false);
    std::vector<uint8_t> out = { 0x01, 0x00 };
    uint8_t uid[UID_CLASS::kLength] = {};
    if (m_pDocument)
        m_pDocument->GetUID().ToBytes(uid);
    out.insert(out.end(), uid, uid + UID_CLASS::kLength);
    out.push_back(static_cast<uint8_t>(m_iType & 0xFF));
    out.push_back(static_cast<uint8_t>(m_iType >> 8));
    uint32_t count = static_cast<uint32_t>(m_data.size());
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(count >> shift));
    std::vector<uint8_t> node;
    for (const Ref<BaseChildObject1>& object : m_data) {
        if (!DocSerializeHelper::WriteNode(*object, *context, node))
            return nullptr;
        out.push_back(static_cast<uint8_t>(EntryKindOf(*object)));
        out.insert(out.end(), node.begin(), node.end());
    }
    out.push_back(m_bAddParagraphTerminator ? 1 : 0);
    return Data::Create(std::move(out));
}

RefPtr<DocData> DocData::ConvertFromDocumentNSData(DocumentBase* document, std::span<const uint8_t> bytes)
{
    // 2 lead bytes, the identity, the type, the count and the flag byte.
    constexpr size_t kFixed = 2 + UID_CLASS::kLength + 2 + 4 + 1;
    if (bytes.size() < kFixed || bytes.size() > UINT32_MAX)
        return nullptr;
    std::optional<InternalCallsScope<DocumentBase>> scope;
    if (document)
        scope.emplace(*document);
    Ref<DocSerializeHelper> context = DocSerializeHelper::Create(document, true);
    UID_CLASS uid;
    uint32_t offset = 2;
    if (!uid.Read(bytes, offset))
        return nullptr;
    // Only the identity of a live document counts as the same source; the
    // node readers copy what they take from it and never hand out the
    // document's own objects.
    bool fromSource = document && !uid.IsNull() && uid.Match(document->GetUID());
    context->SetIsReadingFromSource(fromSource);
    Ref<MemoryInputStream> stream
        = MemoryInputStream::Create(bytes.data(), offset, static_cast<uint32_t>(bytes.size()) - offset);
    uint16_t type = 0;
    uint32_t count = 0;
    if (!MobileHelperBinary::ReadUShort(stream.get(), &type, false)
        || !MobileHelperBinary::ReadUInt(stream.get(), &count, false) || type > kTableCell)
        return nullptr;
    // Each entry takes at least its kind byte and one byte of form, and
    // the flag byte follows them all.
    uint32_t left = stream->GetBytesRemaining();
    if (left == 0 || count > (left - 1) / 2 || count > kMaxObjects)
        return nullptr;
    Ref<DocData> data = Create(document, type);
    data->m_bReadFromSource = fromSource;
    try {
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t kind = 0;
            if (!MobileHelperBinary::ReadByte(stream.get(), &kind))
                return nullptr;
            RefPtr<BaseChildObject1> node;
            switch (kind) {
            case kParagraph:
                node = Paragraph1::Create(true);
                break;
            case kTable:
                node = Table1::Create();
                break;
            case kRow:
                node = TableRow1::Create();
                break;
            case kCell:
                node = TableCell1::Create();
                break;
            default:
                return nullptr;
            }
            if (!node->Read(*stream, *context) || stream->HasReadFailed())
                return nullptr;
            data->m_data.push_back(*node);
        }
        uint8_t flag = 0;
        if (!MobileHelperBinary::ReadByte(stream.get(), &flag) || stream->HasReadFailed()
            || stream->GetBytesRemaining() != 0)
            return nullptr;
        data->m_bAddParagraphTerminator = flag != 0;
    } catch (const EngineException&) {
        return nullptr;
    }
    return data;
}

Ref<String> DocData::ConvertToText()
{
    std::u16string text;
    for (const Ref<BaseChildObject1>& object : m_data) {
        text += DocDataObjectText(*object);
        text += u"\r\n";
    }
    return String::Create(text);
}

Ref<Data> DocData::ConvertToTextNSData()
{
    Ref<String> text = ConvertToText();
    std::vector<uint8_t> out;
    out.reserve(text->Length() * 2);
    for (char16_t unit : text->View()) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return Data::Create(std::move(out));
}

Ref<DocData> DocData::ConvertFromTextNSData(DocumentBase* document, std::span<const uint8_t> bytes)
{
    Ref<DocData> data = Create(document, kRange);
    std::u16string line;
    size_t units = bytes.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        char16_t unit = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (unit != u'\r' && unit != u'\n') {
            line += unit;
            continue;
        }
        // CR LF ends one line.
        if (unit == u'\r' && i + 1 < units && bytes[2 * i + 2] == u'\n' && bytes[2 * i + 3] == 0)
            ++i;
        data->m_data.push_back(DocDataTextParagraph(line));
        line.clear();
        // A break at the very end makes no further paragraph.
        if (i + 1 >= units)
            return data;
    }
    data->m_data.push_back(DocDataTextParagraph(line));
    return data;
}

} // namespace kelmo
