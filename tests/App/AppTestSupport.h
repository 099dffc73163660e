#pragma once

// Helpers shared by the app toolkit's tests.

#include "Platform/Foundation/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo::apptest {

// A model string from a literal.
inline Ref<String> S(std::u16string_view text)
{
    return String::Create(text);
}

// What the call printed to standard output (assertion reports go there).
inline std::string PrintedBy(const std::function<void()>& call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

// The conditions of the assertion reports in printed text, in order.
inline std::vector<std::string> ReportedConditions(const std::string& printed)
{
    std::vector<std::string> conditions;
    const std::string marker = "Assert failed in ";
    for (size_t at = printed.find(marker); at != std::string::npos; at = printed.find(marker, at + 1)) {
        size_t open = printed.find(", '", at);
        size_t close = open == std::string::npos ? open : printed.find("', ", open + 3);
        if (close == std::string::npos)
            break;
        conditions.push_back(printed.substr(open + 3, close - open - 3));
    }
    return conditions;
}

} // namespace kelmo::apptest
