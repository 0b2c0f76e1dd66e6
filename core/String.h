// The program's string types: the standard library's basic_string on an allocator of our own.
//
// Why not std::string and std::wstring: the C++ runtime ships them prebuilt, and the first use
// of either links the whole prebuilt instantiation with its unwind tables (which the linker
// keeps for every function it keeps), some 35 KB each in the 32-bit exe. With another allocator
// the compiler instantiates only the members the program calls. They behave as std::string and
// std::wstring do in every other way; only the type differs, so text crosses to a std::string
// (in tests, say) through a string_view, and compares equal to one with the same characters.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <string>
#include <string_view>

namespace pcsc {

// Allocates as std::allocator does, from the global operator new.
template <typename T>
struct Allocator {
  using value_type = T;

  Allocator() = default;
  template <typename U>
  constexpr Allocator(const Allocator<U>& /*other*/) noexcept {}

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
      throw std::bad_alloc();
    }
    return static_cast<T*>(::operator new(count * sizeof(T)));
  }
  void deallocate(T* memory, std::size_t /*count*/) noexcept { ::operator delete(memory); }
};

// Any one of them frees what another allocated.
template <typename T, typename U>
constexpr bool operator==(const Allocator<T>& /*a*/, const Allocator<U>& /*b*/) noexcept {
  return true;
}
template <typename T, typename U>
constexpr bool operator!=(const Allocator<T>& /*a*/, const Allocator<U>& /*b*/) noexcept {
  return false;
}

using string = std::basic_string<char, std::char_traits<char>, Allocator<char>>;
using wstring = std::basic_string<wchar_t, std::char_traits<wchar_t>, Allocator<wchar_t>>;

// Equal to a standard string of the same characters, as tests and other callers ask.
inline bool operator==(const string& a, const std::string& b) noexcept {
  return std::string_view(a) == std::string_view(b);
}
inline bool operator==(const std::string& a, const string& b) noexcept { return b == a; }
inline bool operator==(const wstring& a, const std::wstring& b) noexcept {
  return std::wstring_view(a) == std::wstring_view(b);
}
inline bool operator==(const std::wstring& a, const wstring& b) noexcept { return b == a; }

}  // namespace pcsc
