// The open-file requests of plugin pages that wait for the interface's acknowledgement, and the
// registration that takes a request out of the table when it is over, however it ended
// (acknowledged, timed out, page closed, or the waiting task gone).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "host/marked_mutex.h"
#include "logging/reply_channel.h"

namespace ombly::web {

// What the interface answers once it has opened (or failed to open) the file.
struct OpenFileAcknowledgement {
    bool opened = false;
};

struct OpenFileRequest {
    std::string plugin_id;
    std::string path;
    // Dropping the request closes the channel, so a waiter learns that no answer will come.
    std::optional<logging::ReplySender<OpenFileAcknowledgement>> answer;
};

// Shared by every plugin page of the process.
class OpenFileRequestTable {
public:
    // Adds the request unless its id is taken; false then (the request is dropped). Once a
    // holder of the table's lock has failed, no request is added: the internal error names
    // "open file requests".
    Result<bool, std::string> add(std::string id, OpenFileRequest request);
    // Removes the request and hands it over; none when the id is not in the table.
    std::optional<OpenFileRequest> take(std::string_view id);
    bool contains(std::string_view id);
    std::size_t size();

private:
    desktop::MarkedMutex mutex_;
    std::map<std::string, OpenFileRequest, std::less<>> requests_;
};

// Held by the page bridge for as long as one request is pending; ending it releases the
// request.
class OpenFileRequestRegistration {
public:
    OpenFileRequestRegistration(std::shared_ptr<OpenFileRequestTable> table, std::string request_id)
        : table_(std::move(table)), request_id_(std::move(request_id)) {}
    OpenFileRequestRegistration(const OpenFileRequestRegistration&) = delete;
    OpenFileRequestRegistration& operator=(const OpenFileRequestRegistration&) = delete;
    ~OpenFileRequestRegistration();

    const std::string& request_id() const { return request_id_; }

private:
    friend void release_open_file_request(OpenFileRequestRegistration& registration);

    std::shared_ptr<OpenFileRequestTable> table_;
    std::string request_id_;
};

// Removes the registration's request from the table, if it is still there, and drops it; the
// table's lock is held for that removal only. Runs when the registration ends.
void release_open_file_request(OpenFileRequestRegistration& registration);

}  // namespace ombly::web
