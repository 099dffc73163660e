// Prints what the app toolkit makes of given inputs, for the checks against
// independent readers in tests/readers/app_toolkit_python.py:
//   kelmo_app_probe fonts             each installed family, a tab, its faces
//   kelmo_app_probe query < LINES     each query string's entries as
//                                     hex(key)=hex(value), sorted, comma-joined
//   kelmo_app_probe hex FILE...       each file's hexadecimal text
//   kelmo_app_probe settings ROOT KEY=0|1...   sets the booleans in the
//                                     container at ROOT
//   kelmo_app_probe resolve NAME...   each name's listed family (or "-"),
//                                     its regular face and 10 points scaled

#include "App/Classes/Animations/Jub/StringAdditions.h"
#include "App/Classes/iPhone/FontManager.h"
#include "App/Classes/Files/VeskFileManager.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Text/FontCollection.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Writes two lowercase digits a byte, high half first: "é" is C3 A9 in UTF-8 and gives "c3a9". The
// loop variable is unsigned because a negative char would index before the start of kDigits.
std::string HexOfUTF8(const String& text)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text.UTF8()) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

int Fonts()
{
    FontManager::initialize();
    for (const std::string& family : FontCollection::FamilyNames()) {
        std::cout << family;
        for (const std::string& face : FontCollection::FontNamesForFamilyName(family))
            std::cout << '\t' << face;
        std::cout << '\n';
    }
    return 0;
}

int Query()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        RefPtr<String> text = String::CreateFromUTF8(line);
        // A line that cannot be made into a String still prints one line, so the output stays in
        // step with the input line by line.
        if (!text) {
            std::cout << "!\n";
            continue;
        }
        Ref<Dictionary> entries = dictionaryFromQueryString(*text);
        std::vector<std::string> pairs;
        for (const auto& [key, value] : entries->Entries()) {
            // A value that is not a String prints as "?", which no hexadecimal text can contain.
            auto* s = DynamicCast<String>(value.get());
            pairs.push_back(HexOfUTF8(String::Create(key)) + "=" + (s ? HexOfUTF8(*s) : std::string("?")));
        }
        // Sorting makes the printed line independent of the order in which the dictionary yields
        // its entries.
        std::sort(pairs.begin(), pairs.end());
        for (size_t i = 0; i < pairs.size(); ++i)
            std::cout << (i ? "," : "") << pairs[i];
        std::cout << '\n';
    }
    return 0;
}

int Hex(int argc, char** argv)
{
    for (int i = 2; i < argc; ++i) {
        RefPtr<Data> bytes = FileManager::ReadFileData(argv[i], uint64_t(1) << 30);
        // A file that could not be read and one that gave no text both end up as "!", and the loop
        // goes on to the next file.
        RefPtr<String> text = bytes ? hexString(*bytes) : nullptr;
        std::cout << (text ? text->UTF8() : std::string("!")) << '\n';
    }
    return 0;
}

int Settings(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    VeskFileManager manager(argv[2]);
    for (int i = 3; i < argc; ++i) {
        std::string setting = argv[i];
        // Splitting at the last '=' lets a key contain one itself: "a=b=1" sets the key "a=b" to
        // true.
        size_t eq = setting.rfind('=');
        if (eq == std::string::npos)
            return 2;
        RefPtr<String> key = String::CreateFromUTF8(setting.substr(0, eq));
        // Just the exact text "1" means true; "true" or an empty value sets false. The first
        // failure ends the run, with the settings before it already handed to the manager.
        if (!key || !manager.setBoolSetting(setting.substr(eq + 1) == "1", *key)) {
            std::fprintf(stderr, "kelmo_app_probe: cannot set %s\n", setting.c_str());
            return 1;
        }
    }
    return 0;
}

int Resolve(int argc, char** argv)
{
    for (int i = 2; i < argc; ++i) {
        // The lossy conversion gives a name for any argument, so unlike Query there is no null to
        // handle here.
        Ref<String> name = String::CreateFromUTF8Lossy(argv[i]);
        int32_t index = FontManager::indexOfFontFamilyName(name.get());
        const String* family = FontManager::fontFamilyNameFromIndex(index);
        // Passed by address below and printed afterwards, so the last column is whatever the face
        // lookup leaves in it, starting from 10.
        float size = 10;
        RefPtr<String> face = FontManager::fontNameFromIndexAndStyle(index, false, false, &size);
        std::cout << (family ? family->UTF8() : std::string("-")) << '\t' << (face ? face->UTF8() : std::string("-"))
                  << '\t' << size << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // With no argument the verb is empty, matches nothing below and ends at the usage text with
    // status 2.
    std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "fonts")
        return Fonts();
    if (verb == "query")
        return Query();
    if (verb == "hex")
        return Hex(argc, argv);
    if (verb == "settings")
        return Settings(argc, argv);
    if (verb == "resolve")
        return Resolve(argc, argv);
    std::fprintf(
        stderr, "usage: kelmo_app_probe fonts | query | hex FILE... | settings ROOT KEY=0|1... | resolve NAME...\n");
    return 2;
}
