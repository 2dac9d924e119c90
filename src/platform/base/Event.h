// Event: a multicast callback without arguments. Handlers run synchronously, in the order
// they were added; a handler may add or remove handlers while the event is being raised
// (the change takes effect from the next raise).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

class Event {
 public:
  using Handler = std::function<void()>;
  using Token = uint64_t;

  // Adds a handler; the token removes it again.
  Token Add(Handler handler) {
    const Token token = nextToken_++;
    handlers_.push_back({token, std::move(handler)});
    return token;
  }
  // Removing a handler that is not subscribed does nothing.
  void Remove(Token token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->token == token) {
        handlers_.erase(it);
        return;
      }
    }
  }
  void Clear() { handlers_.clear(); }
  bool HasHandlers() const { return !handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }

  void Invoke() const {
    // A copy keeps the pass safe when a handler changes the list.
    const std::vector<Entry> handlers = handlers_;
    for (const Entry& entry : handlers) entry.handler();
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  Token nextToken_ = 1;
};

}  // namespace platform
