// Index file reader on arbitrary bytes: every input gives tags or a reported error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dbf/mdx/MdxImage.h"
#include "platform/sysutils/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        dbf::mdx::ParseMdxImage(std::string_view(reinterpret_cast<const char*>(data), size),
                                "fuzz.mdx");
    } catch (const sysutils::Exception&) {
    }
    return 0;
}
