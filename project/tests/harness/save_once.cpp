// Saves one document and exits: 0 saved, 3 conflict, 4 failure. Tests kill it part-way.
// Usage: save_once <path> <expected content> <new content>
#include <cstdio>
#include <variant>

#include "document_file/save_document.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    ombly::project::DocumentSaveRequest request;
    request.path = argv[1];
    request.expected_content = std::string(argv[2]);
    request.content = argv[3];
    auto result = ombly::project::save_document(request);
    if (!result) {
        std::fprintf(stderr, "%s\n", result.error().text.c_str());
        return 4;
    }
    return std::holds_alternative<ombly::project::DocumentSaved>(*result) ? 0 : 3;
}
