/*
 * Builds a compact JSON value one parser event at a time and answers the loader's reads of it. Add
 * appends each node in document order, counts it in the innermost container on open_, and gives an
 * object's member the key that Key last stored. End sets a container's end_ to one past its last
 * descendant, so a sibling is always reached by jumping to end_. Strings and keys are 32-bit
 * offsets into chars_, which is why Store and Add refuse to grow past UINT32_MAX. Clear comes
 * before each new value.
 */
#include "QelModelJsonTree.h"

#include <stdexcept>


const char* QelModelJsonTree::Value::type_name() const {
  switch (type_) {
    case Type::Null: return "null";
    case Type::Object: return "object";
    case Type::Array: return "array";
    case Type::String: return "string";
    case Type::Boolean: return "boolean";
    default: return "number";
  }
}

size_t QelModelJsonTree::Value::size() const {
  if (type_ == Type::Object || type_ == Type::Array) return size_;
  return type_ == Type::Null ? 0 : 1;
}

const QelModelJsonTree::Value& QelModelJsonTree::Value::operator[](size_t index) const {
  if (!is_array() || index >= size_) throw std::out_of_range("no such element");
  const QelModelJsonTree& tree = *tree_;
  uint32_t node = index_ + 1;
  size_t at = 0;
  // Walks siblings through end_, starting from the first element at index_ + 1, or from the
  // element the last call reached if that call was in this array and not past `index`. For
  // [[1,2],3], index 0 is node 1 and index 1 is one jump to node 1's end_, 4.
  if (tree.lastArray_ == index_ && tree.lastIndex_ <= index) {
    node = tree.lastNode_;
    at = tree.lastIndex_;
  }
  for (; at < index; ++at) node = tree.nodes_[node].end_;
  tree.lastArray_ = index_;
  tree.lastIndex_ = static_cast<uint32_t>(index);
  tree.lastNode_ = node;
  return tree.nodes_[node];
}

QelModelJsonTree::Iterator QelModelJsonTree::Value::begin() const {
  // Scalars and empty containers give end(), so a loop over them runs zero times. A first child
  // always sits right after its container's node.
  if ((!is_object() && !is_array()) || size_ == 0) return end();
  return Iterator(&tree_->nodes_[index_ + 1], size_);
}


const QelModelJsonTree::Value& QelModelJsonTree::Value::at(std::string_view key) const {
  Iterator it = find(key);
  if (it == end()) throw std::out_of_range("no member '" + std::string(key) + "'");
  return *it;
}

template <>
std::string QelModelJsonTree::Value::get<std::string>() const {
  return is_string() ? std::string(tree_->Text(data_.text.at, data_.text.length)) : std::string();
}

template <>
bool QelModelJsonTree::Value::get<bool>() const {
  return is_boolean() && data_.boolean;
}

template <>
double QelModelJsonTree::Value::get<double>() const {
  switch (type_) {
    case Type::Integer: return static_cast<double>(data_.integer);
    case Type::Unsigned: return static_cast<double>(data_.unsigned_);
    case Type::Float: return data_.number;
    default: return 0.0;
  }
}

template <>
int64_t QelModelJsonTree::Value::get<int64_t>() const {
  switch (type_) {
    case Type::Integer: return data_.integer;
    case Type::Unsigned: return static_cast<int64_t>(data_.unsigned_);
    case Type::Float: return static_cast<int64_t>(data_.number);
    default: return 0;
  }
}

template <>
uint64_t QelModelJsonTree::Value::get<uint64_t>() const {
  switch (type_) {
    // A negative integer wraps modulo 2^64, so -1 gives UINT64_MAX.
    case Type::Integer: return static_cast<uint64_t>(data_.integer);
    case Type::Unsigned: return data_.unsigned_;
    case Type::Float: return static_cast<uint64_t>(data_.number);
    default: return 0;
  }
}

std::string QelModelJsonTree::Value::dump() const {
  switch (type_) {
    case Type::Integer: return std::to_string(data_.integer);
    case Type::Unsigned: return std::to_string(data_.unsigned_);
    default: return type_name();
  }
}

void QelModelJsonTree::Clear() {
  nodes_.clear();
  chars_.clear();
  open_.clear();
  keyLength_ = 0;
  duplicateKeys_ = false;
  // UINT32_MAX matches no array index, so the next operator[] walk starts from an array's first
  // element and never from a node of the old value.
  lastArray_ = UINT32_MAX;
}

uint32_t QelModelJsonTree::Store(std::string_view text) {
  const size_t at = chars_.size();
  // Offsets and lengths are 32-bit. The check runs before the append, so chars_ is unchanged when
  // it throws.
  if (at + text.size() > UINT32_MAX) throw std::length_error("a value of the model file is too long");
  chars_.append(text);
  return static_cast<uint32_t>(at);
}

void QelModelJsonTree::Key(std::string_view key) {
  keyAt_ = Store(key);
  keyLength_ = static_cast<uint32_t>(key.size());
}

QelModelJsonTree::Value& QelModelJsonTree::Add(Type type) {
  if (nodes_.size() >= UINT32_MAX - 1) throw std::length_error("a value of the model file is too long");
  Value& value = nodes_.emplace_back();
  value.tree_ = this;
  value.type_ = type;
  value.index_ = static_cast<uint32_t>(nodes_.size() - 1);
  value.end_ = value.index_ + 1;
  if (!open_.empty()) {
    // The parent is looked up after emplace_back because growing nodes_ may move it. The returned
    // reference is likewise good only until the next Add.
    Value& parent = nodes_[open_.back()];
    ++parent.size_;
    if (parent.type_ == Type::Object) {
      value.keyAt_ = keyAt_;
      value.keyLength_ = keyLength_;
    }
  }
  return value;
}

void QelModelJsonTree::Null() { Add(Type::Null); }
void QelModelJsonTree::Boolean(bool value) { Add(Type::Boolean).data_.boolean = value; }
void QelModelJsonTree::Integer(int64_t value) { Add(Type::Integer).data_.integer = value; }
void QelModelJsonTree::Unsigned(uint64_t value) { Add(Type::Unsigned).data_.unsigned_ = value; }
void QelModelJsonTree::Float(double value) { Add(Type::Float).data_.number = value; }

void QelModelJsonTree::String(std::string_view value) {
  // Storing first means a string that is too long throws before its node is counted in the
  // parent's size_.
  const uint32_t at = Store(value);
  Value& added = Add(Type::String);
  added.data_.text.at = at;
  added.data_.text.length = static_cast<uint32_t>(value.size());
}

void QelModelJsonTree::Begin(Type container) { open_.push_back(Add(container).index_); }

void QelModelJsonTree::End() {
  Value& closed = nodes_[open_.back()];
  open_.pop_back();
  // Every descendant has been added by now. For {"a":1,"b":[2]}, the array at node 2 and the
  // object at node 0 both get end_ 4.
  closed.end_ = static_cast<uint32_t>(nodes_.size());
  if (closed.type_ != Type::Object || closed.size_ < 2 || duplicateKeys_) return;
  // Members are few; a long object is taken as suspect rather than compared pairwise.
  if (closed.size_ > 64) {
    duplicateKeys_ = true;
    return;
  }
  // Each pair is compared once, so 64 members cost at most 2016 comparisons. A match stops the
  // scan, and the set flag skips every later object.
  for (Iterator a = closed.begin(); a != closed.end() && !duplicateKeys_; ++a) {
    Iterator b = a;
    for (++b; b != closed.end(); ++b) {
      if (a.key() == b.key()) {
        duplicateKeys_ = true;
        break;
      }
    }
  }
}
