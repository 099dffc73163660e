#include "Engine/OfficeDocument/OfficeDocumentHelper.h"

#include "Engine/OfficeBinary/OfficeBinaryHelper.h"

#include <iterator>

namespace kelmo {

namespace {

// fillType values.
constexpr uint32_t kMSOFillSolid = 0;
constexpr uint32_t kMSOFillPicture = 3;
// Fill-style Booleans: fFilled and its use bit; shape Booleans: fBackground
// and its use bit.
constexpr uint32_t kFFilled = 0x10;
constexpr uint32_t kFUsefFilled = 0x100000;
constexpr uint32_t kFBackground = 0x1;
constexpr uint32_t kFUsefBackground = 0x10000;

struct ConnectorRecords {
    uint16_t shapeType; // MSOSPT
    uint32_t connectorStyle; // cxstyle: 0 straight, 1 bent, 2 curved
};

// Indexed by connector type 0-12.
constexpr ConnectorRecords kConnectors[] = {
    { 20, 0 }, { 38, 2 }, { 34, 1 }, { 32, 0 }, { 37, 2 }, { 38, 2 }, { 39, 2 },
    { 40, 2 }, { 33, 1 }, { 34, 1 }, { 35, 1 }, { 36, 1 }, { 20, 0 },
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
        OfficeBinaryHelper::SetShapePropertyValue(container, OfficeBinaryHelper::kPropFillType, kMSOFillPicture);
        break;
    case 1:
        OfficeBinaryHelper::SetShapePropertyValue(container, OfficeBinaryHelper::kPropFillType, kMSOFillSolid);
        break;
    case 0: {
        OfficeArtFOPT* table = container->GetOrCreateShapePrimaryOptions();
        table->DeleteProperty(OfficeBinaryHelper::kPropFillType);
        table->DeleteProperty(OfficeBinaryHelper::kPropFillColor);
        OfficeBinaryHelper::SetShapePropertyFlags(container, OfficeBinaryHelper::kPropFillStyleBooleans, kFUsefFilled,
            kFFilled);
        break;
    }
    default:
        break;
    }
    OfficeBinaryHelper::SetShapePropertyFlags(container, OfficeBinaryHelper::kPropShapeBooleans, kFUsefBackground,
        kFBackground);
}

void OfficeDocumentHelper::SetLineConnectorType(OfficeArtSpContainer* container, int type, OfficeBinaryInfo* info)
{
    OfficeArtFSP* fsp = OfficeBinaryHelper::GetOrCreateShapeProp(container, info, nullptr);
    if (!fsp)
        return;
    if (IsConnectorType(type))
        fsp->SetInstance(ConnectorTypeToMSOSPT(type));
    OfficeBinaryHelper::SetShapePropertyValue(container, OfficeBinaryHelper::kPropConnectorStyle,
        ConnectorTypeToConnectorStyle(type));
}

void OfficeDocumentHelper::SetLineConnectionPoint(OfficeArtSpContainer* container, double value, OfficeBinaryInfo*)
{
    OfficeBinaryHelper::SetShapePropertyValue(container, OfficeBinaryHelper::kPropAdjustValue,
        OfficeBinaryHelper::TruncatedUnsigned(value * 21600));
}

uint16_t OfficeDocumentHelper::ConnectorTypeToMSOSPT(int type)
{
    return IsConnectorType(type) ? kConnectors[type].shapeType : 0;
}

uint32_t OfficeDocumentHelper::ConnectorTypeToConnectorStyle(int type)
{
    return IsConnectorType(type) ? kConnectors[type].connectorStyle : 0;
}

} // namespace kelmo
