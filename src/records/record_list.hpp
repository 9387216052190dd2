#pragma once
// A list of records that need not sit in memory whole. Its first elements are held; the rest,
// when there are more, are read again from where they are stored each time the list is walked,
// so that a list of a hundred thousand records costs the memory of a few. A list made from a
// vector holds everything.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace orvane::records {

template <class T>
class RecordList {
 public:
  // Walks every element of the stored list, first to last, handing each to `visit` until it
  // returns false. True when the list was walked to its end.
  using Walk = std::function<bool(const std::function<bool(T&&)>& visit)>;

  RecordList() = default;
  RecordList(std::vector<T> items) : head_(std::move(items)), size_(head_.size()) {}
  RecordList(std::initializer_list<T> items) : RecordList(std::vector<T>(items)) {}
  // `head` holds the first elements of a stored list of `size`; `walk` reads the whole list again.
  RecordList(std::vector<T> head, std::size_t size, Walk walk)
      : head_(std::move(head)), size_(size), walk_(std::make_shared<Walk>(std::move(walk))) {
    if (size_ == head_.size()) walk_.reset();
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The held elements, in order: the whole list, or at least as many as its maker promises.
  const std::vector<T>& head() const { return head_; }

  // Hands every element to `visit(const T&)`, in order, until it returns false. True when the list
  // was walked to its end. A stored list is read again; should it no longer read as it did (it was
  // rewritten in place meanwhile), the walk ends where it stops reading.
  template <class Visit>
  bool forEach(Visit&& visit) const {
    if (!walk_) {
      for (const T& item : head_) {
        if (!visit(item)) return false;
      }
      return true;
    }
    return (*walk_)([&](T&& item) { return visit(static_cast<const T&>(item)); });
  }

  std::vector<T> toVector() const {
    std::vector<T> out;
    forEach([&](const T& item) {
      out.push_back(item);
      return true;
    });
    return out;
  }

  friend bool operator==(const RecordList& a, const RecordList& b) {
    return a.size() == b.size() && a.toVector() == b.toVector();
  }

  // Appends a held element (for lists made in memory).
  void push_back(T item) {
    if (walk_) {
      head_ = toVector();
      walk_.reset();
    }
    head_.push_back(std::move(item));
    size_ = head_.size();
  }

 private:
  std::vector<T> head_;
  std::size_t size_ = 0;
  std::shared_ptr<const Walk> walk_;  // none when the head is the whole list
};

}  // namespace orvane::records
