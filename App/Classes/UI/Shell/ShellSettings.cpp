/*
 * Reads and writes the app's settings by key through the default OfficeFileManager. Small helpers
 * turn a literal key into a String and choose integer, flag or by-presence access. A cached
 * setting holds a marker (-1, or 0 for the sort type) until its first get reads the file, and its
 * setter changes field and file together. Setters that rebuild do so last, after the write, so the
 * callback reads the new value. forget() puts the markers back, and the next get goes to the file
 * again.
 */
#include "ShellSettings.h"

#include "ShellLimits.h"

#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Foundation/Number.h"

#include <climits>
#include <cstdio>
#include <optional>

namespace kelmo {

namespace {

OfficeFileManager& SettingsManager()
{
    return OfficeFileManager::defaultManager();
}

int64_t ShellInteger(const char16_t* key)
{
    return SettingsManager().getIntegerSetting(*String::Create(key));
}

void ShellSetInteger(int64_t value, const char16_t* key)
{
    SettingsManager().setIntegerSetting(value, *String::Create(key));
}

bool ShellFlag(const char16_t* key)
{
    return SettingsManager().getBoolSetting(*String::Create(key));
}

void ShellSetFlag(bool flag, const char16_t* key)
{
    SettingsManager().setBoolSetting(flag, *String::Create(key));
}

// A cached on/off of an integer key: 1 when the stored value is above 0.
bool ShellCachedAboveZero(int64_t& kept, const char16_t* key)
{
    // A negative value marks a key not read yet. The result is folded to 1 or 0, so a stored 3 is
    // kept as 1 and a stored -2 as 0, never as the marker.
    if (kept < 0)
        kept = ShellInteger(key) > 0 ? 1 : 0;
    return kept == 1;
}

// Sets such a key and its cache together (stored as 1 or 0).
void ShellSetCachedFlag(int64_t& kept, bool flag, const char16_t* key)
{
    kept = flag ? 1 : 0;
    ShellSetInteger(kept, key);
}

// The stored integer of a key that was set; nullopt for an absent key, so
// that a stored 0 is told from no value.
std::optional<int64_t> ShellStored(const char16_t* key)
{
    // Looks at the object itself, since the integer read cannot tell an absent key from a 0. A
    // value that is not a Number gives nullopt too.
    RefPtr<Object> object = SettingsManager().objectForKey(*String::Create(key));
    if (auto* number = DynamicCast<Number>(object.get()))
        return number->IntegerValue();
    return std::nullopt;
}

} // namespace

void ShellSettings::rebuild()
{
    if (onRebuild)
        onRebuild();
}

bool ShellSettings::autoSaveDisabled()
{
    return ShellFlag(u"app_auto_save_disabled");
}

void ShellSettings::setAutoSaveDisabled(bool flag)
{
    ShellSetFlag(flag, u"app_auto_save_disabled");
}

bool ShellSettings::getPreventSleep()
{
    return ShellFlag(u"app_prevent_sleep");
}

void ShellSettings::setPreventSleep(bool flag)
{
    // Stored before the callback runs, so a callback that reads the setting back gets the new
    // flag.
    ShellSetFlag(flag, u"app_prevent_sleep");
    if (onIdleTimerDisabled)
        onIdleTimerDisabled(flag);
}

bool ShellSettings::getSharingSecurityEnabled()
{
    return ShellFlag(u"app_sharingSecurity_enabled");
}

void ShellSettings::setSharingSecurityEnabled(bool flag)
{
    ShellSetFlag(flag, u"app_sharingSecurity_enabled");
}

bool ShellSettings::getGoogleConvertFlag()
{
    return ShellFlag(u"app_google_convert");
}

void ShellSettings::setGoogleConvertFlag(bool flag)
{
    ShellSetFlag(flag, u"app_google_convert");
}

RefPtr<String> ShellSettings::GetTrackChangesAuthorName()
{
    return SettingsManager().stringForKey(*String::Create(u"track_changes_author_name"));
}

void ShellSettings::SetTrackChangesAuthorName(const String* name)
{
    Ref<String> key = String::Create(u"track_changes_author_name");
    // No name, or an empty one, leaves the key without a value.
    if (!name || name->View().empty())
        SettingsManager().removeObjectForKey(*key);
    else
        SettingsManager().setObject(const_cast<String*>(name), *key);
}

void ShellSettings::setSessionDuration(double seconds)
{
    char text[64];
    // Six decimals: 12.5 is stored as "12.500000". The size argument keeps a very long number
    // inside the buffer.
    std::snprintf(text, sizeof text, "%f", seconds);
    SettingsManager().setObject(String::CreateFromUTF8Lossy(text).get(), *String::Create(u"SessionDuration"));
}

bool ShellSettings::drawParagraphMarkers()
{
    // Uses the same -1 marker as the integer keys, but this key is stored as a flag, so
    // ShellCachedAboveZero does not fit.
    if (m_drawParagraphMarkers < 0)
        m_drawParagraphMarkers = ShellFlag(u"app_draw_paragraph_markers") ? 1 : 0;
    return m_drawParagraphMarkers == 1;
}

void ShellSettings::setDrawParagraphMarkers(bool flag)
{
    m_drawParagraphMarkers = flag ? 1 : 0;
    ShellSetFlag(flag, u"app_draw_paragraph_markers");
}

bool ShellSettings::getShowFileExtensions()
{
    return ShellCachedAboveZero(m_showFileExtensions, u"app_show_file_extensions");
}

void ShellSettings::setShowFileExtensions(bool flag)
{
    ShellSetCachedFlag(m_showFileExtensions, flag, u"app_show_file_extensions");
    rebuild();
}

bool ShellSettings::getShowHiddenFiles()
{
    return ShellCachedAboveZero(m_showHiddenFiles, u"app_show_hidden_files");
}

void ShellSettings::setShowHiddenFiles(bool flag)
{
    ShellSetCachedFlag(m_showHiddenFiles, flag, u"app_show_hidden_files");
    rebuild();
}

bool ShellSettings::getShowRecentFiles()
{
    return ShellCachedAboveZero(m_showRecentFiles, u"app_show_recent_files");
}

void ShellSettings::setShowRecentFiles(bool flag)
{
    ShellSetCachedFlag(m_showRecentFiles, flag, u"app_show_recent_files");
    rebuild();
}

bool ShellSettings::getShowSizes()
{
    return ShellCachedAboveZero(m_showSizes, u"app_show_sizes");
}

void ShellSettings::setShowSizes(bool flag)
{
    ShellSetCachedFlag(m_showSizes, flag, u"app_show_sizes");
    rebuild();
}

void ShellSettings::setShowFoldersFirst(bool flag)
{
    // Stored inverted, because the key asks for alphabetical order: true writes 0 and false writes
    // 1. getShowFoldersFirst() does not read it.
    ShellSetInteger(flag ? 0 : 1, u"app_show_folders_in_alphabetical_order");
    rebuild();
}

int32_t ShellSettings::getSortType()
{
    // Here 0 is the "not read" marker, and it cannot stay after a read: a stored 0 becomes 2. A
    // value outside 32 bits also becomes 2, as the cast below would change it. A stored 3 stays 3.
    if (m_sortType == 0) {
        const int64_t value = ShellInteger(u"app_sort_files_type");
        m_sortType = value == 0 || value < INT32_MIN || value > INT32_MAX ? 2 : value;
    }
    return int32_t(m_sortType);
}

void ShellSettings::setSortType(int32_t type)
{
    // For type 0 the field takes 2 while the file keeps 0. Both read back the same, since
    // getSortType() turns a stored 0 into 2.
    m_sortType = type == 0 ? 2 : type;
    ShellSetInteger(type, u"app_sort_files_type");
    rebuild();
}

int32_t ShellSettings::getMaxRecentFiles()
{
    const int64_t value = ShellInteger(u"app_max_recent_files");
    // A stored 0 or less would set no limit: the default stands instead.
    if (value <= 0)
        m_maxRecentFiles = kDefaultMaxRecentFiles;
    else
        m_maxRecentFiles = value > kMaxRecentFilesCap ? kMaxRecentFilesCap : int32_t(value);
    return m_maxRecentFiles;
}

void ShellSettings::setMaxRecentFiles(int32_t n)
{
    // The field only mirrors the last value: the next get replaces it from the file, so a set of
    // -3 reads back as kDefaultMaxRecentFiles.
    m_maxRecentFiles = n < 0 ? 0 : n;
    ShellSetInteger(n, u"app_max_recent_files");
    rebuild();
}

bool ShellSettings::getDocumentSpellCheckEnabled()
{
    return ShellInteger(u"app_document_spell_check_enabled") > 0;
}

void ShellSettings::setDocumentSpellCheckEnabled(bool flag)
{
    ShellSetInteger(flag ? 1 : 0, u"app_document_spell_check_enabled");
    rebuild();
}

bool ShellSettings::getDocumentWordCountEnabled()
{
    return ShellCachedAboveZero(m_wordCount, u"app_document_word_count_enabled");
}

void ShellSettings::setDocumentWordCountEnabled(bool flag)
{
    ShellSetCachedFlag(m_wordCount, flag, u"app_document_word_count_enabled");
    rebuild();
}

bool ShellSettings::getFullScreenOnLoad()
{
    return ShellInteger(u"app_supress_full_screen_on_load") == 0;
}

void ShellSettings::setFullScreenOnLoad(bool flag)
{
    ShellSetInteger(flag ? 0 : 1, u"app_supress_full_screen_on_load");
    rebuild();
}

bool ShellSettings::getDocumentWrapToScreenWidth()
{
    // The idiom counts only for a stored 0: a phone then gets 1 and a pad 0, while a stored 2
    // gives 1 and a stored 1 gives 0 on both. Once kept, the answer ignores a later
    // setPhoneIdiom() until forget().
    if (m_wrap < 0) {
        const int64_t value = ShellInteger(u"app_document_wrap_to_screen_width");
        m_wrap = (value == 2 || (value == 0 && m_phone)) ? 1 : 0;
    }
    return m_wrap == 1;
}

void ShellSettings::setDocumentWrapToScreenWidth(bool flag)
{
    m_wrap = flag ? 1 : 0;
    // Off is written as 1, not 0: a 0 means "no choice made" and would turn wrapping on again for
    // a phone.
    ShellSetInteger(flag ? 2 : 1, u"app_document_wrap_to_screen_width");
}

int32_t ShellSettings::getNewDocumentFormat()
{
    // An empty optional never equals 4, so an absent key gives 9, as does a stored value other
    // than 4.
    return ShellStored(u"newDocumentFormat") == 4 ? 4 : 9;
}

void ShellSettings::setNewDocumentFormat(int32_t type)
{
    ShellSetInteger(type, u"newDocumentFormat");
}

int32_t ShellSettings::getNewSpreadsheetFormat()
{
    // By presence: an absent key is not a stored 0.
    return ShellStored(u"newSpreadsheetFormat") == 0 ? 0 : 11;
}

void ShellSettings::setNewSpreadsheetFormat(int32_t type)
{
    ShellSetInteger(type, u"newSpreadsheetFormat");
}

int32_t ShellSettings::getNewPresentationFormat()
{
    return ShellStored(u"newPresentationFormat") == 6 ? 6 : 10;
}

void ShellSettings::setNewPresentationFormat(int32_t type)
{
    ShellSetInteger(type, u"newPresentationFormat");
}

int32_t ShellSettings::getDefaultPaperSize()
{
    const int64_t value = ShellInteger(u"newDocumentPaperSize");
    return value < 0 || value > INT32_MAX ? 0 : int32_t(value);
}

void ShellSettings::setDefaultPaperSize(int32_t index)
{
    ShellSetInteger(index, u"newDocumentPaperSize");
}

void ShellSettings::forget()
{
    // A default-built object carries all the "not read" markers. The callbacks and the idiom do
    // not come from the file, so they are moved across before the assignment overwrites this
    // object. A new field that is not read from the file must be carried over here too.
    ShellSettings fresh;
    fresh.onRebuild = std::move(onRebuild);
    fresh.onIdleTimerDisabled = std::move(onIdleTimerDisabled);
    fresh.m_phone = m_phone;
    *this = std::move(fresh);
}

} // namespace kelmo
