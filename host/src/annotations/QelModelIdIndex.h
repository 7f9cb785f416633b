#pragma once
// QelModelIdIndex: the identifiers of a model file, each mapped to its number in the order
// they were added. Open addressing over one flat array, the identifiers' text in one
// buffer: a file holds hundreds of thousands of identifiers, each looked up again by the
// references to it, and a table of nodes scattered among the model's objects made every
// lookup a run of cache and TLB misses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QelModelIdIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Room for `count` identifiers without growing.
  void Reserve(size_t count);
  // The number of `id`: a new one (the count before) and true, or the one it has and false.
  std::pair<uint32_t, bool> Add(std::string_view id);
  // The number of `id`, or kNone.
  uint32_t Find(std::string_view id) const;
  size_t Size() const { return at_.size(); }

 private:
  // Small, so that the table of a million identifiers stays within reach of the caches:
  // the hash's high half checks a slot before the text is compared.
  struct Slot {
    uint32_t check = 0;
    uint32_t number = kNone;
  };
  std::string_view Id(uint32_t number) const;
  size_t Probe(std::string_view id, uint64_t hash) const;
  void Grow(size_t count);
  static uint64_t Hash(std::string_view id);

  std::vector<Slot> slots_;    // a power of two, at most 70 % full
  std::string text_;           // every identifier, one after the other
  std::vector<uint32_t> at_;   // where each one starts in the text
};
