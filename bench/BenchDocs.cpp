/*
 * Builds a JSON text shaped like a game save, with the same content on each run. One generator
 * with a fixed seed is passed through every module, so each value depends on the draws made before
 * it, and reordering or adding a draw changes the rest of the text. Modules join a root object
 * until its serialised form is long enough.
 */
#include "BenchDocs.h"

#include <cstdint>

#include "Tovalen/Plugin/Json/Json.h"

namespace Tovalen::Bench {

using namespace Tovalen::Plugin::Json;

namespace {

// Small LCG so the document is the same on every machine.
struct Lcg {
    uint64_t s = 0x9E3779B97F4A7C15ULL;
    uint32_t Next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the top 31 bits, because the low bits of such a generator repeat after
        // short periods.
        return static_cast<uint32_t>(s >> 33);
    }
    // Both ends are included: Range(1, 12) takes Next() % 12, which is 0 to 11, and adds 1. hi
    // must not be below lo.
    int32_t Range(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
};

JObjectPtr Module(Lcg& rng, int index) {
    auto m = JObject::New();
    m->Set("Level", rng.Range(1, 2000));
    m->Set("UnlockedLevel", rng.Range(1, 2000));
    m->Set("LastSaveTime", int64_t{1766448000} + rng.Range(0, 1000000));
    m->Set("Progress", rng.Range(0, 100000) / 1000.0);
    m->Set("Name", "Module_" + std::to_string(index) + " \"quoted\" tab\there caf\xC3\xA9");
    auto tubes = JArray::New();
    for (int t = 0; t < 14; ++t) {
        auto tube = JArray::New();
        int n = rng.Range(0, 4);
        for (int k = 0; k < n; ++k) tube->Add(rng.Range(1, 12));
        tubes->Add(tube);
    }
    m->Set("Tubes", tubes);
    auto actions = JArray::New();
    for (int a = 0; a < 12; ++a) {
        auto act = JObject::New();
        act->Set("From", rng.Range(0, 13));
        act->Set("To", rng.Range(0, 13));
        act->Set("Count", rng.Range(1, 4));
        actions->Add(act);
    }
    m->Set("Actions", actions);
    auto flags = JObject::New();
    for (int f = 0; f < 8; ++f) flags->Set("Flag" + std::to_string(f), (rng.Next() & 1) != 0);
    m->Set("Flags", flags);
    auto nested = JObject::New();
    nested->Set("Inner", JObject::New());
    nested->At("Inner")->Set("Ratio", rng.Range(0, 1000) / 7.0);
    nested->At("Inner")->Set("Path", "C:\\save\\slot/" + std::to_string(index));
    m->Set("Nested", nested);
    return m;
}

}  // namespace

std::string SaveLikeDocumentText(std::size_t bytes) {
    Lcg rng;
    auto root = JObject::New();
    std::string text;
    for (int i = 0;; ++i) {
        root->Set("Mod" + std::to_string(i), Module(rng, i));
        text = root->ToString();
        // The size is checked after a whole module, so the text may overshoot, and asking for 0
        // bytes still gives one module.
        if (text.size() >= bytes) return text;
    }
}

}  // namespace Tovalen::Bench
