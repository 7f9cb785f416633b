#pragma once
// QelModelJsonTree: one JSON value held compactly while the loader reads it: its nodes in
// document order in one array and its strings in one buffer, both kept from one value to
// the next, so that reading thousands of small objects allocates nothing once warm. Read
// through Value, which answers the questions the loader asks of nlohmann::json by the
// same names, so that one loading code serves both.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QelModelJsonTree {
 public:
  enum class Type : uint8_t { Null, Object, Array, String, Boolean, Integer, Unsigned, Float };

  class Value;
  // An object's members or an array's elements, in document order.
  class Iterator {
   public:
    const Value& operator*() const { return *at_; }
    const Value* operator->() const { return at_; }
    std::string_view key() const;
    Iterator& operator++();
    bool operator==(const Iterator& other) const { return at_ == other.at_; }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    friend class Value;
    Iterator(const Value* at, uint32_t left) : at_(left ? at : nullptr), left_(left) {}
    const Value* at_;
    uint32_t left_;
  };

  class Value {
   public:
    bool is_null() const { return type_ == Type::Null; }
    bool is_object() const { return type_ == Type::Object; }
    bool is_array() const { return type_ == Type::Array; }
    bool is_string() const { return type_ == Type::String; }
    bool is_boolean() const { return type_ == Type::Boolean; }
    bool is_number() const { return type_ >= Type::Integer; }
    bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
    bool is_number_unsigned() const { return type_ == Type::Unsigned; }
    const char* type_name() const;

    // Elements or members; 0 for null and 1 for any other scalar.
    size_t size() const;
    // The element at `index` of an array, which must have it. Stepping through the
    // elements in order costs one step each.
    const Value& operator[](size_t index) const;
    // The member named `key`; end() when there is none.
    Iterator find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != end(); }
    const Value& at(std::string_view key) const;
    Iterator begin() const;
    Iterator end() const { return Iterator(nullptr, 0); }

    // A string, a boolean or a number (converted as nlohmann::json converts it);
    // anything else gives the type's empty value.
    template <class T>
    T get() const;
    // The text of a number (the only values the loader quotes).
    std::string dump() const;

   private:
    friend class QelModelJsonTree;
    friend class Iterator;
    const Value* Next() const;

    const QelModelJsonTree* tree_ = nullptr;
    Type type_ = Type::Null;
    uint32_t index_ = 0;
    uint32_t size_ = 0;      // containers: elements or members
    uint32_t end_ = 0;       // the index after the value's last node
    uint32_t keyAt_ = 0;     // members of an object: the key in the strings
    uint32_t keyLength_ = 0;
    union {
      double number;
      int64_t integer;
      uint64_t unsigned_;
      bool boolean;
      struct {
        uint32_t at;
        uint32_t length;
      } text;
    } data_{};
  };

  QelModelJsonTree() = default;
  QelModelJsonTree(const QelModelJsonTree&) = delete;
  QelModelJsonTree& operator=(const QelModelJsonTree&) = delete;

  // Building, one call per parser event.
  void Clear();
  void Key(std::string_view key);
  void Null();
  void Boolean(bool value);
  void Integer(int64_t value);
  void Unsigned(uint64_t value);
  void Float(double value);
  void String(std::string_view value);
  void Begin(Type container);
  void End();

  // True once the first value is closed.
  bool Complete() const { return !nodes_.empty() && open_.empty(); }
  // Whether an object of the value names a member twice, which nlohmann::json resolves
  // to the last and this tree does not.
  bool HasDuplicateKeys() const { return duplicateKeys_; }
  const Value& Root() const { return nodes_.front(); }

 private:
  Value& Add(Type type);
  std::string_view Text(uint32_t at, uint32_t length) const { return std::string_view(chars_.data() + at, length); }
  uint32_t Store(std::string_view text);

  std::vector<Value> nodes_;
  std::string chars_;
  std::vector<uint32_t> open_;  // the containers not closed yet
  uint32_t keyAt_ = 0, keyLength_ = 0;
  bool duplicateKeys_ = false;
  // The last element operator[] reached, to step on from it.
  mutable uint32_t lastArray_ = UINT32_MAX, lastIndex_ = 0, lastNode_ = 0;
};

// Inline: the loader looks members up by name a score of times per element.
inline std::string_view QelModelJsonTree::Iterator::key() const {
  return at_->tree_->Text(at_->keyAt_, at_->keyLength_);
}

inline QelModelJsonTree::Iterator& QelModelJsonTree::Iterator::operator++() {
  at_ = --left_ ? at_->Next() : nullptr;
  return *this;
}

inline const QelModelJsonTree::Value* QelModelJsonTree::Value::Next() const { return &tree_->nodes_[end_]; }

inline QelModelJsonTree::Iterator QelModelJsonTree::Value::find(std::string_view key) const {
  if (type_ != Type::Object) return end();
  const Value* nodes = tree_->nodes_.data();
  const char* chars = tree_->chars_.data();
  uint32_t at = index_ + 1;
  for (uint32_t left = size_; left; --left) {
    const Value& member = nodes[at];
    const char* name = chars + member.keyAt_;
    if (member.keyLength_ == key.size() && (key.empty() || (name[0] == key[0] && key.compare(0, key.size(), name, key.size()) == 0))) {
      return Iterator(&member, left);
    }
    at = member.end_;
  }
  return end();
}

template <>
std::string QelModelJsonTree::Value::get<std::string>() const;
template <>
bool QelModelJsonTree::Value::get<bool>() const;
template <>
double QelModelJsonTree::Value::get<double>() const;
template <>
int64_t QelModelJsonTree::Value::get<int64_t>() const;
template <>
uint64_t QelModelJsonTree::Value::get<uint64_t>() const;
