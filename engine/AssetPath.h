#pragma once
// Packaged assets are named as the code names them ("config\mapJson", "model/car/car2_2"): the
// name is normalised to forward slashes, resolved under the assets root, tried as given and then
// with the known extensions, and refused when it would leave the root.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unpark {

class AssetPath {
 public:
  // Forward slashes, no empty or "." steps; nullopt when a ".." step or an absolute path would
  // leave the root.
  static std::optional<std::string> Normalize(std::string_view name);
  // The file on disk for an asset name, or nullopt (not found, or refused).
  static std::optional<std::string> Resolve(std::string_view name, const std::vector<std::string>& extensions);
  static std::optional<std::string> ResolveText(std::string_view name);  // .json .csv .txt
  // The whole file, or nullopt when it cannot be found or read.
  static std::optional<std::string> ReadText(std::string_view name, std::string* resolvedPath = nullptr);
  static std::optional<std::string> ReadFile(const std::string& path);
  static const std::vector<std::string>& TextExtensions();
};

}  // namespace unpark
