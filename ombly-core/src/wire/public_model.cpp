#include "wire/public_model.h"

namespace ombly {

json::Value encode_public_model(const PublicModel& model) { return codec::encode(model); }

}  // namespace ombly
