// A read-only shared mapping of the first bytes of an open file, so that records are read where
// they lie. A file that shrinks under the mapping does not stop the program: a page the file no
// longer has reads as zeros (the SIGBUS its access may raise is caught and the page replaced),
// and Shrunk() says that this happened.
#pragma once

#include <cstddef>

namespace dbf {

class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile() { Unmap(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps bytes [0, size) of fd; false (and nothing mapped) when the system refuses, or when
    // SIGBUS cannot be answered here (a sanitizer may keep it for itself).
    bool Map(int fd, size_t size);
    void Unmap();
    const char* Data() const { return data_; }
    bool Shrunk() const;

  private:
    char* data_ = nullptr;
    size_t size_ = 0;
    int slot_ = -1;
};

}  // namespace dbf
