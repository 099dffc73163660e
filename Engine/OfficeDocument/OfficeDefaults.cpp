/*
 * Holds the one shared set of default formatting, created on demand, released or replaced through
 * static calls. A borrowed pointer to it should not be kept across a release or replacement.
 */
#include "Engine/OfficeDocument/OfficeDefaults.h"

namespace kelmo {

namespace {

// A function-local static is constructed on the first call, whichever accessor makes it.
RefPtr<OfficeDefaults>& OfficeDefaultsSingleton()
{
    static RefPtr<OfficeDefaults> s_pOfficeDefaults;
    return s_pOfficeDefaults;
}

} // namespace

OfficeDefaults::OfficeDefaults() : m_psFontName(String::Create(u"Helvetica")) { }

OfficeDefaults* OfficeDefaults::GetOfficeDefaults()
{
    RefPtr<OfficeDefaults>& defaults = OfficeDefaultsSingleton();
    if (!defaults)
        defaults = Create();
    return defaults.get();
}

void OfficeDefaults::CleanupOfficeDefaults()
{
    OfficeDefaultsSingleton() = nullptr;
}

OfficeDefaults* OfficeDefaults::get_pOfficeDefaults()
{
    return OfficeDefaultsSingleton().get();
}

void OfficeDefaults::set_pOfficeDefaults(RefPtr<OfficeDefaults> defaults)
{
    OfficeDefaultsSingleton() = std::move(defaults);
}

} // namespace kelmo
