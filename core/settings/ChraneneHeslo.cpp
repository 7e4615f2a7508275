/*
 * Seals and opens stored passwords with AES-256-GCM through OpenSSL's EVP calls. ChranHeslo loads
 * or creates the key, writes a random nonce at the front of the buffer, authenticates the fixed
 * Purpose text as associated data, then appends ciphertext and tag. OdkryjHeslo takes the same
 * layout apart with a key that must already exist. ScopedKey wipes the key on every exit, and each
 * failure leaves as EChraneneHeslo.
 */
#include "core/settings/ChraneneHeslo.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "core/settings/Base64.h"
#include "core/settings/KeyFile.h"

namespace {

// The sealed bytes are the nonce, then ciphertext as long as the password, then the tag.
constexpr int NonceSize = 12;
constexpr int TagSize = 16;
// Binds a sealed value to its use, so that it cannot pass for another kind of secret.
constexpr std::string_view Purpose = "Veskodky.Heslo";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Wipes the key when it leaves scope.
struct ScopedKey {
    PasswordKey key;
    ~ScopedKey() { OPENSSL_cleanse(key.data(), key.size()); }
};

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

[[noreturn]] void Fail(const std::string& text) {
    throw EChraneneHeslo(text);
}

}  // namespace

// A value shorter than the prefix fails, since substr clips it to its own length.
bool IsProtectedPassword(std::string_view stored) {
    return stored.substr(0, ProtectedPasswordPrefix.size()) == ProtectedPasswordPrefix;
}

std::string ChranHeslo(std::string_view heslo) {
    if (heslo.empty()) return {};
    ScopedKey key;
    try {
        // A sysutils::Exception from LoadKey is rethrown as EChraneneHeslo with the same message.
        key.key = LoadKey(/*createIfMissing=*/true);
    } catch (const sysutils::Exception& e) {
        Fail(e.Message());
    }
    // Example: a 5-byte password gives 12 + 5 + 16 = 33 bytes, which encode to 44 base64
    // characters.
    std::string sealed(NonceSize + heslo.size() + TagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    if (RAND_bytes(out, NonceSize) != 1) Fail("Nelze získat náhodná data pro heslo.");

    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    // The IV length must be set before the key and nonce are given, and the update with a null
    // output feeds Purpose as associated data only. GCM adds no padding, so the tag goes straight
    // after the password's length.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.key.data(), out) &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &length, Bytes(Purpose),
                                static_cast<int>(Purpose.size())) &&
              EVP_EncryptUpdate(ctx.get(), out + NonceSize, &length, Bytes(heslo),
                                static_cast<int>(heslo.size())) &&
              EVP_EncryptFinal_ex(ctx.get(), out + NonceSize + length, &length) &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize,
                                  out + NonceSize + heslo.size());
    if (!ok) {
        OPENSSL_cleanse(sealed.data(), sealed.size());
        Fail("Heslo nelze zašifrovat.");
    }
    return std::string(ProtectedPasswordPrefix) + Base64Encode(sealed);
}

std::string OdkryjHeslo(std::string_view ulozeno) {
    if (!IsProtectedPassword(ulozeno)) return std::string(ulozeno);
    const auto sealed = Base64Decode(ulozeno.substr(ProtectedPasswordPrefix.size()));
    // Fewer than 28 bytes cannot hold nonce and tag; exactly 28 leaves an empty ciphertext.
    if (!sealed || sealed->size() < static_cast<size_t>(NonceSize + TagSize))
        Fail("Uložené heslo je poškozené.");
    ScopedKey key;
    try {
        // Opening never creates a key, since a new key could not open this value.
        key.key = LoadKey(/*createIfMissing=*/false);
    } catch (const sysutils::Exception& e) {
        Fail(e.Message());
    }
    const auto* in = Bytes(*sealed);
    const int textSize = static_cast<int>(sealed->size()) - NonceSize - TagSize;
    std::string heslo(static_cast<size_t>(textSize), '\0');
    auto* out = reinterpret_cast<unsigned char*>(heslo.data());
    std::string tag = sealed->substr(sealed->size() - TagSize);

    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    unsigned char end[16];
    // Only a return of 1 from DecryptFinal means the tag matched; a wrong key, another Purpose or
    // any changed byte fails here.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.key.data(), in) &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &length, Bytes(Purpose),
                                static_cast<int>(Purpose.size())) &&
              EVP_DecryptUpdate(ctx.get(), out, &length, in + NonceSize, textSize) &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) &&
              EVP_DecryptFinal_ex(ctx.get(), end, &length) == 1;
    if (!ok) {
        OPENSSL_cleanse(heslo.data(), heslo.size());
        Fail("Uložené heslo nelze rozšifrovat (jiný klíč nebo poškozená hodnota).");
    }
    return heslo;
}
