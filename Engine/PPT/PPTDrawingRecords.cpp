/*
 * Reads, writes, compares and searches the PowerPoint records inside a drawing: client anchors,
 * client data, text boxes, shape tags, and the holders that wrap a whole drawing. Child records
 * pass through PPTClientRecordList, which asks a factory for a class by record header and keeps
 * the record as raw bytes when the factory returns null. A holder parses its drawing and, unless
 * the classes vouch for their bytes, writes it against the bytes it came from, keeping those
 * instead when they differ. Lists on one thread reuse a helper that carries the current text atom,
 * so records must be read in stream order. After a drawing is read, its shape ids and placeholder
 * positions go to the caller's helper, so that new ones do not collide.
 */
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTExtendedTextProps.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/ComparingOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/PPT/PPTLookAhead.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTRoundTripRecords.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/PPTSlideTagRecords.h"
#include "Engine/PPT/PPTTagRecords.h"
#include "Engine/PPT/PPTTraverser.h"
#include "Engine/Presentation/MasterSlideBase.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/PPT/TextSIException.h"
#include "Platform/Foundation/BlockArena.h"
#include "Platform/Foundation/Exception.h"

#include "Engine/OfficeBinary/OfficeArtLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kelmo {

namespace {

using MH = MobileHelper;

// Both limits are included: -32768 and 32767 fit, 32768 does not. SetRectangle relies on this to
// choose the 2-byte form of an anchor.
bool FitsShort(int32_t value)
{
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

// Both actions share one recType, so only the instance tells them apart. Client data and text
// boxes both come here, and null makes the list keep the record as bytes.
RefPtr<PPTRecordBase> InteractiveInfoFor(const OfficeBinaryRecordHeaderBase& header)
{
    // Only the two action kinds have a class; any other instance stays whole.
    if (header.recInstance == 0)
        return MouseClickInteractiveInfoContainer::Create();
    if (header.recInstance == 1)
        return MouseOverInteractiveInfoContainer::Create();
    return nullptr;
}

// Factory for PPTOfficeArtClientData. A type without a case is not an error: null makes
// PPTClientRecordList::Read create a byte block with the same version, instance and type, so the
// record is still written back.
RefPtr<PPTRecordBase> ClientDataChild(const OfficeBinaryRecordHeaderBase& header)
{
    switch (header.recType) {
    case PlaceholderAtom::kRecType:
        return PlaceholderAtom::Create();
    case InteractiveInfoContainerBase::kRecType:
        return InteractiveInfoFor(header);
    case ExObjRefAtom::kRecType:
        return ExObjRefAtom::Create();
    case ShapeFlagsAtom::kRecType:
        return ShapeFlagsAtom::Create();
    case ShapeFlags10Atom::kRecType:
        return ShapeFlags10Atom::Create();
    case RecolorInfoAtom::kRecType:
        return RecolorInfoAtom::Create();
    case RoundTripShapeId12Atom::kRecType:
        return RoundTripShapeId12Atom::Create();
    case RoundTripHFPlaceholder12Atom::kRecType:
        return RoundTripHFPlaceholder12Atom::Create();
    case RoundTripShapeCheckSumForCustomLayouts12Atom::kRecType:
        return RoundTripShapeCheckSumForCustomLayouts12Atom::Create();
    case RoundTripNewPlaceholderId12Atom::kRecType:
        return RoundTripNewPlaceholderId12Atom::Create();
    case ShapeProgTagsContainer::kRecType:
        return ShapeProgTagsContainer::Create();
    case AnimationInfoContainer::kRecType:
        return AnimationInfoContainer::Create();
    default:
        return nullptr;
    }
}

// Factory for the children of ShapeProgTagsContainer: a tag holds either a string or binary data,
// and each kind has its own record type.
RefPtr<PPTRecordBase> ShapeTagChild(const OfficeBinaryRecordHeaderBase& header)
{
    if (header.recType == ProgStringTagContainer::kRecType)
        return ProgStringTagContainer::Create();
    if (header.recType == ShapeProgBinaryTagContainer::kRecType)
        return ShapeProgBinaryTagContainer::Create();
    return nullptr;
}

// Used in the first pass over a binary tag. Only the name gets a class here, because the version
// that says how to read the data is known only once the name has been read.
RefPtr<PPTRecordBase> BinaryTagChild(const OfficeBinaryRecordHeaderBase& header)
{
    // The data holds the version 9 to 11 text properties: kept whole.
    if (header.recType == TagNameAtom::kRecType && header.recInstance == 0)
        return TagNameAtom::Create();
    return nullptr;
}

// Used in the second pass, when ShapeProgBinaryTagContainer reads the data again as
// ShapeTextPropsTagData. The record type alone picks the version's atom.
RefPtr<PPTRecordBase> TextPropsTagChild(const OfficeBinaryRecordHeaderBase& header)
{
    switch (header.recType) {
    case StyleTextProp9Atom::kRecType:
        return StyleTextProp9Atom::Create();
    case StyleTextProp10Atom::kRecType:
        return StyleTextProp10Atom::Create();
    case StyleTextProp11Atom::kRecType:
        return StyleTextProp11Atom::Create();
    default:
        return nullptr;
    }
}

// Factory for PPTOfficeArtClientTextbox. It looks at one header at a time; the link between a text
// and its style runs is kept by the list's helper, not here.
RefPtr<PPTRecordBase> ClientTextboxChild(const OfficeBinaryRecordHeaderBase& header)
{
    switch (header.recType) {
    case TextHeaderAtom::kRecType:
        return TextHeaderAtom::Create();
    case TextCharsAtom::kRecType:
        return TextCharsAtom::Create();
    case TextBytesAtom::kRecType:
        return TextBytesAtom::Create();
    case OutlineTextRefAtom::kRecType:
        return OutlineTextRefAtom::Create();
    case InteractiveInfoContainerBase::kRecType:
        return InteractiveInfoFor(header);
    case TextBookmarkAtom::kRecType:
        return TextBookmarkAtom::Create();
    case MasterTextPropAtom::kRecType:
        return MasterTextPropAtom::Create();
    case StyleTextPropAtom::kRecType:
        return StyleTextPropAtom::Create();
    case TextSpecialInfoAtom::kRecType:
        return TextSpecialInfoAtom::Create();
    case TextRulerAtom::kRecType:
        return TextRulerAtom::Create();
    case TextInteractiveInfoAtom::kRecType:
        // A range of another instance is kept whole, not taken for either.
        if (header.recInstance <= 1)
            return TextInteractiveInfoAtom::Create(header.recInstance);
        return nullptr;
    default:
        // One class serves several record types, so the type is tested by a function instead of a
        // case, and it is passed to Create so that the atom keeps the type it was read with.
        if (TextMetaCharacterAtom::IsMetaCharacter(header.recType))
            return TextMetaCharacterAtom::Create(header.recType);
        return nullptr;
    }
}

} // namespace

// --- PlaceholderAtom ----------------------------------------------------------

bool PlaceholderAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // The reads follow the layout of the body: 4 bytes, then 1, 1 and 2, eight in all. WriteFields
    // must keep the same order and widths.
    position = MH::ReadIntX(stream);
    placementId = MH::ReadByteX(stream);
    size = MH::ReadByteX(stream);
    unused = MH::ReadUShortX(stream);
    return true;
}

