/*
 * Holds a shape's outline as a named preset with adjust values or as custom vertices, and turns
 * whichever applies into paths. DoSetupPaths picks the source: usable vertices go through
 * GuideValues and VertexWithGuides into BuildCustomPaths, otherwise the preset name and adjustors
 * go to the preset provider. The underscore setters leave the protocol info and the parent alone,
 * while edits such as SetPresetShapeType and SetAdjustValue inform both. Drag handles derive from
 * preset and adjustors, so SetPresetShapeType_ and SetAdjustors_ reset them. Read, Write and
 * GetLength share one field layout and must change together.
 */
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/OfficeDocument/Drawing/HandleBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/OfficeDocument/Presets/PresetShapePathsProvider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kelmo {

namespace {

// Strings are shared; a mutable one is copied so later edits of the caller's
// text cannot change the preset.
RefPtr<String> KeepName(const String* name)
{
    if (!name)
        return nullptr;
    if (name->IsMutable())
        return name->Copy();
    // The const is dropped only so the string can be reference counted; nothing may write through
    // this pointer.
    return const_cast<String*>(name);
}

// New adjustor objects are made because values are edited in place, so sharing them would let a
// change in one shape reach the other. An element of another type becomes null, which keeps count
// and positions equal to the source.
Ref<MutableArray> CopyAdjustors(const Array& adjustors)
{
    Ref<MutableArray> copy = MutableArray::Create(adjustors.Count());
    for (const RefPtr<Object>& element : adjustors.Elements()) {
        if (auto* adjustor = DynamicCast<KelmoAdjustor>(element.get()))
            copy->Add(KelmoAdjustor::Create(adjustor->m_uiAdjId, adjustor->m_dAdjust).get());
        else
            copy->Add(nullptr);
    }
    return copy;
}

int32_t ComplexShapeI32At(std::span<const uint8_t> bytes, size_t at)
{
    // The bytes are joined low first and as unsigned, so the shift into the top bit is well
    // defined: 03 00 00 80 gives 0x80000003. The caller makes sure that four bytes are there.
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8)
        | (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24));
}

int16_t ComplexShapeI16At(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
}

// Maps a coordinate to a fraction of the box: with edges 0 and 21600, 5400 gives 0.25, and a value
// outside the box falls below 0 or above 1. Subtracting as doubles avoids integer overflow for
// edges far apart, and a box without extent gives 0 instead of a division by zero.
double BoxFraction(double value, int32_t low, int32_t high)
{
    double span = static_cast<double>(high) - static_cast<double>(low);
    if (span == 0)
        return 0;
    return (value - static_cast<double>(low)) / span;
}

uint32_t ArrayFormLength(const IMsoArray* array)
{
    // The 4 is the byte count that WriteArrayForm puts before the data, present even for a missing
    // array. The array's GetLength must equal the size of its ToBytes, or the shape's length would
    // disagree with what Write produces.
    return 4 + (array ? array->GetLength() : 0);
}

bool WriteArrayForm(BaseBinaryOutputStream* stream, const IMsoArray* array)
{
    // A missing array is stored as a zero count, which ReadArrayForm turns back into null.
    if (!array)
        return MobileHelper::WriteUInt(stream, 0);
    std::vector<uint8_t> bytes = array->ToBytes();
    return MobileHelper::WriteUInt(stream, static_cast<uint32_t>(bytes.size()))
        && MobileHelper::WriteData(stream, bytes.data(), 0, static_cast<uint32_t>(bytes.size()));
}

// A byte count, then exactly that many bytes holding one array form. The
// count is checked against the stream before anything is allocated.
bool ReadArrayForm(BaseBinaryInputStream* stream, RefPtr<IMsoArray>* array)
{
    uint32_t size = 0;
    if (!MobileHelper::ReadUInt(stream, &size, false))
        return false;
    if (size == 0) {
        *array = nullptr;
        return true;
    }
    if (size > stream->GetBytesRemaining())
        return false;
    std::vector<uint8_t> bytes(size);
    if (!stream->ReadDataEx(bytes.data(), 0, size, false))
        return false;
    size_t offset = 0;
    RefPtr<IMsoArray> read = IMsoArray::ReadFromByteArray(bytes, &offset);
    // The parse must end exactly at the count. Leftover bytes mean that form and count disagree,
    // so the read fails and the caller's array keeps its old value.
    if (!read || offset != size)
        return false;
    *array = std::move(read);
    return true;
}

} // namespace

KelmoComplexShape::KelmoComplexShape(Object* parent, const String* presetName)
    : KelmoGraphicObjectBase(parent),
      m_psPrst_(KeepName(presetName))
{
}

void KelmoComplexShape::SetPresetShapeType_(const String* presetName)
{
    // Pointer equality also covers both names being null. An equal text counts as no change, so
    // the handles survive it.
    bool same = presetName == m_psPrst_.get() || (presetName && m_psPrst_ && presetName->View() == m_psPrst_->View());
    if (same)
        return;
    m_psPrst_ = KeepName(presetName);
    // Handles made for the old geometry do not fit the new one.
    ResetHandles();
}

// Fills the list from the preset on first need. From then on the defaults count as the shape's own
// values: GetLength, Write and the copy methods include them. A list that exists but is empty is
// not refilled.
void KelmoComplexShape::SetupAdjustors_()
{
    if (!m_pAdjustors && m_psPrst_)
        m_pAdjustors = PresetShapeDefinitionsHelper::GetPresetShapeAdjustors(m_psPrst_.get());
}

uint32_t KelmoComplexShape::GetAdjustorCount()
{
    SetupAdjustors_();
    return m_pAdjustors ? m_pAdjustors->Count() : 0;
}

