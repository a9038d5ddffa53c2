// Throughput of the core's JSON layer next to nlohmann::json on documents shaped like real core
// responses: a page of Git history plus a page of search results, about 1 MiB and 32 MiB.
//
// Both libraries get the same text and do the same work: parse into a tree that keeps the key
// order (nlohmann::ordered_json on their side), then write it back compactly. The parse-only
// and write-only runs split that cost up. After the runs a summary prints how many times
// faster the core is than nlohmann for each operation and size.
//
// On a shared machine the times swing by tens of percent; run with --benchmark_repetitions=5
// (the summary takes the median of the repetitions).
//
// The parse of a 10 MiB document is also timed next to simdjson's DOM parser, the fastest
// parser around and the anchor of the reader's speed goal: within 3x of simdjson. simdjson
// checks less (no duplicate keys, no depth limit of ours) and builds no owning tree, so it
// marks what the hardware allows, not a like-for-like rival.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "json/reader.h"
#include "json/value.h"
#include "json/writer.h"
#include "ratio_reporter.h"

namespace {

namespace json = ombly::json;
using Ordered = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Deterministic document generation

// splitmix64: the same sequence on every platform and standard library, unlike the
// distributions of <random>.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint64_t below(std::uint64_t bound) { return next() % bound; }
    std::uint64_t between(std::uint64_t low, std::uint64_t high) { return low + below(high - low + 1); }
    bool chance(unsigned percent) { return below(100) < percent; }
    // A full-precision fraction in [0, 1), as a fuzzy matcher's score would be.
    double fraction() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items) {
        return items[below(N)];
    }

private:
    std::uint64_t state_;
};

constexpr std::array<std::string_view, 14> kAuthorNames = {
    "Ada Lovelace",   "Jürgen Großmann", "Zoë Ledoux",       "Åsa Nyström",  "李雷",
    "Ольга Петрова",  "Renée O'Brien",   "Łukasz Żółć",      "María Núñez",  "Đặng Văn Tuấn",
    "Grace Hopper",   "build-bot 🤖",    "Søren Kjærgaard", "Ken Thompson",
};
constexpr std::array<std::string_view, 14> kAuthorHandles = {
    "ada", "juergen", "zoe", "asa", "li.lei", "olga", "renee", "lukasz", "maria", "tuan",
    "grace", "build-bot", "soren", "ken",
};
constexpr std::array<std::string_view, 4> kDomains = {"example.com", "users.noreply.example.org",
                                                      "mail.example.net", "dev.example.io"};
constexpr std::array<std::string_view, 12> kVerbs = {"Fix",  "Add",    "Remove", "Refactor",
                                                     "Speed up", "Document", "Rename", "Handle",
                                                     "Guard", "Simplify", "Revert", "Test"};
constexpr std::array<std::string_view, 40> kWords = {
    "the",      "reader",   "writer",     "index",   "cache",     "branch",   "merge",
    "conflict", "watcher",  "workspace",  "buffer",  "cursor",    "selection", "search",
    "results",  "when",     "empty",      "path",    "on",        "Windows",  "with",
    "large",    "files",    "naïve",      "café",    "→",         "…",        "日本語",
    "✓",        "timeout",  "remote",     "fetch",   "progress",  "state",    "of",
    "in",       "UTF-8",    "diagnostics", "queue",  "🚀",
};
constexpr std::array<std::string_view, 10> kDirectories = {
    "src", "core", "git", "search", "ui", "tests", "docs", "third_party", "Ünïcode", "platform",
};
constexpr std::array<std::string_view, 10> kFiles = {
    "reader", "writer", "value", "history", "status", "matcher", "workspace", "watcher", "main",
    "résumé",
};
constexpr std::array<std::string_view, 6> kExtensions = {".cpp", ".h", ".md", ".json", ".rs", ".ts"};
constexpr std::array<std::string_view, 5> kRefs = {"refs/heads/main", "refs/remotes/origin/main",
                                                   "refs/tags/v1.4.0", "refs/heads/feature/søk",
                                                   "HEAD"};
constexpr std::array<std::string_view, 8> kCodeFragments = {
    "if (value.kind() == Kind::String) return \"text\";",
    "\tconst auto path = root / \"src\\\\main.cpp\";",
    "// naïve lookup → replaced by the index",
    "std::printf(\"%s\\n\", name.c_str());",
    "let greeting = \"こんにちは\";",
    "    return Err(\"unexpected `}`\".into());",
    "#include \"json/reader.h\"",
    "\t\tcase '\\t': out += \"\\\\t\"; break;",
};
constexpr std::array<std::int64_t, 8> kTimezoneOffsets = {-480, -420, -300, 0, 60, 120, 330, 540};