bool PlaceholderAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteInt(stream, position) && MH::WriteByte(stream, placementId) && MH::WriteByte(stream, size)
        && MH::WriteUShort(stream, unused);
}

bool PlaceholderAtom::Match(const PPTRecordBase* other) const
{
    // The unused word is read and written back but not compared, so two atoms that differ only
    // there still match.
    auto* atom = dynamic_cast<const PlaceholderAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->position == position && atom->placementId == placementId
        && atom->size == size;
}

void PlaceholderAtom::DescribeFields(std::string& fields) const
{
    fields = "position=" + std::to_string(position) + " placementId=" + std::to_string(placementId)
        + " size=" + std::to_string(size);
}

// --- OutlineTextRefAtom, TextMetaCharacterAtom ------------------------------

bool OutlineTextRefAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    index = MH::ReadIntX(stream);
    return true;
}

bool OutlineTextRefAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteInt(stream, index);
}

bool OutlineTextRefAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const OutlineTextRefAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->index == index;
}

bool MasterTextPropAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // recLen was checked against the container, so the count is bounded.
    runs.resize(rh_.recLen / 6);
    // A run takes 6 bytes, a 4-byte count and a 2-byte level: a recLen of 18 gives 3 runs. The
    // division rounds down, so a partial run at the end does not become an entry.
    for (Run& run : runs) {
        run.count = MH::ReadUIntX(stream);
        run.indentLevel = MH::ReadUShortX(stream);
    }
    return true;
}

bool MasterTextPropAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    for (const Run& run : runs) {
        if (!MH::WriteUInt(stream, run.count) || !MH::WriteUShort(stream, run.indentLevel))
            return false;
    }
    return true;
}

bool MasterTextPropAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const MasterTextPropAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->runs == runs;
}

// Decides which types ClientTextboxChild turns into this class. A type added here is created
// without further change there, but Match and DateFormatIndex test types of their own.
bool TextMetaCharacterAtom::IsMetaCharacter(uint16_t recType)
{
    switch (recType) {
    case 0x0FD8:
    case 0x0FF7:
    case 0x0FF8:
    case 0x0FF9:
    case 0x0FFA:
    case 0x1015:
        return true;
    default:
        return false;
    }
}

bool TextMetaCharacterAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    position = MH::ReadIntX(stream);
    return true;
}

bool TextMetaCharacterAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteInt(stream, position);
}

int32_t TextMetaCharacterAtom::DateFormatIndex() const
{
    // The format is the first byte of the rest of the body, and only type 0x0FF7 has one here. The
    // result -1 means no format, which keeps it apart from format 0.
    const std::span<const uint8_t> rest = GetRestOfBody();
    return Header().recType == 0x0FF7 && !rest.empty() ? int32_t { rest[0] } : -1;
}

bool TextMetaCharacterAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const TextMetaCharacterAtom*>(other);
    if (!atom || !PPTRecordBase::Match(other))
        return false;
    // Header, footer and the two date-time forms stand for their page's
    // value wherever they sit; slide numbers and generic dates by place.
    const uint16_t type = Header().recType;
    // Position decides only for 0x0FD8 and 0x0FF8. For the other types the base comparison above
    // is enough, so the same field at another place in the text still matches.
    return (type != 0x0FD8 && type != 0x0FF8) || atom->position == position;
}

// --- Small atoms -------------------------------------------------------------

bool PPTInt32FieldsAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // The number of values is settled before the read, not taken from recLen. Each takes 4 bytes,
    // in the order in which WriteFields puts them back.
    for (int32_t& value : values)
        value = MH::ReadIntX(stream);
    return true;
}

bool PPTInt32FieldsAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    for (int32_t value : values) {
        if (!MH::WriteInt(stream, value))
            return false;
    }
    return true;
}

bool PPTInt32FieldsAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const PPTInt32FieldsAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->values == values;
}

// For instance 1 the values are left out of the comparison, so a range over characters 0 to 5
// matches one over 10 to 20. For other instances the values must be equal too.
bool TextInteractiveInfoAtom::Match(const PPTRecordBase* other) const
{
    // A mouse-over range is one action whatever text it covers.
    if (Header().recInstance == 1)
        return dynamic_cast<const TextInteractiveInfoAtom*>(other) && PPTRecordBase::Match(other);
    return PPTInt32FieldsAtom::Match(other);
}

void PPTInt32FieldsAtom::DescribeFields(std::string& fields) const
{
    // m_names is indexed in step with values, so a derived atom must supply at least as many names
    // as it has values. The text is appended to fields, with a space before each entry but the
    // first.
    for (size_t i = 0; i < values.size(); ++i)
        fields += (i ? " " : "") + std::string(m_names[i]) + "=" + std::to_string(values[i]);
}

bool ShapeFlagsAtomBase::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    flags = MH::ReadByteX(stream);
    return true;
}

bool ShapeFlagsAtomBase::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteByte(stream, flags);
}

namespace {

// The channels are read in separate statements because the order matters: red, green, blue, 2
// bytes each. Gathering the reads as arguments of one call would leave their order open.
WideColor ReadWideColor(BaseBinaryInputStream* stream)
{
    WideColor color;
    color.red = MH::ReadUShortX(stream);
    color.green = MH::ReadUShortX(stream);
    color.blue = MH::ReadUShortX(stream);
    return color;
}

bool WriteWideColor(BaseBinaryOutputStream* stream, const WideColor& color)
{
    return MH::WriteUShort(stream, color.red) && MH::WriteUShort(stream, color.green)
        && MH::WriteUShort(stream, color.blue);
}

} // namespace

WideColor RecolorInfoAtom::Entry::FormColor() const
{
    // The colour form's fromColor follows its type; the brush form's
    // lbColor follows type and lbStyle.
    size_t at = FormType() == 1 ? 4 : 2;
    // Joins two bytes with the low one first: 0x34 followed by 0x12 gives 0x1234.
    auto word = [this](size_t i) { return static_cast<uint16_t>(colorOrBrush[i] | colorOrBrush[i + 1] << 8); };
    // The three channels are consecutive words: bytes 4 to 9 for form type 1, bytes 2 to 7 for the
    // other form.
    return { word(at), word(at + 2), word(at + 4) };
}

