// Saves one document and exits: 0 saved, 3 conflict, 4 failure. Tests kill it part-way.
// Usage: save_once <path> <file with the expected content> <file with the new content>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "document_file/save_document.h"

namespace {

std::string contents(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    ombly::project::DocumentSaveRequest request;
    request.path = argv[1];
    request.expected_content = contents(argv[2]);
    request.content = contents(argv[3]);
    auto result = ombly::project::save_document(request);
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().text.c_str());
        return 4;
    }
    return std::holds_alternative<ombly::project::DocumentSaved>(*result) ? 0 : 3;
}
