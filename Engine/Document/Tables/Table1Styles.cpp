// Table1's style resolution: the conditional formats of a position and the
// effective shading, alignment, margins and borders of a cell, from the
// cell's own properties, the formats, the table's direct properties, its
// style and the styles that one is based on. Outside a layout pass nothing
// is cached: every query walks afresh, so edits show at once.

#include "Engine/Document/Tables/DocumentTablePropertiesIterator.h"
#include "Engine/Document/Tables/Table1.h"

namespace kelmo {

// Settles how a table cell looks by asking the nearest source first: the cell itself, then the
// conditional formats matching its position, then the chain of properties that this iterator hands
// out one per call. Shading and alignment come whole from one source, while margins are gathered
// side by side. For borders, ComputeCellBorderInt finds the cell's line, then GetCellBorder weighs
// it against the neighbour's facing line. BeginStyleResolutionPass sets up a StyleCache that the
// queries fill as they run, and EndStyleResolutionPass drops it; without one they compute
// directly.
const DocumentTableProperties* DocumentTablePropertiesIterator::GetNextTableProperties()
{
    const DocumentTableProperties* p = m_tableProperties;
    if (!p)
        return nullptr;
    // The first call gives the start itself, so direct properties come before anything a style
    // says.
    if (!m_handledTableProperties) {
        m_handledTableProperties = true;
        return p;
    }
    // The flag is set before the lookup, so a based-on style that is missing or has no table
    // properties is tried once, and the same call falls through to the parent named style.
    if (!m_handledBasedOnStyle) {
        m_handledBasedOnStyle = true;
        if (NamedStyle* basedOn = p->GetBasedOnStyle()) {
            if (DocumentTableProperties* found = basedOn->GetTableProperties())
                return found;
        }
    }
    NamedStyle* parent = p->GetParentNamedStyle();
    if (!m_handledNamedParent) {
        m_handledNamedParent = true;
        if (parent) {
            if (DocumentTableProperties* found = parent->GetTableProperties())
                return found;
        }
    }
    // Climbs one level per call, counting again from the parent: from level 0 the next call gives
    // the parent's based-on style, the one after it that style's own base. Running past the last
    // style sets the level to -1, so later calls end without walking.
    if (m_namedParentHierarchyLevel != -1 && parent) {
        ++m_namedParentHierarchyLevel;
        NamedStyle* style = parent;
        for (int32_t i = 0; i < m_namedParentHierarchyLevel && style; ++i)
            style = style->GetBasedOnStyle();
        if (style)
            return style->GetTableProperties();
        m_namedParentHierarchyLevel = -1;
    }
    return nullptr;
}

// What a layout pass keeps. Positions of the table's rows and columns when
// the pass began are kept in flat arrays (no allocation per answer); a
// position outside them is answered afresh.
struct Table1::StyleCache {
    static constexpr uint64_t kMaxPositions = 1u << 22;
    // Bits of a position's byte in known. The arrays alone can't tell, because null is a real
    // answer for shading and borders: without a bit, a cell with no line would be resolved again
    // on each query. For sides 0 to 3 the border bits run from 0x04 to 0x20, so they fit in the
    // byte beside the other two.
    static constexpr uint8_t kFormatsKnown = 0x01;
    static constexpr uint8_t kShadingKnown = 0x02;
    static constexpr uint8_t kBorderKnown = 0x04; // shifted by the side

    // Answers for the whole table. An empty optional means not asked yet, which differs from asked
    // and found null. These are kept even when the arrays below stay empty.
    std::optional<DocumentTableConditionalFormatList*> formats;
    std::optional<bool> cellSpacing;
    std::optional<DocumentTableBorderInfo*> borders;
    std::optional<int32_t> rowBand;
    std::optional<int32_t> columnBand;
    uint32_t rows = 0;
    uint32_t cols = 0;
    // The column count when the pass began, kept even where the arrays are not.
    uint32_t columnCount = 0;
    // These arrays run row by row. The pointers in them are borrowed, so the formats, shadings and
    // lines must outlive the pass.
    std::vector<uint8_t> known;
    std::vector<std::vector<DocumentTableConditionalFormat*>> positions;
    std::vector<DocumentShading*> shadings;
    // Four slots per position, one for each side.
    std::vector<BorderLineInfo*> ownBorders;

