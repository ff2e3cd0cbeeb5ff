#pragma once
// The configuration error of the cipher: a key or IV of invalid length, or a
// key asset that is missing or unreadable. Raised by encryption only;
// decryption logs the same message and answers none.

#include <stdexcept>
#include <string>

namespace Tovalen::Plugin::Security {

class AESKeyError : public std::runtime_error {
public:
    explicit AESKeyError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Tovalen::Plugin::Security
