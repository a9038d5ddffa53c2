#include "wire/native_ui_node.h"

namespace ombly {

json::Value encode_native_ui_nodes(const std::vector<Node>& nodes) { return codec::encode(nodes); }

}  // namespace ombly
