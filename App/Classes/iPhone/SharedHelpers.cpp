/*
 * Most functions here keep no state and pass the work on: folders, files and settings to the
 * default OfficeFileManager, fonts to FontManager, device facts to DeviceInfo. The state kept here
 * is the set of version answers, which the checks fill through Cached and ResetCachedSystemChecks
 * empties. Helpers in the unnamed namespaces carry the shared steps: IndexOfName for month and day
 * look-ups, FirstItemWithType for the pasteboard. List numerals and candidate names are worked out
 * here from the arguments alone.
 */
#include "App/Classes/iPhone/SharedHelpers.h"

#include "Platform/UI/UITableViewCell.h"

#include "App/BundleInfo.h"
#include "App/Classes/Animations/Jub/StringAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/FontManager.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UIViewController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace kelmo {

namespace {

// The kept answers of the system checks: filled on first use, on the main
// thread, without locks.
struct CachedSystemChecks {
    std::optional<bool> os5, os7, os8, runtime80, runtime90, os71, exactly80;
};

CachedSystemChecks& SystemChecks()
{
    static CachedSystemChecks s_checks;
    return s_checks;
}

// Parses the version only while the slot is empty, then repeats the kept answer. Each check needs
// a slot of its own: two different tests on one slot would both get the answer of whichever ran
// first.
bool Cached(std::optional<bool>& slot, bool (*answer)(SystemVersionNumbers))
{
    if (!slot)
        slot = answer(ParseSystemVersion(DeviceInfo::SystemVersion()));
    return *slot;
}

int32_t LeadingInteger(std::string_view text)
{
    // As a text's integer value reads: leading blanks, a sign, digits;
    // saturating; 0 without digits.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX) {
            // One more than INT32_MAX for a negative text, so that negating it gives INT32_MIN:
            // "-9999999999" stops at 2147483648 and returns -2147483648. Stopping at the first
            // excess also keeps the 64-bit value from overflowing on a long run of digits.
            value = INT32_MAX + int64_t(negative);
            break;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}

Ref<String> Ascii(std::string_view text)
{
    return String::CreateFromLatin1(text);
}

// Both sides of a comparison must pass through this: GetUniqueString folds the taken names and
// each candidate alike, or names differing in case would count as different.
std::u16string FoldedName(std::u16string_view name)
{
    return Unicode::FoldCase(name);
}

// Asks the name function for 1 to count, so a result is 1-based and can never be 0. A number
// without a name is skipped, and a null text matches nothing.
int64_t IndexOfName(const String* text, RefPtr<String> (*name)(int32_t), int32_t count)
{
    if (!text)
        return kNotFound;
    for (int32_t i = 1; i <= count; ++i) {
        RefPtr<String> candidate = name(i);
        if (candidate && localizedCaseInsensitiveEqualToString(*text, candidate.get()))
            return i;
    }
    return kNotFound;
}

} // namespace

SystemVersionNumbers ParseSystemVersion(const std::string& text)
{
    SystemVersionNumbers v;
    v.major = LeadingInteger(text);
    size_t dot = text.find('.');
    // A dot at either end gives no minor number. LeadingInteger stops at the next dot, so "7.1.2"
    // reads as 7 and 1, and "9." as 9 and 0.
    if (dot != std::string::npos && dot > 0 && dot + 1 < text.size())
        v.minor = LeadingInteger(std::string_view(text).substr(dot + 1));
    return v;
}

bool IsOS5OrAbove()
{
    return Cached(SystemChecks().os5, [](SystemVersionNumbers v) { return v.major > 4; });
}

bool IsOS7OrAbove()
{
    return Cached(SystemChecks().os7, [](SystemVersionNumbers v) { return v.major > 6; });
}

bool IsOS8OrAbove()
{
    return Cached(SystemChecks().os8, [](SystemVersionNumbers v) { return v.major > 7; });
}