// Loads the preset's defaults first, so the fallback is returned only when the list in use has no
// such number. The loop runs to the end, so if a number is listed twice the later value is
// returned.
double KelmoComplexShape::GetAdjustValueEx(uint32_t adjustId, double fallback)
{
    SetupAdjustors_();
    double value = fallback;
    if (m_pAdjustors) {
        for (const RefPtr<Object>& element : m_pAdjustors->Elements()) {
            auto* adjustor = DynamicCast<KelmoAdjustor>(element.get());
            if (adjustor && adjustor->m_uiAdjId == adjustId)
                value = adjustor->m_dAdjust;
        }
    }
    return value;
}

// The list is built only while empty, so repeated calls return the same handles until something
// resets them.
MutableArray* KelmoComplexShape::GetHandles()
{
    ResetHandlesIfNeeded();
    if (!m_pHandles->Count())
        SetupHandles(m_psPrst_.get());
    return m_pHandles.get();
}

// Without a list the preset's own values place the handlers; with one, even an empty one, the
// stored values do. Null means that adjust handles are switched off or no preset is named, and
// CalculateHandlePositions then leaves the present handles alone.
RefPtr<MutableArray> KelmoComplexShape::GetAdjustorHandles()
{
    if (!m_bAdjustorHandlesToModify || !m_psPrst_)
        return nullptr;
    double width = GetInternalWidth();
    double height = GetInternalHeight();
    if (!m_pAdjustors)
        return PresetShapeDefinitionsHelper::GetPresetShapeAdjustorHandles(m_psPrst_.get(), width, height);
    return PresetShapeDefinitionsHelper::GetPresetShapeAdjustorHandlesForAdjustors(
        m_psPrst_.get(), width, height, m_pAdjustors.get());
}