std::string hex(Random& random, std::size_t digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(digits);
    for (std::size_t i = 0; i < digits; ++i) out.push_back(kDigits[random.below(16)]);
    return out;
}

std::string sentence(Random& random, std::size_t words) {
    std::string out;
    for (std::size_t i = 0; i < words; ++i) {
        if (i != 0) out.push_back(' ');
        out.append(random.pick(kWords));
    }
    return out;
}

std::string subject(Random& random) {
    std::string out(random.pick(kVerbs));
    out.push_back(' ');
    out.append(sentence(random, random.between(3, 8)));
    // Some subjects quote another commit, which puts escaped quotes in the text.
    if (random.chance(10)) out = "Revert \"" + out + "\"";
    return out;
}

// A commit message body: paragraphs of wrapped lines, now and then a Windows path, a tab
// indented stack line, terminal colour codes (control characters) and a sign-off.
std::string body(Random& random, std::string_view author, std::string_view email) {
    std::string out;
    const std::size_t paragraphs = random.below(4);
    for (std::size_t p = 0; p < paragraphs; ++p) {
        if (p != 0) out.append("\n\n");
        const std::size_t lines = random.between(1, 3);
        for (std::size_t l = 0; l < lines; ++l) {
            if (l != 0) out.push_back('\n');
            out.append(sentence(random, random.between(6, 12)));
        }
    }
    if (random.chance(15)) out.append("\n\n\tat C:\\Users\\dev\\ombly\\src\\reader.cpp:42");
    if (random.chance(5)) out.append("\n\x1b[31merror\x1b[0m: \"bad\" input");
    if (random.chance(40)) {
        out.append("\n\nSigned-off-by: ");
        out.append(author);
        out.append(" <");
        out.append(email);
        out.push_back('>');
    }
    return out;
}

std::string path(Random& random) {
    std::string out;
    const std::size_t depth = random.between(1, 4);
    for (std::size_t i = 0; i < depth; ++i) {
        out.append(random.pick(kDirectories));
        out.push_back('/');
    }
    out.append(random.pick(kFiles));
    out.append(random.pick(kExtensions));
    return out;
}

json::Value person(Random& random, std::uint64_t when) {
    const std::size_t who = random.below(kAuthorNames.size());
    std::string email = std::string(kAuthorHandles[who]) + "@" + std::string(random.pick(kDomains));
    json::Object out;
    out.append_new("name", json::Value(kAuthorNames[who]));
    out.append_new("email", json::Value(std::move(email)));
    out.append_new("timestamp", json::Value(when));
    out.append_new("timezoneOffsetMinutes", json::Value(random.pick(kTimezoneOffsets)));
    return json::Value(std::move(out));
}