bool IsRuntimeOS80OrAbove()
{
    // The same test as IsOS8OrAbove, but kept in a separate slot.
    return Cached(SystemChecks().runtime80, [](SystemVersionNumbers v) { return v.major > 7; });
}

bool IsRuntimeOS90OrAbove()
{
    return Cached(SystemChecks().runtime90, [](SystemVersionNumbers v) { return v.major > 8; });
}

bool IsOS71OrAbove()
{
    // The minor number counts only within major 7: 7.0 answers false, while 7.1 and 8.0 answer
    // true.
    return Cached(
        SystemChecks().os71, [](SystemVersionNumbers v) { return v.major > 7 || (v.major == 7 && v.minor > 0); });
}

bool IsOSExactly80()
{
    return Cached(SystemChecks().exactly80, [](SystemVersionNumbers v) { return v.major == 8 && v.minor == 0; });
}

bool IsiPhoneApp()
{
    // Read each time: the idiom is a plain setting, and a front end or test
    // harness that changes it must not meet an answer kept from before.
    return DeviceInfo::Idiom() == DeviceInfo::InterfaceIdiom::Phone;
}

bool IsIPadTarget()
{
    return !IsiPhoneApp();
}

bool hasFourInchDisplay()
{
    // An exact match, so a phone with a taller screen answers false as well. Nothing is kept, and
    // a changed idiom or screen height shows on the next call.
    return DeviceInfo::Idiom() == DeviceInfo::InterfaceIdiom::Phone && DeviceInfo::MainScreenHeight() == 568;
}

bool IsQuvAPI()
{
    return false;
}

void ResetCachedSystemChecks()
{
    SystemChecks() = CachedSystemChecks();
}

Ref<String> GetDocumentsFolder()
{
    return OfficeFileManager::defaultManager().GetDocumentsFolder();
}

Ref<String> GetAppsFolder()
{
    return GetDocumentsFolder();
}

Ref<String> GetTempFolder()
{
    return OfficeFileManager::defaultManager().GetTemporaryFolder();
}

Ref<String> GetDownloadFolder()
{
    // The suffix is appended to a mutable copy, not to the string the manager returned.
    Ref<MutableString> folder = GetTempFolder()->MutableCopy();
    folder->Append(std::u16string_view(u"/Download"));
    UICreateFolder(*folder);
    return folder;
}

Ref<String> GetApplicationFolder()
{
    return String::Create(u"/");
}

// Splits at slashes, drops the last component and joins the rest with single slashes. Repeated and
// trailing slashes vanish: "/a//b/" gives the components a and b, and so "/a". A lone "/a" gives
// "/", while a relative "a" gives an empty text.
Ref<String> GetFolderFromPath(const String& path)
{
    std::u16string_view p = path.View();
    bool absolute = !p.empty() && p.front() == u'/';
    std::vector<std::u16string_view> components;
    size_t start = 0;
    while (start < p.size()) {
        size_t end = p.find(u'/', start);
        if (end == std::u16string_view::npos)
            end = p.size();
        if (end > start)
            components.push_back(p.substr(start, end - start));
        start = end + 1;
    }
    if (!components.empty())
        components.pop_back();
    std::u16string joined = absolute ? u"/" : u"";
    for (size_t i = 0; i < components.size(); ++i) {
        if (i)
            joined += u'/';
        joined += components[i];
    }
    return String::Create(std::move(joined));
}

bool UICreateFolder(const String& path)
{
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    bool isDirectory = false;
    // Whatever already stands at the path settles the answer, so a create is tried only where
    // nothing exists.
    if (manager.fileExistsAtPath(path, &isDirectory))
        return isDirectory;
    return manager.createDirectoryAtPath(path);
}

