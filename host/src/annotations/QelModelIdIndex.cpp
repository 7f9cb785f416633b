#include "QelModelIdIndex.h"

#include <functional>
#include <stdexcept>

std::string_view QelModelIdIndex::Id(uint32_t number) const {
  const uint32_t begin = at_[number];
  const uint32_t end = number + 1 < at_.size() ? at_[number + 1] : static_cast<uint32_t>(text_.size());
  return std::string_view(text_.data() + begin, end - begin);
}

// The slot of `id`, or the empty slot where it would go.
size_t QelModelIdIndex::Probe(std::string_view id, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.number == kNone || (slot.hash == hash && Id(slot.number) == id)) return i;
  }
}

void QelModelIdIndex::Grow(size_t slots) {
  size_t size = 16;
  while (size < slots) size *= 2;
  if (size <= slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(size, Slot{});
  const size_t mask = size - 1;
  for (const Slot& slot : old) {
    if (slot.number == kNone) continue;
    size_t i = slot.hash & mask;
    while (slots_[i].number != kNone) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void QelModelIdIndex::Reserve(size_t count) {
  Grow(2 * count);
  at_.reserve(count);
}

std::pair<uint32_t, bool> QelModelIdIndex::Add(std::string_view id) {
  if (2 * (at_.size() + 1) > slots_.size()) Grow(2 * slots_.size() < 32 ? 32 : 2 * slots_.size());
  const uint64_t hash = std::hash<std::string_view>()(id);
  Slot& slot = slots_[Probe(id, hash)];
  if (slot.number != kNone) return {slot.number, false};
  if (text_.size() + id.size() >= kNone || at_.size() + 1 >= kNone) {
    throw std::length_error("too many identifiers in one model file");
  }
  slot = Slot{hash, static_cast<uint32_t>(at_.size())};
  at_.push_back(static_cast<uint32_t>(text_.size()));
  text_.append(id);
  return {slot.number, true};
}

uint32_t QelModelIdIndex::Find(std::string_view id) const {
  if (slots_.empty()) return kNone;
  return slots_[Probe(id, std::hash<std::string_view>()(id))].number;
}
