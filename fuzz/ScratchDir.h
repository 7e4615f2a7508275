// A fresh directory for one fuzzing process (prefix-XXXXXX under base), removed with all it
// holds when the process exits.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fuzz_support {

inline std::string ScratchDir(const std::string& prefix,
                              const std::filesystem::path& base =
                                  std::filesystem::temp_directory_path()) {
    static std::vector<std::string> made;
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) ::abort();
    if (made.empty())
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& dir : made) std::filesystem::remove_all(dir, ignored);
        });
    made.push_back(pattern);
    return pattern;
}

}  // namespace fuzz_support
