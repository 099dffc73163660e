#include "Date.h"
#include "Null.h"

#include <chrono>

namespace kelmo {

Null* Null::Get()
{
    static Null* const s_null = new Null();
    return s_null;
}

Ref<Date> Date::Now()
{
    using namespace std::chrono;
    auto now = system_clock::now().time_since_epoch();
    return Create(duration_cast<duration<double>>(now).count());
}

} // namespace kelmo
