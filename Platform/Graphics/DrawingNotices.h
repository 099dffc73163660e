#pragma once

// What a drawing could not show (a picture past the pixel caps, damaged or
// of an unknown kind), told to whoever prints: the output is still made,
// and a printer says on stderr what is missing from it. Without a listener
// a notice goes nowhere (a screen shows its placeholder).

#include <functional>
#include <string>

namespace kelmo::DrawingNotices {

using Listener = std::function<void(const std::string& what)>;

// Listens for the scope's life; an inner scope stands in for the outer one
// until it ends. One thread draws at a time while a scope listens.
class Scope {
public:
    explicit Scope(Listener listener);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    void Tell(const std::string& what) const
    {
        if (m_listener)
            m_listener(what);
    }

private:
    Listener m_listener;
    Scope* m_outer;
};

// Tells the listening scope, if any: what is one phrase ("a PNG picture of
// 20000 x 20000 pixels is not drawn: image size above the cap").
void Note(const std::string& what);

} // namespace kelmo::DrawingNotices
