#pragma once

// A print's output written to a file, for tests that read the app's own
// page printing (kelmo convert's PDF) with poppler; or kept whole in memory
// (a slide's PNG), for tests that compare the bytes.

#include "App/Classes/Printing/PrintOutput.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace kelmo::test {

class FilePrintOutput final : public PrintOutput {
public:
    explicit FilePrintOutput(const std::filesystem::path& path) : m_out(path, std::ios::binary) { }
    bool WriteStream(std::span<const uint8_t> bytes) override
    {
        m_out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bool(m_out);
    }
    bool StreamFailed() const override { return !m_out; }
    void CommitStream() override { m_out.close(); }
    void WriteWhole(int64_t, std::span<const uint8_t> bytes) override { WriteStream(bytes); }
    void Notice(const std::string&) override { }

private:
    std::ofstream m_out;
};

// The whole output in memory; a print that streams fails.
class MemoryPrintOutput final : public PrintOutput {
public:
    bool WriteStream(std::span<const uint8_t>) override { return false; }
    bool StreamFailed() const override { return true; }
    void CommitStream() override { }
    void WriteWhole(int64_t, std::span<const uint8_t> whole) override { bytes.assign(whole.begin(), whole.end()); }
    void Notice(const std::string&) override { }
    std::vector<uint8_t> bytes;
};

} // namespace kelmo::test
