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
    return const_cast<String*>(name);
}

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
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8)
        | (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24));
}

int16_t ComplexShapeI16At(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
}

double BoxFraction(int32_t value, int32_t low, int32_t high)
{
    double span = static_cast<double>(high) - static_cast<double>(low);
    if (span == 0)
        return 0;
    return (static_cast<double>(value) - static_cast<double>(low)) / span;
}

uint32_t ArrayFormLength(const IMsoArray* array)
{
    return 4 + (array ? array->GetLength() : 0);
}

bool WriteArrayForm(BaseBinaryOutputStream* stream, const IMsoArray* array)
{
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
    bool same = presetName == m_psPrst_.get() || (presetName && m_psPrst_ && presetName->View() == m_psPrst_->View());
    if (same)
        return;
    m_psPrst_ = KeepName(presetName);
    // Handles made for the old geometry do not fit the new one.
    ResetHandles();
}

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

MutableArray* KelmoComplexShape::GetHandles()
{
    ResetHandlesIfNeeded();
    if (!m_pHandles->Count())
        SetupHandles(m_psPrst_.get());
    return m_pHandles.get();
}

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

void KelmoComplexShape::CalculateHandlePositions(HandleBase* dragged)
{
    RefPtr<MutableArray> fresh = GetAdjustorHandles();
    if (!fresh || !fresh->Count())
        return;
    std::vector<RefPtr<Object>>& handles = m_pHandles->Storage();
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
            if (!values || values->Count() != moved->CountAdjustors())
                continue;
            bool all = true;
            for (const RefPtr<Object>& element : values->Elements()) {
                auto* adjustor = DynamicCast<KelmoAdjustor>(element.get());
                if (!adjustor || std::find(ids.begin(), ids.end(), adjustor->m_uiAdjId) == ids.end())
                    all = false;
            }
            if (all) {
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

void KelmoComplexShape::SetAdjustors_(RefPtr<MutableArray> adjustors)
{
    m_pAdjustors = std::move(adjustors);
    ResetHandles();
}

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
        m_pAdjustors = MutableArray::Create();
    }
    m_pAdjustors->Add(RefPtr<Object>(KelmoAdjustor::Create(adjustId, value)));
}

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
    ResetSizeCache_();
    SetParentDirty();
}

void KelmoComplexShape::SetName(const String* name)
{
    if (name == m_psName.get())
        return;
    m_psName = KeepName(name);
}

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

bool KelmoComplexShape::GetVertex(uint32_t index, double* x, double* y) const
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
    int32_t vx = 0;
    int32_t vy = 0;
    if (size == IMsoArray::kCompactElementSize) {
        vx = ComplexShapeI16At(element, 0);
        vy = ComplexShapeI16At(element, 2);
    } else {
        vx = ComplexShapeI32At(element, 0);
        vy = ComplexShapeI32At(element, 4);
    }
    if (x)
        *x = BoxFraction(vx, m_geometryLeft, m_geometryRight);
    if (y)
        *y = BoxFraction(vy, m_geometryTop, m_geometryBottom);
    return true;
}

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

