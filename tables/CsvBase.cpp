/*
 * Loads the tables listed in tables_, through asynchronous text requests or directly from files.
 * Both ways hand the text to the spec's load function, which parses it and caches the table, so a
 * failure leaves the tables read before it in the store. Error texts get their file name from
 * AssetDisplayName.
 */
#include "tables/CsvBase.h"

#include <filesystem>
#include <system_error>

#include "engine/AssetPath.h"
#include "engine/Paths.h"

namespace unpark {

std::string AssetDisplayName(const TextAsset& asset) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path root = fs::weakly_canonical(Paths::AssetsRoot(), ec);
  if (!ec && !asset.path.empty()) {
    // This only compares path text: with root /g/assets, /g/assets/t/a.csv becomes t/a.csv, while
    // /g/b.csv becomes ../b.csv and is shown by its full path instead.
    fs::path rel = fs::path(asset.path).lexically_relative(root);
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
  }
  return asset.path.empty() ? asset.name : asset.path;
}

namespace csv_detail {
std::optional<LoadError> CellError(const std::string& file, const CsvFile& csv, const CsvRow& row,
                                   const char* column, const std::string& cell, const char* expected) {
  // ColumnIndex counts from 0 and gives -1 for an unknown name, so adding 1 yields the 1-based
  // column, or 0 for not known.
  int col = csv.ColumnIndex(column) + 1;
  return LoadError{file, row.line, col, "",
                   std::string("column \"") + column + "\": expected " + expected + ", got \"" + cell + "\""};
}
}  // namespace csv_detail

void CsvBase::LoadFile(std::function<void()> cb, std::function<void(const LoadError&)> onError) {
  struct Progress {
    int requested = 0, done = 0;
    bool failed = false;
    std::function<void()> cb;
    std::function<void(const LoadError&)> onError;
  };
  // Shared by the callbacks, as they run after this function has returned. They also hold a plain
  // this, so the store must outlive the requests.
  auto progress = std::make_shared<Progress>();
  progress->cb = std::move(cb);
  progress->onError = std::move(onError);
  auto fail = [progress](const LoadError& err) {
    if (progress->failed) return;
    progress->failed = true;
    Log::Error(err.ToString());
    if (progress->onError) progress->onError(err);
  };
  // Every request goes out before any answer can arrive (answers come on a later frame), so the
  // count of requests is final when the first answer is counted.
  for (const TableSpec& spec : tables_) {
    progress->requested++;
    TextAssetLoader::LoadTextAsync(spec.path, nullptr, [this, spec, progress, fail](std::optional<TextAsset> asset) {
      // Answers that arrive after the first failure are dropped, so their tables are not cached.
      if (progress->failed) return;
      if (!asset) return fail(LoadError{spec.path, 0, 0, "", "table not found"});
      if (auto err = spec.load(*this, asset->text, AssetDisplayName(*asset))) return fail(*err);
      if (++progress->done == progress->requested && progress->cb) progress->cb();
    });
  }
}

std::optional<LoadError> CsvBase::LoadTableNow(const TableSpec& spec) {
  std::string path;
  auto text = AssetPath::ReadText(spec.path, &path);
  if (!text) return LoadError{spec.path, 0, 0, "", "table not found"};
  return spec.load(*this, *text, AssetDisplayName(TextAsset{spec.path, path, ""}));
}

std::optional<LoadError> CsvBase::LoadFileNow() {
  for (const TableSpec& spec : tables_)
    if (auto err = LoadTableNow(spec)) return err;
  return std::nullopt;
}

}  // namespace unpark
