// The document types of the cash documents the device makes, as the print texts tell them apart.
#pragma once

namespace tisk {

inline constexpr int kUniverzalniPrijemObalu = 997;
inline constexpr int kVydajovaPlatba = 998;
inline constexpr int kPrijemZaJinyDoklad = 999;

}  // namespace tisk
