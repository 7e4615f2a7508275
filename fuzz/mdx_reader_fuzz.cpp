// Index file reader on arbitrary bytes: every input gives tags or a reported error.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/dbf/mdx/MdxImage.h"
#include "platform/sysutils/SysUtils.h"

// Both readers (with the keys, and the tag definitions alone) accept and refuse the same files;
// a file they accept gives the record order reader the same records in the same order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view image(reinterpret_cast<const char*>(data), size);
    bool withKeys = true;
    bool definitions = true;
    std::vector<dbf::mdx::TagInfo> tags;
    try {
        tags = dbf::mdx::ParseMdxImage(image, "fuzz.mdx");
    } catch (const sysutils::Exception&) {
        withKeys = false;
    }
    std::vector<dbf::mdx::TagInfo> order;
    bool ordered = true;
    try {
        order = dbf::mdx::ParseMdxRecordOrder(image, "fuzz.mdx");
    } catch (const sysutils::Exception&) {
        ordered = false;
    }
    if (withKeys) {
        if (!ordered || order.size() != tags.size()) __builtin_trap();
        for (size_t t = 0; t < tags.size(); ++t) {
            if (order[t].keys.size() != tags[t].keys.size()) __builtin_trap();
            for (size_t k = 0; k < tags[t].keys.size(); ++k)
                if (order[t].keys[k].recno != tags[t].keys[k].recno) __builtin_trap();
        }
    }
    try {
        dbf::mdx::ParseMdxTagDefinitions(image, "fuzz.mdx");
    } catch (const sysutils::Exception&) {
        definitions = false;
    }
    if (withKeys != definitions) __builtin_trap();
    return 0;
}
