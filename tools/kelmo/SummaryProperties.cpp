#include "SummaryProperties.h"

#include "OutputQuoting.h"

#include "Engine/OfficeBinary/SummaryInformation.h"

#include <chrono>
#include <cstdio>

namespace kelmo::tool {

std::string FileTimeText(const FILE_TIME_& time)
{
    using namespace std::chrono;
    constexpr uint64_t kTicksPerSecond = 10'000'000;
    uint64_t ticks = time.GetTicks();
    uint64_t seconds = ticks / kTicksPerSecond;
    uint32_t fraction = static_cast<uint32_t>(ticks % kTicksPerSecond);
    sys_days epoch = sys_days(year(1601) / January / 1);
    auto days = static_cast<int64_t>(seconds / 86400);
    uint64_t rest = seconds % 86400;
    year_month_day date(epoch + std::chrono::days(days));
    char text[48];
    int length = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%02u", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<unsigned>(rest / 3600),
        static_cast<unsigned>(rest / 60 % 60), static_cast<unsigned>(rest % 60));
    std::string result(text, static_cast<size_t>(length));
    if (fraction) {
        std::snprintf(text, sizeof text, ".%07u", fraction);
        result += text;
    }
    return result + "Z";
}

std::vector<std::string> SummaryPropertyLines(
    const std::vector<uint8_t>* summary, const std::vector<uint8_t>* documentSummary)
{
    std::vector<std::string> lines;
    auto add = [&](const char* name, const std::string& value) {
        lines.push_back(std::string("property ") + name + " " + value);
    };
    if (summary) {
        SummaryInformation info;
        bool read = info.Read(summary->data(), static_cast<uint32_t>(summary->size()));
        const std::pair<const char*, const RefPtr<String>*> strings[] = { { "title", &info.m_psTitle },
            { "subject", &info.m_psSubject }, { "author", &info.m_psAuthor }, { "keywords", &info.m_psKeywords },
            { "comments", &info.m_psComments }, { "template", &info.m_psTemplate },
            { "last-author", &info.m_psLastAuthor }, { "revision", &info.m_psRevNumber } };
        for (const auto& [name, value] : strings) {
            if (*value)
                add(name, PlainQuoted((*value)->View()));
        }
        // The edit time is a length of time: whole seconds.
        if (info.m_ftEditTime)
            add("edit-time", "PT" + std::to_string(info.m_ftEditTime->GetTicks() / 10'000'000) + "S");
        const std::pair<const char*, const std::optional<FILE_TIME_>*> times[] = { { "printed", &info.m_ftLastPrinted },
            { "created", &info.m_ftCreateDateTime }, { "saved", &info.m_ftLastSaveDateTime } };
        for (const auto& [name, value] : times) {
            if (*value)
                add(name, FileTimeText(**value));
        }
        if (info.m_bPageCountExists)
            add("pages", std::to_string(info.m_ulPageCount));
        if (info.m_bWordCountExists)
            add("words", std::to_string(info.m_ulWordCount));
        if (info.m_bCharCountExists)
            add("characters", std::to_string(info.m_ulCharCount));
        if (info.m_pThumbnail)
            add("thumbnail",
                std::to_string(static_cast<int32_t>(info.m_pThumbnail->Format_)) + " "
                    + std::to_string(info.m_pThumbnail->Data.size()));
        if (info.m_psAppName)
            add("application", PlainQuoted(info.m_psAppName->View()));
        if (info.m_bDocSecurityExists)
            add("security", std::to_string(info.m_dwDocSecurity));
        if (info.m_bCodePageExists)
            add("codepage", std::to_string(info.m_nCodePage));
        if (!read)
            lines.push_back("# summary: " + PlainEscaped(info.GetReadFailure()));
    }
    if (documentSummary) {
        DocumentSummaryInformation info;
        bool read = info.Read(documentSummary->data(), static_cast<uint32_t>(documentSummary->size()));
        if (info.m_bCodePageExists)
            add("document-codepage", std::to_string(info.m_nCodePage));
        if (info.m_psPresFormat)
            add("presentation-format", PlainQuoted(info.m_psPresFormat->View()));
        if (!read)
            lines.push_back("# document summary: " + PlainEscaped(info.GetReadFailure()));
    }
    return lines;
}

} // namespace kelmo::tool
