// A sheet's OfficeArt pictures, charts and shapes as the model's floating
// objects: each picture frame of the sheet's drawing (MSODRAWING records)
// placed by its client anchor, its picture taken from the drawing group's
// store; each chart (its OBJ followed by its chart substream) and each other
// shown shape (made by the shared OfficeArt traverser) placed in the same way.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeArtShapeRecords.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeTraverser.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSOfficeArtRecords.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace kelmo {

namespace {

constexpr uint16_t kPictureFrame = 75;
constexpr uint16_t kPib = 0x0104;
constexpr uint16_t kGroupBooleans = 0x03BF;
constexpr uint32_t kHidden = 0x0002, kUseHidden = 0x00020000;
// A sheet's most pictures taken: a drawing of more is cut there.
constexpr size_t kMostPictures = 10000;

std::span<const uint8_t> WorkbookStream(XLSDocument& document)
{
    CompoundFile* file = document.GetCompoundFile();
    if (!file)
        return {};
    uint32_t length = 0;
    Ref<String> name = String::Create(u"\\Workbook");
    const uint8_t* bytes = file->GetStreamData(name.get(), &length);
    return bytes ? std::span<const uint8_t>(bytes, length) : std::span<const uint8_t>();
}

// The records of the substream whose BOF stands at `at`, up to its EOF,
// with the substreams nested in it (an embedded chart's) left out: their
// drawings are the chart's, not the sheet's. Empty when no BOF is there.
std::vector<uint8_t> SubstreamRecords(std::span<const uint8_t> stream, size_t at)
{
    std::vector<uint8_t> out;
    if (at > stream.size() || stream.size() - at < 4
        || LittleEndian::LoadU16(stream.data() + at) != XLSOfficeArtRecords::kBOF)
        return out;
    uint32_t depth = 0;
    while (stream.size() - at >= 4) {
        const uint16_t type = LittleEndian::LoadU16(stream.data() + at);
        const size_t next = at + 4 + LittleEndian::LoadU16(stream.data() + at + 2);
        if (next > stream.size())
            break;
        if (type == XLSOfficeArtRecords::kBOF)
            ++depth;
        if (depth == 1)
            out.insert(out.end(), stream.begin() + std::ptrdiff_t(at), stream.begin() + std::ptrdiff_t(next));
        if (type == XLSOfficeArtRecords::kEOF && depth > 0 && --depth == 0)
            break;
        at = next;
    }
    return out;
}

// The sheet's OBJ records in order (one a shape with client data, in the
// drawing's order), each with the offset in the stream of the chart
// substream that follows a chart's (0 for none).
struct SheetObject {
    uint16_t ot = 0;
    size_t chart = 0;
};
constexpr uint16_t kObj = 0x005D;
constexpr uint16_t kChartObject = 5;
// Objects drawn by the sheet's own machinery, not as shapes: a cell's note
// (shown on hover) and a filter's drop-down arrow.
constexpr uint16_t kDropDownObject = 0x14, kNoteObject = 0x19;
// A check box's or option button's host shape is a plain box the size of
// the control, not its look: it is placed (it prints on its page) with
// neither fill nor line.
constexpr uint16_t kCheckBoxObject = 0x0B, kOptionButtonObject = 0x0C;

// The traverser of a sheet's drawing: colours are the colour reference's
// own, or a palette entry of the workbook for a scheme index; a shape is
// filled unless its booleans say otherwise.
class SheetShapeTraverser final : public OfficeTraverser {
public:
    explicit SheetShapeTraverser(const XLSDocument& document) : m_document(document) { }

