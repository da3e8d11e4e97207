#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/base/Result.h"

namespace engine {

// The one way JSON text is read: every error of the parser (syntax, a number beyond a double,
// bad UTF-8, too deep) comes back as a message naming `name`, never as an exception.
Result<nlohmann::json> ParseJson(const std::string& text, const std::string& name);

// Numbers of a document as the game's types, without undefined conversions: nothing when the
// value is not a number, not finite, not whole (for the integer) or out of the type's range.
std::optional<int> JsonToInt(const nlohmann::json& j);
std::optional<float> JsonToFloat(const nlohmann::json& j);

}  // namespace engine
