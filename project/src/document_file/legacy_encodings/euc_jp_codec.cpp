#include "document_file/legacy_encodings/euc_jp_codec.h"

#include "document_file/legacy_encodings/codec_driver.h"
#include "document_file/legacy_encodings/encoding_indexes.h"
#include "document_file/legacy_encodings/japanese_forms.h"
#include "document_file/legacy_encodings/reverse_index.h"

namespace ombly::project::legacy {

namespace {

struct Indexes {
    std::span<const char16_t> jis0208;
    std::span<const char16_t> jis0212;
};

// The two bytes A1..FE A1..FE at `pos` through `index`; `taken` bytes precede them.
DecodeStep decode_pair(std::span<const char16_t> index, std::string_view bytes, std::size_t pos, std::uint32_t taken) {
    const std::uint8_t lead = byte_at(bytes, pos);
    const std::uint8_t trail = byte_at(bytes, pos + 1);
    if (in_range(lead, 0xA1, 0xFE) && in_range(trail, 0xA1, 0xFE)) {
        const std::uint32_t pointer = (lead - 0xA1u) * 94 + (trail - 0xA1u);
        if (pointer < index.size() && index[pointer] != 0) return DecodeStep{index[pointer], 0, taken + 2};
    }
    // As in the other multi-byte decoders, only an ASCII byte is read again after a failed
    // pair; any other byte belongs to the malformed sequence.
    return DecodeStep::failure(taken + (trail < 0x80 ? 1 : 2));
}

DecodeStep decode_step(const Indexes& indexes, std::string_view bytes, std::size_t pos) {
    const std::uint8_t lead = byte_at(bytes, pos);
    if (!(lead == 0x8E || lead == 0x8F || in_range(lead, 0xA1, 0xFE)) || pos + 1 == bytes.size()) {
        return DecodeStep::failure(1);
    }
    const std::uint8_t next = byte_at(bytes, pos + 1);
    if (lead == 0x8E && in_range(next, 0xA1, 0xDF)) return DecodeStep{kHalfWidthKatakana + (next - 0xA1u), 0, 2};
    if (lead == 0x8F && in_range(next, 0xA1, 0xFE)) {
        if (pos + 2 == bytes.size()) return DecodeStep::failure(2);
        return decode_pair(indexes.jis0212, bytes, pos + 1, 1);
    }
    return decode_pair(indexes.jis0208, bytes, pos, 0);
}

}  // namespace

std::optional<std::string> decode_euc_jp(std::string_view bytes, bool strict) {
    return run_decoder(bytes, strict, Indexes{index_jis0208(), index_jis0212()}, decode_step);
}

std::optional<std::string> encode_euc_jp(std::string_view text) {
    static const ReverseIndex reverse(index_jis0208());
    return run_encoder(text, [](char32_t code_point) {
        if (const std::optional<std::uint8_t> roman = jis_roman_byte(code_point)) return EncodedChar::of(*roman);
        if (is_half_width_katakana(code_point)) return EncodedChar::of(0x8E, half_width_katakana_byte(code_point));
        const std::uint32_t pointer = reverse.pointer(minus_as_full_width(code_point));
        if (pointer == ReverseIndex::kNone) return EncodedChar{};
        return EncodedChar::of(pointer / 94 + 0xA1, pointer % 94 + 0xA1);
    });
}

}  // namespace ombly::project::legacy
