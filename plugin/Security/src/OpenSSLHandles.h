#pragma once
// Owning handles for the OpenSSL objects this library uses, so no error path
// can leak one, and the algorithm objects fetched once per process.

#include <memory>

#include <openssl/evp.h>

namespace Tovalen::Plugin::Security::detail {

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct CipherFree {
    void operator()(EVP_CIPHER* p) const { EVP_CIPHER_free(p); }
};
struct MdFree {
    void operator()(EVP_MD* p) const { EVP_MD_free(p); }
};

using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using CipherPtr = std::unique_ptr<EVP_CIPHER, CipherFree>;
using MdPtr = std::unique_ptr<EVP_MD, MdFree>;

// AES-CBC for a key of 16, 24 or 32 bytes; nullptr for any other length
// or when the provider cannot supply it. Fetched explicitly once: the
// implicit fetch behind EVP_aes_*_cbc() repeats a provider lookup per init.
const EVP_CIPHER* AesCbc(std::size_t keyBytes);
const EVP_MD* Md5();

}  // namespace Tovalen::Plugin::Security::detail
