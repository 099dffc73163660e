#include "Engine/OfficeDocument/OfficeDocumentHelper.h"

#include "Engine/OfficeBinary/OfficeBinaryHelper.h"

#include <iterator>

namespace kelmo {

namespace {

struct ConnectorRecords {
    uint16_t shapeType; // MSOSPT
    uint32_t connectorStyle; // cxstyle: 0 straight, 1 bent, 2 curved
};

// Indexed by connector type 0-12.
constexpr ConnectorRecords kConnectors[] = {
    { 20, 0 },
    { 38, 2 },
    { 34, 1 },
    { 32, 0 },
    { 37, 2 },
    { 38, 2 },
    { 39, 2 },
    { 40, 2 },
    { 33, 1 },
    { 34, 1 },
    { 35, 1 },
    { 36, 1 },
    { 20, 0 },
};

bool IsConnectorType(int type)
{
    return type >= 0 && type < static_cast<int>(std::size(kConnectors));
}

} // namespace

void OfficeDocumentHelper::SetShapeFillType(OfficeArtSpContainer* container, int type, OfficeBinaryInfo*)
{
    if (!container)
        return;
    switch (type) {
    case 2:
        OfficeBinaryHelper::SetShapePropertyValue(
            container, OfficeBinaryHelper::kPropFillType, OfficeBinaryHelper::kFillPicture);
        break;
    case 1:
        OfficeBinaryHelper::SetShapePropertyValue(
            container, OfficeBinaryHelper::kPropFillType, OfficeBinaryHelper::kFillSolid);
        break;
    case 0: {
        OfficeArtFOPT* table = container->GetOrCreateShapePrimaryOptions();
        table->DeleteProperty(OfficeBinaryHelper::kPropFillType);
        table->DeleteProperty(OfficeBinaryHelper::kPropFillColor);
        OfficeBinaryHelper::SetShapePropertyFlags(container, OfficeBinaryHelper::kPropFillStyleBooleans,
            OfficeBinaryHelper::kFUsefFilled, OfficeBinaryHelper::kFFilled);
        break;
    }
    default:
        break;
    }
    OfficeBinaryHelper::MarkNotBackground(container);
}

void OfficeDocumentHelper::SetLineConnectorType(OfficeArtSpContainer* container, int type, OfficeBinaryInfo* info)
{
    OfficeArtFSP* fsp = OfficeBinaryHelper::GetOrCreateShapeProp(container, info, nullptr);
    if (!fsp)
        return;
    if (IsConnectorType(type))
        fsp->SetInstance(ConnectorTypeToMSOSPT(type));
    OfficeBinaryHelper::SetShapePropertyValue(
        container, OfficeBinaryHelper::kPropConnectorStyle, ConnectorTypeToConnectorStyle(type));
}

void OfficeDocumentHelper::SetLineConnectionPoint(OfficeArtSpContainer* container, double value, OfficeBinaryInfo*)
{
    OfficeBinaryHelper::SetShapePropertyValue(container, OfficeBinaryHelper::kPropAdjustValue,
        OfficeBinaryHelper::TruncatedUnsigned(value * OfficeBinaryHelper::kAdjustUnits));
}

uint16_t OfficeDocumentHelper::ConnectorTypeToMSOSPT(int type)
{
    return IsConnectorType(type) ? kConnectors[type].shapeType : 0;
}

uint32_t OfficeDocumentHelper::ConnectorTypeToConnectorStyle(int type)
{
    return IsConnectorType(type) ? kConnectors[type].connectorStyle : 0;
}

uint32_t OfficeDocumentHelper::GetNextObjectNumber()
{
    static uint32_t s_ulObjectNumber = 0;
    if (++s_ulObjectNumber == 0)
        ++s_ulObjectNumber;
    return s_ulObjectNumber;
}

} // namespace kelmo
