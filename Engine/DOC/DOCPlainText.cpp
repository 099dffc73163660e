#include "Engine/DOC/DOCPlainText.h"

#include "Engine/Base/CompoundFile/CompoundFileStreamReader.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/DOCOfficeArtContent.h"
#include "Engine/DOC/FIB.h"
#include "Engine/DOC/FKP.h"
#include "Engine/DOC/PICFAndOfficeArtData.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace kelmo {

namespace {

// The most bytes a FIB of any version takes (its pairs to 2007's and the
// new-version fields), read ahead of it.
constexpr uint32_t kFIBReadAhead = 4096;
// Text read at once.
constexpr uint32_t kTextChunk = 1u << 16;
constexpr uint32_t kPageSize = FKP::kPageSize;
constexpr uint32_t kMaxPageNumber = 0x3FFFFF;

constexpr uint16_t sprmCFRMarkDel = 0x0800;
constexpr uint16_t sprmCFRMarkIns = 0x0801;
constexpr uint16_t sprmCPropRMark = 0xCA57;
constexpr uint16_t sprmCPropRMark90 = 0xCA89;
constexpr uint16_t sprmPFInnerTableCell = 0x244B;
constexpr uint16_t sprmPPropRMark = 0xC63F;
constexpr uint16_t sprmTDefTable = 0xD608;
constexpr uint16_t sprmCFData = 0x0806;
constexpr uint16_t sprmCPicLocation = 0x6A03;
// A picture's shape types that draw their text (plain text to can down),
// and the property of a text effect's switches.
constexpr int32_t kFirstTextEffectType = 136;
constexpr int32_t kLastTextEffectType = 175;
constexpr uint16_t kTextEffectBooleans = 0x00FF;

struct Piece {
    uint32_t fc;
    uint32_t count;
    bool compressed;
};

// The parts of the file both passes read.
struct Layout {
    CompoundFileStreamReader main;
    std::vector<Piece> pieces;
    // Characters of the main story the pieces give.
    uint64_t storyLength = 0;
};

RefPtr<CompoundFileStream> StreamNamed(CompoundFile& file, const char16_t* name)
{
    Ref<String> path = String::Create(name);
    return DynamicCast<CompoundFileStream>(file.FindCompoundFileObject(path.get()));
}

// The bytes [fc, fc + lcb) of a stream, false unless they all lie in it.
bool ReadRange(CompoundFileStreamReader& stream, uint32_t fc, uint32_t lcb, std::vector<uint8_t>& bytes)
{
    if (fc > stream.GetLength() || lcb > stream.GetLength() - fc)
        return false;
    bytes.resize(lcb);
    return stream.Read(fc, bytes.data(), lcb);
}

bool ByteOperand(const PX& px, uint16_t opcode)
{
    const SPRM* sprm = px.FindSPRM(opcode);
    return sprm && (sprm->m_cbParam & 0xFF);
}

// Character runs whose text the model shows otherwise, or beside which it
// keeps a tracked change.
bool PlainCharacters(const PX& px)
{
    return !px.FindSPRM(SPRM::sprmCSymbol) && !ByteOperand(px, sprmCFRMarkDel) && !ByteOperand(px, sprmCFRMarkIns)
        && !px.FindSPRM(sprmCPropRMark) && !px.FindSPRM(sprmCPropRMark90);
}

bool IsSpecial(const PX& px)
{
    const SPRM* special = px.FindSPRM(SPRM::sprmCFSpec);
    return special && special->m_usParamSize == 1 && special->m_cbParam == 1;
}

// The last operand of opcode in px, as the model reads a paragraph's
// table flags.
bool LastOperand(const PX& px, uint16_t opcode, uint32_t* value)
{
    for (auto it = px.m_pSPRMs.rbegin(); it != px.m_pSPRMs.rend(); ++it) {
        if ((*it)->m_usOpCode != opcode)
            continue;
        const std::vector<uint8_t> bytes = (*it)->GetData();
        uint32_t result = 0;
        for (size_t i = 0; i < bytes.size() && i < 4; ++i)
            result |= static_cast<uint32_t>(bytes[i]) << (8 * i);
        *value = result;
        return true;
    }
    return false;
}

// A table row's cell edges and vertical merges, from its end mark's
// table definition (the last one), as the model reads them.
struct RowGeometry {
    std::vector<int16_t> edges;
    std::vector<bool> mergedAbove;
};

bool ReadRowGeometry(const PX& px, RowGeometry& geometry)
{
    const SPRM* definition = nullptr;
    for (const Ref<SPRM>& sprm : px.m_pSPRMs) {
        if (sprm->m_usOpCode == sprmTDefTable)
            definition = sprm.get();
    }
    // The length's high byte, the cell count, the edges, then a 20-byte
    // cell descriptor per cell (which may be left out).
    if (!definition || definition->m_baParam.size() < 2)
        return false;
    const std::vector<uint8_t>& bytes = definition->m_baParam;
    const uint32_t cells = bytes[1];
    if (cells == 0 || 2 + 2 * (cells + 1) > bytes.size())
        return false;
    for (uint32_t i = 0; i <= cells; ++i)
        geometry.edges.push_back(static_cast<int16_t>(bytes[2 + 2 * i] | bytes[3 + 2 * i] << 8));
    const size_t descriptors = 2 + 2 * (cells + 1);
    for (uint32_t i = 0; i < cells; ++i) {
        const size_t at = descriptors + 20 * i;
        const uint16_t flags = at + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8) : 0;
        // Merged with the cell above without restarting the merge.
        geometry.mergedAbove.push_back((flags & 0x0020) && !(flags & 0x0040));
    }
    return true;
}

