// The save path's cipher costs on a save-sized document: encrypting to the
// Base64 text form, decoding and decrypting it back, and its MD5.

#include <benchmark/benchmark.h>

#include "BenchDocs.h"
#include "Tovalen/Plugin/Security/AESKey.h"
#include "Tovalen/Plugin/Security/AESUtil.h"
#include "Tovalen/Plugin/Security/MD5Util.h"

namespace {

using namespace Tovalen::Plugin::Security;

const std::string& Document() {
    static const std::string text = Tovalen::Bench::SaveLikeDocumentText(64 * 1024);
    return text;
}

void UseShippedKey() {
    AESKey::SetAssetRoot(TOVALEN_ASSETS_DIR);
}

void BM_EncryptToBase64(benchmark::State& state) {
    UseShippedKey();
    const std::string& doc = Document();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AESUtil::DefaultEncrypt(doc));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_EncryptToBase64);

void BM_DecryptFromBase64(benchmark::State& state) {
    UseShippedKey();
    const std::string cipher = AESUtil::DefaultEncrypt(Document());
    for (auto _ : state) {
        benchmark::DoNotOptimize(AESUtil::DefaultDecrypt(cipher));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_DecryptFromBase64);

// A preference-sized value: dominated by per-call setup, not by the cipher.
void BM_EncryptSmallValue(benchmark::State& state) {
    UseShippedKey();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AESUtil::DefaultEncrypt("1234567890"));
    }
}
BENCHMARK(BM_EncryptSmallValue);

void BM_MD5(benchmark::State& state) {
    const std::string& doc = Document();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MD5Util::GetMD5(doc));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_MD5);

}  // namespace
