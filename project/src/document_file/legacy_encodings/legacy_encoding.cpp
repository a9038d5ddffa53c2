#include "document_file/legacy_encodings/legacy_encoding.h"

#include "document_file/legacy_encodings/big5_codec.h"
#include "document_file/legacy_encodings/encoding_indexes.h"
#include "document_file/legacy_encodings/euc_jp_codec.h"
#include "document_file/legacy_encodings/euc_kr_codec.h"
#include "document_file/legacy_encodings/gb18030_codec.h"
#include "document_file/legacy_encodings/reverse_index.h"
#include "document_file/legacy_encodings/shift_jis_codec.h"
#include "document_file/legacy_encodings/single_byte_codec.h"

namespace ombly::project::legacy {

namespace {

std::span<const char16_t> single_byte_index(LegacyEncoding encoding) {
    switch (encoding) {
        case LegacyEncoding::Windows1250: return index_windows_1250();
        case LegacyEncoding::Windows1251: return index_windows_1251();
        case LegacyEncoding::Windows1252: return index_windows_1252();
        default: return index_koi8_r();
    }
}

// Each built on first use of its encoding.
const ReverseIndex& single_byte_reverse(LegacyEncoding encoding) {
    switch (encoding) {
        case LegacyEncoding::Windows1250: {
            static const ReverseIndex reverse(index_windows_1250());
            return reverse;
        }
        case LegacyEncoding::Windows1251: {
            static const ReverseIndex reverse(index_windows_1251());
            return reverse;
        }
        case LegacyEncoding::Windows1252: {
            static const ReverseIndex reverse(index_windows_1252());
            return reverse;
        }
        default: {
            static const ReverseIndex reverse(index_koi8_r());
            return reverse;
        }
    }
}

}  // namespace

std::optional<std::string> decode_legacy(LegacyEncoding encoding, std::string_view bytes, bool strict) {
    switch (encoding) {
        case LegacyEncoding::Gbk:
        case LegacyEncoding::Gb18030: return decode_gb18030(bytes, strict);
        case LegacyEncoding::Big5: return decode_big5(bytes, strict);
        case LegacyEncoding::ShiftJis: return decode_shift_jis(bytes, strict);
        case LegacyEncoding::EucJp: return decode_euc_jp(bytes, strict);
        case LegacyEncoding::EucKr: return decode_euc_kr(bytes, strict);
        default: return decode_single_byte(single_byte_index(encoding), bytes, strict);
    }
}

std::optional<std::string> encode_legacy(LegacyEncoding encoding, std::string_view text) {
    switch (encoding) {
        case LegacyEncoding::Gbk: return encode_gb18030(text, true);
        case LegacyEncoding::Gb18030: return encode_gb18030(text, false);
        case LegacyEncoding::Big5: return encode_big5(text);
        case LegacyEncoding::ShiftJis: return encode_shift_jis(text);
        case LegacyEncoding::EucJp: return encode_euc_jp(text);
        case LegacyEncoding::EucKr: return encode_euc_kr(text);
        default: return encode_single_byte(single_byte_reverse(encoding), text);
    }
}

}  // namespace ombly::project::legacy