bool RecolorInfoAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // The fixed part is 12 bytes: three 2-byte words and a 6-byte colour. A shorter body is
    // refused, which also keeps the subtraction of 12 below from wrapping.
    if (rh_.recLen < 12)
        return false;
    flags = MH::ReadUShortX(stream);
    cColors = MH::ReadUShortX(stream);
    cFills = MH::ReadUShortX(stream);
    monoColor = ReadWideColor(stream);
    // Entries past the body are not read from what follows it.
    uint32_t count = uint32_t { cColors } + cFills;
    // One entry takes 44 bytes: 10 bytes of fields and the colorOrBrush array. With a recLen of
    // 100, 88 bytes remain, room for two entries, so cColors 2 and cFills 1 (132 bytes) are
    // refused. The test comes before the resize, so damaged counts cannot cause a large
    // allocation.
    if (uint64_t { count } * 44 > rh_.recLen - 12)
        return false;
    entries.resize(count);
    for (Entry& entry : entries) {
        entry.doRecolorWord = MH::ReadUShortX(stream);
        entry.toColor = ReadWideColor(stream);
        entry.toIndex = MH::ReadByteX(stream);
        entry.unused = MH::ReadByteX(stream);
        stream->ReadDataEx(entry.colorOrBrush.data(), 0, static_cast<uint32_t>(entry.colorOrBrush.size()), true);
    }
    return true;
}

bool RecolorInfoAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // The counts are written from their own fields, not from entries.size(). Code that adds or
    // removes an entry must change cColors or cFills with it, or the record will not read back.
    if (!MH::WriteUShort(stream, flags) || !MH::WriteUShort(stream, cColors) || !MH::WriteUShort(stream, cFills)
        || !WriteWideColor(stream, monoColor))
        return false;
    for (const Entry& entry : entries) {
        if (!MH::WriteUShort(stream, entry.doRecolorWord) || !WriteWideColor(stream, entry.toColor)
            || !MH::WriteByte(stream, entry.toIndex) || !MH::WriteByte(stream, entry.unused)
            || !MH::WriteData(stream, entry.colorOrBrush.data(), 0, static_cast<uint32_t>(entry.colorOrBrush.size())))
            return false;
    }
    return true;
}

void RecolorInfoAtom::DescribeFields(std::string& fields) const
{
    fields = "colors=" + std::to_string(cColors) + " fills=" + std::to_string(cFills);
}

// --- Shape tags ------------------------------------------------------------------

bool ShapeProgTagsContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return m_children.Read(stream, rh_.recLen, ShapeTagChild);
}

bool ShapeProgTagsContainer::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return m_children.Write(stream);
}

bool ShapeProgTagsContainer::Match(const PPTRecordBase* other) const
{
    auto* tags = dynamic_cast<const ShapeProgTagsContainer*>(other);
    return tags && PPTRecordBase::Match(other) && m_children.Match(tags->m_children);
}

// Reached from the second pass of ShapeProgBinaryTagContainer::ReadBody, which accepts the result
// only if the whole record reads without error and ends where the byte block ended.
bool ShapeTextPropsTagData::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return m_children.Read(stream, rh_.recLen, TextPropsTagChild);
}

bool ShapeTextPropsTagData::Match(const PPTRecordBase* other) const
{
    auto* data = dynamic_cast<const ShapeTextPropsTagData*>(other);
    return data && PPTRecordBase::Match(other) && m_children.Match(data->m_children);
}

// Works in two passes over the same bytes: the first reads the name and keeps the data as a byte
// block, the second tries to replace that block with text properties once the name gives a
// version.
bool ShapeProgBinaryTagContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    if (!m_children.Read(stream, rh_.recLen, BinaryTagChild))
        return false;
    // Version 0 means that there is no usable name or that the version has no shape text
    // properties, so the data stays as the byte block from the first pass.
    if (GetVersion() == 0)
        return true;
    // The data follows the name: read again as that version's text
    // properties where its bytes read so, else kept whole.
    uint32_t end = stream->GetOffset();
    // child is a reference into the list, so a successful second read replaces the byte block in
    // place and the order of the records stays the same.
    for (Ref<PPTRecordBase>& child : m_children.m_records) {
        // Only a data record that is still a byte block is read again; the name and other records
        // are passed over.
        if (child->rh_.recType != ShapeTextPropsTagData::kRecType || !dynamic_cast<PPTBlobRecordBase*>(child.get()))
            continue;
        uint32_t at = child->GetReadOffset();
        uint32_t length = child->GetLength();
        Ref<ShapeTextPropsTagData> data = ShapeTextPropsTagData::Create();
        bool ok = false;
        // A failed read can be reported by false or by an exception. Both leave the byte block in
        // place, so data that does not parse costs the shape nothing but the parsed view.
        try {
            // The new record must use exactly the bytes of the old one. If it ended early or late,
            // its bytes would not stand for the same record, and the block is kept.
            ok = stream->SetOffset(at) && data->ReadFromStream(stream, nullptr) && stream->GetOffset() - at == length;
        } catch (const EngineException&) {
            ok = false;
        }
        if (ok)
            child = data;
    }
    // The second reads moved the stream back into the body. It must stand at the end of the
    // container again, or the next record would be read from the wrong place.
    return stream->SetOffset(end);
}

bool ShapeProgBinaryTagContainer::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return m_children.Write(stream);
}

bool ShapeProgBinaryTagContainer::Match(const PPTRecordBase* other) const
{
    auto* tag = dynamic_cast<const ShapeProgBinaryTagContainer*>(other);
    return tag && PPTRecordBase::Match(other) && m_children.Match(tag->m_children);
}

// Returns 0 where no version applies, so callers need one test only. Since it looks at the first
// child, the children must have been read before it is asked.
int32_t ShapeProgBinaryTagContainer::GetVersion() const
{
    // The name is the first child; a tag whose first child is another
    // record has no name.
    if (m_children.m_records.empty())
        return 0;
    std::u16string name;
    // The class is tested first, so the text of some other leading record is not taken for a tag
    // name.
    if (!dynamic_cast<TagNameAtom*>(m_children.m_records[0].get()) || !m_children.m_records[0]->DescribeText(name))
        return 0;
    // Shapes carry text properties in the version 9 to 11 tags only.
    int version = PPTBinaryTagVersion(name);
    // Version 12 is mapped to 0, the same answer as for a missing name, so ReadBody does not try
    // its data as text properties.
    return version == 12 ? 0 : version;
}

void ShapeProgBinaryTagContainer::DescribeFields(std::string& fields) const
{
    fields = "version=" + std::to_string(GetVersion());
}

// --- PPTOfficeArtClientAnchor ---------------------------------------------------

