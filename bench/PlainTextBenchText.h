#pragma once

// The long text the plain-text benchmarks read: the GPL-3 licence (a line
// of its own where the licence is not installed) repeated to
// KELMO_BENCH_TEXT_MB megabytes (10 by default), made once.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace kelmo::bench {

inline const std::string& PlainTextBenchText()
{
    static const std::string text = [] {
        const char* mb = std::getenv("KELMO_BENCH_TEXT_MB");
        const size_t size = size_t(mb ? std::max(1, std::atoi(mb)) : 10) * 1024 * 1024;
        std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
        std::string licence((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (licence.empty())
            licence = "A line of plain text that is long enough to wrap on a phone's screen at least once.\n";
        std::string out;
        while (out.size() < size)
            out += licence;
        return out;
    }();
    return text;
}

} // namespace kelmo::bench
