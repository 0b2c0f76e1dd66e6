// An owned reference to a COM object: one AddRef taken or adopted, one Release when it goes.
#pragma once

#include <unknwn.h>

#include <utility>

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  // Moved, never copied: no holder needs a reference of its own besides the one it has.
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    ComPtr(std::move(other)).swap(*this);
    return *this;
  }

  // Takes over a reference the caller already owns (a new object's first, or an out-parameter's).
  static ComPtr Adopt(T* object) {
    ComPtr owned;
    owned.object_ = object;
    return owned;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  void reset() {
    if (T* object = std::exchange(object_, nullptr)) {
      object->Release();
    }
  }
  // For functions that hand a new reference back through a void** or T**; any old one goes first.
  T** Receive() {
    reset();
    return &object_;
  }
  void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

 private:
  void swap(ComPtr& other) noexcept { std::swap(object_, other.object_); }

  T* object_ = nullptr;
};
