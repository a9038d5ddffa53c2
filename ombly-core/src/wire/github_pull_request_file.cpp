#include "wire/github_pull_request_file.h"

namespace ombly {

json::Value encode_github_pull_request_files(const std::vector<GitHubPullRequestFile>& files) {
    return codec::encode(files);
}

}  // namespace ombly