RefPtr<String> CreateTemporaryFilenameWithExtension(const String& extension)
{
    for (char16_t unit : extension.View()) {
        if (unit == u'/' || unit == u'\0')
            return nullptr;
    }
    OfficeFileManager& manager = OfficeFileManager::defaultManager();
    std::u16string folder = manager.GetTemporaryFolder()->Str();
    for (int32_t counter = 1; counter <= kMaxTemporaryNames; ++counter) {
        char number[16];
        // The number is padded to four digits and grows to five from 10000. The longest text,
        // "tmp99999.", takes ten bytes with its NUL and fits the buffer. The dot is part of the
        // format, so the extension is passed without one.
        std::snprintf(number, sizeof number, "tmp%04d.", static_cast<int>(counter));
        Ref<MutableString> path = MutableString::Create(folder);
        path->AppendChar(u'/');
        path->AppendLatin1(number);
        path->Append(extension);
        bool isDirectory = false;
        // The name is free only at the moment of this test. Until the caller makes the file, a
        // second call with the same extension can return the same path.
        if (!manager.fileExistsAtPath(*path, &isDirectory) || isDirectory)
            return RefPtr<String>(path.get());
    }
    return nullptr;
}

RefPtr<Dictionary> AttributesForFilePath(const String& path)
{
    return OfficeFileManager::defaultManager().fileAttributesAtPath(path, false);
}

RefPtr<Date> UIFileLastModifiedDate(const String& path)
{
    RefPtr<Dictionary> attributes = AttributesForFilePath(path);
    return attributes ? RefPtr<Date>(DynamicCast<Date>(attributes->Find(u"FileModificationDate"))) : nullptr;
}

uint64_t UIFileSize(const String& path)
{
    RefPtr<Dictionary> attributes = AttributesForFilePath(path);
    auto* size = attributes ? DynamicCast<Number>(attributes->Find(u"FileSize")) : nullptr;
    // 0 stands for an empty file and also for missing attributes or a missing size, so it does not
    // tell whether the file exists.
    return size ? static_cast<uint64_t>(size->IntegerValue()) : 0;
}

Ref<String> SizeInBytesFromDecimal(uint64_t size)
{
    struct Step {
        uint64_t below;
        uint64_t divisor;
        int places;
        const char16_t* unit;
    };
    // Rows must stay in rising order of their limit, as the first row whose limit lies above the
    // size is taken. Each unit has two rows, one decimal place below 100 units and none from
    // there; bytes need just one.
    static const Step kSteps[] = {
        { 1024, 1, 0, u"bytes" },
        { 102400, 1024, 1, u"KB" },
        { 1048576, 1024, 0, u"KB" },
        { 104857600, 1048576, 1, u"MB" },
        { 1073741824, 1048576, 0, u"MB" },
        { 107374182400, 1073741824, 1, u"GB" },
        { UINT64_MAX, 1073741824, 0, u"GB" },
    };
    // The last row is the starting choice because UINT64_MAX is not below its own limit and would
    // match no row.
    const Step* step = &kSteps[6];
    for (const Step& s : kSteps) {
        if (size < s.below) {
            step = &s;
            break;
        }
    }
    // Exact decimal division, rounded half away from zero.
    unsigned __int128 scale = step->places ? 10 : 1;
    // Adding half the divisor before dividing does the rounding; both sides are doubled to keep
    // that half whole. For 1536 bytes: (1536 * 10 * 2 + 1024) / 2048 = 15, which splits into 1 and
    // 5, "1.5 KB". The 128-bit type is needed because doubling a size of 2^63 or more would
    // overflow 64 bits.
    unsigned __int128 rounded
        = (static_cast<unsigned __int128>(size) * scale * 2 + step->divisor) / (2 * step->divisor);
    uint64_t whole = static_cast<uint64_t>(rounded / scale);
    uint64_t fraction = static_cast<uint64_t>(rounded % scale);
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    Ref<MutableString> text = MutableString::Create();
    text->AppendLatin1(std::string_view(digits, end - digits));
    // A zero decimal is left out with its separator, so 1024 reads "1 KB". 102399 bytes round to
    // 1000 tenths and read "100 KB".
    if (fraction) {
        text->Append(Locale::DecimalSeparator());
        text->AppendChar(static_cast<char16_t>(u'0' + fraction));
    }
    text->AppendChar(u' ');
    text->Append(*Bundle::LocalizedString(step->unit, u"Quv_Localizable"));
    return text;
}