json::Value commit(Random& random, std::uint64_t& clock) {
    clock -= random.between(60'000, 86'400'000);
    json::Object out;
    const std::string id = hex(random, 40);
    out.append_new("id", json::Value(id));
    out.append_new("shortId", json::Value(id.substr(0, 7)));
    json::Array parents;
    parents.emplace_back(hex(random, 40));
    if (random.chance(12)) parents.emplace_back(hex(random, 40));
    const bool merge = parents.size() > 1;
    out.append_new("parents", json::Value(std::move(parents)));
    json::Value author = person(random, clock);
    const std::string name = author.find("name")->as_string();
    const std::string email = author.find("email")->as_string();
    out.append_new("author", std::move(author));
    out.append_new("committer", person(random, clock + random.below(3'600'000)));
    out.append_new("subject", json::Value(subject(random)));
    out.append_new("body", json::Value(body(random, name, email)));
    json::Array refs;
    if (random.chance(8)) refs.emplace_back(random.pick(kRefs));
    out.append_new("refs", json::Value(std::move(refs)));
    json::Object stats;
    stats.append_new("filesChanged", json::Value(random.between(1, 40)));
    stats.append_new("insertions", json::Value(random.below(2'000)));
    stats.append_new("deletions", json::Value(random.below(1'500)));
    out.append_new("stats", json::Value(std::move(stats)));
    if (random.chance(30)) {
        json::Object signature;
        signature.append_new("verified", json::Value(random.chance(90)));
        signature.append_new("keyId", json::Value(hex(random, 16)));
        out.append_new("signature", json::Value(std::move(signature)));
    } else {
        out.append_new("signature", json::Value());
    }
    out.append_new("isMerge", json::Value(merge));
    // Generation numbers beyond the i64 range and far negative packfile deltas keep both
    // integer kinds at their full width.
    out.append_new("generation", json::Value(0xF000'0000'0000'0000ULL + random.below(1ULL << 40)));
    out.append_new("packDelta", json::Value(-static_cast<std::int64_t>(random.next() >> 2)));
    out.append_new("relevance", json::Value(random.fraction()));
    return json::Value(std::move(out));
}

json::Value search_result(Random& random) {
    json::Object out;
    out.append_new("path", json::Value(path(random)));
    out.append_new("lineNumber", json::Value(random.between(1, 20'000)));
    out.append_new("column", json::Value(random.between(1, 120)));
    out.append_new("preview", json::Value(random.pick(kCodeFragments)));
    json::Array matches;
    const std::size_t count = random.between(1, 3);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t start = random.below(60);
        json::Object match;
        match.append_new("start", json::Value(start));
        match.append_new("end", json::Value(start + random.between(1, 12)));
        matches.emplace_back(std::move(match));
    }
    out.append_new("matches", json::Value(std::move(matches)));
    out.append_new("score", json::Value(static_cast<double>(random.between(1, 9'999)) / 10'000.0));
    out.append_new("lineDelta", json::Value(-static_cast<std::int64_t>(random.between(1, 500))));
    out.append_new("truncated", json::Value(random.chance(5)));
    out.append_new("encoding", json::Value());
    return json::Value(std::move(out));
}

std::size_t written_size(const json::Value& value) {
    std::string scratch;
    json::append(scratch, value);
    return scratch.size() + 1;  // and the comma that separates it from the next
}

// A history page with the search results of the same request, grown until its compact text
// reaches `target_bytes`.
std::string generate_document(std::size_t target_bytes, std::uint64_t seed) {
    Random random(seed);
    std::uint64_t clock = 1'750'000'000'000ULL;
    json::Array commits;
    json::Array results;
    std::size_t size = 400;  // the envelope around the two arrays
    while (size < target_bytes) {
        commits.push_back(commit(random, clock));
        size += written_size(commits.back());
        for (int i = 0; i < 2; ++i) {
            results.push_back(search_result(random));
            size += written_size(results.back());
        }
    }
    json::Object repository;
    repository.append_new("root", json::Value("/home/dev/projects/ombly-sample"));
    repository.append_new("head", json::Value(hex(random, 40)));
    repository.append_new("branch", json::Value("feature/søk"));
    repository.append_new("dirty", json::Value(false));

    json::Object search;
    search.append_new("query", json::Value("\"reader\" naïve"));
    search.append_new("caseSensitive", json::Value(false));
    search.append_new("results", json::Value(std::move(results)));

    json::Object document;
    document.append_new("requestId", json::Value(std::uint64_t{18'446'744'073'709'551'557ULL}));
    document.append_new("kind", json::Value("historyPage"));
    document.append_new("repository", json::Value(std::move(repository)));
    document.append_new("commits", json::Value(std::move(commits)));
    document.append_new("search", json::Value(std::move(search)));
    document.append_new("nextCursor", json::Value(hex(random, 40)));
    document.append_new("elapsedSeconds", json::Value(0.0421875));
    document.append_new("complete", json::Value(false));

    auto text = json::write(json::Value(std::move(document)));
    return text ? std::move(*text) : std::string();
}

// ---------------------------------------------------------------------------------------------
// A document's text, and the trees the write-only runs start from (made on first use).

class Document {
public:
    Document(std::string label, std::size_t target_bytes, std::uint64_t seed)
        : label_(std::move(label)), target_bytes_(target_bytes), seed_(seed) {}

    const std::string& label() const { return label_; }

    const std::string& text() {
        if (!text_) text_ = generate_document(target_bytes_, seed_);
        return *text_;
    }
    // Null when the reader refused the text (the run reports that as its error).
    const json::Value* ours() {
        if (!ours_) {
            auto parsed = json::parse(text());
            ours_ = parsed ? std::move(*parsed) : json::Value();
            ours_ok_ = parsed.ok();
        }
        return ours_ok_ ? &*ours_ : nullptr;
    }
    const Ordered* theirs() {
        if (!theirs_) theirs_ = Ordered::parse(text(), nullptr, false);
        return theirs_->is_discarded() ? nullptr : &*theirs_;
    }
    // Frees the trees the start-up check built; the write-only runs build them again.
    void release_trees() {
        ours_.reset();
        theirs_.reset();
    }

private:
    std::string label_;
    std::size_t target_bytes_;
    std::uint64_t seed_;
    std::optional<std::string> text_;
    std::optional<json::Value> ours_;
    bool ours_ok_ = false;
    std::optional<Ordered> theirs_;
};

// ---------------------------------------------------------------------------------------------
// The runs

void set_throughput(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void ours_parse_write(benchmark::State& state, Document& document) {
    const std::string& text = document.text();
    for (auto _ : state) {
        auto value = json::parse(text);
        if (!value) {
            state.SkipWithError(value.error().text().c_str());
            return;
        }
        auto written = json::write(*value);
        if (!written) {
            state.SkipWithError(written.error().description.c_str());
            return;
        }
        benchmark::DoNotOptimize(written->data());
    }
    set_throughput(state, text.size());
}

void theirs_parse_write(benchmark::State& state, Document& document) {
    const std::string& text = document.text();
    for (auto _ : state) {
        Ordered value = Ordered::parse(text, nullptr, false);
        if (value.is_discarded()) {
            state.SkipWithError("nlohmann refused the document");
            return;
        }
        std::string written = value.dump();
        benchmark::DoNotOptimize(written.data());
    }
    set_throughput(state, text.size());
}

void ours_parse(benchmark::State& state, Document& document) {
    const std::string& text = document.text();
    for (auto _ : state) {
        auto value = json::parse(text);
        if (!value) {
            state.SkipWithError(value.error().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(&*value);
    }
    set_throughput(state, text.size());
}

void theirs_parse(benchmark::State& state, Document& document) {
    const std::string& text = document.text();
    for (auto _ : state) {
        Ordered value = Ordered::parse(text, nullptr, false);
        if (value.is_discarded()) {
            state.SkipWithError("nlohmann refused the document");
            return;
        }
        benchmark::DoNotOptimize(&value);
    }
    set_throughput(state, text.size());
}

void ours_write(benchmark::State& state, Document& document) {
    const json::Value* value = document.ours();
    if (!value) {
        state.SkipWithError("the reader refused the document");
        return;
    }
    for (auto _ : state) {
        auto written = json::write(*value);
        if (!written) {
            state.SkipWithError(written.error().description.c_str());
            return;
        }
        benchmark::DoNotOptimize(written->data());
    }
    set_throughput(state, document.text().size());
}

void theirs_write(benchmark::State& state, Document& document) {
    const Ordered* value = document.theirs();
    if (!value) {
        state.SkipWithError("nlohmann refused the document");
        return;
    }
    for (auto _ : state) {
        std::string written = value->dump();
        benchmark::DoNotOptimize(written.data());
    }
    set_throughput(state, document.text().size());
}

// Checks once, outside the timings, that both libraries read the document and write back the
// same values. The core must reproduce the text exactly; nlohmann spells some fractions
// differently (Grisu2 is not always shortest, and it writes "e-05"), so its text is read back
// and compared by value, and the size difference is shown.
void check_round_trip(Document& document) {
    const std::string& text = document.text();
    std::printf("%s document: %zu bytes\n", document.label().c_str(), text.size());
    const json::Value* ours = document.ours();
    const Ordered* theirs = document.theirs();
    if (!ours) std::printf("  warning: the core's reader refused the document\n");
    if (!theirs) std::printf("  warning: nlohmann refused the document\n");
    if (ours) {
        auto written = json::write(*ours);
        if (!written || *written != text) std::printf("  warning: the core does not write the text back unchanged\n");
    }
    if (theirs) {
        const std::string dumped = theirs->dump();
        if (Ordered::parse(dumped, nullptr, false) != *theirs) {
            std::printf("  warning: nlohmann does not write back the values it read\n");
        } else if (dumped != text) {
            std::printf("  nlohmann writes %zu bytes: the same values, some numbers spelled differently\n",
                        dumped.size());
        }
    }
    document.release_trees();
}

// ---------------------------------------------------------------------------------------------
// Reporting: the console output as usual, and the real time of every run kept for the summary
// (bench::RatioReporter).

struct Operation {
    const char* name;
    void (*ours)(benchmark::State&, Document&);
    void (*theirs)(benchmark::State&, Document&);
};

constexpr std::array<Operation, 3> kOperations = {{
    {"parse_write", ours_parse_write, theirs_parse_write},
    {"parse", ours_parse, theirs_parse},
    {"write", ours_write, theirs_write},
}};

// simdjson's DOM parse of the same text, its parser reused across runs as its guide advises.
void simdjson_parse(benchmark::State& state, Document& document) {
    const std::string& text = document.text();
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the document");
            return;
        }
        benchmark::DoNotOptimize(root);
    }
    set_throughput(state, text.size());
}

std::string run_name(const char* operation, const char* library, const Document& document) {
    return std::string("json/") + operation + "/" + library + "/" + document.label();
}

void register_runs(Document& document, double min_time) {
    for (const Operation& operation : kOperations) {
        benchmark::RegisterBenchmark(run_name(operation.name, "ombly", document).c_str(),
                                     [&document, fn = operation.ours](benchmark::State& state) { fn(state, document); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(min_time);
        benchmark::RegisterBenchmark(run_name(operation.name, "nlohmann", document).c_str(),
                                     [&document, fn = operation.theirs](benchmark::State& state) { fn(state, document); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(min_time);
    }
}

void print_summary(const ombly::bench::RatioReporter& reporter, std::vector<Document*> documents) {
    std::printf("\nSummary (real time per run; speed-up = nlohmann time / ombly time)\n");
    std::printf("%-8s %-12s %12s %12s %12s %12s %9s\n", "size", "operation", "ombly ms", "nlohmann ms",
                "ombly MB/s", "nlohmann MB/s", "speed-up");
    for (Document* document : documents) {
        const double megabytes = static_cast<double>(document->text().size()) / (1024.0 * 1024.0);
        for (const Operation& operation : kOperations) {
            const auto ours = reporter.median_seconds(run_name(operation.name, "ombly", *document));
            const auto theirs = reporter.median_seconds(run_name(operation.name, "nlohmann", *document));
            if (!ours || !theirs) continue;
            std::printf("%-8s %-12s %12.2f %12.2f %12.1f %12.1f %8.2fx\n", document->label().c_str(),
                        operation.name, *ours * 1e3, *theirs * 1e3, megabytes / *ours, megabytes / *theirs,
                        *theirs / *ours);
        }
    }
    std::printf("Goal: parse_write at least 2.00x nlohmann.\n");
}

// The reader next to simdjson on the anchor document: the ratio (ombly time / simdjson time) of
// each repetition against simdjson's repetition at the same position, min and median.
void print_anchor(const ombly::bench::RatioReporter& reporter, Document& document) {
    const std::string ours = run_name("parse", "ombly", document);
    const std::string theirs = run_name("parse", "simdjson", document);
    const auto spread = reporter.ratios(ours, theirs);
    if (!spread) return;
    const double megabytes = static_cast<double>(document.text().size()) / (1024.0 * 1024.0);
    std::printf("\nparse %s: ombly %.1f MB/s, simdjson DOM %.1f MB/s (medians); ratio min %.2f median %.2f (goal: at most 3.00)\n",
                document.label().c_str(), megabytes / *reporter.median_seconds(ours),
                megabytes / *reporter.median_seconds(theirs), spread->first.min, spread->first.median);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    Document small("1MiB", std::size_t{1} << 20, 0x0B1A'5EED'0001ULL);
    Document large("32MiB", std::size_t{32} << 20, 0x0B1A'5EED'0032ULL);
    check_round_trip(small);
    check_round_trip(large);
    Document anchor("10MiB", std::size_t{10} << 20, 0x0B1A'5EED'0010ULL);

    register_runs(small, 0.5);
    // Few iterations fit in the default time at this size; a longer minimum steadies them.
    register_runs(large, 2.0);
    for (const char* library : {"ombly", "simdjson"}) {
        const bool ours = std::string_view(library) == "ombly";
        benchmark::RegisterBenchmark(run_name("parse", library, anchor).c_str(),
                                     [&anchor, ours](benchmark::State& state) {
                                         ours ? ours_parse(state, anchor) : simdjson_parse(state, anchor);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    }

    ombly::bench::RatioReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_summary(reporter, {&small, &large});
    print_anchor(reporter, anchor);
    benchmark::Shutdown();
    return 0;
}
