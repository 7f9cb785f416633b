#pragma once
// QelStepStatementIndex: the statements of a STEP file's data section by entity number
// ("#12=..." gives 12 -> "..." up to the closing ';'), in file order, and which statements
// refer to each entity. Views into the text, which must outlive the index. A quote inside
// a string does not end a statement; entities it cannot read are left out.
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

class QelStepStatementIndex {
 public:
  explicit QelStepStatementIndex(std::string_view text);

  // The statement of entity `id` (after its '='), or empty.
  std::string_view At(long id) const;
  // Entity numbers in the order the file defines them.
  const std::vector<long>& Order() const { return order_; }
  // The entities whose statements name `id`, in file order, each once.
  std::span<const long> Referrers(long id) const;

 private:
  // Flat arrays rather than a container per entity: a file holds tens of thousands of
  // entities, and their allocations were most of the index's time.
  std::vector<long> order_;
  std::vector<std::string_view> statements_;  // by place in order_
  // Entity number -> place in order_ + 1: a table where the numbers are dense (as files
  // number them), a map where they are not.
  std::vector<uint32_t> dense_;
  std::unordered_map<long, uint32_t> sparse_;
  // Each reference's named entity, sorted, and beside it the entity whose statement names it.
  std::vector<long> named_;
  std::vector<long> naming_;
};
