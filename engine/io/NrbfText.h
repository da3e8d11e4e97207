#pragma once

#include <string>
#include <string_view>

// The text rules of the format, shared by the reader, the writer and record validation.
namespace engine::nrbf::text {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The invariant decimal form "-?digits(.digits)?" of a value a 96-bit decimal can hold: at most
// 28 digits after the point and a magnitude of at most 79228162514264337593543950335.
bool IsValidDecimalText(std::string_view text);

// The UTF-8 form of a UTF-16 code unit that is not a surrogate half (1 to 3 bytes).
std::string EncodeChar(char16_t unit);

// A UTF-16 code unit is a surrogate half and cannot stand alone as a character.
inline bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace engine::nrbf::text
