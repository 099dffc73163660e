/*
 * Keeps a preset name and a list of adjust values, and turns them into paths through
 * PresetShapePathsProvider at the shape's current size. The setters ending in an underscore touch
 * only the model, while SetAdjustValue also informs the protocol object and the parent. The
 * copying methods meet in CopyPreset, which gives the target its own adjust list. GetLength, Read
 * and Write describe one binary layout appended to the base class's, so they must change together.
 */
#include "Engine/OfficeDocument/KelmoComplexShape.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/OfficeDocument/PresetShapePathsProvider.h"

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
    // The cast only lets the reference be held; an immutable string has no content to change.
    return const_cast<String*>(name);
}

// Copies the elements too, since adjust values are changed in place and a shared one would alter
// both shapes. An element of another kind becomes null, which keeps the count and the positions.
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

} // namespace

KelmoComplexShape::KelmoComplexShape(Object* parent, const String* presetName)
    : KelmoGraphicObjectBase(parent),
      m_psPrst_(KeepName(presetName))
{
}

void KelmoComplexShape::SetPresetShapeType_(const String* presetName)
{
    m_psPrst_ = KeepName(presetName);
}

void KelmoComplexShape::SetAdjustors_(RefPtr<MutableArray> adjustors)
{
    // The list is taken as it is, so a caller that keeps its own reference shares later edits with
    // the shape.
    m_pAdjustors = std::move(adjustors);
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

// With the single entry 1 = 0.5, a call with (1, 0.25) overwrites it, and a call with (2, 0.3)
// appends a second entry.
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

void KelmoComplexShape::SetAdjustValue(uint32_t adjustId, double value)
{
    InternalCallsScope<KelmoObjectBase> scope(*this);
    // While this call runs the shape still holds the old value. Without a protocol object only the
    // model changes.
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetShapeAdjustValue(this, adjustId, value);
    SetOrAddAdjustValue_(adjustId, value);
    // The cached size is dropped before the parent is marked, so a parent that reacts to the mark
    // does not meet the old size.
    ResetSizeCache_();
    SetParentDirty();
}

void KelmoComplexShape::DoSetupPaths(bool flag)
{
    // Without a preset name the present paths stay untouched. The second argument asks for a
    // rebuild when the caller forces one or no paths exist yet; the implementation below ignores
    // it and evaluates on each call.
    if (m_psPrst_)
        m_pPaths = GetAdjustedPrimitivePaths(m_psPrst_.get(), flag || !m_pPaths);
}

Ref<MutableArray> KelmoComplexShape::GetAdjustedPrimitivePaths(const String* presetName, bool)
{
    return PresetShapePathsProvider::GetShapePathsForAdjustors(presetName, m_pAdjustors.get(), GetWidth(), GetHeight());
}

RefPtr<KelmoObjectBase> KelmoComplexShape::GetObjectCopy() const
{
    // Carries over the parent and the preset name only; adjust values and the base class's state
    // need Copy or Copy_ afterwards.
    return Create(GetParent(), m_psPrst_.get());
}

void KelmoComplexShape::CopyPreset(KelmoComplexShape& target) const
{
    // The name can be shared because the setters here replace the pointer and do not edit the
    // text. A source without adjust values clears the target's list.
    target.m_psPrst_ = m_psPrst_;
    target.m_pAdjustors = m_pAdjustors ? RefPtr<MutableArray>(CopyAdjustors(*m_pAdjustors)) : nullptr;
}

void KelmoComplexShape::Copy(KelmoObjectBase& dst) const
{
    KelmoGraphicObjectBase::Copy(dst);
    // A target that is not a preset shape receives the base class's part only.
    if (auto* target = DynamicCast<KelmoComplexShape>(&dst))
        CopyPreset(*target);
}

void KelmoComplexShape::Copy_(KelmoObjectBase& dst) const
{
    KelmoGraphicObjectBase::Copy_(dst);
    if (auto* target = DynamicCast<KelmoComplexShape>(&dst))
        CopyPreset(*target);
}

void KelmoComplexShape::SetupFromShape(KelmoGraphicObjectBase* source, int flags)
{
    KelmoGraphicObjectBase::SetupFromShape(source, flags);
    auto* shape = DynamicCast<KelmoComplexShape>(source);
    if (shape && shape != this && (flags & kSetupPreset))
        shape->CopyPreset(*this);
}

uint32_t KelmoComplexShape::GetLength() const
{
    uint32_t count = m_pAdjustors ? m_pAdjustors->Count() : 0;
    // The 4 is the count field. Three adjust values of 12 bytes add 4 + 36 = 40 bytes to the base
    // form and the name.
    return KelmoGraphicObjectBase::GetLength() + MobileHelper::GetStringLength(m_psPrst_.get()) + 4
        + count * KelmoAdjustor::GetLength();
}

bool KelmoComplexShape::Read(BaseBinaryInputStream* stream, Object* context)
{
    if (!KelmoGraphicObjectBase::Read(stream, context))
        return false;
    ObjectRef name;
    if (!MobileHelper::TryReadString_(stream, name, true))
        return false;
    uint32_t count = 0;
    if (!MobileHelper::ReadUInt(stream, &count, false))
        return false;
    // Checked before the array is created, so a damaged count cannot cause a huge allocation. With
    // 30 bytes left and 12 per value, 30 / 12 = 2 and a count of 3 is refused. Dividing also
    // avoids the overflow that count times size could give.
    if (count > stream->GetBytesRemaining() / KelmoAdjustor::GetLength())
        return false;
    // A stored name replaces the one the object-type number gave.
    if (name.Str())
        m_psPrst_ = name.TakeStr();
    // Filled aside, so a value that fails to read leaves the former list in place. A count of 0
    // leaves this null, which removes the former list.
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
    return true;
}

bool KelmoComplexShape::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    if (!KelmoGraphicObjectBase::Write(stream, context) || !MobileHelper::WriteString_(stream, m_psPrst_.get()))
        return false;
    uint32_t count = m_pAdjustors ? m_pAdjustors->Count() : 0;
    if (!MobileHelper::WriteUInt(stream, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto* adjustor = m_pAdjustors->At<KelmoAdjustor>(i);
        // The count is already written, so a null entry must still fill its place; it goes out as
        // number 0 with value 0.
        Ref<KelmoAdjustor> blank = KelmoAdjustor::Create(0, 0);
        if (!(adjustor ? adjustor : blank.get())->WriteToStream(stream))
            return false;
    }
    return true;
}

} // namespace kelmo
