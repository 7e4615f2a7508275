/*
 * Forms the answer to the login challenge. The password and the user name are spliced into the
 * challenge, and the result's MD5 digest is returned as 16 raw bytes.
 */
#include "exchange/session/ZakodovaniLoginu.h"

#include <openssl/evp.h>

#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysUtils.h"

void VlozText(const std::string& text, std::string& cil, long pozice) {
    if (text.empty()) return;
    // The position is 1-based and is clamped to the text's bounds, so 0 or less inserts at the
    // front and a position past the end appends.
    long index = pozice - 1;
    if (index < 0) index = 0;
    if (index > static_cast<long>(cil.size())) index = static_cast<long>(cil.size());
    cil.insert(static_cast<size_t>(index), text);
}

std::string OdpovedNaVyzvu(const std::string& vyzva, const std::string& uzivatel,
                           const std::string& heslo) {
    std::string text = vyzva;
    // The password goes before the last 5 bytes, so a 10-byte challenge takes it at index 5. The
    // user name then goes after the first 4 bytes.
    VlozText(heslo, text, static_cast<long>(text.size()) - 4);
    VlozText(uzivatel, text, 5);
    return TDataModule1::MD5Text(text);
}

std::string TDataModule1::MD5Text(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Any digest length other than 16 is treated as a failure.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1 ||
        length != 16) {
        throw sysutils::Exception("MD5 není k dispozici.");
    }
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string TDataModule1::ZakodujLogin(const std::string& vyzva) const {
    return OdpovedNaVyzvu(vyzva, Konfigurace.Pripojeni.Uzivatel, Konfigurace.Pripojeni.Heslo);
}
