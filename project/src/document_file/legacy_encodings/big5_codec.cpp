#include "document_file/legacy_encodings/big5_codec.h"

#include <array>

#include "document_file/legacy_encodings/codec_driver.h"
#include "document_file/legacy_encodings/encoding_indexes.h"
#include "document_file/legacy_encodings/reverse_index.h"

namespace ombly::project::legacy {

namespace {

// Pointers below this one belong to the HKSCS extensions, which the encoder does not produce.
constexpr std::uint32_t kFirstEncodedPointer = (0xA1 - 0x81) * 157;

// Code points that the index has twice and that encode to their later pointer.
constexpr std::array<char32_t, 6> kLastPointerCodePoints{0x2550, 0x255E, 0x2561, 0x256A, 0x5341, 0x5345};

// The four pointers that decode to a letter followed by a combining mark.
DecodeStep combined_pair(std::uint32_t pointer) {
    switch (pointer) {
        case 1133: return {0x00CA, 0x0304, 2};
        case 1135: return {0x00CA, 0x030C, 2};
        case 1164: return {0x00EA, 0x0304, 2};
        case 1166: return {0x00EA, 0x030C, 2};
        default: return DecodeStep::failure(2);
    }
}

DecodeStep decode_step(std::span<const char32_t> index, std::string_view bytes, std::size_t pos) {
    const std::uint8_t lead = byte_at(bytes, pos);
    if (!in_range(lead, 0x81, 0xFE) || pos + 1 == bytes.size()) return DecodeStep::failure(1);
    const std::uint8_t trail = byte_at(bytes, pos + 1);
    if (!in_range(trail, 0x40, 0x7E) && !in_range(trail, 0xA1, 0xFE)) return bad_trail(trail);
    const std::uint32_t pointer = (lead - 0x81u) * 157 + (trail - (trail < 0x7F ? 0x40u : 0x62u));
    if (const DecodeStep pair = combined_pair(pointer); !pair.error()) return pair;
    return indexed_pair(index, pointer, trail);
}

}  // namespace

std::optional<std::string> decode_big5(std::string_view bytes, bool strict) {
    return run_decoder(bytes, strict, index_big5(), decode_step);
}

std::optional<std::string> encode_big5(std::string_view text) {
    static const ReverseIndex reverse(index_big5(), {0, kFirstEncodedPointer, kLastPointerCodePoints});
    return run_encoder(text, [](char32_t code_point) {
        const std::uint32_t pointer = reverse.pointer(code_point);
        if (pointer == ReverseIndex::kNone) return EncodedChar{};
        const std::uint32_t trail = pointer % 157;
        return EncodedChar::of(pointer / 157 + 0x81, trail + (trail < 0x3F ? 0x40 : 0x62));
    });
}

}  // namespace ombly::project::legacy