    uint32_t GetColorFromOfficeArtCOLORREF(uint32_t colorref) const override
    {
        constexpr uint32_t kSchemeIndex = 0x08000000;
        if (colorref & kSchemeIndex) {
            // 64 and 65 are the window's text and background.
            const uint16_t icv = uint16_t(colorref & 0xFFFF);
            if (icv == 64)
                return 0x000000FF;
            if (icv > 64)
                return 0xFFFFFFFF;
            return m_document.GetPaletteColor(icv);
        }
        const uint32_t red = colorref & 0xFF, green = colorref >> 8 & 0xFF, blue = colorref >> 16 & 0xFF;
        return red << 24 | green << 16 | blue << 8 | 0xFF;
    }
    bool FilledByDefault() const override { return true; }

private:
    const XLSDocument& m_document;
};

std::vector<SheetObject> SheetObjects(std::span<const uint8_t> stream, size_t at, size_t most)
{
    std::vector<SheetObject> out;
    if (at > stream.size() || stream.size() - at < 4
        || LittleEndian::LoadU16(stream.data() + at) != XLSOfficeArtRecords::kBOF)
        return out;
    uint32_t depth = 0;
    bool afterChart = false;
    while (stream.size() - at >= 4 && out.size() < most) {
        const uint16_t type = LittleEndian::LoadU16(stream.data() + at);
        const uint16_t length = LittleEndian::LoadU16(stream.data() + at + 2);
        const size_t next = at + 4 + length;
        if (next > stream.size())
            break;
        if (type == XLSOfficeArtRecords::kBOF) {
            if (depth == 1 && afterChart && !out.empty())
                out.back().chart = at;
            ++depth;
        }
        if (depth == 1 && type == kObj)
            out.push_back({ length >= 6 ? LittleEndian::LoadU16(stream.data() + at + 8) : uint16_t(0), 0 });
        // Only the record right after a chart's OBJ opens its substream.
        afterChart = depth == 1 && type == kObj && !out.empty() && out.back().ot == kChartObject;
        if (type == XLSOfficeArtRecords::kEOF && depth > 0 && --depth == 0)
            break;
        at = next;
    }
    return out;
}

// The shapes with client data (each has its OBJ) in the tree below entry,
// counted depth first, as their OBJ records follow each other.
size_t ShapesWithObjects(const OfficeArtBase* entry)
{
    if (const auto* shape = dynamic_cast<const OfficeArtSpContainer*>(entry))
        return shape->clientData ? 1 : 0;
    size_t count = 0;
    if (const auto* group = dynamic_cast<const OfficeArtSpgrContainer*>(entry))
        for (const Ref<OfficeArtSpgrContainerFileBlock>& member : group->rgfb)
            count += ShapesWithObjects(member->GetContainedObject());
    return count;
}

// The joined drawing bytes of one kind found in the records.
std::vector<OfficeArtBlock> Blocks(const std::vector<uint8_t>& records, OfficeArtBlock::Kind kind)
{
    std::vector<OfficeArtBlock> found = XLSOfficeArtRecords::FindDrawings(records, "Workbook");
    std::erase_if(found, [kind](const OfficeArtBlock& block) { return block.kind != kind; });
    return found;
}

bool Hidden(const OfficeArtFOPT& options)
{
    const OfficeArtFOPTE* flags = options.GetProperty(kGroupBooleans);
    return flags && (flags->op & kUseHidden) && (flags->op & kHidden);
}

// The picture of a 1-based store index; none for an entry without its
// picture bytes or of a kind not drawn.
RefPtr<ImageAttributes1> StoredPicture(const OfficeArtDggContainer& group, uint32_t pib)
{
    OfficeArtFBSE* entry = group.blipStore ? group.blipStore->GetFBSE(pib) : nullptr;
    if (!entry || !entry->embeddedBlip)
        return nullptr;
    return OfficeBinaryReaderWriter::ImageAttributesFromOABlip(*entry->embeddedBlip);
}

// The left edges of a sheet's columns (top edges of its rows) in inches:
// the visible sizes before the index over 72, summed once for all the
// sheet's pictures (many pictures far down would else walk the rows each).
class SheetEdges {
public:
    SheetEdges(Worksheet& sheet, bool columns) : m_sheet(sheet), m_bColumns(columns) { m_sums.push_back(0); }

