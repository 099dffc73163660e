#include "Engine/XLSReaderWriter/XLSEncryptionDataCopier.h"

#include "Engine/Base/Crypto/MobileHelperCrypto.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"

#include <cstring>

namespace kelmo {

XLSEncryptionDataCopier::XLSEncryptionDataCopier(const uint8_t* salt)
{
    if (salt)
        std::memcpy(m_salt.data(), salt, kSaltLength);
}

XLSEncryptionDataCopier::~XLSEncryptionDataCopier()
{
    Forget();
}

void XLSEncryptionDataCopier::Forget()
{
    volatile char16_t* text = m_password.data();
    for (size_t i = 0; i < m_password.size(); ++i)
        text[i] = 0;
    m_password.clear();
    if (m_pKeyBase) {
        volatile uint8_t* base = m_pKeyBase->MutableBytes();
        for (size_t i = 0; i < m_pKeyBase->Length(); ++i)
            base[i] = 0;
    }
    m_pKeyBase = nullptr;
    m_bHasPassword = false;
}

void XLSEncryptionDataCopier::CopyDataToBuffer(const uint8_t* source, uint32_t sourceOffset, uint32_t length,
    const uint8_t* from, uint32_t fromOffset, uint8_t* to, uint32_t toOffset, int32_t)
{
    XLSReaderWriter::CopyXLSDataToBuffer(source, sourceOffset, length, from, fromOffset, to, toOffset);
}

RefPtr<MutableData> XLSEncryptionDataCopier::GenerateEncryptionKey(const String* password, uint32_t block)
{
    std::u16string_view text = password ? password->View() : std::u16string_view();
    if (!m_bHasPassword || m_password != text || !m_pKeyBase) {
        Forget();
        m_pKeyBase = MobileHelperCrypto::GenerateEncryptionKeyBase(password, m_salt.data());
        if (!m_pKeyBase)
            return nullptr;
        m_password.assign(text);
        m_bHasPassword = true;
    }
    return MobileHelperCrypto::GenerateEncryptionKeyFromBase(m_pKeyBase->Bytes(), block);
}

} // namespace kelmo
