/*
 * Turns property set streams into plain fields and back. Both classes take the same path: Read
 * parses the bytes through a PropertySetStream and picks fields out of its first set by property
 * id, and Write starts from NewStream, adds the fields that are present and serializes through
 * WriteStream. The fields are assigned even after a failed parse, so the answer of Read and the
 * stored failure text tell whether they are complete.
 */
#include "Engine/OfficeBinary/SummaryInformation.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"

#include <string_view>

namespace kelmo {

namespace {

// The tail must hold exactly eight bytes, as both callers pass, because the copy goes by the
// list's length and not by that of data4.
UID_CLASS MakeIdentifier(uint32_t data1, uint16_t data2, uint16_t data3, std::initializer_list<uint8_t> tail)
{
    uint8_t data4[8];
    std::copy(tail.begin(), tail.end(), data4);
    UID_CLASS id;
    id.Setup(data1, data2, data3, data4);
    return id;
}

RefPtr<MutableData> WriteStream(PropertySetStream& stream, uint32_t& count)
{
    // Zeroed first so that a failed write leaves the caller with a count of 0 beside the null
    // buffer.
    count = 0;
    Ref<MemoryOutputStream> output = MemoryOutputStream::Create(1024);
    if (!stream.Write(output.get()))
        return nullptr;
    uint32_t length = 0;
    const uint8_t* bytes = output->GetBytes(&length);
    count = length;
    return MutableData::Create(std::span<const uint8_t>(bytes, length));
}

PropertySetStream NewStream(const UID_CLASS& format, uint16_t codePage)
{
    PropertySetStream stream;
    stream.SystemIdentifier = 0x00020006;
    stream.NumPropertySets = 1;
    stream.FMTID0 = format;
    // The property is a signed 16-bit value, so a code page above 32767 is stored negative: 65000
    // becomes -536, and the cast to uint16_t in Read turns it back into 65000.
    stream.PropertySet0.SetShortProperty(PropertySet::kCodePageId, static_cast<int16_t>(codePage));
    return stream;
}

} // namespace

UID_CLASS SummaryInformation::FormatIdentifier()
{
    return MakeIdentifier(0xF29F85E0, 0x4FF9, 0x1068, { 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9 });
}

bool SummaryInformation::Read(const uint8_t* bytes, uint32_t count)
{
    PropertySetStream stream;
    Ref<MemoryInputStream> input = MemoryInputStream::Create(bytes, count);
    bool read = stream.Read(input.get());
    // Cleared on success, so the reason of an earlier failed read does not linger.
    m_readFailure = read ? std::string() : stream.GetFailure();
    const PropertySet& set = stream.PropertySet0;
    m_bCodePageExists = set.GetProperty(PIDSI_CODEPAGE) != nullptr;
    m_nCodePage = static_cast<uint16_t>(set.GetShortProperty(PIDSI_CODEPAGE));
    // The order must follow the property ids, because the loop adds the index to PIDSI_TITLE:
    // index 0 is id 2, the title, and index 7 is id 9, the revision number. The application name
    // has id 18, outside that run, and is fetched by itself.
    RefPtr<String>* strings[] = { &m_psTitle, &m_psSubject, &m_psAuthor, &m_psKeywords, &m_psComments, &m_psTemplate,
        &m_psLastAuthor, &m_psRevNumber };
    for (uint32_t i = 0; i < 8; ++i)
        *strings[i] = set.GetStringProperty(PIDSI_TITLE + i);
    m_psAppName = set.GetStringProperty(PIDSI_APPNAME);
    // These four also follow their ids, from 10 to 13, so index 2 is the creation time.
    std::optional<FILE_TIME_>* times[]
        = { &m_ftEditTime, &m_ftLastPrinted, &m_ftCreateDateTime, &m_ftLastSaveDateTime };
    for (uint32_t i = 0; i < 4; ++i) {
        const FILE_TIME_* time = set.GetFileTimeProperty(PIDSI_EDITTIME + i);
        *times[i] = time ? std::optional<FILE_TIME_>(*time) : std::nullopt;
    }
    // A count of another type (VT_EMPTY) is no count.
    auto typedCount = [&](uint32_t id, bool& exists) {
        // The lookup sets exists first; the test after it relies on that to reach Type_ only when
        // the property was found. The value is handed back even when exists ends up false, so
        // callers must look at the flag.
        int32_t value = set.GetLongProperty(id, exists);
        exists = exists && set.GetProperty(id)->Type_ == VT_I4;
        return value;
    };
    m_ulPageCount = typedCount(PIDSI_PAGECOUNT, m_bPageCountExists);
    m_ulWordCount = typedCount(PIDSI_WORDCOUNT, m_bWordCountExists);
    m_ulCharCount = typedCount(PIDSI_CHARCOUNT, m_bCharCountExists);
    m_dwDocSecurity = typedCount(PIDSI_DOC_SECURITY, m_bDocSecurityExists);
    const ClipboardData* thumbnail = set.GetClipboardDataProperty(PIDSI_THUMBNAIL);
    m_pThumbnail = thumbnail ? std::optional<ClipboardData>(*thumbnail) : std::nullopt;
    return read;
}

RefPtr<MutableData> SummaryInformation::Write(uint32_t& count) const
{
    PropertySetStream stream = NewStream(FormatIdentifier(), m_nCodePage);
    PropertySet& set = stream.PropertySet0;
    // The same order as the table in Read; a change to one has to be made in both. A null string
    // is left out of the set, while an empty one is still written.
    const RefPtr<String>* strings[] = { &m_psTitle, &m_psSubject, &m_psAuthor, &m_psKeywords, &m_psComments,
        &m_psTemplate, &m_psLastAuthor, &m_psRevNumber };
    for (uint32_t i = 0; i < 8; ++i) {
        if (*strings[i])
            set.SetStringProperty(PIDSI_TITLE + i, strings[i]->get());
    }
    if (m_psAppName)
        set.SetStringProperty(PIDSI_APPNAME, m_psAppName.get());
    const std::optional<FILE_TIME_>* times[]
        = { &m_ftEditTime, &m_ftLastPrinted, &m_ftCreateDateTime, &m_ftLastSaveDateTime };
    for (uint32_t i = 0; i < 4; ++i) {
        if (*times[i])
            set.SetFileTimeProperty(PIDSI_EDITTIME + i, &**times[i]);
    }
    // The flag decides, not the number: a count of 0 is written when its flag is set, and a
    // nonzero count without the flag is dropped. Code that sets a count must set its flag too.
    if (m_bPageCountExists)
        set.SetLongProperty(PIDSI_PAGECOUNT, m_ulPageCount);
    if (m_bWordCountExists)
        set.SetLongProperty(PIDSI_WORDCOUNT, m_ulWordCount);
    if (m_bCharCountExists)
        set.SetLongProperty(PIDSI_CHARCOUNT, m_ulCharCount);
    if (m_pThumbnail)
        set.SetClipboardDataProperty(PIDSI_THUMBNAIL, &*m_pThumbnail);
    if (m_bDocSecurityExists)
        set.SetLongProperty(PIDSI_DOC_SECURITY, m_dwDocSecurity);
    return WriteStream(stream, count);
}

UID_CLASS DocumentSummaryInformation::FormatIdentifier()
{
    return MakeIdentifier(0xD5CDD502, 0x2E9C, 0x101B, { 0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE });
}

bool DocumentSummaryInformation::IsPresentationFormatText(const String* text)
{
    if (!text)
        return false;
    static constexpr std::u16string_view kNames[]
        = { u"On-screen Show", u"Widescreen", u"Letter Paper", u"Ledger Paper", u"A3 Paper", u"A4 Paper",
              u"B4 (ISO) Paper", u"B5 (ISO) Paper", u"35mm Slides", u"Overhead", u"Banner", u"Custom" };
    // Only the start is compared, with case, so text after the name does not matter: "On-screen
    // Show (4:3)" passes and "on-screen show" does not.
    for (std::u16string_view name : kNames) {
        if (text->View().starts_with(name))
            return true;
    }
    return false;
}

bool DocumentSummaryInformation::Read(const uint8_t* bytes, uint32_t count)
{
    PropertySetStream stream;
    Ref<MemoryInputStream> input = MemoryInputStream::Create(bytes, count);
    bool read = stream.Read(input.get());
    m_readFailure = read ? std::string() : stream.GetFailure();
    const PropertySet& set = stream.PropertySet0;
    m_bCodePageExists = set.GetProperty(PIDDSI_CODEPAGE) != nullptr;
    m_nCodePage = static_cast<uint16_t>(set.GetShortProperty(PIDDSI_CODEPAGE));
    m_psPresFormat = set.GetStringProperty(PIDDSI_PRESFORMAT);
    // Both tests are needed. A property 3 that is present but yields no string still counts as
    // present, and then property 2 is not consulted.
    if (!m_psPresFormat && !set.GetProperty(PIDDSI_PRESFORMAT)) {
        RefPtr<String> second = set.GetStringProperty(PIDDSI_CATEGORY);
        if (IsPresentationFormatText(second.get()))
            m_psPresFormat = std::move(second);
    }
    return read;
}

RefPtr<MutableData> DocumentSummaryInformation::Write(uint32_t& count) const
{
    PropertySetStream stream = NewStream(FormatIdentifier(), m_nCodePage);
    // A format that Read found in property 2 goes out as property 3, and property 2 itself is not
    // written.
    if (m_psPresFormat)
        stream.PropertySet0.SetStringProperty(PIDDSI_PRESFORMAT, m_psPresFormat.get());
    return WriteStream(stream, count);
}

} // namespace kelmo
