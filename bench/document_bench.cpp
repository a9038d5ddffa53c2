// Reading and saving a 32 MiB document, in UTF-8 and in GBK, next to the shell doing the
// same work with standard tools on the same file, in one run so that the ratios show.
//
// Read: the guarded read, the SHA-256 identity and the detected decoding (`read_document`
// without a label) next to `sha256sum FILE` followed by `iconv -f GBK -t UTF-8 FILE` (or
// `-f UTF-8` for the UTF-8 file). Goal: at most 1.5 times the shell.
// Save: `save_document` over the existing file (encoding, both baseline checks, staging
// file, flush, atomic swap) next to `dd conv=fsync` of the encoded bytes and `mv`. Goal: at
// most 2.5 times the shell. Wall time is what counts: the shell's work is in its children.
//
// Run from a Release build:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target ombly_document_bench
//   build-release/bench/ombly_document_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "document_file/document_encoding.h"
#include "document_file/document_identity.h"
#include "document_file/document_read.h"
#include "document_file/save_document.h"

namespace {

namespace fs = std::filesystem;
using namespace ombly::project;

// Java with Chinese comments and strings, about a third of the characters outside ASCII.
constexpr const char* kLines[] = {
    "    // 计算订单总金额（含税）\n",
    "    public BigDecimal total(List<OrderLine> lines) {\n",
    "        String label = \"订单合计：\" + lines.size();\n",
    "        return lines.stream().map(OrderLine::amount).reduce(BigDecimal.ZERO, BigDecimal::add);\n",
    "    }\n",
    "    /* 处理异常情况，记录日志并重试 */\n",
};

// Text whose bytes in `encoding` come as close to the document limit as whole lines allow.
std::string text_filling_limit(DocumentEncoding encoding) {
    std::string text;
    std::size_t bytes = 0;
    for (std::size_t i = 0;; ++i) {
        const std::string line = kLines[i % std::size(kLines)];
        const std::size_t line_bytes = encode_document_text(encoding, line)->size();
        if (bytes + line_bytes > MAX_DOCUMENT_BYTES) return text;
        text += line;
        bytes += line_bytes;
    }
}

struct Document {
    std::string path;
    std::string text;
    std::string bytes;
    std::string label;
    std::string iconv_name;
};

struct Documents {
    Documents() {
        std::string pattern = (fs::temp_directory_path() / "ombly-document-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        utf8 = make("utf8.java", DocumentEncoding::Utf8, "UTF-8");
        gbk = make("gbk.java", DocumentEncoding::Gbk, "GBK");
    }
    ~Documents() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    Document make(const std::string& name, DocumentEncoding encoding, const std::string& iconv_name) {
        Document document;
        document.path = (folder / name).string();
        document.text = text_filling_limit(encoding);
        document.bytes = *encode_document_text(encoding, document.text);
        document.label = std::string(document_encoding_label(encoding));
        document.iconv_name = iconv_name;
        std::ofstream(document.path, std::ios::binary) << document.bytes;
        // The bytes the shell's save copies, kept apart from the document it replaces.
        std::ofstream((folder / (name + ".source")).string(), std::ios::binary) << document.bytes;
        return document;
    }

    fs::path folder;
    Document utf8;
    Document gbk;
};

Documents& documents() {
    static Documents generated;
    return generated;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

void report_bytes(benchmark::State& state, const Document& document) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.bytes.size()));
}

void run_shell(benchmark::State& state, const Document& document, const std::string& command) {
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
    report_bytes(state, document);
}

void read_document_file(benchmark::State& state, const Document& document) {
    for (auto _ : state) {
        auto read = read_document(document.path, std::nullopt);
        if (!read || !*read || (*read)->encoding != document.label) {
            state.SkipWithError("the document did not read as expected");
            return;
        }
        benchmark::DoNotOptimize((*read)->content.data());
    }
    report_bytes(state, document);
}

void shell_read(benchmark::State& state, const Document& document) {
    run_shell(state, document,
              "sha256sum " + quoted(document.path) + " > /dev/null && iconv -f " + document.iconv_name +
                  " -t UTF-8 " + quoted(document.path) + " > /dev/null");
}

void save_document_file(benchmark::State& state, const Document& document) {
    DocumentSaveRequest request;
    request.path = document.path;
    request.content = document.text;
    request.expected_content = document.text;
    request.expected_identity = document_identity(document.bytes);
    request.encoding = document.label;
    for (auto _ : state) {
        auto saved = save_document(request);
        if (!saved || !std::holds_alternative<DocumentSaved>(*saved)) {
            state.SkipWithError("the document did not save");
            return;
        }
    }
    report_bytes(state, document);
}

void shell_save(benchmark::State& state, const Document& document) {
    const std::string staging = document.path + ".tmp";
    run_shell(state, document,
              "dd if=" + quoted(document.path + ".source") + " of=" + quoted(staging) +
                  " bs=1M conv=fsync status=none && mv " + quoted(staging) + " " + quoted(document.path));
}

void BM_ReadUtf8(benchmark::State& state) { read_document_file(state, documents().utf8); }
void BM_ShellReadUtf8(benchmark::State& state) { shell_read(state, documents().utf8); }
void BM_ReadGbk(benchmark::State& state) { read_document_file(state, documents().gbk); }
void BM_ShellReadGbk(benchmark::State& state) { shell_read(state, documents().gbk); }
void BM_SaveUtf8(benchmark::State& state) { save_document_file(state, documents().utf8); }
void BM_ShellSaveUtf8(benchmark::State& state) { shell_save(state, documents().utf8); }
void BM_SaveGbk(benchmark::State& state) { save_document_file(state, documents().gbk); }
void BM_ShellSaveGbk(benchmark::State& state) { shell_save(state, documents().gbk); }

BENCHMARK(BM_ReadUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShellReadUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadGbk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShellReadGbk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShellSaveUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveGbk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShellSaveGbk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
