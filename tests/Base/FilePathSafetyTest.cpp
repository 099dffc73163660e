#include "Engine/Base/Streams/GetFileSize.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kelmo;

// A path holding a zero unit or a lone surrogate must not reach the file
// system cut short or re-encoded: it would name another file.
TEST(FilePathSafety, PathsThatCannotNameAFileFaithfullyTouchNothing)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kelmo-path-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path victim = dir / "a";
    {
        std::ofstream(victim) << "keep";
    }

    std::u16string base = std::u16string(dir.u16string()) + u"/a";
    const std::u16string hostile[] = { base + std::u16string(1, u'\0') + u"b", base + u"\xD800" };
    for (const std::u16string& text : hostile) {
        Ref<String> path = String::Create(std::u16string_view(text));
        EXPECT_TRUE(path->FileSystemPath().empty());
        EXPECT_EQ(GetFileSize(path.get()), 0u);
        EXPECT_FALSE(MobileHelper::FileExists(path.get()));
        MobileHelper::DeleteFile(path.get()); // answers "nothing there"; the file must survive
        Ref<Data> bytes = Data::Create(std::vector<uint8_t> { 'x' });
        EXPECT_FALSE(MobileHelper::WriteDataToFile(bytes.get(), path.get()));
    }
    std::ifstream in(victim);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "keep");
    EXPECT_EQ(String::Create(u"caf\u00e9/\U0001F600")->FileSystemPath(), "caf\xC3\xA9/\xF0\x9F\x98\x80");
    std::filesystem::remove_all(dir);
}