// A paragraph run's place in tables, as the model reads it at the mark.
struct ParagraphRun {
    uint32_t fcMin;
    uint32_t fcMax;
    bool inTable;
    // Its end is a row's end (at a cell mark).
    bool rowEnd;
    // Into Formatting::rows, or -1.
    int32_t geometry;
};

// A run of special characters (pictures, marks), in which the model shows
// no control character.
struct SpecialRun {
    uint32_t fcMin;
    uint32_t fcMax;
};

struct Formatting {
    // The runs of paragraphs in tables.
    std::vector<ParagraphRun> paragraphs;
    std::vector<SpecialRun> special;
    std::vector<RowGeometry> rows;
    // The Data stream, opened for the first picture.
    bool dataOpened = false;
    CompoundFileStreamReader data;
};

// Paragraphs the model places in a table in a table, or with a tracked
// change, are not plain; one table deep they are recorded.
bool ReadParagraphRun(const PX& px, Formatting& formatting)
{
    if (ByteOperand(px, SPRM::sprmPFInnerTtp) || ByteOperand(px, sprmPFInnerTableCell) || px.FindSPRM(sprmPPropRMark))
        return false;
    uint32_t operand = 0;
    const bool inTable = LastOperand(px, SPRM::sprmPFInTable, &operand) && (operand & 0xFF);
    if (inTable && LastOperand(px, SPRM::sprmPItap, &operand) && operand > 1)
        return false;
    const bool rowEnd = inTable && LastOperand(px, SPRM::sprmPFTtp, &operand) && (operand & 0xFF);
    int32_t geometry = -1;
    if (rowEnd) {
        RowGeometry row;
        if (ReadRowGeometry(px, row)) {
            geometry = static_cast<int32_t>(formatting.rows.size());
            formatting.rows.push_back(std::move(row));
        }
    }
    // The runs ascend without overlapping: a mark outside every run kept
    // is in no table, as the whole list would say.
    if (inTable)
        formatting.paragraphs.push_back({ px.m_fcMin, px.m_fcMax, inTable, rowEnd, geometry });
    return true;
}