bool PPTOfficeArtClientAnchor::ReadBody(BaseBinaryInputStream* stream)
{
    // The form follows from recLen alone; any other length keeps its bytes,
    // so the shape's next child is not read from the anchor's body.
    if (rh.recLen == 8) {
        // Four 2-byte values make up the 8 bytes. The stream order is top, left, right, bottom,
        // which differs from the argument order of SetRectangle.
        m_form = Form::Small;
        top = MH::ReadShortX(stream);
        left = MH::ReadShortX(stream);
        right = MH::ReadShortX(stream);
        bottom = MH::ReadShortX(stream);
        return true;
    }
    if (rh.recLen == 16) {
        m_form = Form::Large;
        top = MH::ReadIntX(stream);
        left = MH::ReadIntX(stream);
        right = MH::ReadIntX(stream);
        bottom = MH::ReadIntX(stream);
        return true;
    }
    // The form is recorded even though no coordinate is read: length, writing and matching all
    // branch on it, and DescribeFields leaves out the coordinates for it.
    m_form = Form::Kept;
    return m_kept.Read(stream, rh.recLen);
}

// Must agree with what WriteBody puts out for the same form. An anchor that SetRectangle moves
// from Small to Large grows from 8 to 16 bytes.
uint32_t PPTOfficeArtClientAnchor::GetBodyLength() const
{
    switch (m_form) {
    case Form::Small:
        return 8;
    case Form::Large:
        return 16;
    case Form::Kept:
        break;
    }
    return m_kept.Length();
}

bool PPTOfficeArtClientAnchor::WriteBody(BaseBinaryOutputStream* stream)
{
    switch (m_form) {
    case Form::Small:
        // The casts lose nothing when the form was set by ReadBody, which read 2-byte values, or
        // by SetRectangle, which checked the range. Code that assigns the coordinates directly
        // must keep that range itself.
        return MH::WriteShort(stream, static_cast<int16_t>(top)) && MH::WriteShort(stream, static_cast<int16_t>(left))
            && MH::WriteShort(stream, static_cast<int16_t>(right))
            && MH::WriteShort(stream, static_cast<int16_t>(bottom));
    case Form::Large:
        return MH::WriteInt(stream, top) && MH::WriteInt(stream, left) && MH::WriteInt(stream, right)
            && MH::WriteInt(stream, bottom);
    case Form::Kept:
        break;
    }
    return m_kept.Write(stream);
}

// Use this to change the rectangle as a whole, since it also picks the form and drops kept bytes.
// A Small anchor given a right edge of 40000 becomes Large; a Large one stays Large even when the
// new values would fit 16 bits.
void PPTOfficeArtClientAnchor::SetRectangle(int32_t newLeft, int32_t newTop, int32_t newRight, int32_t newBottom)
{
    left = newLeft;
    top = newTop;
    right = newRight;
    bottom = newBottom;
    // A value past 16 bits would wrap to the other side of the slide.
    bool small = (m_form != Form::Large) && FitsShort(left) && FitsShort(top) && FitsShort(right) && FitsShort(bottom);
    m_form = small ? Form::Small : Form::Large;
    m_kept = {};
}

bool PPTOfficeArtClientAnchor::Match(const OfficeArtBase& other) const
{
    auto* anchor = dynamic_cast<const PPTOfficeArtClientAnchor*>(&other);
    // The forms must be the same, so equal rectangles stored as 2-byte and 4-byte values do not
    // match.
    if (!anchor || !OfficeArtBase::Match(other) || anchor->m_form != m_form)
        return false;
    // Lengths are compared first, so memcmp stays within both blocks. Two empty blocks match
    // before m_pData is touched.
    if (m_form == Form::Kept)
        return anchor->m_kept.Length() == m_kept.Length()
            && (!m_kept.Length()
                || std::memcmp(anchor->m_kept.m_pData->Bytes(), m_kept.m_pData->Bytes(), m_kept.Length()) == 0);
    return anchor->left == left && anchor->top == top && anchor->right == right && anchor->bottom == bottom;
}

void PPTOfficeArtClientAnchor::DescribeFields(std::string& fields) const
{
    if (m_form == Form::Kept)
        return;
    fields += " left=" + std::to_string(left) + " top=" + std::to_string(top) + " right=" + std::to_string(right)
        + " bottom=" + std::to_string(bottom);
}

// --- PPTClientRecordList --------------------------------------------------------

namespace {

// The read state of a client record list: a deck reads thousands of lists,
// so the thread keeps one between them. It is kept only while it comes
// back holding nothing a new one would not (its text atoms and notes are
// forgotten); a list read while another is being read takes a new one. A
// new state is made of heap blocks, never room in a deck's arena.
thread_local RefPtr<PPTReadWriteHelper> t_clientListState;

// The sanitizer build, where the tests and fuzzers run, compares every
// record that says it writes as read as well, and stops at one that does
// not: a class's claim is then wrong, and a save would change bytes.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCompareClaims = true;
#else
constexpr bool kCompareClaims = false;
#endif

// Reached only when kCompareClaims is set: without it, a record that claims to write as read is
// accepted and not compared.
[[noreturn]] void ClaimFailed(const char* className, uint32_t offset)
{
    std::fprintf(stderr, "%s read at offset %u does not write back as read\n", className, offset);
    std::abort();
}

// Whether record, written now, gives back the length bytes at expected.
bool WritesBack(PPTRecordBase& record, const uint8_t* expected, uint32_t length)
{
    Ref<ComparingOutputStream> out = ComparingOutputStream::Create(expected, length);
    return record.WriteToStream(out.get(), nullptr) && out->Matches();
}

// The records whose headers and bodies fit one after another in bytes.
size_t CountRecordHeaders(const uint8_t* bytes, uint32_t length)
{
    size_t count = 0;
    uint64_t at = 0;
    // The break below keeps at from passing length, so this subtraction cannot wrap. For example,
    // 26 bytes holding records with bodies of 4 and 2 bytes move at to 12 and then 22; the last 4
    // bytes are too few for a header, and the count is 2.
    while (length - at >= OfficeBinaryRecordHeaderBase::kLength) {
        // The body length is the 32-bit field at offset 4 of the header. The sum is made in 64
        // bits, so a damaged length near the 32-bit limit ends the count instead of wrapping to a
        // small offset.
        at += uint64_t { OfficeBinaryRecordHeaderBase::kLength } + LittleEndian::LoadU32(bytes + at + 4);
        if (at > length)
            break;
        ++count;
    }
    return count;
}

// Borrows the thread's helper for the life of one list read. The constructor moves it out, so a
// nested list finds the slot empty and creates its own. The destructor puts a helper back, and
// when the outer list ends after the nested one, its helper takes the slot.
class ClientListState {
public:
    ClientListState() : m_state(std::move(t_clientListState))
    {
        if (!m_state) {
            BlockArena::Scope heap(nullptr);
            m_state = PPTReadWriteHelper::Create();
        }
    }
    ~ClientListState()
    {
        // The atoms and notes must be dropped before HoldsNothing is asked, since they belong to
        // the list that has just been read.
        m_state->ClearCurrentAtoms();
        m_state->ForgetNotes();
        // A count of 1 shows that nobody else has kept the helper; a shared one is not reused,
        // because a later list would then change state that someone still holds.
        if (m_state->RefCount() == 1 && m_state->HoldsNothing())
            t_clientListState = std::move(m_state);
    }
    ClientListState(const ClientListState&) = delete;
    ClientListState& operator=(const ClientListState&) = delete;

