// Reads drawing objects and their styles from their binary forms, as they
// arrive through the pasteboard. The first byte picks the reader; a form
// that reads is written again, read again, and its display geometry and
// paths are asked for. Every failure must be a false answer. Shape text
// carries its document's content in the node form.

#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/OfficeBinary/IMsoArray.h"
#include "Engine/OfficeDocument/Shapes/DorvelParallelogram.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Platform/Foundation/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

namespace {

// Asks every member for its display geometry, recursively.
void Exercise(KelmoObjectBase& object)
{
    double l, t, r, b;
    object.GetDisplayExtent(&l, &t, &r, &b);
    object.GetDisplayRotation();
    object.GetDisplayFlipX();
    object.GetInternalWidth();
    if (auto* shape = DynamicCast<KelmoGraphicObjectBase>(&object))
        shape->GetPaths();
    if (auto* group = DynamicCast<KelmoObjectGroup>(&object)) {
        for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i)
            Exercise(*group->GetObjectAtIndex(i));
    }
}

// Reads with read; when it succeeds, writes with write and reads that again,
// which must succeed and give the same length.
template <typename Make, typename Read, typename Write>
void RoundTrip(const uint8_t* data, size_t size, Make make, Read read, Write write)
{
    Ref<MemoryInputStream> in = MemoryInputStream::Create(data, static_cast<uint32_t>(size));
    auto object = make();
    if (!read(*object, in.get()))
        return;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(0);
    if (!write(*object, out.get()))
        std::abort();
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    Ref<MemoryInputStream> again = MemoryInputStream::Create(bytes, count);
    auto copy = make();
    if (!read(*copy, again.get()) || again->GetOffset() != count)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 24))
        return 0;
    uint8_t kind = data[0];
    ++data;
    --size;
    try {
        switch (kind % 14) {
        case 0: {
            Ref<KelmoObjectGroup> slide = KelmoObjectGroup::Create(nullptr, true);
            RoundTrip(
                data, size, [&] { return KelmoObjectGroup::Create(slide.get(), false); },
                [](KelmoObjectGroup& g, BaseBinaryInputStream* in) { return g.Read(in, nullptr); },
                [](KelmoObjectGroup& g, BaseBinaryOutputStream* out) {
                    return g.Write(out, nullptr) && g.GetLength() == out->GetPosition();
                });
            Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(slide.get(), false);
            Ref<MemoryInputStream> in = MemoryInputStream::Create(data, static_cast<uint32_t>(size));
            if (group->Read(in.get(), nullptr)) {
                Exercise(*group);
                group->Clone(slide.get());
            }
            break;
        }
        case 1:
            RoundTrip(
                data, size, [] { return KelmoFillStyle::Create(nullptr); },
                [](KelmoFillStyle& f, BaseBinaryInputStream* in) { return f.Read(in, nullptr); },
                [](KelmoFillStyle& f, BaseBinaryOutputStream* out) { return f.Write(out, nullptr); });
            break;
        case 2:
            RoundTrip(
                data, size, [] { return KelmoLineStyle::Create(nullptr); },
                [](KelmoLineStyle& l, BaseBinaryInputStream* in) { return l.Read(in, nullptr); },
                [](KelmoLineStyle& l, BaseBinaryOutputStream* out) { return l.Write(out, nullptr); });
            break;
        case 3:
            RoundTrip(
                data, size, [] { return KelmoGradient::Create(nullptr); },
                [](KelmoGradient& g, BaseBinaryInputStream* in) { return g.Read(in, nullptr); },
                [](KelmoGradient& g, BaseBinaryOutputStream* out) { return g.Write(out, nullptr); });
            break;
        case 4:
            RoundTrip(
                data, size, [] { return KelmoPattern::Create(nullptr); },
                [](KelmoPattern& p, BaseBinaryInputStream* in) { return p.Read(in, nullptr); },
                [](KelmoPattern& p, BaseBinaryOutputStream* out) { return p.Write(out, nullptr); });
            break;
        case 5:
            RoundTrip(
                data, size, [] { return DorvelPolygon::Create(nullptr, nullptr); },
                [](DorvelPolygon& p, BaseBinaryInputStream* in) { return p.Read(in, nullptr); },
                [](DorvelPolygon& p, BaseBinaryOutputStream* out) { return p.Write(out, nullptr); });
            break;
        case 6:
            RoundTrip(
                data, size, [] { return KelmoLine::Create(nullptr); },
                [](KelmoLine& l, BaseBinaryInputStream* in) { return l.Read(in, nullptr); },
                [](KelmoLine& l, BaseBinaryOutputStream* out) { return l.Write(out, nullptr); });
            break;
        case 8: {
            // A complex shape with its custom geometry: the vertex and
            // segment arrays drive the path walk.
            Ref<KelmoObjectGroup> slide = KelmoObjectGroup::Create(nullptr, true);
            RoundTrip(
                data, size, [&] { return KelmoComplexShape::Create(slide.get(), nullptr); },
                [](KelmoComplexShape& c, BaseBinaryInputStream* in) { return c.Read(in, nullptr); },
                [](KelmoComplexShape& c, BaseBinaryOutputStream* out) {
                    return c.Write(out, nullptr) && c.GetLength() == out->GetPosition();
                });
            Ref<KelmoComplexShape> shape = KelmoComplexShape::Create(slide.get(), nullptr);
            Ref<MemoryInputStream> in = MemoryInputStream::Create(data, static_cast<uint32_t>(size));
            if (shape->Read(in.get(), nullptr)) {
                Exercise(*shape);
                for (uint32_t i = 0; i <= shape->GetVertexCount(); ++i)
                    shape->GetVertex(i, nullptr, nullptr);
                shape->Clone(slide.get());
            }
            break;
        }
        case 9: {
            // Raw OfficeArt arrays as property values carry them, and picture
            // bytes of any kind.
            std::span<const uint8_t> bytes(data, size);
            // Each array read moves the offset on by at least its header.
            size_t offset = 0;
            while (RefPtr<IMsoArray> array = IMsoArray::ReadFromByteArray(bytes, &offset)) {
                if (offset > size || array->ToBytes().size() != array->GetLength())
                    std::abort();
                for (uint32_t i = 0; i <= array->GetElementCount(); ++i) {
                    if (array->GetElement(i).size() > array->GetBytes().size())
                        std::abort();
                }
            }
            KelmoImage::ImageTypeFromBytes(bytes);
            break;
        }
        case 10: {
            // Tables and diagrams have the graphic object's form only.
            RoundTrip(
                data, size, [] { return KelmoTable::Create(nullptr); },
                [](KelmoTable& t, BaseBinaryInputStream* in) { return t.Read(in, nullptr); },
                [](KelmoTable& t, BaseBinaryOutputStream* out) {
                    return t.Write(out, nullptr) && t.GetLength() == out->GetPosition();
                });
            RoundTrip(
                data, size, [] { return KelmoDiagram::Create(nullptr); },
                [](KelmoDiagram& d, BaseBinaryInputStream* in) { return d.Read(in, nullptr); },
                [](KelmoDiagram& d, BaseBinaryOutputStream* out) {
                    return d.Write(out, nullptr) && d.GetLength() == out->GetPosition();
                });
            // A table grid of the input's sizes, spans and merges, laid out,
            // moved and resized.
            Ref<KelmoTable> table = KelmoTable::Create(nullptr);
            auto next = [&](size_t at) { return at < size ? data[at] : 0; };
            uint32_t columns = next(0) % 8;
            uint32_t rows = next(1) % 8;
            std::vector<double> widths;
            for (uint32_t c = 0; c < columns; ++c)
                widths.push_back(next(2 + c) / 16.0);
            table->SetColumnWidths_(widths);
            size_t at = 10;
            for (uint32_t r = 0; r < rows; ++r) {
                KelmoRow* row = table->AddRow();
                row->SetHeight_(next(at++) / 16.0);
                uint32_t cells = next(at++) % 10;
                for (uint32_t c = 0; c < cells; ++c) {
                    KelmoCell* cell = row->AddCell();
                    uint8_t spec = next(at++);
                    cell->SetSpans_(spec & 0x7, spec & 0x8, (spec >> 4) & 0x7, spec & 0x80);
                    if (!cell->IsHMerge() && !cell->IsVMerge())
                        cell->CreateRectangle()->SetExtent_(c, r, c + 1, r + 1);
                }
            }
            table->ResizeMergedCells();
            table->SetPosition_(next(at) / 8.0, next(at + 1) / 8.0);
            table->SetEnd_(next(at + 2) / 4.0, next(at + 3) / 4.0);
            Exercise(*table);
            break;
        }
        case 11:
            RoundTrip(
                data, size, [] { return KelmoImage::Create(nullptr, nullptr); },
                [](KelmoImage& i, BaseBinaryInputStream* in) { return i.Read(in, nullptr); },
                [](KelmoImage& i, BaseBinaryOutputStream* out) {
                    return i.Write(out, nullptr) && i.GetLength() == out->GetPosition();
                });
            break;
        case 12:
            RoundTrip(
                data, size, [] { return DorvelParallelogram::Create(nullptr, nullptr); },
                [](DorvelParallelogram& p, BaseBinaryInputStream* in) { return p.Read(in, nullptr); },
                [](DorvelParallelogram& p, BaseBinaryOutputStream* out) {
                    return p.Write(out, nullptr) && p.GetLength() == out->GetPosition();
                });
            RoundTrip(
                data, size, [] { return DorvelTriangle::Create(nullptr, nullptr); },
                [](DorvelTriangle& t, BaseBinaryInputStream* in) { return t.Read(in, nullptr); },
                [](DorvelTriangle& t, BaseBinaryOutputStream* out) {
                    return t.Write(out, nullptr) && t.GetLength() == out->GetPosition();
                });
            break;
        case 13:
            // Shape text with content: the document level installs the
            // content's form when its documents are linked in.
            EmbeddedDocument::Create();
            RoundTrip(
                data, size, [] { return KelmoDocumentObject::Create(nullptr); },
                [](KelmoDocumentObject& d, BaseBinaryInputStream* in) { return d.Read(in, nullptr); },
                [](KelmoDocumentObject& d, BaseBinaryOutputStream* out) {
                    return d.Write(out, nullptr) && d.GetLength() == out->GetPosition();
                });
            RoundTrip(
                data, size, [] { return DorvelArrowhead::Create(nullptr, false); },
                [](DorvelArrowhead& a, BaseBinaryInputStream* in) { return a.Read(in); },
                [](DorvelArrowhead& a, BaseBinaryOutputStream* out) { return a.Write(out); });
            break;
        default: {
            Ref<KelmoColor> color = KelmoColor::Create();
            uint32_t offset = size ? data[0] : 0;
            if (color->Read(std::span<const uint8_t>(data, size), offset) && offset > size)
                std::abort();
            break;
        }
        }
    } catch (const EngineException&) {
        // The binary-form readers answer false; nothing may escape them.
        std::abort();
    }
    return 0;
}
