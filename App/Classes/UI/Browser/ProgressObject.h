#pragma once

// One transfer into the folder a browser shows: its path, its total size
// and the bytes moved so far. Sizes are 64-bit, so files of 4 GiB and more
// count right.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class ProgressObject final : public Object {
public:
    // A record for the path, all counts 0.
    static Ref<ProgressObject> initWithFilename(const String& path)
    {
        return adoptRef(new ProgressObject(path.Copy()));
    }

    uint64_t transferSize() const { return m_transferSize; }
    void setTransferSize(uint64_t size) { m_transferSize = size; }
    uint64_t transferProgress() const { return m_transferProgress; }
    void setTransferProgress(uint64_t progress) { m_transferProgress = progress; }
    double lastProgressValue() const { return m_lastProgressValue; }
    void setLastProgressValue(double value) { m_lastProgressValue = value; }
    const String& filename() const { return *m_filename; }
    void setFilename(const String& path) { m_filename = path.Copy(); }

private:
    explicit ProgressObject(Ref<String> filename) : m_filename(std::move(filename)) { }
    uint64_t m_transferSize = 0;
    uint64_t m_transferProgress = 0;
    double m_lastProgressValue = 0;
    Ref<String> m_filename;
};

} // namespace kelmo
