/*
 * Supplies the base's null group block out of line, since the header only forward-declares the
 * block type.
 */
#include "Engine/OfficeBinary/OfficeBinaryInfo.h"

#include "Engine/OfficeBinary/OfficeArtDgContainer.h"

namespace kelmo {

RefPtr<OfficeArtSpgrContainerFileBlock> OfficeBinaryInfo::CreateOfficeArtSpgrContainerFileBlock()
{
    return nullptr;
}

} // namespace kelmo
