#include "document_file/legacy_encodings/single_byte_codec.h"

#include "document_file/legacy_encodings/codec_driver.h"
#include "document_file/legacy_encodings/reverse_index.h"

namespace ombly::project::legacy {

std::optional<std::string> decode_single_byte(std::span<const char16_t> index, std::string_view bytes, bool strict) {
    return run_decoder(bytes, strict, index, [](std::span<const char16_t> table, std::string_view in, std::size_t pos) {
        const std::size_t pointer = byte_at(in, pos) - 0x80u;
        return DecodeStep{pointer < table.size() ? table[pointer] : char32_t{0}, 0, 1};
    });
}

std::optional<std::string> encode_single_byte(const ReverseIndex& reverse, std::string_view text) {
    return run_encoder(text, [&reverse](char32_t code_point) {
        const std::uint32_t pointer = reverse.pointer(code_point);
        return pointer == ReverseIndex::kNone ? EncodedChar{} : EncodedChar::of(pointer + 0x80);
    });
}

}  // namespace ombly::project::legacy
