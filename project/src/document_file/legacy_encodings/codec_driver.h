// The loops shared by the legacy decoders and encoders. Each codec supplies one step: the
// code point(s) of the bytes at a position, or the bytes of one code point. ASCII stands for
// itself in every legacy encoding here, so the loops copy ASCII runs without a step.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/text/utf8.h"
#include "document_file/legacy_encodings/output_buffer.h"

namespace ombly::project::legacy {

// What the decoder makes of the bytes at one position that is not ASCII: one or two code
// points, or an error, and how many bytes it takes. After an error a decoder takes only the
// bytes it rejects; the next step starts again at the first byte it gave back.
struct DecodeStep {
    char32_t first = 0;
    char32_t second = 0;  // Big5 has four pointers that give two code points
    std::uint32_t consumed = 1;

    bool error() const { return first == 0; }
    static DecodeStep failure(std::uint32_t consumed) { return {0, 0, consumed}; }
};

inline std::uint8_t byte_at(std::string_view bytes, std::size_t pos) { return static_cast<std::uint8_t>(bytes[pos]); }
inline bool in_range(std::uint8_t byte, std::uint8_t low, std::uint8_t high) { return byte >= low && byte <= high; }

// The error for a second byte that does not complete a pair: an ASCII byte is read again,
// any other is taken with the first.
inline DecodeStep bad_trail(std::uint8_t trail) { return DecodeStep::failure(trail < 0x80 ? 1 : 2); }

// The code point of a two-byte pair through its pointer, or the error for its second byte.
template <typename CodePoint>
DecodeStep indexed_pair(std::span<const CodePoint> index, std::uint32_t pointer, std::uint8_t trail) {
    if (pointer < index.size() && index[pointer] != 0) return DecodeStep{index[pointer], 0, 2};
    return bad_trail(trail);
}

// Decodes `bytes` to UTF-8, calling `step(index, bytes, pos)` at each position that is not
// ASCII. A strict decoding gives nothing on the first error; a lossy one writes U+FFFD for each.
template <typename Index, typename Step>
std::optional<std::string> run_decoder(std::string_view bytes, bool strict, const Index& index, Step step) {
    OutputBuffer out(bytes.size() + bytes.size() / 2);
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (byte_at(bytes, pos) < 0x80) {
            const std::size_t ascii = text::ascii_prefix_length(bytes.substr(pos));
            out.append(bytes.substr(pos, ascii));
            pos += ascii;
            continue;
        }
        const DecodeStep decoded = step(index, bytes, pos);
        pos += decoded.consumed;
        if (decoded.error()) {
            if (strict) return std::nullopt;
            out.append(text::kReplacementUtf8);
            continue;
        }
        char* at = out.room(8);
        std::size_t written = text::write_utf8(at, decoded.first);
        if (decoded.second != 0) written += text::write_utf8(at + written, decoded.second);
        out.commit(written);
    }
    return std::move(out).take();
}

// The bytes of one code point, the first in the lowest eight bits; an empty one when the
// encoding has no bytes for it. Kept in one register on its way to the output.
struct EncodedChar {
    std::uint32_t bytes = 0;
    std::uint32_t size = 0;

    static EncodedChar of(std::uint32_t a) { return {a & 0xFF, 1}; }
    static EncodedChar of(std::uint32_t a, std::uint32_t b) { return {(a & 0xFF) | (b & 0xFF) << 8, 2}; }
    static EncodedChar of(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return {(a & 0xFF) | (b & 0xFF) << 8 | (c & 0xFF) << 16 | (d & 0xFF) << 24, 4};
    }

    // Writes all four bytes (the room must have them); the output then keeps `size`.
    void write(char* out) const {
        for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(bytes >> (8 * i));
    }
};

// Encodes UTF-8 `text`; nothing when a character has no bytes in the encoding (or the text
// is not UTF-8). Never a partial result.
template <typename Encode>
std::optional<std::string> run_encoder(std::string_view text, Encode encode) {
    OutputBuffer out(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (byte_at(text, pos) < 0x80) {
            const std::size_t ascii = text::ascii_prefix_length(text.substr(pos));
            out.append(text.substr(pos, ascii));
            pos += ascii;
            continue;
        }
        const std::optional<char32_t> code_point = text::next_scalar(text, pos);
        if (!code_point) return std::nullopt;
        const EncodedChar encoded = encode(*code_point);
        if (encoded.size == 0) return std::nullopt;
        encoded.write(out.room(4));
        out.commit(encoded.size);
    }
    return std::move(out).take();
}

}  // namespace ombly::project::legacy
