#include "Engine/PPT/PPTHeadersFooters.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/PPT/PPTLookAhead.h"

#include <algorithm>

namespace kelmo {

namespace {

using MH = MobileHelper;

template <typename T> bool MatchOptional(const RefPtr<T>& mine, const RefPtr<T>& theirs)
{
    if (!mine || !theirs)
        return !mine && !theirs;
    return mine->Match(theirs.get());
}

template <typename T>
bool WriteOptional(const RefPtr<T>& record, BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return !record || record->WriteToStream(stream, helper);
}

} // namespace

bool HeadersFootersAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    formatId = MH::ReadShortX(stream);
    uint16_t flags = MH::ReadUShortX(stream);
    fHasDate = flags & 0x01;
    fHasTodayDate = flags & 0x02;
    fHasUserDate = flags & 0x04;
    fHasSlideNumber = flags & 0x08;
    fHasHeader = flags & 0x10;
    fHasFooter = flags & 0x20;
    reservedFlags = flags & ~0x3F;
    return true;
}

bool HeadersFootersAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    uint16_t flags = static_cast<uint16_t>((reservedFlags & ~0x3F) | fHasDate | fHasTodayDate << 1 | fHasUserDate << 2
        | fHasSlideNumber << 3 | fHasHeader << 4 | fHasFooter << 5);
    return MH::WriteShort(stream, formatId) && MH::WriteUShort(stream, flags);
}

void HeadersFootersAtom::DescribeFields(std::string& fields) const
{
    auto bit = [](bool flag) { return flag ? "1" : "0"; };
    fields = std::string("date=") + bit(fHasDate) + " today=" + bit(fHasTodayDate) + " user=" + bit(fHasUserDate)
        + " number=" + bit(fHasSlideNumber) + " header=" + bit(fHasHeader) + " footer=" + bit(fHasFooter);
}

bool HeadersFootersAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const HeadersFootersAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->formatId == formatId && atom->fHasDate == fHasDate
        && atom->fHasTodayDate == fHasTodayDate && atom->fHasUserDate == fHasUserDate
        && atom->fHasSlideNumber == fHasSlideNumber && atom->fHasHeader == fHasHeader && atom->fHasFooter == fHasFooter;
}

bool HeadersFootersContainerBase::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (!ahead.Take(*hfAtom))
        return false;
    // Each string is looked for once, in order.
    if (ahead.Is(UserDateAtom::kRecType, UserDateAtom::kRecInstance)) {
        userDateAtom = UserDateAtom::Create();
        ahead.Take(*userDateAtom);
    }
    if (m_bHasHeader && ahead.Is(HeaderAtom::kRecType, HeaderAtom::kRecInstance)) {
        m_pHeaderAtom = HeaderAtom::Create();
        ahead.Take(*m_pHeaderAtom);
    }
    if (ahead.Is(FooterAtom::kRecType, FooterAtom::kRecInstance)) {
        footerAtom = FooterAtom::Create();
        ahead.Take(*footerAtom);
    }
    return ahead.Finish(*this);
}

bool HeadersFootersContainerBase::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return hfAtom->WriteToStream(stream, helper) && WriteOptional(userDateAtom, stream, helper)
        && WriteOptional(m_pHeaderAtom, stream, helper) && WriteOptional(footerAtom, stream, helper)
        && WriteUnknownRecords(stream, helper);
}

uint32_t HeadersFootersContainerBase::GetLength()
{
    return kHeaderLength + hfAtom->GetLength() + (userDateAtom ? userDateAtom->GetLength() : 0)
        + (m_pHeaderAtom ? m_pHeaderAtom->GetLength() : 0) + (footerAtom ? footerAtom->GetLength() : 0)
        + GetUnknownRecordsLength();
}

bool HeadersFootersContainerBase::Match(const PPTRecordBase* other) const
{
    auto* container = dynamic_cast<const HeadersFootersContainerBase*>(other);
    return container && PPTRecordBase::Match(other) && hfAtom->Match(container->hfAtom.get())
        && MatchOptional(userDateAtom, container->userDateAtom)
        && MatchOptional(m_pHeaderAtom, container->m_pHeaderAtom) && MatchOptional(footerAtom, container->footerAtom);
}

void HeadersFootersContainerBase::CollectChildren(std::vector<const PPTRecordBase*>& children) const
{
    children.push_back(hfAtom.get());
    if (userDateAtom)
        children.push_back(userDateAtom.get());
    if (m_pHeaderAtom)
        children.push_back(m_pHeaderAtom.get());
    if (footerAtom)
        children.push_back(footerAtom.get());
    PPTRecordBase::CollectChildren(children);
}

// --- Colour schemes -------------------------------------------------------

void ColorSchemeAtomBase::AddColor(uint8_t red, uint8_t green, uint8_t blue)
{
    ColorStruct color;
    color.red = red;
    color.green = green;
    color.blue = blue;
    rgSchemeColor.push_back(color);
}

bool ColorSchemeAtomBase::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    rgSchemeColor.assign(kColorCount, ColorStruct());
    for (ColorStruct& color : rgSchemeColor)
        color.ReadFromStream(stream);
    return true;
}

bool ColorSchemeAtomBase::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    if (rgSchemeColor.size() < kColorCount)
        return false;
    for (uint32_t i = 0; i < kColorCount; ++i) {
        if (!rgSchemeColor[i].WriteToStream(stream))
            return false;
    }
    return true;
}

bool ColorSchemeAtomBase::Match(const PPTRecordBase* other) const
{
    auto* scheme = dynamic_cast<const ColorSchemeAtomBase*>(other);
    if (!scheme || !PPTRecordBase::Match(other))
        return false;
    size_t count = std::min<size_t>(kColorCount, rgSchemeColor.size());
    if (count < kColorCount || scheme->rgSchemeColor.size() < kColorCount) {
        if (scheme->rgSchemeColor.size() != rgSchemeColor.size())
            return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!rgSchemeColor[i].Match(scheme->rgSchemeColor[i]))
            return false;
    }
    return true;
}

} // namespace kelmo
