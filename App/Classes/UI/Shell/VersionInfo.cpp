#include "VersionInfo.h"

#include "ShellLimits.h"

#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Foundation/Date.h"

#include <climits>

namespace kelmo {

namespace {

OfficeFileManager& VersionManager()
{
    return OfficeFileManager::defaultManager();
}

int32_t VersionIntegerValue(std::u16string_view text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\n' || text[at] == u'\r'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = value * 10 + (text[at] - u'0');
        if (value > INT32_MAX)
            return negative ? INT32_MIN : INT32_MAX;
    }
    return int32_t(negative ? -value : value);
}

// A stored version text; none for a missing or overlong one.
RefPtr<String> VersionStoredText(const char16_t* key)
{
    RefPtr<String> text = VersionManager().stringForKey(*String::Create(key));
    if (text && text->View().size() > kMaxVersionTextUnits)
        return nullptr;
    return text;
}

} // namespace

void ParseVersion(std::u16string_view text, int32_t& major, int32_t& minor)
{
    size_t space = text.find(u' ');
    if (space != std::u16string_view::npos && space > 0)
        text = text.substr(0, space);
    if (text.empty())
        return;
    size_t dot = text.find(u'.');
    if (dot == std::u16string_view::npos || dot == 0) {
        major = VersionIntegerValue(text);
        minor = 0;
        return;
    }
    major = VersionIntegerValue(text.substr(0, dot));
    minor = VersionIntegerValue(text.substr(dot + 1));
}

bool VersionInfo::updateVersionInfo(std::u16string_view running)
{
    RefPtr<String> stored = VersionStoredText(u"app_version");
    const std::u16string_view last = stored ? stored->View() : std::u16string_view();
    // The stored version, not the previous one: comparing the previous one
    // would run the change twice and forget the version it came from.
    if (last == running)
        return false;
    if (stored && !last.empty())
        VersionManager().setObject(stored.get(), *String::Create(u"previous_app_version"));
    if (!running.empty())
        VersionManager().setObject(String::Create(running).get(), *String::Create(u"app_version"));
    else
        VersionManager().removeObjectForKey(*String::Create(u"app_version"));
    VersionManager().setObject(Date::Now().get(), *String::Create(u"installed_date"));
    setTNPSShownForCurrentVersion(false);
    setCountOfDocumentClosesForCurrentVersion(0);
    return true;
}

bool VersionInfo::tNPSShownForCurrentVersion()
{
    return VersionManager().getBoolSetting(*String::Create(u"app_tnps_entered_for_version"));
}

void VersionInfo::setTNPSShownForCurrentVersion(bool flag)
{
    VersionManager().setBoolSetting(flag, *String::Create(u"app_tnps_entered_for_version"));
}

int32_t VersionInfo::countOfDocumentClosesForCurrentVersion()
{
    const int64_t count = VersionManager().getIntegerSetting(*String::Create(u"app_close_count_for_version"));
    return count < 0 ? 0 : count > INT32_MAX ? INT32_MAX : int32_t(count);
}

void VersionInfo::setCountOfDocumentClosesForCurrentVersion(int32_t count)
{
    VersionManager().setIntegerSetting(count, *String::Create(u"app_close_count_for_version"));
}

} // namespace kelmo
