// Saving a configuration file downloaded from the server as Veskodky.cfg: without its
// byte-order mark, every line ended by CR LF, and only when the settings reader can take it.
#pragma once

#include <string>
#include <string_view>

// Replaces the file at path durably (written aside, synced, renamed over the old one). Throws
// sysutils::Exception, leaving the old file as it was, when the text is larger than the
// reader accepts, is no XML document, or cannot be written.
void UlozStazeneNastaveni(const std::string& path, std::string_view data);
