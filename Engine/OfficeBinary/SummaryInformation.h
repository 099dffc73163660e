#pragma once

// The document properties of the "\005SummaryInformation" stream and the
// code page and presentation format of "\005DocumentSummaryInformation".
// Reading fills every field found, whatever else failed, and answers whether
// the whole stream was read (the reason in GetReadFailure). Writing makes a
// one-set stream in m_nCodePage; a text that code page cannot hold moves the
// set to UTF-8.

#include "Engine/OfficeBinary/MSOLEPS.h"
#include "Platform/Foundation/Data.h"

#include <optional>
#include <string>

namespace kelmo {

class SummaryInformation {
public:
    // PIDSI property ids.
    enum : uint32_t {
        PIDSI_CODEPAGE = 1,
        PIDSI_TITLE = 2,
        PIDSI_SUBJECT = 3,
        PIDSI_AUTHOR = 4,
        PIDSI_KEYWORDS = 5,
        PIDSI_COMMENTS = 6,
        PIDSI_TEMPLATE = 7,
        PIDSI_LASTAUTHOR = 8,
        PIDSI_REVNUMBER = 9,
        PIDSI_EDITTIME = 10,
        PIDSI_LASTPRINTED = 11,
        PIDSI_CREATE_DTM = 12,
        PIDSI_LASTSAVE_DTM = 13,
        PIDSI_PAGECOUNT = 14,
        PIDSI_WORDCOUNT = 15,
        PIDSI_CHARCOUNT = 16,
        PIDSI_THUMBNAIL = 17,
        PIDSI_APPNAME = 18,
        PIDSI_DOC_SECURITY = 19,
    };
    // F29F85E0-4FF9-1068-AB91-08002B27B3D9.
    static UID_CLASS FormatIdentifier();

    // Property 1 as unsigned 16-bit (65001 stored as -535 is UTF-8); the
    // flag says whether a read stream had it.
    uint16_t m_nCodePage = 1252;
    bool m_bCodePageExists = false;
    RefPtr<String> m_psTitle;
    RefPtr<String> m_psSubject;
    RefPtr<String> m_psAuthor;
    RefPtr<String> m_psKeywords;
    RefPtr<String> m_psComments;
    RefPtr<String> m_psTemplate;
    RefPtr<String> m_psLastAuthor;
    RefPtr<String> m_psRevNumber;
    std::optional<FILE_TIME_> m_ftEditTime;
    std::optional<FILE_TIME_> m_ftLastPrinted;
    std::optional<FILE_TIME_> m_ftCreateDateTime;
    std::optional<FILE_TIME_> m_ftLastSaveDateTime;
    bool m_bPageCountExists = false;
    int32_t m_ulPageCount = 0;
    bool m_bWordCountExists = false;
    int32_t m_ulWordCount = 0;
    bool m_bCharCountExists = false;
    int32_t m_ulCharCount = 0;
    std::optional<ClipboardData> m_pThumbnail;
    RefPtr<String> m_psAppName;
    bool m_bDocSecurityExists = false;
    int32_t m_dwDocSecurity = 0;

    bool Read(const uint8_t* bytes, uint32_t count);
    // A new buffer holding the stream (owned by the caller), count its length;
    // none when a write failed.
    RefPtr<MutableData> Write(uint32_t& count) const;
    const std::string& GetReadFailure() const { return m_readFailure; }

private:
    std::string m_readFailure;
};

class DocumentSummaryInformation {
public:
    enum : uint32_t {
        PIDDSI_CODEPAGE = 1,
        PIDDSI_CATEGORY = 2,
        PIDDSI_PRESFORMAT = 3,
    };
    // D5CDD502-2E9C-101B-9397-08002B2CF9AE.
    static UID_CLASS FormatIdentifier();

    uint16_t m_nCodePage = 1252;
    bool m_bCodePageExists = false;
    RefPtr<String> m_psPresFormat;

    // The presentation format from property 3; from property 2 only when 3
    // is absent and 2 reads as a presentation format rather than a category
    // (files whose writer put it there).
    bool Read(const uint8_t* bytes, uint32_t count);
    // Property 1 and, when set, property 3.
    RefPtr<MutableData> Write(uint32_t& count) const;
    const std::string& GetReadFailure() const { return m_readFailure; }

    // True for the slide-size names a presentation format holds.
    static bool IsPresentationFormatText(const String* text);

private:
    std::string m_readFailure;
};

} // namespace kelmo