    PPTReadWriteHelper* operator->() const noexcept { return m_state.get(); }
    PPTReadWriteHelper* get() const noexcept { return m_state.get(); }

private:
    RefPtr<PPTReadWriteHelper> m_state;
};

} // namespace

// Reads length bytes of child records into m_records and works out whether the list would write
// the same bytes again. It returns false when a record cannot be taken or the look-ahead failed;
// records added before that stay in the list, so a caller must not treat it as complete.
bool PPTClientRecordList::Read(BaseBinaryInputStream* stream, uint32_t length, Factory factory)
{
    // A record whose class does not know it writes its bytes back is
    // compared as written against the stream's bytes, each on its own, so
    // the drawing holding the list need not be written whole to be checked.
    MemoryInputStream* memory = FinalCast<MemoryInputStream>(stream);
    // A text box holds a handful of records: one exact block for them,
    // counted over their headers in the stream's bytes (a guess where the
    // bytes are damaged: the read below decides), else room for a few.
    size_t expected = kRecordsReserved;
    // The count needs direct access to the bytes and an offset that can be relied on, so it is
    // skipped for other streams and after a failed read.
    if (memory && !stream->HasReadFailed()) {
        uint32_t at = stream->GetOffset();
        // length comes from the record header and may reach past the stream; the smaller value
        // keeps the count within bytes that exist.
        uint32_t within = std::min(length, stream->GetBytesRemaining());
        expected = CountRecordHeaders(memory->GetBytes() + at, within);
    }
    ClientListState helper;
    PPTLookAhead ahead(stream, helper.get(), length);
    // Records read to be checked are not written back as read.
    m_bWritesAsRead = !PPTCheckingRead::IsOpen();
    // Damaged headers can give a count of 0 although a record is ahead, so room for at least one
    // is made. An empty list reserves nothing.
    if (ahead.Has())
        m_records.reserve(std::max<size_t>(expected, 1));
    while (ahead.Has()) {
        const RecordHeader& header = ahead.Header();
        // Type and full length are taken from the header before Take is called, because header
        // refers to the look-ahead's own state and both values are needed after the record has
        // been read.
        uint16_t type = header.recType;
        // Header plus body, in 64 bits: a recLen close to the 32-bit limit would otherwise wrap to
        // a few bytes and pass the range test below.
        uint64_t full = uint64_t { OfficeBinaryRecordHeaderBase::kLength } + header.recLen;
        RefPtr<PPTRecordBase> child = factory(header);
        // A byte block made here keeps its header and bytes as read.
        bool kept = !child;
        if (!child)
            child = PPTBlobRecordBase::Create(header.recVer, header.recInstance, header.recType);
        m_records.push_back(*child);
        if (!ahead.Take(*child))
            return false;
        // Asked only while the list still writes as read.
        if (m_bWritesAsRead) {
            // A byte block is taken at its word. A record of a known class must say so itself; if
            // it does not, it is written and compared, provided the stream's bytes are at hand.
            bool claimed = kept || child->WritesAsRead();
            if (!memory) {
                // Nothing to compare with: only a claim answers.
                m_bWritesAsRead = claimed;
            } else if (!claimed || kCompareClaims) {
                uint64_t at = child->GetReadOffset();
                // The range test comes first, so no pointer past the stream's bytes is used, and
                // the cast to 32 bits is reached only for a record that lies inside the stream.
                bool back = at + full <= memory->GetLength()
                    && WritesBack(*child, memory->GetBytes() + at, static_cast<uint32_t>(full));
                if (claimed && !back)
                    ClaimFailed(child->GetClassName(), child->GetReadOffset());
                // One record that differs settles the answer for the whole list: the flag goes
                // false and later records are no longer asked.
                m_bWritesAsRead = back;
            }
        }
        // Style runs are sized from the text read before them.
        if (type == TextHeaderAtom::kRecType)
            helper->ClearCurrentAtoms();
        // The two atoms are alternatives, so setting one clears the other and at most one is
        // current. A text header clears both, which keeps the runs of a new text from being sized
        // by the text before it. What is still set at the end is cleared by the destructor of
        // ClientListState.
        if (type == TextCharsAtom::kRecType || type == TextBytesAtom::kRecType) {
            bool bytes = type == TextBytesAtom::kRecType;
            helper->m_pCurrentTextBytesAtom = bytes ? child.get() : nullptr;
            helper->m_pCurrentTextCharsAtom = bytes ? nullptr : child.get();
        }
    }
    // The look-ahead is stopped and asked for failure before the remainder is looked at: bytes
    // left after a failed read are not a tail.
    ahead.Stop();
    if (ahead.Failed())
        return false;
    // Fewer than 8 bytes left cannot hold a record: they are kept as one
    // headerless tail, written back after the records.
    uint32_t consumed = ahead.Consumed();
    // With a length of 30 and 26 bytes consumed, 4 bytes are left and become the tail. When the
    // records fill the body exactly, no tail is made.
    if (consumed < length) {
        Ref<PPTBlobRecordBase> tail = PPTBlobRecordBase::Create(0, 0, 0);
        std::vector<uint8_t> bytes(length - consumed);
        stream->ReadDataEx(bytes.data(), 0, static_cast<uint32_t>(bytes.size()), true);
        tail->SetData(std::move(bytes));
        m_tail = tail;
    }
    return true;
}

uint32_t PPTClientRecordList::GetLength() const
{
    // The tail counts by its data only, as it has no header, while a record's own length includes
    // one. Records of 12 and 20 bytes with a 4-byte tail give 36, which must equal what Write puts
    // out.
    uint32_t length = m_tail ? m_tail->GetDataLength() : 0;
    for (const Ref<PPTRecordBase>& record : m_records)
        length += record->GetLength();
    return length;
}

bool PPTClientRecordList::Write(BaseBinaryOutputStream* stream) const
{
    for (const Ref<PPTRecordBase>& record : m_records) {
        if (!record->WriteToStream(stream, nullptr))
            return false;
    }
    // Only the tail's data is written, not the tail as a record: that would add a header that was
    // not in the stream.
    return !m_tail || !m_tail->GetDataLength()
        || MH::WriteData(stream, m_tail->GetData().data(), 0, m_tail->GetDataLength());
}