// Whether the inline picture a special run names shows text beside it (a
// text effect's string): only its record in the Data stream tells.
bool PictureShowsText(CompoundFile& file, const PX& px, Formatting& formatting)
{
    const SPRM* location = px.FindSPRM(sprmCPicLocation);
    const SPRM* isData = px.FindSPRM(sprmCFData);
    if (!location || (isData && isData->m_cbParam))
        return false;
    if (!formatting.dataOpened) {
        formatting.dataOpened = true;
        RefPtr<CompoundFileStream> stream = StreamNamed(file, u"\\Data");
        if (stream && !formatting.data.Open(file, *stream))
            return true;
    }
    CompoundFileStreamReader& data = formatting.data;
    const uint32_t at = location->m_dwParam;
    uint8_t head[4];
    // A record the model cannot read makes a picture without a drawing.
    if (data.GetLength() < PICFAndOfficeArtData::kHeaderSize || at > data.GetLength() - 4 || !data.Read(at, head, 4))
        return false;
    const uint32_t lcb = LittleEndian::LoadU32(head);
    if (lcb < PICFAndOfficeArtData::kHeaderSize || lcb > data.GetLength() - at)
        return false;
    std::vector<uint8_t> bytes;
    if (!ReadRange(data, at, lcb, bytes))
        return true;
    Ref<PICFAndOfficeArtData> record = PICFAndOfficeArtData::Create();
    if (record->Read(bytes, 0) != PICFAndOfficeArtData::ReadResult::kOk || !record->picture->shape)
        return false;
    const OfficeArtSpContainer& shape = *record->picture->shape;
    const OfficeArtFSP* fsp = shape.GetShapeProp();
    const int32_t type = fsp ? fsp->GetInstance() : 0;
    if (type >= kFirstTextEffectType && type <= kLastTextEffectType)
        return true;
    // Any text-effect switch, on or not.
    const OfficeArtFOPT* options = shape.GetShapePrimaryOptions();
    return options && options->GetProperty(kTextEffectBooleans);
}

// Every formatting page a bin table names, read as the record reader
// reads it (a page it would refuse is no plain file), each run's
// modifiers checked by plain and what the text needs of it kept.
bool ReadPages(CompoundFile& file, CompoundFileStreamReader& main, CompoundFileStreamReader& table, const FC_LCB& pair,
    bool paragraphs, Formatting& formatting)
{
    if (pair.m_lcb == 0)
        return true;
    if (pair.m_fc > table.GetLength() || pair.m_lcb > table.GetLength() - pair.m_fc)
        return false;
    if (pair.m_lcb < 12)
        return true;
    const uint32_t n = (pair.m_lcb - 4) / 8;
    std::vector<uint8_t> numbers;
    if (!ReadRange(table, pair.m_fc + 4 * (n + 1), 4 * n, numbers))
        return false;
    std::array<uint8_t, kPageSize> page;
    uint32_t lastEnd = 0;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t pn = LittleEndian::LoadU32(numbers.data() + 4 * k) & kMaxPageNumber;
        if ((static_cast<uint64_t>(pn) + 1) * kPageSize > main.GetLength()
            || !main.Read(uint64_t(pn) * kPageSize, page.data(), kPageSize))
            return false;
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(page.data(), kPageSize);
        // A huge paragraph's modifiers lie in the Data stream, not read
        // here: its page fails, and the model reads the file.
        RefPtr<FKP> fkp;
        if (paragraphs)
            fkp = PAPX_FKP::init(0, 0);
        else
            fkp = CHPX_FKP::init(0, 0);
        if (!fkp->Read(*stream, {}))
            return false;
        for (const Ref<PX>& px : fkp->m_pPXs) {
            // Runs are looked up by position: they must ascend.
            if (px->m_fcMax < px->m_fcMin || px->m_fcMin < lastEnd)
                return false;
            lastEnd = px->m_fcMax;
            if (paragraphs) {
                if (!ReadParagraphRun(*px, formatting))
                    return false;
                continue;
            }
            if (!PlainCharacters(*px))
                return false;
            if (IsSpecial(*px)) {
                if (PictureShowsText(file, *px, formatting))
                    return false;
                formatting.special.push_back({ px->m_fcMin, px->m_fcMax });
            }
        }
    }
    return true;
}

