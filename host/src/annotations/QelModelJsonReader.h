#pragma once
// QelModelJsonReader: reads a model file's text for the loader. It builds a JSON tree of
// everything but the elements of each set's annotations, views and captures, so that the
// whole document never sits in memory as one tree (many times the text). Those elements
// it either hands to a sink one at a time as it reads them (Stream, the loader's one
// pass), or keeps as byte ranges of the text to be parsed again on their own (Read).
// The ranges point into the text, which must outlive them.
#include <array>
#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QelModelJsonTree.h"

class QelModelJsonReader {
 public:
  // Containers inside containers, the document itself being level 1. The loader walks the
  // tree recursively, so the stack bounds what a file may nest.
  static constexpr size_t kMaxNesting = 512;
  // Products below the root; each takes two levels of nesting (children array and object).
  static constexpr int kMaxProductDepth = 200;
  static constexpr std::array<const char*, 3> kListKeys = {"annotations", "views", "captures"};

  struct Range {
    size_t begin;
    size_t end;
  };
  // The elements of the lists of one element of "sets", in the order of kListKeys.
  struct SetLists {
    std::vector<Range> lists[3];
  };

  // Fills `doc` and `sets` (indexed like the document's "sets"). Throws
  // nlohmann::json::parse_error on a syntax error, and std::runtime_error with the message
  // "<JSON path>: <what is wrong>" on nesting beyond the limits, a number out of range or
  // an element of a set's list that is not an object.
  static void Read(const std::string& text, nlohmann::json& doc, std::vector<SetLists>& sets);

  // What Stream hands on while it reads.
  class Sink {
   public:
    virtual ~Sink() = default;
    // A key of the document (`set` is kDocument) or of the element `set` of "sets" has
    // been read; its value comes next.
    virtual void Key(size_t set, const std::string& key) = 0;
    // An element of a set's list, whole; `element` is reused for the next one.
    virtual void Element(size_t set, int list, size_t index, const QelModelJsonTree& element) = 0;
  };
  static constexpr size_t kDocument = SIZE_MAX;

  // Fills `doc` as Read does, but hands each element of a set's list to `sink` instead of
  // keeping its range. The text is read by QelModelJsonScanner, several times faster than
  // the general parser, and false means it gave up: Read takes any text and words what
  // is wrong. Throws what Read throws, and whatever the sink throws.
  static bool Stream(const std::string& text, nlohmann::json& doc, Sink& sink);
};
