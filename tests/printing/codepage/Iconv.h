// Converts a UTF-8 text into a single-byte code page with the C library's iconv.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>

inline std::string IconvFromUtf8(const std::string& text, const char* codePage) {
    iconv_t cd = iconv_open(codePage, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    // iconv takes non-const input pointers, so a copy of the text is converted.
    std::string input = text;
    // Four bytes per input byte plus four is more than a single-byte target needs, so one iconv
    // call converts everything.
    std::string output(text.size() * 4 + 4, '\0');
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    // A letter the code page lacks makes the call fail, and the exception names the text.
    if (rc == static_cast<size_t>(-1)) throw std::runtime_error("iconv failed for " + text);
    // outLeft is the unused tail, so the result is cut to the bytes written.
    output.resize(output.size() - outLeft);
    return output;
}