    double Edge(uint32_t index)
    {
        while (m_sums.size() <= index) {
            const int32_t i = int32_t(m_sums.size() - 1);
            m_sums.push_back(m_sums.back() + Size(i));
        }
        return m_sums[index];
    }
    // The visible size of one column or row, in inches.
    double Size(int32_t i) const
    {
        if (m_bColumns)
            return m_sheet.GetHideCol(i) ? 0 : m_sheet.GetColWidth(i) / 72;
        return m_sheet.GetHideRow(i) ? 0 : m_sheet.GetRowHeight(i) / 72;
    }

private:
    Worksheet& m_sheet;
    bool m_bColumns;
    std::vector<double> m_sums;
};

struct SheetGrid {
    SheetEdges columns;
    SheetEdges rows;
};

// A shown shape placed on the sheet: its client anchor holds the cells and
// offsets (1/1024 of the column's width, 1/256 of the row's height) of its
// corners. The wrapper holds the graphic, sized to the anchor (inches).
RefPtr<SpreadsheetGraphicWrapper> PlacedGraphic(
    Worksheet& worksheet, const OfficeArtSpContainer& shape, KelmoObjectBase& graphic, SheetGrid& grid)
{
    const OfficeArtFOPT* options = shape.GetShapePrimaryOptions();
    const auto* anchor = dynamic_cast<const GenericOfficeArtClientAnchor*>(shape.clientAnchor.get());
    if ((options && Hidden(*options)) || !anchor || !anchor->m_bytes.m_pData || anchor->m_bytes.Length() < 18)
        return nullptr;
    const std::span<const uint8_t> a = anchor->m_bytes.m_pData->Span().first(18);
    auto field = [&a](size_t at) { return uint32_t(LittleEndian::LoadU16(a.data() + at)); };
    const uint32_t col1 = field(2), row1 = field(6), col2 = field(10), row2 = field(14);
    auto across = [&grid](uint32_t col, uint32_t part) {
        return std::min(part, 1024u) / 1024.0 * grid.columns.Size(int32_t(col));
    };
    auto down
        = [&grid](uint32_t row, uint32_t part) { return std::min(part, 256u) / 256.0 * grid.rows.Size(int32_t(row)); };
    const double x1 = across(col1, field(4)), y1 = down(row1, field(8));
    const double x2 = across(col2, field(12)), y2 = down(row2, field(16));
    Ref<SpreadsheetGraphicWrapper> wrapper = SpreadsheetGraphicWrapper::Create(&worksheet);
    if (!wrapper->InitTwoCell(&worksheet, col1, row1, x1, y1, col2, row2, x2, y2))
        return nullptr;
    const double left = grid.columns.Edge(col1) + x1, top = grid.rows.Edge(row1) + y1;
    const double right = std::max(left, grid.columns.Edge(col2) + x2);
    const double bottom = std::max(top, grid.rows.Edge(row2) + y2);
    // An object of no width or height shows nothing.
    if (right <= left || bottom <= top)
        return nullptr;
    wrapper->SetGraphic_(&graphic);
    // The sheet's records are written back as read: its objects stay put.
    wrapper->SetFixed_(true);
    wrapper->SetAnchorExtent(left, top, right, bottom);
    graphic.SetPosition_(0, 0);
    graphic.SetEnd_(right - left, bottom - top);
    return wrapper;
}

// One picture frame placed on the sheet: its client anchor holds the
// cells and offsets (1/1024 of the column's width, 1/256 of the row's
// height) of its corners.
RefPtr<SpreadsheetGraphicWrapper> PlacedPicture(
    Worksheet& worksheet, const OfficeArtSpContainer& shape, const OfficeArtDggContainer& group, SheetGrid& grid)
{
    const OfficeArtFSP* fsp = shape.GetShapeProp();
    const OfficeArtFOPT* options = shape.GetShapePrimaryOptions();
    const auto* anchor = dynamic_cast<const GenericOfficeArtClientAnchor*>(shape.clientAnchor.get());
    if (!fsp || fsp->GetInstance() != kPictureFrame || !options || Hidden(*options) || !anchor
        || !anchor->m_bytes.m_pData || anchor->m_bytes.Length() < 18)
        return nullptr;
    const OfficeArtFOPTE* pib = options->GetProperty(kPib);
    if (!pib || pib->opid.fComplex)
        return nullptr;
    const std::span<const uint8_t> a = anchor->m_bytes.m_pData->Span().first(18);
    auto field = [&a](size_t at) { return uint32_t(LittleEndian::LoadU16(a.data() + at)); };
    const uint32_t col1 = field(2), row1 = field(6), col2 = field(10), row2 = field(14);
    auto across = [&grid](uint32_t col, uint32_t part) {
        return std::min(part, 1024u) / 1024.0 * grid.columns.Size(int32_t(col));
    };
    auto down
        = [&grid](uint32_t row, uint32_t part) { return std::min(part, 256u) / 256.0 * grid.rows.Size(int32_t(row)); };
    const double x1 = across(col1, field(4)), y1 = down(row1, field(8));
    const double x2 = across(col2, field(12)), y2 = down(row2, field(16));
    Ref<SpreadsheetGraphicWrapper> wrapper = SpreadsheetGraphicWrapper::Create(&worksheet);
    if (!wrapper->InitTwoCell(&worksheet, col1, row1, x1, y1, col2, row2, x2, y2))
        return nullptr;
    RefPtr<ImageAttributes1> picture = StoredPicture(group, pib->op);
    if (!picture)
        return nullptr;
    const double left = grid.columns.Edge(col1) + x1, top = grid.rows.Edge(row1) + y1;
    const double right = std::max(left, grid.columns.Edge(col2) + x2);
    const double bottom = std::max(top, grid.rows.Edge(row2) + y2);
    Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, true);
    auto* image = dynamic_cast<KelmoImage*>(holder->NewImage(0, 0, 0, 0));
    if (!image)
        return nullptr;
    Ref<KelmoObjectBase> kept(*image);
    holder->GetMutableSubObjects()->RemoveAll();
    image->SetParent_(nullptr);
    auto twips = [](double inches) { return int16_t(std::clamp(std::round(inches * 1440), 0.0, 32767.0)); };
    picture->m_uiOriginalWidth = twips(right - left);
    picture->m_uiOriginalHeight = twips(bottom - top);
    image->SetImage(picture.get());
    wrapper->SetGraphic_(image);
    // The sheet's records are written back as read: its pictures stay put.
    wrapper->SetFixed_(true);
    wrapper->SetAnchorExtent(left, top, right, bottom);
    image->SetPosition_(0, 0);
    image->SetEnd_(right - left, bottom - top);
    return wrapper;
}

