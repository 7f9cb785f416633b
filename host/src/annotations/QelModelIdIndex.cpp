/*
 * Implements an open-addressing hash index of identifiers. Add appends each new identifier's text
 * to one buffer and its start offset to at_, so an identifier's number is its position in at_. It
 * records that number, with the high half of the hash, in a slot. Probe walks the slots linearly
 * from the hash's low bits. Grow resizes to a power of two and reinserts every identifier from the
 * text, keeping the table under 70 % full, so a probe always meets an empty slot.
 */
#include "QelModelIdIndex.h"

#include <functional>
#include <stdexcept>

std::string_view QelModelIdIndex::Id(uint32_t number) const {
  const uint32_t begin = at_[number];
  // The last identifier ends at the end of the text. With at_ {0, 3} and five characters of text,
  // number 1 spans [3, 5).
  const uint32_t end = number + 1 < at_.size() ? at_[number + 1] : static_cast<uint32_t>(text_.size());
  return std::string_view(text_.data() + begin, end - begin);
}

uint64_t QelModelIdIndex::Hash(std::string_view id) { return std::hash<std::string_view>()(id); }

// The slot of `id`, or the empty slot where it would go.
size_t QelModelIdIndex::Probe(std::string_view id, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  // The low bits pick the first slot and the high half is stored as the check, so a mismatch is
  // usually caught without comparing text.
  const uint32_t check = static_cast<uint32_t>(hash >> 32);
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    // The walk stops at the first empty slot or the first match.
    if (slot.number == kNone || (slot.check == check && Id(slot.number) == id)) return i;
  }
}

// Room for `count` identifiers.
void QelModelIdIndex::Grow(size_t count) {
  // The smallest power of two from 16 that keeps count at or under 70 %. For count 100: 128 × 7 =
  // 896 < 1000, so the size is 256.
  size_t size = 16;
  while (size * 7 < count * 10) size *= 2;
  // The table never shrinks, and one already large enough is kept as it is.
  if (size <= slots_.size()) return;
  slots_.assign(size, Slot{});
  const size_t mask = size - 1;
  for (uint32_t number = 0; number < at_.size(); ++number) {
    const uint64_t hash = Hash(Id(number));
    size_t i = hash & mask;
    while (slots_[i].number != kNone) i = (i + 1) & mask;
    slots_[i] = Slot{static_cast<uint32_t>(hash >> 32), number};
  }
}

void QelModelIdIndex::Reserve(size_t count) {
  Grow(count);
  at_.reserve(count);
}

std::pair<uint32_t, bool> QelModelIdIndex::Add(std::string_view id) {
  // Growing comes before probing, since growth would invalidate the slot reference taken below.
  // With 16 slots holding 11 identifiers, 120 > 112 gives Grow(24), which yields 64 slots.
  if ((at_.size() + 1) * 10 > slots_.size() * 7) Grow(2 * (at_.size() + 1));
  const uint64_t hash = Hash(id);
  Slot& slot = slots_[Probe(id, hash)];
  if (slot.number != kNone) return {slot.number, false};
  // Offsets and numbers must stay below kNone, which marks an empty slot. The throw happens before
  // anything is changed.
  if (text_.size() + id.size() >= kNone || at_.size() + 1 >= kNone) {
    throw std::length_error("too many identifiers in one model file");
  }
  // The new number is the count before this identifier.
  slot = Slot{static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(at_.size())};
  at_.push_back(static_cast<uint32_t>(text_.size()));
  text_.append(id);
  return {slot.number, true};
}

uint32_t QelModelIdIndex::Find(std::string_view id) const {
  // There are no slots before the first Add or Reserve, and Probe needs at least one.
  if (slots_.empty()) return kNone;
  // An absent identifier ends on an empty slot, whose number is kNone.
  return slots_[Probe(id, Hash(id))].number;
}
