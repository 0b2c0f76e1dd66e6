// The shipped exe's own std::__throw_* helpers (core/ThrowHelpers.cpp): what the standard
// containers and strings report reaches a catch of std::exception as a pcsc::Error with the
// runtime's message, its values put in, also when carried in a std::exception_ptr and
// rethrown. Not a GoogleTest suite: GoogleTest's own strings need the runtime's helpers, and
// linking both would not link.
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <vector>

#include "core/Error.h"
#include "core/String.h"

namespace {

struct Case {
  const char* name;
  std::function<void()> fault;
  const char* message;  // what() must be exactly this
};

struct Tally {
  int passed = 0;
  int failed = 0;

  void Check(bool ok, const char* name, const char* what) {
    (ok ? passed : failed) += 1;
    if (!ok) {
      std::printf("FAILED %s: %s\n", name, what);
    }
  }
};

}  // namespace

int main() {
  const Case cases[] = {
      {"pcsc::string::substr past the end", [] { (void)pcsc::string("abc").substr(10); },
       "basic_string::substr: __pos (which is 10) > this->size() (which is 3)"},
      {"pcsc::wstring::at past the end", [] { (void)pcsc::wstring(L"ab").at(2); },
       "basic_string::at: __n (which is 2) >= this->size() (which is 2)"},
      {"std::vector::at on an empty vector", [] { (void)std::vector<int>().at(0); },
       "vector::_M_range_check: __n (which is 0) >= this->size() (which is 0)"},
      {"pcsc::string longer than it can be",
       [] { pcsc::string().reserve(pcsc::string().max_size() + 1); },
       "basic_string::_M_create"},
      {"std::vector longer than it can be",
       [] { std::vector<int>().reserve(std::numeric_limits<std::size_t>::max() / 2); },
       "vector::reserve"},
      {"an error of the program's own", [] { throw pcsc::Error(pcsc::string("own ") + "error"); },
       "own error"},
      // Straight to the helper, with every directive the runtime's formatting knows.
      {"out_of_range_fmt with %s, %zu and %%",
       [] {
         std::__throw_out_of_range_fmt("%s: %zu%% of %zu, 100%%", "f", std::size_t{7},
                                       std::size_t{0});
       },
       "f: 7% of 0, 100%"},
  };
  Tally tally;
  for (const Case& c : cases) {
    std::exception_ptr error;
    try {
      c.fault();
    } catch (...) {
      error = std::current_exception();
    }
    tally.Check(error != nullptr, c.name, "nothing thrown");
    if (error == nullptr) {
      continue;
    }
    // Rethrown from the exception_ptr: carried the way any C++ code may carry an error.
    try {
      std::rethrow_exception(error);
    } catch (const pcsc::Error& e) {
      tally.Check(std::strcmp(e.what(), c.message) == 0, c.name, e.what());
    } catch (const std::exception&) {
      tally.Check(false, c.name, "a std::exception that is not a pcsc::Error");
    } catch (...) {
      tally.Check(false, c.name, "not a std::exception");
    }
  }
  std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
  return tally.failed == 0 ? 0 : 1;
}
