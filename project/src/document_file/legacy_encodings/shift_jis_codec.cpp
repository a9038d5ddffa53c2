#include "document_file/legacy_encodings/shift_jis_codec.h"

#include "document_file/legacy_encodings/codec_driver.h"
#include "document_file/legacy_encodings/encoding_indexes.h"
#include "document_file/legacy_encodings/japanese_forms.h"
#include "document_file/legacy_encodings/reverse_index.h"

namespace ombly::project::legacy {

namespace {

// The pointers of the user-defined area, which decode to U+E000 onwards.
constexpr std::uint32_t kFirstPrivatePointer = 8836;
constexpr std::uint32_t kLastPrivatePointer = 10715;
// NEC's selection of IBM extensions: the same characters as the IBM rows, which the encoder uses.
constexpr std::uint32_t kNecSelectedBegin = 8272;
constexpr std::uint32_t kNecSelectedEnd = 8836;

DecodeStep decode_step(std::span<const char16_t> index, std::string_view bytes, std::size_t pos) {
    const std::uint8_t lead = byte_at(bytes, pos);
    if (lead == 0x80) return DecodeStep{0x80, 0, 1};
    if (in_range(lead, 0xA1, 0xDF)) return DecodeStep{kHalfWidthKatakana + (lead - 0xA1u), 0, 1};
    if (!(in_range(lead, 0x81, 0x9F) || in_range(lead, 0xE0, 0xFC)) || pos + 1 == bytes.size()) {
        return DecodeStep::failure(1);
    }
    const std::uint8_t trail = byte_at(bytes, pos + 1);
    if (!in_range(trail, 0x40, 0x7E) && !in_range(trail, 0x80, 0xFC)) return bad_trail(trail);
    const std::uint32_t lead_offset = lead < 0xA0 ? 0x81 : 0xC1;
    const std::uint32_t pointer = (lead - lead_offset) * 188 + trail - (trail < 0x7F ? 0x40 : 0x41);
    if (pointer >= kFirstPrivatePointer && pointer <= kLastPrivatePointer) {
        return DecodeStep{0xE000 + (pointer - kFirstPrivatePointer), 0, 2};
    }
    return indexed_pair(index, pointer, trail);
}

}  // namespace

std::optional<std::string> decode_shift_jis(std::string_view bytes, bool strict) {
    return run_decoder(bytes, strict, index_jis0208(), decode_step);
}

std::optional<std::string> encode_shift_jis(std::string_view text) {
    static const ReverseIndex reverse(index_jis0208(), {kNecSelectedBegin, kNecSelectedEnd, {}});
    return run_encoder(text, [](char32_t code_point) {
        if (code_point == 0x80) return EncodedChar::of(0x80);
        if (const std::optional<std::uint8_t> roman = jis_roman_byte(code_point)) return EncodedChar::of(*roman);
        if (is_half_width_katakana(code_point)) return EncodedChar::of(half_width_katakana_byte(code_point));
        const std::uint32_t pointer = reverse.pointer(minus_as_full_width(code_point));
        if (pointer == ReverseIndex::kNone) return EncodedChar{};
        const std::uint32_t lead = pointer / 188;
        const std::uint32_t trail = pointer % 188;
        return EncodedChar::of(lead + (lead < 0x1F ? 0x81 : 0xC1), trail + (trail < 0x3F ? 0x40 : 0x41));
    });
}

}  // namespace ombly::project::legacy
