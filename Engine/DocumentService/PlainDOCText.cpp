#include "Engine/DocumentService/PlainDOCText.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"
#include "Platform/Foundation/Exception.h"

#include <cstdio>

#include <sys/stat.h>

namespace kelmo {

DOCPlainText::Outcome ReadPlainDOCTextWhereItLies(const std::string& path, DOCPlainText::Sink& sink)
{
    // Only a regular file is opened here (a pipe or a device would block
    // or be consumed before the ordinary open reads it), and only a
    // compound file is looked into: anything else would be read whole to
    // be identified.
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return DOCPlainText::Outcome::NotPlain;
    uint8_t head[8] = {};
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return DOCPlainText::Outcome::NotPlain;
        const size_t read = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
        if (read != sizeof head || !CompoundFileHelper::HasCompoundFileSignature(head))
            return DOCPlainText::Outcome::NotPlain;
    }
    RefPtr<OfficeFileIdentity> identity;
    try {
        identity = OfficeFileIdentifier::IdentifyFileAtPath(path, nullptr, nullptr);
    } catch (const EngineException&) {
        return DOCPlainText::Outcome::NotPlain;
    }
    CompoundFile* file = identity ? identity->GetCompoundFile() : nullptr;
    if (!file || identity->GetKind() != OfficeFileKind::DOC || identity->IsEncrypted())
        return DOCPlainText::Outcome::NotPlain;
    return DOCPlainText::Read(*file, sink);
}

} // namespace kelmo