// The piece table, checked as the record reader checks it before it reads
// the text: CPs that ascend, and text inside the stream after the FIB.
bool ReadPieces(CompoundFileStreamReader& table, const FC_LCB& clx, uint32_t fibLength, Layout& layout)
{
    if (clx.m_lcb == 0)
        return true;
    if (clx.m_fc > table.GetLength() || clx.m_lcb > table.GetLength() - clx.m_fc)
        return false;
    std::vector<uint8_t> bytes;
    if (!ReadRange(table, clx.m_fc, clx.m_lcb, bytes))
        return false;
    size_t at = 0;
    // Property lists of complex pieces: a piece naming one is no plain
    // piece, so they are only passed over.
    while (at < bytes.size() && bytes[at] == 0x01) {
        if (bytes.size() - at < 3)
            return false;
        at += 3 + LittleEndian::LoadU16(bytes.data() + at + 1);
    }
    if (at > bytes.size() || bytes.size() - at < 5)
        return false;
    const uint32_t lcb = LittleEndian::LoadU32(bytes.data() + at + 1);
    at += 5;
    if (lcb > bytes.size() - at)
        return false;
    if (lcb < 4)
        return true;
    const uint32_t count = (lcb - 4) / 12;
    const uint8_t* cps = bytes.data() + at;
    const uint8_t* pcds = cps + 4 * (static_cast<size_t>(count) + 1);
    const uint64_t streamLength = layout.main.GetLength();
    layout.pieces.reserve(count);
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t from = LittleEndian::LoadU32(cps + 4 * i);
        const uint32_t to = LittleEndian::LoadU32(cps + 4 * (i + 1));
        const uint32_t value = LittleEndian::LoadU32(pcds + 8 * i + 2);
        const uint16_t prm = LittleEndian::LoadU16(pcds + 8 * i + 6);
        if (to < from || prm != 0)
            return false;
        const bool compressed = (value & 0x40000000) != 0;
        const uint32_t fc = compressed ? (value & 0x3FFFFFFF) >> 1 : value & 0x3FFFFFFF;
        const uint64_t units = static_cast<uint64_t>(to - from) * (compressed ? 1 : 2);
        if (fc < fibLength || fc + units > streamLength)
            return false;
        total += to - from;
        // A piece that goes on where the one before ends reads with it.
        if (!layout.pieces.empty()) {
            Piece& last = layout.pieces.back();
            const uint64_t end = last.fc + static_cast<uint64_t>(last.count) * (last.compressed ? 1 : 2);
            if (last.compressed == compressed && end == fc && uint64_t(last.count) + (to - from) <= UINT32_MAX) {
                last.count += to - from;
                continue;
            }
        }
        layout.pieces.push_back({ fc, to - from, compressed });
    }
    return total <= std::min<uint64_t>(streamLength, 0x7FFFFFFE);
}

// The UTF-16 unit of each byte of a compressed piece.
const std::array<char16_t, 256>& CompressedCharacters()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> made {};
        for (uint32_t b = 0; b < 256; ++b)
            made[b] = DOCDocument::CharacterOfCompressedByte(static_cast<uint8_t>(b));
        return made;
    }();
    return table;
}

// The main story's characters in order, a chunk at a time, each handed to
// take as a run of UTF-16 units with the position of its first and the
// bytes each takes; false when the input fails or take refuses.
template <typename Take> bool ForEachChunk(Layout& layout, const Take& take)
{
    const std::array<char16_t, 256>& compressed = CompressedCharacters();
    std::vector<uint8_t> bytes(kTextChunk);
    std::u16string units;
    units.reserve(kTextChunk);
    uint64_t left = layout.storyLength;
    for (const Piece& piece : layout.pieces) {
        if (!left)
            break;
        uint64_t count = std::min<uint64_t>(piece.count, left);
        left -= count;
        uint64_t fc = piece.fc;
        const uint32_t width = piece.compressed ? 1 : 2;
        while (count) {
            const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, kTextChunk / width));
            if (!layout.main.Read(fc, bytes.data(), n * width))
                return false;
            units.resize(n);
            if (piece.compressed) {
                for (uint32_t i = 0; i < n; ++i)
                    units[i] = compressed[bytes[i]];
            } else {
                for (uint32_t i = 0; i < n; ++i)
                    units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
            }
            if (!take(std::u16string_view(units), fc, width))
                return false;
            fc += uint64_t(n) * width;
            count -= n;
        }
    }
    return true;
}

// The controls the model reads as text (tab, line breaks, hyphens), or
// leaves out with nothing else made of them (an optional hyphen, a
// picture), and the paragraph and cell marks.
constexpr uint32_t kPlainControls = 1u << 1 | 1u << 7 | 1u << 9 | 1u << 11 | 1u << 13 | 1u << 14 | 1u << 30 | 1u << 31;

// The model's cells in a row, the rest of its paragraphs joining the last.
constexpr size_t kMostCellsPerRow = 4096;
// The most grid columns the model keeps.
constexpr size_t kMostGridColumns = 4096;

// The story's characters walked as the model places them: paragraphs,
// cells and rows one table deep. Without a sink (the first pass) only
// whether it is plain; with one, what it hands out.
class StoryWalk final {
public:
    StoryWalk(const Formatting& formatting, DOCPlainText::Sink* sink)
        : m_formatting(formatting),
          m_sink(sink),
          m_keepTables(sink && sink->WantsTables())
    {
    }

