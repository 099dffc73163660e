/*
 * Keeps one process-wide pointer to the innermost listening scope; each scope remembers the one it
 * replaced and puts it back, so scopes must end in reverse order.
 */
#include "Platform/Graphics/DrawingNotices.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace kelmo::DrawingNotices {

namespace {

// Pictures may be drawn on a background queue while a printer listens.
std::atomic<Scope*>& Current()
{
    static std::atomic<Scope*> s_current { nullptr };
    return s_current;
}

std::mutex& Telling()
{
    static std::mutex s_telling;
    return s_telling;
}

} // namespace

Scope::Scope(Listener listener) : m_listener(std::move(listener)), m_outer(Current().load())
{
    std::lock_guard<std::mutex> lock(Telling());
    Current().store(this);
}

Scope::~Scope()
{
    std::lock_guard<std::mutex> lock(Telling());
    Current().store(m_outer);
}

void Note(const std::string& what)
{
    // Held while the listener runs, so its scope cannot end midway; a listener must not call Note.
    std::lock_guard<std::mutex> lock(Telling());
    if (Scope* scope = Current().load())
        scope->Tell(what);
}

} // namespace kelmo::DrawingNotices