// A top-level shape or group other than a picture or chart, placed by its
// own (a group's first shape's) client anchor; none for a note or a
// filter's arrow, a picture frame without its picture, or a shape not made.
RefPtr<SpreadsheetGraphicWrapper> PlacedShape(Worksheet& worksheet, const OfficeArtBase* entry,
    const std::vector<SheetObject>& objects, size_t object,
    const std::unordered_map<const OfficeArtSpContainer*, Ref<KelmoObjectBase>>& shapes, SheetGrid& grid)
{
    const auto* shape = dynamic_cast<const OfficeArtSpContainer*>(entry);
    if (const auto* group = dynamic_cast<const OfficeArtSpgrContainer*>(entry); group && !group->rgfb.empty())
        shape = dynamic_cast<const OfficeArtSpContainer*>(group->rgfb.front()->GetContainedObject());
    if (!shape)
        return nullptr;
    const uint16_t ot = shape->clientData && object < objects.size() ? objects[object].ot : uint16_t(0xFFFF);
    if (ot == kDropDownObject || ot == kNoteObject)
        return nullptr;
    const OfficeArtFSP* fsp = shape->GetShapeProp();
    if (fsp && fsp->GetInstance() == kPictureFrame)
        return nullptr;
    auto found = shapes.find(shape);
    if (found == shapes.end())
        return nullptr;
    if (auto* control = DynamicCast<KelmoGraphicObjectBase>(found->second.get());
        control && (ot == kCheckBoxObject || ot == kOptionButtonObject)) {
        control->SetFillType_(KelmoFillStyle::kFillNone);
        control->GetLineStyle()->SetHasLine_(false);
    }
    return PlacedGraphic(worksheet, *shape, *found->second, grid);
}

// The colour of an older object's palette index: 64 (the window's text)
// and anything past the palette black.
uint32_t OldObjectColor(const XLSDocument& document, uint8_t icv)
{
    return icv < 64 ? document.GetPaletteColor(icv) : 0x000000FF;
}

// An older object's line: its colour, style (5 is none, 6-8 grey
// shades drawn solid) and weight (hairline to heavy); automatic is a
// black hairline.
void SetOldObjectLine(KelmoGraphicObjectBase& graphic, const XLSDocument& document, std::span<const uint8_t> line)
{
    KelmoLineStyle* style = graphic.GetLineStyle();
    const bool automatic = line[3] & 1;
    style->SetHasLine_(automatic || line[1] != 5);
    style->SetColor_(automatic ? 0x000000FF : OldObjectColor(document, line[0]));
    static constexpr double kWeights[] = { 0.75, 1.5, 2.25, 3 };
    style->SetThickness_(automatic ? 0.75 : kWeights[std::min<uint8_t>(line[2], 3)]);
}

} // namespace

