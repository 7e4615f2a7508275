// Index file reader on arbitrary bytes: every input gives tags or a reported error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dbf/mdx/MdxImage.h"
#include "platform/dbf/mdx/MdxStamp.h"
#include "platform/sysutils/SysUtils.h"

// Both readers (with the keys, and the tag definitions alone) accept and refuse the same files,
// but for one with the engine's sound stamp, whose trees the definitions reader does not walk.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view image(reinterpret_cast<const char*>(data), size);
    bool withKeys = true;
    bool definitions = true;
    try {
        dbf::mdx::ParseMdxImage(image, "fuzz.mdx");
    } catch (const sysutils::Exception&) {
        withKeys = false;
    }
    try {
        dbf::mdx::ParseMdxTagDefinitions(image, "fuzz.mdx");
    } catch (const sysutils::Exception&) {
        definitions = false;
    }
    if (withKeys != definitions && !dbf::mdx::ReadStamp(image)) __builtin_trap();
    return 0;
}
