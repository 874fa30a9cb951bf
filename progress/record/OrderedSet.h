#pragma once
// A set and a map that remember insertion order, so the saved record lists its members in the
// order they were added and a load followed by a save gives back the same text. Membership goes
// through a hash index beside the order: a stored set of a million skins loads in linear time.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace unpark {

template <typename T>
class OrderedSet {
 public:
  bool Contains(const T& v) const { return index_.count(v) != 0; }
  // False when already present.
  bool Add(const T& v) {
    if (!index_.insert(v).second) return false;
    items_.push_back(v);
    return true;
  }
  bool Remove(const T& v) {
    if (!index_.erase(v)) return false;
    items_.erase(std::find(items_.begin(), items_.end(), v));
    return true;
  }
  void Clear() {
    items_.clear();
    index_.clear();
  }
  size_t Count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  bool operator==(const OrderedSet& o) const { return items_ == o.items_; }

 private:
  std::vector<T> items_;
  std::unordered_set<T> index_;
};

template <typename K, typename V>
class OrderedMap {
 public:
  V* Find(const K& k) {
    auto it = index_.find(k);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  const V* Find(const K& k) const { return const_cast<OrderedMap*>(this)->Find(k); }
  bool ContainsKey(const K& k) const { return index_.count(k) != 0; }
  // The value under k; a new entry at the end when absent.
  V& operator[](const K& k) {
    if (V* v = Find(k)) return *v;
    index_.emplace(k, items_.size());
    items_.emplace_back(k, V{});
    return items_.back().second;
  }
  bool Remove(const K& k) {
    auto it = index_.find(k);
    if (it == index_.end()) return false;
    const size_t at = it->second;
    index_.erase(it);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& [key, pos] : index_)
      if (pos > at) --pos;
    return true;
  }
  void Clear() {
    items_.clear();
    index_.clear();
  }
  size_t Count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  // Values may change in place; keys must not.
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  bool operator==(const OrderedMap& o) const { return items_ == o.items_; }

 private:
  std::vector<std::pair<K, V>> items_;
  std::unordered_map<K, size_t> index_;
};

}  // namespace unpark