    bool Take(std::u16string_view units, uint64_t fc, uint32_t width)
    {
        size_t at = 0;
        while (at < units.size()) {
            // A span of text taken whole, up to the next control or break.
            size_t end = at;
            while (end < units.size() && units[end] >= 0x20 && units[end] != 0x2028)
                ++end;
            if (end > at) {
                if (m_instructions)
                    TakeInstructions(units.substr(at, end - at));
                else {
                    if (m_sink)
                        m_paragraph.append(units.data() + at, end - at);
                    m_shown = true;
                }
            }
            if (end == units.size())
                break;
            const char16_t c = units[end];
            at = end + 1;
            if (c == 19 || c == 20 || c == 21) {
                if (!TakeFieldMark(c))
                    return false;
                continue;
            }
            if (c == 0x2028) {
                if (m_instructions)
                    continue;
                if (m_sink)
                    m_paragraph.push_back(u'\n');
                m_shown = true;
                continue;
            }
            if (!((kPlainControls >> c) & 1))
                return false;
            const uint64_t position = fc + uint64_t(end) * width;
            if (position > UINT32_MAX)
                return false;
            // Marks end paragraphs inside fields' instructions too; the
            // instructions themselves show nothing.
            if (c == 13 || c == 7) {
                Mark(c, static_cast<uint32_t>(position));
                continue;
            }
            if (m_instructions && c == 9)
                TakeInstructions(u"\t");
            if (c == 31 || m_instructions)
                continue;
            // In a special run a picture is an item of no text, and the
            // other controls show nothing; elsewhere a picture mark shows
            // nothing.
            if (InSpecialRun(static_cast<uint32_t>(position))) {
                if (c == 1)
                    m_shown = true;
                continue;
            }
            if (c == 1)
                continue;
            m_shown = true;
            if (m_sink)
                m_paragraph.push_back(c == 11 || c == 14 ? u'\n' : c == 30 ? u'\u2011' : c);
        }
        return true;
    }

    // Characters after the last mark make one more paragraph when any of
    // them shows (and a story of none its one empty paragraph), after the
    // table still open. False where the model may place it otherwise: in
    // a table of row ends alone, which it then removes.
    bool Finish()
    {
        if (m_shown && m_tableOpen && !m_rowOpen && m_tableRows == 0)
            return false;
        CloseTable();
        if (m_shown || !m_any)
            Body();
        return true;
    }

    bool SawTables() const { return m_sawTables; }

private:
    struct OpenRow {
        std::vector<DOCPlainText::Cell> cells;
    };
    struct OpenField {
        std::u16string word;
        bool wordDone = false;
        bool instructions = true;
    };
    // Fields open at once (a story of begins alone stays bounded), and the
    // letters of a first word kept (FORMCHECKBOX's).
    static constexpr size_t kMostOpenFields = 4096;
    static constexpr size_t kFieldWordLength = 12;

    // A field's begin, separator or end, followed as the model's nesting
    // follows them: its instructions show nothing, its result shows as
    // text. A check box or an equation, which the model makes otherwise
    // (known by the instructions' first word), is not plain; nor are
    // fields nested past a bound.
    bool TakeFieldMark(char16_t c)
    {
        if (c == 19) {
            if (m_fields.size() >= kMostOpenFields)
                return false;
            m_fields.push_back({});
            ++m_instructions;
            return true;
        }
        if (m_fields.empty())
            return true;
        OpenField& field = m_fields.back();
        if (field.instructions) {
            const std::u16string_view word = field.word;
            if (word == u"EQ" || word.starts_with(u"EQ\\") || word.starts_with(u"FORMCHECKBOX"))
                return false;
            field.instructions = false;
            --m_instructions;
        }
        if (c == 21)
            m_fields.pop_back();
        return true;
    }

