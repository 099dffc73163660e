/*
 * Adds a connector type and a connection point to the base line shape, and swaps in connector
 * geometry where the preset alone would draw a straight line. The public setters also tell the
 * protocol info, when there is one, and dirty the parent, while the underscore setters touch only
 * the model; Copy and Copy_ keep the same split. Read, Write and GetLength share one binary layout
 * and have to change together.
 */
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

namespace kelmo {

KelmoLine::KelmoLine(Object* parent, int connectorType)
    : KelmoComplexShapeWithLine(parent, KSTR("line")),
      m_iConnectorType(connectorType)
{
}

KelmoPath* KelmoLine::GetLinePath()
{
    MutableArray* paths = GetPaths();
    // An empty list gives null here, so index 0 is not asked for when there is no path.
    return paths->Count() ? DynamicCast<KelmoPath>(paths->ObjectAt(0)) : nullptr;
}

const char16_t* KelmoLine::ConnectorPresetName(int connectorType)
{
    static constexpr const char16_t* kCurved[]
        = { u"curvedConnector2", u"curvedConnector3", u"curvedConnector4", u"curvedConnector5" };
    static constexpr const char16_t* kBent[]
        = { u"bentConnector2", u"bentConnector3", u"bentConnector4", u"bentConnector5" };
    if (connectorType == kConnectorCurved)
        return u"curvedConnector3";
    if (connectorType == kConnectorElbow)
        return u"bentConnector3";
    // The four types from kConnectorCurved2 index the table directly, so its order must follow the
    // type numbers: kConnectorCurved2 + 1 gives entry 1, "curvedConnector3", the same preset as
    // kConnectorCurved.
    if (connectorType >= kConnectorCurved2 && connectorType < kConnectorCurved2 + 4)
        return kCurved[connectorType - kConnectorCurved2];
    if (connectorType >= kConnectorBent2 && connectorType < kConnectorBent2 + 4)
        return kBent[connectorType - kConnectorBent2];
    return nullptr;
}

void KelmoLine::DoSetupPaths(bool flag)
{
    const char16_t* connector = ConnectorPresetName(m_iConnectorType);
    const String* preset = GetPresetShapeType();
    const bool plain = !preset || preset->View() == u"line" || preset->View() == u"straightConnector1";
    // The connector type decides the geometry only when nothing more specific does: a preset other
    // than the two straight ones, or vertices of the shape's own, leaves the work to the base
    // class.
    if (connector && plain && !GetVertices()) {
        SetPaths_(GetAdjustedPrimitivePaths(String::Create(std::u16string_view(connector)).get(), true));
        return;
    }
    KelmoComplexShapeWithLine::DoSetupPaths(flag);
}

void KelmoLine::SetConnectorType(int type)
{
    InternalCallsScope<KelmoObjectBase> scope(*this);
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetLineConnectorType(this, type);
    SetConnectorType_(type);
    SetParentDirty();
}

void KelmoLine::SetConnectionPoint(double value)
{
    InternalCallsScope<KelmoObjectBase> scope(*this);
    // The backing reads the point the model keeps, set first.
    SetConnectionPoint_(value);
    // The call carries no value, so the order matters: after SetConnectionPoint(1.5) the model
    // already holds the limited 1.
    if (OfficeProtocolInfo* info = GetProtocolInfo())
        info->SetLineConnectionPoint(this, nullptr);
    SetParentDirty();
}

void KelmoLine::Copy(KelmoObjectBase& dst) const
{
    KelmoComplexShapeWithLine::Copy(dst);
    if (auto* target = DynamicCast<KelmoLine>(&dst)) {
        // Goes through the public setters, so the target's protocol info hears of both values and
        // its parent is marked dirty.
        target->SetConnectorType(m_iConnectorType);
        target->SetConnectionPoint(m_dConnectionPoint);
    }
}

void KelmoLine::Copy_(KelmoObjectBase& dst) const
{
    KelmoComplexShapeWithLine::Copy_(dst);
    if (auto* target = DynamicCast<KelmoLine>(&dst)) {
        // Model only: the target's protocol info is not told by these two calls.
        target->SetConnectorType_(m_iConnectorType);
        target->SetConnectionPoint_(m_dConnectionPoint);
    }
}

uint32_t KelmoLine::GetLength() const
{
    // The fixed part is 12 bytes, both presence bytes included, so an arrowhead adds just its own
    // form.
    return KelmoComplexShapeWithLine::GetLength() + kOwnLength
        + (HasStartArrowhead_() ? DorvelArrowhead::GetLength() : 0)
        + (HasEndArrowhead_() ? DorvelArrowhead::GetLength() : 0);
}

bool KelmoLine::Read(BaseBinaryInputStream* stream, Object* context)
{
    int16_t connectorType = 0;
    double connectionPoint = 0;
    if (!KelmoComplexShapeWithLine::Read(stream, context) || !MobileHelper::ReadShort(stream, &connectorType)
        || !MobileHelper::ReadDouble(stream, &connectionPoint))
        return false;
    m_iConnectorType = connectorType;
    // The setter limits what the stream holds: a stored 2.0 becomes 1 and not a number becomes 0.
    SetConnectionPoint_(connectionPoint);
    // Each end: a presence byte, then the arrowhead's own form; the ends keep
    // their sides whatever flag the form carries.
    for (bool start : { true, false }) {
        uint8_t present = 0;
        if (!MobileHelper::ReadByte(stream, &present))
            return false;
        if (!present)
            continue;
        DorvelArrowhead* head = start ? GetStartArrowhead() : GetEndArrowhead();
        if (!head->Read(stream))
            return false;
        head->SetIsLineStart_(start);
    }
    return true;
}

bool KelmoLine::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    if (!KelmoComplexShapeWithLine::Write(stream, context)
        || !MobileHelper::WriteShort(stream, static_cast<int16_t>(m_iConnectorType))
        || !MobileHelper::WriteDouble(stream, m_dConnectionPoint))
        return false;
    // Start comes before end because Read takes them in that order; a missing arrowhead is a
    // single 0 byte.
    for (const DorvelArrowhead* head : { GetStartArrowhead_(), GetEndArrowhead_() }) {
        if (!MobileHelper::WriteByte(stream, head ? 1 : 0) || (head && !head->Write(stream)))
            return false;
    }
    return true;
}

} // namespace kelmo
