#pragma once
// Reading packaged JSON with errors that say where: every failure names the file and the member
// path ("children[2].mesh.size"). Shared by the model and UI template loaders.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/model/Color.h"

namespace unpark {

class JsonReader {
 public:
  explicit JsonReader(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  // Parses text; on a syntax error records "line L, column C: ..." and returns nullopt.
  std::optional<nlohmann::json> Parse(const std::string& text);

  // Each records the first error (path + what was expected) and returns false on failure.
  bool Fail(const std::string& path, const std::string& what);
  bool Number(const nlohmann::json& v, const std::string& path, float* out);
  bool Bool(const nlohmann::json& v, const std::string& path, bool* out);
  bool String(const nlohmann::json& v, const std::string& path, std::string* out);
  bool Vec2Of(const nlohmann::json& v, const std::string& path, Vec2* out);
  bool Vec3Of(const nlohmann::json& v, const std::string& path, Vec3* out);
  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  bool ColorOf(const nlohmann::json& v, const std::string& path, Color* out);
  bool Object(const nlohmann::json& v, const std::string& path);
  bool Array(const nlohmann::json& v, const std::string& path);
  // Fails on a member not in `known` (typos would otherwise be silently ignored); members whose
  // name starts with "_" are comments.
  bool OnlyKnown(const nlohmann::json& obj, const std::string& path, std::initializer_list<std::string_view> known);

  static std::string Member(const std::string& path, std::string_view key);
  static std::string Index(const std::string& path, size_t i);

  bool ok() const { return error_.empty(); }
  // "<file>: <path>: <what>" (or "<file>: <what>" at the top).
  const std::string& error() const { return error_; }

 private:
  std::string file_;
  std::string error_;
};

}  // namespace unpark
