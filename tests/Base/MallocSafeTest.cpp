/*
 * Checks two helpers at their edges: an allocator that throws instead of answering null, and a
 * file size query that answers 0 for the paths it cannot use.
 */
#include "Engine/Base/Streams/GetFileSize.h"
#include "Engine/Base/Helpers/malloc_safe.h"

#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace kelmo;

TEST(MallocSafe, AnswersBlocksAndRaisesOutOfMemory)
{
    MallocPtr<uint8_t[]> block(static_cast<uint8_t*>(malloc_safe(64)));
    ASSERT_TRUE(block);
    block[63] = 1;
    // Size 0 must also give a non-null block, which plain malloc does not promise.
    MallocPtr<void> empty(malloc_safe(0));
    EXPECT_TRUE(empty);
    // Both sizes lie above PTRDIFF_MAX, so the request cannot be met.
    for (size_t size : { SIZE_MAX, size_t(PTRDIFF_MAX) + 1 }) {
        try {
            malloc_safe(size);
            ADD_FAILURE() << "no exception for " << size;
        } catch (const EngineException& e) {
            EXPECT_EQ(e.Name(), "Out of memory");
            EXPECT_EQ(e.Reason(), "Out of memory");
        }
    }
}

TEST(GetFileSize, ReadsSizeAndAnswersZeroOnFailure)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("kelmo-filesize-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "f\xC3\xA9.bin";
    {
        // The inner scope closes the stream, so all 1234 bytes are written out before the size is
        // read.
        std::ofstream out(file, std::ios::binary);
        out << std::string(1234, 'z');
    }
    std::u16string path = String::CreateFromUTF8(file.string())->Str();
    EXPECT_EQ(GetFileSize(String::Create(path).get()), 1234u);
    EXPECT_EQ(GetFileSize(String::Create(path + u"-missing").get()), 0u);
    EXPECT_EQ(GetFileSize(nullptr), 0u);
    EXPECT_EQ(GetFileSize(String::Create(u"").get()), 0u);
    // A zero unit must not cut the path down to the existing file.
    EXPECT_EQ(GetFileSize(String::Create(path + std::u16string(1, u'\0') + u"x").get()), 0u);
    // A lone surrogate has no file name of its own.
    EXPECT_EQ(GetFileSize(String::Create(path + u"\xD800").get()), 0u);
    fs::remove_all(dir);
}
