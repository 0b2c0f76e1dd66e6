// Our own definitions of the GNU C++ runtime's std::__throw_* helpers, linked into the shipped
// exe only.
//
// Why: the standard headers call these helpers wherever a container or a string reports an
// error (vector::_M_realloc_insert's length_error, string_view::substr's out_of_range). The
// runtime's own definitions sit in one object (functexcept.o) that also throws every standard
// exception class, and so links their reference-counted strings and the prebuilt std::string
// instantiations with all their unwind tables: some 80 KB of the 32-bit exe for errors that a
// correct program never raises. Here each throws what the runtime's would, except that the
// message-carrying ones throw pcsc::Error with the same message, which the application's error
// box shows as it shows any std::exception. The names are reserved for the implementation; this
// file is the one place that defines them, and only for libstdc++. Should the runtime's object
// ever be pulled in beside this one, the link fails with duplicate definitions rather than
// quietly growing the exe.
//
// One more runtime name is ours, given by the linker rather than defined here: every MinGW-w64
// build links with `-Wl,--defsym,__ZN9__gnu_cxx27__verbose_terminate_handlerEv=_abort`
// (cmake/mingw-common.cmake; one underscore fewer on each side for 64-bit, whose symbols carry
// no prefix). That makes __gnu_cxx::__verbose_terminate_handler, std::terminate's default
// handler, another name for abort(). The runtime's handler prints the type of the exception that
// was not caught to the standard error stream, which a GUI program does not have, and for that
// links the whole C++ name demangler: about 75 KB of the 32-bit exe with its unwind tables. Both
// end in abort(), so no user sees a difference: a program that reaches std::terminate still ends
// at once, with the exit code abort() gives.
#include <cstdarg>
#include <cstddef>
#include <new>
#include <typeinfo>

#include "Error.h"
#include "String.h"

// libstdc++ says who it is in the headers above.
#if defined(__GLIBCXX__)

namespace {

// The runtime's out-of-range messages with their values put in. As the runtime's own formatting
// does, they take %s (where), %zu (the index and the size) and %% (a percent sign); anything
// else is copied as it stands.
pcsc::string FormatOutOfRange(const char* format, std::va_list values) {
  pcsc::string message;
  for (const char* c = format; *c != '\0'; ++c) {
    if (c[0] == '%' && c[1] == '%') {
      message += '%';
      ++c;
    } else if (c[0] == '%' && c[1] == 's') {
      message += va_arg(values, const char*);
      ++c;
    } else if (c[0] == '%' && c[1] == 'z' && c[2] == 'u') {
      std::size_t value = va_arg(values, std::size_t);
      char digits[24];
      int count = 0;
      do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
      } while (value != 0);
      while (count > 0) {
        message += digits[--count];
      }
      c += 2;
    } else {
      message += *c;
    }
  }
  return message;
}

}  // namespace

// The runtime's own names, which only the runtime may declare: that is the point of this file.
// Its headers (through <string>) declare each, never returning, as these definitions must match.
// NOLINTBEGIN(bugprone-reserved-identifier)
namespace std {

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_logic_error(const char* message) { throw pcsc::Error(message); }
void __throw_domain_error(const char* message) { throw pcsc::Error(message); }
void __throw_invalid_argument(const char* message) { throw pcsc::Error(message); }
void __throw_length_error(const char* message) { throw pcsc::Error(message); }
void __throw_out_of_range(const char* message) { throw pcsc::Error(message); }
void __throw_out_of_range_fmt(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  pcsc::string message = FormatOutOfRange(format, values);
  va_end(values);
  throw pcsc::Error(std::move(message));
}
void __throw_runtime_error(const char* message) { throw pcsc::Error(message); }
void __throw_range_error(const char* message) { throw pcsc::Error(message); }
void __throw_overflow_error(const char* message) { throw pcsc::Error(message); }
void __throw_underflow_error(const char* message) { throw pcsc::Error(message); }

}  // namespace std
// NOLINTEND(bugprone-reserved-identifier)

#endif
