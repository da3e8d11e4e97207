#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Leaves its event when destroyed or reset, so a handler cannot outlive its owner.
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& o) noexcept : disconnect_(std::move(o.disconnect_)) {
        o.disconnect_ = nullptr;
    }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Reset();
            disconnect_ = std::move(o.disconnect_);
            o.disconnect_ = nullptr;
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Reset(); }
    void Reset() {
        if (disconnect_) {
            auto d = std::move(disconnect_);
            disconnect_ = nullptr;
            d();
        }
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

  private:
    std::function<void()> disconnect_;
};

// Multicast event. Handlers run in the order they joined; a handler may join or leave during a
// call (a handler that leaves is not called again, one that joins is called from the next call).
template <class... Args>
class Event {
  public:
    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Connect(std::function<void(Args...)> handler) {
        int id = state_->nextId++;
        state_->handlers.push_back({id, std::move(handler)});
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            if (auto s = weak.lock()) {
                for (auto& h : s->handlers)
                    if (h.id == id) h.id = 0;  // removed lazily, safe during Invoke
                if (s->depth == 0) s->Compact();
            }
        });
    }

    void Invoke(Args... args) {
        auto keep = state_;
        ++keep->depth;
        size_t n = keep->handlers.size();
        for (size_t i = 0; i < n; ++i) {
            if (keep->handlers[i].id == 0) continue;
            // Called in place: joining appends to the deque, which moves no handler, and
            // leaving only marks it until the outermost call is over.
            keep->handlers[i].fn(args...);
        }
        if (--keep->depth == 0) keep->Compact();
    }

    size_t size() const {
        size_t n = 0;
        for (auto& h : state_->handlers)
            n += h.id != 0;
        return n;
    }

  private:
    struct Handler {
        int id;
        std::function<void(Args...)> fn;
    };
    struct State {
        std::deque<Handler> handlers;
        int nextId = 1;
        int depth = 0;
        void Compact() {
            std::erase_if(handlers, [](const Handler& h) { return h.id == 0; });
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
