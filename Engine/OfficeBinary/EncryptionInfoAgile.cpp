/*
 * Reads the version, a reserved word and the XML descriptor, then answers questions from the
 * parsed tree. Look-ups start at GetRootSubTag, so a descriptor that was not parsed makes them
 * give null, 0 or a default instead of failing. The getters built on it return an attribute's
 * text, decode it from Base64 or turn it into a number, and nothing is cached, so each call
 * searches the tree again. The setters change the tree alone and leave the descriptor bytes as
 * read, so edits belong after the read and before the write.
 */
#include "Engine/OfficeBinary/EncryptionInfoAgile.h"

#include "Engine/Base/Helpers/Base64Helper.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OfficeBinary/OffCryptoIO.h"
#include "Engine/OfficeBinary/OffCryptoLimits.h"

#include <algorithm>
#include <string>

namespace kelmo {

namespace {

// Null text gives null, so callers can pass on the result of a look-up without testing it first.
RefPtr<MutableData> DecodeValue(const String* text)
{
    if (!text)
        return nullptr;
    uint32_t count = 0;
    return Base64Helper::DecodeBase64(text, count);
}

} // namespace

bool EncryptionInfoAgile::ReadFromStream(BaseBinaryInputStream& stream)
{
    if (!EncryptionVersionInfo.ReadFromStream(stream))
        return false;
    stream.ReadUInt(); // reserved
    // Taken after the version and the reserved word were consumed, so it counts the descriptor
    // alone; GetLength adds those 8 bytes back.
    XMLLength = stream.GetBytesRemaining();
    XmlEncryptionDescriptor = offcrypto::ReadBytes(stream, XMLLength);
    // Dropped first, so that reading again into the same object cannot leave the previous tree
    // beside new bytes.
    m_pXMLEncryptionDescriptor = nullptr;
    bool ascii = std::all_of(
        XmlEncryptionDescriptor.begin(), XmlEncryptionDescriptor.end(), [](uint8_t b) { return b < 0x80; });
    if (ascii && XMLLength <= OffCryptoLimits::kMaxAgileDescriptorLength) {
        std::string_view text(
            reinterpret_cast<const char*>(XmlEncryptionDescriptor.data()), XmlEncryptionDescriptor.size());
        // With every byte below 0x80, Latin-1 maps each byte to the one unit of the same value.
        Ref<String> units = String::CreateFromLatin1(text);
        m_pXMLEncryptionDescriptor = XMLHelper::ParseXML(units.get(), false, false);
    }
    // True even when no tree was made; callers notice only through the getters.
    return true;
}

bool EncryptionInfoAgile::WriteToStream(BaseBinaryOutputStream& stream)
{
    if (!EncryptionVersionInfo.WriteToStream(stream) || !offcrypto::WriteU32(stream, 0x40))
        return false;
    if (m_pXMLEncryptionDescriptor)
        return m_pXMLEncryptionDescriptor->WriteToStream(stream, 2);
    return offcrypto::WriteBytes(stream, XmlEncryptionDescriptor);
}

XMLTag* EncryptionInfoAgile::GetRootSubTag(const char16_t* name) const
{
    if (!m_pXMLEncryptionDescriptor)
        return nullptr;
    Ref<String> tagName = String::Create(name);
    return m_pXMLEncryptionDescriptor->GetRootTag()->FindSubTag(tagName.get(), 0);
}

XMLTag* EncryptionInfoAgile::GetXMLEncryptedKeyTag() const
{
    XMLTag* encryptors = GetRootSubTag(u"keyEncryptors");
    if (!encryptors)
        return nullptr;
    XMLTag* first = encryptors->FindSubTag(KSTR("keyEncryptor"), 0);
    return first ? first->FindSubTag(KSTR("p:encryptedKey"), 0) : nullptr;
}

RefPtr<String> EncryptionInfoAgile::GetEncryptedKeyAttribute(const String* name) const
{
    XMLTag* tag = GetXMLEncryptedKeyTag();
    return tag ? tag->GetUnquotedAttributeValue(name) : nullptr;
}

uint32_t EncryptionInfoAgile::GetEncryptedKeyNumber(const String* name, uint32_t missing) const
{
    RefPtr<String> value = GetEncryptedKeyAttribute(name);
    // The fallback covers an absent attribute only: a present but non-numeric one, such as "abc",
    // gives 0.
    return value ? ParseLeadingInteger(value.get()) : missing;
}

RefPtr<MutableData> EncryptionInfoAgile::DecodeEncryptedKeyAttribute(const char16_t* name) const
{
    Ref<String> attribute = String::Create(name);
    RefPtr<String> value = GetEncryptedKeyAttribute(attribute.get());
    return DecodeValue(value.get());
}

RefPtr<MutableData> EncryptionInfoAgile::GetEncryptedKeySaltValue(uint32_t& saltSize) const
{
    // The size is the declared one, set even when null is returned, and is not taken from the
    // decoded bytes.
    saltSize = GetEncryptedKeyNumber(KSTR("saltSize"), 16);
    return DecodeEncryptedKeyAttribute(u"saltValue");
}

RefPtr<MutableData> EncryptionInfoAgile::GetEncryptedKeyEncryptedVerifierHashInput() const
{
    return DecodeEncryptedKeyAttribute(u"encryptedVerifierHashInput");
}

RefPtr<MutableData> EncryptionInfoAgile::GetEncryptedKeyEncryptedVerifierHashValue() const
{
    return DecodeEncryptedKeyAttribute(u"encryptedVerifierHashValue");
}

RefPtr<MutableData> EncryptionInfoAgile::GetEncryptedKeyEncryptedKeyValue() const
{
    return DecodeEncryptedKeyAttribute(u"encryptedKeyValue");
}

uint32_t EncryptionInfoAgile::GetEncryptedKeySpinCount() const
{
    // Also the answer when there is no encryptor element or no tree at all.
    return GetEncryptedKeyNumber(KSTR("spinCount"), 100000);
}

RefPtr<String> EncryptionInfoAgile::GetEncryptedKeyHashAlgorithm() const
{
    XMLTag* tag = GetXMLEncryptedKeyTag();
    if (!tag)
        return nullptr;
    RefPtr<String> value = tag->GetUnquotedAttributeValue(KSTR("hashAlgorithm"));
    // The default applies only once the element was found, so null tells a caller that the
    // encryptor itself is absent.
    return value ? value : RefPtr<String>(String::Create(u"SHA1"));
}

RefPtr<String> EncryptionInfoAgile::GetKeyDataAttribute(const String* name) const
{
    XMLTag* keyData = GetRootSubTag(u"keyData");
    return keyData ? keyData->GetUnquotedAttributeValue(name) : nullptr;
}

uint32_t EncryptionInfoAgile::GetKeyValue(const String* name) const
{
    RefPtr<String> value = GetKeyDataAttribute(name);
    // No fallback here: a missing keyData, a missing attribute and a stored 0 all give 0.
    return ParseLeadingInteger(value.get());
}

uint32_t EncryptionInfoAgile::GetKeyBlockSize() const
{
    return GetKeyValue(KSTR("blockSize"));
}

uint32_t EncryptionInfoAgile::GetKeyHashSize() const
{
    return GetKeyValue(KSTR("hashSize"));
}

uint32_t EncryptionInfoAgile::GetKeySaltSize() const
{
    return GetKeyValue(KSTR("saltSize"));
}

uint32_t EncryptionInfoAgile::GetKeyBits() const
{
    return GetKeyValue(KSTR("keyBits"));
}

RefPtr<MutableData> EncryptionInfoAgile::GetKeyDataSaltValue() const
{
    RefPtr<String> value = GetKeyDataAttribute(KSTR("saltValue"));
    return DecodeValue(value.get());
}

RefPtr<String> EncryptionInfoAgile::GetDataIntegrityAttribute(const String* name) const
{
    XMLTag* integrity = GetRootSubTag(u"dataIntegrity");
    return integrity ? integrity->GetUnquotedAttributeValue(name) : nullptr;
}

bool EncryptionInfoAgile::SetEncryptedHmac(const String* encryptedHmacKey, const String* encryptedHmacValue)
{
    // The element is looked up and not created, so the descriptor must already contain it.
    XMLTag* integrity = GetRootSubTag(u"dataIntegrity");
    if (!integrity)
        return false;
    // Base64 text needs no escaping; copies keep the tree independent of
    // the caller's strings.
    Ref<String> key = encryptedHmacKey ? encryptedHmacKey->Copy() : String::Create();
    // A null argument is stored as an empty value; it does not remove the attribute.
    Ref<String> value = encryptedHmacValue ? encryptedHmacValue->Copy() : String::Create();
    integrity->SetAttributeEx(KSTR("encryptedHmacKey"), key.get(), true, true);
    integrity->SetAttributeEx(KSTR("encryptedHmacValue"), value.get(), true, true);
    return true;
}

bool EncryptionInfoAgile::SetKeyDataAttribute(const String* name, const String* value)
{
    XMLTag* keyData = GetRootSubTag(u"keyData");
    if (!keyData || !name)
        return false;
    // The temporary that owns the copy lives until the end of this statement, which keeps the raw
    // pointer valid during the call; splitting the line would need a named Ref.
    keyData->SetAttributeEx(name, value ? value->Copy().get() : String::Create().get(), true, true);
    return true;
}

bool EncryptionInfoAgile::SetEncryptedKeyAttribute(const String* name, const String* value)
{
    XMLTag* encryptor = GetXMLEncryptedKeyTag();
    if (!encryptor || !name)
        return false;
    encryptor->SetAttributeEx(name, value ? value->Copy().get() : String::Create().get(), true, true);
    return true;
}

// Skips blanks and one plus sign, then stops at the first unit that is not a digit: " +12px" gives
// 12, while "-5" and null give 0.
uint32_t EncryptionInfoAgile::ParseLeadingInteger(const String* text)
{
    if (!text)
        return 0;
    std::u16string_view units = text->View();
    size_t i = 0;
    while (i < units.size() && (units[i] == u' ' || units[i] == u'\t' || units[i] == u'\r' || units[i] == u'\n'))
        ++i;
    if (i < units.size() && units[i] == u'+')
        ++i;
    uint64_t value = 0;
    for (; i < units.size() && units[i] >= u'0' && units[i] <= u'9'; ++i) {
        value = value * 10 + (units[i] - u'0');
        // Tested after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and the 64-bit arithmetic cannot overflow.
        if (value > 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

bool EncryptionInfoAgile::ParseDecimal(const String* text, uint32_t& value)
{
    // Cleared before any test and assigned again only on success, so "12x" returns false with
    // value 0 and not 12.
    value = 0;
    if (!text || text->View().empty())
        return false;
    uint64_t number = 0;
    for (char16_t unit : text->View()) {
        if (unit < u'0' || unit > u'9')
            return false;
        // Clamps instead of returning early, so the remaining units are still checked:
        // "99999999999" gives 0xFFFFFFFF, but "99999999999x" is refused.
        number = std::min<uint64_t>(number * 10 + (unit - u'0'), 0xFFFFFFFFu);
    }
    value = static_cast<uint32_t>(number);
    return true;
}

} // namespace kelmo
