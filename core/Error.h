// The error the program's own code throws: a message, and nothing of the runtime's prebuilt
// exception classes (std::runtime_error and its kin bring the runtime's old reference-counted
// strings along, some 50 KB of the 32-bit exe).
#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "String.h"

namespace pcsc {

class Error : public std::exception {
 public:
  explicit Error(const char* message) : message_(std::make_shared<const string>(message)) {}
  explicit Error(string message)
      : message_(std::make_shared<const string>(std::move(message))) {}

  // The message is shared, so copying an error (as throwing may) cannot fail.
  const char* what() const noexcept override { return message_->c_str(); }

 private:
  std::shared_ptr<const string> message_;
};

}  // namespace pcsc
