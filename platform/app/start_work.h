#pragma once
// Work handed off the main thread: a file read, a bundle check, a backend start. On the desktop it
// runs on a worker thread; the browser build has one thread, so there it runs at once and the
// future is ready when it returns. Either way the owner polls the future once a frame and the
// work touches no game state.

#include <future>
#include <type_traits>
#include <utility>

namespace engine {

template <class F>
auto StartWork(F&& work) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
#ifdef __EMSCRIPTEN__
  using Result = std::invoke_result_t<std::decay_t<F>>;
  std::promise<Result> done;
  try {
    if constexpr (std::is_void_v<Result>) {
      std::forward<F>(work)();
      done.set_value();
    } else {
      done.set_value(std::forward<F>(work)());
    }
  } catch (...) {
    done.set_exception(std::current_exception());
  }
  return done.get_future();
#else
  return std::async(std::launch::async, std::forward<F>(work));
#endif
}

}  // namespace engine
