#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/base/Result.h"

namespace engine {

// Deeper than this, a document is refused before it is parsed: none of ours nests more than a
// few levels, and printing or freeing a deep one recurses once a level.
inline constexpr int kMaxJsonDepth = 64;

// The one way JSON text is read: every error of the parser (syntax, a number beyond a double,
// bad UTF-8, nested deeper than kMaxJsonDepth) comes back as a message naming `name`, never as
// an exception.
Result<nlohmann::json> ParseJson(const std::string& text, const std::string& name);

// A value as the messages show it: its JSON text, cut short after `limit` characters.
std::string JsonExcerpt(const nlohmann::json& j, size_t limit = 60);

// Numbers of a document as the game's types, without undefined conversions: nothing when the
// value is not a number, not finite, not whole (for the integer) or out of the type's range.
std::optional<int> JsonToInt(const nlohmann::json& j);
std::optional<float> JsonToFloat(const nlohmann::json& j);

}  // namespace engine
