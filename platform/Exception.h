#pragma once

#include <stdexcept>

namespace platform {

// The platform's own exception class. The platform raises it where a device would raise its
// exception (for example a text view asked to select a range outside its text); the bridge
// catches it only where it means to.
class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
