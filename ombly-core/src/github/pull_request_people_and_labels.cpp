#include "github/pull_request_people_and_labels.h"

namespace ombly::github {
namespace {

template <typename T>
json::Value encoded_list(std::span<const T> items) {
    json::Array out;
    out.reserve(items.size());
    for (const T& item : items) out.push_back(codec::encode(item));
    return json::Value(std::move(out));
}

}  // namespace

void serialize_github_assignees(json::Object& pull_request, std::span<const GitHubUser> assignees) {
    pull_request.insert("assignees", encoded_list(assignees));
}

void serialize_github_labels(json::Object& pull_request, std::span<const GitHubLabel> labels) {
    pull_request.insert("labels", encoded_list(labels));
}

}  // namespace ombly::github
