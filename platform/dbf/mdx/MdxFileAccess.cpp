#include "platform/dbf/mdx/MdxFileAccess.h"

#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysUtils.h"

namespace dbf::mdx {

std::string ReadIndexFile(const std::string& path) {
    std::string data;
    if (!sysutils::ReadWholeFile(path, data))
        throw sysutils::Exception("Indexový soubor " + path + " neexistuje.");
    return data;
}

void ReplaceIndexFile(const std::string& path, std::string_view data) {
    sysutils::WriteFileAtomically(path, data);
}

}  // namespace dbf::mdx
