/*
 * Replaces a notes master's theme font name only when its text differs, keeping the held string
 * otherwise.
 */
#include "Engine/Presentation/NotesSlide.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

void NotesMasterSlide::SetName(RefPtr<String>& field, const String* name)
{
    if (MobileHelper::MatchString(field.get(), name))
        return;
    field = const_cast<String*>(name);
}

} // namespace kelmo
