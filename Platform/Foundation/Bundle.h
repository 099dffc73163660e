#pragma once

// Localisation tables and the application's information entries. The tables are text files in resources/<language>/
// ("KEY" = "text"; lines, /* comments */), compiled into the program at build
// time so no file is read at run time. A key a table lacks is its own text.

#include "Object.h"
#include "String.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelmo::Bundle {

// New string: the text of key in table (e.g. u"Quv_Localizable") for the
// current language, or the key itself when absent.
Ref<String> LocalizedString(std::u16string_view key, std::u16string_view table);

// The language whose tables are used ("en" by default; falls back to "en"
// for keys a language lacks).
void SetLanguage(const std::string& language);
std::string Language();

// The application's information entry of key, or null: "KelmoGroupContainer"
// names the app group whose shared store the paired watch reads.
RefPtr<String> InfoString(std::u16string_view key);

// Parses one table's text into key/text pairs; malformed lines (and lines
// that are not UTF-8) are skipped.
// Exposed for tests of the table format.
bool ParseStringsTable(
    std::string_view text, void (*sink)(void* context, std::u16string key, std::u16string value), void* context);

// The bytes of the resource file "name.type" compiled into the program (in
// any folder of resources/, e.g. "VertexShader", "vsh"); nullopt when there
// is none. The bytes live as long as the program.
std::optional<std::string_view> Resource(std::string_view name, std::string_view type);

} // namespace kelmo::Bundle
