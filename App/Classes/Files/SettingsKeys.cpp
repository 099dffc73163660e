/*
 * Holds the table of known setting keys and turns a stored setting into the text it reads as. A
 * caller finds the row with FindSettingKey and hands it to SettingReading with the full key; the
 * row's rule then picks the manager's getter and the default for an absent value. Row and key text
 * travel separately because one row can stand for many keys.
 */
#include "App/Classes/Files/SettingsKeys.h"

#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Foundation/Number.h"

#include <algorithm>
#include <cstdio>

namespace kelmo {

const std::vector<SettingKey>& SettingKeys()
{
    // Built on the first call and constant from then on, so the row pointers FindSettingKey
    // answers stay valid while the program runs.
    static const std::vector<SettingKey> s_keys = {
        { u"app_auto_save_disabled", u"b", SettingRule::Flag },
        { u"app_prevent_sleep", u"b", SettingRule::Flag },
        { u"app_sharingSecurity_enabled", u"b", SettingRule::Flag },
        { u"app_google_convert", u"b", SettingRule::Flag },
        { u"track_changes_author_name", u"s", SettingRule::String },
        { u"app_draw_paragraph_markers", u"b", SettingRule::Flag },
        { u"app_customise_format_settings", u"b", SettingRule::Flag },
        { u"app_date_separator", u"i", SettingRule::Integer },
        { u"app_decimal_separator", u"i", SettingRule::Integer },
        { u"app_list_separator", u"i", SettingRule::Integer },
        { u"app_thousand_separator", u"i", SettingRule::Integer },
        { u"app_show_file_extensions", u"i", SettingRule::OnAboveZero },
        { u"app_show_hidden_files", u"i", SettingRule::OnAboveZero },
        { u"app_show_recent_files", u"i", SettingRule::OnAboveZero },
        { u"app_show_sizes", u"i", SettingRule::OnAboveZero },
        { u"app_show_folders_in_alphabetical_order", u"i", SettingRule::NeverRead },
        { u"app_sort_files_type", u"i", SettingRule::SortType },
        { u"app_max_recent_files", u"i", SettingRule::MaxRecentFiles },
        { u"app_document_spell_check_enabled", u"i", SettingRule::OnAboveZero },
        { u"app_document_word_count_enabled", u"i", SettingRule::OnAboveZero },
        { u"app_document_wrap_to_screen_width", u"i", SettingRule::WrapToScreenWidth },
        { u"app_supress_full_screen_on_load", u"i", SettingRule::NeverRead },
        { u"newDocumentFormat", u"i", SettingRule::NewDocumentFormat },
        { u"newSpreadsheetFormat", u"i", SettingRule::NewSpreadsheetFormat },
        { u"newPresentationFormat", u"i", SettingRule::NewPresentationFormat },
        { u"newDocumentPaperSize", u"i", SettingRule::Integer },
        { u"app_version", u"s", SettingRule::String },
        { u"previous_app_version", u"s", SettingRule::String },
        { u"installed_date", u"t", SettingRule::Date },
        { u"app_close_count_for_version", u"i", SettingRule::Integer },
        { u"app_tnps_entered_for_version", u"b", SettingRule::Flag },
        { u"user_guide_copied", u"b", SettingRule::Flag },
        { u"recent_files", u"", SettingRule::Object },
        { u"layoutTrayIconSelected", u"", SettingRule::Object },
        { u"preferredOrientation", u"", SettingRule::Object },
        { u"scrollY_", u"i", SettingRule::Integer },
    };
    return s_keys;
}

const SettingKey* FindSettingKey(std::u16string_view key)
{
    for (const SettingKey& row : SettingKeys()) {
        std::u16string_view name(row.key);
        // Every row but "scrollY_" needs an exact match. That one is a prefix with a file path
        // after it, so "scrollY_/a.pdf" finds it.
        if (key == name || (name == u"scrollY_" && key.starts_with(name)))
            return &row;
    }
    return nullptr;
}

namespace {

std::string Integer(int64_t value)
{
    return std::to_string(value);
}
std::string Flag(bool value)
{
    return value ? "YES" : "NO";
}

} // namespace

std::string SettingReading(const SettingKey& row, std::u16string_view keyText, OfficeFileManager& manager, bool phone)
{
    // The caller's text is read, not row.key, which for a scroll position would be the bare
    // prefix.
    Ref<String> key = String::Create(keyText);
    switch (row.rule) {
    case SettingRule::Flag:
        return Flag(manager.getBoolSetting(*key));
    case SettingRule::Integer:
    // A NeverRead row still shows its stored integer here.
    case SettingRule::NeverRead:
        return Integer(manager.getIntegerSetting(*key));
    case SettingRule::OnAboveZero:
        return Flag(manager.getIntegerSetting(*key) > 0);
    case SettingRule::String: {
        RefPtr<String> text = manager.stringForKey(*key);
        // A stored empty string reads as empty text, which differs from "none" for an absent one.
        return text ? text->UTF8() : "none";
    }
    case SettingRule::Date:
    case SettingRule::Object: {
        RefPtr<Object> object = manager.objectForKey(*key);
        if (!object)
            return "none";
        if (auto* date = DynamicCast<Date>(object.get())) {
            char text[64];
            // Whole seconds since 1970, without a fraction.
            std::snprintf(text, sizeof text, "date %.0f", date->SecondsSince1970());
            return text;
        }
        // A double is printed with six decimals, so 1.5 reads "1.500000"; other kinds print as
        // integers.
        if (auto* number = DynamicCast<Number>(object.get()))
            return number->GetKind() == Number::Kind::Double ? std::to_string(number->DoubleValue())
                                                             : Integer(number->IntegerValue());
        // Binary data shows its length alone. An object of a type not tested here reads as "none".
        if (auto* bytes = DynamicCast<Data>(object.get()))
            return std::to_string(bytes->Length()) + " bytes";
        if (auto* text = DynamicCast<String>(object.get()))
            return text->UTF8();
        return "none";
    }
    case SettingRule::SortType: {
        int64_t value = manager.getIntegerSetting(*key);
        // An absent key reads as 0 from the getter, so absent and stored 0 both become 2; other
        // values pass unchanged.
        return Integer(value == 0 ? 2 : value);
    }
    case SettingRule::MaxRecentFiles: {
        int64_t value = manager.getIntegerSetting(*key);
        // Absent, 0 and -3 give 5; 40 stays 40; 250 is cut to 100.
        return Integer(value <= 0 ? kDefaultMaxRecentFiles : std::min<int64_t>(value, kMaxRecentFilesCap));
    }
    case SettingRule::WrapToScreenWidth: {
        int64_t value = manager.getIntegerSetting(*key);
        // 2 gives YES on any device. 0, which is also what an absent key reads as, gives YES on a
        // phone and NO elsewhere; 1 gives NO.
        return Flag(value == 2 || (value == 0 && phone));
    }
    case SettingRule::NewDocumentFormat:
    case SettingRule::NewSpreadsheetFormat:
    case SettingRule::NewPresentationFormat: {
        // By presence: a key read but never set counts as absent.
        RefPtr<Object> stored = manager.objectForKey(*key);
        auto* number = DynamicCast<Number>(stored.get());
        // -1 stands for a missing number and equals none of the stored choices below. The
        // spreadsheet rule depends on it: a stored 0 must read as 0, while an absent key must read
        // as 11, and getIntegerSetting would answer 0 for both.
        const int64_t value = number ? number->IntegerValue() : -1;
        if (row.rule == SettingRule::NewDocumentFormat)
            return Integer(value == 4 ? 4 : 9);
        if (row.rule == SettingRule::NewSpreadsheetFormat)
            return Integer(value == 0 ? 0 : 11);
        return Integer(value == 6 ? 6 : 10);
    }
    }
    // Each rule returns above; this covers a value outside the enumeration.
    return "none";
}

} // namespace kelmo