// Rebuilds the adjust handles around the dragged one, which keeps its object while the others are
// replaced. It returns before removing anything when there are no fresh handlers to put in their
// place.
void KelmoComplexShape::CalculateHandlePositions(HandleBase* dragged)
{
    RefPtr<MutableArray> fresh = GetAdjustorHandles();
    if (!fresh || !fresh->Count())
        return;
    std::vector<RefPtr<Object>>& handles = m_pHandles->Storage();
    // Walking from the end means an erase does not shift the indexes still to be visited.
    // ReleaseShape_ comes before the erase because a handle referenced elsewhere outlives its
    // place in this list.
    for (size_t i = handles.size(); i-- > 0;) {
        auto* handle = DynamicCast<ComplexShapeHandle>(handles[i].get());
        if (handle && handle != dragged) {
            handle->ReleaseShape_();
            handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    std::vector<RefPtr<Object>>& made = fresh->Storage();
    if (auto* moved = DynamicCast<ComplexShapeHandle>(dragged)) {
        // The dragged handle stays; drop the fresh handler that stands for it.
        std::vector<uint32_t> ids;
        if (MutableArray* own = moved->GetAllAdjustors()) {
            for (const RefPtr<Object>& element : own->Elements()) {
                if (auto* adjustor = DynamicCast<KelmoAdjustor>(element.get()))
                    ids.push_back(adjustor->m_uiAdjId);
            }
        }
        for (size_t i = 0; i < made.size(); ++i) {
            auto* handler = DynamicCast<KelmoAdjustmentHandler>(made[i].get());
            MutableArray* values = handler ? handler->GetAdjustors() : nullptr;
            // A handler stands for the dragged handle when both have the same number of adjust
            // values and each of the handler's numbers is in ids, in whatever order: a handle with
            // 1 and 2 matches a handler with 2 and 1, but not one with 1 alone.
            if (!values || values->Count() != moved->CountAdjustors())
                continue;
            bool all = true;
            for (const RefPtr<Object>& element : values->Elements()) {
                auto* adjustor = DynamicCast<KelmoAdjustor>(element.get());
                if (!adjustor || std::find(ids.begin(), ids.end(), adjustor->m_uiAdjId) == ids.end())
                    all = false;
            }
            if (all) {
                // One match is enough, and stopping here also keeps the loop from going on with
                // indexes that the erase has shifted.
                made.erase(made.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    for (const RefPtr<Object>& element : made) {
        if (auto* handler = DynamicCast<KelmoAdjustmentHandler>(element.get()))
            m_pHandles->Add(RefPtr<Object>(ComplexShapeHandle::Create(this, Ref<KelmoAdjustmentHandler>(*handler))));
    }
}

// Takes over the list as given. Null returns the shape to the preset's defaults, which
// SetupAdjustors_ fetches on the next need. Handles are reset because their positions come from
// these values.
void KelmoComplexShape::SetAdjustors_(RefPtr<MutableArray> adjustors)
{
    m_pAdjustors = std::move(adjustors);
    ResetHandles();
}

// Changes an existing entry only; without a list, or with an unknown number, nothing happens.
// SetOrAddAdjustValue_ is the variant that adds.
void KelmoComplexShape::SetAdjustValue_(uint32_t adjustId, double value)
{
    if (!m_pAdjustors)
        return;
    for (const RefPtr<Object>& element : m_pAdjustors->Elements()) {
        auto* adjustor = DynamicCast<KelmoAdjustor>(element.get());
        if (adjustor && adjustor->m_uiAdjId == adjustId) {
            adjustor->m_dAdjust = value;
            return;
        }
    }
}

void KelmoComplexShape::SetOrAddAdjustValue_(uint32_t adjustId, double value)
{
    if (m_pAdjustors) {
        for (const RefPtr<Object>& element : m_pAdjustors->Elements()) {
            auto* adjustor = DynamicCast<KelmoAdjustor>(element.get());
            if (adjustor && adjustor->m_uiAdjId == adjustId) {
                adjustor->m_dAdjust = value;
                return;
            }
        }
    } else {
        // A new list starts with just the given value, because SetupAdjustors_ reads the preset's
        // defaults only while there is no list at all.
        m_pAdjustors = MutableArray::Create();
    }
    m_pAdjustors->Add(RefPtr<Object>(KelmoAdjustor::Create(adjustId, value)));
}

// The scope object lives until the method returns, so it spans the protocol call, the model change
// and the dirty mark. The protocol info is called while the shape still has its old preset;
// SetShapePath and SetVertices use the opposite order and call it with the new value in place.
void KelmoComplexShape::SetPresetShapeType(const String* presetName)
{
    InternalCallsScope<KelmoObjectBase> scope(*this);
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetComplexShapeType(this, presetName);
    SetPresetShapeType_(presetName);
    SetParentDirty();
}

void KelmoComplexShape::SetAdjustValue(uint32_t adjustId, double value)
{
    InternalCallsScope<KelmoObjectBase> scope(*this);
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetShapeAdjustValue(this, adjustId, value);
    SetOrAddAdjustValue_(adjustId, value);
    // Must follow the store: a size worked out between an earlier reset and the store could be
    // cached from the old value.
    ResetSizeCache_();
    SetParentDirty();
}

void KelmoComplexShape::SetName(const String* name)
{
    // Only the pointer is compared. A mutable name is stored as a copy, so passing the same object
    // again after an edit still takes the new text.
    if (name == m_psName.get())
        return;
    m_psName = KeepName(name);
}

// An unknown property number changes nothing here, though SetGeometryValue still informs the
// protocol info and marks the parent dirty.
void KelmoComplexShape::SetGeometryValue_(int32_t value, uint16_t property)
{
    switch (property) {
    case kGeoLeft:
        m_geometryLeft = value;
        break;
    case kGeoTop:
        m_geometryTop = value;
        break;
    case kGeoRight:
        m_geometryRight = value;
        break;
    case kGeoBottom:
        m_geometryBottom = value;
        break;
    default:
        break;
    }
}

void KelmoComplexShape::SetGeometryValue(int32_t value, uint16_t property)
{
    InternalCallsScope<KelmoObjectBase> scope(*this);
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetShapeGeometryValue(this, value, property);
    SetGeometryValue_(value, property);
    SetParentDirty();
}

void KelmoComplexShape::SetShapePath(int32_t value)
{
    InternalCallsScope<KelmoObjectBase> scope(*this);
    SetShapePath_(value);
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetShapePath(this, value);
    SetParentDirty();
}

void KelmoComplexShape::SetVertices(IMsoArray* vertices)
{
    InternalCallsScope<KelmoObjectBase> scope(*this);
    SetVertices_(vertices);
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetShapeVertices(this, vertices);
    SetParentDirty();
}

// The bit records that a value was given, which lets GuideValues tell a stored 0 from one never
// set: index 2 sets bit 0x04. An index past the array is ignored.
void KelmoComplexShape::SetFormulaAdjustValue_(uint32_t index, int32_t value)
{
    if (index >= m_formulaAdjust.size())
        return;
    m_formulaAdjust[index] = value;
    m_formulaAdjustSet |= static_cast<uint8_t>(1u << index);
}

// Evaluates the guides from scratch and returns one value for each, NaN where it cannot be worked
// out. An array whose elements are not 8 bytes counts as having no guides. Nothing is cached, so a
// loop over vertices should call this once and pass the result to VertexWithGuides.
std::vector<double> KelmoComplexShape::GuideValues() const
{
    uint32_t count = m_pGuides_ && m_pGuides_->GetElementSize() == 8 ? m_pGuides_->GetElementCount() : 0;
    std::vector<double> values(count, std::numeric_limits<double>::quiet_NaN());
    // A parameter with its flag set names a value: a box edge, an adjust
    // value or a guide (0x400 + its number); else it is a 16-bit number.
    auto operand = [&](uint16_t flags, int which, uint16_t raw, double* out) {
        // Bits 13 to 15 mark the three parameters as references, and the low 13 bits pick the
        // operation. Flags of 0x2001 thus select case 1, a * b / c, with the first parameter a
        // reference and the other two plain signed numbers.
        if (!(flags & (0x2000u << which))) {
            *out = static_cast<int16_t>(raw);
            return true;
        }
        if (raw >= kGeoLeft && raw <= kGeoBottom) {
            // The lookup relies on the four property numbers being consecutive in the order left,
            // top, right, bottom.
            const int32_t edges[] = { m_geometryLeft, m_geometryTop, m_geometryRight, m_geometryBottom };
            *out = edges[raw - kGeoLeft];
            return true;
        }
        if (raw >= 0x0147 && raw <= 0x014E) {
            // For example, 0x0149 gives n = 2. An adjust value that was never set fails the
            // operand, and with it the guide, instead of passing as 0.
            uint32_t n = raw - 0x0147u;
            if (!(m_formulaAdjustSet & (1u << n)))
                return false;
            *out = m_formulaAdjust[n];
            return true;
        }
        // 0x0403 reads guide 3 once that has a value. A guide still NaN, including one that names
        // itself, is refused.
        if (raw >= 0x0400 && raw - 0x0400u < count && std::isfinite(values[raw - 0x0400u])) {
            *out = values[raw - 0x0400u];
            return true;
        }
        return false;
    };
    // Angles are degrees in 16.16 fixed point.
    constexpr double kToRadians = 3.14159265358979323846 / (180.0 * 65536.0);
    auto evaluate = [&](uint32_t i) {
        std::span<const uint8_t> element = m_pGuides_->GetElement(i);
        if (element.size() < 8)
            return std::numeric_limits<double>::quiet_NaN();
        auto u16 = [&](size_t at) { return static_cast<uint16_t>(element[at] | (element[at + 1] << 8)); };
        uint16_t flags = u16(0);
        double a = 0, b = 0, c = 0;
        // All three operands are resolved whatever the operation uses, so an unresolved c fails
        // even case 3, which reads only a.
        if (!operand(flags, 0, u16(2), &a) || !operand(flags, 1, u16(4), &b) || !operand(flags, 2, u16(6), &c))
            return std::numeric_limits<double>::quiet_NaN();
        double r = std::numeric_limits<double>::quiet_NaN();
        switch (flags & 0x1FFF) {
        case 0:
            r = a + b - c;
            break;
        case 1:
            // r is NaN up to here, so a zero divisor leaves the guide unresolved.
            r = c != 0 ? a * b / c : r;
            break;
        case 2:
            r = (a + b) / 2;
            break;
        case 3:
            r = std::fabs(a);
            break;
        case 4:
            r = std::min(a, b);
            break;
        case 5:
            r = std::max(a, b);
            break;
        case 6:
            r = a > 0 ? b : c;
            break;
        case 7:
            r = std::sqrt(a * a + b * b + c * c);
            break;
        case 8:
            // Dividing by kToRadians gives 16.16 degrees, the unit that cases 9, 10 and 16 take in
            // b: a = 0 and b = 1 give 90 * 65536 = 5898240.
            r = std::atan2(b, a) / kToRadians;
            break;
        case 9:
            r = a * std::sin(b * kToRadians);
            break;
        case 10:
            r = a * std::cos(b * kToRadians);
            break;
        case 11:
            // The cosine is b's share of the direction (b, c): a = 10, b = 3 and c = 4 give 6.
            // Case 12 takes c's share and gives 8.
            r = a * std::cos(std::atan2(c, b));
            break;
        case 12:
            r = a * std::sin(std::atan2(c, b));
            break;
        case 13:
            r = a >= 0 ? std::sqrt(a) : r;
            break;
        case 14:
            r = a + b * 65536.0 - c * 65536.0;
            break;
        case 15:
            // The height of an ellipse with half-axes b and c at distance a from its centre: a =
            // 3, b = 5 and c = 10 give 10 * sqrt(1 - 0.36) = 8. With a beyond the ellipse, or b =
            // 0, the guide stays NaN.
            r = b != 0 && std::fabs(a / b) <= 1 ? c * std::sqrt(1 - (a / b) * (a / b)) : r;
            break;
        case 16:
            r = a * std::tan(b * kToRadians);
            break;
        default:
            break;
        }
        // Overflow to infinity becomes NaN too.
        return std::isfinite(r) ? r : std::numeric_limits<double>::quiet_NaN();
    };
    // Guides name earlier guides; a guide naming a later one is tried again
    // on a second pass, and one still open after it (a loop) stays NaN.
    for (int pass = 0; pass < 2; ++pass) {
        // If guide 0 names guide 1, the first pass leaves guide 0 open and fills guide 1, and the
        // second fills guide 0. Finished values are kept, not worked out again.
        for (uint32_t i = 0; i < count; ++i) {
            if (!std::isfinite(values[i]))
                values[i] = evaluate(i);
        }
    }
    return values;
}

// A null value pointer just asks whether the guide can be worked out.
bool KelmoComplexShape::GetGuideValue(uint32_t index, double* value) const
{
    std::vector<double> values = GuideValues();
    if (index >= values.size() || !std::isfinite(values[index]))
        return false;
    if (value)
        *value = values[index];
    return true;
}

// Works out all guides for a single vertex; code that visits many should use VertexWithGuides, as
// BuildCustomPaths does.
bool KelmoComplexShape::GetVertex(uint32_t index, double* x, double* y) const
{
    return VertexWithGuides(index, GuideValues(), x, y);
}

// The results are fractions of the geometry box. Either pointer may be null, and neither is
// written unless both coordinates could be read.
bool KelmoComplexShape::VertexWithGuides(uint32_t index, const std::vector<double>& guides, double* x, double* y) const
{
    if (!m_pVertices_ || index >= m_pVertices_->GetElementCount())
        return false;
    // Only the two element sizes the vertex property is written with; any
    // other size would read past short elements or misplace wide ones.
    uint16_t size = m_pVertices_->GetElementSize();
    if (size != 8 && size != IMsoArray::kCompactElementSize)
        return false;
    std::span<const uint8_t> element = m_pVertices_->GetElement(index);
    if (element.empty())
        return false;
    double vx = 0;
    double vy = 0;
    if (size == IMsoArray::kCompactElementSize) {
        vx = ComplexShapeI16At(element, 0);
        vy = ComplexShapeI16At(element, 2);
    } else {
        // A coordinate whose high word is 0x8000 is the guide its low word names.
        double* outs[] = { &vx, &vy };
        for (int k = 0; k < 2; ++k) {
            int32_t raw = ComplexShapeI32At(element, 4 * k);
            // Ordinary negative numbers are not mistaken for guides: -100 is 0xFFFFFF9C, whose
            // high word is 0xFFFF. 0x80000003 names guide 3.
            if ((static_cast<uint32_t>(raw) >> 16) != 0x8000) {
                *outs[k] = raw;
                continue;
            }
            uint32_t guide = static_cast<uint32_t>(raw) & 0xFFFF;
            if (guide >= guides.size() || !std::isfinite(guides[guide]))
                return false;
            *outs[k] = guides[guide];
        }
    }
    if (x)
        *x = BoxFraction(vx, m_geometryLeft, m_geometryRight);
    if (y)
        *y = BoxFraction(vy, m_geometryTop, m_geometryBottom);
    return true;
}

// The top three bits hold the segment type. Types 5 and 6 split the rest into a 5-bit code and an
// 8-bit count, while the others use all 13 bits as the count: 0xA203 gives type 5, code 2, count
// 3, and 0x2004 gives type 1, count 4. Each output pointer may be null.
bool KelmoComplexShape::GetMsoPathEscapeInfo(uint32_t index, int* type, int* escapeCode, int* count) const
{
    if (!m_pPathEscapeInfos_)
        return false;
    std::span<const uint8_t> element = m_pPathEscapeInfos_->GetElement(index);
    if (element.size() < 2)
        return false;
    auto value = static_cast<uint16_t>(element[0] | (element[1] << 8));
    int segmentType = value >> 13;
    if (type)
        *type = segmentType;
    if (segmentType == 5 || segmentType == 6) {
        if (escapeCode)
            *escapeCode = (value >> 8) & 0x1F;
        if (count)
            *count = value & 0xFF;
    } else {
        if (escapeCode)
            *escapeCode = 0;
        if (count)
            *count = value & 0x1FFF;
    }
    return true;
}

// Turns the vertices and path entries into paths whose coordinates are fractions of the geometry
// box. Guides are evaluated once up front and shared by the vertex reads.
Ref<MutableArray> KelmoComplexShape::BuildCustomPaths() const
{
    Ref<MutableArray> paths = MutableArray::Create(1);
    Ref<KelmoPath> path = KelmoPath::Create();
    std::vector<double> guides = GuideValues();
    auto vertex = [&](uint32_t i, double* x, double* y) { return VertexWithGuides(i, guides, x, y); };
    uint32_t vertexCount = GetVertexCount();
    uint32_t entryCount = GetPathEscapeInfoCount();
    // Without entries the vertices form one closed polygon in array order, ended by the first
    // vertex that cannot be read.
    if (entryCount == 0) {
        double x = 0;
        double y = 0;
        if (vertex(0, &x, &y)) {
            path->MoveToPoint(x, y);
            for (uint32_t i = 1; vertex(i, &x, &y); ++i)
                path->LineToPoint(x, y);
            path->Close();
        }
        paths->Add(path.get());
        return paths;
    }
    // Each entry draws from a cursor into the vertices; the walk ends at the
    // first segment whose vertices are missing (or unreadable), so counts in
    // the entries cannot run it past the array however large they are.
    uint32_t cursor = 0;
    double px[4] = {};
    double py[4] = {};
    auto take = [&](uint32_t n) {
        // The 64-bit sum cannot wrap. The cursor moves only after all n vertices were read, and n
        // may be at most 4, the size of px and py.
        if (cursor + uint64_t { n } > vertexCount)
            return false;
        for (uint32_t k = 0; k < n; ++k) {
            if (!vertex(cursor + k, &px[k], &py[k]))
                return false;
        }
        cursor += n;
        return true;
    };
    // A path that no move opens starts at the first point it draws to.
    bool open = false;
    // The last end point is tracked because the quadrant segments compute their control points
    // from it.
    double lastX = 0, lastY = 0;
    auto lineTo = [&](double x, double y) {
        if (open)
            path->LineToPoint(x, y);
        else
            path->MoveToPoint(x, y);
        open = true;
        lastX = x;
        lastY = y;
    };
    bool drawn = false;
    bool more = true;
    for (uint32_t e = 0; e < entryCount && more; ++e) {
        int type = 0;
        int code = 0;
        int count = 0;
        if (!GetMsoPathEscapeInfo(e, &type, &code, &count))
            break;
        switch (type) {
        case kSegLineTo:
            for (int k = 0; k < count && more; ++k) {
                if ((more = take(1)))
                    lineTo(px[0], py[0]);
            }
            drawn = true;
            break;
        case kSegCurveTo:
            for (int k = 0; k < count && more; ++k) {
                if ((more = take(3))) {
                    if (!open)
                        lineTo(px[0], py[0]);
                    path->CubicBezToPoint(px[0], py[0], px[1], py[1], px[2], py[2]);
                    lastX = px[2];
                    lastY = py[2];
                }
            }
            drawn = true;
            break;
        case kSegMoveTo:
            if ((more = take(1))) {
                path->MoveToPoint(px[0], py[0]);
                open = true;
                lastX = px[0];
                lastY = py[0];
            }
            drawn = true;
            break;
        case kSegClose:
            path->Close();
            break;
        // With nothing drawn since the last end, the current path is kept, so a fill or line
        // switch already set on it applies to the drawing that follows.
        case kSegEnd:
            // An end with more drawing after it starts the next path, which
            // keeps its own fill and line switches.
            if (drawn) {
                paths->Add(path.get());
                path = KelmoPath::Create();
                drawn = false;
                open = false;
            }
            break;
        case kSegEscape:
            switch (code) {
            case kEscArcTo:
            case kEscArc:
            case kEscClockwiseArcTo:
            case kEscClockwiseArc:
                // Each arc is four vertices: the ellipse's box corners and
                // the points its start and end rays run to from the centre.
                for (int k = 0; k + 3 < count && more; k += 4) {
                    if (!(more = take(4)))
                        break;
                    double cx = (px[0] + px[1]) / 2, cy = (py[0] + py[1]) / 2;
                    double rx = std::fabs(px[1] - px[0]) / 2, ry = std::fabs(py[1] - py[0]) / 2;
                    // An ellipse without width or height is skipped. Its four vertices are already
                    // taken, so the next arc still reads its own.
                    if (!(rx > 0 && ry > 0))
                        continue;
                    // Dividing by the radii gives angles on a unit circle, which the sines and
                    // cosines below scale back to the ellipse.
                    double a0 = std::atan2((py[2] - cy) / ry, (px[2] - cx) / rx);
                    double a1 = std::atan2((py[3] - cy) / ry, (px[3] - cx) / rx);
                    constexpr double kTurn = 2 * 3.14159265358979323846;
                    bool clockwise = code == kEscClockwiseArcTo || code == kEscClockwiseArc;
                    // Clockwise on the page (y down) is the growing angle.
                    double sweep = a1 - a0;
                    // Forces the sweep into the drawing direction: clockwise from 90 to -90
                    // degrees is -180 at first and becomes 180. Equal start and end angles give a
                    // full turn.
                    if (clockwise && sweep <= 0)
                        sweep += kTurn;
                    else if (!clockwise && sweep >= 0)
                        sweep -= kTurn;
                    double sx = cx + rx * std::cos(a0), sy = cy + ry * std::sin(a0);
                    // The plain arc codes start a new figure at the arc's first point, while the
                    // two "To" codes draw a line to it when a figure is open.
                    if (code == kEscArc || code == kEscClockwiseArc) {
                        path->MoveToPoint(sx, sy);
                        open = true;
                    } else {
                        lineTo(sx, sy);
                    }
                    // Quarter turns at most, each a cubic.
                    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kTurn / 4) - 1e-9)));
                    // Three quarters of a turn gives three pieces of 90 degrees; the 1e-9 taken
                    // off before ceil stops a rounding error from making it four.
                    double step = sweep / pieces;
                    // The control points lie on the tangents at both ends, at this share of the
                    // radii. For a quarter turn it is 4/3 * tan(22.5 degrees), about 0.5523, which
                    // matches kKappa below. Its sign follows step, so one formula serves both
                    // directions.
                    double handle = 4.0 / 3.0 * std::tan(step / 4);
                    for (int piece = 0; piece < pieces; ++piece) {
                        double t0 = a0 + step * piece, t1 = t0 + step;
                        double x0 = cx + rx * std::cos(t0), y0 = cy + ry * std::sin(t0);
                        double x1 = cx + rx * std::cos(t1), y1 = cy + ry * std::sin(t1);
                        path->CubicBezToPoint(x0 - handle * rx * std::sin(t0), y0 + handle * ry * std::cos(t0),
                            x1 + handle * rx * std::sin(t1), y1 - handle * ry * std::cos(t1), x1, y1);
                        lastX = x1;
                        lastY = y1;
                    }
                }
                drawn = true;
                break;
            case kEscQuadrantX:
            case kEscQuadrantY: {
                // Quarter ellipses to each vertex, leaving along x (or y)
                // first and turning in turn.
                bool alongX = code == kEscQuadrantX;
                for (int k = 0; k < count && more; ++k) {
                    if (!(more = take(1)))
                        break;
                    // Without a current point there is no quarter to draw, so the first vertex
                    // only sets the start and alongX is not flipped.
                    if (!open) {
                        lineTo(px[0], py[0]);
                        continue;
                    }
                    constexpr double kKappa = 0.5522847498307936;
                    // From (0, 0) to (1, 1) along x first, the control points are about (0.55, 0)
                    // and (1, 0.45), so the curve leaves level and arrives upright.
                    double x0 = lastX, y0 = lastY, x1 = px[0], y1 = py[0];
                    if (alongX)
                        path->CubicBezToPoint(x0 + kKappa * (x1 - x0), y0, x1, y1 - kKappa * (y1 - y0), x1, y1);
                    else
                        path->CubicBezToPoint(x0, y0 + kKappa * (y1 - y0), x1 - kKappa * (x1 - x0), y1, x1, y1);
                    lastX = x1;
                    lastY = y1;
                    alongX = !alongX;
                }
                drawn = true;
                break;
            }
            case kEscQuadraticBezier:
                // Vertices come in pairs, the control point and then the end point.
                for (int k = 0; k + 1 < count && more; k += 2) {
                    if (!(more = take(2)))
                        break;
                    if (!open)
                        lineTo(px[0], py[0]);
                    path->QuadBezToPoint(px[0], py[0], px[1], py[1]);
                    lastX = px[1];
                    lastY = py[1];
                }
                drawn = true;
                break;
            // If fewer vertices are left than the count, the cursor stays put and the walk ends.
            case kEscAngleEllipseTo:
            case kEscAngleEllipse:
                // Not drawn; their vertices are passed over so the next
                // segments take their own.
                if ((more = cursor + uint64_t(count) <= vertexCount))
                    cursor += static_cast<uint32_t>(count);
                break;
            case kEscNoFill:
                path->SetFillType(KelmoPath::kFillNone);
                break;
            case kEscNoLine:
                path->SetBorder(false);
                break;
            default:
                // The editing hints draw nothing and move no vertex.
                break;
            }
            break;
        default:
            break;
        }
    }
    // Adds the path still in progress when something was drawn after the last end. The count test
    // makes sure that the result holds at least one path, even if the entries drew nothing.
    if (drawn || paths->Count() == 0)
        paths->Add(path.get());
    return paths;
}

// Needs a preset name even when custom vertices are drawn, because the rectangle comes from the
// preset's definition, worked out for the display size.
bool KelmoComplexShape::GetShapeTextRectFractions(double* left, double* top, double* right, double* bottom)
{
    if (!m_psPrst_ || m_psPrst_->View().empty())
        return false;
    double l = 0, t = 0, r = 0, b = 0;
    GetDisplayExtent(&l, &t, &r, &b);
    return PresetShapeDefinitionsHelper::GetPresetShapeRectDimensions(
        m_psPrst_.get(), m_pAdjustors.get(), left, top, right, bottom, r - l, b - t);
}

// Decides between custom and preset drawing. A box without width or height is turned down, since
// BoxFraction would put every vertex at 0 on that axis. Only 8-byte elements can name guides, so
// other sizes are not examined vertex by vertex.
bool KelmoComplexShape::VerticesArePlaced() const
{
    if (!m_pVertices_ || m_geometryLeft == m_geometryRight || m_geometryTop == m_geometryBottom)
        return false;
    if (m_pVertices_->GetElementSize() != 8)
        return true;
    // A 32-bit coordinate whose high word is 0x8000 names a guide, which
    // must evaluate.
    std::vector<double> guides = GuideValues();
    for (uint32_t i = 0; i < m_pVertices_->GetElementCount(); ++i) {
        if (!VertexWithGuides(i, guides, nullptr, nullptr))
            return false;
    }
    return true;
}

void KelmoComplexShape::DoSetupPaths(bool flag)
{
    // Vertices that cannot be placed draw the preset instead of nothing.
    if (m_pVertices_ && VerticesArePlaced()) {
        // The name is looked up on the first build or when flag asks for it; other rebuilds leave
        // m_psPrst_ alone.
        bool first = flag || !m_pPaths;
        m_pPaths = BuildCustomPaths();
        // A custom geometry known as a preset takes the preset's name.
        if (first) {
            if (String* name = PresetShapeDefinitionsHelper::GetPresetShapeName(m_pPaths.get()))
                m_psPrst_ = name;
        }
        return;
    }
    // With neither placeable vertices nor a preset name, m_pPaths keeps what it had.
    if (m_psPrst_)
        m_pPaths = GetAdjustedPrimitivePaths(m_psPrst_.get(), flag || !m_pPaths);
}

Ref<MutableArray> KelmoComplexShape::GetAdjustedPrimitivePaths(const String* presetName, bool)
{
    return PresetShapePathsProvider::GetShapePathsForAdjustors(presetName, m_pAdjustors.get(), GetWidth(), GetHeight());
}

// The new shape gets just the parent and the preset name; Copy or Copy_ fills in the other fields.
RefPtr<KelmoObjectBase> KelmoComplexShape::GetObjectCopy() const
{
    return Create(GetParent(), m_psPrst_.get());
}

// The name string is shared, but the adjust values are cloned, so later edits in one shape do not
// show in the other. The target's handles were made for its old geometry and are reset.
void KelmoComplexShape::CopyPreset(KelmoComplexShape& target) const
{
    target.m_psPrst_ = m_psPrst_;
    target.m_pAdjustors = m_pAdjustors ? RefPtr<MutableArray>(CopyAdjustors(*m_pAdjustors)) : nullptr;
    target.ResetHandles();
}

// With model true the underscore setters are used; otherwise each of the six edit calls at the end
// informs the protocol info and marks the target's parent dirty. Segments, guides and formula
// values are set first in both cases, so they are in place when the protocol info is handed the
// vertices.
void KelmoComplexShape::CopyGeometry(KelmoComplexShape& target, bool model) const
{
    target.m_psName = m_psName;
    target.SetSegmentInfo_(m_pPathEscapeInfos_.get());
    // The guides and the values they read place formula vertices.
    target.SetGuides_(m_pGuides_.get());
    target.m_formulaAdjust = m_formulaAdjust;
    target.m_formulaAdjustSet = m_formulaAdjustSet;
    target.m_bAdjustorHandlesToModify = m_bAdjustorHandlesToModify;
    if (model) {
        target.SetVertices_(m_pVertices_.get());
        target.SetShapePath_(m_msoShapePath_);
        target.SetGeometryValue_(m_geometryLeft, kGeoLeft);
        target.SetGeometryValue_(m_geometryRight, kGeoRight);
        target.SetGeometryValue_(m_geometryTop, kGeoTop);
        target.SetGeometryValue_(m_geometryBottom, kGeoBottom);
        return;
    }
    target.SetVertices(m_pVertices_.get());
    target.SetShapePath(m_msoShapePath_);
    target.SetGeometryValue(m_geometryLeft, kGeoLeft);
    target.SetGeometryValue(m_geometryRight, kGeoRight);
    target.SetGeometryValue(m_geometryTop, kGeoTop);
    target.SetGeometryValue(m_geometryBottom, kGeoBottom);
}

void KelmoComplexShape::Copy(KelmoObjectBase& dst) const
{
    KelmoGraphicObjectBase::Copy(dst);
    if (auto* target = DynamicCast<KelmoComplexShape>(&dst)) {
        CopyPreset(*target);
        CopyGeometry(*target, false);
    }
}

void KelmoComplexShape::Copy_(KelmoObjectBase& dst) const
{
    KelmoGraphicObjectBase::Copy_(dst);
    if (auto* target = DynamicCast<KelmoComplexShape>(&dst)) {
        CopyPreset(*target);
        CopyGeometry(*target, true);
    }
}

// Takes over only what the flags ask for. The preset name goes through the public setter and so
// reaches the protocol info, while the adjust values are stored directly as a copy. A source
// without adjust values leaves this shape's own in place.
void KelmoComplexShape::SetupFromShape(KelmoGraphicObjectBase* source, int flags)
{
    KelmoGraphicObjectBase::SetupFromShape(source, flags);
    auto* shape = DynamicCast<KelmoComplexShape>(source);
    if (!shape || shape == this)
        return;
    if (flags & kSetupPresetName)
        SetPresetShapeType(shape->m_psPrst_.get());
    if ((flags & kSetupAdjustors) && shape->m_pAdjustors)
        m_pAdjustors = CopyAdjustors(*shape->m_pAdjustors);
}

// With no adjustors and no arrays this adds 4 + 16 + 4 + 16 + 1 = 41 bytes to the base form and
// the two strings: adjustor count, box, shape path, four array counts and the flag byte. Two
// adjustors make it 65.
uint32_t KelmoComplexShape::GetLength() const
{
    uint32_t count = m_pAdjustors ? m_pAdjustors->Count() : 0;
    return KelmoGraphicObjectBase::GetLength() + MobileHelper::GetStringLength(m_psPrst_.get())
        + MobileHelper::GetStringLength(m_psName.get()) + 4 + count * KelmoAdjustor::GetLength() + 16 + 4
        + ArrayFormLength(m_pVertices_.get()) + ArrayFormLength(m_pPathEscapeInfos_.get())
        + ArrayFormLength(m_pAdjustorHandles_.get()) + ArrayFormLength(m_pGuides_.get()) + 1;
}

// Fields arrive in the order Write puts them out. A false return can leave the earlier ones
// already replaced.
bool KelmoComplexShape::Read(BaseBinaryInputStream* stream, Object* context)
{
    if (!KelmoGraphicObjectBase::Read(stream, context))
        return false;
    ObjectRef name;
    if (!MobileHelper::TryReadString_(stream, name, true))
        return false;
    ObjectRef shapeName;
    if (!MobileHelper::TryReadString_(stream, shapeName, true))
        return false;
    uint32_t count = 0;
    if (!MobileHelper::ReadUInt(stream, &count, false))
        return false;
    // Dividing the remaining bytes avoids an overflow of count * 12. With 100 bytes left the limit
    // is 8, so a count of 9 fails before the list is allocated.
    if (count > stream->GetBytesRemaining() / KelmoAdjustor::GetLength())
        return false;
    // A stored name replaces the one the object-type number gave.
    if (name.Str())
        m_psPrst_ = name.TakeStr();
    RefPtr<MutableArray> adjustors;
    // Values gather in a local list that replaces m_pAdjustors only once all were read. A count of
    // 0 stores null, so the preset's defaults apply again.
    if (count) {
        adjustors = MutableArray::Create(count);
        for (uint32_t i = 0; i < count; ++i) {
            Ref<KelmoAdjustor> adjustor = KelmoAdjustor::Create(0, 0);
            if (!adjustor->ReadFromStream(stream))
                return false;
            adjustors->Add(adjustor.get());
        }
    }
    m_pAdjustors = std::move(adjustors);
    // Unlike the preset name, a missing shape name clears the old one.
    m_psName = shapeName.Str() ? RefPtr<String>(shapeName.TakeStr()) : nullptr;
    int32_t box[4] = {};
    for (int32_t& edge : box) {
        if (!MobileHelper::ReadInt(stream, &edge))
            return false;
    }
    m_geometryLeft = box[0];
    m_geometryRight = box[1];
    m_geometryTop = box[2];
    m_geometryBottom = box[3];
    if (!MobileHelper::ReadInt(stream, &m_msoShapePath_))
        return false;
    // This order must match the list in Write, as nothing in the stored form tells one array from
    // another.
    for (RefPtr<IMsoArray>* array : { &m_pVertices_, &m_pPathEscapeInfos_, &m_pAdjustorHandles_, &m_pGuides_ }) {
        if (!ReadArrayForm(stream, array))
            return false;
    }
    uint8_t modify = 0;
    if (!MobileHelper::ReadByte(stream, &modify))
        return false;
    m_bAdjustorHandlesToModify = modify != 0;
    return true;
}

bool KelmoComplexShape::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    if (!KelmoGraphicObjectBase::Write(stream, context) || !MobileHelper::WriteString_(stream, m_psPrst_.get())
        || !MobileHelper::WriteString_(stream, m_psName.get()))
        return false;
    uint32_t count = m_pAdjustors ? m_pAdjustors->Count() : 0;
    if (!MobileHelper::WriteUInt(stream, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // A null element is written as number 0 with value 0. The count is already in the stream,
        // so leaving the entry out would make Read take the following fields for adjustors.
        auto* adjustor = m_pAdjustors->At<KelmoAdjustor>(i);
        Ref<KelmoAdjustor> blank = KelmoAdjustor::Create(0, 0);
        if (!(adjustor ? adjustor : blank.get())->WriteToStream(stream))
            return false;
    }
    // The stored order is left, right, top, bottom, not the left, top, right, bottom of the
    // property numbers.
    for (int32_t edge : { m_geometryLeft, m_geometryRight, m_geometryTop, m_geometryBottom }) {
        if (!MobileHelper::WriteInt(stream, edge))
            return false;
    }
    if (!MobileHelper::WriteInt(stream, m_msoShapePath_))
        return false;
    for (const IMsoArray* array :
        { m_pVertices_.get(), m_pPathEscapeInfos_.get(), m_pAdjustorHandles_.get(), m_pGuides_.get() }) {
        if (!WriteArrayForm(stream, array))
            return false;
    }
    return MobileHelper::WriteByte(stream, m_bAdjustorHandlesToModify ? 1 : 0);
}

} // namespace kelmo
