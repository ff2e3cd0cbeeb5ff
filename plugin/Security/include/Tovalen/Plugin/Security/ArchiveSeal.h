#pragma once
// The saved archive's text form, with an integrity check over what is
// written, and the reader for every form a save file has had.
//
//   sealed (written):  "TPS2:" <Base64 of the AES-CBC cipher text> ":" <MAC>
//   legacy (read):     <Base64 of the AES-CBC cipher text>
//   plain (read):      JSON text (begins with "{" or ends with "}")
//
// MAC: HMAC-SHA256 over everything before the last ":" (the prefix and the
// Base64 text), as 64 lower-case hex digits. Its key is derived from the
// cipher key and IV (HMAC-SHA256 keyed with the key, of "TPS2 integrity"
// followed by the IV), so a file of another key fails the check too.
// The cipher is AESUtil's, so the Base64 part alone decrypts as before.
//
// CBC without a check turns a flipped bit into one garbled block that may
// still read as a document; the MAC makes every change of a sealed file a
// failure. The legacy and plain forms carry no check: they are read as
// before and become sealed at the next save. Each form is recognised by
// characters the others cannot hold (":" is not Base64, a sealed text ends
// in a hex digit), so no single changed byte turns one form into another
// that reads.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Tovalen::Plugin::Security {

class ArchiveSeal {
public:
    ArchiveSeal() = delete;

    static constexpr std::string_view PREFIX = "TPS2:";
    static constexpr std::size_t MAC_DIGITS = 64;

    enum class Form { Sealed, Legacy, Plain };

    struct Opened {
        std::optional<std::string> text;  // the document text; none on failure
        Form form = Form::Sealed;         // the form the stored text was in
        std::string error;                // why it failed (never key or plaintext)
    };

    // Raises AESKeyError for a key or IV of invalid length (also a missing
    // key asset for the default form).
    static std::string Seal(std::string_view text, std::string_view key, std::string_view iv);
    static std::string DefaultSeal(std::string_view text);

    // Never throws. A sealed text is decrypted only after its MAC matches;
    // a legacy text that does not decrypt leaves AESUtil's log line, and the
    // caller names the file in its own. The text is not checked for JSON
    // here. The plain form needs no key.
    static Opened Open(std::string_view stored, std::string_view key, std::string_view iv);
    static Opened DefaultOpen(std::string_view stored);

    static bool LooksPlain(std::string_view stored) {
        return !stored.empty() && (stored.front() == '{' || stored.back() == '}');
    }
};

}  // namespace Tovalen::Plugin::Security
