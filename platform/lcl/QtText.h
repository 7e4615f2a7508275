// The program's UTF-8 strings as Qt's text.
#pragma once

#include <QString>
#include <string_view>

namespace lcl {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace lcl
