#pragma once

// Shared by the tests that build small packages: a ZIP archive of named
// entries, each (name, bytes) pair deflated, in the order given.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace kelmo::testzip {

// Entries is any range of pairs or two-member structs: a name (text) and
// the entry's bytes (a string or a byte vector).
template <typename Entries> Ref<Data> ZipOf(const Entries& entries)
{
    Ref<MutableArray> files = MutableArray::Create();
    for (const auto& [name, bytes] : entries) {
        Ref<String> path = String::CreateFromUTF8Lossy(std::string_view(name));
        std::span<const uint8_t> content(reinterpret_cast<const uint8_t*>(std::data(bytes)), std::size(bytes));
        files->Add(RefPtr<Object>(ZipHelper::CreateZippedFile(path.get(), content, true)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(4096);
    EXPECT_TRUE(ZipHelper::WriteZipFileToStream(stream.get(), files.get()));
    return stream->TakeData().releaseNonNull();
}

} // namespace kelmo::testzip
