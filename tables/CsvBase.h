#pragma once
// Reads table texts into typed records and caches one table per record class. Loading reports
// a bad text as a LoadError value naming the file, line and column; nothing is thrown.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "framework/TextAssetLoader.h"
#include "tables/CsvCell.h"
#include "tables/CsvTable.h"
#include "tables/CsvText.h"
#include "tables/LoadError.h"
#include "tables/TBCsvData.h"

namespace unpark {

class CsvBase {
 public:
  virtual ~CsvBase() = default;

  // Record class -> its table.
  std::unordered_map<std::type_index, std::shared_ptr<const void>> csvDatas;

  // One table this store loads: where it lives and how its text becomes the cached table.
  struct TableSpec {
    std::string path;
    std::string name;
    std::function<std::optional<LoadError>(CsvBase&, std::string_view text, const std::string& file)> load;
  };
  const std::vector<TableSpec>& Tables() const { return tables_; }

  // Asks for every table at once; cb runs exactly once, after the last one is cached. The first
  // table that does not read is logged as one error and given to onError, and cb never runs.
  void LoadFile(std::function<void()> cb, std::function<void(const LoadError&)> onError = {});
  // The same from files at hand, at once (tools, benchmarks): the first error, or nothing.
  std::optional<LoadError> LoadFileNow();
  std::optional<LoadError> LoadTableNow(const TableSpec& entry);

  static std::optional<LoadError> LoadCsvFile(std::string_view text, const std::string& file, CsvFile& out) {
    return CsvText::Parse(text, file, out);
  }

  // Rows to records of T; a column T has and the header lacks logs "<name> is null" per row.
  template <typename T>
  static std::optional<LoadError> LoadCsvData(std::string_view text, const std::string& file, CsvTable<T>& out);
  template <typename T>
  static std::optional<LoadError> LoadCsvData(const CsvFile& csv, const std::string& file, CsvTable<T>& out);

  template <typename T>
  void Store(CsvTable<T> table) {
    csvDatas[std::type_index(typeid(T))] = std::make_shared<const CsvTable<T>>(std::move(table));
  }
  // The cached table, or one shared empty table when none was loaded. Both outlive the call, so
  // `for (auto& r : *GetCsvFileDatas<T>())` is safe (a fresh temporary would be freed before the loop).
  template <typename T>
  std::shared_ptr<const CsvTable<T>> GetCsvFileDatas() const {
    static const std::shared_ptr<const CsvTable<T>> kNone = std::make_shared<const CsvTable<T>>();
    auto it = csvDatas.find(std::type_index(typeid(T)));
    if (it == csvDatas.end()) return kNone;
    return std::static_pointer_cast<const CsvTable<T>>(it->second);
  }
  template <typename T>
  std::shared_ptr<const T> GetCsvLineData(int32_t id) const {
    auto it = csvDatas.find(std::type_index(typeid(T)));
    if (it == csvDatas.end()) return nullptr;
    const auto* rec = static_cast<const CsvTable<T>*>(it->second.get())->Find(id);
    return rec ? *rec : nullptr;
  }
  template <typename T>
  bool GetCsvLineData(int32_t id, std::shared_ptr<const T>& outdata) const {
    outdata = GetCsvLineData<T>(id);
    return outdata != nullptr;
  }

 protected:
  template <typename T>
  void AddTable() {
    tables_.push_back({T::kPath, T::kTable, [](CsvBase& self, std::string_view text, const std::string& file) {
                         CsvTable<T> table;
                         auto err = LoadCsvData<T>(text, file, table);
                         if (!err) self.Store<T>(std::move(table));
                         return err;
                       }});
  }

 private:
  std::vector<TableSpec> tables_;
};

// The file name an error shows: relative to the assets root when the file lies under it.
std::string AssetDisplayName(const TextAsset& asset);

namespace csv_detail {
std::optional<LoadError> CellError(const std::string& file, const CsvFile& csv, const CsvRow& row,
                                   const char* column, const std::string& cell, const char* expected);
}

template <typename T>
std::optional<LoadError> CsvBase::LoadCsvData(std::string_view text, const std::string& file, CsvTable<T>& out) {
  CsvFile csv;
  if (auto err = CsvText::Parse(text, file, csv)) return err;
  return LoadCsvData<T>(csv, file, out);
}

template <typename T>
std::optional<LoadError> CsvBase::LoadCsvData(const CsvFile& csv, const std::string& file, CsvTable<T>& out) {
  out.clear();
  out.reserve(csv.rows.size());
  for (const auto& entry : csv.rows) {
    const std::string& key = entry.first;
    const CsvRow& row = entry.second;
    auto rec = std::make_shared<T>();
    auto fill = [&](const char* name, auto member) -> std::optional<LoadError> {
      const std::string* cell = csv.Cell(row, name);
      if (!cell) {
        Log::Info(std::string(name) + " is null");
        return std::nullopt;
      }
      if (cell->empty()) return std::nullopt;
      using M = std::remove_reference_t<decltype((*rec).*member)>;
      if constexpr (std::is_same_v<M, std::string>) {
        (*rec).*member = *cell;
      } else if constexpr (std::is_same_v<M, bool>) {
        auto v = CsvCell::ToInt16(*cell);
        if (!v) return csv_detail::CellError(file, csv, row, name, *cell, "a 16-bit integer (0 false, else true)");
        (*rec).*member = *v != 0;
      } else if constexpr (std::is_same_v<M, float>) {
        auto v = CsvCell::ToFloat(*cell);
        if (!v) return csv_detail::CellError(file, csv, row, name, *cell, "a decimal number");
        (*rec).*member = *v;
      } else {
        auto v = CsvCell::ToInt(*cell);
        if (!v) return csv_detail::CellError(file, csv, row, name, *cell, "a 32-bit integer");
        (*rec).*member = *v;
      }
      return std::nullopt;
    };
    for (const auto& col : T::Columns()) {
      auto err = std::visit([&](auto member) { return fill(col.name, member); }, col.member);
      if (err) return err;
    }
    if (auto err = fill("id", static_cast<int32_t T::*>(&TBCsvData::id))) return err;
    auto id = CsvCell::ToInt(key);
    if (!id) return LoadError{file, row.line, 1, "", "row key \"" + key + "\": expected a 32-bit integer"};
    out.Put(*id, std::move(rec));
  }
  return std::nullopt;
}

}  // namespace unpark
