#include "document_file/legacy_encodings/euc_kr_codec.h"

#include "document_file/legacy_encodings/codec_driver.h"
#include "document_file/legacy_encodings/encoding_indexes.h"
#include "document_file/legacy_encodings/reverse_index.h"

namespace ombly::project::legacy {

namespace {

DecodeStep decode_step(std::span<const char16_t> index, std::string_view bytes, std::size_t pos) {
    const std::uint8_t lead = byte_at(bytes, pos);
    if (!in_range(lead, 0x81, 0xFE) || pos + 1 == bytes.size()) return DecodeStep::failure(1);
    const std::uint8_t trail = byte_at(bytes, pos + 1);
    if (!in_range(trail, 0x41, 0xFE)) return bad_trail(trail);
    return indexed_pair(index, (lead - 0x81u) * 190 + (trail - 0x41u), trail);
}

}  // namespace

std::optional<std::string> decode_euc_kr(std::string_view bytes, bool strict) {
    return run_decoder(bytes, strict, index_euc_kr(), decode_step);
}

std::optional<std::string> encode_euc_kr(std::string_view text) {
    static const ReverseIndex reverse(index_euc_kr());
    return run_encoder(text, [](char32_t code_point) {
        const std::uint32_t pointer = reverse.pointer(code_point);
        if (pointer == ReverseIndex::kNone) return EncodedChar{};
        return EncodedChar::of(pointer / 190 + 0x81, pointer % 190 + 0x41);
    });
}

}  // namespace ombly::project::legacy