void XLSReaderWriter::SetupWorksheetOldObjects(Worksheet& worksheet, XLSDocument& document, uint32_t substreamOffset)
{
    if (substreamOffset == 0)
        return;
    constexpr uint16_t kLine = 1, kRectangle = 2, kOval = 3, kTextBox = 6;
    // The common part: count, type, id, flags, the corners' cells and
    // offsets (1/1024 of the cell's width and height), macro length and
    // six reserved bytes.
    constexpr size_t kCommon = 34;
    const std::vector<uint8_t> records = SubstreamRecords(WorkbookStream(document), substreamOffset);
    // A sheet with an OfficeArt drawing has its OBJ records in the newer form.
    if (!Blocks(records, OfficeArtBlock::Kind::Drawing).empty())
        return;
    SheetGrid grid { SheetEdges(worksheet, true), SheetEdges(worksheet, false) };
    Drawing* drawing = nullptr;
    size_t placed = 0;
    Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, false);
    for (size_t at = 0; records.size() - at >= 4 && placed < kMostPictures;) {
        const uint16_t type = LittleEndian::LoadU16(records.data() + at);
        const size_t length = LittleEndian::LoadU16(records.data() + at + 2);
        const std::span<const uint8_t> body(records.data() + at + 4, std::min(length, records.size() - at - 4));
        at += 4 + body.size();
        if (type != kObj || body.size() < kCommon + 8)
            continue;
        auto field = [&body](size_t offset) { return uint32_t(LittleEndian::LoadU16(body.data() + offset)); };
        const uint16_t ot = uint16_t(field(4));
        if (ot != kLine && ot != kRectangle && ot != kOval && ot != kTextBox)
            continue;
        const uint32_t col1 = field(10), row1 = field(14), col2 = field(18), row2 = field(22);
        auto across = [&grid](uint32_t col, uint32_t part) {
            return std::min(part, 1024u) / 1024.0 * grid.columns.Size(int32_t(col));
        };
        auto down = [&grid](uint32_t row, uint32_t part) {
            return std::min(part, 1024u) / 1024.0 * grid.rows.Size(int32_t(row));
        };
        if (col2 >= uint32_t(SpreadsheetLimits::kMaxSheetCols) || row2 >= uint32_t(SpreadsheetLimits::kMaxSheetRows))
            continue;
        const double x1 = across(col1, field(12)), y1 = down(row1, field(16));
        const double x2 = across(col2, field(20)), y2 = down(row2, field(24));
        Ref<SpreadsheetGraphicWrapper> wrapper = SpreadsheetGraphicWrapper::Create(&worksheet);
        if (!wrapper->InitTwoCell(&worksheet, col1, row1, x1, y1, col2, row2, x2, y2))
            continue;
        const double left = grid.columns.Edge(col1) + x1, top = grid.rows.Edge(row1) + y1;
        const double right = std::max(left, grid.columns.Edge(col2) + x2);
        const double bottom = std::max(top, grid.rows.Edge(row2) + y2);
        // A line may lie flat; any other object of no width or height shows nothing.
        if ((right <= left && bottom <= top) || (ot != kLine && (right <= left || bottom <= top)))
            continue;
        const std::span<const uint8_t> own = body.subspan(kCommon);
        KelmoObjectBase* made = nullptr;
        if (ot == kLine) {
            made = holder->NewLine(0, 0, 0, 0, 0);
        } else {
            Ref<String> preset = String::CreateFromLatin1(ot == kOval ? "ellipse" : "rect");
            made = holder->NewRectangle(preset.get(), 0, 0, 0, 0);
        }
        auto* graphic = DynamicCast<KelmoGraphicObjectBase>(made);
        if (!graphic)
            continue;
        Ref<KelmoGraphicObjectBase> kept(*graphic);
        graphic->ReleaseFromParent(holder.get());
        holder->GetMutableSubObjects()->RemoveAll();
        if (ot == kLine) {
            SetOldObjectLine(*graphic, document, own.first(4));
            // Its quadrant: 1 and 3 run from the top right down to the left.
            const uint8_t quadrant = own[6];
            graphic->SetFlipX_(quadrant == 1 || quadrant == 3);
        } else {
            // Back and fore colours, pattern (0 none), automatic fill; then
            // the border as a line.
            const bool automatic = own[3] & 1;
            if (automatic || own[2] != 0) {
                graphic->SetFillType_(KelmoFillStyle::kFillSolid);
                graphic->SetFillColor_(automatic ? 0xFFFFFFFF : OldObjectColor(document, own[1]));
            }
            SetOldObjectLine(*graphic, document, own.subspan(4, 4));
        }
        wrapper->SetGraphic_(graphic);
        wrapper->SetFixed_(true);
        wrapper->SetAnchorExtent(left, top, right, bottom);
        graphic->SetPosition_(0, 0);
        graphic->SetEnd_(right - left, bottom - top);
        if (!drawing)
            drawing = worksheet.GetNewDrawing();
        drawing->AddGraphicWrapper(std::move(wrapper));
        ++placed;
    }
}

