// Parse and compact write of a 64 KB save-like document: ours against
// nlohmann-json and RapidJSON's DOM on the same text in the same run.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "BenchDocs.h"
#include "Tovalen/Plugin/Json/Json.h"

namespace {

// The text is built on the first call and kept for the run, so the six benchmarks work on the same
// string. Each calls this before its loop, which keeps the building out of the timing.
const std::string& Doc() {
    static const std::string text = Tovalen::Bench::SaveLikeDocumentText();
    return text;
}

void Parse_Tovalen(benchmark::State& state) {
    const auto& text = Doc();
    for (auto _ : state) {
        // The tree dies at the end of each pass, so freeing it is timed along with the parse.
        auto root = Tovalen::Plugin::Json::JToken::Parse(text);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Parse_Nlohmann(benchmark::State& state) {
    const auto& text = Doc();
    for (auto _ : state) {
        auto root = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Parse_RapidJson(benchmark::State& state) {
    const auto& text = Doc();
    for (auto _ : state) {
        rapidjson::Document d;
        // This overload leaves the text untouched; in-situ parsing would overwrite the string that
        // Doc() shares.
        d.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(d.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Write_Tovalen(benchmark::State& state) {
    const auto& text = Doc();
    // Parsed ahead of the loop so that only the writing is timed.
    auto root = Tovalen::Plugin::Json::JToken::Parse(text);
    for (auto _ : state) {
        auto out = root->ToString();
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the source text, not the output, so the three writers are rated on the same byte
    // count even if their outputs differ in length.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Write_Nlohmann(benchmark::State& state) {
    const auto& text = Doc();
    auto root = nlohmann::json::parse(text);
    for (auto _ : state) {
        auto out = root.dump();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Write_RapidJson(benchmark::State& state) {
    const auto& text = Doc();
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    for (auto _ : state) {
        // Starting from an empty buffer each pass makes its growth part of the cost and stops the
        // outputs piling up.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        d.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(Parse_Tovalen);
BENCHMARK(Parse_Nlohmann);
BENCHMARK(Parse_RapidJson);
BENCHMARK(Write_Tovalen);
BENCHMARK(Write_Nlohmann);
BENCHMARK(Write_RapidJson);
