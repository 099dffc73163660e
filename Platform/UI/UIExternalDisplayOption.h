#pragma once

// The external display's command-line option (--external-display
// auto|WxH|off), read by the programs that take it before any window opens
// (header only: the command line needs no window back end to check it).
// What each kind connects is UIX11ExternalDisplay's.

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace kelmo {

struct UIExternalDisplayOption {
    enum class Kind { kOff, kAuto, kSize };
    Kind kind = Kind::kOff;
    int width = 0, height = 0;

    static constexpr int kMaxSide = 16384;

    // "auto", "off" or "WxH" (whole numbers from 1 to 16384); none for
    // anything else.
    static std::optional<UIExternalDisplayOption> Parse(std::string_view text)
    {
        UIExternalDisplayOption option;
        if (text == "off")
            return option;
        if (text == "auto") {
            option.kind = Kind::kAuto;
            return option;
        }
        const size_t x = text.find('x');
        if (x == std::string_view::npos)
            return std::nullopt;
        const std::optional<int> w = Side(text.substr(0, x)), h = Side(text.substr(x + 1));
        if (!w || !h)
            return std::nullopt;
        option.kind = Kind::kSize;
        option.width = *w;
        option.height = *h;
        return option;
    }

private:
    static std::optional<int> Side(std::string_view text)
    {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 1 || value > kMaxSide)
            return std::nullopt;
        return value;
    }
};

} // namespace kelmo
