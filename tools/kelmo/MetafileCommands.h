#pragma once

// convert, dump and info for Windows and enhanced metafiles, told from
// documents by their first bytes.

#include <string>
#include <vector>

namespace kelmo::tool {

// Whether the regular file's first bytes are a metafile's.
bool IsMetafileFile(const std::string& path);
// convert FILE.wmf|FILE.emf OUT.png [--size WxH | --dpi D]
int RunMetafileConvert(const std::vector<std::string>& args);
// dump FILE.wmf|FILE.emf (records | canvas) [--size WxH]
int RunMetafileDump(const std::vector<std::string>& args);
int RunMetafileInfo(const std::string& path);

} // namespace kelmo::tool
