#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/framework/Curve.h"

namespace game {

// Reads tuning fields out of a settings asset. Each field is written either as its value or as
// {"value": ..., "_doc": "what it is for"}; keys starting with "_" are notes. Every problem is
// logged with the file and the field, and the field keeps the value it had (its default):
// a mistyped tuning value should cost that value, never the match.
class SettingsReader {
  public:
    SettingsReader(const nlohmann::json& doc, std::string file);

    void Read(const char* key, int& out);
    void Read(const char* key, float& out);
    // A value outside least..most is refused (logged with the range) and the field keeps its
    // default.
    void Read(const char* key, int& out, int least, int most);
    void Read(const char* key, float& out, float least, float most);
    void Read(const char* key, bool& out);
    void Read(const char* key, std::string& out);
    void Read(const char* key, std::vector<float>& out);
    // Every entry within least..most, else the whole list keeps its default.
    void Read(const char* key, std::vector<float>& out, float least, float most);
    void Read(const char* key, engine::Vector3& out);
    void Read(const char* key, Curve& out);
    // A layer mask written as a list of layer numbers (0..31).
    void ReadLayerMask(const char* key, uint32_t& out);

    // Warns about fields nobody read (a misspelt name would otherwise be ignored silently).
    void Finish();
    int problems() const { return problems_; }

  private:
    const nlohmann::json* Find(const char* key);
    void Problem(const char* key, const std::string& what, const std::string& fallback);

    const nlohmann::json& doc_;
    std::string file_;
    std::set<std::string> seen_;
    int problems_ = 0;
};

}  // namespace game