RefPtr<Object> XLSReaderWriter::ReadDrawingGroup(XLSDocument& document)
{
    if (document.IsBiff5())
        return nullptr;
    std::vector<OfficeArtBlock> blocks
        = Blocks(SubstreamRecords(WorkbookStream(document), 0), OfficeArtBlock::Kind::DrawingGroup);
    if (blocks.empty())
        return nullptr;
    RefPtr<OfficeArtBase> group = OfficeArtReader::ReadDrawingGroup(blocks.front().bytes);
    return dynamic_cast<OfficeArtDggContainer*>(group.get()) ? RefPtr<Object>(group.get()) : nullptr;
}

void XLSReaderWriter::SetupWorksheetPictures(
    Worksheet& worksheet, XLSDocument& document, uint32_t substreamOffset, Object* drawingGroup)
{
    auto* group = dynamic_cast<OfficeArtDggContainer*>(drawingGroup);
    if (!group || document.IsBiff5() || substreamOffset == 0)
        return;
    Drawing* drawing = nullptr;
    size_t placed = 0;
    SheetGrid grid { SheetEdges(worksheet, true), SheetEdges(worksheet, false) };
    const std::span<const uint8_t> stream = WorkbookStream(document);
    const std::vector<SheetObject> objects = SheetObjects(stream, substreamOffset, kMostPictures * 4);
    RefPtr<XLSFormulaNames> names;
    Workbook* workbook = worksheet.GetWorkbook();
    // The OBJ of the next shape with client data.
    size_t object = 0;
    for (const OfficeArtBlock& block :
        Blocks(SubstreamRecords(stream, substreamOffset), OfficeArtBlock::Kind::Drawing)) {
        RefPtr<OfficeArtBase> read = OfficeArtReader::ReadDrawing(block.bytes);
        auto* tree = dynamic_cast<OfficeArtDgContainer*>(read.get());
        if (!tree || !tree->groupShape)
            continue;
        // Every shape of the drawing made once; the top-level ones not
        // drawn as pictures or charts are placed below.
        Ref<KelmoObjectGroup> holder = KelmoObjectGroup::Create(nullptr, false);
        SheetShapeTraverser traverser(document);
        OfficeTraverser::Made made;
        traverser.TraverseDrawing(*tree, *holder, &made);
        std::unordered_map<const OfficeArtSpContainer*, Ref<KelmoObjectBase>> shapes;
        for (const auto& [container, made_object] : made) {
            if (made_object->GetParent() == holder.get())
                shapes.emplace(container, Ref<KelmoObjectBase>(*made_object));
        }
        for (const RefPtr<Object>& element : holder->GetMutableSubObjects()->Elements()) {
            if (auto* member = DynamicCast<KelmoObjectBase>(element.get()))
                member->ReleaseFromParent(holder.get());
        }
        holder->GetMutableSubObjects()->RemoveAll();
        // Top-level shapes only: a group's members are placed by child
        // anchors within it.
        for (const Ref<OfficeArtSpgrContainerFileBlock>& entry : tree->groupShape->rgfb) {
            const auto* shape = dynamic_cast<const OfficeArtSpContainer*>(entry->GetContainedObject());
            const size_t mine = object;
            object += ShapesWithObjects(entry->GetContainedObject());
            RefPtr<SpreadsheetGraphicWrapper> wrapper
                = shape ? PlacedPicture(worksheet, *shape, *group, grid) : nullptr;
            if (!wrapper && shape && shape->clientData && mine < objects.size() && objects[mine].chart && workbook) {
                if (!names)
                    names = XLSFormulaNames::Create(document);
                if (RefPtr<KelmoChartBase> chart
                    = ChartFromSubstream(stream.subspan(objects[mine].chart), *names, *workbook))
                    wrapper = PlacedGraphic(worksheet, *shape, *chart, grid);
            }
            if (!wrapper)
                wrapper = PlacedShape(worksheet, entry->GetContainedObject(), objects, mine, shapes, grid);
            if (!wrapper)
                continue;
            if (!drawing)
                drawing = worksheet.GetNewDrawing();
            drawing->AddGraphicWrapper(wrapper.releaseNonNull());
            if (++placed == kMostPictures)
                return;
        }
    }
}

} // namespace kelmo
