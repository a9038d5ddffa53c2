// Helpers of the document watcher tests: a watcher whose reports are recorded, and waits on
// those reports with a generous deadline (the machine may be loaded by parallel builds). The
// watch layer's own test helpers (real folders, a held reader, a flooded queue) serve here too.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document_watcher/document_watcher.h"
#include "watch_test_support.h"

namespace ombly::project::testing {

using platform::watch::testing::TempFolder;  // its path is the folder's real path

// Every report the watcher's sink received, in order.
class Reports {
public:
    DocumentChangeSink sink() {
        return [this](DocumentFileChange change) { received_.add(std::move(change)); };
    }
    bool wait_until(const std::function<bool(const std::vector<DocumentFileChange>&)>& done) {
        return received_.wait_until(done);
    }
    bool wait_for(const std::string& owner, const std::string& id) {
        return wait_until([&](const auto& all) { return index_of(all, owner, id) < all.size(); });
    }
    // The reports before the first one for `owner` and `id` (all of them when there is none).
    std::vector<DocumentFileChange> before(const std::string& owner, const std::string& id) {
        std::vector<DocumentFileChange> all = received_.items();
        all.resize(index_of(all, owner, id));
        return all;
    }
    std::vector<DocumentFileChange> all() { return received_.items(); }

    static std::size_t index_of(const std::vector<DocumentFileChange>& all, const std::string& owner,
                                const std::string& id) {
        std::size_t i = 0;
        while (i < all.size() && !(all[i].owner == owner && all[i].id == id)) ++i;
        return i;
    }
    static bool has(const std::vector<DocumentFileChange>& all, const std::string& owner, const std::string& id) {
        return index_of(all, owner, id) < all.size();
    }

private:
    platform::watch::testing::Received<DocumentFileChange> received_;
};

inline DocumentWatcher started_watcher(Reports& reports, platform::watch::DirectoryWatcherOptions options = {}) {
    auto watcher = DocumentWatcher::create(reports.sink(), std::move(options));
    EXPECT_TRUE(watcher.ok());
    return std::move(watcher).value();
}

// A real folder with a watcher whose reports are recorded.
struct WatchedFolder {
    explicit WatchedFolder(platform::watch::DirectoryWatcherOptions options = {})
        : watcher(started_watcher(reports, std::move(options))) {}

    std::string path(const std::string& name) const { return folder / name; }
    void write(const std::string& name) const { platform::watch::testing::write_file(path(name)); }

    // Writes `name`, then the document of the window "marker", and waits for the marker's
    // report: any report of the first write comes before it. Answers those reports.
    std::vector<DocumentFileChange> reports_of_write(const std::string& name) {
        EXPECT_TRUE(watcher.set_watches("marker", 0, {{"marker", path("marker.txt")}}));
        write(name);
        write("marker.txt");
        EXPECT_TRUE(reports.wait_for("marker", "marker"));
        return reports.before("marker", "marker");
    }

    TempFolder folder;
    Reports reports;
    DocumentWatcher watcher;
};

}  // namespace ombly::project::testing
