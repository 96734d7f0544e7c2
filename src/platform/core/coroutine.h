#pragma once
// The coroutine library names, from <coroutine>, or where the C++ library has only the older
// <experimental/coroutine> (libc++ 13, the web build's), from there.
#if __has_include(<coroutine>)
#include <coroutine>
namespace plat::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace plat::coro
#else
#include <experimental/coroutine>
namespace plat::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace plat::coro
#endif
