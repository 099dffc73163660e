#pragma once

// A directory entry record together with its entry number (SID).

#include "Engine/Base/CompoundFile/CStructuredStorageDirectoryEntry.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class DirectoryEntry : public Object {
public:
    // A fresh record (an empty slot) with that entry number.
    static Ref<DirectoryEntry> Create(uint32_t sid = NOSTREAM) { return adoptRef(new DirectoryEntry(sid)); }

    // Stores the name's UTF-16 units and sets _cb to their byte count plus
    // the terminating unit. A name longer than 31 units is cut to 31 so the
    // terminator always fits.
    void SetName(const String* name);
    // A new string of the name: the units of _ab up to the first zero unit,
    // at most 32. _cb is not consulted.
    Ref<String> GetPath() const;
    std::u16string_view NameView() const;
    // The name equals the given one without regard to case.
    bool Match(const String* name) const;
    bool IsStream() const { return m_pEntry._mse == CompoundFileFormat::STGTY_STREAM; }
    void Output() const { }

    CStructuredStorageDirectoryEntry m_pEntry;
    uint32_t m_ulSid;

private:
    explicit DirectoryEntry(uint32_t sid) : m_ulSid(sid) { }
};

} // namespace kelmo
