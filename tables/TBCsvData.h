#pragma once
// The base of every table record, and how a record class lists its columns: C++ has no
// reflection, so each class names its columns (CSV header name -> member) once, and the loader
// stays generic over that list.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace unpark {

struct TBCsvData {
  int32_t id = 0;
  virtual ~TBCsvData() = default;
  // A shallow copy of the record, as its own class.
  virtual std::shared_ptr<TBCsvData> Clone() const { return std::make_shared<TBCsvData>(*this); }
};

template <typename T>
using CsvMember = std::variant<int32_t T::*, float T::*, std::string T::*, bool T::*>;

template <typename T>
struct CsvColumn {
  const char* name;
  CsvMember<T> member;
};

// A record class's columns after `id`, in declaration order.
template <typename T>
using CsvColumns = std::vector<CsvColumn<T>>;

#define UNPARK_CSV_RECORD(T)                                                                  \
  std::shared_ptr<TBCsvData> Clone() const override { return std::make_shared<T>(*this); } \
  static const CsvColumns<T>& Columns();

}  // namespace unpark