bool PPTClientRecordList::Match(const PPTClientRecordList& other) const
{
    // Records are compared pair by pair in stream order, so the same records in another order do
    // not match. The tail plays no part.
    if (other.m_records.size() != m_records.size())
        return false;
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (!m_records[i]->Match(other.m_records[i].get()))
            return false;
    }
    return true;
}

// Appends to whatever the caller already has in children. The pointers are borrowed from the list,
// and the tail is left out because it is not a record.
void PPTClientRecordList::CollectChildren(std::vector<const PPTRecordBase*>& children) const
{
    for (const Ref<PPTRecordBase>& record : m_records)
        children.push_back(record.get());
}

// Returns the first record of the type in stream order, or null. The list keeps ownership, and a
// byte block is found as well, so a caller that needs a certain class must check it.
PPTRecordBase* PPTClientRecordList::Find(uint16_t recType) const
{
    for (const Ref<PPTRecordBase>& record : m_records) {
        if (record->rh_.recType == recType)
            return record.get();
    }
    return nullptr;
}

// --- Client data and textbox ------------------------------------------------

bool PPTOfficeArtClientData::ReadBody(BaseBinaryInputStream* stream)
{
    return m_children.Read(stream, rh.recLen, ClientDataChild);
}

bool PPTOfficeArtClientData::Match(const OfficeArtBase& other) const
{
    auto* data = dynamic_cast<const PPTOfficeArtClientData*>(&other);
    return data && OfficeArtBase::Match(other) && m_children.Match(data->m_children);
}

PlaceholderAtom* PPTOfficeArtClientData::GetPlaceholderAtom() const
{
    // ClientDataChild creates a PlaceholderAtom for each record of this type, so on a list that
    // was read the class agrees with the type that Find looks for.
    return FinalCast<PlaceholderAtom>(m_children.Find(PlaceholderAtom::kRecType));
}

bool PPTOfficeArtClientTextbox::ReadBody(BaseBinaryInputStream* stream)
{
    return m_children.Read(stream, rh.recLen, ClientTextboxChild);
}

bool PPTOfficeArtClientTextbox::Match(const OfficeArtBase& other) const
{
    auto* box = dynamic_cast<const PPTOfficeArtClientTextbox*>(&other);
    return box && OfficeArtBase::Match(other) && m_children.Match(box->m_children);
}

// --- Groups and shapes ------------------------------------------------------------

RefPtr<OfficeArtSpgrContainer> PPTOfficeArtSpgrContainerFileBlock::CreateOfficeArtSpgrContainer()
{
    // Nested groups are created through this hook, so they get the PowerPoint group class like the
    // outer one.
    return PPTOfficeArtSpgrContainer::Create();
}

