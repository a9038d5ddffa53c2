#include "document_file/legacy_encodings/gb18030_codec.h"

#include <algorithm>
#include <array>
#include <utility>

#include "document_file/legacy_encodings/codec_driver.h"
#include "document_file/legacy_encodings/encoding_indexes.h"
#include "document_file/legacy_encodings/reverse_index.h"

namespace ombly::project::legacy {

namespace {

constexpr std::uint32_t kFourByteCount = 10 * 126 * 10;  // four-byte sequences per first byte
constexpr std::uint32_t kLastBmpRangePointer = 39419;
constexpr std::uint32_t kFirstAstralPointer = 189000;
constexpr std::uint32_t kLastAstralPointer = 1237575;
constexpr std::uint32_t kE7C7Pointer = 7457;  // the one four-byte pointer outside the ranges

// Private-use code points that GB18030-2005 gave two-byte sequences which now decode to
// standard characters; they still encode to those sequences.
constexpr std::array<std::pair<char32_t, std::uint32_t>, 18> kPrivateUsePointers{{
    {0xE78D, 7182}, {0xE78E, 7183}, {0xE78F, 7184}, {0xE790, 7185}, {0xE791, 7186}, {0xE792, 7187},
    {0xE793, 7188}, {0xE794, 7201}, {0xE795, 7202}, {0xE796, 7208}, {0xE81E, 23775}, {0xE826, 23783},
    {0xE82B, 23788}, {0xE82C, 23789}, {0xE832, 23795}, {0xE843, 23812}, {0xE854, 23829}, {0xE864, 23845},
}};

// The ranges table as (pointer, code point) pairs.
struct Range {
    std::uint32_t pointer;
    std::uint32_t code_point;
};

Range range_at(std::span<const std::uint32_t> ranges, std::size_t i) { return {ranges[2 * i], ranges[2 * i + 1]}; }

char32_t ranges_code_point(std::uint32_t pointer) {
    if ((pointer > kLastBmpRangePointer && pointer < kFirstAstralPointer) || pointer > kLastAstralPointer) return 0;
    if (pointer == kE7C7Pointer) return 0xE7C7;
    const std::span<const std::uint32_t> ranges = index_gb18030_ranges();
    std::size_t low = 0, high = ranges.size() / 2;  // the last range whose pointer is <= pointer
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        (range_at(ranges, middle).pointer <= pointer ? low : high) = middle;
    }
    const Range range = range_at(ranges, low);
    return range.code_point + (pointer - range.pointer);
}

std::uint32_t ranges_pointer(char32_t code_point) {
    if (code_point == 0xE7C7) return kE7C7Pointer;
    const std::span<const std::uint32_t> ranges = index_gb18030_ranges();
    std::size_t low = 0, high = ranges.size() / 2;  // the last range whose code point is <= code_point
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        (range_at(ranges, middle).code_point <= code_point ? low : high) = middle;
    }
    const Range range = range_at(ranges, low);
    return range.pointer + (code_point - range.code_point);
}

DecodeStep decode_four_bytes(std::string_view bytes, std::size_t pos) {
    const std::size_t left = bytes.size() - pos;
    if (left < 3) return DecodeStep::failure(static_cast<std::uint32_t>(left));  // cut short at the end
    const std::uint8_t third = byte_at(bytes, pos + 2);
    if (!in_range(third, 0x81, 0xFE)) return DecodeStep::failure(1);
    if (left < 4) return DecodeStep::failure(3);
    const std::uint8_t fourth = byte_at(bytes, pos + 3);
    if (!in_range(fourth, 0x30, 0x39)) return DecodeStep::failure(1);
    const std::uint32_t pointer = (byte_at(bytes, pos) - 0x81u) * kFourByteCount +
                                  (byte_at(bytes, pos + 1) - 0x30u) * (10 * 126) + (third - 0x81u) * 10 +
                                  (fourth - 0x30u);
    return DecodeStep{ranges_code_point(pointer), 0, 4};
}

DecodeStep decode_step(std::span<const char16_t> index, std::string_view bytes, std::size_t pos) {
    const std::uint8_t first = byte_at(bytes, pos);
    if (first == 0x80) return DecodeStep{0x20AC, 0, 1};
    if (first == 0xFF) return DecodeStep::failure(1);
    if (pos + 1 == bytes.size()) return DecodeStep::failure(1);
    const std::uint8_t second = byte_at(bytes, pos + 1);
    if (in_range(second, 0x30, 0x39)) return decode_four_bytes(bytes, pos);
    if (!in_range(second, 0x40, 0x7E) && !in_range(second, 0x80, 0xFE)) return bad_trail(second);
    return indexed_pair(index, (first - 0x81u) * 190 + (second - (second < 0x7F ? 0x40u : 0x41u)), second);
}

const ReverseIndex& reverse_gb18030() {
    static const ReverseIndex reverse = [] {
        ReverseIndex built(index_gb18030());
        for (const auto& [code_point, pointer] : kPrivateUsePointers) built.assign(code_point, pointer);
        return built;
    }();
    return reverse;
}

// The four-byte form of a character outside the two-byte table: rare, so kept out of line.
[[gnu::noinline]] EncodedChar encode_four_bytes(char32_t code_point) {
    std::uint32_t pointer = ranges_pointer(code_point);
    const std::uint32_t first = pointer / kFourByteCount;
    pointer %= kFourByteCount;
    const std::uint32_t second = pointer / (10 * 126);
    pointer %= 10 * 126;
    return EncodedChar::of(first + 0x81, second + 0x30, pointer / 10 + 0x81, pointer % 10 + 0x30);
}

inline EncodedChar encode_char(const ReverseIndex& reverse, char32_t code_point, bool gbk) {
    if (code_point == 0xE5E5) return {};
    if (gbk && code_point == 0x20AC) return EncodedChar::of(0x80);
    if (const std::uint32_t pointer = reverse.pointer(code_point); pointer != ReverseIndex::kNone) {
        const std::uint32_t trail = pointer % 190;
        return EncodedChar::of(pointer / 190 + 0x81, trail + (trail < 0x3F ? 0x40 : 0x41));
    }
    if (gbk) return {};
    return encode_four_bytes(code_point);
}

}  // namespace

std::optional<std::string> decode_gb18030(std::string_view bytes, bool strict) {
    return run_decoder(bytes, strict, index_gb18030(), decode_step);
}

std::optional<std::string> encode_gb18030(std::string_view text, bool gbk) {
    const ReverseIndex& reverse = reverse_gb18030();
    return run_encoder(text, [&reverse, gbk](char32_t code_point) { return encode_char(reverse, code_point, gbk); });
}

std::optional<Gb18030Trial> decode_gb18030_trial(std::string_view bytes) {
    const ReverseIndex& reverse = reverse_gb18030();
    bool gbk = true;
    // ASCII, 80 and every two-byte character are in GBK's table (bar U+E5E5, which the
    // encoders refuse); a four-byte character is only when the table has it as well.
    auto step = [&reverse, &gbk](std::span<const char16_t> index, std::string_view in, std::size_t pos) {
        const DecodeStep decoded = decode_step(index, in, pos);
        if (gbk && !decoded.error() && (decoded.consumed == 4 || decoded.first == 0xE5E5)) {
            gbk = encode_char(reverse, decoded.first, true).size != 0;
        }
        return decoded;
    };
    std::optional<std::string> text = run_decoder(bytes, true, index_gb18030(), step);
    if (!text) return std::nullopt;
    return Gb18030Trial{std::move(*text), gbk};
}

}  // namespace ombly::project::legacy