    // The first word of the innermost field's instructions, capitals.
    void TakeInstructions(std::u16string_view text)
    {
        if (m_fields.empty() || !m_fields.back().instructions)
            return;
        OpenField& field = m_fields.back();
        for (char16_t c : text) {
            if (field.wordDone)
                return;
            const bool blank = c == u' ' || c == u'\t';
            if (blank && !field.word.empty())
                field.wordDone = true;
            else if (!blank && field.word.size() < kFieldWordLength)
                field.word.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c);
        }
    }

    // The run FindPX gives: the first ending past fc, if it holds fc.
    const ParagraphRun* ParagraphAt(uint32_t fc)
    {
        const std::vector<ParagraphRun>& runs = m_formatting.paragraphs;
        if (runs.empty())
            return nullptr;
        if (m_paragraphAt < runs.size() && runs[m_paragraphAt].fcMin <= fc && fc < runs[m_paragraphAt].fcMax
            && (m_paragraphAt == 0 || runs[m_paragraphAt - 1].fcMax <= fc))
            return &runs[m_paragraphAt];
        auto found = std::upper_bound(
            runs.begin(), runs.end(), fc, [](uint32_t value, const ParagraphRun& run) { return value < run.fcMax; });
        if (found == runs.end() || found->fcMin > fc)
            return nullptr;
        m_paragraphAt = static_cast<size_t>(found - runs.begin());
        return &*found;
    }

    bool InSpecialRun(uint32_t fc) const
    {
        const std::vector<SpecialRun>& runs = m_formatting.special;
        if (runs.empty())
            return false;
        auto found = std::upper_bound(
            runs.begin(), runs.end(), fc, [](uint32_t value, const SpecialRun& run) { return value < run.fcMax; });
        return found != runs.end() && found->fcMin <= fc;
    }

    void Body()
    {
        if (m_sink) {
            m_sink->Line(m_paragraph);
            m_sink->BodyParagraph(m_paragraph);
        }
    }

    void Mark(char16_t c, uint32_t fc)
    {
        const ParagraphRun* run = ParagraphAt(fc);
        if (!run || !run->inTable) {
            CloseTable();
            Body();
        } else if (c == 7 && run->rowEnd) {
            // The row's end mark makes no paragraph; its text is dropped.
            m_sawTables = m_tableOpen = true;
            if (m_rowOpen) {
                ++m_tableRows;
                if (m_keepTables) {
                    m_table.rows.push_back(std::move(m_row.cells));
                    m_geometry.push_back(run->geometry);
                }
            }
            m_row.cells.clear();
            m_rowOpen = m_cellOpen = false;
        } else {
            m_sawTables = m_tableOpen = true;
            m_rowOpen = true;
            if (!m_cellOpen) {
                if (m_cellCount < kMostCellsPerRow) {
                    ++m_cellCount;
                    if (m_keepTables)
                        m_row.cells.emplace_back();
                }
                m_cellOpen = true;
            }
            if (m_keepTables)
                m_row.cells.back().paragraphs.push_back(m_paragraph);
            if (m_sink)
                m_sink->Line(m_paragraph);
            if (c == 7)
                m_cellOpen = false;
        }
        if (!m_rowOpen)
            m_cellCount = 0;
        m_paragraph.clear();
        m_shown = false;
        m_any = true;
    }

    // A row without its end mark gives its cells' paragraphs after the
    // table, as paragraphs of the body; a table left with rows is laid out
    // on its grid.
    void CloseTable()
    {
        if (!m_tableOpen)
            return;
        if (m_rowOpen && m_keepTables) {
            for (const DOCPlainText::Cell& cell : m_row.cells) {
                for (const std::u16string& paragraph : cell.paragraphs)
                    m_sink->BodyParagraph(paragraph);
            }
        }
        // A table whose one row never ended is no table; one of row ends
        // alone stays, of no rows.
        if (m_keepTables && (m_tableRows || !m_rowOpen)) {
            LayOutGrid();
            m_sink->TableRead(m_table);
        }
        m_table = {};
        m_tableRows = 0;
        m_geometry.clear();
        m_row.cells.clear();
        m_tableOpen = m_rowOpen = m_cellOpen = false;
        m_cellCount = 0;
    }

    // The grid's edges are every row's (a row whose edges do not ascend
    // gives none); each cell spans the columns between its edges.
    void LayOutGrid()
    {
        std::vector<int16_t> edges;
        auto ascending = [&](int32_t index) {
            return index >= 0
                && std::is_sorted(m_formatting.rows[index].edges.begin(), m_formatting.rows[index].edges.end());
        };
        for (int32_t index : m_geometry) {
            if (ascending(index))
                edges.insert(edges.end(), m_formatting.rows[index].edges.begin(), m_formatting.rows[index].edges.end());
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        if (edges.size() < 2 || edges.size() - 1 > kMostGridColumns)
            return;
        m_table.gridColumns = static_cast<uint32_t>(edges.size() - 1);
        for (size_t r = 0; r < m_table.rows.size(); ++r) {
            if (!ascending(m_geometry[r]))
                continue;
            const RowGeometry& row = m_formatting.rows[m_geometry[r]];
            std::vector<DOCPlainText::Cell>& cells = m_table.rows[r];
            const size_t count = std::min(cells.size(), row.edges.size() - 1);
            for (size_t c = 0; c < count; ++c) {
                const auto from = std::lower_bound(edges.begin(), edges.end(), row.edges[c]);
                const auto to = std::lower_bound(edges.begin(), edges.end(), row.edges[c + 1]);
                if (to - from > 1)
                    cells[c].span = static_cast<uint32_t>(to - from);
                if (c < row.mergedAbove.size() && row.mergedAbove[c])
                    cells[c].mergedAbove = true;
            }
        }
    }

    const Formatting& m_formatting;
    DOCPlainText::Sink* m_sink;
    const bool m_keepTables;
    size_t m_paragraphAt = 0;
    std::vector<OpenField> m_fields;
    // Open fields still in their instructions.
    size_t m_instructions = 0;
    std::u16string m_paragraph;
    bool m_shown = false;
    bool m_any = false;
    bool m_sawTables = false;
    bool m_tableOpen = false;
    bool m_rowOpen = false;
    bool m_cellOpen = false;
    size_t m_cellCount = 0;
    // Rows the open table has ended.
    size_t m_tableRows = 0;
    OpenRow m_row;
    DOCPlainText::Table m_table;
    // Each kept row's geometry, or -1.
    std::vector<int32_t> m_geometry;
};

