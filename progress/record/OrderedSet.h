#pragma once
// A set and a map that remember insertion order, so the saved record lists its members in the
// order they were added and a load followed by a save gives back the same text.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace unpark {

template <typename T>
class OrderedSet {
 public:
  bool Contains(const T& v) const { return std::find(items_.begin(), items_.end(), v) != items_.end(); }
  // False when already present.
  bool Add(const T& v) {
    if (Contains(v)) return false;
    items_.push_back(v);
    return true;
  }
  bool Remove(const T& v) {
    auto it = std::find(items_.begin(), items_.end(), v);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }
  void Clear() { items_.clear(); }
  size_t Count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  bool operator==(const OrderedSet& o) const { return items_ == o.items_; }

 private:
  std::vector<T> items_;
};

template <typename K, typename V>
class OrderedMap {
 public:
  V* Find(const K& k) {
    for (auto& e : items_)
      if (e.first == k) return &e.second;
    return nullptr;
  }
  const V* Find(const K& k) const { return const_cast<OrderedMap*>(this)->Find(k); }
  bool ContainsKey(const K& k) const { return Find(k) != nullptr; }
  // The value under k; a new entry at the end when absent.
  V& operator[](const K& k) {
    if (V* v = Find(k)) return *v;
    items_.emplace_back(k, V{});
    return items_.back().second;
  }
  bool Remove(const K& k) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (it->first == k) {
        items_.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { items_.clear(); }
  size_t Count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  bool operator==(const OrderedMap& o) const { return items_ == o.items_; }

 private:
  std::vector<std::pair<K, V>> items_;
};

}  // namespace unpark
