#include "ShellSettings.h"

#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

namespace {

int64_t ReadOnce(int64_t& kept, const char16_t* key)
{
    if (kept < 0) {
        int64_t value = OfficeFileManager::defaultManager().getIntegerSetting(*String::Create(key));
        // The kept value's -1 means "not read": a stored negative is 0.
        kept = value < 0 ? 0 : value;
    }
    return kept;
}

} // namespace

int32_t ShellSettings::getSortType()
{
    int64_t value = ReadOnce(m_sortType, u"app_sort_files_type");
    return value == 0 || value > INT32_MAX ? 2 : int32_t(value);
}

bool ShellSettings::getShowSizes()
{
    return ReadOnce(m_showSizes, u"app_show_sizes") > 0;
}

bool ShellSettings::getShowRecentFiles()
{
    return ReadOnce(m_showRecentFiles, u"app_show_recent_files") > 0;
}

bool ShellSettings::getShowFileExtensions()
{
    return ReadOnce(m_showFileExtensions, u"app_show_file_extensions") > 0;
}

bool ShellSettings::getShowHiddenFiles()
{
    return ReadOnce(m_showHiddenFiles, u"app_show_hidden_files") > 0;
}

int32_t ShellSettings::getMaxRecentFiles()
{
    int64_t value = ReadOnce(m_maxRecentFiles, u"app_max_recent_files");
    if (value == 0)
        return 5;
    return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

void ShellSettings::forget()
{
    *this = ShellSettings();
}

} // namespace kelmo
