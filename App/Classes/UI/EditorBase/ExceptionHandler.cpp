#include "App/Classes/UI/EditorBase/ExceptionHandler.h"

namespace kelmo {

ExceptionHandler& ExceptionHandler::instance()
{
    static ExceptionHandler* handler = new ExceptionHandler;
    return *handler;
}

void ExceptionHandler::setDocument(const String* path, const Object* service)
{
    if (!path || service)
        return;
    m_filepath = String::Create(path->View());
}

} // namespace kelmo
