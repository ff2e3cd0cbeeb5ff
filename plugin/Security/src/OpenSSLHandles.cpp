/*
 * Holds the fetched algorithm objects in function-local statics, which C++ initializes once even
 * when threads race. Callers borrow the pointers and must not free them. A failed fetch stays null
 * and is not tried again.
 */
#include "OpenSSLHandles.h"

namespace Tovalen::Plugin::Security::detail {

const EVP_CIPHER* AesCbc(std::size_t keyBytes) {
    static const CipherPtr aes128(EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr));
    static const CipherPtr aes192(EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr));
    static const CipherPtr aes256(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
    switch (keyBytes) {
        case 16: return aes128.get();
        case 24: return aes192.get();
        case 32: return aes256.get();
        default: return nullptr;
    }
}

const EVP_MD* Md5() {
    static const MdPtr md5(EVP_MD_fetch(nullptr, "MD5", nullptr));
    return md5.get();
}

}  // namespace Tovalen::Plugin::Security::detail
