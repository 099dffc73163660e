#pragma once

// The crash reporter's record of the local file that is open: the file
// browser names it when a row is chosen, an editor's close empties it, and
// a crash writes it into the crash record. Main thread only.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class ExceptionHandler {
public:
    // The one handler, made on the first call and never released.
    static ExceptionHandler& instance();

    // A local file (no storage service) with a path becomes the record;
    // a path with a service, or no path, changes nothing. An empty path
    // empties the record.
    void setDocument(const String* path, const Object* service);
    // The recorded path; empty when no file is open.
    const String& filepath() const { return *m_filepath; }

private:
    ExceptionHandler() : m_filepath(String::Create(u"")) { }
    Ref<String> m_filepath;
};

} // namespace kelmo
