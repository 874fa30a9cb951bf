/*
 * Checks JSON values by type and copies them out, turning a mismatch into a false return and a
 * stored message. The failing checks all go through Fail, which keeps the first message, so
 * callers can return at once or chain reads and still report the earliest cause. A JSON value does
 * not know where it sits, so callers build its path with Member and Index and pass it along.
 */
#include "engine/model/JsonPath.h"

namespace unpark {

using nlohmann::json;

std::optional<json> JsonReader::Parse(const std::string& text) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // Byte offset to line and column, which is what a person editing the file needs.
    size_t byte = e.byte > 0 ? e.byte - 1 : 0;
    int line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    Fail("", "line " + std::to_string(line) + ", column " + std::to_string(col) + ": not valid JSON");
    return std::nullopt;
  }
}

bool JsonReader::Fail(const std::string& path, const std::string& what) {
  // A later failure leaves the stored text alone but still returns false. The path part is dropped
  // when empty, which is how syntax errors are reported.
  if (error_.empty()) error_ = file_ + ": " + (path.empty() ? "" : path + ": ") + what;
  return false;
}

std::string JsonReader::Member(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string JsonReader::Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

bool JsonReader::Number(const json& v, const std::string& path, float* out) {
  if (!v.is_number()) return Fail(path, "expected a number");
  *out = v.get<float>();
  return true;
}

bool JsonReader::Bool(const json& v, const std::string& path, bool* out) {
  if (!v.is_boolean()) return Fail(path, "expected true or false");
  *out = v.get<bool>();
  return true;
}

bool JsonReader::String(const json& v, const std::string& path, std::string* out) {
  if (!v.is_string()) return Fail(path, "expected a string");
  *out = v.get<std::string>();
  return true;
}

bool JsonReader::Vec2Of(const json& v, const std::string& path, Vec2* out) {
  // The size test has to come before the indexing, because reading past the end of a const array
  // is undefined. The output is written after all checks, so a failure leaves it unchanged.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    return Fail(path, "expected an array of 2 numbers");
  *out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

bool JsonReader::Vec3Of(const json& v, const std::string& path, Vec3* out) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    return Fail(path, "expected an array of 3 numbers");
  *out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  return true;
}

bool JsonReader::ColorOf(const json& v, const std::string& path, Color* out) {
  if (v.is_string()) {
    auto c = Color::FromHex(v.get<std::string>());
    if (!c) return Fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    *out = *c;
    return true;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Components gather here first, so a bad one leaves the output untouched, and an array of
    // three keeps alpha at 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return Fail(path, "expected colour components as numbers 0..1");
      c[i] = v[i].get<float>();
      if (c[i] < 0 || c[i] > 1) return Fail(Index(path, i), "expected a colour component in 0..1");
    }
    *out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  return Fail(path, "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
}

bool JsonReader::Object(const json& v, const std::string& path) {
  return v.is_object() || Fail(path, "expected an object");
}

bool JsonReader::Array(const json& v, const std::string& path) {
  return v.is_array() || Fail(path, "expected an array");
}

bool JsonReader::OnlyKnown(const json& obj, const std::string& path, std::initializer_list<std::string_view> known) {
  // Callers check Object first: key() throws when the iterator walks an array.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& k = it.key();
    if (!k.empty() && k[0] == '_') continue;
    bool found = false;
    for (auto kk : known) found = found || kk == k;
    if (!found) return Fail(Member(path, k), "unknown member");
  }
  return true;
}

}  // namespace unpark
