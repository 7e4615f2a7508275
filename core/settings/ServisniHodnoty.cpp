/*
 * Turns the two service values into salted PBKDF2-SHA-256 strings of the form
 * scheme$iterations$salt$hash, and checks typed text against them. Uloz hashes each value with a
 * fresh salt and writes both strings to one INI section. Nacti reads them back. Odpovida passes
 * each typed text to OdpovidaHashi, which splits the stored string, derives again with that
 * string's own salt and count, and compares. Section and Scheme are shared by the writing and the
 * parsing side, so changing either makes earlier files stop matching.
 */
#include "core/settings/ServisniHodnoty.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <vector>

#include "core/settings/Base64.h"
#include "platform/ini/IniFile.h"
#include "platform/sysutils/SysUtils.h"

namespace {

constexpr const char* Section = "ZamekPoli";
constexpr const char* Scheme = "pbkdf2-sha256";
constexpr size_t SaltSize = 16;
constexpr size_t HashSize = 32;
// Bounds for the iteration count read from the file: a damaged or hostile file must not
// make a key press take minutes.
constexpr int MinIterations = 1000;
constexpr int MaxIterations = 5000000;

// Fills exactly HashSize bytes; a failure return from OpenSSL becomes an exception rather than a
// hash that was never filled.
std::string Derive(const std::string& value, const std::string& salt, int iterations) {
    std::string hash(HashSize, '\0');
    if (PKCS5_PBKDF2_HMAC(value.data(), static_cast<int>(value.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(hash.size()),
                          reinterpret_cast<unsigned char*>(hash.data())) != 1)
        throw sysutils::Exception("Servisní hodnotu nelze zpracovat.");
    return hash;
}

// Always returns at least one part: "a$b" gives {"a","b"}, "a$$b" gives three parts with an empty
// middle, and an empty text gives one empty part.
std::vector<std::string> SplitAtDollar(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '$')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

}  // namespace

std::string HashServisniHodnoty(const std::string& hodnota, int iterace) {
    if (iterace < MinIterations || iterace > MaxIterations)
        throw sysutils::Exception("Počet iterací musí být " + std::to_string(MinIterations) +
                                  " až " + std::to_string(MaxIterations) + ".");
    // A fresh salt per call, so hashing the same value twice gives two different stored strings.
    std::string salt(SaltSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltSize) != 1)
        throw sysutils::Exception("Nelze získat náhodná data.");
    return std::string(Scheme) + "$" + std::to_string(iterace) + "$" + Base64Encode(salt) + "$" +
           Base64Encode(Derive(hodnota, salt, iterace));
}

bool OdpovidaHashi(const std::string& hodnota, const std::string& ulozeno) {
    const auto parts = SplitAtDollar(ulozeno);
    // Exactly three dollars give four parts; any other count or scheme is a non-match, not an
    // exception.
    if (parts.size() != 4 || parts[0] != Scheme) return false;
    int iterations = 0;
    // These are the bounds used when hashing, so a stored count such as 999999999 is refused
    // before any derivation runs.
    if (!sysutils::TryStrToInt(parts[1], iterations) || iterations < MinIterations ||
        iterations > MaxIterations)
        return false;
    const auto salt = Base64Decode(parts[2]);
    const auto expected = Base64Decode(parts[3]);
    // An empty salt, or a hash of any length but 32 bytes, counts as damaged.
    if (!salt || salt->empty() || !expected || expected->size() != HashSize) return false;
    const std::string actual = Derive(hodnota, *salt, iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(actual.data(), expected->data(), HashSize) == 0;
}

TServisniHodnoty TServisniHodnoty::Nacti(const std::string& adresarProgramu) {
    TIniFile ini(adresarProgramu + ServisniHodnotySoubor);
    TServisniHodnoty hodnoty;
    hodnoty.firma_ = ini.ReadString(Section, "Firma");
    hodnoty.idRidice_ = ini.ReadString(Section, "IDRidice");
    return hodnoty;
}

void TServisniHodnoty::Uloz(const std::string& adresarProgramu, const std::string& firma,
                            const std::string& idRidice, int iterace) {
    // Both hashes are made before the file is opened, so an out-of-range iteration count throws
    // before anything is written.
    const std::string firmaHash = HashServisniHodnoty(firma, iterace);
    const std::string idRidiceHash = HashServisniHodnoty(idRidice, iterace);
    TIniFile ini(adresarProgramu + ServisniHodnotySoubor);
    ini.WriteString(Section, "Firma", firmaHash);
    ini.WriteString(Section, "IDRidice", idRidiceHash);
}

bool TServisniHodnoty::Check(const std::string& stored, const std::string& text,
                             std::optional<Answer>& last) const {
    // The cached answer is reused only for an identical text; the stored string is not part of the
    // cache key.
    if (!last || last->text != text) last = Answer{text, OdpovidaHashi(text, stored)};
    return last->matches;
}

bool TServisniHodnoty::Odpovida(const std::string& firma, const std::string& idRidice) const {
    // Without both stored strings nothing matches, and no hash is computed.
    if (!Nastaveny()) return false;
    // The && skips the driver-ID check, and its hash, while the company text does not match.
    return Check(firma_, firma, lastFirma_) && Check(idRidice_, idRidice, lastIdRidice_);
}