    StyleCache(uint32_t rowCount, uint32_t colCount)
    {
        // Multiplied in 64 bits so that a huge table can't wrap to a small product. Above the
        // limit rows and cols stay 0, IndexOf answers -1 and the position queries compute afresh.
        // 65,536 rows of 64 columns make exactly 4,194,304 positions and still fit.
        if (static_cast<uint64_t>(rowCount) * colCount > kMaxPositions)
            return;
        rows = rowCount;
        cols = colCount;
        size_t count = static_cast<size_t>(rows) * cols;
        known.assign(count, 0);
        positions.resize(count);
        shadings.assign(count, nullptr);
        ownBorders.assign(count * 4, nullptr);
    }
    // The position's index, or -1 outside the arrays.
    int64_t IndexOf(uint32_t row, uint32_t col) const
    {
        // With 5 columns, row 2 and column 3 give 2 * 5 + 3 = 13.
        return row < rows && col < cols ? static_cast<int64_t>(row) * cols + col : -1;
    }
};

Table1::Table1() = default;
// Defined here and not in the header because destroying m_pStyleCache needs the full StyleCache
// type, which only this file has.
Table1::~Table1() = default;

void Table1::BeginStyleResolutionPass()
{
    // An empty grid is counted from the rows. GetColumnCount would lay the table out first, and a
    // style query must not change the grid.
    uint32_t cols = m_columns.empty() ? GetMaxColumnCount() : static_cast<uint32_t>(m_columns.size());
    m_pStyleCache = std::make_unique<StyleCache>(GetRowCount(), cols);
    m_pStyleCache->columnCount = cols;
}

// Decides which column is the last for formats and borders. Inside a pass the count from its start
// is used, so the last column stays the same even if the grid is filled meanwhile.
uint32_t Table1::StyleColumnCount() const
{
    if (m_pStyleCache)
        return m_pStyleCache->columnCount;
    return m_columns.empty() ? GetMaxColumnCount() : static_cast<uint32_t>(m_columns.size());
}

void Table1::EndStyleResolutionPass()
{
    m_pStyleCache.reset();
}

namespace {

using FormatList = std::vector<DocumentTableConditionalFormat*>;

// Answers the cached value, or computes and (inside a pass) keeps it.
template <typename T, typename Compute> T Cached(std::optional<T>* slot, Compute compute)
{
    // Tests whether the optional is filled, not the value in it, so a kept null or false is an
    // answer and is not computed again.
    if (slot && *slot)
        return **slot;
    T value = compute();
    // Const queries can write here because a const unique_ptr does not make the cache it points to
    // const.
    if (slot)
        *slot = value;
    return value;
}

// Visits the chain from the properties while visit answers false; answers
// the properties it stopped at.
template <typename Visit>
const DocumentTableProperties* WalkChain(const DocumentTableProperties* start, Visit visit, bool skipStart = false)
{
    // The visitor sees nearer properties first, so stopping at the first hit lets them win over
    // the styles behind them. A null start yields nothing, which is why callers pass
    // m_pTableProperties unchecked.
    DocumentTablePropertiesIterator chain(start);
    if (skipStart)
        chain.SkipStart();
    while (const DocumentTableProperties* properties = chain.GetNextTableProperties()) {
        if (visit(*properties))
            return properties;
    }
    return nullptr;
}

DocumentTableCellProperties* OwnStyleCellProperties(const DocumentTableProperties& properties)
{
    NamedStyle* style = properties.GetNamedStyle();
    return style ? style->GetTableCellProperties() : nullptr;
}

// The border of a side in a set: the inside one when asked and present
// there, else the side's own.
BorderLineInfo* SideOf(const DocumentTableBorderInfo& borders, uint32_t side, bool inside)
{
    // With inside set, the answer is the inside line or null, and the side's own line is not
    // looked at. A null sends ComputeCellBorderInt on to its next source.
    if (inside) {
        bool horizontal = side == DocumentTableBorderInfo::kTop || side == DocumentTableBorderInfo::kBottom;
        return borders.GetLine(
            horizontal ? DocumentTableBorderInfo::kInsideHorizontal : DocumentTableBorderInfo::kInsideVertical);
    }
    return borders.GetLine(side);
}

} // namespace

// The nearest style that has a list supplies it whole. Lists further along the chain are not
// merged in, so a format missing from the nearest list counts as absent.
DocumentTableConditionalFormatList* Table1::GetConditionalFormats() const
{
    return Cached<DocumentTableConditionalFormatList*>(
        m_pStyleCache ? &m_pStyleCache->formats : nullptr, [&]() -> DocumentTableConditionalFormatList* {
            DocumentTableConditionalFormatList* formats = nullptr;
            WalkChain(m_pTableProperties.get(), [&](const DocumentTableProperties& properties) {
                NamedStyle* style = properties.GetNamedStyle();
                formats = style ? style->GetTableConditionalFormats() : nullptr;
                return formats != nullptr;
            });
            return formats;
        });
}

bool Table1::HasCellSpacing() const
{
    return Cached<bool>(m_pStyleCache ? &m_pStyleCache->cellSpacing : nullptr, [&]() -> bool {
        const DocumentTableProperties* found = WalkChain(
            m_pTableProperties.get(), [](const DocumentTableProperties& p) { return p.GetCellSpacing() != nullptr; });
        // The nearest properties that hold a spacing decide, even with type kNone: a table that
        // sets kNone directly has no spacing although its style gives one.
        return found && found->GetCellSpacing()->GetWidthType() != DocumentPropWidth::kNone;
    });
}

// Takes the whole set from the nearest properties that have one. A side missing in that set is not
// filled from a style further along.
DocumentTableBorderInfo* Table1::GetTableBorders() const
{
    return Cached<DocumentTableBorderInfo*>(
        m_pStyleCache ? &m_pStyleCache->borders : nullptr, [&]() -> DocumentTableBorderInfo* {
            const DocumentTableProperties* found = WalkChain(
                m_pTableProperties.get(), [](const DocumentTableProperties& p) { return p.GetBorders() != nullptr; });
            return found ? found->GetBorders() : nullptr;
        });
}

int32_t Table1::GetRowBandSize() const
{
    return Cached<int32_t>(m_pStyleCache ? &m_pStyleCache->rowBand : nullptr, [&]() -> int32_t {
        // One row per band when nothing sets a size. A negative size counts as not set, while 0 is
        // kept and makes ComputeConditionalFormatting leave row bands out.
        int32_t size = 1;
        WalkChain(m_pTableProperties.get(), [&](const DocumentTableProperties& p) {
            if (p.GetRowBandSize() >= 0)
                size = p.GetRowBandSize();
            return false;
        });
        return size;
    });
}

int32_t Table1::GetColumnBandSize() const
{
    return Cached<int32_t>(m_pStyleCache ? &m_pStyleCache->columnBand : nullptr, [&]() -> int32_t {
        // As for rows, 1 stands when nothing is set and 0 turns the column bands off.
        int32_t size = 1;
        WalkChain(m_pTableProperties.get(), [&](const DocumentTableProperties& p) {
            if (p.GetColBandSize() >= 0)
                size = p.GetColBandSize();
            return false;
        });
        return size;
    });
}

void Table1::GetConditionalFormattingForCell(uint32_t row, uint32_t col, FormatList& list) const
{
    int64_t at = m_pStyleCache ? m_pStyleCache->IndexOf(row, col) : -1;
    if (at < 0) {
        ComputeConditionalFormatting(row, col, list);
        return;
    }
    FormatList& kept = m_pStyleCache->positions[static_cast<size_t>(at)];
    uint8_t& known = m_pStyleCache->known[static_cast<size_t>(at)];
    // The computation appends to the kept list, so it must run once per position; a second run
    // would double the formats.
    if (!(known & StyleCache::kFormatsKnown)) {
        ComputeConditionalFormatting(row, col, kept);
        known |= StyleCache::kFormatsKnown;
    }
    // Added at the end, so formats the caller already has in the list keep their precedence.
    list.insert(list.end(), kept.begin(), kept.end());
}

// Appends the corner first, then row, column, column band and row band. Callers take the first
// format that has what they need, so a change in this order changes which format wins.
void Table1::ComputeConditionalFormatting(uint32_t row, uint32_t col, FormatList& list) const
{
    DocumentTableConditionalFormatList* formats = GetConditionalFormats();
    if (!formats)
        return;
    // The look comes from the direct properties alone, not from the chain. Without one the first
    // and last regions are off, but both kinds of bands are on, because the no-band flags are
    // false as well.
    DocumentTablePropLook* look = m_pTableProperties ? m_pTableProperties->GetLook() : nullptr;
    bool firstRow = look && look->GetFirstRow();
    bool lastRow = look && look->GetLastRow();
    bool firstColumn = look && look->GetFirstColumn();
    bool lastColumn = look && look->GetLastColumn();
    bool noHBand = look && look->GetNoHBand();
    bool noVBand = look && look->GetNoVBand();
    uint32_t rows = GetRowCount();
    // The grid's columns, or (an empty grid being derived from them) the
    // rows' widest count: what laying out would give, without laying out.
    uint32_t cols = StyleColumnCount();
    bool atFirstColumn = col == 0;
    // The test for 0 comes first because cols - 1 would wrap to a huge column number.
    bool atLastColumn = cols != 0 && col == cols - 1;
    auto append = [&](int32_t type) {
        DocumentTableConditionalFormat* format = formats->GetFormat(type);
        if (format)
            list.push_back(format);
        // Tells whether the style really has the format; a region that is switched on but has no
        // format must not keep the bands away.
        return format != nullptr;
    };
    using F = DocumentTableConditionalFormat;

    bool rowApplied = false;
    int32_t rowFormat = -1;
    int32_t cornerFormat = -1;
    // In a one-row table with both flags on, the row counts as first and not as last. A single
    // column is likewise tried as first before last.
    if (row == 0 && firstRow) {
        rowFormat = F::kFirstRow;
        if (atFirstColumn && firstColumn)
            cornerFormat = F::kFirstRowFirstColumn;
        else if (atLastColumn && lastColumn)
            cornerFormat = F::kFirstRowLastColumn;
    } else if (rows != 0 && row == rows - 1 && lastRow) {
        rowFormat = F::kLastRow;
        if (atFirstColumn && firstColumn)
            cornerFormat = F::kLastRowFirstColumn;
        else if (atLastColumn && lastColumn)
            cornerFormat = F::kLastRowLastColumn;
    }
    // The result is ignored: a corner format alone doesn't stop the banding, only a row or column
    // format does.
    if (cornerFormat >= 0)
        append(cornerFormat);
    if (rowFormat >= 0)
        rowApplied = append(rowFormat);

    bool columnApplied = false;
    if (atFirstColumn && firstColumn)
        columnApplied = append(F::kFirstColumn);
    else if (atLastColumn && lastColumn)
        columnApplied = append(F::kLastColumn);

    auto bandSize = [](int32_t size) { return size > 0 ? static_cast<uint32_t>(size) : 0u; };
    uint32_t h = bandSize(GetColumnBandSize());
    if (!columnApplied && h != 0 && !noVBand) {
        TableRow1* tableRow = GetRow(row);
        uint32_t k = tableRow ? tableRow->GetCellIndex(col) : TableRow1::kNoCell;
        uint32_t m = firstColumn && formats->GetFormat(F::kFirstColumn) ? 1 : 0;
        // Bands count by cell index, not by grid column, and start after a formatted first column.
        // With h = 2 and m = 1, cells 1 and 2 give 0 and 1 (odd band), cells 3 and 4 give 2 and 3
        // (even band), and cell 5 gives 0 again.
        append((k - m) % (2 * h) < h ? F::kOddVBand : F::kEvenVBand);
    }
    uint32_t v = bandSize(GetRowBandSize());
    if (!rowApplied && v != 0 && !noHBand) {
        uint32_t m = firstRow && formats->GetFormat(F::kFirstRow) ? 1 : 0;
        // The unsigned subtraction can't wrap: m is 1 only if the first-row format exists, and
        // then row 0 has already set rowApplied. With v = 1 and m = 1, row 1 gives 0 (odd band)
        // and row 2 gives 1 (even band).
        append((row - m) % (2 * v) < v ? F::kOddHBand : F::kEvenHBand);
    }
}

int32_t Table1::GetCellVAlignment(uint32_t row, uint32_t col) const
{
    // GetCell walks up vertical merges, so a merged position takes the alignment of the cell it
    // belongs to, while the formats below are matched at the position asked. An alignment of 0
    // means not set.
    TableCell1* cell = GetCell(row, col);
    if (cell && cell->GetTableCellProperties() && cell->GetTableCellProperties()->GetVAlign() != 0)
        return cell->GetTableCellProperties()->GetVAlign();
    FormatList formats;
    GetConditionalFormattingForCell(row, col, formats);
    for (DocumentTableConditionalFormat* format : formats) {
        DocumentTableCellProperties* properties = format->GetTableCellProperties();
        if (properties && properties->GetVAlign() != 0)
            return properties->GetVAlign();
    }
    int32_t align = 0;
    // Only the cell properties of styles can answer here. The value is overwritten on each visit,
    // so it ends as that of the style the walk stopped at, or 0.
    WalkChain(m_pTableProperties.get(), [&](const DocumentTableProperties& p) {
        DocumentTableCellProperties* properties = OwnStyleCellProperties(p);
        align = properties ? properties->GetVAlign() : 0;
        return align != 0;
    });
    return align != 0 ? align : DocumentTableCellProperties::kVAlignTop;
}

DocumentShading* Table1::GetCellBackgroundShading(uint32_t row, uint32_t col) const
{
    int64_t at = m_pStyleCache ? m_pStyleCache->IndexOf(row, col) : -1;
    if (at < 0)
        return ComputeCellBackgroundShading(row, col);
    // Must be a reference: the computation below may set kFormatsKnown in this same byte, and
    // writing back an earlier copy would lose that bit.
    uint8_t& known = m_pStyleCache->known[static_cast<size_t>(at)];
    DocumentShading*& kept = m_pStyleCache->shadings[static_cast<size_t>(at)];
    if (!(known & StyleCache::kShadingKnown)) {
        kept = ComputeCellBackgroundShading(row, col);
        known |= StyleCache::kShadingKnown;
    }
    return kept;
}

DocumentShading* Table1::ComputeCellBackgroundShading(uint32_t row, uint32_t col) const
{
    TableCell1* cell = GetCell(row, col);
    if (cell && cell->GetBackgroundShading_())
        return cell->GetBackgroundShading_();
    FormatList formats;
    GetConditionalFormattingForCell(row, col, formats);
    for (DocumentTableConditionalFormat* format : formats) {
        DocumentTableCellProperties* properties = format->GetTableCellProperties();
        if (properties && properties->GetBackgroundShading())
            return properties->GetBackgroundShading();
    }
    DocumentShading* shading = nullptr;
    WalkChain(
        m_pTableProperties.get(),
        [&](const DocumentTableProperties& p) {
            // Within one step of the chain, shading held by the table properties wins over that of
            // the style's cell properties. The walk is told to skip its start, the table's direct
            // properties.
            shading = p.GetCellBackgroundShading();
            if (!shading) {
                DocumentTableCellProperties* properties = OwnStyleCellProperties(p);
                shading = properties ? properties->GetBackgroundShading() : nullptr;
            }
            return shading != nullptr;
        },
        true);
    return shading;
}

Ref<TableCellMargins> Table1::GetCellMargins(uint32_t row, uint32_t col) const
{
    constexpr uint32_t kSides = DocumentTablePropCellMargins::kSideCount;
    double found[kSides] = {};
    bool have[kSides] = {};
    uint32_t missing = kSides;
    // Fills only the sides still open and answers true once none is left. If the cell sets just
    // the left side and a format sets left and top, the left stays the cell's and the top comes
    // from the format. A null set changes nothing.
    auto take = [&](const DocumentTablePropCellMargins* margins) {
        for (uint32_t side = 0; margins && side < kSides; ++side) {
            DocumentPropWidth* width = margins->GetSide(side);
            // A width that isn't absolute leaves the side open for the next source instead of
            // settling it.
            if (have[side] || !width || width->GetWidthType() != DocumentPropWidth::kAbsolute)
                continue;
            have[side] = true;
            found[side] = width->GetWidthInches();
            --missing;
        }
        return missing == 0;
    };
    TableCell1* cell = GetCell(row, col);
    bool done = cell && cell->GetTableCellProperties() && take(cell->GetTableCellProperties()->GetMargins());
    if (!done) {
        FormatList formats;
        GetConditionalFormattingForCell(row, col, formats);
        for (DocumentTableConditionalFormat* format : formats) {
            // Formats give margins through their table properties, unlike shading and alignment,
            // which come from their cell properties.
            if (format->GetTableProperties() && take(format->GetTableProperties()->GetCellMargins())) {
                done = true;
                break;
            }
        }
    }
    if (!done)
        WalkChain(m_pTableProperties.get(), [&](const DocumentTableProperties& p) { return take(p.GetCellMargins()); });
    Ref<TableCellMargins> margins = TableCellMargins::Create();
    // A DOC table's rows are written with 108-twip sides when nothing sets
    // them: the model answers what its file will say.
    const double kDefaultSide = (HasDOCBacking() ? 108 : 115) / 1440.0;
    // Top and bottom fall back to 0, left and right to 115 twips (about 0.08 inch), or 108 twips
    // (0.075 inch) with a DOC backing.
    margins->SetTopMargin(have[DocumentTablePropCellMargins::kTop] ? found[DocumentTablePropCellMargins::kTop] : 0);
    margins->SetBottomMargin(
        have[DocumentTablePropCellMargins::kBottom] ? found[DocumentTablePropCellMargins::kBottom] : 0);
    margins->SetLeftMargin(
        have[DocumentTablePropCellMargins::kLeft] ? found[DocumentTablePropCellMargins::kLeft] : kDefaultSide);
    margins->SetRightMargin(
        have[DocumentTablePropCellMargins::kRight] ? found[DocumentTablePropCellMargins::kRight] : kDefaultSide);
    return margins;
}

BorderLineInfo* Table1::GetCellBorderInt(uint32_t row, uint32_t col, uint32_t side) const
{
    // Sides from 4 up have no slot or bit and are computed on each call.
    int64_t at = m_pStyleCache && side < 4 ? m_pStyleCache->IndexOf(row, col) : -1;
    if (at < 0)
        return ComputeCellBorderInt(row, col, side);
    uint8_t& known = m_pStyleCache->known[static_cast<size_t>(at)];
    // Position 10 and side 3 use slot 43 and bit 0x20.
    BorderLineInfo*& kept = m_pStyleCache->ownBorders[static_cast<size_t>(at) * 4 + side];
    uint8_t bit = static_cast<uint8_t>(StyleCache::kBorderKnown << side);
    if (!(known & bit)) {
        kept = ComputeCellBorderInt(row, col, side);
        known |= bit;
    }
    return kept;
}

BorderLineInfo* Table1::ComputeCellBorderInt(uint32_t row, uint32_t col, uint32_t side) const
{
    // Merges are not followed here: in a vertically merged area the line comes from the cell of
    // the row asked, since the edge lies in that row.
    TableCell1* cell = GetCellEx(row, col, false);
    DocumentTableCellBorderInfo* own = cell ? cell->GetCellBorders_() : nullptr;
    if (BorderLineInfo* line = own ? own->GetLine(side) : nullptr)
        return line;
    uint32_t rows = GetRowCount();
    uint32_t cols = StyleColumnCount();
    // Cell spacing makes all four sides inner. Otherwise a side is inner when another row or
    // column lies beyond it: in a table of 3 rows, the bottom of row 1 is inner and that of row 2
    // is outer.
    bool inner = HasCellSpacing();
    if (!inner) {
        switch (side) {
        case DocumentTableBorderInfo::kTop:
            inner = row != 0;
            break;
        case DocumentTableBorderInfo::kBottom:
            inner = rows != 0 && row < rows - 1;
            break;
        case DocumentTableBorderInfo::kLeft:
            inner = col != 0;
            break;
        default:
            inner = cols != 0 && col < cols - 1;
            break;
        }
    }
    bool horizontal = side == DocumentTableBorderInfo::kTop || side == DocumentTableBorderInfo::kBottom;
    FormatList formats;
    GetConditionalFormattingForCell(row, col, formats);
    for (DocumentTableConditionalFormat* format : formats) {
        DocumentTableCellProperties* properties = format->GetTableCellProperties();
        DocumentTableCellBorderInfo* borders = properties ? properties->GetBorders() : nullptr;
        if (!borders)
            continue;
        int32_t type = format->GetFormatType();
        bool useInsideH = DocumentTableConditionalFormat::IsColumnRegion(type);
        bool useInsideV = DocumentTableConditionalFormat::IsRowRegion(type);
        // A row region uses its inside vertical line between columns but its own top and bottom
        // lines; a column region uses its inside horizontal line between rows but its own left and
        // right lines. A format without a line for the side passes the question on.
        if (BorderLineInfo* line = SideOf(*borders, side, inner && (horizontal ? useInsideH : useInsideV)))
            return line;
    }
    // Unlike in the formats, inner alone selects the inside line here. Null means that no source
    // has a line for the side.
    DocumentTableBorderInfo* defaults = GetTableCellDefaultBorders();
    return defaults ? SideOf(*defaults, side, inner) : nullptr;
}

BorderLineInfo* Table1::GetCellBorder(uint32_t row, uint32_t col, uint32_t side) const
{
    BorderLineInfo* own = GetCellBorderInt(row, col, side);
    // Cells set apart by spacing share no edge, so there is no neighbour's line to compare.
    if (HasCellSpacing())
        return own;
    uint32_t rows = GetRowCount();
    uint32_t cols = StyleColumnCount();
    switch (side) {
    case DocumentTableBorderInfo::kTop:
        // The cell's own line is passed first, so the two cells at an edge ask with the arguments
        // swapped: the top of row 1 passes its own top and then the bottom of row 0, while the
        // bottom of row 0 passes them the other way round. Either line can be null.
        return row == 0 ? own
                        : BorderLineInfo::GetBorderLineToShow(
                            own, GetCellBorderInt(row - 1, col, DocumentTableBorderInfo::kBottom));
    case DocumentTableBorderInfo::kBottom:
        return row + 1 >= rows
            ? own
            : BorderLineInfo::GetBorderLineToShow(own, GetCellBorderInt(row + 1, col, DocumentTableBorderInfo::kTop));
    case DocumentTableBorderInfo::kLeft:
        return col == 0
            ? own
            : BorderLineInfo::GetBorderLineToShow(own, GetCellBorderInt(row, col - 1, DocumentTableBorderInfo::kRight));
    default:
        return col + 1 >= cols
            ? own
            : BorderLineInfo::GetBorderLineToShow(own, GetCellBorderInt(row, col + 1, DocumentTableBorderInfo::kLeft));
    }
}

namespace {

BorderLineInfo* Diagonal(const Table1& table, uint32_t row, uint32_t col, uint32_t side)
{
    // Follows vertical merges, unlike the side borders, so a diagonal belongs to the merged cell
    // as a whole.
    TableCell1* cell = table.GetCell(row, col);
    DocumentTableCellBorderInfo* own = cell ? cell->GetCellBorders_() : nullptr;
    if (BorderLineInfo* line = own ? own->GetLine(side) : nullptr)
        return line;
    FormatList formats;
    table.GetConditionalFormattingForCell(row, col, formats);
    for (DocumentTableConditionalFormat* format : formats) {
        DocumentTableCellProperties* properties = format->GetTableCellProperties();
        DocumentTableCellBorderInfo* borders = properties ? properties->GetBorders() : nullptr;
        if (BorderLineInfo* line = borders ? borders->GetLine(side) : nullptr)
            return line;
    }
    // The table's border set is not asked, so a diagonal comes from the cell or a conditional
    // format or not at all.
    return nullptr;
}

} // namespace

BorderLineInfo* Table1::GetCellTL2BRBorder(uint32_t row, uint32_t col) const
{
    return Diagonal(*this, row, col, DocumentTableCellBorderInfo::kTL2BR);
}

BorderLineInfo* Table1::GetCellTR2BLBorder(uint32_t row, uint32_t col) const
{
    return Diagonal(*this, row, col, DocumentTableCellBorderInfo::kTR2BL);
}

CharacterStyle* Table1::GetTableStyleCharacterStyle() const
{
    // Looks at the table's parent style alone and does not climb to the styles it is based on.
    NamedStyle* style = m_pTableProperties ? m_pTableProperties->GetParentNamedStyle() : nullptr;
    return style ? style->GetCharacterStyle() : nullptr;
}

ParagraphStyleBase* Table1::GetTableStyleParagraphStyle() const
{
    NamedStyle* style = m_pTableProperties ? m_pTableProperties->GetParentNamedStyle() : nullptr;
    return style ? style->GetParagraphStyle() : nullptr;
}

} // namespace kelmo
