#pragma once
// The coroutine support types under one name. Some standard libraries (the
// WebAssembly toolchain's) still ship them only as <experimental/coroutine>,
// which their compilers accept in C++20 mode.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng
#else
#include <experimental/coroutine>
namespace eng {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng
#endif
