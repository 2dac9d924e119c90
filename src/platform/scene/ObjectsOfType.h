// ObjectsOfType<T>: what World::FindObjectsOfType answers, a view of the World's remembered
// search rather than a copy of it. It reads like a vector of T* (size, [], range-for, == with
// a vector, conversion to one) and keeps the list it shows alive: should the search be worked
// out again while the view is held (a loop that adds a component of the type), the World
// fills a new list and the view goes on showing the old one.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace platform {

template <class T>
class ObjectsOfType {
 public:
  using value_type = T*;
  using size_type = size_t;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;

    const_iterator() = default;
    explicit const_iterator(const void* const* at) : at_(at) {}
    T* operator*() const { return static_cast<T*>(const_cast<void*>(*at_)); }
    T* operator[](difference_type n) const { return *(*this + n); }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    const_iterator& operator--() {
      --at_;
      return *this;
    }
    const_iterator& operator+=(difference_type n) {
      at_ += n;
      return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return a.at_ - b.at_;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.at_ == b.at_;
    }
    friend bool operator!=(const const_iterator& a, const const_iterator& b) {
      return a.at_ != b.at_;
    }

   private:
    const void* const* at_ = nullptr;
  };
  using iterator = const_iterator;

  ObjectsOfType() = default;
  explicit ObjectsOfType(std::shared_ptr<const std::vector<void*>> found)
      : found_(std::move(found)) {}

  size_t size() const { return found_ ? found_->size() : 0; }
  bool empty() const { return size() == 0; }
  const_iterator begin() const { return const_iterator(found_ ? found_->data() : nullptr); }
  const_iterator end() const { return begin() + static_cast<std::ptrdiff_t>(size()); }
  T* operator[](size_t index) const { return begin()[static_cast<std::ptrdiff_t>(index)]; }
  T* front() const { return *begin(); }
  T* back() const { return begin()[static_cast<std::ptrdiff_t>(size()) - 1]; }

  operator std::vector<T*>() const { return std::vector<T*>(begin(), end()); }  // NOLINT

  friend bool operator==(const ObjectsOfType& view, const std::vector<T*>& list) {
    if (view.size() != list.size()) return false;
    for (size_t i = 0; i < list.size(); ++i)
      if (view[i] != list[i]) return false;
    return true;
  }
  friend bool operator==(const std::vector<T*>& list, const ObjectsOfType& view) {
    return view == list;
  }
  friend bool operator!=(const ObjectsOfType& view, const std::vector<T*>& list) {
    return !(view == list);
  }

 private:
  std::shared_ptr<const std::vector<void*>> found_;
};

}  // namespace platform
