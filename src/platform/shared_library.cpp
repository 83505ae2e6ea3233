#include "platform/shared_library.h"

namespace platform {

// RTLD_NODELETE: libcups keeps per-thread state with a destructor that runs at thread exit;
// unloading the library would leave it pointing into unmapped code.
SharedLibrary::SharedLibrary(const std::string& name)
    : handle_(::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {}

SharedLibrary::~SharedLibrary() {
  if (handle_) ::dlclose(handle_);
}

}  // namespace platform
