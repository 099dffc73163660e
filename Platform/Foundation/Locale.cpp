#include "Locale.h"

#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <mutex>

namespace kelmo::Locale {

namespace {

struct State {
    std::mutex lock;
    std::string name;
};

State& GetState()
{
    static State* state = new State;
    return *state;
}

std::u16string NumberSymbol(UNumberFormatSymbol symbol)
{
    const std::string locale = CurrentName();
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status);
    if (U_FAILURE(status) || !format)
        return {};
    UChar buffer[32];
    int32_t length = unum_getSymbol(format, symbol, buffer, 32, &status);
    unum_close(format);
    if (U_FAILURE(status) || length <= 0)
        return {};
    return std::u16string(buffer, static_cast<size_t>(length < 32 ? length : 32));
}

} // namespace

std::string CurrentName()
{
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.name.empty())
        return state.name;
    return uloc_getDefault();
}

void SetCurrentName(const std::string& localeName)
{
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.name = localeName;
}

std::u16string DecimalSeparator()
{
    return NumberSymbol(UNUM_DECIMAL_SEPARATOR_SYMBOL);
}

std::u16string GroupingSeparator()
{
    return NumberSymbol(UNUM_GROUPING_SEPARATOR_SYMBOL);
}

} // namespace kelmo::Locale
