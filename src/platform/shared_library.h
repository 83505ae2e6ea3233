#pragma once
// A shared library opened at run time, for the heavy optional ones (sound, the printing
// service): linked in, their start-up code and their dependencies' would slow every start.
#include <dlfcn.h>

#include <string>

namespace platform {

class SharedLibrary {
 public:
  // Nothing loaded when the library is not there; see loaded().
  explicit SharedLibrary(const std::string& name);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The function `name` of type F, or null; a missing one leaves the library not loaded, so
  // that a table of functions is checked once, after it is filled.
  template <class F>
  F* symbol(const char* name) {
    void* address = handle_ ? ::dlsym(handle_, name) : nullptr;
    if (!address) complete_ = false;
    return reinterpret_cast<F*>(address);
  }

  // Opened, and every symbol asked for so far found.
  bool loaded() const { return handle_ && complete_; }

 private:
  void* handle_ = nullptr;
  bool complete_ = true;
};

}  // namespace platform

// A member of a table of functions: the function `name` of `library`, a SharedLibrary member
// declared before it, under its own name and type, so that the two cannot disagree.
#define REELCHRONICLE_LIBRARY_FUNCTION(library, name) \
  decltype(&::name) name = (library).symbol<decltype(::name)>(#name)
