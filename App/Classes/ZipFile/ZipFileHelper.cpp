/*
 * Works out names and folders for unpacking, using string rules and asking the file manager what
 * exists. The manager first picks an output folder here, then passes each entry's name through the
 * safety check, and creates parent folders from the checked result. That order matters: the folder
 * builder joins components as they stand and does no checking of its own.
 */
#include "App/Classes/ZipFile/ZipFileHelper.h"

#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Platform/Foundation/Bundle.h"

#include <string>

namespace kelmo {

namespace {

std::u16string_view LastComponent(std::u16string_view path)
{
    // "/Documents/a.zip" gives "a.zip"; a path that ends in "/" gives an empty name.
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

std::u16string_view Folder(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    // Both a bare name and a file directly under the root give an empty folder; the caller adds
    // the "/" itself, so "/a.zip" leads to "/a".
    if (slash == std::u16string_view::npos)
        return {};
    return path.substr(0, slash);
}

} // namespace

bool ZipFileHelper::canDecompressDocumentWithPath(const String* path)
{
    if (!path)
        return false;
    const std::u16string_view name = LastComponent(path->View());
    // The dot is sought in the last component alone, so a file "readme" inside a folder "a.zip"
    // does not count as an archive.
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return false;
    const std::u16string_view extension = name.substr(dot + 1);
    if (extension.size() != 3)
        return false;
    // Folds ASCII letters only ('Z' is 90, 'z' is 122), so the answer does not depend on a locale.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    return lower(extension[0]) == u'z' && lower(extension[1]) == u'i' && lower(extension[2]) == u'p';
}

RefPtr<String> ZipFileHelper::outputDirectoryWithPath(const String& path, const OfficeFileManager& manager)
{
    const std::u16string_view name = LastComponent(path.View());
    // When the name has no dot, find gives npos and substr keeps the whole name.
    std::u16string stem(name.substr(0, name.find(u'.')));
    if (stem.empty())
        stem = Bundle::LocalizedString(u"Archive", u"Quv_Localizable")->View();
    const std::u16string base = std::u16string(Folder(path.View())) + u"/" + stem;
    Ref<String> candidate = String::Create(base);
    // With "/Documents/a" and "/Documents/a 2" taken, the second pass builds "/Documents/a 3" and
    // the loop test ends there. The return at the largest counter comes before ++counter could
    // overflow the int.
    for (int counter = 2; manager.fileExistsAtPath(*candidate); ++counter) {
        // The digits are ASCII, so widening each char to char16_t gives the right text.
        const std::string digits = std::to_string(counter);
        candidate = String::Create(base + u" " + std::u16string(digits.begin(), digits.end()));
        if (counter == kMaxFolderCounter)
            return manager.fileExistsAtPath(*candidate) ? nullptr : RefPtr<String>(candidate);
    }
    return candidate;
}

RefPtr<String> ZipFileHelper::safeRelativePathOfEntry(const ZippedFile& entry)
{
    const String* name = entry.GetFilePath();
    if (!name)
        return nullptr;
    std::u16string_view text = name->View();
    // Turns "docs/" into "docs" so the trailing slash is not judged as an empty last component. A
    // lone "/" is left whole for the check to judge as it stands.
    if (text.size() > 1 && text.back() == u'/')
        text.remove_suffix(1);
    Ref<String> relative = String::Create(text);
    if (!ZipHelper::IsSafeRelativePath(relative.get()))
        return nullptr;
    // Lone surrogates have no UTF-8 form, so no container path names them.
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high surrogate followed by a low one is one character, so the extra step passes over
        // both: D83D DE00 is accepted, while either half alone is refused. The length test guards
        // the look at the next unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return nullptr;
    }
    return relative;
}

bool ZipFileHelper::createDirectoryForZippedFileAtPath(
    const String& entryPath, const String& outputDirectory, const OfficeFileManager& manager)
{
    const std::u16string_view path = entryPath.View();
    std::u16string folder(outputDirectory.View());
    size_t start = 0;
    // Each slash closes one folder name. For "a/b/c.txt" under "/Documents/x" the passes handle
    // "/Documents/x/a" and then "/Documents/x/a/b"; "c.txt" has no slash after it and is left to
    // the writer. Parents come before children, so each folder is created inside one that is
    // already there.
    for (size_t slash = path.find(u'/'); slash != std::u16string_view::npos; slash = path.find(u'/', start)) {
        folder += u'/';
        folder += path.substr(start, slash - start);
        start = slash + 1;
        Ref<String> at = String::Create(folder);
        bool isFolder = false;
        if (manager.fileExistsAtPath(*at, &isFolder)) {
            // A folder left by an earlier entry is reused, but a file of the same name blocks
            // everything below it.
            if (!isFolder)
                return false;
            continue;
        }
        if (!manager.createDirectoryAtPath(*at))
            return false;
    }
    return true;
}

} // namespace kelmo