// The drawing group's container reads as the record reader reads it when
// it opens the file (one it cannot read makes the file fail there); one
// outside the table stream it leaves out.
bool DrawingGroupReads(CompoundFileStreamReader& table, const FC_LCB& pair)
{
    if (pair.m_lcb == 0 || pair.m_fc > table.GetLength() || pair.m_lcb > table.GetLength() - pair.m_fc)
        return true;
    std::vector<uint8_t> bytes;
    if (!ReadRange(table, pair.m_fc, pair.m_lcb, bytes))
        return false;
    const std::vector<OfficeArtBlock> blocks = DOCOfficeArtContent::SplitContent(bytes, "table", 0);
    if (blocks.empty() || blocks.front().bytes.size() < 8)
        return true;
    const std::vector<uint8_t>& group = blocks.front().bytes;
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(group.data(), static_cast<uint32_t>(group.size()));
    return OfficeArtDggContainer::Create()->Read(stream.get());
}

// Whether the file holds embedded objects, which the model's text names
// among what it leaves out: an "MBD..." storage, or a storage in the
// object pool.
bool HoldsEmbeddedObjects(CompoundFile& file)
{
    for (CompoundFileObject* object : file.CopyChildren(nullptr)) {
        auto* storage = DynamicCast<CompoundFileStorage>(object);
        const String* name = storage ? storage->GetName() : nullptr;
        if (!name)
            continue;
        const std::u16string_view named = name->View();
        if (named.size() > 3 && named.substr(0, 3) == u"MBD")
            return true;
        if (named == u"ObjectPool") {
            for (CompoundFileObject* inside : file.CopyChildren(storage)) {
                if (DynamicCast<CompoundFileStorage>(inside))
                    return true;
            }
        }
    }
    return false;
}

// Sections the section table gives.
uint32_t SectionCount(const FC_LCB& pair)
{
    return pair.m_lcb >= 4 ? (pair.m_lcb - 4) / 16 : 0;
}

