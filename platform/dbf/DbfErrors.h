// Errors raised by the table engine; all derive from sysutils::Exception so that the handlers
// log and show their Message().
#pragma once

#include "platform/sysutils/SysUtils.h"

namespace dbf {

// A table operation that cannot be done: a file that cannot be opened, read or written,
// a malformed table file, a call in the wrong state, an unknown field or index.
class EDbfError : public sysutils::Exception {
  public:
    using sysutils::Exception::Exception;
};

// A filter text that does not parse or names a field the table does not have.
class EFilterError : public EDbfError {
  public:
    using EDbfError::EDbfError;
};

// An index expression that does not parse or does not fit the table, or a broken index file.
class EIndexError : public EDbfError {
  public:
    using EDbfError::EDbfError;
};

}  // namespace dbf