bool nameIsValid(const String& name)
{
    // Looks at characters only: an empty name holds none of these and passes.
    return name.View().find_first_of(u"\\/:<>|\"*?") == std::u16string_view::npos;
}

// Each candidate is built on the one before, so "Doc" is followed by "_1_Doc" and then
// "_2__1_Doc". The prefix rule must stay the same as in GetUniqueString. A count of 0 or less
// gives an empty list.
std::vector<Ref<String>> UniqueStringCandidates(const String& name, int32_t count)
{
    std::vector<Ref<String>> candidates;
    Ref<String> candidate = name.Copy();
    for (int32_t counter = 0; counter < count; ++counter) {
        candidates.push_back(candidate);
        Ref<MutableString> next = MutableString::Create();
        next->AppendChar(u'_');
        next->AppendLatin1(std::to_string(counter + 1));
        next->AppendChar(u'_');
        next->Append(*candidate);
        candidate = std::move(next);
    }
    return candidates;
}

RefPtr<String> GetUniqueString(const Array* names, const String& name)
{
    // The names folded once, so each candidate costs one look-up.
    std::unordered_set<std::u16string> taken;
    // A null array leaves the set empty, so the name itself is returned. Elements that are not
    // strings are ignored.
    if (names) {
        for (const RefPtr<Object>& element : names->Elements()) {
            if (auto* text = DynamicCast<String>(element.get()))
                taken.insert(FoldedName(text->View()));
        }
    }
    std::u16string candidate = name.Str();
    for (int32_t counter = 1; counter <= kMaxUniqueNameAttempts; ++counter) {
        // Folding serves the look-up alone; the result keeps the caller's letter case. With "doc"
        // and "_1_DOC" taken, "Doc" fails, "_1_Doc" fails and "_2__1_Doc" is returned.
        if (!taken.count(FoldedName(candidate)))
            return RefPtr<String>(String::Create(std::move(candidate)));
        std::u16string next = u"_";
        for (char c : std::to_string(counter))
            next += static_cast<char16_t>(c);
        next += u'_';
        candidate = next + candidate;
    }
    return nullptr;
}

