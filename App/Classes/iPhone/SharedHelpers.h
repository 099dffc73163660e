#pragma once

// The free functions the app's screens share: system-version and device
// checks, folders and files of the container, size texts, unique names,
// list numerals, month and day names, the device's user name, the app's
// name, the font-index entries, the app's one own setting, the custom
// navigation title and the pasteboard queries.

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

// The major and minor numbers of a version text: the integer value of the
// whole text, and of the text after its first "." when that dot is neither
// first nor last (else 0).
struct SystemVersionNumbers {
    int32_t major = 0;
    int32_t minor = 0;
};
SystemVersionNumbers ParseSystemVersion(const std::string& text);

// Each check reads the system version (DeviceInfo::SystemVersion) on its
// first call and keeps its answer.
bool IsOS5OrAbove();
bool IsOS7OrAbove();
bool IsOS8OrAbove();
bool IsRuntimeOS80OrAbove();
bool IsRuntimeOS90OrAbove();
bool IsOS71OrAbove();
bool IsOSExactly80();
bool IsiPhoneApp();
bool IsIPadTarget();
bool hasFourInchDisplay();
bool IsQuvAPI();
// Forgets the kept answers, so the next calls read the version again.
void ResetCachedSystemChecks();

// Folders of the container (OfficeFileManager::defaultManager).
Ref<String> GetDocumentsFolder();
Ref<String> GetAppsFolder();
Ref<String> GetTempFolder();
// "Download" in the temporary folder, made when missing.
Ref<String> GetDownloadFolder();
// The container's root.
Ref<String> GetApplicationFolder();
// Every path component but the last, joined again.
Ref<String> GetFolderFromPath(const String& path);
// YES when a folder exists at the path or was made; NO for a file there, a
// path the container refuses (one that leaves it, or has a link on it), or
// a failure.
bool UICreateFolder(const String& path);
// The first "/tmp/tmp%04d.EXT" (counter from 1) at which no file exists (a
// folder of that name does not count); null for an extension holding a "/"
// or a NUL (it would name another folder, or none), or when
// kMaxTemporaryNames are taken. The file is not made.
RefPtr<String> CreateTemporaryFilenameWithExtension(const String& extension);
inline constexpr int32_t kMaxTemporaryNames = 99999;
RefPtr<Dictionary> AttributesForFilePath(const String& path);
RefPtr<Date> UIFileLastModifiedDate(const String& path);
uint64_t UIFileSize(const String& path);

// "1023 bytes", "1.5 KB", "100 KB", "1 GB": the size in the largest unit
// it reaches, rounded half away from zero to one decimal below 100 of the
// unit and to a whole number from there, in the current locale's decimal
// separator; the units are the "bytes", "KB", "MB" and "GB" texts of
// Quv_Localizable.
Ref<String> SizeInBytesFromDecimal(uint64_t size);
// NO when the name holds any of \ / : < > | " * ?
bool nameIsValid(const String& name);

// A name not in names (ignoring case): the name, else "_1_" before it, else
// "_2_" before that, and so on; null after kMaxUniqueNameAttempts, as each
// candidate is longer than the last.
RefPtr<String> GetUniqueString(const Array* names, const String& name);
inline constexpr int32_t kMaxUniqueNameAttempts = 1000;
// The candidates GetUniqueString tries, in order, the name first.
std::vector<Ref<String>> UniqueStringCandidates(const String& name, int32_t count);

// "a." to "z." for 1 to 26, then two letters ("aa." for 27, "az." for 52)
// and on, as spreadsheet columns count; "0." below 1.
Ref<String> alphaNumeralFromNumber(int64_t n);
// Lower-case roman numerals in parentheses ("(iv)", "(cxxv)", "(mmxxvi)");
// "0" below 1; above 3999, which roman numerals cannot write, the decimal
// number in parentheses.
Ref<String> romanNumeralFromNumber(int64_t n);

bool StringIsMonthName(const String* text);
bool StringIsShortMonthName(const String* text);
bool StringIsDayName(const String* text);
bool StringIsShortDayName(const String* text);
// The 1-based number of the first matching name, or kNotFound.
inline constexpr int64_t kNotFound = std::numeric_limits<int64_t>::max();
int64_t IndexOfMonthName(const String* text);
int64_t IndexOfShortMonthName(const String* text);
int64_t IndexOfDayName(const String* text);
int64_t IndexOfShortDayName(const String* text);

// Null: this platform reports no keyboard input language.
RefPtr<String> GetCurrentInputLanguage();
bool InputLanguageIsRTL();
// The owner's name of a device named "NAME's DEVICE" (up to its last
// possessive); otherwise the user's full name (the device's name when
// there is none).
Ref<String> GetDeviceUsername();
// The rule above over given names.
Ref<String> DeviceUsernameFromNames(const std::string& deviceName, const std::string& fullUserName);
Ref<String> AppName();
// The app's version text; with withBuild, followed by the build number
// ("1.2 (1.2.3)").
Ref<String> AppProductVersion(bool withBuild);
// Usage-reporting hooks: this edition reports nothing; both answer YES.
bool AddGoogleAnalyticsEvent(
    std::string_view group, std::string_view action, std::string_view label = {}, int64_t value = 0);
bool AddGoogleAnalyticsPageView(std::string_view page);
const Array* GetThreadSafeArray(const Array* array);

// Font-index entries (FontManager).
const String* FontDisplayNameFromIndex(int32_t index);
const String* iPhoneFontNameFromIndex(int32_t index);
int32_t FontIndexOfDisplayName(const String* name);
RefPtr<String> iPhoneFontNameFromIndexAndStyle(int32_t index, bool bold, bool italic, float* size);
const std::vector<Ref<String>>& GetStandardFontArray();

class UITableViewCell;
// The usable width of a cell's content view: the cell's width less 18
// points.
double GetTableCellContentViewWidth(UITableViewCell& cell);

// The setting "app_customise_format_settings".
bool setCustomiseFormatSettings(bool flag);
bool getCustomiseFormatSettings();

class UINavigationItem;

// The item's title view becomes a label across the main screen's width
// (frame 10, 0, width, 44): the title in bold 18-point system type of the
// colour, centred on a clear background, shrinking to fit the width.
void setCustomNavTitle(const String* title, UINavigationItem& navigationItem, const GraphicsColor& colour);

// The general pasteboard, over all its items: whether any holds the type;
// the first item's bytes of the type; the first item's value of the type
// (a String for the text types, the bytes otherwise; null when no item
// holds it or its text is not UTF-8).
bool PasteboardContainsType(const std::string& type);
RefPtr<Data> GetPasteboardDataForType(const std::string& type);
RefPtr<Object> GetPasteboardValueForType(const std::string& type);

} // namespace kelmo
