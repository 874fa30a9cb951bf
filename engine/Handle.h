#pragma once
// Generational handles: an index into a slot table plus the generation the slot had when the handle
// was taken. A handle to something released resolves to nothing instead of to freed memory.
#include <cstdint>
#include <functional>
#include <vector>

namespace unpark {

struct Handle {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t gen = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const Handle&) const = default;
};

template <typename T>
class SlotTable {
 public:
  SlotTable() { slots_.push_back({nullptr, 0}); }
  Handle Add(T* item) {
    uint32_t idx;
    if (!free_.empty()) {
      idx = free_.back();
      free_.pop_back();
    } else {
      idx = static_cast<uint32_t>(slots_.size());
      slots_.push_back({nullptr, 0});
    }
    slots_[idx].item = item;
    return {idx, slots_[idx].gen};
  }
  void Remove(Handle h) {
    if (!Get(h)) return;
    slots_[h.index].item = nullptr;
    slots_[h.index].gen += 1;
    free_.push_back(h.index);
  }
  T* Get(Handle h) const {
    if (h.index == 0 || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.gen == h.gen ? s.item : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - 1 - free_.size(); }

 private:
  struct Slot {
    T* item;
    uint32_t gen;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace unpark

template <>
struct std::hash<unpark::Handle> {
  size_t operator()(const unpark::Handle& h) const noexcept {
    return std::hash<uint64_t>()((uint64_t(h.gen) << 32) | h.index);
  }
};
