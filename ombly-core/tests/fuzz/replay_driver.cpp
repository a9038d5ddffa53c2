// Stands in for libFuzzer where the compiler has none: feeds every seed file, then a bounded
// number of deterministic mutations of them (byte flips, insertions, splices, truncations),
// to the target. Exits non-zero only when the target crashes, like a fuzzer would.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr int kMutationsPerSeed = 4000;

void run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string mutate(std::string input, const std::vector<std::string>& seeds, std::mt19937& random) {
    static const char kInteresting[] = "\"\\/=:-[]{} \t\r\n\x00\xC3\xA9\xE3\x80\x80\xF0\x9F\x98\x80\xFF";
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int step = 0; step < steps; ++step) {
        const std::size_t at = input.empty() ? 0 : random() % (input.size() + 1);
        switch (random() % 5) {
            case 0:
                if (!input.empty() && at < input.size()) input[at] = static_cast<char>(random());
                break;
            case 1: input.insert(at, 1, kInteresting[random() % (sizeof kInteresting - 1)]); break;
            case 2: input.resize(at); break;
            case 3: {
                const std::string& other = seeds[random() % seeds.size()];
                input.insert(at, other.substr(0, random() % (other.size() + 1)));
                break;
            }
            default: input.insert(at, std::string(random() % 64, kInteresting[random() % (sizeof kInteresting - 1)]));
        }
    }
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
            std::ifstream file(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    if (seeds.empty()) seeds.emplace_back();
    std::mt19937 random(20261217);
    std::size_t runs = 0;
    for (const std::string& seed : seeds) {
        run(seed);
        ++runs;
        for (int i = 0; i < kMutationsPerSeed; ++i, ++runs) run(mutate(seed, seeds, random));
    }
    std::printf("replayed %zu inputs\n", runs);
    return 0;
}
