/*
 * Checks both kinds of login against the configured users and returns the first user that matches.
 * The digest answer is MD5, computed through OpenSSL's EVP interface, over the challenge with the
 * password and user name inserted into it.
 */
#include "tools/protocol_server/LoginCheck.h"

#include <openssl/evp.h>

#include <random>

namespace protocol_server {

namespace {

// Inserts text before the 1-based position; positions outside the text clamp to its ends.
std::string InsertAt(std::string into, const std::string& text, long position) {
    // Position 1 inserts at the front, and any position past the end appends.
    long index = position - 1;
    if (index < 0) index = 0;
    if (index > static_cast<long>(into.size())) index = static_cast<long>(into.size());
    into.insert(static_cast<size_t>(index), text);
    return into;
}

std::string Md5(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<char*>(digest), length);
}

}  // namespace

std::optional<User> CheckPlainLogin(const std::vector<User>& users, const std::string& name,
                                    const std::string& password) {
    for (const User& user : users) {
        if (user.name == name && user.password == password) return user;
    }
    return std::nullopt;
}

std::string ExpectedDigestAnswer(const std::string& challenge, const User& user) {
    // Example: take the 17-byte challenge "0123456789ABCDEF" NUL, password "pw" and name "u". The
    // password goes in at index 12, giving "0123456789ABpwCDEF" NUL, then the name at index 4,
    // giving "0123u456789ABpwCDEF" NUL.
    std::string text = InsertAt(challenge, user.password, static_cast<long>(challenge.size()) - 4);
    text = InsertAt(text, user.name, 5);
    return Md5(text);
}

std::optional<User> CheckDigestLogin(const std::vector<User>& users, const std::string& challenge,
                                     const std::string& answer) {
    for (const User& user : users) {
        if (ExpectedDigestAnswer(challenge, user) == answer) return user;
    }
    return std::nullopt;
}

std::string RandomChallenge() {
    static const char digits[] = "0123456789ABCDEF";
    std::random_device random;
    std::string challenge;
    // Each character is one of the 16 digits, picked with random_device.
    for (int i = 0; i < 16; ++i) challenge += digits[random() % 16];
    return challenge;
}

}  // namespace protocol_server
