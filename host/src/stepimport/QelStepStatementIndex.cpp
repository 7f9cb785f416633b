/*
 * Indexes a STEP text in one pass over what follows "DATA;". Each "#n=" up to a ';' outside quotes
 * becomes a statement, and each '#' in its body outside quotes becomes a (named, naming) pair. A
 * second pass keeps the first definition of each number, placing it in a flat table when the
 * numbers are dense enough and in a hash map otherwise. The pairs are then stably sorted by named
 * entity, so Referrers can binary search them. At and Referrers only read what the constructor
 * built.
 */
#include "QelStepStatementIndex.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

QelStepStatementIndex::QelStepStatementIndex(std::string_view text) {
  constexpr size_t npos = std::string_view::npos;
  const size_t data = text.find("DATA;");
  // Without "DATA;" the scan starts at the beginning of the text; the +5 skips the marker's five
  // characters.
  size_t i = data == npos ? 0 : data + 5;
  std::vector<long> ids;  // every definition's number, a repeated one too
  std::vector<std::string_view> bodies;
  std::vector<std::pair<long, long>> references;  // (named, naming) in file order
  while (i < text.size()) {
    if (text[i] == '\'') {  // a string outside any entity (never in a valid file): skip it
      const size_t close = text.find('\'', i + 1);
      i = close == npos ? text.size() : close + 1;
      continue;
    }
    if (text[i] != '#') {
      ++i;
      continue;
    }
    char* end = nullptr;
    const long id = std::strtol(text.data() + i + 1, &end, 10);
    size_t at = static_cast<size_t>(end - text.data());
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    // A '#' that is not followed by a number and '=' is not a definition, so scanning resumes
    // after the character found.
    if (at >= text.size() || text[at] != '=') {
      i = at + 1;
      continue;
    }
    const size_t begin = ++at;
    bool quoted = false;
    // A doubled quote flips `quoted` twice, so it stays inside the string. A statement with no
    // closing ';' runs to the end of the text.
    while (at < text.size() && (quoted || text[at] != ';')) {
      if (text[at] == '\'') quoted = !quoted;
      // A '#' without digits parses as 0, so it is recorded as a reference to entity 0.
      if (!quoted && text[at] == '#') references.emplace_back(std::strtol(text.data() + at + 1, nullptr, 10), id);
      ++at;
    }
    ids.push_back(id);
    bodies.push_back(text.substr(begin, at - begin));
    i = at + 1;
  }

  // The first definition of a number counts.
  long highest = 0;
  for (long id : ids) highest = std::max(highest, id);
  // For example, 3 definitions with a highest number of 2000 exceed 4*3+1024=1036, so the map is
  // used; a highest number of 1000 gets a 1001-entry table instead.
  const bool dense = highest >= 0 && static_cast<size_t>(highest) <= 4 * ids.size() + 1024;
  if (dense) dense_.assign(static_cast<size_t>(highest) + 1, 0);
  order_.reserve(ids.size());
  statements_.reserve(ids.size());
  for (size_t k = 0; k < ids.size(); ++k) {
    const long id = ids[k];
    // Places are 1-based, so a 0 in dense_ or the map means the number is not yet defined.
    const auto place = static_cast<uint32_t>(order_.size() + 1);
    bool added = false;
    // Negative numbers cannot index the table, so they go to the map even when the table is used.
    if (dense && id >= 0) {
      uint32_t& slot = dense_[static_cast<size_t>(id)];
      if ((added = slot == 0)) slot = place;
    } else {
      added = sparse_.emplace(id, place).second;
    }
    if (!added) continue;
    order_.push_back(id);
    statements_.push_back(bodies[k]);
  }
  // Sorted by the named entity, its referrers staying in file order; each referrer once.
  std::stable_sort(references.begin(), references.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // After the stable sort, repeated references from one statement to the same entity are adjacent,
  // so they collapse to one.
  references.erase(std::unique(references.begin(), references.end()), references.end());
  named_.reserve(references.size());
  naming_.reserve(references.size());
  for (const auto& [named, naming] : references) {
    named_.push_back(named);
    naming_.push_back(naming);
  }
}

std::string_view QelStepStatementIndex::At(long id) const {
  uint32_t place = 0;
  if (id >= 0 && static_cast<size_t>(id) < dense_.size()) {
    place = dense_[static_cast<size_t>(id)];
  } else if (auto it = sparse_.find(id); it != sparse_.end()) {
    place = it->second;
  }
  // A place of 0 means the number was never defined; that gives an empty view.
  return place == 0 ? std::string_view() : statements_[place - 1];
}

std::span<const long> QelStepStatementIndex::Referrers(long id) const {
  // Sorting named_ makes equal_range valid. The matching slice of naming_ holds the referrers, and
  // an unknown id gives an empty span.
  const auto [first, last] = std::equal_range(named_.begin(), named_.end(), id);
  return std::span<const long>(naming_).subspan(static_cast<size_t>(first - named_.begin()),
                                                static_cast<size_t>(last - first));
}
