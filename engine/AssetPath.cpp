/*
 * Turns an asset name into a file under the assets root, and that file into text. ReadText runs
 * the whole path: Normalize cleans the name, Resolve finds a regular file and checks where it
 * really lies, and ReadFile loads it. ReadFile takes a disk path and does not go through Resolve
 * itself.
 */
#include "engine/AssetPath.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Paths.h"

namespace fs = std::filesystem;

namespace unpark {

std::optional<std::string> AssetPath::Normalize(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c == '\\') c = '/';
  if (!s.empty() && s[0] == '/') return std::nullopt;
  std::vector<std::string> steps;
  size_t i = 0;
  // `<=` gives a trailing slash one last, empty step, which is dropped; j + 1 then passes the end
  // and stops the loop. "model//./car/" comes out as "model/car".
  while (i <= s.size()) {
    size_t j = s.find('/', i);
    if (j == std::string::npos) j = s.size();
    std::string step = s.substr(i, j - i);
    if (step == "..") return std::nullopt;
    if (step.find(':') != std::string::npos) return std::nullopt;  // "C:" and URL schemes
    if (!step.empty() && step != ".") steps.push_back(step);
    i = j + 1;
  }
  if (steps.empty()) return std::nullopt;
  std::string out;
  for (size_t k = 0; k < steps.size(); ++k) out += (k ? "/" : "") + steps[k];
  return out;
}

const std::vector<std::string>& AssetPath::TextExtensions() {
  static const std::vector<std::string> ext = {".json", ".csv", ".txt"};
  return ext;
}

std::optional<std::string> AssetPath::Resolve(std::string_view name, const std::vector<std::string>& extensions) {
  auto norm = Normalize(name);
  if (!norm) return std::nullopt;
  std::error_code ec;
  // The root has its links resolved as well, because it is compared below with file paths whose
  // links are resolved.
  fs::path root = fs::weakly_canonical(Paths::AssetsRoot(), ec);
  if (ec) return std::nullopt;
  auto inside = [&](const fs::path& p) -> std::optional<std::string> {
    std::error_code e2;
    if (!fs::is_regular_file(p, e2)) return std::nullopt;
    // A link inside the tree may still point out of it.
    fs::path real = fs::weakly_canonical(p, e2);
    if (e2) return std::nullopt;
    auto rel = real.lexically_relative(root);
    // An empty result means no relative path exists between the two; a leading ".." means the file
    // lies outside the root.
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return real.string();
  };
  fs::path base = root / *norm;
  if (auto p = inside(base)) return p;
  for (const auto& e : extensions)
    if (auto p = inside(fs::path(base.string() + e))) return p;
  return std::nullopt;
}

std::optional<std::string> AssetPath::ResolveText(std::string_view name) { return Resolve(name, TextExtensions()); }

std::optional<std::string> AssetPath::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file sets the fail bit on `ss`, not the bad bit on `in`, so it comes back as an empty
  // string, not nullopt.
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::optional<std::string> AssetPath::ReadText(std::string_view name, std::string* resolvedPath) {
  auto p = ResolveText(name);
  if (!p) return std::nullopt;
  if (resolvedPath) *resolvedPath = *p;
  return ReadFile(*p);
}

}  // namespace unpark