Ref<MutableArray> KelmoComplexShape::BuildCustomPaths() const
{
    Ref<MutableArray> paths = MutableArray::Create(1);
    Ref<KelmoPath> path = KelmoPath::Create();
    uint32_t vertexCount = GetVertexCount();
    uint32_t entryCount = GetPathEscapeInfoCount();
    if (entryCount == 0) {
        double x = 0;
        double y = 0;
        if (GetVertex(0, &x, &y)) {
            path->MoveToPoint(x, y);
            for (uint32_t i = 1; GetVertex(i, &x, &y); ++i)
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
    double px[3] = {};
    double py[3] = {};
    auto take = [&](uint32_t n) {
        if (cursor + uint64_t { n } > vertexCount)
            return false;
        for (uint32_t k = 0; k < n; ++k) {
            if (!GetVertex(cursor + k, &px[k], &py[k]))
                return false;
        }
        cursor += n;
        return true;
    };
    bool more = true;
    for (uint32_t e = 0; e < entryCount && more; ++e) {
        int type = 0;
        int count = 0;
        if (!GetMsoPathEscapeInfo(e, &type, nullptr, &count))
            break;
        switch (type) {
        case kSegLineTo:
            for (int k = 0; k < count && more; ++k) {
                if ((more = take(1)))
                    path->LineToPoint(px[0], py[0]);
            }
            break;
        case kSegCurveTo:
            for (int k = 0; k < count && more; ++k) {
                if ((more = take(3)))
                    path->CubicBezToPoint(px[0], py[0], px[1], py[1], px[2], py[2]);
            }
            break;
        case kSegMoveTo:
            if ((more = take(1)))
                path->MoveToPoint(px[0], py[0]);
            break;
        case kSegClose:
            path->Close();
            break;
        default:
            // The end entry and the escapes draw nothing and move no vertex.
            break;
        }
    }
    paths->Add(path.get());
    return paths;
}

bool KelmoComplexShape::GetShapeTextRectFractions(double* left, double* top, double* right, double* bottom)
{
    if (!m_psPrst_ || m_psPrst_->View().empty())
        return false;
    double l = 0, t = 0, r = 0, b = 0;
    GetDisplayExtent(&l, &t, &r, &b);
    return PresetShapeDefinitionsHelper::GetPresetShapeRectDimensions(
        m_psPrst_.get(), m_pAdjustors.get(), left, top, right, bottom, r - l, b - t);
}

bool KelmoComplexShape::VerticesArePlaced() const
{
    if (!m_pVertices_ || m_geometryLeft == m_geometryRight || m_geometryTop == m_geometryBottom)
        return false;
    if (m_pVertices_->GetElementSize() != 8)
        return true;
    // A 32-bit coordinate whose high word is 0x8000 names a formula.
    for (uint32_t i = 0; i < m_pVertices_->GetElementCount(); ++i) {
        std::span<const uint8_t> element = m_pVertices_->GetElement(i);
        if (element.size() < 8)
            return false;
        for (size_t at : { size_t { 0 }, size_t { 4 } }) {
            if ((static_cast<uint32_t>(ComplexShapeI32At(element, at)) >> 16) == 0x8000)
                return false;
        }
    }
    return true;
}

void KelmoComplexShape::DoSetupPaths(bool flag)
{
    // Vertices that cannot be placed draw the preset instead of nothing.
    if (m_pVertices_ && VerticesArePlaced()) {
        bool first = flag || !m_pPaths;
        m_pPaths = BuildCustomPaths();
        // A custom geometry known as a preset takes the preset's name.
        if (first) {
            if (String* name = PresetShapeDefinitionsHelper::GetPresetShapeName(m_pPaths.get()))
                m_psPrst_ = name;
        }
        return;
    }
    if (m_psPrst_)
        m_pPaths = GetAdjustedPrimitivePaths(m_psPrst_.get(), flag || !m_pPaths);
}

Ref<MutableArray> KelmoComplexShape::GetAdjustedPrimitivePaths(const String* presetName, bool)
{
    return PresetShapePathsProvider::GetShapePathsForAdjustors(presetName, m_pAdjustors.get(), GetWidth(), GetHeight());
}

RefPtr<KelmoObjectBase> KelmoComplexShape::GetObjectCopy() const
{
    return Create(GetParent(), m_psPrst_.get());
}

void KelmoComplexShape::CopyPreset(KelmoComplexShape& target) const
{
    target.m_psPrst_ = m_psPrst_;
    target.m_pAdjustors = m_pAdjustors ? RefPtr<MutableArray>(CopyAdjustors(*m_pAdjustors)) : nullptr;
    target.ResetHandles();
}

void KelmoComplexShape::CopyGeometry(KelmoComplexShape& target, bool model) const
{
    target.m_psName = m_psName;
    target.SetSegmentInfo_(m_pPathEscapeInfos_.get());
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

uint32_t KelmoComplexShape::GetLength() const
{
    uint32_t count = m_pAdjustors ? m_pAdjustors->Count() : 0;
    return KelmoGraphicObjectBase::GetLength() + MobileHelper::GetStringLength(m_psPrst_.get())
        + MobileHelper::GetStringLength(m_psName.get()) + 4 + count * KelmoAdjustor::GetLength() + 16 + 4
        + ArrayFormLength(m_pVertices_.get()) + ArrayFormLength(m_pPathEscapeInfos_.get())
        + ArrayFormLength(m_pAdjustorHandles_.get()) + ArrayFormLength(m_pGuides_.get()) + 1;
}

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
    if (count > stream->GetBytesRemaining() / KelmoAdjustor::GetLength())
        return false;
    // A stored name replaces the one the object-type number gave.
    if (name.Str())
        m_psPrst_ = name.TakeStr();
    RefPtr<MutableArray> adjustors;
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
        auto* adjustor = m_pAdjustors->At<KelmoAdjustor>(i);
        Ref<KelmoAdjustor> blank = KelmoAdjustor::Create(0, 0);
        if (!(adjustor ? adjustor : blank.get())->WriteToStream(stream))
            return false;
    }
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
