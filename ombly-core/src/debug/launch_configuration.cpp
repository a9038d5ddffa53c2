#include "debug/launch_configuration.h"

namespace ombly::debug {

json::Value encode_java_test_debug_launch_configuration(DebugLaunchConfiguration configuration) {
    return codec::encode(configuration);
}

}  // namespace ombly::debug
