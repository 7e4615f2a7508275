// The two service values that unlock the address, user and password fields of the
// connection-settings dialog: a company text and a driver-ID text. Only their salted
// PBKDF2-SHA-256 hashes are stored, in VeskodkyServis.ini in the program directory:
//   [ZamekPoli]
//   Firma=pbkdf2-sha256$<iterations>$<base64 salt>$<base64 hash>
//   IDRidice=pbkdf2-sha256$...
// tools/nastaveni writes them. Without the file, or with a damaged hash, nothing matches.
#pragma once

#include <optional>
#include <string>

inline constexpr const char* ServisniHodnotySoubor = "VeskodkyServis.ini";
inline constexpr int ServisniHodnotyIterace = 100000;

// The stored form of one value, with a fresh random salt.
std::string HashServisniHodnoty(const std::string& hodnota, int iterace = ServisniHodnotyIterace);
// Whether value is the one behind the stored form (exact, every byte counts).
bool OdpovidaHashi(const std::string& hodnota, const std::string& ulozeno);

class TServisniHodnoty {
  public:
    // Reads the hashes from the file in the program directory (adresar ends with "/").
    static TServisniHodnoty Nacti(const std::string& adresarProgramu);
    // Writes both hashes to the file there; throws sysutils::Exception on failure.
    static void Uloz(const std::string& adresarProgramu, const std::string& firma,
                     const std::string& idRidice, int iterace = ServisniHodnotyIterace);

    bool Nastaveny() const { return !firma_.empty() && !idRidice_.empty(); }
    // True only when both texts equal the service values. The last answer for each text is
    // remembered, so calling this on every key press costs one hash at most.
    bool Odpovida(const std::string& firma, const std::string& idRidice) const;

  private:
    struct Answer {
        std::string text;
        bool matches = false;
    };
    bool Check(const std::string& stored, const std::string& text,
               std::optional<Answer>& last) const;

    std::string firma_;
    std::string idRidice_;
    mutable std::optional<Answer> lastFirma_;
    mutable std::optional<Answer> lastIdRidice_;
};
