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
#include <new>
#include <typeinfo>

#include "Error.h"

// libstdc++ says who it is in the headers above.
#if defined(__GLIBCXX__)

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
// The values the format would put in are left out: the message still says where.
void __throw_out_of_range_fmt(const char* format, ...) { throw pcsc::Error(format); }
void __throw_runtime_error(const char* message) { throw pcsc::Error(message); }
void __throw_range_error(const char* message) { throw pcsc::Error(message); }
void __throw_overflow_error(const char* message) { throw pcsc::Error(message); }
void __throw_underflow_error(const char* message) { throw pcsc::Error(message); }

}  // namespace std
// NOLINTEND(bugprone-reserved-identifier)

#endif
