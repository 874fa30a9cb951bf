#pragma once
// A map that enumerates in the order keys first arrived. Putting an existing key again replaces
// the value in place, so a later duplicate keeps the first one's position.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace unpark {

template <typename K, typename V>
class OrderedTable {
 public:
  using Entry = std::pair<K, V>;

  // True when the key was new.
  bool Put(const K& key, V value) {
    auto [it, fresh] = index_.try_emplace(key, entries_.size());
    if (fresh) {
      entries_.emplace_back(key, std::move(value));
    } else {
      entries_[it->second].second = std::move(value);
    }
    return fresh;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(const K& key) const { return index_.count(key) != 0; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    index_.clear();
  }
  void reserve(size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
  }
  const Entry& at(size_t i) const { return entries_[i]; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<K, size_t> index_;
};

}  // namespace unpark