DOCPlainText::Outcome ReadPlain(CompoundFile& file, DOCPlainText::Sink& sink)
{
    using Outcome = DOCPlainText::Outcome;
    RefPtr<CompoundFileStream> mainStream = StreamNamed(file, u"\\WordDocument");
    Layout layout;
    if (!mainStream || !layout.main.Open(file, *mainStream) || HoldsEmbeddedObjects(file))
        return Outcome::NotPlain;
    // The FIB, read as the record reader reads it.
    std::vector<uint8_t> head(std::min(layout.main.GetLength(), kFIBReadAhead));
    if (head.size() < 32 || !layout.main.Read(0, head.data(), static_cast<uint32_t>(head.size())))
        return Outcome::NotPlain;
    Ref<FIB> fib = FIB::init();
    Ref<MemoryInputStream> fibStream = MemoryInputStream::Create(head.data(), static_cast<uint32_t>(head.size()));
    fib->ReadFibBase(*fibStream);
    if (fib->m_nFibVer < FIB::kFirstReadVersion || fib->fEncrypted)
        return Outcome::NotPlain;
    fib->ReadRest(*fibStream);
    const uint32_t fibLength = fibStream->GetOffset();
    // Another story. A drawing group alone makes no text: a drawing in the
    // main story has its mark (8), which is no plain character.
    if (fib->ccpFtn || fib->ccpHdd || fib->ccpAtn || fib->ccpEdn || fib->ccpTxbx || fib->ccpHdrTxbx)
        return Outcome::NotPlain;
    if (fib->GetPairCount() <= FIB::kDggInfo)
        return Outcome::NotPlain;
    RefPtr<CompoundFileStream> tableStream = StreamNamed(file, fib->fWhichTblStm ? u"\\1Table" : u"\\0Table");
    CompoundFileStreamReader table;
    if (!tableStream || !table.Open(file, *tableStream))
        return Outcome::NotPlain;
    if (!DrawingGroupReads(table, fib->GetPair(FIB::kDggInfo)))
        return Outcome::NotPlain;
    if (!ReadPieces(table, fib->GetPair(FIB::kClx), fibLength, layout))
        return Outcome::NotPlain;
    uint64_t fullLength = 0;
    for (const Piece& piece : layout.pieces)
        fullLength += piece.count;
    layout.storyLength = std::min<uint64_t>(fib->ccpText, fullLength);
    Formatting formatting;
    if (!ReadPages(file, layout.main, table, fib->GetPair(FIB::kPlcfbteChpx), false, formatting)
        || !ReadPages(file, layout.main, table, fib->GetPair(FIB::kPlcfbtePapx), true, formatting))
        return Outcome::NotPlain;
    // First pass: every character plain, and no table over a section's
    // end (the model ends tables where a section starts).
    {
        StoryWalk check(formatting, nullptr);
        if (!ForEachChunk(layout,
                [&](std::u16string_view units, uint64_t fc, uint32_t width) { return check.Take(units, fc, width); }))
            return Outcome::NotPlain;
        if (!check.Finish() || (check.SawTables() && SectionCount(fib->GetPair(FIB::kPlcfsed)) > 1))
            return Outcome::NotPlain;
    }
    // Second pass: the paragraphs.
    bool any = false;
    struct Counting final : DOCPlainText::Sink {
        DOCPlainText::Sink& to;
        bool& any;
        Counting(DOCPlainText::Sink& sink, bool& seen) : to(sink), any(seen) { }
        void Line(std::u16string_view paragraph) override
        {
            any = true;
            to.Line(paragraph);
        }
        void BodyParagraph(std::u16string_view paragraph) override { to.BodyParagraph(paragraph); }
        void TableRead(const DOCPlainText::Table& read) override { to.TableRead(read); }
        bool WantsTables() const override { return to.WantsTables(); }
    };
    Counting counting(sink, any);
    StoryWalk out(formatting, &counting);
    const bool read = ForEachChunk(
        layout, [&](std::u16string_view units, uint64_t fc, uint32_t width) { return out.Take(units, fc, width); });
    if (!read)
        return any ? Outcome::Failed : Outcome::NotPlain;
    return out.Finish() ? Outcome::Read : Outcome::Failed;
}

} // namespace

DOCPlainText::Outcome DOCPlainText::Read(CompoundFile& file, Sink& sink)
{
    try {
        return ReadPlain(file, sink);
    } catch (const EngineException&) {
        return Outcome::NotPlain;
    } catch (const std::bad_alloc&) {
        return Outcome::NotPlain;
    }
}

DOCPlainText::Outcome DOCPlainText::Read(CompoundFile& file, const std::function<void(std::u16string_view)>& each)
{
    struct Lines final : Sink {
        const std::function<void(std::u16string_view)>& each;
        explicit Lines(const std::function<void(std::u16string_view)>& to) : each(to) { }
        void Line(std::u16string_view paragraph) override { each(paragraph); }
        void BodyParagraph(std::u16string_view) override { }
        void TableRead(const Table&) override { }
        bool WantsTables() const override { return false; }
    } lines(each);
    return Read(file, lines);
}

} // namespace kelmo