namespace {

// Kept in doubles, so that a chain of nested groups is scaled without rounding at each level;
// ClampToInt32 rounds once at the end. The zeros are the rectangle used when no client anchor is
// found.
struct MasterRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

int32_t ClampToInt32(double value)
{
    // Infinity and NaN become 0. Other values are cut towards zero, 10.9 to 10 and -10.9 to -10,
    // and then held to the limits, because casting a double outside the range of int32_t is
    // undefined.
    if (!std::isfinite(value))
        return 0;
    value = std::trunc(value);
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

double Fraction(int32_t value, int32_t from, int32_t to)
{
    // The subtraction is done in doubles, since the difference of two int32_t values can overflow.
    // A value of 150 between 100 and 300 gives 0.25. Values outside the span give results below 0
    // or above 1 and are not clamped; an empty span gives 0.
    double span = static_cast<double>(to) - from;
    return span == 0 ? 0 : (static_cast<double>(value) - from) / span;
}

// The anchor (x left, y top, x right, y bottom) placed by the group's
// coordinate space onto the group's rectangle.
MasterRect Place(const OfficeArtChildAnchor& anchor, const OfficeArtSpContainer* group, const MasterRect& rect)
{
    // Without a group or its coordinate space the four fractions stay 0, so the result shrinks to
    // the rectangle's top left corner.
    const OfficeArtFSPGR* space = group ? group->shapeGroup.get() : nullptr;
    double fl = space ? Fraction(anchor.xLeft_, space->xLeft, space->xRight) : 0;
    double fr = space ? Fraction(anchor.xRight_, space->xLeft, space->xRight) : 0;
    double ft = space ? Fraction(anchor.yTop_, space->yTop, space->yBottom) : 0;
    double fb = space ? Fraction(anchor.yBottom_, space->yTop, space->yBottom) : 0;
    double width = rect.right - rect.left;
    double height = rect.bottom - rect.top;
    // A left edge of 150 in a space from 100 to 300, placed on a rectangle from 1000 to 1400,
    // gives 1000 + 0.25 * 400 = 1100.
    return { rect.left + fl * width, rect.top + ft * height, rect.left + fr * width, rect.top + fb * height };
}

} // namespace

// Climbs from the anchor's group to one with a rectangle on the slide, then works back down,
// scaling at each level. It returns false only when the groups nest too deep, and then leaves the
// outputs untouched.
bool PPTOfficeArtSpContainer::GetClientMasterUnitsFromChildAnchor(const OfficeArtChildAnchor& childAnchor,
    const PPTGroupFrame* group, int32_t* left, int32_t* right, int32_t* top, int32_t* bottom)
{
    // The groups from the one holding the anchor up to the first with a
    // client anchor (or without what a nested group needs): a loop, so a
    // deep nesting costs no stack, and bounded as a drawing's groups are.
    std::vector<const PPTGroupFrame*> chain;
    for (const PPTGroupFrame* frame = group; frame; frame = frame->parent) {
        if (chain.size() > OfficeArtLimits::kMaxGroupDepth)
            return false;
        chain.push_back(frame);
        // The climb goes past a frame only if it has a container with a child anchor and no client
        // anchor. That is why the way down can use those two pointers for every frame below the
        // last without testing them.
        const OfficeArtSpContainer* container = frame->container;
        if (!container || container->clientAnchor || !container->childAnchor)
            break;
    }
    MasterRect rect;
    if (!chain.empty()) {
        // This top is the container of the outermost group in the chain and hides the output
        // parameter of the same name until the block ends.
        const OfficeArtSpContainer* top = chain.back()->container;
        auto* anchor = top ? dynamic_cast<const PPTOfficeArtClientAnchor*>(top->clientAnchor.get()) : nullptr;
        if (anchor && anchor->HasRectangle())
            rect = { static_cast<double>(anchor->left), static_cast<double>(anchor->top),
                static_cast<double>(anchor->right), static_cast<double>(anchor->bottom) };
        // Down again: each nested group's rectangle from its child anchor
        // in the group above it.
        for (size_t i = chain.size() - 1; i-- > 0;)
            rect = Place(*chain[i]->container->childAnchor, chain[i + 1]->container, rect);
    }
    // The anchor itself is placed last. With three frames, chain[2] gives the starting rectangle,
    // chain[1] is placed in it, chain[0] in that result, and childAnchor in chain[0].
    MasterRect placed = Place(childAnchor, group ? group->container : nullptr, rect);
    // Each output is optional; a caller passes null for the edges it does not want.
    if (left)
        *left = ClampToInt32(placed.left);
    if (right)
        *right = ClampToInt32(placed.right);
    if (top)
        *top = ClampToInt32(placed.top);
    if (bottom)
        *bottom = ClampToInt32(placed.bottom);
    return true;
}

namespace {

// The option whose op value SetupShapeMaster takes as the shape id of the master shape.
constexpr uint16_t kHspMaster = 0x0301;
// Pages above a slide: master, title master or layout, main master.
constexpr uint32_t kMaxParentSlides = 64;

const OfficeArtSpgrContainer* GroupOfPage(SlideBase* slide)
{
    // Only master slides and notes masters give a group. Any other page leaves container null and
    // yields null, so the search for a master shape skips it and goes on to its parent.
    Object* container = nullptr;
    if (dynamic_cast<MasterSlideBase*>(slide))
        container = slide->m_pContainer.get();
    else if (dynamic_cast<NotesMasterSlide*>(slide))
        container = slide->m_pNotesContainer.get();
    const DrawingContainer* drawing = nullptr;
    if (auto* page = dynamic_cast<SlideContainerBase*>(container))
        drawing = page->drawing.get();
    else if (auto* notes = dynamic_cast<NotesContainer*>(container))
        drawing = notes->drawing.get();
    PPTOfficeArtDgContainer* art = drawing ? drawing->GetDrawing() : nullptr;
    return art ? art->groupShape.get() : nullptr;
}

} // namespace

PPTOfficeArtSpContainer* PPTOfficeArtSpContainer::DoGetShapeContainerFromShapeGroup(
    uint32_t spid, const std::vector<Ref<OfficeArtSpgrContainerFileBlock>>& fileBlocks)
{
    // Each entry: a group's blocks and the next block to visit.
    std::vector<std::pair<const std::vector<Ref<OfficeArtSpgrContainerFileBlock>>*, size_t>> work { { &fileBlocks,
        0 } };
    while (!work.empty()) {
        // Both names refer into the last element of work. next is advanced before a nested group
        // is pushed, because emplace_back may move the elements; neither name is used after it.
        auto& [blocks, next] = work.back();
        // A list is dropped when all its blocks have been visited or when it lies deeper than the
        // group limit. The search then goes on with the next block of the group above.
        if (next == blocks->size() || work.size() > OfficeArtLimits::kMaxGroupDepth + 1) {
            work.pop_back();
            continue;
        }
        // The walk goes depth first in stored order: a nested group is searched completely before
        // the block that follows it, so the first shape with the id in that order is returned.
        OfficeArtBase* held = (*blocks)[next++]->GetContainedObject();
        if (auto* shape = dynamic_cast<PPTOfficeArtSpContainer*>(held)) {
            if (shape->shapeProp && shape->shapeProp->spid == spid)
                return shape;
        } else if (auto* group = dynamic_cast<OfficeArtSpgrContainer*>(held)) {
            work.emplace_back(&group->rgfb, 0);
        }
    }
    return nullptr;
}

PPTOfficeArtSpContainer* PPTOfficeArtSpContainer::DoGetMasterShapeContainer(uint32_t spid, SlideBase* slide)
{
    // The pages already visited are remembered, so parents that lead back to one another end the
    // search; kMaxParentSlides bounds a long chain. The nearest page that holds the id wins.
    std::vector<SlideBase*> seen;
    for (; slide && seen.size() < kMaxParentSlides; slide = slide->GetParentSlide()) {
        if (std::find(seen.begin(), seen.end(), slide) != seen.end())
            return nullptr;
        seen.push_back(slide);
        if (const OfficeArtSpgrContainer* group = GroupOfPage(slide)) {
            if (PPTOfficeArtSpContainer* found = DoGetShapeContainerFromShapeGroup(spid, group->rgfb))
                return found;
        }
    }
    return nullptr;
}

PPTOfficeArtSpContainer* PPTOfficeArtSpContainer::GetMasterShapeContainer(uint32_t spid, PPTTraverser* traverser)
{
    return traverser ? DoGetMasterShapeContainer(spid, traverser->GetCurrentSlide()) : nullptr;
}

// Links this shape to its master, that master to its own, and so on. The walk ends at the first
// shape without a master that can be found, and links made up to then stay.
void PPTOfficeArtSpContainer::SetupShapeMaster(PPTTraverser* traverser)
{
    std::vector<PPTOfficeArtSpContainer*> chain;
    for (PPTOfficeArtSpContainer* shape = this; shape;) {
        chain.push_back(shape);
        const OfficeArtFOPTE* master
            = shape->shapePrimaryOptions ? shape->shapePrimaryOptions->GetProperty(kHspMaster) : nullptr;
        // Both the flag and the property are needed: the flag says that the shape has a master,
        // the property which one.
        if (!shape->shapeProp || !shape->shapeProp->fHaveMaster || !master)
            return;
        PPTOfficeArtSpContainer* found = GetMasterShapeContainer(master->op, traverser);
        // Stops a circle. If A names B and B names A, A is linked to B, then A is found in the
        // chain and B gets no link, so code following m_pMasterShape from there does not run round
        // for ever.
        if (!found || std::find(chain.begin(), chain.end(), found) != chain.end())
            return;
        shape->m_pMasterShape = found;
        shape = found;
    }
}

void PPTOfficeArtSpContainer::UpdateNextContainerID(OfficeBinaryReadWriteHelper& helper) const
{
    // A shape without shapeProp has no id to keep clear of.
    if (shapeProp)
        helper.UpdateNextContainerID(shapeProp->spid);
}

// Visits each group's direct shapes before those of its nested groups, and the nested group found
// last comes first. Callers must not count on the stored order of the drawing.
void PPTOfficeArtSpgrContainer::ForEachShape(const std::function<void(const PPTOfficeArtSpContainer&)>& visit) const
{
    // Groups nest a few deep: their stack lives here until it outgrows
    // the room (the read caps the depth).
    constexpr size_t kRoom = 32;
    const OfficeArtSpgrContainer* room[kRoom] = { this };
    size_t inRoom = 1;
    std::vector<const OfficeArtSpgrContainer*> more;
    while (inRoom || !more.empty()) {
        const OfficeArtSpgrContainer* group;
        // The vector is emptied before the array is used again, and the array is filled only while
        // the vector is empty, so the two together behave as one stack. No allocation is made for
        // 32 or fewer waiting groups.
        if (!more.empty()) {
            group = more.back();
            more.pop_back();
        } else {
            group = room[--inRoom];
        }
        for (const Ref<OfficeArtSpgrContainerFileBlock>& block : group->rgfb) {
            OfficeArtBase* held = block->GetContainedObject();
            // Every shape of a deck comes here: the final class's exact cast.
            if (auto* shape = FinalCast<const PPTOfficeArtSpContainer>(held))
                visit(*shape);
            else if (auto* nested = dynamic_cast<const OfficeArtSpgrContainer*>(held)) {
                if (inRoom < kRoom && more.empty())
                    room[inRoom++] = nested;
                else
                    more.push_back(nested);
            }
        }
    }
}

void PPTOfficeArtDgContainer::UpdateCounters(OfficeBinaryReadWriteHelper& helper) const
{
    auto* group = dynamic_cast<const PPTOfficeArtSpgrContainer*>(groupShape.get());
    if (!group)
        return;
    // state may be null if the helper is of another kind; shape ids are still counted then, and
    // only the placeholder positions are skipped.
    PPTReadWriteHelper* state = PPTReadWriteHelper::From(&helper);
    group->ForEachShape([&helper, state](const PPTOfficeArtSpContainer& shape) {
        shape.UpdateNextContainerID(helper);
        // New placeholders must not take a position a read one holds: it
        // indexes the master's text styles.
        auto* data = state ? FinalCast<const PPTOfficeArtClientData>(shape.clientData.get()) : nullptr;
        // Shapes without client data or without a placeholder atom hold no position and are passed
        // over.
        if (PlaceholderAtom* atom = data ? data->GetPlaceholderAtom() : nullptr)
            state->UpdateNextPlaceholderPosition(atom->position);
    });
}

// --- Holders ------------------------------------------------------------------------

bool PPTOfficeArtHolderBase::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // The start of the body is needed three times: to check that the drawing fills it exactly, to
    // find the bytes to compare with, and to go back when the drawing is kept as bytes.
    uint32_t start = stream->GetOffset();
    // Both are emptied first, so that after the read at most one of them holds the body. Length,
    // writing and matching choose by m_officeArt.
    m_officeArt = nullptr;
    m_kept.clear();
    if (rh_.recLen >= OfficeBinaryRecordHeaderBase::kLength) {
        Ref<OfficeArtBase> record = NewOfficeArt();
        bool read = false;
        try {
            // The header first, so a record of another type or length is not
            // read past the container's body.
            OfficeArtRecordHeader header;
            // The drawing must fill the body exactly: with a recLen of 108 the inner header has to
            // say 100. SetupHeader comes next, since ReadBody works from the length in the
            // record's own header.
            read = header.Read(stream) && header.recType == OfficeArtType()
                && header.recLen == rh_.recLen - OfficeBinaryRecordHeaderBase::kLength;
            if (read) {
                record->SetupHeader(header);
                read = record->ReadBody(stream) && stream->GetOffset() - start == rh_.recLen;
            }
        } catch (const EngineException&) {
            // An exception while parsing counts as a drawing that does not parse. The code then
            // falls through to the end, where the body is kept as bytes.
            read = false;
        }
        if (read)
            m_officeArt = record;
        // Comes after m_officeArt is set, because DrawingContainer::AfterRead uses it, and before
        // the compare, so the ids of a drawing that ends up as bytes are counted as well. It is
        // also called after a failed read, where that method finds no drawing and returns.
        AfterRead(helper);
        if (read && PPTCheckingRead::IsOpen())
            return true;
        // Records whose classes keep every byte they read need no compare.
        bool claimed = read && record->WritesAsRead();
        if (claimed && !kCompareClaims)
            return true;
        if (read) {
            // A drawing whose classes would not give back what was read is
            // kept as its bytes, so a save without an edit changes nothing.
            // Compared as written, against the stream's own bytes where it
            // holds them, so the check costs no copy of the drawing.
            std::vector<uint8_t> original;
            const uint8_t* expected = nullptr;
            if (auto* memory = dynamic_cast<MemoryInputStream*>(stream))
                expected = memory->GetBytes() + start;
            else {
                original.resize(rh_.recLen);
                // Goes back to copy the body. Reading all of it leaves the stream at the end of
                // the body again, where the caller needs it.
                stream->SetOffset(start);
                if (rh_.recLen)
                    stream->ReadDataEx(original.data(), 0, rh_.recLen, true);
                expected = original.data();
            }
            Ref<ComparingOutputStream> out = ComparingOutputStream::Create(expected, rh_.recLen);
            bool matches = record->Write(out.get()) && out->Matches();
            if (claimed && !matches)
                ClaimFailed(record->GetClassName(), start);
            if (matches)
                return true;
            m_officeArt = nullptr;
            // expected points into the stream or into original, neither of which belongs to this
            // object, so the bytes are copied. The drawing is then no longer available as records,
            // but the read still succeeds.
            m_kept.assign(expected, expected + rh_.recLen);
            return true;
        }
    }
    stream->SetOffset(start);
    // Tested before the resize, so a damaged length raises a read error instead of allocating
    // memory for bytes that are not there.
    if (rh_.recLen > stream->GetBytesRemaining())
        EngineException::RaiseReadError();
    m_kept.resize(rh_.recLen);
    if (rh_.recLen)
        stream->ReadDataEx(m_kept.data(), 0, rh_.recLen, true);
    return true;
}

