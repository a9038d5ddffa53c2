#include "authentication/secret_text.h"

#include <string.h>

namespace ombly::authentication {

void wipe(std::string& text) {
    // The whole buffer, so bytes past the current length (from earlier contents) go too.
    if (text.capacity() > 0) ::explicit_bzero(text.data(), text.capacity());
}

}  // namespace ombly::authentication