Ref<String> alphaNumeralFromNumber(int64_t n)
{
    if (n < 1)
        return Ascii("0.");
    // Bijective base 26: a-z, then aa-zz, then aaa...
    std::string letters;
    // There is no zero digit, so 1 is taken off before each remainder and division. For 28: 27 %
    // 26 = 1 gives b, then 27 / 26 = 1 gives a in front of it, "ab.".
    for (uint64_t v = static_cast<uint64_t>(n); v > 0; v = (v - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('a' + (v - 1) % 26));
    return Ascii(letters + ".");
}

Ref<String> romanNumeralFromNumber(int64_t n)
{
    if (n < 1)
        return Ascii("0");
    if (n > 3999)
        return Ascii("(" + std::to_string(n) + ")");
    // One table per decimal digit, with an empty text for 0. The limit of 3999 keeps the thousands
    // index within its four entries. 1994 takes m, cm, xc and iv, giving "(mcmxciv)".
    static const char* const kThousands[] = { "", "m", "mm", "mmm" };
    static const char* const kHundreds[] = { "", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm" };
    static const char* const kTens[] = { "", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc" };
    static const char* const kUnits[] = { "", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix" };
    std::string text = "(";
    text += kThousands[n / 1000];
    text += kHundreds[n / 100 % 10];
    text += kTens[n / 10 % 10];
    text += kUnits[n % 10];
    return Ascii(text + ")");
}

bool StringIsMonthName(const String* text)
{
    return IndexOfMonthName(text) != kNotFound;
}

bool StringIsShortMonthName(const String* text)
{
    return IndexOfShortMonthName(text) != kNotFound;
}

bool StringIsDayName(const String* text)
{
    return IndexOfDayName(text) != kNotFound;
}

bool StringIsShortDayName(const String* text)
{
    return IndexOfShortDayName(text) != kNotFound;
}

int64_t IndexOfMonthName(const String* text)
{
    return IndexOfName(text, &MobileHelper::GetMonthName, 12);
}

int64_t IndexOfShortMonthName(const String* text)
{
    return IndexOfName(text, &MobileHelper::GetShortMonthName, 12);
}

int64_t IndexOfDayName(const String* text)
{
    return IndexOfName(text, &MobileHelper::GetDayName, 7);
}

int64_t IndexOfShortDayName(const String* text)
{
    return IndexOfName(text, &MobileHelper::GetShortDayName, 7);
}

RefPtr<String> GetCurrentInputLanguage()
{
    std::string language = DeviceInfo::CurrentInputLanguage();
    if (language.empty())
        return nullptr;
    return RefPtr<String>(String::CreateFromUTF8Lossy(language));
}

bool InputLanguageIsRTL()
{
    RefPtr<String> language = GetCurrentInputLanguage();
    if (!language)
        return false;
    // The Hebrew tags must match whole, while Arabic is also accepted with a region, as in
    // "ar-EG". The "ar-" is looked for anywhere in the tag, not just at its start.
    return localizedEqualToString(*language, Ascii("he-IL").get())
        || localizedEqualToString(*language, Ascii("he").get())
        || language->View().find(u"ar-") != std::u16string_view::npos
        || localizedEqualToString(*language, Ascii("ar").get());
}

Ref<String> DeviceUsernameFromNames(const std::string& deviceName, const std::string& fullUserName)
{
    // The owner of "NAME's DEVICE" is what precedes the last possessive (a
    // straight or curly apostrophe and "s" ending a word): an apostrophe
    // inside the name ("Ann O'Neil's laptop") belongs to it.
    size_t cut = std::string::npos;
    // Both apostrophe forms are searched through the whole name and the rightmost hit wins, so
    // "Bob's Kid's Phone" gives "Bob's Kid". The curly mark is three bytes in UTF-8, which is why
    // the end of the word is found from the mark's size. Cutting at the mark's first byte never
    // splits a character.
    for (std::string_view mark : { std::string_view("'s"), std::string_view("\xE2\x80\x99s") }) {
        for (size_t at = deviceName.find(mark); at != std::string::npos; at = deviceName.find(mark, at + 1)) {
            const size_t after = at + mark.size();
            if (after == deviceName.size() || deviceName[after] == ' ')
                cut = cut == std::string::npos ? at : std::max(cut, at);
        }
    }
    std::string owner = cut == std::string::npos ? std::string() : deviceName.substr(0, cut);
    // A name that starts with the possessive, or has only spaces before it, ends up empty here and
    // falls through to the full user name.
    while (!owner.empty() && owner.back() == ' ')
        owner.pop_back();
    if (!owner.empty())
        return String::CreateFromUTF8Lossy(owner);
    return String::CreateFromUTF8Lossy(fullUserName.empty() ? deviceName : fullUserName);
}

Ref<String> GetDeviceUsername()
{
    return DeviceUsernameFromNames(DeviceInfo::DeviceName(), DeviceInfo::FullUserName());
}

Ref<String> AppName()
{
    return String::CreateFromUTF8Lossy(BundleInfo::kBundleName);
}

Ref<String> AppProductVersion(bool withBuild)
{
    return String::CreateFromUTF8Lossy(withBuild ? appVersionAndBuild() : appVersion());
}

bool AddGoogleAnalyticsEvent(std::string_view, std::string_view, std::string_view, int64_t)
{
    return true;
}

bool AddGoogleAnalyticsPageView(std::string_view)
{
    return true;
}

const Array* GetThreadSafeArray(const Array* array)
{
    // The same pointer comes back: no copy is made and no lock is taken, so the result lives no
    // longer than the array passed in.
    return array;
}

const String* FontDisplayNameFromIndex(int32_t index)
{
    return FontManager::fontFamilyNameFromIndex(index);
}

const String* iPhoneFontNameFromIndex(int32_t index)
{
    return FontManager::fontFamilyNameFromIndex(index);
}

int32_t FontIndexOfDisplayName(const String* name)
{
    return FontManager::indexOfFontFamilyName(name);
}

RefPtr<String> iPhoneFontNameFromIndexAndStyle(int32_t index, bool bold, bool italic, float* size)
{
    return FontManager::fontNameFromIndexAndStyle(index, bold, italic, size);
}

const std::vector<Ref<String>>& GetStandardFontArray()
{
    return FontManager::allFontFamilyNames();
}

bool setCustomiseFormatSettings(bool flag)
{
    // The getter below reads the same key, so the two texts must change together.
    return OfficeFileManager::defaultManager().setBoolSetting(flag, *KSTR("app_customise_format_settings"));
}

bool getCustomiseFormatSettings()
{
    return OfficeFileManager::defaultManager().getBoolSetting(*KSTR("app_customise_format_settings"));
}

void setCustomNavTitle(const String* title, UINavigationItem& navigationItem, const GraphicsColor& colour)
{
    Ref<UILabel> label = UILabel::Create({ 10, 0, UIScreen::mainScreen().bounds().width, 44 });
    label->setFont(Font::Create(nullptr, 18, FontTraitBold));
    label->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    label->setTextColor(colour);
    // A null title gives an empty label, which still replaces the item's title view.
    label->setText(title ? std::u16string(title->View()) : std::u16string());
    label->setTextAlignment(StringDrawing::Alignment::kCenter);
    label->setAdjustsFontSizeToFitWidth(true);
    navigationItem.titleView = label;
}

namespace {

// Gives a bare pointer that owns nothing; the two callers use it at once and do not keep it.
const UIPasteboard::Item* FirstItemWithType(const std::string& type)
{
    for (const UIPasteboard::Item& item : UIPasteboard::generalPasteboard().items()) {
        if (item.count(type))
            return &item;
    }
    return nullptr;
}

} // namespace

bool PasteboardContainsType(const std::string& type)
{
    return FirstItemWithType(type) != nullptr;
}

RefPtr<Data> GetPasteboardDataForType(const std::string& type)
{
    const UIPasteboard::Item* item = FirstItemWithType(type);
    // Reading the entry with at needs the type to be present, which FirstItemWithType has already
    // checked for this item.
    return item ? RefPtr<Data>(item->at(type).get()) : nullptr;
}

RefPtr<Object> GetPasteboardValueForType(const std::string& type)
{
    RefPtr<Data> data = GetPasteboardDataForType(type);
    if (!data)
        return nullptr;
    // Only these two types are decoded. Null can therefore also mean bytes that are not UTF-8;
    // PasteboardContainsType tells whether the type is there at all.
    if (type == UIPasteboard::kTypeUTF8PlainText || type == UIPasteboard::kTypePlainText) {
        // The view is bounded by the data's length, so the bytes need no closing NUL.
        const std::string_view bytes(reinterpret_cast<const char*>(data->Bytes()), data->Length());
        RefPtr<String> text = String::CreateFromUTF8(bytes);
        return text ? RefPtr<Object>(text.get()) : nullptr;
    }
    return RefPtr<Object>(data.get());
}

double GetTableCellContentViewWidth(UITableViewCell& cell)
{
    const double width = cell.frame().width - 18;
    // A NaN or infinite width, or one of 18 or less, gives 0, so callers never lay out with a
    // negative width: 320 gives 302, and 10 gives 0.
    return std::isfinite(width) && width > 0 ? width : 0;
}

} // namespace kelmo