uint32_t PPTOfficeArtHolderBase::GetLength()
{
    // Follows the same choice as WriteBody: the parsed drawing if there is one, which may have
    // grown or shrunk by edits, else the number of kept bytes.
    return kHeaderLength + (m_officeArt ? m_officeArt->GetFullLength() : static_cast<uint32_t>(m_kept.size()));
}

bool PPTOfficeArtHolderBase::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    if (m_officeArt)
        return m_officeArt->Write(stream);
    return m_kept.empty() || MH::WriteData(stream, m_kept.data(), 0, static_cast<uint32_t>(m_kept.size()));
}

bool PPTOfficeArtHolderBase::Match(const PPTRecordBase* other) const
{
    auto* holder = dynamic_cast<const PPTOfficeArtHolderBase*>(other);
    // The two negations compare only whether each side has a parsed drawing. A parsed holder and
    // one kept as bytes do not match, and past this test both sides can be compared in the same
    // form.
    if (!holder || !PPTRecordBase::Match(other) || !holder->m_officeArt != !m_officeArt)
        return false;
    return m_officeArt ? m_officeArt->Match(*holder->m_officeArt) : m_kept == holder->m_kept;
}

void DrawingContainer::AfterRead(OfficeBinaryReadWriteHelper* helper)
{
    // Without a helper there are no counters to update, and a drawing that did not parse has no
    // shapes to count.
    if (!helper || !m_officeArt)
        return;
    GetDrawing()->UpdateCounters(*helper);
}

} // namespace kelmo
