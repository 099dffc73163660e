#include "Engine/OfficeBinary/MetafileData.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/MobileHelperFiles.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

RefPtr<Data> ReadMetafileData(const std::string& path)
{
    RefPtr<Data> data;
    try {
        data = MobileHelperFiles::ReadDataFromFile(String::CreateFromUTF8(path).get());
    } catch (const EngineException&) {
        return nullptr;
    }
    if (!data || data->Length() == 0 || data->Length() > UINT32_MAX)
        return nullptr;
    return data;
}

const Data* MetafileDataOf(const ImageAttributes1* image, int32_t type)
{
    if (!image || image->m_type != type)
        return nullptr;
    const Data* data = image->GetData();
    return data && data->Length() <= UINT32_MAX ? data : nullptr;
}

} // namespace kelmo
