#pragma once
// A multicast callback list. Add returns an id for Remove; callbacks run in the order added, and
// one may add or remove others while the list runs (changes apply from the next Invoke).

#include <functional>
#include <utility>
#include <vector>

namespace Vantor {

template <class... Args>
class Multicast {
 public:
  using Callback = std::function<void(Args...)>;

  int Add(Callback callback) {
    entries_.push_back({next_id_, std::move(callback)});
    return next_id_++;
  }
  void Remove(int id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }
  void Clear() { entries_.clear(); }
  [[nodiscard]] bool empty() const { return entries_.empty(); }
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

  void Invoke(Args... args) const {
    const auto copy = entries_;
    for (const auto& e : copy) {
      if (e.callback) e.callback(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Callback callback;
  };
  std::vector<Entry> entries_;
  int next_id_ = 1;
};

}  // namespace Vantor
